// The picture backend of the plots on wx: the plots rendered into a bitmap,
// the plot window's picture or the screen copied, image and PDF files
// through the suite's shared wx picture writers, and the clipboard.
#pragma once

#include "viewer/plot/ui/wx_plot_view.h"
#include "viewer/shell/plot_pictures.h"

namespace qv::viewer {

class WxPlotPictureBackend : public PlotPictureBackend {
 public:
  // The main window and its plot window.
  WxPlotPictureBackend(wxWindow* frame, PlotCanvas* canvas) : frame_(frame), canvas_(canvas) {}
  qv::RgbImage RenderPlotsImage(int width, int height) override;
  qv::RgbImage CaptureScreen(int area) override;
  bool WriteImage(const qv::RgbImage& image, const std::string& path, PlotPicture format) override;
  bool CopyToClipboard(const qv::RgbImage& image, const std::vector<std::uint8_t>& metafile, bool enhanced) override;

 private:
  wxWindow* frame_;
  PlotCanvas* canvas_;
};

}  // namespace qv::viewer
