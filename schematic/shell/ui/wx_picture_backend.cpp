#include "schematic/shell/ui/wx_picture_backend.h"

#include <wx/dcmemory.h>
#include <wx/gdicmn.h>

#include <optional>

#include "common/ui/wx_draw_target.h"
#include "common/ui/wx_picture_files.h"
#include "schematic/shell/sheet_paint.h"
#include "schematic/shell/ui/main_frame.h"
#include "schematic/shell/ui/sheet_window.h"

namespace {

std::optional<qv::ImageFileType> ImageType(PictureFormat format) {
  switch (format) {
    case PictureFormat::kJpeg: return qv::ImageFileType::kJpeg;
    case PictureFormat::kPng: return qv::ImageFileType::kPng;
    case PictureFormat::kGif: return qv::ImageFileType::kGif;
    case PictureFormat::kTiff: return qv::ImageFileType::kTiff;
    case PictureFormat::kBmp: return qv::ImageFileType::kBmp;
    case PictureFormat::kPdf: break;
  }
  return std::nullopt;
}

}  // namespace

wxBitmap RenderSheetBitmap(int width, int height, bool monochrome, const SheetPainter& paint) {
  if (!qv::SanePictureSize(width, height)) return wxBitmap();
  wxBitmap bitmap(width, height, 24);
  if (!bitmap.IsOk()) return wxBitmap();
  {
    wxMemoryDC dc(bitmap);
    if (!dc.IsOk()) return wxBitmap();
    qv::WxDrawTarget target(dc, {qv::DeviceKind::Bitmap, monochrome, true});
    paint(&target, width, height);
  }
  return bitmap;
}

wxBitmap CaptureDrawingWindow(void* owner) {
  auto* frame = dynamic_cast<MainFrame*>(static_cast<wxWindow*>(owner));
  if (!frame || !frame->Sheet()) return wxBitmap();
  SheetWindow* sheet = frame->Sheet();
  // What the window shows is its page picture with the marks over it.
  sheet->Update();
  const wxBitmap& page = sheet->PagePicture();
  if (!page.IsOk() || page.GetWidth() <= 0 || page.GetHeight() <= 0) return wxBitmap();
  wxBitmap shot(page.GetWidth(), page.GetHeight(), 24);
  {
    wxMemoryDC dc(shot);
    dc.DrawBitmap(page, 0, 0);
    qv::WxDrawTarget target(dc, {qv::DeviceKind::Screen, false, true});
    PaintSheetOverlays(&target);
  }
  return shot;
}

wxBitmap CaptureScreenArea(void* owner, CaptureArea area) {
  if (area == CaptureArea::kDrawingArea) return CaptureDrawingWindow(owner);
  auto* frame = dynamic_cast<MainFrame*>(static_cast<wxWindow*>(owner));
  if (area == CaptureArea::kMainWindow && !frame) return wxBitmap();
  int screenWidth = 0, screenHeight = 0;
  wxDisplaySize(&screenWidth, &screenHeight);
  return qv::CaptureScreenRect(area == CaptureArea::kFullScreen ? wxRect(0, 0, screenWidth, screenHeight)
                                                                : frame->GetScreenRect());
}

bool WriteBitmapFile(const wxBitmap& bitmap, const std::string& path, PictureFormat format) {
  const std::optional<qv::ImageFileType> type = ImageType(format);
  return type && qv::WriteImageFile(bitmap, path, *type);
}

bool WriteSheetPdf(const std::string& path, int width, int height, bool monochrome, const SheetPainter& paint) {
  return qv::WriteBitmapPdf(RenderSheetBitmap(width, height, monochrome, paint), path);
}

bool WxPictureBackend::WriteSheetPicture(const std::string& path, PictureFormat format, int width, int height,
                                         bool monochrome, const SheetPainter& paint) {
  if (format == PictureFormat::kPdf) return WriteSheetPdf(path, width, height, monochrome, paint);
  return WriteBitmapFile(RenderSheetBitmap(width, height, monochrome, paint), path, format);
}

bool WxPictureBackend::WriteScreenPicture(void* owner, CaptureArea area, const std::string& path,
                                          PictureFormat format) {
  const wxBitmap shot = CaptureScreenArea(owner, area);
  if (format == PictureFormat::kPdf) return qv::WriteBitmapPdf(shot, path);
  return WriteBitmapFile(shot, path, format);
}

qv::RgbImage WxPictureBackend::RenderSheetImage(int width, int height, bool monochrome, const SheetPainter& paint) {
  return qv::BitmapPixels(RenderSheetBitmap(width, height, monochrome, paint));
}

qv::RgbImage WxPictureBackend::CaptureScreenImage(void* owner, CaptureArea area) {
  return qv::BitmapPixels(CaptureScreenArea(owner, area));
}

bool WxPictureBackend::CopySheetBitmap(int width, int height, bool monochrome, const SheetPainter& paint) {
  return qv::PutBitmapOnClipboard(RenderSheetBitmap(width, height, monochrome, paint));
}

bool WxPictureBackend::CopyScreenBitmap(void* owner, CaptureArea area) {
  return qv::PutBitmapOnClipboard(CaptureScreenArea(owner, area));
}

void InstallPictureBackend() {
  static WxPictureBackend backend;
  SetPictureBackend(&backend);
}
