// The editor's own copy of objects for Paste: cut and copy.
#pragma once

// An empty paste buffer (at start).
void InitPasteBuffer();
// Clears the symbols of the buffered parts before the symbol table is reset.
void ClearPasteBufferPartLinks();
// 1 when the buffer holds anything to paste.
int PasteBufferHoldsAnything();
// Edit > Cut (227).
void CutSelection(void* owner);
// Edit > Copy (228).
void CopySelection(void* owner);
// Tools > Copy to Clipboard (250, 251).
void CopyDrawingToClipboard(void* owner, int id);
