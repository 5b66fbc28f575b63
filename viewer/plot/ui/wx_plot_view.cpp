#include "viewer/plot/ui/wx_plot_view.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <span>

#include "common/picture_store.h"
#include "common/ui/wx_bitmap_memory.h"
#include "common/ui/wx_draw_target.h"
#include "viewer/data/status_message.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/viewer_config_values.h"

namespace qv::viewer {

bool RenderPlotsToBitmap(wxBitmap* bitmap, int width, int height, int deviceKind) {
  if (width < 1 || height < 1) return false;
  const bool fits = bitmap->IsOk() && bitmap->GetSize() == wxSize(width, height) && bitmap->GetDepth() == 24;
  if (!fits && !bitmap->Create(width, height, 24)) return false;
  wxMemoryDC dc(*bitmap);
  if (!dc.IsOk()) return false;
  WxTargetOptions options;
  options.kind = DeviceKind::Bitmap;
  {
    WxDrawTarget target(dc, options);
    const bool wasBitmap = Plots().gRender.bitmapTarget;
    Plots().gRender.bitmapTarget = deviceKind == kDeviceScreen;
    RenderPlots(target, {0, 0, width, height}, deviceKind);
    Plots().gRender.bitmapTarget = wasBitmap;
  }
  dc.SelectObject(wxNullBitmap);
  return true;
}

bool SavePlotSvg(const std::string& path, int width, int height) {
  return qv::StorePictureFile(path, [&](const std::string& temporary) {
    // The file is complete when the drawing context goes.
    wxSVGFileDC dc(wxString::FromUTF8(temporary.c_str()), width, height);
    if (!dc.IsOk()) return false;
    WxTargetOptions options;
    options.kind = DeviceKind::Vector;
    WxDrawTarget target(dc, options);
    RenderPlots(target, {0, 0, width, height}, kDeviceMetafile);
    return true;
  });
}

PlotCanvas::PlotCanvas(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &PlotCanvas::OnPaint, this);
  Bind(wxEVT_SIZE, &PlotCanvas::OnSize, this);
  previousScreen_ = SetPlotScreen(this);
}

PlotCanvas::~PlotCanvas() {
  if (nextReady_.joinable()) nextReady_.join();
  if (CurrentPlotScreen() == this) SetPlotScreen(previousScreen_);
}

void PlotCanvas::PrepareNextBitmap() {
  const wxSize size = GetClientSize();
  if (size.x < 1 || size.y < 1) return;
  // One made for a size the window has left is made anew.
  if (nextReady_.joinable() || next_.IsOk()) {
    if (next_.IsOk() && next_.GetSize() == size) return;
    if (nextReady_.joinable()) nextReady_.join();
    next_ = wxBitmap();
  }
  if (!next_.Create(size, 24)) return;
  std::span<unsigned char> pixels;
  {
    wxMemoryDC dc(next_);
    pixels = qv::BitmapPixelMemory(dc);
  }
  if (pixels.empty()) return;
  nextReady_ = std::thread([pixels] { qv::MakeMemoryReady(pixels); });
}

wxBitmap PlotCanvas::TakeNextBitmap(wxSize size) {
  if (nextReady_.joinable()) nextReady_.join();
  wxBitmap next;
  if (next_.IsOk() && next_.GetSize() == size) next = next_;
  next_ = wxBitmap();
  return next;
}

namespace {

bool PlotsToShow() {
  return Plots().gPlotScreen.plotScreenReady && !Plots().gRender.exportRunning && Plots().gGraphInfo.plotCount > 0;
}

}  // namespace

bool PlotCanvas::RenderPicture() {
  // Plots whose data is being loaded, or a render already under way (its
  // message pump lets events in), are drawn once they are done.
  if (Plots().gRender.busy || Plots().gRender.setupPending) {
    pictureStale_ = true;
    return true;
  }
  wxSize size = GetClientSize();
  if (size.x < 1 || size.y < 1) size = wxSize(1, 1);
  pictureStale_ = false;
  // A new bitmap: the one shown stays on the screen while the render lets
  // events through.
  wxBitmap fresh = TakeNextBitmap(size);
  renderingSize_ = size;
  const bool rendered = RenderPlotsToBitmap(&fresh, size.x, size.y, kDeviceScreen);
  renderingSize_ = wxSize();
  if (!rendered) {
    pictureStale_ = true;
    return false;
  }
  bitmap_ = fresh;
  bitmapSize_ = size;
  shown_.Forget();
  if (refreshAfterRender_) {
    refreshAfterRender_ = false;
    Refresh(false);
  }
  // The plots may have changed again while the render let events through.
  if (pictureStale_ && Session().gRenderMode == 0) QueueRender();
  return true;
}

bool PlotCanvas::RecreatePlotBitmap() {
  if (Plots().gRender.busy || Plots().gRender.setupPending) return RenderPicture();
  ShowStatusMessage("Rendering plot screen...");
  const bool ok = RenderPicture();
  CloseStatusWindow();
  return ok;
}

void PlotCanvas::QueueRender() {
  if (renderQueued_) return;
  renderQueued_ = true;
  CallAfter(&PlotCanvas::RenderQueued);
}

