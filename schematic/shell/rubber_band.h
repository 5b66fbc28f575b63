// Wires stretched to follow the parts and wires being moved.
//
// The move tool calls the set-up at the start of a part, wire or group
// move, the apply on the drop and the free at the end; until the stretching
// is built they hold no connection, so the wires attached to moving objects
// stay where they are (as with Move Only).
#pragma once

struct SheetMouse;

// Collects the connections between the moving objects and those that stay;
// the number of connections collected.
int SetupRubberBand();
// Lays the stretched wires on the drop.
void ApplyRubberBand();
// Forgets the connections of a cancelled or ended move.
void FreeRubberBandIfAny();
// Follows the cursor with the stretched wires.
void UpdateRubberBand(void* window, const SheetMouse& mouse);
// Draws the stretched wires over the page.
void PaintRubberBand();
