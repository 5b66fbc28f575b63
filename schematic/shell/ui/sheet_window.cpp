/*
 * Turns toolkit events into the shell's mouse, key and scroll codes, calls the shell functions
 * with them and, for presses, keys, wheel and scrolling, skips what the shell did not take, so
 * default handling still sees it. Painting has two layers: the page is kept in the bitmap page_,
 * and the marks that follow the mouse are drawn over it on screen. InvalidatePage and a resize
 * clear pageValid_, so the next paint runs DrawPage again; RefreshMarks leaves it set, so a paint
 * costs one bitmap copy and the overlays. Until the view's gPaintEnabled is set, a paint only
 * fills the background.
 */
#include "schematic/shell/ui/sheet_window.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/scopeguard.h>
#include <wx/settings.h>

#include "common/ui/wx_draw_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/part_drawing.h"
#include "schematic/drawing/sheet_drawing.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/cursor_position.h"
#include "schematic/shell/label_tool.h"
#include "schematic/shell/sheet_paint.h"
#include "schematic/shell/sheet_scroll.h"

namespace {

// The screen shows the classic crisp one-pixel lines of a schematic.
qv::WxTargetOptions ScreenOptions() {
  qv::WxTargetOptions options;
  options.kind = qv::DeviceKind::Screen;
  options.antialias = false;
  return options;
}

// The position stays in client pixels of the window; neither scrolling nor zoom is applied here.
SheetMouse MouseOf(const wxMouseEvent& event, SheetMessage message) {
  SheetMouse mouse;
  mouse.message = message;
  mouse.x = event.GetX();
  mouse.y = event.GetY();
  mouse.keys = SheetKeysOf(event);
  return mouse;
}

}  // namespace

// The flags combine: a left drag with Shift held gives kMouseLeft | kMouseShift. On macOS wx
// reports the Command key as ControlDown.
unsigned SheetKeysOf(const wxMouseState& state) {
  unsigned keys = 0;
  if (state.LeftIsDown()) keys |= kMouseLeft;
  if (state.RightIsDown()) keys |= kMouseRight;
  if (state.MiddleIsDown()) keys |= kMouseMiddle;
  if (state.ShiftDown()) keys |= kMouseShift;
  if (state.ControlDown()) keys |= kMouseControl;
  return keys;
}

// wxWANTS_CHARS brings Tab and the arrow keys to OnKeyDown instead of letting them move the focus
// between controls.
SheetWindow::SheetWindow(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
               wxHSCROLL | wxVSCROLL | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE, "SHEET 0"),
      edgeTimer_(this) {
  // wxAutoBufferedPaintDC in OnPaint requires this style. It also stops the toolkit from erasing
  // the background, so OnPaint has to cover the whole client area itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
  Bind(wxEVT_PAINT, &SheetWindow::OnPaint, this);
  Bind(wxEVT_SIZE, &SheetWindow::OnSize, this);
  for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_MOTION})
    Bind(type, &SheetWindow::OnMouse, this);
  Bind(wxEVT_MOUSEWHEEL, &SheetWindow::OnWheel, this);
  Bind(wxEVT_CONTEXT_MENU, &SheetWindow::OnContextMenu, this);
  Bind(wxEVT_KEY_DOWN, &SheetWindow::OnKeyDown, this);
  Bind(wxEVT_CHAR, &SheetWindow::OnChar, this);
  for (auto type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
                    wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK,
                    wxEVT_SCROLLWIN_THUMBRELEASE})
    Bind(type, &SheetWindow::OnScroll, this);
  Bind(wxEVT_TIMER, &SheetWindow::OnTimer, this);
  // Both bars start hidden; the first paint gives them their ranges.
  SetScrollbar(wxHORIZONTAL, 0, 1, 1);
  SetScrollbar(wxVERTICAL, 0, 1, 1);
}

void SheetWindow::InvalidatePage() {
  pageValid_ = false;
  Refresh(false);
}

void SheetWindow::RefreshMarks() { Refresh(false); }

