#include "common/ui/wx_window_place.h"

#include <wx/timer.h>
#include <wx/toplevel.h>

#include <chrono>

#include "common/ui/toolkit_functions.h"

namespace qv {
namespace {

using Clock = std::chrono::steady_clock;

// The toolkit functions the placement needs; null where the program runs
// on another toolkit.
struct PlaceFunctions {
  int (*mapped)(void*) = nullptr;
  void* (*window)(void*) = nullptr;
  void (*frameExtents)(void*, int*) = nullptr;  // a GdkRectangle: x, y, width, height
  int (*width)(void*) = nullptr;
  int (*height)(void*) = nullptr;
  void (*resize)(void*, int, int) = nullptr;
  bool found() const { return mapped && window && frameExtents && width && height && resize; }
};

const PlaceFunctions& Functions() {
  static const PlaceFunctions functions = [] {
    PlaceFunctions f;
    FindToolkitFunction(&f.mapped, "gtk_widget_get_mapped");
    FindToolkitFunction(&f.window, "gtk_widget_get_window");
    FindToolkitFunction(&f.frameExtents, "gdk_window_get_frame_extents");
    FindToolkitFunction(&f.width, "gdk_window_get_width");
    FindToolkitFunction(&f.height, "gdk_window_get_height");
    FindToolkitFunction(&f.resize, "gtk_window_resize");
    return f;
  }();
  return functions;
}

// The size saved is the frame's, decorations and all, but until the window
// manager has framed the window the toolkit cannot tell how much of it the
// decorations take, and gives the whole size to the inside: the window
// would come back larger by its decorations every session. This watches a
// placed window until the window manager has framed it and then, once,
// makes the inside the saved size less the decorations the frame has.
class FrameSizeKeeper : public wxTimer {
 public:
  FrameSizeKeeper(wxTopLevelWindow* window, int width, int height)
      : window_(window), width_(width), height_(height), start_(Clock::now()) {
    window_->Bind(wxEVT_DESTROY, &FrameSizeKeeper::OnDestroy, this);
    Start(kStepMs);
  }
  ~FrameSizeKeeper() override { Stop(); }

  void Notify() override {
    if (Step()) End();
  }

 private:
  static constexpr int kStepMs = 40;
  // How long a window may take to be shown and framed; a window manager
  // that frames nothing by then leaves the size as it is.
  static constexpr auto kShowLimit = std::chrono::seconds(5);
  static constexpr auto kFrameLimit = std::chrono::milliseconds(1500);

  // True when the watch is over.
  bool Step() {
    const PlaceFunctions& f = Functions();
    if (window_->IsMaximized() || window_->IsIconized() || window_->IsFullScreen()) return true;
    void* widget = window_->GetHandle();
    void* gdkWindow = widget ? f.window(widget) : nullptr;
    const Clock::time_point now = Clock::now();
    if (!gdkWindow || f.mapped(widget) == 0) return now - start_ > kShowLimit;
    if (mappedAt_ == Clock::time_point{}) mappedAt_ = now;
    int frame[4] = {0, 0, 0, 0};
    f.frameExtents(gdkWindow, frame);
    const int inside = f.width(gdkWindow);
    const int insideHeight = f.height(gdkWindow);
    const int decorWidth = frame[2] - inside;
    const int decorHeight = frame[3] - insideHeight;
    if (decorWidth <= 0 && decorHeight <= 0) return now - mappedAt_ > kFrameLimit;
    const int wantWidth = width_ - decorWidth;
    const int wantHeight = height_ - decorHeight;
    if (wantWidth > 0 && wantHeight > 0 && (inside != wantWidth || insideHeight != wantHeight))
      f.resize(widget, wantWidth, wantHeight);
    return true;
  }
  void OnDestroy(wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() == window_) End();
  }
  void End() {
    Stop();
    window_->Unbind(wxEVT_DESTROY, &FrameSizeKeeper::OnDestroy, this);
    delete this;
  }

  wxTopLevelWindow* window_;
  int width_;
  int height_;
  Clock::time_point start_;
  Clock::time_point mappedAt_{};
};

}  // namespace

void PlaceTopLevelWindow(wxTopLevelWindow* window, int left, int top, int width, int height) {
  if (!window) return;
  if (window->IsShown() && !WindowManagerMapped(window)) {
    window->Hide();
    window->SetSize(left, top, width, height);
    window->Show();
  } else {
    window->SetSize(left, top, width, height);
  }
  if (Functions().found() && window->GetHandle()) new FrameSizeKeeper(window, width, height);
}

bool WindowManagerMapped(wxTopLevelWindow* window) {
  void* widget = window->GetHandle();
  return !Functions().mapped || !widget || Functions().mapped(widget) != 0;
}

}  // namespace qv
