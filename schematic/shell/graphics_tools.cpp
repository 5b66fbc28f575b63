/*
 * Mouse-driven tools for adding, moving and pasting graphics, run as states of View().gEditState.
 * Drawing keeps its points in View().gGraphicDraw and builds a GraphicRecord from them, both for
 * the preview and for the stored object; moving and pasting hang a separate copy, the ghost, on
 * the cursor. Mouse moves update that state and refresh the overlays, PaintGraphicGhost draws it,
 * and the finishing click appends or repositions the page's record. The ghost has to be taken
 * before it is placed and used before it is released. Rectangles are dragged with the area
 * selection's rubber box, and AddRectangleFromBox stores the result.
 */
#include "schematic/shell/graphics_tools.h"

#include <cstdlib>

#include "schematic/drawing/object_drawing.h"
#include "schematic/model/graphics_objects.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/sheet_grid.h"
#include "schematic/model/undo.h"
#include "schematic/shell/app_startup.h"
#include "schematic/shell/area_selection.h"
#include "schematic/shell/cursor_position.h"
#include "schematic/shell/move_tools.h"
#include "schematic/shell/rubber_box.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/shell/sheet_mouse.h"
#include "schematic/shell/shell_windows.h"
#include "schematic/shell/tool_ends.h"

namespace {

// Marks previews and ghosts, and also the original during a move; normalColour holds the colour to
// go back to.
constexpr int kMovingColour = 3;

GraphicDrawState& Stroke() { return View().gGraphicDraw; }
GraphicGhost& Ghost() { return View().gGraphicGhost; }

// For changes to records on the page, including the recolouring when a move starts. Steps that
// alter just a preview call RefreshSheetOverlays alone.
void Repaint() {
  CurrentShellWindows().InvalidateSheet();
  CurrentShellWindows().RefreshSheetOverlays();
}

bool SamePoint(SchPoint a, SchPoint b) { return a.x == b.x && a.y == b.y; }

// A press without a move before it: the cursor point is where it was made.
void TakePressPoint(const SheetMouse& mouse) {
  // With escape set the device coordinates are not used, so the cursor point stays as the last
  // move left it.
  if (!mouse.escape) SetCursorPointFromDevice(mouse.x, mouse.y);
}

bool CircleTool() { return View().gGraphicToolKind == kGraphicCircle; }

// Waiting for the first point of the next line or circle.
void RestartGraphic() {
  View().gEditState = EditDrawGraphic;
  SetStatusText(2, CircleTool() ? " Insert circle" : " Insert line", 0);
  SetStatusText(1, CircleTool() ? " Select center point" : " Select start point", 0);
  // Clearing started makes the next left press a first point; clearing shown stops
  // PaintGraphicGhost from drawing the old stroke.
  Stroke().started = 0;
  Stroke().shown = 0;
  CurrentShellWindows().RefreshSheetOverlays();
}

// The record of a line or circle being drawn, as the tool would store it.
GraphicRecord StrokeGraphic(int colour) {
  const GraphicDrawState& s = Stroke();
  GraphicRecord g;
  g.colour = g.normalColour = colour;
  if (CircleTool()) {
    g.kind = kGraphicCircle;
    g.refX = s.start.x;
    g.refY = s.start.y;
    // The box is the square around the circle: centre (100, 50) with radius 20 gives (80, 30) to
    // (120, 70).
    g.x1 = s.start.x - s.radius;
    g.y1 = s.start.y - s.radius;
    g.x2 = s.start.x + s.radius;
    g.y2 = s.start.y + s.radius;
  } else {
    g.kind = kGraphicLine;
    // A line's reference point is its start. The ends are not sorted, so x2 may lie left of x1.
    g.refX = g.x1 = s.start.x;
    g.refY = g.y1 = s.start.y;
    g.x2 = s.end.x;
    g.y2 = s.end.y;
  }
  return g;
}

// Appends a finished line or circle (too small ones are left out) and
// records it for undo.
void AddStroke() {
  const GraphicDrawState& s = Stroke();
  // A circle needs a radius of at least 3. A line is dropped when it spans at most one unit both
  // ways: (10, 10) to (11, 11) goes, (10, 10) to (12, 10) stays.
  if (CircleTool() ? s.radius <= 2 : std::abs(s.end.x - s.start.x) <= 1 && std::abs(s.end.y - s.start.y) <= 1) return;
  GraphicRecord* g = AppendGraphic();
  if (!g) {
    ErrorBox(0, CircleTool() ? "Cannot save graphics circle" : "Cannot save graphics line");
    return;
  }
  // The assignment below overwrites the whole record, so the list link that AppendGraphic left in
  // it is kept aside and put back.
  GraphicRecord* next = g->next;
  *g = StrokeGraphic(View().gDrawColours.graphics);
  g->next = next;
  UndoMarkInsert(kMarkGraphic);
  MarkModified();
  Repaint();
}

// The ghost's reference point and box follow the cursor: the centre held in
// centre mode, the offset kept otherwise; the extent stays.
void PlaceAtCursor(GraphicRecord* g, const GraphicGhost& ghost) {
  const SchPoint c = View().gCursorPoint;
  // Measured before x1 and y1 change, because x2 and y2 are rebuilt from them. The values are
  // signed, so a line drawn right to left keeps its direction.
  const int w = g->x2 - g->x1;
  const int h = g->y2 - g->y1;
  if (ghost.centreMode) {
    g->refX = c.x;
    g->refY = c.y;
    // With the cursor at x 100 and a width of 41, the half is cut to 20 and the box runs from 80
    // to 121.
    g->x1 = c.x - w / 2;
    g->y1 = c.y - h / 2;
  } else {
    g->refX = g->x1 = c.x + ghost.offset.x;
    g->refY = g->y1 = c.y + ghost.offset.y;
  }
  g->x2 = g->x1 + w;
  g->y2 = g->y1 + h;
}

void ReleaseGhost() {
  GraphicGhost& ghost = Ghost();
  // The strings go first: the reset on the next line drops the pointers to them.
  FreeGraphicStrings(&ghost.graphic);
  ghost = GraphicGhost();
}

// Sets the ghost up as a copy of the graphic in the moving colour.
bool TakeGhost(const GraphicRecord& graphic) {
  ReleaseGhost();
  GraphicGhost& ghost = Ghost();
  if (!CopyGraphic(&ghost.graphic, graphic)) {
    // A copy that failed halfway may already hold strings, so it is released like a finished one.
    ReleaseGhost();
    return false;
  }
  // The ghost is not part of the page's list, so it must not carry the original's link.
  ghost.graphic.next = nullptr;
  ghost.graphic.colour = kMovingColour;
  // Lines hang on the cursor by an offset, the other kinds by their centre.
  ghost.centreMode = graphic.kind != kGraphicLine;
  return true;
}

void EndPasteGraphic() {
  ReleaseGhost();
  SetEditIdle();
  UpdateStatusBar();
  Repaint();
}

}  // namespace