// The timer repeats until StopEdgeTimer; starting it while it runs begins the interval anew.
void SheetWindow::StartEdgeTimer() { edgeTimer_.Start(kEdgeScrollIntervalMs); }
void SheetWindow::StopEdgeTimer() { edgeTimer_.Stop(); }

// Replaces the kept picture with one of exactly the given size. The memory DC releases page_ on
// return, which must happen before OnPaint can copy the bitmap to the screen.
void SheetWindow::DrawPage(const wxSize& size) {
  page_ = wxBitmap(size.x, size.y);
  wxMemoryDC dc(page_);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  qv::WxDrawTarget target(dc, ScreenOptions());
  PaintSheetPage(&target, size.x, size.y, kOutputScreen);
  // Set last, so a page left half drawn by an exception is not taken for a finished one.
  pageValid_ = true;
}

int SheetWindow::paintDepth_ = 0;

bool SheetWindow::Painting() { return paintDepth_ > 0; }

void SheetWindow::OnPaint(wxPaintEvent&) {
  struct PaintScope {
    PaintScope() { ++paintDepth_; }
    ~PaintScope() { --paintDepth_; }
  } painting;
  // Made before the early return too: on Windows a paint event that creates no paint DC leaves the
  // area marked as damaged and comes again at once.
  wxAutoBufferedPaintDC dc(this);
  wxSize size = GetClientSize();
  // A minimised window can have an empty client area, for which no bitmap can be made.
  if (!View().gPaintEnabled || size.x <= 0 || size.y <= 0) {
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    return;
  }
  // The size test also covers the first paint, when page_ is still an empty bitmap.
  if (!pageValid_ || page_.GetWidth() != size.x || page_.GetHeight() != size.y) DrawPage(size);
  dc.DrawBitmap(page_, 0, 0);
  qv::WxDrawTarget target(dc, ScreenOptions());
  PaintSheetOverlays(&target);
  // A message box now would uncover the window and paint again: parts the
  // paint found without a symbol are named once the paint is over.
  if (!PendingMissingPartSymbols().empty()) CallAfter([] { ReportMissingPartSymbols(); });
  // Deferred for the same reason as the report above.
  if (BiasNoticePending()) CallAfter([] { ReportBiasNotice(); });
}

void SheetWindow::OnSize(wxSizeEvent& event) {
  // Before the page is shown there are no extents to keep.
  if (View().gPaintEnabled) {
    ResetViewOriginIfFits();
    UpdateScrollBars();
  }
  // The size test in OnPaint is not enough: if the window goes from 800 to 900 pixels and back
  // before a paint, the width matches again although the view origin may have been reset in
  // between.
  pageValid_ = false;
  Refresh(false);
  event.Skip();
}

void SheetWindow::OnMouse(wxMouseEvent& event) {
  if (event.GetEventType() == wxEVT_MOTION) {
    // Motion is answered before SetFocus, so merely moving over the sheet does not take the
    // keyboard from another control.
    SheetMouseMove(this, MouseOf(event, SheetMessage::MouseMove));
    return;
  }
  SetFocus();
  // LeftDown stands for wxEVT_LEFT_DOWN, the one bound button event not tested below.
  SheetMessage message = SheetMessage::LeftDown;
  if (event.GetEventType() == wxEVT_LEFT_UP) message = SheetMessage::LeftUp;
  if (event.GetEventType() == wxEVT_LEFT_DCLICK) message = SheetMessage::LeftDoubleClick;
  if (event.GetEventType() == wxEVT_RIGHT_DOWN) message = SheetMessage::RightDown;
  // A message no tool took goes on, so that a right click not taken brings
  // up the context menu.
  if (SheetButton(this, MouseOf(event, message)) != 0) event.Skip();
}

void SheetWindow::OnWheel(wxMouseEvent& event) {
  if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL) {
    // The toolkit would move the horizontal scroll bar by itself and leave
    // the sheet where it was: a tilt of the wheel scrolls the sheet a line,
    // as Shift with the wheel does.
    const int rotation = event.GetWheelRotation();
    // Only the sign counts: a rotation of 30 or of 120 both scroll one line.
    if (rotation != 0) OnHScroll(rotation > 0 ? kScrollLineDown : kScrollLineUp, 0);
    return;
  }
  if (!SheetMouseWheel(SheetKeysOf(event), event.GetWheelRotation())) event.Skip();
}

