// Moving parts, wires, junction dots, labels, texts, groups, areas and
// subcircuit blocks, by command or by dragging, and placing a pasted wire.
//
// A moved object takes colour 3, which the page paint leaves out, while its
// ghost follows the cursor over the page picture. A move started by a drag
// drops on the left button release, one started by a command on the next
// left press; a right press (or Esc) cancels and puts everything back.
#pragma once

struct SheetMouse;

// Edit > Move (230); also a drag and a second press on a chosen block.
void MoveSelection(void* owner);
// Edit > Move Only (240): the same with the rubber band off for this move.
void MoveSelectionOnly(void* owner);
// Starts a drag when the left button is held over a selected object (idle mouse moves).
void CheckDragStart(void* window, const SheetMouse& mouse);
// What a drag at the cursor point moves: 1 when something will move (an
// object under the cursor becomes the single selection).
int PickForMove();
// Starts the move of the single selected object; 0 when there is none.
int StartSingleMove();
// Adds the displacement to every selected object, and measures the areas
// of the blocks the selection carries again.
void TranslateSelected(int dx, int dy);
// Follows the cursor with the part being placed or moved.
void UpdatePartGhost(void* window, const SheetMouse& mouse);
// Follows the cursor with the wire being moved or pasted.
void UpdateWireGhost(void* window, const SheetMouse& mouse);
// Follows the cursor with the group being moved.
void UpdateGroupGhost(void* window, const SheetMouse& mouse);
// Drops of the move states 30-36 and of a pasted wire (23): 1 dropped, -1
// cancelled, 0 not handled.
int DropPart(void* window, const SheetMouse& mouse);
int DropWire(void* window, const SheetMouse& mouse);
int DropJunction(void* window, const SheetMouse& mouse);
int DropLabel(void* window, const SheetMouse& mouse);
int DropText(void* window, const SheetMouse& mouse);
int DropGroup(void* window, const SheetMouse& mouse);
int DropBlock(void* window, const SheetMouse& mouse);
int DropPastedWire(void* window, const SheetMouse& mouse);
// Hangs a copy of the paste buffer's wire on the cursor (state 23); nothing
// for a wire without length.
void StartPasteWire(const struct WireRecord& wire);
// Draws the part being placed or moved over the page.
void DrawPendingPartGhost(int mode);
// Draws the wire being moved or pasted over the page.
void PaintWireGhost();
// For the rubber band: the pointer goes to this point when the wire move
// starts, and the wire ghost is not drawn (the band draws the wire).
void SetWireGrabPoint(int x, int y);
void DisableWireGhost();
// The group's centre when its move started.
void GetGroupMoveStart(int* x, int* y);
// The end of every move: the selection cleared, the editor idle.
void EndMove();
void ResetMoveState();
