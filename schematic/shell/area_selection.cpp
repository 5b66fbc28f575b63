/*
 * Drags a box over the drawing and turns a finished one into a selection. StartAreaSelect enters a
 * box state with the box at state 0, RubberBoxMouse carries it to state 2 as the buttons go down
 * and up, and FinishAreaSelect reads its corners. All three share the view's gPlacementBox, and a
 * first corner is taken only while its state is 0.
 */
#include "schematic/shell/area_selection.h"

#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/selection.h"
#include "schematic/shell/app_startup.h"
#include "schematic/shell/cursor_position.h"
#include "schematic/shell/rubber_box.h"
#include "schematic/shell/selection_tools.h"
#include "schematic/shell/sheet_mouse.h"
#include "schematic/shell/shell_windows.h"

void StartAreaSelect(int state) {
  View().gEditState = state;
  View().gPlacementBox.state = 0;
  SetRubberBoxStyle(2);
  SetStatusText(1, " Select upper left corner", 0);
  SetStatusText(2, " Select area", 0);
}

int RubberBoxMouse(void*, const SheetMouse& mouse) {
  PlacementBox& box = View().gPlacementBox;
  switch (mouse.message) {
    case SheetMessage::LeftDown:
      // A second press while the box is on is not taken, so the first corner cannot move.
      if (box.state != 0) return 0;
      if (!mouse.escape) SetCursorPointFromDevice(mouse.x, mouse.y);
      StartAreaBox();
      SetStatusText(1, " Drag to opposite corner", 0);
      return 1;
    case SheetMessage::LeftUp:
      if (box.state == 0) return 0;
      UpdateStatusBar();
      // Both coordinates must match for a click: a drag from (10,20) to (50,20) is flat but still
      // completes the box.
      if (box.x1 == box.x2 && box.y1 == box.y2) {
        // A click without a drag gives the box up and with it the selection.
        box.state = 0;
        ClearSelection();
        CurrentShellWindows().InvalidateSheet();
        return -1;
      }
      box.state = 2;
      return 1;
    case SheetMessage::RightDown:
      box.state = 0;
      CurrentShellWindows().RefreshSheetOverlays();
      return -1;
    default: return 0;
  }
}

void FinishAreaSelect() {
  PlacementBox& box = View().gPlacementBox;
  const int found = SelectObjectsInBox({box.x1, box.y1, box.x2, box.y2});
  if (found > 0) {
    ColourSelection(View().gDrawColours.highlight);
    SetEditIdle();
    View().gSelectMode = kSelectArea;
  } else {
    box.state = 0;
    View().gSelectMode = kSelectObject;
    SetEditIdle();
    View().gDragMove = 0;
  }
  UpdateStatusBar();
  CurrentShellWindows().InvalidateSheet();
}
