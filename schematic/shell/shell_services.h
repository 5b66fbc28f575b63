// What the document core asks of the editor's windows.
#pragma once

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
