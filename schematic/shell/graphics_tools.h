// Drawing, pasting and moving graphics objects: lines and circles drawn with
// two clicks, rectangles dragged as a solid rubber box.
#pragma once

struct SheetMouse;
struct GraphicRecord;

// Insert > Graphics > Line, Rectangle, Circle (160-162): turnOn 1 starts the
// tool of that id, 0 ends the graphics tool when one runs.
void StartInsertGraphic(void* owner, int turnOn, int id);
// Ends the line, circle or rectangle tool that runs: idle, arrow cursor,
// edge scrolling as it was before the tool.
void EndGraphicTool();
// Button messages of the states 5, 24 and 39; 1 when taken.
int GraphicClick(void* window, const SheetMouse& mouse);
int PasteGraphicClick(void* window, const SheetMouse& mouse);
int DropGraphic(void* window, const SheetMouse& mouse);
// Starts moving the single selected graphic (state 39); 0 when none moves.
int StartMoveGraphic();
// Hangs a copy of a graphic on the cursor to be pasted (state 24); 0 when it
// has no size to show.
int StartPasteGraphic(const GraphicRecord& graphic);
// Follows the cursor with the line or circle being drawn.
void GraphicMouseMove(void* window, const SheetMouse& mouse);
// Follows the cursor with the graphic being pasted or moved.
void UpdateGraphicGhost(void* window, const SheetMouse& mouse);
// Draws the graphic being drawn, pasted or moved over the page.
void PaintGraphicGhost();
// Adds the rectangle of the completed rubber box; the tool ends.
void AddRectangleFromBox();
// Whether a graphic is worth pasting: a line with some extent, a rectangle
// or circle more than one unit across both ways.
bool GraphicHasSize(const GraphicRecord& graphic);
