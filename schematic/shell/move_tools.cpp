/*
 * Moves objects on the sheet, by command or by dragging, and places pasted wires. MoveSelection
 * looks at the selection mode and starts a move of a single object, a group or a whole block;
 * mouse movement then updates a ghost or box, and the Drop functions finish or give up the move.
 * The stages share the edit state, cursor point, placement box and ghost records held in the view.
 * A drop has to apply the rubber band before EndMove, which frees it and clears the selection. Net
 * joins are checked last, against the pins noted at the start.
 */
#include "schematic/shell/move_tools.h"

#include <cstdlib>

#include "schematic/drawing/part_drawing.h"
#include "schematic/drawing/sheet_drawing.h"
#include "schematic/model/graphics_objects.h"
#include "schematic/model/junctions.h"
#include "schematic/model/label_assignment.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/selection.h"
#include "schematic/model/sheet_grid.h"
#include "schematic/model/subckt_blocks.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/undo.h"
#include "schematic/model/wire_geometry.h"
#include "schematic/model/wires.h"
#include "schematic/shell/app_startup.h"
#include "schematic/shell/auto_junctions.h"
#include "schematic/shell/cursor_position.h"
#include "schematic/shell/graphics_tools.h"
#include "schematic/shell/rubber_band.h"
#include "schematic/shell/rubber_box.h"
#include "schematic/shell/selection_tools.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/shell/sheet_mouse.h"
#include "schematic/shell/shell_windows.h"
#include "schematic/shell/text_tool.h"
#include "schematic/simulation/pin_nets.h"