void SheetWindow::OnContextMenu(wxContextMenuEvent& event) {
  wxPoint point = event.GetPosition();
  // A menu asked for from the keyboard carries no position and opens in the middle: at 400, 300 in
  // a client area of 800 by 600. A mouse position arrives in screen coordinates and is converted.
  point = point == wxDefaultPosition ? wxPoint(GetClientSize().x / 2, GetClientSize().y / 2) : ScreenToClient(point);
  if (!SheetContextMenu(point.x, point.y)) event.Skip();
}

bool SheetWindow::HandleKey(SheetKey key, bool shift) { return SheetKeyDown(this, key, shift) != 0; }

void SheetWindow::OnKeyDown(wxKeyEvent& event) {
  SheetKey key = SheetKey::Other;
  switch (event.GetKeyCode()) {
    case WXK_TAB: key = SheetKey::Tab; break;
    case WXK_ESCAPE: key = SheetKey::Escape; break;
    case WXK_PAGEUP: key = SheetKey::PageUp; break;
    case WXK_PAGEDOWN: key = SheetKey::PageDown; break;
    case WXK_LEFT: key = SheetKey::Left; break;
    case WXK_RIGHT: key = SheetKey::Right; break;
    case WXK_UP: key = SheetKey::Up; break;
    case WXK_DOWN: key = SheetKey::Down; break;
    default: break;
  }
  // Keys without a SheetKey are skipped so that wx goes on to make the character event OnChar
  // waits for.
  if (key == SheetKey::Other || !HandleKey(key, event.ShiftDown())) event.Skip();
}

void SheetWindow::OnChar(wxKeyEvent& event) {
  // The main window leaves the keys to the label tool while it waits for a
  // name (its shortcuts, '+' and '*' among them, are the main window's).
  int c = static_cast<int>(event.GetUnicodeKey());
  // Keys without a character give 0 and fall out with the control characters and the space (32);
  // 127 is Delete. The character is passed on as UTF-8, so é travels as two bytes.
  if (LabelToolWaitsForName() && c > 32 && c != 127 && !event.ControlDown() && !event.AltDown()) {
    StartLabelNode(this, kToolStart, std::string(wxString(static_cast<wxChar>(c)).utf8_str()));
    return;
  }
  event.Skip();
}

void SheetWindow::OnScroll(wxScrollWinEvent& event) {
  // The eight event types bound in the constructor are all mapped below, so kScrollEnd is just a
  // starting value. Event types are not compile-time constants, which rules out a switch.
  int code = kScrollEnd;
  wxEventType type = event.GetEventType();
  if (type == wxEVT_SCROLLWIN_LINEUP) code = kScrollLineUp;
  else if (type == wxEVT_SCROLLWIN_LINEDOWN) code = kScrollLineDown;
  else if (type == wxEVT_SCROLLWIN_PAGEUP) code = kScrollPageUp;
  else if (type == wxEVT_SCROLLWIN_PAGEDOWN) code = kScrollPageDown;
  else if (type == wxEVT_SCROLLWIN_THUMBRELEASE) code = kScrollThumbPosition;
  else if (type == wxEVT_SCROLLWIN_THUMBTRACK) code = kScrollThumbTrack;
  else if (type == wxEVT_SCROLLWIN_TOP) code = kScrollTop;
  else if (type == wxEVT_SCROLLWIN_BOTTOM) code = kScrollBottom;
  // The position has a meaning only for the two thumb codes.
  int moved = event.GetOrientation() == wxHORIZONTAL ? OnHScroll(code, event.GetPosition())
                                                      : OnVScroll(code, event.GetPosition());
  if (!moved) event.Skip();
}

void SheetWindow::OnTimer(wxTimerEvent&) { SheetEdgeScrollTick(); }