// Lines may run in any direction, so just a zero length fails. The other kinds need x2 and y2 more
// than one above x1 and y1, which also refuses a box with swapped corners.
bool GraphicHasSize(const GraphicRecord& g) {
  const int w = g.x2 - g.x1;
  const int h = g.y2 - g.y1;
  if (g.kind == kGraphicLine) return w != 0 || h != 0;
  return w > 1 && h > 1;
}

void EndGraphicTool() {
  const int state = View().gEditState;
  // In any other state this does nothing, so a call with no graphics tool running leaves the other
  // tool alone.
  if (state != EditDrawGraphic && state != EditDrawRectangle) return;
  if (state == EditDrawRectangle) View().gPlacementBox.state = 0;
  Stroke().started = 0;
  Stroke().shown = 0;
  SetEditIdle();
  UpdateStatusBar();
  CurrentShellWindows().SetSheetCursor(SheetCursor::Arrow);
  View().gEdgeScrollMode = Stroke().savedEdgeScrollMode;
  CurrentShellWindows().RefreshSheetOverlays();
}

void StartInsertGraphic(void* owner, int turnOn, int id) {
  if (!turnOn) {
    EndGraphicTool();
    return;
  }
  // The kinds must be numbered in the order of the menu ids: 161 gives kind 1.
  const int kind = id - 160;
  if (kind < kGraphicLine || kind > kGraphicCircle) return;
  EndOtherTools(owner, EditDrawGraphic);
  // Read after EndOtherTools, since ending a tool can change the edit state.
  const int state = View().gEditState;
  // Switching between the graphics tools keeps the setting they saved.
  if (state == EditDrawRectangle) {
    View().gPlacementBox.state = 0;
  } else if (state != EditDrawGraphic) {
    // Saved just when coming from outside the graphics tools; otherwise the mode 1 set below would
    // replace the user's own setting.
    Stroke().savedEdgeScrollMode = View().gEdgeScrollMode;
  }
  View().gEdgeScrollMode = 1;
  View().gGraphicToolKind = kind;
  if (kind == kGraphicRectangle) {
    Stroke().started = 0;
    StartAreaSelect(EditDrawRectangle);
    SetRubberBoxStyle(0);
    SetStatusText(2, " Insert rectangle", 0);
    CurrentShellWindows().RefreshSheetOverlays();
    return;
  }
  RestartGraphic();
}

