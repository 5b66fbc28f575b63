/*
 * Carries the shell logic's requests to the main frame and its drawing window, converting text
 * from UTF-8 and coordinates where the two sides differ. Most methods first test frame_, and the
 * drawing window where they need it, and otherwise do nothing or return false, so the shell logic
 * can call them before the window exists or after Detach.
 */
#include "schematic/shell/ui/wx_shell_windows.h"

#include <wx/utils.h>

#include "common/ui/wx_window_place.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/ui/main_frame.h"
#include "schematic/shell/ui/sheet_cursors.h"
#include "schematic/shell/ui/sheet_window.h"

void WxShellWindows::InvalidateSheet() {
  if (frame_ && frame_->Sheet()) frame_->Sheet()->InvalidatePage();
}

void WxShellWindows::RefreshSheetOverlays() {
  if (frame_ && frame_->Sheet()) frame_->Sheet()->RefreshMarks();
}

void WxShellWindows::SetStatusPart(int part, const std::string& text) {
  if (frame_ && frame_->GetStatusBar()) frame_->SetStatusText(wxString::FromUTF8(text), part);
}

void WxShellWindows::ShowStatusMessageWindow(const std::string& text) {
  if (frame_) frame_->ShowStatusMessageWindow(wxString::FromUTF8(text));
}

void WxShellWindows::CloseStatusMessageWindow() {
  if (frame_) frame_->CloseStatusMessageWindow();
}

// With maximum 20 the range is 21 and the thumb 1, so the last position is 20; maximum 0 gives a
// range of 1.
void WxShellWindows::SetScrollBar(int axis, int maximum, int position, bool redraw) {
  if (!frame_ || !frame_->Sheet()) return;
  int orientation = axis == kScrollHorizontal ? wxHORIZONTAL : wxVERTICAL;
  // Positions 0..maximum with a one-position thumb; a range of one
  // position hides the bar.
  frame_->Sheet()->SetScrollbar(orientation, position, 1, maximum + 1, redraw);
}

void WxShellWindows::SetScrollPosition(int axis, int position) {
  if (!frame_ || !frame_->Sheet()) return;
  frame_->Sheet()->SetScrollPos(axis == kScrollHorizontal ? wxHORIZONTAL : wxVERTICAL, position);
}

void WxShellWindows::SetSheetCursor(SheetCursor cursor) {
  if (frame_ && frame_->Sheet()) frame_->Sheet()->SetCursor(SheetCursorFor(cursor));
}

// Busy cursors nest in wxWidgets, so each call with true needs its own call with false; the
// wxIsBusy test drops a false that has no partner.
void WxShellWindows::ShowWaitCursor(bool on) {
  if (on)
    wxBeginBusyCursor();
  else if (wxIsBusy())
    wxEndBusyCursor();
}

void WxShellWindows::StartEdgeScrollTimer() {
  if (frame_ && frame_->Sheet()) frame_->Sheet()->StartEdgeTimer();
}

bool WxShellWindows::StartAutoSaveTimer(int minutes) { return frame_ && frame_->StartAutoSaveTimer(minutes); }

void WxShellWindows::StopAutoSaveTimer() {
  if (frame_) frame_->StopAutoSaveTimer();
}

void WxShellWindows::StopEdgeScrollTimer() {
  if (frame_ && frame_->Sheet()) frame_->Sheet()->StopEdgeTimer();
}

// On false, x and y are left untouched. The result is relative to the drawing window, so it can be
// negative or beyond its size while the pointer is elsewhere.
bool WxShellWindows::PointerPosition(int* x, int* y) {
  if (!frame_ || !frame_->Sheet()) return false;
  wxPoint p = frame_->Sheet()->ScreenToClient(wxGetMousePosition());
  *x = p.x;
  *y = p.y;
  return true;
}

void WxShellWindows::MovePointer(int x, int y) {
  if (frame_ && frame_->Sheet()) frame_->Sheet()->WarpPointer(x, y);
}

void WxShellWindows::FocusSheet() {
  if (frame_ && frame_->Sheet()) frame_->Sheet()->SetFocus();
}

bool WxShellWindows::ShowContextMenu(int x, int y) { return frame_ && frame_->ShowContextMenu(wxPoint(x, y)); }

bool WxShellWindows::MainWindowPlacement(WindowPlacement* placement) {
  if (!frame_) return false;
  // Maximized is tested first, so it wins over iconized.
  placement->showMode = frame_->IsMaximized() ? 3 : frame_->IsIconized() ? 2 : 1;
  wxRect r = frame_->GetRect();
  placement->left = r.x;
  placement->top = r.y;
  placement->right = r.x + r.width;
  placement->bottom = r.y + r.height;
  return true;
}

// Takes edges, as MainWindowPlacement gives them, and passes on a size: left 100 and right 900
// make a width of 800.
void WxShellWindows::SetMainWindowRect(int left, int top, int right, int bottom) {
  qv::PlaceTopLevelWindow(frame_, left, top, right - left, bottom - top);
}

void WxShellWindows::PostCloseMainWindow() {
  if (!frame_) return;
  // The close waits for the event loop, so the caller is not left running inside a destroyed
  // frame. The lambda holds its own copy of the pointer because frame_ may have been cleared by
  // Detach before it runs.
  MainFrame* frame = frame_;
  frame->CallAfter([frame] { frame->CloseWithoutQuestion(); });
}
