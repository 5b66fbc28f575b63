// The drawing window (window name "SHEET 0"): shows the current page, keeps
// a picture of it to draw the marks that follow the mouse over, and hands
// mouse, keys, wheel, scroll bars and timer to the shell logic.
#pragma once

#include <wx/bitmap.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "schematic/shell/sheet_input.h"

class SheetWindow : public wxWindow {
 public:
  explicit SheetWindow(wxWindow* parent);

  // The page is drawn again at the next paint.
  void InvalidatePage();
  // Only the marks over the page are drawn again.
  void RefreshMarks();
  void StartEdgeTimer();
  void StopEdgeTimer();
  // What a key of the drawing window does (Esc reaches it from the main
  // window, which sees every key first).
  bool HandleKey(SheetKey key, bool shift);
  // The picture of the page as last drawn (tests save it).
  const wxBitmap& PagePicture() const { return page_; }
  // True while the window paints: the page's drawing writes the zoom and the
  // cursor position into the status bar then.
  bool Painting() const { return painting_; }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnWheel(wxMouseEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnScroll(wxScrollWinEvent& event);
  void OnTimer(wxTimerEvent& event);
  void DrawPage(const wxSize& size);

  wxBitmap page_;
  bool pageValid_ = false;
  bool painting_ = false;
  wxTimer edgeTimer_;
};

// The mouse keys of a wx mouse or key state as the shell counts them.
unsigned SheetKeysOf(const wxMouseState& state);
