/*
 * Turns button messages on the sheet into wire and junction records. A first left click fixes a
 * wire's start, WireRubberMove picks the direction of the first leg as the cursor leaves that
 * point, PaintWireStroke shows the bend, and the second click stores it through AddElbowWire
 * before wires are merged and split. The stroke in gWireDraw and the state in gEditState carry a
 * wire from one call to the next. StartInsertWire has to come before the clicks, because it saves
 * the edge scroll mode that EndWireTool puts back. Both tools stay active after an insertion.
 */
#include "schematic/shell/wire_tools.h"

#include <cstdlib>

#include "schematic/drawing/part_drawing.h"
#include "schematic/model/junctions.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/subckt_blocks.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/undo.h"
#include "schematic/model/wires.h"
#include "schematic/shell/app_startup.h"
#include "schematic/shell/auto_junctions.h"
#include "schematic/shell/cursor_position.h"
#include "schematic/shell/part_placement.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/shell/sheet_mouse.h"
#include "schematic/shell/shell_windows.h"
#include "schematic/shell/tool_ends.h"

namespace {

WireDrawState& Stroke() { return View().gWireDraw; }

// Flags the nodes for a rebuild. Without a current circuit just the document's own flag is set.
void MarkCircuitChanged() {
  if (Doc().gCurrentCircuit) Doc().gCurrentCircuit->rebuildNodes = 1;
  Doc().gNodesDirty = 1;
}

// Waiting for the start point of the next wire.
void RestartWire() {
  View().gEditState = EditDrawWire;
  SetStatusText(2, " Insert wire", 0);
  SetStatusText(1, " Select start point", 0);
  Stroke().started = 0;
  Stroke().directionPending = 0;
  CurrentShellWindows().RefreshSheetOverlays();
}

// The stroke is cleared before the overlays are refreshed, so PaintWireStroke finds nothing left
// to draw.
void EndWireTool() {
  Stroke().started = 0;
  Stroke().directionPending = 0;
  SetEditIdle();
  UpdateStatusBar();
  CurrentShellWindows().SetSheetCursor(SheetCursor::Arrow);
  View().gEdgeScrollMode = Stroke().savedEdgeScrollMode;
  if (View().gNodeNumbersShown) CurrentShellWindows().InvalidateSheet();
  CurrentShellWindows().RefreshSheetOverlays();
}

void RestartJunction() {
  View().gEditState = EditPlaceJunction;
  SetStatusText(2, " Insert junction", 0);
  SetStatusText(1, " Select junction point", 0);
}

void EndJunctionTool() {
  SetEditIdle();
  UpdateStatusBar();
  CurrentShellWindows().SetSheetCursor(SheetCursor::Arrow);
  if (View().gNodeNumbersShown) CurrentShellWindows().InvalidateSheet();
}

// The segment setters store the smaller coordinate first; they store
// nothing along the wire for a segment of no length (0).
int SetWireHorizontal(WireRecord* wire, int y, int xa, int xb) {
  wire->orientation = kWireHorizontal;
  wire->y1 = wire->y2 = y;
  wire->dy = 0;
  if (xa == xb) return 0;
  wire->x1 = xa < xb ? xa : xb;
  wire->x2 = xa < xb ? xb : xa;
  wire->dx = wire->x2 - wire->x1;
  // Runs after both ends are stored, since AutoJunctionWire is given nothing but the record.
  if (Session().gAutoJunctionMode) AutoJunctionWire(wire);
  return 1;
}

// With ya 50 and yb 20 this stores y1 20, y2 50 and dy 30. A result of 0 leaves the record without
// its y values, and AddElbowWire then sets it in the other direction.
int SetWireVertical(WireRecord* wire, int x, int ya, int yb) {
  wire->orientation = kWireVertical;
  wire->x1 = wire->x2 = x;
  wire->dx = 0;
  if (ya == yb) return 0;
  wire->y1 = ya < yb ? ya : yb;
  wire->y2 = ya < yb ? yb : ya;
  wire->dy = wire->y2 - wire->y1;
  if (Session().gAutoJunctionMode) AutoJunctionWire(wire);
  return 1;
}

// Reports a failed allocation itself, so a caller just has to stop on null.
WireRecord* NewToolWire(int orientation) {
  WireRecord* wire = NewWire();
  if (!wire) {
    ErrorBox(0, "Cannot save wire");
    return nullptr;
  }
  wire->orientation = orientation;
  wire->colour = View().gDrawColours.wires;
  return wire;
}

int CheckWireArea(const WireRecord* wire) {
  return CheckBlockArea(wire->x1, wire->y1, wire->x2, wire->y2, "wire added");
}

}  // namespace

// From (0, 0) to (30, 20) with the horizontal direction, the first wire runs along y 0 from x 0 to
// 30 and the second along x 30 from y 0 to 20, which returns 2.
int AddElbowWire(int x1, int y1, int x2, int y2, int direction) {
  // Ends at most one unit apart both ways count as no line. This also ensures that at least one
  // leg below has a length.
  if (std::abs(x2 - x1) <= 1 && std::abs(y2 - y1) <= 1) return 0;
  WireRecord* first = NewToolWire(direction);
  if (!first) return 0;
  WireRecord* second = nullptr;
  if (direction == kWireVertical) {
    const bool length = SetWireVertical(first, x1, y1, y2);
    if (x2 != x1) {
      // The first leg has no length, so its record is reused for the other direction instead of
      // leaving an empty wire behind.
      if (!length) {
        SetWireHorizontal(first, y2, x1, x2);
      } else {
        second = NewToolWire(kWireHorizontal);
        if (!second) return 1;
        SetWireHorizontal(second, y2, x1, x2);
      }
    }
  } else {
    const bool length = SetWireHorizontal(first, y1, x1, x2);
    if (y2 != y1) {
      if (!length) {
        SetWireVertical(first, x2, y1, y2);
      } else {
        second = NewToolWire(kWireVertical);
        if (!second) return 1;
        SetWireVertical(second, x2, y1, y2);
      }
    }
  }
  // The second leg is checked only when the check of the first returns 0.
  if (!CheckWireArea(first) && second) CheckWireArea(second);
  return second ? 2 : 1;
}

