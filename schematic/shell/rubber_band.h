// Wires stretched to follow the parts and wires being moved.
#pragma once

struct SheetMouse;

// Follows the cursor with the stretched wires.
void UpdateRubberBand(void* window, const SheetMouse& mouse);
// Draws the stretched wires over the page.
void PaintRubberBand();
