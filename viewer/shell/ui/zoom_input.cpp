/*
 * Turns mouse drags into a zoom rectangle and Ctrl keys into scrolling. A left press starts the
 * drag, motion redraws the rectangle from the press point, and the release hands both corners to
 * FinishZoomArea; dragging_ ties these events together.
 */
#include "viewer/shell/ui/zoom_input.h"

#include <wx/event.h>

#include "viewer/plot/plot_zoom.h"
#include "viewer/shell/viewer_commands.h"

namespace qv::viewer {

int ZoomInput::OnMouse(wxMouseEvent& event) {
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_LEFT_DOWN) {
    dragging_ = true;
    press_ = event.GetPosition();
    canvas_->SetZoomRect(wxRect(press_, press_));
    return 0;
  }
  if (type == wxEVT_MOTION && dragging_ && event.LeftIsDown()) {
    canvas_->SetZoomRect(wxRect(press_, event.GetPosition()));
    return 0;
  }
  if (type == wxEVT_LEFT_UP && dragging_) {
    dragging_ = false;
    // The rectangle is taken off before the zoom, which may change the picture under it.
    canvas_->SetZoomRect(std::nullopt);
    const wxPoint end = event.GetPosition();
    FinishZoomArea(press_.x, press_.y, end.x, end.y);
    return 0;
  }
  // A right press drops the drag without zooming, and is the one event answered with -1.
  if (type == wxEVT_RIGHT_DOWN) {
    dragging_ = false;
    canvas_->SetZoomRect(std::nullopt);
    return -1;
  }
  return 0;
}

int ScrollKeyInput::OnKey(wxKeyEvent& event) {
  // Keys without Ctrl, and Ctrl keys not listed below, return 1; a scroll key returns 0.
  if (!event.ControlDown()) return 1;
  ScrollKey key;
  switch (event.GetKeyCode()) {
    case WXK_LEFT: key = kScrollKeyLeft; break;
    case WXK_RIGHT: key = kScrollKeyRight; break;
    case WXK_HOME: key = kScrollKeyHome; break;
    case WXK_END: key = kScrollKeyEnd; break;
    case WXK_UP: key = kScrollKeyUp; break;
    case WXK_DOWN: key = kScrollKeyDown; break;
    case WXK_PAGEUP: key = kScrollKeyPageUp; break;
    case WXK_PAGEDOWN: key = kScrollKeyPageDown; break;
    default: return 1;
  }
  ScrollKeyPressed(key);
  return 0;
}

}  // namespace qv::viewer
