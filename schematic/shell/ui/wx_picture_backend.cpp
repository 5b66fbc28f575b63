/*
 * Makes pictures of the sheet or the screen and sends them to a file, to the clipboard or back as
 * pixels. Sheet pictures come from running the caller's SheetPainter on a bitmap in
 * RenderSheetBitmap; screen pictures come from CaptureScreenArea. Both return an empty wxBitmap on
 * failure, and the functions after them pass the bitmap on to the qv helpers and return their
 * result. Only the clipboard copy of the sheet paints a second time, to add an SVG form.
 */
#include "schematic/shell/ui/wx_picture_backend.h"

#include <wx/dcmemory.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcscreen.h>
#include <wx/dcsvg.h>
#include <wx/filename.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <memory>
#include <optional>

#include "common/byte_codec.h"
#include "common/ui/wx_draw_target.h"
#include "common/ui/wx_picture_files.h"
#include "schematic/shell/sheet_paint.h"
#include "schematic/shell/ui/main_frame.h"
#include "schematic/shell/ui/sheet_window.h"

namespace {

// PDF is no image type, so WriteBitmapFile returns false for it; the two picture writers handle it
// before they get there.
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
  // Checked before the bitmap is made, so an absurd size never leads to a huge allocation.
  if (!qv::SanePictureSize(width, height)) return wxBitmap();
  wxBitmap bitmap(width, height, 24);
  if (!bitmap.IsOk()) return wxBitmap();
  {
    // The inner block ends the DC and so releases the bitmap before it is returned; pixels may
    // still be pending while it is selected.
    wxMemoryDC dc(bitmap);
    if (!dc.IsOk()) return wxBitmap();
    qv::WxDrawTarget target(dc, {qv::DeviceKind::Bitmap, monochrome, true});
    paint(&target, width, height);
  }
  return bitmap;
}

wxBitmap CaptureDrawingWindow(void* owner) {
  // A void pointer carries no type, so it must have been made from a wxWindow pointer. The
  // dynamic_cast then turns any window other than a MainFrame into null.
  auto* frame = dynamic_cast<MainFrame*>(static_cast<wxWindow*>(owner));
  if (!frame || !frame->Sheet()) return wxBitmap();
  SheetWindow* sheet = frame->Sheet();
  // What the window shows is its page picture with the marks over it.
  sheet->Update();
  // Update has already run a waiting paint, so a page invalidated just before is drawn anew. A
  // sheet that has never painted its page has no valid picture yet.
  const wxBitmap& page = sheet->PagePicture();
  if (!page.IsOk() || page.GetWidth() <= 0 || page.GetHeight() <= 0) return wxBitmap();
  // The marks go onto a copy, because the window reuses its own page picture for later paints and
  // would keep them.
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
  // Only the main window's own picture needs the frame; the full screen can be captured without an
  // owner.
  if (area == CaptureArea::kMainWindow && !frame) return wxBitmap();
  // The options dialog has just closed: what was under it paints first.
  qv::LetWindowsRepaint();
  int screenWidth = 0, screenHeight = 0;
  wxDisplaySize(&screenWidth, &screenHeight);
  // wxDisplaySize measures the primary display, so full screen means that one.
  return qv::CaptureScreenRect(area == CaptureArea::kFullScreen ? wxRect(0, 0, screenWidth, screenHeight)
                                                                : frame->GetScreenRect());
}

bool WriteBitmapFile(const wxBitmap& bitmap, const std::string& path, PictureFormat format) {
  const std::optional<qv::ImageFileType> type = ImageType(format);
  return type && qv::WriteImageFile(bitmap, path, *type);
}

bool WriteSheetPdf(const std::string& path, int width, int height, bool monochrome, const SheetPainter& paint) {
  // The PDF holds the page as a bitmap of width by height pixels, not as scalable lines.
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

namespace {

// The page as an SVG picture, drawn into a temporary file that is read and
// removed; empty on any failure.
std::string RenderSheetSvg(int width, int height, bool monochrome, const SheetPainter& paint) {
  if (!qv::SanePictureSize(width, height)) return std::string();
  // This also creates the file, so from here on it has to be removed.
  const wxString path = wxFileName::CreateTempFileName("qvsheet");
  if (path.empty()) return std::string();
  {
    // The SVG is complete only once the DC is destroyed, so the block must end before the file is
    // read.
    wxSVGFileDC dc(path, width, height);
    if (dc.IsOk()) {
      qv::WxDrawTarget target(dc, {qv::DeviceKind::Vector, monochrome, true});
      paint(&target, width, height);
    }
  }
  std::string svg;
  std::vector<std::uint8_t> bytes;
  // A failed read leaves svg empty, and the file is removed either way.
  if (qv::ReadWholeFile(std::string(path.utf8_str()), &bytes)) svg.assign(bytes.begin(), bytes.end());
  wxRemoveFile(path);
  return svg;
}

}  // namespace

// The page goes on the clipboard as a bitmap, which every program takes,
// and as SVG for the programs that take a scalable picture.
bool WxPictureBackend::CopySheetBitmap(int width, int height, bool monochrome, const SheetPainter& paint) {
  const wxBitmap bitmap = RenderSheetBitmap(width, height, monochrome, paint);
  // Without a bitmap the copy fails, whereas a missing SVG is merely left out.
  if (!bitmap.IsOk()) return false;
  // Both forms are ready before the clipboard is opened, so other programs are not locked out
  // while the page is drawn.
  const std::string svg = RenderSheetSvg(width, height, monochrome, paint);
  if (!wxTheClipboard->Open()) return false;
  // The composite owns the objects added to it, and SetData hands the composite to the clipboard,
  // so nothing is deleted here.
  auto* both = new wxDataObjectComposite();
  // True marks the bitmap as the preferred format.
  both->Add(new wxBitmapDataObject(bitmap), true);
  if (!svg.empty()) {
    auto* vector = new wxCustomDataObject(wxDataFormat(wxString("image/svg+xml")));
    // Copies the bytes, so svg may go out of scope afterwards.
    vector->SetData(svg.size(), svg.data());
    both->Add(vector);
  }
  const bool ok = wxTheClipboard->SetData(both);
  wxTheClipboard->Close();
  return ok;
}

bool WxPictureBackend::CopyScreenBitmap(void* owner, CaptureArea area) {
  return qv::PutBitmapOnClipboard(CaptureScreenArea(owner, area));
}

void InstallPictureBackend() {
  // Static, so the pointer handed over stays valid until the program ends, and a second call
  // installs the same object.
  static WxPictureBackend backend;
  SetPictureBackend(&backend);
}