namespace {

constexpr int kMovingColour = 3;

WireGhost& Ghost() { return View().gWireGhost; }
GroupMove& Group() { return View().gGroupMove; }

// A length rounded to whole grid steps (of either sign).
int RoundToStep(int v, int step) {
  // A step of zero or less means no rounding and also avoids dividing by zero. The sign is taken
  // off first so that both directions round alike: with step 4, 7 gives 8 and -7 gives -8.
  if (step <= 0) return v;
  const int steps = (v < 0 ? -v : v) + step / 2;
  return (v < 0 ? -1 : 1) * (steps / step) * step;
}

// From the cursor back to a wire's first end when the cursor holds its
// middle, on the grid so that the wire stays on it.
SchPoint HalfWayBack(const WireRecord& wire) {
  // With dx 30 and a grid of 10 the half is 15, which rounds to 20: the first end lies 20 before
  // the cursor instead of 15, and stays on the grid if the cursor is.
  return {RoundToStep(-(wire.dx / 2), View().gGridStep.x), RoundToStep(-(wire.dy / 2), View().gGridStep.y)};
}

void Repaint() {
  CurrentShellWindows().InvalidateSheet();
  CurrentShellWindows().RefreshSheetOverlays();
}

void MarkCircuitChanged() {
  if (Doc().gCurrentCircuit) Doc().gCurrentCircuit->rebuildNodes = 1;
  Doc().gNodesDirty = 1;
}

// The move ends in a change of the page: the circuit is rebuilt, and one
// change is counted.
void CountMove() {
  MarkCircuitChanged();
  MarkModified();
}

// The nets as the move begins, beside the undo snapshot that takes it back.
void NoteNetsBeforeMove() { View().gMovePinNets = CurrentCircuitPinNets(); }

// A moved part, or a wire stretched by the rubber band, may come to lie on a
// pin it never touched and join two nets: the user says whether that was
// meant, and the move is taken back when it was not.
void ConfirmJoinedNets() {
  std::vector<PinOnNet> before = std::move(View().gMovePinNets);
  // Emptied explicitly, since a moved-from vector has no guaranteed content; old pins must not be
  // compared after a later move.
  View().gMovePinNets.clear();
  if (before.empty()) return;
  PinOnNet a, b;
  if (!FindJoinedPins(before, CurrentCircuitPinNets(), &a, &b)) return;
  // Pins are counted from 0 inside and from 1 in the message. An answer of 1 keeps the move.
  if (AskWarningBox(0, "The move connects %s pin %d to %s pin %d, which were not connected.\n\nKeep the move?",
                    a.part->reference, a.pin + 1, b.part->reference, b.pin + 1) == 1)
    return;
  // Undo takes the move back only while the snapshot made at its start is still held.
  if (Doc().gUndoState == kUndoSnapshotHeld) UndoCommand();
}

// A command's move drops on a left press; a drag's also on the release.
bool IsDrop(const SheetMouse& mouse) {
  return mouse.message == SheetMessage::LeftDown || (View().gDragMove && mouse.message == SheetMessage::LeftUp);
}

// A press without a move before it: the cursor point is where it was made.
void TakePressPoint(const SheetMouse& mouse) {
  // With escape set the mouse position is not used and the cursor point stays where it is.
  if (!mouse.escape) SetCursorPointFromDevice(mouse.x, mouse.y);
}

// The wire's first end goes to the cursor plus the offset; the other end
// follows at the wire's own length.
void PlaceWireAtCursor(WireRecord* wire, SchPoint offset) {
  // With the cursor at 100, an offset of -20 and dx 30, the wire runs from 80 to 110.
  wire->x1 = View().gCursorPoint.x + offset.x;
  wire->y1 = View().gCursorPoint.y + offset.y;
  wire->x2 = wire->x1 + wire->dx;
  wire->y2 = wire->y1 + wire->dy;
}

// How a drop handler starts: -1 when a right press gives the move up, 0 when
// the mouse does not drop, 1 when it drops at the cursor point. A move that
// hangs a box under the cursor takes it off the page either way.
int BeginDrop(const SheetMouse& mouse, bool hangsBox) {
  // Giving up is tested before dropping, and callers return any result other than 1 unchanged.
  if (mouse.message == SheetMessage::RightDown) {
    if (hangsBox) EraseRubberBox();
    EndMove();
    return -1;
  }
  if (!IsDrop(mouse)) return 0;
  TakePressPoint(mouse);
  if (hangsBox) EraseRubberBox();
  return 1;
}

SchPoint BoxCentre() {
  const PlacementBox& box = View().gPlacementBox;
  return {(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2};
}

// The selection follows the box centre.
void StepGroupGhost() {
  const SchPoint c = BoxCentre();
  GroupMove& g = Group();
  if (c.x == g.lastCentre.x && c.y == g.lastCentre.y) return;
  // Only the difference from the last step is applied, because the objects have already moved that
  // far. A centre going 100, 110, 130 shifts them by 10 and then by 20.
  TranslateSelected(c.x - g.lastCentre.x, c.y - g.lastCentre.y);
  g.lastCentre = c;
}

void NoteBlockAreas() {
  GroupMove& g = Group();
  // TranslateSelected recomputes the areas of marked blocks, so the originals are kept here for a
  // cancelled move. The walk starts after the list head, which is why i begins at 1.
  g.blockAreas.clear();
  SubcktRecord* s = Doc().gSubcktListHead ? Doc().gSubcktListHead->next : nullptr;
  for (int i = 1; s && i < Doc().gSubcktCount; ++i, s = s->next)
    if (s->moveMark) g.blockAreas.push_back({s, s->areaX1, s->areaY1, s->areaX2, s->areaY2});
}

void RestoreBlockAreas() {
  // The entries point at live records, so they are valid only as long as the blocks stay in the
  // list.
  for (const BlockArea& a : Group().blockAreas) {
    a.block->areaX1 = a.x1;
    a.block->areaY1 = a.y1;
    a.block->areaX2 = a.x2;
    a.block->areaY2 = a.y2;
  }
}

void StartGroupGhost() {
  GroupMove& g = Group();
  g.state = 0;
  // With nothing to colour, state stays 0 and the later ghost steps and the way back on cancel are
  // skipped.
  if (ColourSelection(kMovingColour) == 0) return;
  SchPoint c = BoxCentre();
  SnapToGrid(&c.x, &c.y);
  // Both centres start equal; lastCentre then follows the box while startCentre stays, and their
  // difference is the whole move.
  g.startCentre = g.lastCentre = c;
  NoteBlockAreas();
  SetupRubberBand();
  Repaint();
  g.state = 1;
}

// The selected part stays in place and a copy in gPendingPart follows the cursor as its ghost, so
// a cancelled move has no position to restore. The caller makes sure that a part is selected.
void StartMovePart() {
  PartRecord* part = Doc().gSelectedPart;
  part->colour = kMovingColour;
  ClearPart(&View().gPendingPart);
  // Without a copy the edit state is not set, and MoveSelection then counts no change.
  if (!CopyPart(&View().gPendingPart, part)) return;
  // The copy is no member of the part list and must not lead into it.
  View().gPendingPart.next = nullptr;
  View().gPendingPart.colour = kMovingColour;
  SetupRubberBand();
  View().gEditState = EditMovePart;
  SetStatusText(2, " Move part", 0);
  // State 1 means ready but not drawn; UpdatePartGhost raises it to 2.
  View().gPartGhostState = 1;
  // The cursor goes to the part's own origin, so the ghost begins on top of the part instead of
  // jumping.
  MoveCursorTo(part->x, part->y);
  View().gPendingPart.x = View().gCursorPoint.x;
  View().gPendingPart.y = View().gCursorPoint.y;
  Repaint();
}

void StartMoveWire() {
  WireRecord* wire = Doc().gSelectedWire;
  WireGhost& g = Ghost();
  g.state = 0;
  g.grab = {0, 0};
  // Cleared before SetupRubberBand; SetWireGrabPoint sets it again when a grab point is chosen.
  g.grabSet = 0;
  wire->colour = kMovingColour;
  InitWire(&g.wire);
  CopyWire(&g.wire, wire);
  const SchPoint c = View().gCursorPoint;
  if (View().gDragMove) {
    // A drag keeps hold of the spot that was pressed: first end at 100 and cursor at 120 give an
    // offset of -20.
    g.offset = {wire->x1 - c.x, wire->y1 - c.y};
    g.state = 1;
  } else {
    // The cursor takes the wire's middle, on the grid so that the wire
    // stays on it.
    g.offset = HalfWayBack(*wire);
  }
  SetupRubberBand();
  View().gEditState = EditMoveWire;
  SetStatusText(2, " Move wire", 0);
  g.firstUpdate = 1;
  // A grab point set since the reset puts the wire's first end right at the cursor. Otherwise the
  // grab point is worked back from the offset, so that the ghost starts over the wire: first end
  // 100 and offset -20 give 120.
  if (g.grabSet)
    g.offset = {0, 0};
  else
    g.grab = {g.wire.x1 - g.offset.x, g.wire.y1 - g.offset.y};
  // The cursor has to be there before the ghost is placed, since PlaceWireAtCursor works from the
  // cursor point.
  MoveCursorTo(g.grab.x, g.grab.y);
  PlaceWireAtCursor(&g.wire, g.offset);
  Repaint();
}

// No ghost is set up for a junction: it stays where it is until DropJunction gives it the cursor
// point.
void StartMoveJunction() {
  View().gEditState = EditMoveJunction;
  SetStatusText(1, " Select new junction point", 0);
  SetStatusText(2, " Move junction", 0);
  Doc().gSelectedJunction->colour = kMovingColour;
  Repaint();
}

void HangBox(int kind, int width, int height) {
  // The box is filled in completely before TrackRubberBox is given it.
  PlacementBox& box = View().gPlacementBox;
  box.width = width;
  box.height = height;
  box.kind = kind;
  box.state = 1;
  TrackRubberBox(&box);
}

void StartMoveLabel() {
  NodeLabelRecord* label = Doc().gSelectedLabel;
  label->colour = kMovingColour;
  View().gEditState = EditMoveLabel;
  SetStatusText(2, " Move label", 0);
  HangBox(kBoxLabel, NodeLabelWidth(label->name), Doc().gSymbolScale * View().gFontState.referenceSize);
  Repaint();
}

void StartMoveText() {
  TextRecord* text = Doc().gSelectedText;
  View().gEditState = EditMoveText;
  SetStatusText(2, " Move text", 0);
  text->colour = kMovingColour;
  // The measured size is read from gPlacementBox in the next call, so measuring has to come first.
  MeasureTextObject(text);
  HangBox(text->boxFlag ? kBoxTextBox : kBoxText, View().gPlacementBox.width, View().gPlacementBox.height);
  Repaint();
}

// The wire of the current circuit that covers both ends of the span.
WireRecord* WireHoldingSpan(const WireRecord& span) {
  // Same circuit, same orientation and both ends on the wire are required; null when no wire meets
  // all three.
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next)
    if (w->owner == Doc().gCurrentCircuit && w->orientation == span.orientation && PointOnWire(span.x1, span.y1, w) &&
        PointOnWire(span.x2, span.y2, w))
      return w;
  return nullptr;
}

// Selects what was hit as the single selection.
template <typename Record, typename Select>
int TakeSingle(Record* hit, Select select) {
  // A miss leaves the present selection alone; it is dropped only when something takes its place.
  if (!hit) return 0;
  DeselectSingle();
  select(hit);
  return 1;
}

}  // namespace