void PlotCanvas::RenderQueued() {
  renderQueued_ = false;
  if (!PictureOutOfDate() || !PlotsToShow()) return;
  // A paint while the picture is being made (the render lets events
  // through) asks for it again: the render under way, of this size, of the
  // plots as they are now (a change since marks the picture stale), is it.
  if (!pictureStale_ && renderingSize_ == GetClientSize()) {
    refreshAfterRender_ = true;
    return;
  }
  RenderPicture();
  Refresh(false);
}

bool PlotCanvas::PictureOutOfDate() const {
  return pictureStale_ || !bitmap_.IsOk() || bitmapSize_ != GetClientSize();
}

void PlotCanvas::ResizePlotBitmap() {
  if (GetClientSize() != bitmapSize_ && Plots().gPlotScreen.plotScreenReady) RecreatePlotBitmap();
}

void PlotCanvas::InvalidatePlotWindow() {
  // The bitmap mode has made the picture already; the direct mode makes it
  // once the command that changed the plots has returned to the event loop.
  if (Session().gRenderMode == 0) {
    pictureStale_ = true;
    QueueRender();
  }
  Refresh(false);
}

void PlotCanvas::SetStatusText(int part, const std::string& text) {
  if (statusSink_) statusSink_(part, text);
}

void PlotCanvas::SetZoomRect(std::optional<wxRect> rect) {
  zoom_ = rect;
  Refresh(false);
}

void PlotCanvas::BlitPlotBitmap(wxDC& dc, int width, int height) {
  shown_.Paint(dc, bitmap_, width, height);
}

void PlotCanvas::DrawOverlay(wxDC& dc) {
  // Cursor marks over the copy of the picture, with the mapping of the last
  // render into it.
  bool anyCursor = Plots().gGraphInfo.cursors[0].shown || Plots().gGraphInfo.cursors[1].shown;
  if (anyCursor && Plots().gPlotScreen.plotScreenReady) {
    WxTargetOptions options;
    options.kind = DeviceKind::Screen;
    WxDrawTarget target(dc, options);
    const int kind = Plots().gRender.kind;
    Plots().gRender.kind = kDeviceScreen;
    {
      const ScopedDrawTarget drawing(target);
      DrawCursorMarks();
    }
    Plots().gRender.kind = kind;
  }
  if (zoom_) {
    const DrawColour c = kPalette[Plots().gGraphInfo.roleColours[kRoleCursor] & 15];
    dc.SetPen(wxPen(wxColour(c.r, c.g, c.b), 1, wxPENSTYLE_SHORT_DASH));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(*zoom_);
  }
}

void PlotCanvas::OnPaint(wxPaintEvent&) {
  // A picture of another size (made before the window manager maximised
  // the window, say) is shown in a corner until its successor is ready:
  // only a picture of the window's own size is the first plot.
  if (PaintPlots() && ExitAfterFirstPlot() && !exitQueued_ && !PictureOutOfDate()) {
    // The start-up benchmark times the process from its start to the end
    // of this frame: the toolkit copies the frame to the window after this
    // handler returns, and the display has drawn it once it answers a
    // question asked after it (the pointer's place). The process then ends
    // without the toolkit's teardown.
    exitQueued_ = true;
    CallAfter([] {
      [[maybe_unused]] const wxPoint pointer = wxGetMousePosition();
      std::fflush(nullptr);
      std::_Exit(0);
    });
  }
  if (Session().gRenderMode == 0 && PlotsToShow() && PictureOutOfDate()) QueueRender();
}

bool PlotCanvas::ExitAfterFirstPlot() {
  static const bool exitAfter = [] {
    const char* env = std::getenv("QV_EXIT_AFTER_FIRST_PLOT");
    return env && *env && *env != '0';
  }();
  return exitAfter;
}

bool PlotCanvas::PaintPlots() {
  wxAutoBufferedPaintDC dc(this);
  const wxSize size = GetClientSize();
  // A picture of plots that have changed since is not shown; one of another
  // size is, until its successor is ready.
  if (Plots().gRender.paintRunning || Plots().gPlotScreen.plottingCancelled || !PlotsToShow() || !bitmap_.IsOk() ||
      pictureStale_) {
    const DrawColour b = Plots().gGraphInfo.displayMode == 0 ? kPalette[0] : kPalette[15];
    dc.SetBackground(wxBrush(wxColour(b.r, b.g, b.b)));
    dc.Clear();
  } else {
    Plots().gRender.paintRunning = true;
    BlitPlotBitmap(dc, size.x, size.y);
    DrawOverlay(dc);
    Plots().gRender.paintRunning = false;
    return true;
  }
  return false;
}

void PlotCanvas::OnSize(wxSizeEvent& event) {
  // The window took its size while a file loads (a start's window being
  // maximised): the first picture's bitmap is made ready in that size.
  if (Plots().gRender.setupPending && next_.IsOk()) PrepareNextBitmap();
  if (Session().gRenderMode == 1)
    ResizePlotBitmap();
  else if (PlotsToShow())
    QueueRender();
  Refresh(false);
  event.Skip();
}

}  // namespace qv::viewer
