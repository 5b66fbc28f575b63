/*
 * Turns mouse, key and wheel input of the drawing window into calls on the tool that gEditState
 * selects. Button messages run through SheetButton, DispatchSheetMouse and StateClick; Esc joins
 * that path as a made-up right press marked with the escape flag. Mind the two return conventions:
 * StateClick is non-zero when a handler took the message, and DispatchSheetMouse turns that round
 * to 0. gContextMenuArmed links a right press to the context menu request that follows it, so
 * SheetButton has to run before SheetContextMenu.
 */
#include "schematic/shell/sheet_input.h"

#include "schematic/drawing/zoom.h"
#include "schematic/model/graphics_objects.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/cursor_position.h"
#include "schematic/shell/graphics_tools.h"
#include "schematic/shell/label_tool.h"
#include "schematic/shell/move_tools.h"
#include "schematic/shell/part_placement.h"
#include "schematic/shell/paste_placement.h"
#include "schematic/shell/rubber_band.h"
#include "schematic/shell/rubber_box.h"
#include "schematic/shell/area_selection.h"
#include "schematic/shell/selection_tools.h"
#include "schematic/shell/sheet_scroll.h"
#include "schematic/shell/status_bar.h"
#include "schematic/shell/text_tool.h"
#include "schematic/shell/wire_tools.h"

namespace {

void SetCursor(SheetCursor cursor) { CurrentShellWindows().SetSheetCursor(cursor); }

// The rubber-box states: the box's own handler, then the completion.
int BoxStateClick(void* window, const SheetMouse& mouse) {
  int result = RubberBoxMouse(window, mouse);
  if (result == 0) return 0;
  // One box serves three states, so gEditState picks the completion. State 2 is tested before the
  // -1 result, which therefore counts only for a box that is not complete.
  if (View().gPlacementBox.state == 2) {
    switch (View().gEditState) {
      case EditAreaSelect: FinishAreaSelect(); break;
      case EditZoomArea: ZoomToArea(); break;
      case EditDrawRectangle: AddRectangleFromBox(); break;
      default: break;
    }
  } else if (result == -1 && View().gEditState == EditDrawRectangle) {
    // The rectangle leaves through the graphics tool's own ending; for the other two box states
    // the branch below restores the idle state, status bar and arrow itself.
    EndGraphicTool();
  } else if (result == -1) {
    View().gEditState = EditIdle;
    UpdateStatusBar();
    SetCursor(SheetCursor::Arrow);
  }
  // A result of -1 counts as taken too, so a right press that ends the box opens no context menu.
  return 1;
}

// The handler of the current state; non-zero when it took the message.
int StateClick(void* window, const SheetMouse& mouse) {
  // The cases cover each EditState value. A new state needs a case here and one in SheetMouseMove;
  // without the first, its clicks fall to the default and count as not taken.
  switch (View().gEditState) {
    case EditIdle: return IdleClick(window, mouse);
    case EditPlacePart:
    case EditPlaceGround:
    case EditPlacePowerRail:
    case EditPlaceLogicSymbol:
    case EditPlaceIoPin: return PlacePartClick(window, mouse);
    case EditDrawWire: return WireClick(window, mouse);
    case EditPlaceJunction: return JunctionClick(window, mouse);
    case EditPlaceLabel: return LabelClick(window, mouse);
    case EditPlaceText: return TextClick(window, mouse);
    case EditDrawGraphic: return GraphicClick(window, mouse);
    case EditPasteGroup: return PasteGroupClick(mouse);
    case EditPasteWire: return DropPastedWire(window, mouse);
    case EditPasteGraphic: return PasteGraphicClick(window, mouse);
    case EditMovePart: return DropPart(window, mouse);
    case EditMoveWire: return DropWire(window, mouse);
    case EditMoveJunction: return DropJunction(window, mouse);
    case EditMoveLabel: return DropLabel(window, mouse);
    case EditMoveText: return DropText(window, mouse);
    case EditMoveGroup: return DropGroup(window, mouse);
    case EditMoveBlock: return DropBlock(window, mouse);
    case EditMoveGraphic: return DropGraphic(window, mouse);
    case EditAreaSelect:
    case EditZoomArea:
    case EditDrawRectangle: return BoxStateClick(window, mouse);
    default: return 0;
  }
}

}  // namespace