// ---- Starting ----

void CheckDragStart(void* window, const SheetMouse& mouse) {
  // Runs while a press is armed and the left button is still down. The cursor must have gone a
  // full grid step in x or y from the press: with a step of 10, (9, 9) is still a click and (10,
  // 0) starts a drag.
  if (!View().gDragArmed || !(mouse.keys & kMouseLeft)) return;
  const SchPoint c = View().gCursorPoint;
  const SchPoint p = View().gDragPoint;
  if (std::abs(c.x - p.x) < View().gGridStep.x && std::abs(c.y - p.y) < View().gGridStep.y) return;
  // Disarmed before the checks below, so a drag that finds nothing to move is not tried again with
  // every further mouse message.
  View().gDragArmed = 0;
  // A level below the top of a hierarchy is shown to be looked at: nothing
  // of it would be saved, so nothing on it moves.
  if (Doc().gHierarchyLevel > 0) return;
  if (!PickForMove()) return;
  // Set before the move starts, because StartMoveWire chooses its offset by it and IsDrop then
  // accepts the button's release.
  View().gDragMove = 1;
  MoveSelection(window);
}

int PickForMove() {
  const PlacementBox& box = View().gPlacementBox;
  const SchPoint c = View().gCursorPoint;
  // A press inside a finished area box moves the area as a whole, with no single object picked.
  if (View().gSelectMode == kSelectArea && box.state == 2 && box.x1 <= c.x && c.x <= box.x2 && box.y1 <= c.y &&
      c.y <= box.y2)
    return 1;
  // For each kind a selected object is accepted before the cursor is searched, and the kinds are
  // tried in a fixed order. A junction under the cursor therefore replaces a selected wire, while
  // a selected wire wins over a label under the cursor.
  if (Doc().gSelectedJunction) return 1;
  if (TakeSingle(FindJunctionAtCursor(), SelectJunction)) return 1;
  if (Doc().gSelectedWire) return 1;
  if (TakeSingle(FindWireAtCursor(), SelectWire)) return 1;
  if (Doc().gSelectedLabel) return 1;
  if (TakeSingle(FindNodeLabelAtCursor(), SelectNodeLabel)) return 1;
  if (Doc().gSelectedPart) return 1;
  if (TakeSingle(FindPartAtCursor(), SelectPart)) return 1;
  if (Doc().gSelectedText) return 1;
  if (TakeSingle(FindTextAtCursor(), SelectTextObject)) return 1;
  if (Doc().gSelectedGraphic) return 1;
  return TakeSingle(FindGraphicAtCursor(), [](GraphicRecord* g) {
    g->selected = 1;
    g->colour = View().gDrawColours.highlight;
    Doc().gSelectedGraphic = g;
  });
}

