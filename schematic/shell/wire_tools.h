// The wire and junction tools: wires drawn with one bend from a start click
// to an end click, and junction dots dropped where the user clicks.
#pragma once

struct SheetMouse;

// Insert > Wire (141): turnOn 1 starts the tool, 0 ends it when it runs.
void StartInsertWire(void* owner, int turnOn);
// Insert > Junction (142), the same way.
void StartInsertJunction(void* owner, int turnOn);
// Button messages of the states 1 and 2; 1 when taken.
int WireClick(void* window, const SheetMouse& mouse);
int JunctionClick(void* window, const SheetMouse& mouse);
// Follows the cursor with the wire being drawn.
void WireRubberMove(void* window, const SheetMouse& mouse);
// Draws the wire being drawn over the page (a paint hook of state 1).
void PaintWireStroke();
// Adds the wires of a bent line from (x1, y1) to (x2, y2), along x first for
// direction 1 and along y first for 2: the number of wires added (0 for a
// line of no length, 1 straight, 2 bent). With AutoJunctionMode on every
// segment gets its junction dots as soon as it is stored.
int AddElbowWire(int x1, int y1, int x2, int y2, int direction);
