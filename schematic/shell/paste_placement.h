// Paste from the paste buffer and placing what was pasted.
#pragma once

struct SheetMouse;

// Edit > Paste (229) from the paste buffer.
void PasteBufferCommand(void* owner);
// Button messages while a group is pasted (state 20); 1 when taken.
int PasteGroupClick(const SheetMouse& mouse);
// Follows the cursor with the pasted group.
void UpdatePasteGhost(void* window, const SheetMouse& mouse);
// Draws the pasted group over the page.
void PaintPasteGhost();