// Starts the move of the first kind found selected, and returns 0 when there is none. The Start
// functions rely on this test and use their selected record without checking it.
int StartSingleMove() {
  if (Doc().gSelectedPart)
    StartMovePart();
  else if (Doc().gSelectedWire)
    StartMoveWire();
  else if (Doc().gSelectedJunction)
    StartMoveJunction();
  else if (Doc().gSelectedLabel)
    StartMoveLabel();
  else if (Doc().gSelectedText)
    StartMoveText();
  else if (Doc().gSelectedGraphic)
    StartMoveGraphic();
  else
    return 0;
  return 1;
}

void MoveSelection(void*) {
  const int mode = View().gSelectMode;
  PlacementBox& box = View().gPlacementBox;
  switch (mode) {
    case kSelectObject:
      // Both are taken before anything changes: the snapshot carries the old page for undo, the
      // nets are what ConfirmJoinedNets compares with.
      UndoSnapshot();
      NoteNetsBeforeMove();
      if (!StartSingleMove()) {
        InfoBox("No object selected");
        EndMove();
        return;
      }
      // A graphic whose move could not start leaves the editor idle.
      if (View().gEditState != EditIdle) MarkModified();
      return;
    case kSelectSubckt:
    case kSelectAll: {
      // A subcircuit move uses the current circuit's area, a move of everything that of the list
      // head. No undo snapshot is made yet; DropBlock does that, as the objects stay put until
      // then.
      SubcktRecord* circuit = mode == kSelectSubckt ? Doc().gCurrentCircuit : Doc().gSubcktListHead;
      if (!circuit) return;
      SetStatusText(2, mode == kSelectSubckt ? " Move subckt" : " Move all", 0);
      box.x1 = circuit->areaX1;
      box.y1 = circuit->areaY1;
      box.x2 = circuit->areaX2;
      box.y2 = circuit->areaY2;
      if (mode == kSelectSubckt)
        circuit->rebuildNodes = 1;
      else
        Doc().gNodesDirty = 1;
      break;
    }
    case kSelectGroup:
    case kSelectNodeNet:
      UndoSnapshot();
      NoteNetsBeforeMove();
      SetStatusText(2, mode == kSelectGroup ? " Move group" : " Move area", 0);
      // The group's extent comes from this call, whereas an area move goes on with the box that is
      // already there.
      ComputeSelectionBox();
      break;
    case kSelectArea:
      UndoSnapshot();
      NoteNetsBeforeMove();
      SetStatusText(2, " Move area", 0);
      break;
    default: return;
  }
  box.width = box.x2 - box.x1;
  box.height = box.y2 - box.y1;
  int cx = (box.x1 + box.x2) / 2;
  int cy = (box.y1 + box.y2) / 2;
  SnapToGrid(&cx, &cy);
  // DropBlock measures its shift from this point, which is also where the cursor is sent below.
  Group().blockCentre = {cx, cy};
  const bool group = mode == kSelectGroup || mode == kSelectArea || mode == kSelectNodeNet;
  // Groups, areas and node nets travel with the box while the mouse moves; a subcircuit or the
  // whole sheet shows just the box until the drop.
  if (group) StartGroupGhost();
  box.state = 1;
  box.kind = kBoxCentred;
  View().gEditState = group ? EditMoveGroup : EditMoveBlock;
  MoveCursorTo(cx, cy);
  TrackRubberBox(&box);
  CurrentShellWindows().RefreshSheetOverlays();
  MarkModified();
}

