#include "schematic/shell/ui/wx_picture_backend.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dcsvg.h>
#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/imaggif.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>
#include <wx/imagtiff.h>
#include <wx/log.h>
#include <wx/palette.h>
#include <wx/quantize.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <memory>

#include "common/byte_codec.h"
#include "common/ui/wx_draw_target.h"
#include "schematic/shell/sheet_paint.h"
#include "schematic/shell/ui/main_frame.h"
#include "schematic/shell/ui/sheet_window.h"

namespace {

// The PDF page holds the picture at this many points per pixel (150 pixels
// to the inch), so a sheet picture prints at about its paper size.
constexpr double kPdfPointsPerPixel = 72.0 / 150.0;

// The largest picture made: a bigger one is a wrong size, not a wish.
constexpr int kMaxPictureSide = 20000;

bool SaneSize(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

wxBitmapType ImageType(PictureFormat format) {
  switch (format) {
    case PictureFormat::kJpeg: return wxBITMAP_TYPE_JPEG;
    case PictureFormat::kPng: return wxBITMAP_TYPE_PNG;
    case PictureFormat::kGif: return wxBITMAP_TYPE_GIF;
    case PictureFormat::kTiff: return wxBITMAP_TYPE_TIF;
    case PictureFormat::kBmp: return wxBITMAP_TYPE_BMP;
    case PictureFormat::kPdf: break;
  }
  return wxBITMAP_TYPE_INVALID;
}

// The image handler of a type, added when the program has not loaded it.
bool EnsureHandler(wxBitmapType type) {
  if (wxImage::FindHandler(type)) return true;
  switch (type) {
    case wxBITMAP_TYPE_JPEG: wxImage::AddHandler(new wxJPEGHandler); break;
    case wxBITMAP_TYPE_PNG: wxImage::AddHandler(new wxPNGHandler); break;
    case wxBITMAP_TYPE_GIF: wxImage::AddHandler(new wxGIFHandler); break;
    case wxBITMAP_TYPE_TIF: wxImage::AddHandler(new wxTIFFHandler); break;
    default: break;  // BMP is always there
  }
  return wxImage::FindHandler(type) != nullptr;
}

struct CairoSurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoFree {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// A one-page PDF at path holding bitmap, the page sized to it. The page is
// placed as an image: the picture is the same one the image files hold.
bool WritePdf(const wxBitmap& bitmap, const std::string& path) {
  if (!bitmap.IsOk() || !SaneSize(bitmap.GetWidth(), bitmap.GetHeight())) return false;
  const wxImage image = bitmap.ConvertToImage();
  if (!image.IsOk()) return false;
  const int width = image.GetWidth(), height = image.GetHeight();
  std::unique_ptr<cairo_surface_t, CairoSurfaceFree> pixels(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  if (cairo_surface_status(pixels.get()) != CAIRO_STATUS_SUCCESS) return false;
  cairo_surface_flush(pixels.get());
  unsigned char* data = cairo_image_surface_get_data(pixels.get());
  const int stride = cairo_image_surface_get_stride(pixels.get());
  const unsigned char* rgb = image.GetData();
  for (int y = 0; y < height; ++y) {
    unsigned char* row = data + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < width; ++x, rgb += 3) {
      // cairo's RGB24 is a native-endian 32-bit word 0x00RRGGBB.
      const std::uint32_t word = (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
      std::memcpy(row + 4 * x, &word, 4);
    }
  }
  cairo_surface_mark_dirty(pixels.get());
  std::unique_ptr<cairo_surface_t, CairoSurfaceFree> surface(
      cairo_pdf_surface_create(path.c_str(), width * kPdfPointsPerPixel, height * kPdfPointsPerPixel));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
  {
    std::unique_ptr<cairo_t, CairoFree> cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), kPdfPointsPerPixel, kPdfPointsPerPixel);
    cairo_set_source_surface(cr.get(), pixels.get(), 0, 0);
    cairo_paint(cr.get());
    cairo_show_page(cr.get());
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return false;
  }
  cairo_surface_finish(surface.get());
  return cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
}

bool PutOnClipboard(const wxBitmap& bitmap) {
  if (!bitmap.IsOk() || !wxTheClipboard->Open()) return false;
  const bool ok = wxTheClipboard->SetData(new wxBitmapDataObject(bitmap));
  wxTheClipboard->Close();
  return ok;
}

}  // namespace

wxBitmap RenderSheetBitmap(int width, int height, bool monochrome, const SheetPainter& paint) {
  if (!SaneSize(width, height)) return wxBitmap();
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
  wxRect box = area == CaptureArea::kFullScreen ? wxRect(0, 0, screenWidth, screenHeight) : frame->GetScreenRect();
  // Only what is on the screen can be copied.
  box.Intersect(wxRect(0, 0, screenWidth, screenHeight));
  if (box.IsEmpty()) return wxBitmap();
  wxBitmap shot(box.width, box.height, 24);
  if (!shot.IsOk()) return wxBitmap();
  {
    wxScreenDC screen;
    wxMemoryDC dc(shot);
    if (!screen.IsOk() || !dc.IsOk()) return wxBitmap();
    dc.Blit(0, 0, box.width, box.height, &screen, box.x, box.y);
  }
  return shot;
}

qv::RgbImage BitmapPixels(const wxBitmap& bitmap) {
  qv::RgbImage out;
  if (!bitmap.IsOk()) return out;
  const wxImage image = bitmap.ConvertToImage();
  if (!image.IsOk()) return out;
  out.width = image.GetWidth();
  out.height = image.GetHeight();
  const unsigned char* data = image.GetData();
  out.rgb.assign(data, data + static_cast<std::size_t>(out.width) * out.height * 3);
  return out;
}

bool WriteBitmapFile(const wxBitmap& bitmap, const std::string& path, PictureFormat format) {
  if (!bitmap.IsOk()) return false;
  const wxBitmapType type = ImageType(format);
  if (type == wxBITMAP_TYPE_INVALID || !EnsureHandler(type)) return false;
  wxImage image = bitmap.ConvertToImage();
  if (!image.IsOk()) return false;
  // GIF holds at most 256 colours: the smoothed edges are reduced to a
  // palette first.
  if (format == PictureFormat::kGif) {
    wxImage reduced;
    wxPalette* palette = nullptr;
    // 236 colours of the picture and the 20 fixed colours the quantizer
    // adds make the 256 a GIF palette holds.
    if (!wxQuantize::Quantize(image, reduced, &palette, 236, nullptr,
                              wxQUANTIZE_INCLUDE_WINDOWS_COLOURS | wxQUANTIZE_FILL_DESTINATION_IMAGE))
      return false;
    std::unique_ptr<wxPalette> owned(palette);
    if (owned) reduced.SetPalette(*owned);
    image = reduced;
  }
  // The command reports a failure itself; the toolkit's log box would be a
  // second message.
  wxLogNull quiet;
  return image.SaveFile(wxString::FromUTF8(path.c_str()), type);
}

bool WriteSheetPdf(const std::string& path, int width, int height, bool monochrome, const SheetPainter& paint) {
  return WritePdf(RenderSheetBitmap(width, height, monochrome, paint), path);
}

bool WriteBitmapPdf(const wxBitmap& bitmap, const std::string& path) { return WritePdf(bitmap, path); }

bool WxPictureBackend::WriteSheetPicture(const std::string& path, PictureFormat format, int width, int height,
                                         bool monochrome, const SheetPainter& paint) {
  if (format == PictureFormat::kPdf) return WriteSheetPdf(path, width, height, monochrome, paint);
  return WriteBitmapFile(RenderSheetBitmap(width, height, monochrome, paint), path, format);
}

bool WxPictureBackend::WriteScreenPicture(void* owner, CaptureArea area, const std::string& path,
                                          PictureFormat format) {
  const wxBitmap shot = CaptureScreenArea(owner, area);
  if (format == PictureFormat::kPdf) return WriteBitmapPdf(shot, path);
  return WriteBitmapFile(shot, path, format);
}

qv::RgbImage WxPictureBackend::RenderSheetImage(int width, int height, bool monochrome, const SheetPainter& paint) {
  return BitmapPixels(RenderSheetBitmap(width, height, monochrome, paint));
}

qv::RgbImage WxPictureBackend::CaptureScreenImage(void* owner, CaptureArea area) {
  return BitmapPixels(CaptureScreenArea(owner, area));
}

namespace {

// The page as an SVG picture, drawn into a temporary file that is read and
// removed; empty on any failure.
std::string RenderSheetSvg(int width, int height, bool monochrome, const SheetPainter& paint) {
  if (!SaneSize(width, height)) return std::string();
  const wxString path = wxFileName::CreateTempFileName("qvsheet");
  if (path.empty()) return std::string();
  {
    wxSVGFileDC dc(path, width, height);
    if (dc.IsOk()) {
      qv::WxDrawTarget target(dc, {qv::DeviceKind::Vector, monochrome, true});
      paint(&target, width, height);
    }
  }
  std::string svg;
  std::vector<std::uint8_t> bytes;
  if (qv::ReadWholeFile(std::string(path.utf8_str()), &bytes)) svg.assign(bytes.begin(), bytes.end());
  wxRemoveFile(path);
  return svg;
}

}  // namespace

// The page goes on the clipboard as a bitmap, which every program takes,
// and as SVG for the programs that take a scalable picture.
bool WxPictureBackend::CopySheetBitmap(int width, int height, bool monochrome, const SheetPainter& paint) {
  const wxBitmap bitmap = RenderSheetBitmap(width, height, monochrome, paint);
  if (!bitmap.IsOk()) return false;
  const std::string svg = RenderSheetSvg(width, height, monochrome, paint);
  if (!wxTheClipboard->Open()) return false;
  auto* both = new wxDataObjectComposite();
  both->Add(new wxBitmapDataObject(bitmap), true);
  if (!svg.empty()) {
    auto* vector = new wxCustomDataObject(wxDataFormat(wxString("image/svg+xml")));
    vector->SetData(svg.size(), svg.data());
    both->Add(vector);
  }
  const bool ok = wxTheClipboard->SetData(both);
  wxTheClipboard->Close();
  return ok;
}

bool WxPictureBackend::CopyScreenBitmap(void* owner, CaptureArea area) {
  return PutOnClipboard(CaptureScreenArea(owner, area));
}

void InstallPictureBackend() {
  static WxPictureBackend backend;
  SetPictureBackend(&backend);
}
