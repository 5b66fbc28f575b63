// What the document asks of the screen: the page drawn again, the status
// bar, the wait cursor and the status message window.
//
// The layers below the shell call the free functions; they go to the
// installed ScreenListener. The shell installs its own at start-up (the
// drawing window and the status bar); before any is installed, and in tests
// that install none, nothing shows.
#pragma once

class ScreenListener {
 public:
  virtual ~ScreenListener() = default;
  // Marks the whole drawing window for repainting.
  virtual void InvalidateSheet() {}
  // Draws the marks over the page again (ghosts, rubber box) without drawing
  // the page itself again.
  virtual void RefreshSheetOverlays() {}
  // Sets the text of one status bar field; the number is recorded with it
  // when 0 or more. 1 when the field exists.
  virtual int SetStatusText(int field, const char* text, int value) { return (void)field, (void)text, (void)value, 0; }
  // Rewrites the document, mode and page fields of the status bar.
  virtual void UpdateStatusBar() {}
  // Shows the wait cursor (on) or the normal one (off) over the editor.
  virtual void ShowWaitCursor(bool on) { (void)on; }
  // Shows text in the status message window, opening it when it is not up.
  virtual void ShowStatusMessage(const char* text) { (void)text; }
  // Closes the status message window when it is up.
  virtual void CloseStatusMessage() {}
};

// Installs listener (not owned); null restores the silent default. Returns
// the previous one (null for the default).
ScreenListener* SetScreenListener(ScreenListener* listener);

// Marks the whole drawing window for repainting.
void InvalidateSheet();
// Draws the marks over the page again (ghosts, rubber box) without drawing
// the page itself again.
void RefreshSheetOverlays();
// Sets the text of one status bar field (at most 255 characters); the number
// is recorded with it when 0 or more.
int SetStatusText(int field, const char* text, int value);
// Rewrites the document, mode and page fields of the status bar.
void UpdateStatusBar();
// Shows the wait cursor (on) or the normal one (off) over the editor.
void ShowWaitCursor(bool on);
// Formats a progress text (cut at 255 characters) and shows it at once in
// the status message window, opening the window when it is not up.
void ShowStatusMessage(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Closes the status message window when it is up.
void CloseStatusMessage();
// Asks the next paint to centre the view on gScrollTarget.
void RedrawSheet();