void MoveSelectionOnly(void* owner) {
  if (Session().gRubberBandMode) {
    Session().gRubberBandMode = 0;
    // Remembers that the mode was on, so that EndMove can switch it back.
    View().gRubberBandSuspended = 1;
  }
  MoveSelection(owner);
}

// Shifts the selected objects of every kind by the same amount. Each walk is bounded by the list's
// count as well as by its end.
void TranslateSelected(int dx, int dy) {
  PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next)
    if (part->selected) part->x += dx, part->y += dy;
  WireRecord* w = Doc().gWireListHead;
  // Both ends move together, so the wire's dx and dy remain true.
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next)
    if (w->selected) w->x1 += dx, w->y1 += dy, w->x2 += dx, w->y2 += dy;
  JunctionRecord* dot = Doc().gJunctionListHead;
  for (int i = 0; dot && i < Doc().gJunctionCount; ++i, dot = dot->next)
    if (dot->selected) dot->x += dx, dot->y += dy;
  NodeLabelRecord* label = Doc().gLabelListHead;
  for (int i = 0; label && i < Doc().gLabelCount; ++i, label = label->next)
    if (label->selected) label->x += dx, label->y += dy;
  TextRecord* text = Doc().gTextListHead;
  for (int i = 0; text && i < Doc().gTextCount; ++i, text = text->next)
    if (text->selected) text->x += dx, text->y += dy;
  GraphicRecord* g = Doc().gGraphicListHead;
  for (int i = 0; g && i < Doc().gGraphicCount; ++i, g = g->next) {
    if (!g->selected) continue;
    g->refX += dx, g->refY += dy;
    g->x1 += dx, g->y1 += dy, g->x2 += dx, g->y2 += dy;
  }
  // ComputeSubcktArea works on the current circuit, so each marked block is made current in turn
  // and the real one is put back at the end.
  SubcktRecord* current = Doc().gCurrentCircuit;
  SubcktRecord* s = Doc().gSubcktListHead ? Doc().gSubcktListHead->next : nullptr;
  for (int i = 1; s && i < Doc().gSubcktCount; ++i, s = s->next) {
    if (!s->moveMark) continue;
    Doc().gCurrentCircuit = s;
    ComputeSubcktArea();
  }
  Doc().gCurrentCircuit = current;
}