void GraphicMouseMove(void*, const SheetMouse&) {
  GraphicDrawState& s = Stroke();
  if (View().gEditState != EditDrawGraphic || !s.started) return;
  const SchPoint c = View().gCursorPoint;
  if (SamePoint(c, s.end) && s.shown) return;
  // Back on the start point nothing shows until the cursor leaves it.
  s.shown = SamePoint(c, s.start) ? 0 : 1;
  s.end = c;
  // The radius is the horizontal distance alone: centre (100, 100) and cursor (130, 180) give 30.
  // Straight above the centre it is 0, and AddStroke leaves such a circle out.
  s.radius = std::abs(c.x - s.start.x);
  View().gSkipGhostErase = 0;
  CurrentShellWindows().RefreshSheetOverlays();
}

int GraphicClick(void* window, const SheetMouse& mouse) {
  GraphicDrawState& s = Stroke();
  if (mouse.message == SheetMessage::RightDown) {
    // The first right click gives up the stroke and keeps the tool; one without a stroke begun
    // ends the tool.
    if (s.started)
      RestartGraphic();
    else
      EndGraphicTool();
    return 1;
  }
  if (mouse.message != SheetMessage::LeftDown) return 0;
  TakePressPoint(mouse);
  const SchPoint c = View().gCursorPoint;
  if (!s.started) {
    s.start = s.end = c;
    s.radius = 0;
    s.started = 1;
    s.shown = 0;
    SetStatusText(1, CircleTool() ? "Move to desired radius and click" : "Move to and select end point", 0);
    View().gSkipGhostErase = 0;
    return 1;
  }
  // A click that follows a move the window has not reported yet.
  if (!SamePoint(c, s.end)) GraphicMouseMove(window, mouse);
  // A click on the start point itself waits for the end.
  if (!s.shown) return 1;
  AddStroke();
  // The tool stays on after each stroke, even one too small to keep, and waits for the next first
  // point.
  RestartGraphic();
  return 1;
}

void AddRectangleFromBox() {
  PlacementBox& box = View().gPlacementBox;
  GraphicRecord* g = AppendGraphic();
  if (!g) {
    ErrorBox(0, "Cannot save graphics rectangle");
  } else {
    g->kind = kGraphicRectangle;
    // One unit wider and higher than the dragged box, as the rubber box showed it.
    g->x1 = box.x1;
    g->y1 = box.y1;
    g->x2 = box.x2 + 1;
    g->y2 = box.y2 + 1;
    // The middle of the dragged box, without the extra unit: a box from 10 to 20 is stored as 10
    // to 21 with its reference at 15.
    g->refX = (box.x1 + box.x2) / 2;
    g->refY = (box.y1 + box.y2) / 2;
    g->colour = g->normalColour = View().gDrawColours.graphics;
    UndoMarkInsert(kMarkGraphic);
    MarkModified();
  }
  // The tool ends after one rectangle, also when the record could not be added.
  EndGraphicTool();
  Repaint();
}

// ---- Moving one graphic ----

int StartMoveGraphic() {
  GraphicRecord* graphic = Doc().gSelectedGraphic;
  if (!graphic || !TakeGhost(*graphic)) return 0;
  GraphicGhost& ghost = Ghost();
  // Done after the ghost was taken, so a failed copy leaves the original in its own colour.
  graphic->colour = kMovingColour;
  const SchPoint c = View().gCursorPoint;
  if (graphic->kind == kGraphicLine) {
    // A dragged line keeps its grab point; one moved by the command hangs
    // on the cursor by its middle.
    if (View().gDragMove)
      ghost.offset = {graphic->refX - c.x, graphic->refY - c.y};
    else
      ghost.offset = {(graphic->x1 - graphic->x2) / 2, (graphic->y1 - graphic->y2) / 2};
  }
  View().gEditState = EditMoveGraphic;
  SetStatusText(2, " Move graphic", 0);
  View().gSkipGhostErase = 0;
  // The cursor position at which the ghost lies exactly on the original. For a dragged line this
  // is the present cursor point.
  ghost.grab = {graphic->refX - ghost.offset.x, graphic->refY - ghost.offset.y};
  // The cursor goes there before PlaceAtCursor reads the cursor point; otherwise the ghost would
  // jump at the start.
  MoveCursorTo(ghost.grab.x, ghost.grab.y);
  PlaceAtCursor(&ghost.graphic, ghost);
  ghost.state = 1;
  Repaint();
  return 1;
}

