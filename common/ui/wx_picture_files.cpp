#include "common/ui/wx_picture_files.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/imaggif.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>
#include <wx/imagtiff.h>
#include <wx/log.h>
#include <wx/palette.h>
#include <wx/quantize.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>

namespace qv {
namespace {

// The PDF page holds the picture at this many points per pixel (150 pixels
// to the inch), so a picture prints at about its paper size.
constexpr double kPdfPointsPerPixel = 72.0 / 150.0;

wxBitmapType WxType(ImageFileType type) {
  switch (type) {
    case ImageFileType::kJpeg: return wxBITMAP_TYPE_JPEG;
    case ImageFileType::kPng: return wxBITMAP_TYPE_PNG;
    case ImageFileType::kGif: return wxBITMAP_TYPE_GIF;
    case ImageFileType::kTiff: return wxBITMAP_TYPE_TIF;
    case ImageFileType::kBmp: return wxBITMAP_TYPE_BMP;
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

}  // namespace

bool SanePictureSize(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

RgbImage BitmapPixels(const wxBitmap& bitmap) {
  RgbImage out;
  if (!bitmap.IsOk()) return out;
  const wxImage image = bitmap.ConvertToImage();
  if (!image.IsOk()) return out;
  out.width = image.GetWidth();
  out.height = image.GetHeight();
  const unsigned char* data = image.GetData();
  out.rgb.assign(data, data + static_cast<std::size_t>(out.width) * out.height * 3);
  return out;
}

bool WriteImageFile(const wxBitmap& bitmap, const std::string& path, ImageFileType fileType) {
  if (!bitmap.IsOk()) return false;
  const wxBitmapType type = WxType(fileType);
  if (type == wxBITMAP_TYPE_INVALID || !EnsureHandler(type)) return false;
  wxImage image = bitmap.ConvertToImage();
  if (!image.IsOk()) return false;
  // GIF holds at most 256 colours: the smoothed edges are reduced to a
  // palette first.
  if (fileType == ImageFileType::kGif) {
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
  wxLogNull quiet;
  return image.SaveFile(wxString::FromUTF8(path.c_str()), type);
}

bool WriteBitmapPdf(const wxBitmap& bitmap, const std::string& path) {
  if (!bitmap.IsOk() || !SanePictureSize(bitmap.GetWidth(), bitmap.GetHeight())) return false;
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

bool PutBitmapOnClipboard(const wxBitmap& bitmap) {
  if (!bitmap.IsOk() || !wxTheClipboard->Open()) return false;
  const bool ok = wxTheClipboard->SetData(new wxBitmapDataObject(bitmap));
  wxTheClipboard->Close();
  return ok;
}

void LetWindowsRepaint() {
  // Only drawing and other toolkit events are handled meanwhile, so no
  // command of the user's starts in the middle of a capture.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRepaintPauseMs);
  for (;;) {
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
    if (std::chrono::steady_clock::now() >= end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

wxBitmap CaptureScreenRect(wxRect box) {
  int screenWidth = 0, screenHeight = 0;
  wxDisplaySize(&screenWidth, &screenHeight);
  // Only what is on the screen can be copied.
  box.Intersect(wxRect(0, 0, screenWidth, screenHeight));
  if (box.IsEmpty()) return wxBitmap();
  wxBitmap shot(box.width, box.height, 24);
  if (!shot.IsOk()) return wxBitmap();
  {
    wxScreenDC screen;
    wxMemoryDC dc(shot);
    if (!screen.IsOk() || !dc.IsOk()) return wxBitmap();
    // The screen's drawing surface would hand out the picture it read first
    // again: it is told that the screen changed since.
    if (wxGraphicsContext* context = screen.GetGraphicsContext())
      if (auto* cairo = static_cast<cairo_t*>(context->GetNativeContext()))
        cairo_surface_mark_dirty(cairo_get_target(cairo));
    dc.Blit(0, 0, box.width, box.height, &screen, box.x, box.y);
  }
  return shot;
}

}  // namespace qv
