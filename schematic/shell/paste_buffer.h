// Cut and Copy: the selection taken into the paste buffer (paste_items.h),
// which Paste places again any number of times.
#pragma once

// An empty paste buffer (at start).
void InitPasteBuffer();
// Drops the buffered parts' references into the symbols-in-use table before
// the table is reset (their own symbol copies stay).
void ClearPasteBufferPartLinks();
// 1 when the buffer holds anything to paste.
int PasteBufferHoldsAnything();
// The single selected object into the buffer (modes 1-6): 1, or 0 when
// nothing is selected. Copy leaves the object unselected; Cut deletes it (a
// cut junction is not kept).
int CaptureSingleObject();
int CutSingleObject();
// The selection of the group select modes into the buffer's list, with its
// centre: 1, or 0 when nothing was taken.
int CaptureSelection();
// Edit > Cut (227): the selection into the buffer and off the page; the
// clipboard is not touched.
void CutSelection(void* owner);
// Edit > Copy (228): the selection into the buffer and onto the clipboard.
void CopySelection(void* owner);
// Tools > Copy to Clipboard (250, 251).
void CopyDrawingToClipboard(void* owner, int id);
