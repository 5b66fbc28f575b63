// The pictures of the page and of the drawing window over wxWidgets: image
// files through wxImage's handlers, PDF through a cairo PDF surface, and
// bitmaps on the clipboard.
#pragma once

#include <string>

#include <wx/bitmap.h>

#include "schematic/shell/picture_export.h"

class WxPictureBackend : public PictureBackend {
 public:
  bool WriteSheetPicture(const std::string& path, PictureFormat format, int width, int height, bool monochrome,
                         const SheetPainter& paint) override;
  bool WriteScreenPicture(void* owner, CaptureArea area, const std::string& path, PictureFormat format) override;
  qv::RgbImage RenderSheetImage(int width, int height, bool monochrome, const SheetPainter& paint) override;
  qv::RgbImage CaptureScreenImage(void* owner, CaptureArea area) override;
  bool CopySheetBitmap(int width, int height, bool monochrome, const SheetPainter& paint) override;
  bool CopyScreenBitmap(void* owner, CaptureArea area) override;
};

// The page painted into a bitmap width x height; not ok when it could not
// be made.
wxBitmap RenderSheetBitmap(int width, int height, bool monochrome, const SheetPainter& paint);
// The drawing window of the main frame owner as it shows now, the marks
// that follow the mouse included; not ok when it shows nothing.
wxBitmap CaptureDrawingWindow(void* owner);
// The area of the screen: the drawing window as above, the main window with
// its frame, or the whole screen; the part off the screen is left out. Not
// ok when there is nothing to capture.
wxBitmap CaptureScreenArea(void* owner, CaptureArea area);
// Writes bitmap at path as format (not PDF); false on any failure.
bool WriteBitmapFile(const wxBitmap& bitmap, const std::string& path, PictureFormat format);
// The page painted into a one-page PDF at path, the page shaped as
// width x height; false on any failure.
bool WriteSheetPdf(const std::string& path, int width, int height, bool monochrome, const SheetPainter& paint);

// Makes the picture commands use the program's WxPictureBackend.
void InstallPictureBackend();
