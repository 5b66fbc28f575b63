/*
 * Translates wx mouse and key events into the cursor module's own actions and keys. Both handlers
 * return 0 for an event they used and 1 for one they leave alone.
 */
#include "viewer/shell/ui/cursor_input.h"

#include <wx/event.h>

#include "viewer/plot/cursors.h"
#include "viewer/plot/plot_draw.h"

namespace qv::viewer {

int CursorInput::OnMouse(wxMouseEvent& event) {
  const wxEventType type = event.GetEventType();
  // The cursor code works in page coordinates, while wx reports device ones.
  const PagePoint p = DeviceToPage(event.GetX(), event.GetY());
  if (type == wxEVT_RIGHT_DOWN) {
    CursorMouse(kCursorRightPress, p.x, p.y, false);
  } else if (type == wxEVT_LEFT_DOWN) {
    CursorMouse(kCursorPress, p.x, p.y, event.ControlDown());
  } else if (type == wxEVT_MOTION && event.LeftIsDown()) {
    // Ctrl is read again at each motion event, so pressing or releasing it changes the float in
    // mid-drag.
    CursorMouse(kCursorDrag, p.x, p.y, event.ControlDown());
  } else {
    return 1;
  }
  return 0;
}

int CursorInput::OnKey(wxKeyEvent& event) {
  int key = -1;
  switch (event.GetKeyCode()) {
    case WXK_TAB: key = event.ShiftDown() ? kCursorKeyBackTab : kCursorKeyTab; break;
    case WXK_HOME: key = kCursorKeyHome; break;
    case WXK_END: key = kCursorKeyEnd; break;
    case WXK_LEFT: key = kCursorKeyLeft; break;
    case WXK_RIGHT: key = kCursorKeyRight; break;
    case WXK_UP: key = kCursorKeyUp; break;
    case WXK_DOWN: key = kCursorKeyDown; break;
    case WXK_PAGEUP: key = kCursorKeyPageUp; break;
    case WXK_PAGEDOWN: key = kCursorKeyPageDown; break;
    default: return 1;
  }
  // The result is inverted: a key that CursorKeyPress turns down counts as unused, like one
  // missing from the table above.
  return CursorKeyPress(key) ? 0 : 1;
}

}  // namespace qv::viewer
