// Drawing, pasting and moving graphics objects.
#pragma once

struct SheetMouse;
struct GraphicRecord;

// Insert > Graphics > Line, Rectangle, Circle (160-162) with the turn-on flag.
void StartInsertGraphic(void* owner, int turnOn, int id);
// Button messages of the states 5, 24 and 39; 1 when taken.
int GraphicClick(void* window, const SheetMouse& mouse);
int PasteGraphicClick(void* window, const SheetMouse& mouse);
int DropGraphic(void* window, const SheetMouse& mouse);
// Starts moving the single selected graphic (state 39); 0 when none moves.
int StartMoveGraphic();
// Follows the cursor with the line or circle being drawn.
void GraphicMouseMove(void* window, const SheetMouse& mouse);
// Follows the cursor with the graphic being pasted or moved.
void UpdateGraphicGhost(void* window, const SheetMouse& mouse);
// Draws the graphic being drawn, pasted or moved over the page.
void PaintGraphicGhost();
// Adds the rectangle of the completed rubber box.
void AddRectangleFromBox();
