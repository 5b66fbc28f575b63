// Moving parts, wires, labels, texts, groups and blocks with the mouse.
#pragma once

struct SheetMouse;

// Edit > Move (230).
void MoveSelection(void* owner);
// Edit > Move Only (240).
void MoveSelectionOnly(void* owner);
// Starts a drag when the left button is held over a selected object (idle mouse moves).
void CheckDragStart(void* window, const SheetMouse& mouse);
// Follows the cursor with the part being placed or moved.
void UpdatePartGhost(void* window, const SheetMouse& mouse);
// Follows the cursor with the wire being moved or pasted.
void UpdateWireGhost(void* window, const SheetMouse& mouse);
// Follows the cursor with the group being moved.
void UpdateGroupGhost(void* window, const SheetMouse& mouse);
// Drops of the move states 30-36 and of a pasted wire (23); 1 when taken.
int DropPart(void* window, const SheetMouse& mouse);
int DropWire(void* window, const SheetMouse& mouse);
int DropJunction(void* window, const SheetMouse& mouse);
int DropLabel(void* window, const SheetMouse& mouse);
int DropText(void* window, const SheetMouse& mouse);
int DropGroup(void* window, const SheetMouse& mouse);
int DropBlock(void* window, const SheetMouse& mouse);
int DropPastedWire(void* window, const SheetMouse& mouse);
// Draws the part being placed or moved over the page.
void DrawPendingPartGhost(int mode);
// Draws the wire being moved or pasted over the page.
void PaintWireGhost();
