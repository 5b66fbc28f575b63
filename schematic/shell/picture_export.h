// Writing the page or the screen as an image file (PNG, GIF, TIFF, JPEG,
// BMP, PDF).
//
// The picture is made in a unique file of the temporary folder and only
// moves to the chosen path once it is complete and checked, so a failed
// picture never leaves a half file behind and never costs the user a file
// that was there before (only the chosen file itself is replaced, after the
// save dialog asked). Every failure is reported; nothing is shown as saved
// that was not.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/dib_writer.h"
#include "common/picture_store.h"

namespace qv {
class DrawTarget;
}

enum class PictureFormat { kJpeg, kPng, kGif, kTiff, kBmp, kPdf };

enum class PictureSource { kSheet, kScreen };

// Paints the page into a drawing area width x height device units.
using SheetPainter = std::function<void(qv::DrawTarget* dc, int width, int height)>;

// Where a screen capture is taken from.
enum class CaptureArea { kDrawingArea = 0, kMainWindow = 1, kFullScreen = 2 };

// Makes the pictures: the program's one over wxWidgets and cairo, tests may
// install their own.
class PictureBackend {
 public:
  virtual ~PictureBackend() = default;
  // Paints width x height pixels (for PDF: the page's shape at that size)
  // and writes them at path; false on any failure.
  virtual bool WriteSheetPicture(const std::string& path, PictureFormat format, int width, int height, bool monochrome,
                                 const SheetPainter& paint) = 0;
  // The area of the screen as it shows now, written at path; false on
  // failure.
  virtual bool WriteScreenPicture(void* owner, CaptureArea area, const std::string& path, PictureFormat format) = 0;
  // The page painted into width x height pixels, or the area of the screen,
  // as pixels the logic encodes itself (bitmap files); empty on failure.
  virtual qv::RgbImage RenderSheetImage(int width, int height, bool monochrome, const SheetPainter& paint) = 0;
  virtual qv::RgbImage CaptureScreenImage(void* owner, CaptureArea area) = 0;
  // The page or the area of the screen as a bitmap on the clipboard.
  virtual bool CopySheetBitmap(int width, int height, bool monochrome, const SheetPainter& paint) = 0;
  virtual bool CopyScreenBitmap(void* owner, CaptureArea area) = 0;
};

// Installs the backend (not owned); returns the previous one. Without one
// the commands show the dialog-failed box.
PictureBackend* SetPictureBackend(PictureBackend* backend);
PictureBackend* CurrentPictureBackend();

// The bitmap size and colour of sheet pictures, and the layout of their
// bitmap files, kept for the run.
struct BitmapPictureSize {
  int width = 0;  // both 0 until the first picture proposes the sheet's size
  int height = 0;
  bool monochrome = false;
  int type = 0;  // bitmap files: 0 RGB, 1 RLE8, 2 RLE4, 3 OS/2 (qv::DibType)
  int bits = 4;  // bitmap files: 1, 4, 8 or 24 bits per pixel
};
BitmapPictureSize& BitmapPictureOptions();

// The options of screen captures, kept for the run.
struct CaptureOptionsData {
  CaptureArea area = CaptureArea::kDrawingArea;
  int type = 0;
  int bits = 4;
};
CaptureOptionsData& CaptureOptions();

// The size a sheet picture is made at: the kept size, or the sheet's extent
// in schematic units on first use (kept from then on).
BitmapPictureSize SheetPictureSize();

// Paints the current page at the Fit Page zoom as a picture (colour, or
// black on white when monochrome).
void PaintSheetPicture(qv::DrawTarget* dc, int width, int height, bool monochrome);

// Pictures made in memory go to their file through a checked temporary one.
using qv::StorePictureBytes;

// Writes the picture of source at path through the backend, checked, and
// reports the outcome, with the options as they are (no dialog). Bitmap
// files are encoded here with the source's type and bits per pixel. true
// when the file is complete at path.
bool ExportPicture(void* owner, PictureSource source, PictureFormat format, const std::string& path);

// The save dialog for format, the options dialog of the source (bitmap
// picture options for the page, capture options for the screen), then
// ExportPicture; the commands' handler. Cancel anywhere writes nothing.
bool SavePictureCommand(void* owner, PictureSource source, PictureFormat format);
