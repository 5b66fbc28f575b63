// The editor's windows as the shell logic sees them.
//
// The logic of the main window, the status bar and the drawing window never
// talks to the toolkit: it asks the installed ShellWindows. The program
// installs the wx one; tests install a recording one; before any is
// installed nothing shows (every call does nothing).
#pragma once

#include <string>

// The mouse pointers of the drawing window.
enum class SheetCursor {
  Arrow,
  Wait,
  SizeWestEast,
  SizeNorthSouth,
  Cross,
  IBeam,
  UpArrow,
  WirePen,      // the wire tool's pen
  Rectangle,    // a corner for rubber boxes
  Select,       // the arrow with a selection box
  Move,         // four arrows
  Pen2,         // the graphics line pen
  ArrowRight,   // the right-leaning arrow
};

// Where the main window is: its show state (1 normal, 2 minimised, 3
// maximised) and its rectangle in the normal state.
struct WindowPlacement {
  int showMode = 1;
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

class ShellWindows {
 public:
  virtual ~ShellWindows() = default;

  // The drawing window: the whole page is drawn again at the next paint.
  virtual void InvalidateSheet() {}
  // The drawing window: only the marks over the page (ghosts of objects
  // being placed or moved, the rubber box) are drawn again; the picture of
  // the page is reused.
  virtual void RefreshSheetOverlays() {}
  // One part of the status bar (0 leftmost .. 4 rightmost).
  virtual void SetStatusPart(int part, const std::string& text) { (void)part, (void)text; }
  // The status message window: shown (or repainted) with text, and closed.
  virtual void ShowStatusMessageWindow(const std::string& text) { (void)text; }
  virtual void CloseStatusMessageWindow() {}
  // One scroll bar of the drawing window: range 0..maximum (0..0 hides it),
  // the thumb at position; redraw false leaves the bar as it is drawn.
  virtual void SetScrollBar(int axis, int maximum, int position, bool redraw) {
    (void)axis, (void)maximum, (void)position, (void)redraw;
  }
  virtual void SetScrollPosition(int axis, int position) { (void)axis, (void)position; }
  virtual void SetSheetCursor(SheetCursor cursor) { (void)cursor; }
  virtual void ShowWaitCursor(bool on) { (void)on; }
  // The edge scrolling timer of the drawing window (2 seconds a tick).
  virtual void StartEdgeScrollTimer() {}
  virtual void StopEdgeScrollTimer() {}
  // The auto save timer of the main window: a tick every minutes minutes
  // reaches OnAutoSaveTimer (auto_save.h); false when it cannot start.
  virtual bool StartAutoSaveTimer(int minutes) {
    (void)minutes;
    return true;
  }
  virtual void StopAutoSaveTimer() {}
  // The mouse pointer in client coordinates of the drawing window; false
  // when there is no window.
  virtual bool PointerPosition(int* x, int* y) { (void)x, (void)y; return false; }
  // Moves the mouse pointer to a client point of the drawing window.
  virtual void MovePointer(int x, int y) { (void)x, (void)y; }
  // Gives the keyboard focus to the drawing window.
  virtual void FocusSheet() {}
  // The context menu at a client point of the drawing window; false when it
  // cannot be shown.
  virtual bool ShowContextMenu(int x, int y) { (void)x, (void)y; return false; }
  // The main window's placement; false when it cannot be read.
  virtual bool MainWindowPlacement(WindowPlacement* placement) { (void)placement; return false; }
  // Gives the main window this rectangle in the normal state.
  virtual void SetMainWindowRect(int left, int top, int right, int bottom) {
    (void)left, (void)top, (void)right, (void)bottom;
  }
  // Asks the main window to close (as its close message would, without the
  // save question).
  virtual void PostCloseMainWindow() {}
};

ShellWindows& CurrentShellWindows();
// Installs windows (not owned); null restores the silent default. Returns
// the previous one.
ShellWindows* SetShellWindows(ShellWindows* windows);