// ---- Ghosts ----

void UpdatePartGhost(void*, const SheetMouse&) {
  if (View().gPartGhostState == 0) return;
  View().gPendingPart.x = View().gCursorPoint.x;
  View().gPendingPart.y = View().gCursorPoint.y;
  // From here on DrawPendingPartGhost draws the part.
  View().gPartGhostState = 2;
  View().gSkipGhostErase = 0;
  CurrentShellWindows().RefreshSheetOverlays();
}

void DrawPendingPartGhost(int) {
  // The ghost shows once the mouse has moved over the page.
  if (View().gPartGhostState != 2 || !View().gDrawDC || !View().gPendingPart.symbol) return;
  DrawPart(&View().gPendingPart, kPartNormal);
}

void UpdateWireGhost(void*, const SheetMouse&) {
  WireGhost& g = Ghost();
  // State -1 is a ghost switched off by DisableWireGhost; it is neither moved nor painted.
  if (g.state == -1) return;
  PlaceWireAtCursor(&g.wire, g.offset);
  g.firstUpdate = 0;
  View().gSkipGhostErase = 0;
  CurrentShellWindows().RefreshSheetOverlays();
}

void PaintWireGhost() {
  const int state = View().gEditState;
  WireGhost& g = Ghost();
  // A moved and a pasted wire share this one ghost record, hence the two edit states.
  if ((state != EditMoveWire && state != EditPasteWire) || g.state == -1 || !View().gDrawDC) return;
  DrawLineDelta(g.wire.x1, g.wire.y1, g.wire.dx, g.wire.dy, kMovingColour);
  g.state = 1;
}

void SetWireGrabPoint(int x, int y) {
  Ghost().grab = {x, y};
  Ghost().grabSet = 1;
}

// DropWire also reads this: with the ghost off it leaves the wire's label in place and adds no
// junctions.
void DisableWireGhost() { Ghost().state = -1; }

void UpdateGroupGhost(void*, const SheetMouse&) {
  GroupMove& g = Group();
  if (g.state == 0) return;
  g.state = 2;
  // This moves the selected records themselves, not copies, which is why DropGroup has to shift
  // them back on cancel.
  StepGroupGhost();
  View().gSkipGhostErase = 0;
  CurrentShellWindows().RefreshSheetOverlays();
}

void GetGroupMoveStart(int* x, int* y) {
  *x = Group().startCentre.x;
  *y = Group().startCentre.y;
}

// ---- Drops ----

int DropPart(void*, const SheetMouse& mouse) {
  if (View().gPartGhostState == 0) return 0;
  if (mouse.message == SheetMessage::RightDown) {
    // The original has not moved, so dropping the copy is enough to give the move up.
    ClearPart(&View().gPendingPart);
    EndMove();
    return -1;
  }
  if (!IsDrop(mouse)) return 0;
  TakePressPoint(mouse);
  PartRecord* part = Doc().gSelectedPart;
  if (part) {
    part->x = View().gCursorPoint.x;
    part->y = View().gCursorPoint.y;
    part->colour = View().gDrawColours.parts;
    // Junctions are worked out from the pins at the part's new place, so the position has to be
    // set first.
    if (Session().gAutoJunctionMode) {
      AutoJunctionPartPins(part);
      RemoveSurplusJunctions();
    }
  }
  ClearPart(&View().gPendingPart);
  ResetMoveState();
  // Applied before EndMove, which would free the rubber band with its stretch still undone on the
  // page.
  ApplyRubberBand();
  EndMove();
  CountMove();
  ConfirmJoinedNets();
  return 1;
}

