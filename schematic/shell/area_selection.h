// The box states of the drawing window: an area dragged for selection (40),
// for zooming (41) or for a rectangle graphic (42), and the selection of
// what a completed area holds.
#pragma once

struct SheetMouse;

// Enters a box state: the box off and dotted, the prompts asking for the
// first corner.
void StartAreaSelect(int state);
// Button messages while a box state is on: 1 taken, 0 not taken, -1 the box
// was given up (a click without a drag, a right press or Esc).
int RubberBoxMouse(void* window, const SheetMouse& mouse);
// Selects what the completed area box holds; with nothing in it the box goes
// and the editor is idle in Object mode again.
void FinishAreaSelect();