void StartInsertWire(void* owner, int turnOn) {
  if (!turnOn) {
    if (View().gEditState == EditDrawWire) EndWireTool();
    return;
  }
  const bool running = View().gEditState == EditDrawWire;
  EndOtherTools(owner, EditDrawWire);
  // Saved only on a fresh start: choosing the command again while it runs would otherwise store
  // the tool's own mode 1 as the one to restore.
  if (!running) {
    Stroke().savedEdgeScrollMode = View().gEdgeScrollMode;
    View().gEdgeScrollMode = 1;
  }
  RestartWire();
}

void WireRubberMove(void*, const SheetMouse&) {
  WireDrawState& s = Stroke();
  if (View().gEditState != EditDrawWire || !s.started) return;
  const SchPoint c = View().gCursorPoint;
  // Right after the start click the end equals the start, so a move within that point stops here
  // and the direction stays open.
  if (c.x == s.end.x && c.y == s.end.y) return;
  if (c.x == s.start.x && c.y == s.start.y) {
    // Back on the start point: the next move chooses the direction again.
    s.directionPending = 1;
    s.direction = 0;
  } else if (s.directionPending) {
    // From a start of (10, 10), a move to (10, 14) begins vertically and one to (12, 14)
    // horizontally. The choice then holds until the cursor returns to the start.
    s.direction = c.x == s.start.x ? kWireVertical : kWireHorizontal;
    s.directionPending = 0;
  }
  s.end = c;
  View().gSkipGhostErase = 0;
  CurrentShellWindows().RefreshSheetOverlays();
}

void PaintWireStroke() {
  const WireDrawState& s = Stroke();
  if (View().gEditState != EditDrawWire || !s.started || s.directionPending || !View().gDrawDC) return;
  DrawElbowLine(s.start.x, s.start.y, s.end.x, s.end.y, s.direction, 3);
}

// A right click drops a wire in progress but keeps the tool; with no wire started it ends the
// tool.
int WireClick(void* window, const SheetMouse& mouse) {
  WireDrawState& s = Stroke();
  if (mouse.message == SheetMessage::RightDown) {
    if (s.started)
      RestartWire();
    else
      EndWireTool();
    return 1;
  }
  if (mouse.message != SheetMessage::LeftDown) return 0;
  SetCursorPointFromDevice(mouse.x, mouse.y);
  const SchPoint c = View().gCursorPoint;
  if (!s.started) {
    s.start = s.end = c;
    s.direction = 0;
    s.started = 1;
    s.directionPending = 1;
    SetStatusText(1, "Move to and select end point", 0);
    View().gSkipGhostErase = 0;
    return 1;
  }
  // A click that follows a move the window has not reported yet.
  if (c.x != s.end.x || c.y != s.end.y) WireRubberMove(window, mouse);
  // Still pending here means the second click fell on the start point, so no wire is stored and
  // the tool waits for a new start.
  if (!s.directionPending) {
    UndoMarkInsert(kMarkWire);
    AddElbowWire(s.start.x, s.start.y, c.x, c.y, s.direction);
    ++Doc().gModifiedCount;
    // Splitting follows merging, so the cuts at junctions are made in the merged wires.
    MergeWires();
    SplitWiresAtJunctions();
    MarkCircuitChanged();
    CurrentShellWindows().InvalidateSheet();
  }
  RestartWire();
  return 1;
}

void StartInsertJunction(void* owner, int turnOn) {
  if (!turnOn) {
    if (View().gEditState == EditPlaceJunction) EndJunctionTool();
    return;
  }
  EndOtherTools(owner, EditPlaceJunction);
  RestartJunction();
}

int JunctionClick(void*, const SheetMouse& mouse) {
  if (mouse.message == SheetMessage::RightDown) {
    EndJunctionTool();
    return 1;
  }
  if (mouse.message != SheetMessage::LeftDown) return 0;
  SetCursorPointFromDevice(mouse.x, mouse.y);
  JunctionRecord* dot = NewJunction();
  if (!dot) {
    EndJunctionTool();
    return 1;
  }
  // A dot is added even where one already stands.
  dot->x = View().gCursorPoint.x;
  dot->y = View().gCursorPoint.y;
  // The box is relative to the dot's centre, while the area check below takes sheet coordinates.
  dot->boxX1 = dot->boxY1 = -kJunctionRadius;
  dot->boxX2 = dot->boxY2 = kJunctionRadius;
  dot->colour = View().gDrawColours.junctions;
  dot->owner = Doc().gCurrentCircuit;
  ++Doc().gModifiedCount;
  MarkCircuitChanged();
  UndoMarkInsert(kMarkJunction);
  CurrentShellWindows().InvalidateSheet();
  RestartJunction();
  // The result is not used, so the dot stays whatever the check returns.
  CheckBlockArea(dot->x - kJunctionRadius, dot->y - kJunctionRadius, dot->x + kJunctionRadius, dot->y + kJunctionRadius,
                 "junction dot added");
  return 1;
}
