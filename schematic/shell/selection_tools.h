// Selecting objects with the mouse and the Edit menu's selection commands.
#pragma once

struct SheetMouse;

// Edit > Select Mode (221-225, 245) with the turn-on flag.
void SetSelectMode(void* owner, int turnOn, int id);
// Edit > Clear Selection (226), Esc in the drawing window.
void ClearSelectionAndRedraw();
// Edit > Attributes (231).
void EditAttributes(void* owner);
// Starts a rubber box: state 40 area select, 41 zoom box.
void StartAreaSelect(int state);
// Button messages in the idle state; 1 when taken.
int IdleClick(void* window, const SheetMouse& mouse);
// Button messages while a rubber box is dragged: 0 not taken, -1 cancelled, else taken.
int RubberBoxMouse(void* window, const SheetMouse& mouse);
// Selects what the completed area box holds.
void FinishAreaSelect();