int DropWire(void*, const SheetMouse& mouse) {
  if (const int begun = BeginDrop(mouse, false); begun != 1) return begun;
  WireGhost& g = Ghost();
  // Read before ResetMoveState and the rest of the drop, which go by whether the ghost was on.
  const bool ghostOn = g.state != -1;
  WireRecord* wire = Doc().gSelectedWire;
  if (wire) {
    // The shift is taken before the wire gets its new ends. First end 100, cursor 150 and offset
    // -20 give 30, and the label moves by the same 30.
    const int dx = View().gCursorPoint.x + g.offset.x - wire->x1;
    const int dy = View().gCursorPoint.y + g.offset.y - wire->y1;
    PlaceWireAtCursor(wire, g.offset);
    wire->colour = View().gDrawColours.wires;
    if (ghostOn && wire->label) wire->label->x += dx, wire->label->y += dy;
  }
  ResetMoveState();
  ApplyRubberBand();
  // Done after the rubber band has been applied, so that junctions are placed for the final wires;
  // splitting follows, then the surplus ones go.
  if (wire && ghostOn && Session().gAutoJunctionMode) {
    AutoJunctionWire(wire);
    SplitWiresAtJunctions();
    RemoveSurplusJunctions();
  }
  EndMove();
  CountMove();
  ConfirmJoinedNets();
  return 1;
}

int DropJunction(void*, const SheetMouse& mouse) {
  if (const int begun = BeginDrop(mouse, false); begun != 1) return begun;
  // The wires it sat on keep their ends.
  if (JunctionRecord* dot = Doc().gSelectedJunction) {
    dot->x = View().gCursorPoint.x;
    dot->y = View().gCursorPoint.y;
  }
  EndMove();
  CountMove();
  return 1;
}

int DropLabel(void*, const SheetMouse& mouse) {
  if (const int begun = BeginDrop(mouse, true); begun != 1) return begun;
  NodeLabelRecord* old = Doc().gSelectedLabel;
  // Without a selected label, or without room for a new record, nothing on the page is changed and
  // the move simply ends.
  NodeLabelRecord* label = old ? NewNodeLabel() : nullptr;
  if (label) {
    // A new record, so that nothing keeps pointing at the label's old place.
    CopyNodeLabel(label, old);
    label->x = View().gCursorPoint.x;
    label->y = View().gCursorPoint.y;
    label->colour = View().gDrawColours.labels;
    label->selected = 0;
    label->owner = old->owner;
    // Let go of before the old record is deleted, so the selection does not point at it
    // afterwards.
    Doc().gSelectedLabel = nullptr;
    DeleteNodeLabelRefs(old);
    // A label belongs to a wire or pin. Where none is found the new record is removed with a
    // warning, and no change is added to the count here.
    if (AssignLabel(label)) {
      ++Doc().gModifiedCount;
    } else {
      WarningBox("Cannot find valid wire or pin to assign label %s", label->name);
      DeleteNodeLabel(label);
    }
    MarkCircuitChanged();
  }
  EndMove();
  return 1;
}

int DropText(void*, const SheetMouse& mouse) {
  if (const int begun = BeginDrop(mouse, true); begun != 1) return begun;
  if (TextRecord* text = Doc().gSelectedText) {
    text->x = View().gCursorPoint.x;
    text->y = View().gCursorPoint.y;
  }
  EndMove();
  CountMove();
  return 1;
}

int DropGroup(void*, const SheetMouse& mouse) {
  GroupMove& g = Group();
  if (mouse.message == SheetMessage::RightDown) {
    EraseRubberBox();
    if (g.state != 0) {
      // Takes back the whole way in one step: from a start at 100 and a last centre of 140 the
      // shift is -40.
      TranslateSelected(g.startCentre.x - g.lastCentre.x, g.startCentre.y - g.lastCentre.y);
      // Comes after the shift, which recomputes the block areas, and before EndMove, which clears
      // the saved ones.
      RestoreBlockAreas();
    }
    EndMove();
    return -1;
  }
  if (!IsDrop(mouse)) return 0;
  // The press may lie beyond the last mouse movement. The box is tracked first because
  // StepGroupGhost reads the new centre from it.
  if (!mouse.escape && SetCursorPointFromDevice(mouse.x, mouse.y) && g.state != 0) {
    TrackRubberBox(&View().gPlacementBox);
    StepGroupGhost();
  }
  EraseRubberBox();
  // Stretching wires takes precedence: automatic junctions for the circuit are made here only when
  // rubber banding is off.
  if (Session().gRubberBandMode)
    ApplyRubberBand();
  else if (Session().gAutoJunctionMode)
    AutoJunctionCircuit();
  EndMove();
  CountMove();
  ConfirmJoinedNets();
  return 1;
}