int DropGraphic(void*, const SheetMouse& mouse) {
  GraphicRecord* graphic = Doc().gSelectedGraphic;
  if (mouse.message == SheetMessage::RightDown) {
    // The original has stayed in place during the move, so restoring its colour is enough to
    // cancel.
    if (graphic) graphic->colour = graphic->normalColour;
    ReleaseGhost();
    EndMove();
    return -1;
  }
  // A drag also ends when the button is let go; a move started by the command waits for a press.
  const bool drop =
      mouse.message == SheetMessage::LeftDown || (View().gDragMove && mouse.message == SheetMessage::LeftUp);
  if (!drop) return 0;
  TakePressPoint(mouse);
  if (graphic) {
    const GraphicGhost& ghost = Ghost();
    // The original gets the position the ghost shows, from the ghost's mode and offset, so this
    // must come before ReleaseGhost.
    PlaceAtCursor(graphic, ghost);
    if (ghost.centreMode) {
      // The box's corner goes on the grid; the extent stays.
      const int w = graphic->x2 - graphic->x1;
      const int h = graphic->y2 - graphic->y1;
      SnapToGrid(&graphic->x1, &graphic->y1);
      graphic->x2 = graphic->x1 + w;
      graphic->y2 = graphic->y1 + h;
    }
    graphic->colour = graphic->normalColour;
  }
  ReleaseGhost();
  Doc().gSelectedGraphic = nullptr;
  if (graphic) graphic->selected = 0;
  EndMove();
  MarkModified();
  return 1;
}

// ---- Pasting one graphic ----

int StartPasteGraphic(const GraphicRecord& graphic) {
  // The size is tested first, so a graphic without extent takes no ghost and changes no state.
  if (!GraphicHasSize(graphic) || !TakeGhost(graphic)) return 0;
  GraphicGhost& ghost = Ghost();
  // The cursor holds the middle of the graphic, on the grid.
  int ox = -((graphic.x2 - graphic.x1) / 2), oy = -((graphic.y2 - graphic.y1) / 2);
  SnapToGrid(&ox, &oy);
  ghost.offset = {ox, oy};
  PlaceAtCursor(&ghost.graphic, ghost);
  ghost.state = 1;
  View().gEditState = EditPasteGraphic;
  SetStatusText(2, " Paste graphic", 0);
  View().gSkipGhostErase = 0;
  CurrentShellWindows().RefreshSheetOverlays();
  return 1;
}

int PasteGraphicClick(void*, const SheetMouse& mouse) {
  if (mouse.message == SheetMessage::RightDown) {
    EndPasteGraphic();
    return 1;
  }
  if (mouse.message != SheetMessage::LeftDown) return 0;
  TakePressPoint(mouse);
  GraphicGhost& ghost = Ghost();
  // Placed once more, because the press may come without a move reported before it.
  PlaceAtCursor(&ghost.graphic, ghost);
  GraphicRecord* g = AppendGraphic();
  // The page's record needs its own copy of the strings, as EndPasteGraphic frees those of the
  // ghost.
  if (g && CopyGraphic(g, ghost.graphic)) {
    g->colour = g->normalColour;
    g->selected = 0;
    MarkModified();
  } else if (g) {
    // Takes the appended record off the page again when its contents could not be copied.
    DeleteGraphic(g);
  }
  EndPasteGraphic();
  return 1;
}

void UpdateGraphicGhost(void*, const SheetMouse&) {
  const int state = View().gEditState;
  if (state != EditMoveGraphic && state != EditPasteGraphic) return;
  GraphicGhost& ghost = Ghost();
  // Just the ghost follows the cursor; in a move the page's record waits for DropGraphic.
  PlaceAtCursor(&ghost.graphic, ghost);
  ghost.state = 1;
  View().gSkipGhostErase = 0;
  CurrentShellWindows().RefreshSheetOverlays();
}

void PaintGraphicGhost() {
  if (!View().gDrawDC) return;
  const int state = View().gEditState;
  if (state == EditDrawGraphic) {
    // The record is built afresh for each painting, so nothing is on the page until the second
    // click.
    if (Stroke().started && Stroke().shown) DrawGraphic(StrokeGraphic(kMovingColour));
  } else if ((state == EditMoveGraphic || state == EditPasteGraphic) && Ghost().state == 1) {
    DrawGraphic(Ghost().graphic);
  }
}
