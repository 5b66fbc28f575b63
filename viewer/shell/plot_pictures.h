// Pictures of the plots: bitmap files (encoded here), JPEG, PNG, GIF, TIFF
// and PDF files through the picture backend the main window installs,
// placeable Windows metafiles and enhanced metafiles drawn on the suite's
// own metafile targets, screen captures, and the clipboard.
//
// Every picture is made in a unique temporary file and moved to the chosen
// path only when it is complete, so a failure leaves no part of a picture
// behind. Every failure is reported once; the display mode is restored on
// every path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/dib_writer.h"

namespace qv::viewer {

enum class PlotPicture { kJpeg, kPng, kGif, kTiff, kBmp, kPdf, kWmf, kEmf };

// Makes the pixels and files that need the window system.
class PlotPictureBackend {
 public:
  virtual ~PlotPictureBackend() = default;
  // The plots rendered for a bitmap export, width x height pixels, in the
  // display mode the graph info holds now; empty on failure.
  virtual qv::RgbImage RenderPlotsImage(int width, int height) = 0;
  // The area of the screen (CaptureArea) as it shows now; empty on failure.
  virtual qv::RgbImage CaptureScreen(int area) = 0;
  // Writes the pixels at path as a JPEG, PNG, GIF, TIFF or PDF file.
  virtual bool WriteImage(const qv::RgbImage& image, const std::string& path, PlotPicture format) = 0;
  // Puts the pixels on the clipboard, with a metafile's bytes beside them
  // when there are any (enhanced or Windows metafile).
  virtual bool CopyToClipboard(const qv::RgbImage& image, const std::vector<std::uint8_t>& metafile,
                               bool enhanced) = 0;
};

// Installs the backend (not owned; null: none). Returns the old one.
PlotPictureBackend* SetPlotPictureBackend(PlotPictureBackend* backend);

// The window's picture made again after the plots were rendered for
// another device (its mapping of the mouse with it).
void RestorePlotScreen();

// The display mode a monochrome picture renders in: the graph file mono
// mode for the graph file modes, the monochrome mode for the others.
int MonochromeDisplayMode(int mode);
// The display mode of a bitmap picture: white background, or monochrome.
int BitmapPictureDisplayMode(int mode, bool monochrome);

// The plots drawn on a metafile target: an enhanced metafile of
// width x height 0.01 mm, a placeable Windows metafile of width x height
// units at 1000 to the inch. Empty when the size cannot be stored.
std::vector<std::uint8_t> MakePlotsEnhancedMetafile(int width, int height, bool monochrome);
std::vector<std::uint8_t> MakePlotsWindowsMetafile(int width, int height, bool monochrome);

// Writes the picture at path with the options as they are (no dialog) and
// reports the outcome; a capture takes the screen instead of the plots
// (bitmap, JPEG, PNG and PDF). true when the file is complete at path.
bool ExportPlotPicture(PlotPicture format, bool capture, const std::string& path);

// The menu commands: the save dialog, the options dialog of the picture,
// then ExportPlotPicture. Cancel anywhere writes nothing.
void SavePlotPictureCommand(PlotPicture format, bool capture);
// Tools > Copy to Clipboard > Graph (136) and Screen Bitmap (137).
void CopyPlotToClipboard(int menuId);

// The options dialogs; true when OK stored the values.
bool AskBitmapPictureOptions();
bool AskScreenCaptureOptions();
bool AskWmfOptions();
bool AskEmfOptions();

}  // namespace qv::viewer