int DropBlock(void*, const SheetMouse& mouse) {
  if (const int begun = BeginDrop(mouse, true); begun != 1) return begun;
  // Taken before the first shift, so undo returns to the page as it was.
  UndoSnapshot();
  const SchPoint centre = Group().blockCentre;
  // The objects make the whole way at once: a centre at 100 dropped at 160 moves them by 60.
  TranslateSelected(View().gCursorPoint.x - centre.x, View().gCursorPoint.y - centre.y);
  // The area is recomputed while the moved subcircuit is still current; after that the list head
  // becomes current.
  if (View().gSelectMode == kSelectSubckt) {
    ComputeSubcktArea();
    Doc().gCurrentCircuit = Doc().gSubcktListHead;
  }
  EndMove();
  CountMove();
  return 1;
}

// ---- Pasted wire ----

void StartPasteWire(const WireRecord& wire) {
  // A wire of no length is not pasted, and the edit state stays as it is.
  if (!WireHasLength(&wire)) return;
  WireGhost& g = Ghost();
  g.state = 0;
  InitWire(&g.wire);
  CopyWire(&g.wire, &wire);
  // The pasted wire hangs by its middle, just as one moved by command does.
  g.offset = HalfWayBack(wire);
  g.wire.colour = kMovingColour;
  PlaceWireAtCursor(&g.wire, g.offset);
  View().gEditState = EditPasteWire;
  SetStatusText(2, " Paste wire", 0);
  g.firstUpdate = 1;
  View().gSkipGhostErase = 0;
  CurrentShellWindows().RefreshSheetOverlays();
}

int DropPastedWire(void*, const SheetMouse& mouse) {
  // Ends the paste without EndMove, so the rubber band and the selection are not touched here.
  auto endPaste = [] {
    SetEditIdle();
    UpdateStatusBar();
    Repaint();
  };
  if (mouse.message == SheetMessage::RightDown) {
    endPaste();
    return -1;
  }
  // A paste drops on a press alone; releasing the button has no effect, unlike in a drag.
  if (mouse.message != SheetMessage::LeftDown) return 0;
  TakePressPoint(mouse);
  WireRecord* wire = NewWire();
  if (!wire) return 1;
  const WireGhost& g = Ghost();
  CopyWire(wire, &g.wire);
  wire->colour = View().gDrawColours.wires;
  // Selection, node, label and owner came with the copied record and do not apply to the new wire,
  // which joins the current circuit unlabelled.
  wire->selected = 0;
  wire->node = 0;
  wire->label = nullptr;
  wire->owner = Doc().gCurrentCircuit;
  PlaceWireAtCursor(wire, g.offset);
  // Kept by value, since the merge below may remove the record that wire points to.
  const WireRecord ends = *wire;
  endPaste();
  MergeWires();
  if (Session().gAutoJunctionMode) {
    // The merge may have taken the new wire into another one: the dots go
    // to the wire that now holds its span.
    if (WireRecord* holder = WireHoldingSpan(ends)) AutoJunctionWire(holder);
    SplitWiresAtJunctions();
  }
  CountMove();
  return 1;
}

// ---- End ----

void ResetMoveState() {
  // Clears the edit and drag states but leaves selection and rubber band alone, so that a drop can
  // still use both before EndMove.
  SetEditIdle();
  View().gDragMove = 0;
  View().gPartGhostState = 0;
  View().gDragArmed = 0;
}

// The common end of dropped and cancelled moves. Whatever needs the selection, the rubber band or
// the saved block areas has to be done before this call.
void EndMove() {
  FreeRubberBandIfAny();
  ResetMoveState();
  ClearSelection();
  Group().state = 0;
  Group().blockAreas.clear();
  // Switches rubber banding back on after MoveSelectionOnly; clearing the flag keeps later moves
  // from turning it on against the user's setting.
  if (View().gRubberBandSuspended) {
    Session().gRubberBandMode = 1;
    View().gRubberBandSuspended = 0;
  }
  UpdateStatusBar();
  Repaint();
}