SheetCursor WireToolCursor(int option) {
  switch (option) {
    case 1: return SheetCursor::WirePen;
    case 2: return SheetCursor::Pen2;
    case 3: return SheetCursor::Cross;
    case 4: return SheetCursor::ArrowRight;
    default: return SheetCursor::Arrow;
  }
}

int DispatchSheetMouse(void* window, const SheetMouse& mouse) { return StateClick(window, mouse) ? 0 : 1; }

// A range test, which relies on the move states lying together from 30 to 39. The free values 37
// and 38 would count as moves, so a state that is no move needs a number outside the range.
bool MoveInProgress() { return View().gEditState >= EditMovePart && View().gEditState <= EditMoveGraphic; }

void CancelMoveInProgress(void* window) {
  if (!MoveInProgress()) return;
  // The press goes to StateClick, not SheetButton, so gContextMenuArmed keeps its value. No menu
  // request follows it, and a flag left at 0 would swallow a later request that no right press
  // precedes.
  SheetMouse esc;
  esc.message = SheetMessage::RightDown;
  esc.escape = true;
  StateClick(window, esc);
}

int SheetButton(void* window, const SheetMouse& mouse) {
  switch (mouse.message) {
    case SheetMessage::LeftUp:
    // Disarmed before the dispatch below, so the state's handler already finds gDragArmed at 0.
    case SheetMessage::LeftDoubleClick: View().gDragArmed = 0; break;
    case SheetMessage::RightDown: {
      // If a tool takes the press, the flag stays 0 and SheetContextMenu swallows the request that
      // follows. If none does, the flag goes to 1 and the menu can open.
      View().gContextMenuArmed = 0;
      if (DispatchSheetMouse(window, mouse) == 0) return 0;
      View().gContextMenuArmed = 1;
      return 1;
    }
    default: break;
  }
  return DispatchSheetMouse(window, mouse);
}

void SheetMouseMove(void* window, const SheetMouse& mouse) {
  // Comes first because the edge test below works from the cursor point.
  TrackCursorPosition(mouse.x, mouse.y);
  bool edgeCursor = false;
  // UpdateEdgeScroll sets its resize cursor only when the edge changes. Without edgeCursor, the
  // idle branch would replace that cursor at the next move along the same edge.
  if (View().gEdgeScrollMode > 0) edgeCursor = UpdateEdgeScroll() != 0;
  // Read once, before the hooks can change the box: label, text and box states show their own
  // cursor while no box is up and the arrow afterwards.
  bool boxOff = View().gPlacementBox.state == 0;
  switch (View().gEditState) {
    case EditIdle:
      CheckDragStart(window, mouse);
      if (!edgeCursor)
        SetCursor(View().gSelectMode == 1 || View().gSelectMode == 2 || View().gSelectMode == 5 ? SheetCursor::Select
                                                                            : SheetCursor::Arrow);
      break;
    case EditPlacePart:
    case EditPlaceGround:
    case EditPlacePowerRail:
    case EditPlaceLogicSymbol:
    case EditPlaceIoPin:
      SetCursor(SheetCursor::Arrow);
      UpdatePartGhost(window, mouse);
      break;
    case EditDrawWire:
      SetCursor(WireToolCursor(Session().gCursorWireOption));
      WireRubberMove(window, mouse);
      break;
    case EditPlaceJunction: SetCursor(SheetCursor::Cross); break;
    case EditPlaceLabel:
    case EditPlaceText:
      SetCursor(boxOff ? SheetCursor::IBeam : SheetCursor::Arrow);
      UpdateRubberBox(window, mouse);
      break;
    case EditDrawGraphic:
      if (View().gGraphicToolKind == 0) SetCursor(SheetCursor::Pen2);
      GraphicMouseMove(window, mouse);
      break;
    case EditPasteGroup:
      SetCursor(SheetCursor::Arrow);
      UpdateRubberBox(window, mouse);
      UpdatePasteGhost(window, mouse);
      break;
    case EditPasteWire:
      SetCursor(SheetCursor::Arrow);
      UpdateWireGhost(window, mouse);
      break;
    case EditPasteGraphic:
    case EditMoveGraphic: UpdateGraphicGhost(window, mouse); break;
    case EditMovePart:
      SetCursor(SheetCursor::Move);
      UpdateRubberBand(window, mouse);
      UpdatePartGhost(window, mouse);
      break;
    case EditMoveWire:
      SetCursor(SheetCursor::Move);
      UpdateRubberBand(window, mouse);
      UpdateWireGhost(window, mouse);
      break;
    case EditMoveJunction: SetCursor(SheetCursor::Cross); break;
    case EditMoveLabel:
    case EditMoveText:
      SetCursor(SheetCursor::Move);
      UpdateRubberBox(window, mouse);
      break;
    case EditMoveGroup:
      SetCursor(SheetCursor::Move);
      UpdateRubberBox(window, mouse);
      UpdateGroupGhost(window, mouse);
      UpdateRubberBand(window, mouse);
      break;
    case EditMoveBlock:
      SetCursor(SheetCursor::Arrow);
      UpdateRubberBox(window, mouse);
      break;
    case EditAreaSelect:
    case EditZoomArea:
    case EditDrawRectangle:
      SetCursor(boxOff ? SheetCursor::Rectangle : SheetCursor::Arrow);
      UpdateRubberBox(window, mouse);
      break;
    default: break;
  }
}

