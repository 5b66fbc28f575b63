// Wires stretched to follow the parts and wires being moved.
//
// The move tool calls the set-up at the start of a part, wire or group
// move, the apply on the drop and the free at the end. Each connection
// between a moving object and one that stays becomes a route from a fixed
// point to a moving one; the drop lays new wires along the routes before it
// deletes the wires they replace, and goes back to the page as it was before
// the move when a new wire cannot be stored, so no connection is lost. With
// the rubber band off (Move Only) attached wires stay where they are.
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
