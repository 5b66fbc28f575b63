// Paste from the paste buffer and placing what was pasted: a single object
// goes to the placement tool of its kind; an object list is placed as a
// group, its box and ghost following the mouse until a left click drops
// copies of every object (state 20).
#pragma once

struct SheetMouse;

// Edit > Paste (229) from the paste buffer.
void PasteBufferCommand(void* owner);
// The single object of the buffer to its placement tool: 1 when a tool
// started, 0 when nothing was placed.
int PasteSingleObject(void* owner);
// The object list of the buffer hung on the cursor (state 20).
void StartGroupPaste();
// Button messages while a group is pasted: 1 dropped, -1 cancelled, 0 not
// taken.
int PasteGroupClick(const SheetMouse& mouse);
// Follows the cursor with the pasted group.
void UpdatePasteGhost(void* window, const SheetMouse& mouse);
// Draws the pasted group over the page.
void PaintPasteGhost();
