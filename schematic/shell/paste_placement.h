// Paste from the paste buffer and placing what was pasted.
#pragma once

struct SheetMouse;

// Whether Edit > Paste has something the placement can take from the buffer:
// a single object (an object list is placed as a group, which is not built).
bool PasteBufferPlaceable();
// Edit > Paste (229) from the paste buffer: a single object is handed to the
// placement tool of its kind, which ends after one drop.
void PasteBufferCommand(void* owner);
// The single object of the buffer to its placement tool: 1 when a tool
// started, 0 when nothing was placed.
int PasteSingleObject(void* owner);
// Button messages while a group is pasted (state 20); 1 when taken.
int PasteGroupClick(const SheetMouse& mouse);
// Follows the cursor with the pasted group.
void UpdatePasteGhost(void* window, const SheetMouse& mouse);
// Draws the pasted group over the page.
void PaintPasteGhost();
