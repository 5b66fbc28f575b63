// Bitmap pictures on wxWidgets, shared by the programs that save pictures:
// image files through wxImage's handlers (GIF reduced to a palette first),
// a one-page PDF through a cairo PDF surface, bitmaps on the clipboard, the
// pixels for the suite's own bitmap file encoder, and copies of the screen.
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include <string>

#include "common/dib_writer.h"

namespace qv {

enum class ImageFileType { kJpeg, kPng, kGif, kTiff, kBmp };

// The largest picture side made: a bigger one is a wrong size, not a wish.
inline constexpr int kMaxPictureSide = 20000;
bool SanePictureSize(int width, int height);

// The pixels of a bitmap, the top row first; empty for a bitmap not ok.
RgbImage BitmapPixels(const wxBitmap& bitmap);
// Writes bitmap at path as an image file of the type; false on any failure
// (the toolkit's own log box stays quiet: callers report).
bool WriteImageFile(const wxBitmap& bitmap, const std::string& path, ImageFileType type);
// A one-page PDF at path holding bitmap, the page sized to it at 150
// pixels to the inch.
bool WriteBitmapPdf(const wxBitmap& bitmap, const std::string& path);
// Puts bitmap on the clipboard; false when it is busy or the bitmap not ok.
bool PutBitmapOnClipboard(const wxBitmap& bitmap);
// Lets the windows repaint before a screen capture: the windows under a
// dialog just closed paint again, and the other programs' windows have
// kRepaintPauseMs to do the same.
inline constexpr int kRepaintPauseMs = 500;
void LetWindowsRepaint();
// The part of the screen inside box, box clipped to the screen first, as
// the screen shows it now; not ok when nothing of it is on the screen.
wxBitmap CaptureScreenRect(wxRect box);

}  // namespace qv
