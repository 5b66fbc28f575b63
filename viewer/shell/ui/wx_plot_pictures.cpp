/*
 * Makes pictures of the plots or the screen, writes them to files and puts them on the clipboard.
 * Pixels travel as RgbImage between these steps and become a wxBitmap only where wx needs one. An
 * empty image or an invalid bitmap stands for failure along the way.
 */
#include "viewer/shell/ui/wx_plot_pictures.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>

#include <cstring>

#include "common/ui/wx_picture_files.h"
#include "viewer/plot/export_settings.h"
#include "viewer/plot/plot_draw.h"

namespace qv::viewer {
namespace {

// Takes only tightly packed rows of three bytes a pixel: a 4 x 2 image must hold 24 bytes. The
// test also keeps the copy within the wxImage buffer, which has the same size; on a mismatch the
// bitmap is invalid.
wxBitmap BitmapOf(const qv::RgbImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3)
    return wxBitmap();
  wxImage picture(image.width, image.height, false);
  std::memcpy(picture.GetData(), image.rgb.data(), image.rgb.size());
  return wxBitmap(picture, 24);
}

}  // namespace

// An unusable size is turned down before any bitmap is made; the result is then an empty image.
qv::RgbImage WxPlotPictureBackend::RenderPlotsImage(int width, int height) {
  wxBitmap bitmap;
  if (!qv::SanePictureSize(width, height) || !RenderPlotsToBitmap(&bitmap, width, height, kDeviceBitmapExport))
    return {};
  return qv::BitmapPixels(bitmap);
}

qv::RgbImage WxPlotPictureBackend::CaptureScreen(int area) {
  // The plot window is its picture as shown; the rest comes off the screen.
  if (area == kCapturePlotArea) return qv::BitmapPixels(canvas_->PlotBitmap());
  // The options dialog has just closed: what was under it paints first.
  qv::LetWindowsRepaint();
  int screenWidth = 0, screenHeight = 0;
  wxDisplaySize(&screenWidth, &screenHeight);
  // Any area but the plot and the main window means the whole display, from its origin.
  const wxRect box = area == kCaptureMainWindow ? frame_->GetScreenRect() : wxRect(0, 0, screenWidth, screenHeight);
  return qv::BitmapPixels(qv::CaptureScreenRect(box));
}

bool WxPlotPictureBackend::WriteImage(const qv::RgbImage& image, const std::string& path, PlotPicture format) {
  const wxBitmap bitmap = BitmapOf(image);
  switch (format) {
    case PlotPicture::kJpeg: return qv::WriteImageFile(bitmap, path, qv::ImageFileType::kJpeg);
    case PlotPicture::kPng: return qv::WriteImageFile(bitmap, path, qv::ImageFileType::kPng);
    case PlotPicture::kGif: return qv::WriteImageFile(bitmap, path, qv::ImageFileType::kGif);
    case PlotPicture::kTiff: return qv::WriteImageFile(bitmap, path, qv::ImageFileType::kTiff);
    case PlotPicture::kPdf: return qv::WriteBitmapPdf(bitmap, path);
    // BMP and the metafile formats are not written here and give false.
    default: return false;
  }
}

bool WxPlotPictureBackend::CopyToClipboard(const qv::RgbImage& image, const std::vector<std::uint8_t>& metafile,
                                           bool enhanced) {
  const wxBitmap bitmap = BitmapOf(image);
  if (!bitmap.IsOk()) return false;
  // Without a metafile the bitmap goes alone; with one, both are offered and the receiving program
  // picks.
  if (metafile.empty()) return qv::PutBitmapOnClipboard(bitmap);
  if (!wxTheClipboard->Open()) return false;
  // The composite owns the objects added to it, and the clipboard takes over the composite in
  // SetData, so nothing is deleted here. The bitmap is marked as the preferred format.
  auto* both = new wxDataObjectComposite;
  both->Add(new wxBitmapDataObject(bitmap), true);
  auto* vector = new wxCustomDataObject(wxDataFormat(enhanced ? "image/x-emf" : "image/x-wmf"));
  vector->SetData(metafile.size(), metafile.data());
  both->Add(vector);
  const bool ok = wxTheClipboard->SetData(both);
  wxTheClipboard->Close();
  return ok;
}

}  // namespace qv::viewer
