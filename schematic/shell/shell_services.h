// What the document core asks of the editor's windows. Until the drawing
// window and the status bar exist these change nothing on screen.
#pragma once

// Marks the whole drawing window for repainting.
void InvalidateSheet();
// Sets the text of one status bar field (at most 255 characters).
void SetStatusText(int field, const char* text, int value);
// Rewrites the status bar's fields from the document state.
void UpdateStatusBar();
// Shows the wait cursor (on) or the normal one (off) over the editor.
void ShowWaitCursor(bool on);