bool SheetContextMenu(int x, int y) {
  if (!View().gContextMenuArmed) {
    // Armed again at once, so one taken press swallows one request and no more.
    View().gContextMenuArmed = 1;
    return true;
  }
  return CurrentShellWindows().ShowContextMenu(x, y);
}

int SheetKeyDown(void* window, SheetKey key, bool shift) {
  switch (key) {
    case SheetKey::Tab: OnHScroll(shift ? kScrollPageDown : kScrollPageUp, 0); return 1;
    case SheetKey::Escape: {
      SheetMouse esc;
      esc.message = SheetMessage::RightDown;
      esc.escape = true;
      // Non-zero means that no handler took Esc. Only then is the selection cleared, so an Esc
      // that ends a tool does not go on to ClearSelectionAndRedraw.
      if (DispatchSheetMouse(window, esc) != 0) ClearSelectionAndRedraw();
      return 1;
    }
    case SheetKey::PageUp: OnVScroll(kScrollPageUp, 0); return 1;
    case SheetKey::PageDown: OnVScroll(kScrollPageDown, 0); return 1;
    case SheetKey::Left: OnHScroll(kScrollLineUp, 0); return 1;
    case SheetKey::Right: OnHScroll(kScrollLineDown, 0); return 1;
    case SheetKey::Up: OnVScroll(kScrollLineUp, 0); return 1;
    case SheetKey::Down: OnVScroll(kScrollLineDown, 0); return 1;
    case SheetKey::Other: return 0;
  }
  return 0;
}

int SheetMouseWheel(unsigned keys, int rotation) {
  if (rotation == 0) return 0;
  // An exact comparison: Ctrl with Shift (0x000C), or Ctrl with a mouse button held, matches
  // neither test and scrolls vertically. Only the sign of the rotation counts, so 120 and 240 both
  // give one step.
  if (keys == kMouseControl) {
    if (rotation > 0)
      ZoomIn();
    else
      ZoomOut();
  } else if (keys == kMouseShift) {
    OnHScroll(rotation > 0 ? kScrollLineUp : kScrollLineDown, 0);
  } else {
    OnVScroll(rotation > 0 ? kScrollLineUp : kScrollLineDown, 0);
  }
  return 1;
}

void SheetEdgeScrollTick() {
  // On kEdgeNone the timer has already been stopped inside the call, so nothing is left to do
  // here.
  int edge = OnEdgeScrollTimer();
  if (edge != kEdgeNone) ScrollTowardsEdge(edge);
}
