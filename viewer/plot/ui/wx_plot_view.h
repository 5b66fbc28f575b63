// The plot window and pictures of the plots, on wx.
//
// Plots are rendered off screen into the plot bitmap and copied to the
// window; cursor marks and the zoom rectangle are drawn over the copy on
// every paint, so moving them never needs the plots drawn again. The render
// mode only says when the picture is made: the bitmap mode makes it at once
// when the plots change (with the progress text), the direct mode as soon as
// the event loop is free again, letting input through while it draws, so a
// long draw can be cancelled.
#pragma once

#include <wx/bitmap.h>
#include <wx/window.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "common/ui/wx_display_bitmap.h"
#include "viewer/plot/plot_render.h"

namespace qv::viewer {

// Renders the plots into a bitmap of the size (device kind as RenderPlots
// takes it: 0 the screen, 4 a bitmap export): the bitmap given when it has
// that size already, else a new one.
bool RenderPlotsToBitmap(wxBitmap* bitmap, int width, int height, int deviceKind);
// Saves a picture of the plots as SVG, a vector picture (every point of
// every trace kept). False when it cannot be written.
bool SavePlotSvg(const std::string& path, int width, int height);

class PlotCanvas : public wxWindow, public PlotScreen {
 public:
  explicit PlotCanvas(wxWindow* parent, wxWindowID id = wxID_ANY);
  ~PlotCanvas() override;

  // PlotScreen.
  bool RecreatePlotBitmap() override;
  void InvalidatePlotWindow() override;
  void SetStatusText(int part, const std::string& text) override;

  // Where status texts go (the main window's status bar).
  void SetStatusSink(std::function<void(int, const std::string&)> sink) { statusSink_ = std::move(sink); }
  // The zoom rectangle in client pixels, drawn over the picture; none hides it.
  void SetZoomRect(std::optional<wxRect> rect);
  const wxBitmap& PlotBitmap() const { return bitmap_; }

  // Re-creates the bitmap only when the client size changed.
  void ResizePlotBitmap();
  void BlitPlotBitmap(wxDC& dc, int width, int height);
  // True while the picture does not show the plots as they are now.
  bool PictureOutOfDate() const;
  // Makes the bitmap of the next picture now, in the window's present size,
  // and has a thread of its own make its memory ready (the system's first
  // touch of fresh memory costs more than drawing into it): a start calls
  // this before it reads the file, and the first render finds the bitmap
  // ready when the size is still the same.
  void PrepareNextBitmap();

 private:
  void OnPaint(wxPaintEvent& event);
  // True when a picture of plots was shown, false when only the background.
  bool PaintPlots();
  // Set by QV_EXIT_AFTER_FIRST_PLOT: the process ends once its first plots
  // are on the screen, for timing the start.
  static bool ExitAfterFirstPlot();
  void OnSize(wxSizeEvent& event);
  void DrawOverlay(wxDC& dc);
  bool RenderPicture();
  void QueueRender();
  void RenderQueued();

  // The bitmap made ahead by PrepareNextBitmap, once its memory is ready.
  wxBitmap TakeNextBitmap(wxSize size);

  wxBitmap bitmap_;
  wxSize bitmapSize_;
  qv::DisplayBitmap shown_;  // the picture's copy on the display
  wxBitmap next_;
  std::thread nextReady_;  // makes next_'s memory ready
  bool pictureStale_ = true;  // the plots changed since the picture was made
  bool renderQueued_ = false;
  wxSize renderingSize_;  // while a render runs, the size of its picture
  bool refreshAfterRender_ = false;  // a paint came during the render
  bool exitQueued_ = false;  // QV_EXIT_AFTER_FIRST_PLOT: the end is on its way
  std::optional<wxRect> zoom_;
  std::function<void(int, const std::string&)> statusSink_;
  PlotScreen* previousScreen_ = nullptr;
};

}  // namespace qv::viewer
