// Selecting objects with the mouse and the Edit menu's selection commands:
// the select mode, presses of the idle state in each mode, and the
// attributes of the single selected object.
#pragma once

struct SheetMouse;

// Select modes (gSelectMode).
enum SelectMode {
  kSelectObject = 0,
  kSelectGroup = 1,
  kSelectSubckt = 2,
  kSelectArea = 3,
  kSelectAll = 4,
  kSelectNodeNet = 5,
};

// Edit > Select Mode (221-225, 245); the turn-on flag is not looked at: the
// mode commands are no toggles.
void SetSelectMode(void* owner, int turnOn, int id);
// Edit > Select Mode > All.
void SelectAll();
// Edit > Clear Selection (226), Esc in the drawing window: clears, returns
// to Object mode and the idle state, and repaints when anything was cleared.
void ClearSelectionAndRedraw();
// Edit > Attributes (231): the editor of the single selected part, text
// object or node label, in Object mode only.
void EditAttributes(void* owner);
// Button messages in the idle state; 1 when taken.
int IdleClick(void* window, const SheetMouse& mouse);
// The presses of Group, Subcircuit and Node Net modes; 1 when taken.
int GroupClick(void* window, const SheetMouse& mouse);
int SubcktClick(void* window, const SheetMouse& mouse);
int NodeNetClick(void* window, const SheetMouse& mouse);
// Remembers the cursor point as the start of a possible drag.
void ArmDrag();
