// Mouse, keys and wheel of the drawing window, and the editing-state
// dispatch: every button message goes to the handler of the current editing
// state (gEditState), every mouse move to that state's cursor and hooks.
#pragma once

#include "schematic/shell/sheet_mouse.h"
#include "schematic/shell/shell_windows.h"

// Editing states (gEditState); no other value is ever set.
enum EditState {
  EditIdle = -1,
  EditPlacePart = 0,
  EditDrawWire = 1,
  EditPlaceJunction = 2,
  EditPlaceLabel = 3,
  EditPlaceText = 4,
  EditDrawGraphic = 5,
  EditPlaceGround = 11,
  EditPlacePowerRail = 12,
  EditPlaceLogicSymbol = 13,
  EditPlaceIoPin = 14,
  EditPasteGroup = 20,
  EditPasteWire = 23,
  EditPasteGraphic = 24,
  EditMovePart = 30,
  EditMoveWire = 31,
  EditMoveJunction = 32,
  EditMoveLabel = 33,
  EditMoveText = 34,
  EditMoveGroup = 35,
  EditMoveBlock = 36,
  EditMoveGraphic = 39,
  EditAreaSelect = 40,
  EditZoomArea = 41,
  EditDrawRectangle = 42,
};

// Whether a move is in progress (states 30-39): objects off their places,
// in the moving colour, a group part of the way to the cursor.
bool MoveInProgress();
// Gives a move in progress up as Esc does: everything back in its place,
// the selection cleared, the editor idle. A save writes the document as it
// is, so the file commands call this first: no file holds a half-done move.
void CancelMoveInProgress(void* window);

// Keys the drawing window acts on.
enum class SheetKey { Tab, Escape, PageUp, PageDown, Left, Right, Up, Down, Other };

// Hands a button message to the current state's handler: 0 when it took the
// message, 1 when not.
int DispatchSheetMouse(void* window, const SheetMouse& mouse);
// A button message as the drawing window receives it (releases and double
// clicks first disarm a drag; a right press arms or disarms the context
// menu): 0 when taken, 1 when the window's default handling should follow.
int SheetButton(void* window, const SheetMouse& mouse);
// A mouse move: cursor point, edge scrolling, the state's cursor and hooks.
void SheetMouseMove(void* window, const SheetMouse& mouse);
// The context menu request that follows a right click at a client point:
// true when it was handled (shown, or swallowed after a tool took the click).
bool SheetContextMenu(int x, int y);
// A key: 1 when handled.
int SheetKeyDown(void* window, SheetKey key, bool shift);
// The wheel: one zoom step (Ctrl alone) or one scroll line per message; 1
// when handled (a rotation of 0 is not).
int SheetMouseWheel(unsigned keys, int rotation);
// A tick of the edge scrolling timer.
void SheetEdgeScrollTick();
// The cursor the wire tool shows for a CursorWireOption value.
SheetCursor WireToolCursor(int option);
