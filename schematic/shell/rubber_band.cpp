/*
 * Keeps wires connected while a part, a wire or a group is dragged. SetupRubberBand finds what
 * touches the moving objects and makes items for the connections, with p the held end and q the
 * end that follows the cursor; it also marks the wires involved in their rubberBand field.
 * UpdateRubberBand steps the items to the cursor, PaintRubberBand draws them, and ApplyRubberBand
 * lays new wires along them, deletes the old ones and tidies the page. FreeRubberBandIfAny clears
 * items and marks. They share View().gRubberBand, and without a setup that found items the update,
 * paint and drop do nothing.
 */
#include "schematic/shell/rubber_band.h"

#include <algorithm>
#include <cstdlib>

#include "schematic/drawing/part_drawing.h"
#include "schematic/model/junctions.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/pin_geometry.h"
#include "schematic/model/reference_numbering.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/selection.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/undo.h"
#include "schematic/model/wire_geometry.h"
#include "schematic/model/wires.h"
#include "schematic/shell/auto_junctions.h"
#include "schematic/shell/move_tools.h"
#include "schematic/shell/rubber_band_routing.h"
#include "schematic/shell/selection_tools.h"
#include "schematic/shell/sheet_mouse.h"
#include "schematic/shell/shell_windows.h"
#include "schematic/shell/wire_tools.h"

namespace {

constexpr int kMovingColour = 3;

RubberBandState& Band() { return View().gRubberBand; }

bool Here(const void* owner) { return owner == Doc().gCurrentCircuit; }

bool Same(SchPoint a, SchPoint b) { return a.x == b.x && a.y == b.y; }

SchPoint FirstEnd(const WireRecord* w) { return {w->x1, w->y1}; }
SchPoint SecondEnd(const WireRecord* w) { return {w->x2, w->y2}; }
// The far end of a wire seen from a point on its first (1) or second (3) end.
SchPoint FarEnd(const WireRecord* w, int relation) { return relation == 1 ? SecondEnd(w) : FirstEnd(w); }

bool JunctionMarked(const JunctionRecord* dot) {
  const auto& marks = Band().markedJunctions;
  return std::find(marks.begin(), marks.end(), dot) != marks.end();
}
void MarkJunction(JunctionRecord* dot) {
  // Null is accepted because an end can be held by a wire running through it, with no dot there.
  if (dot && !JunctionMarked(dot)) Band().markedJunctions.push_back(dot);
}

JunctionRecord* FindJunctionAt(SchPoint at) {
  JunctionRecord* dot = Doc().gJunctionListHead;
  for (int i = 0; dot && i < Doc().gJunctionCount; ++i, dot = dot->next)
    if (Here(dot->owner) && dot->x == at.x && dot->y == at.y) return dot;
  return nullptr;
}

// The first unmarked, unselected wire other than `skip` that the point
// touches, with the relation (1 first end, 2 inside, 3 second end).
WireRecord* FindUnmarkedWireAt(SchPoint at, const WireRecord* skip, int* relation) {
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next) {
    // The rubberBand mark keeps a wire from being taken twice: once a caller has set it on the
    // wire returned, the same search yields the next one. Selected wires are passed over because
    // they belong to what moves.
    if (!Here(w->owner) || w == skip || w->rubberBand || w->selected) continue;
    if (const int r = PointOnWire(at.x, at.y, w)) {
      *relation = r;
      return w;
    }
  }
  return nullptr;
}

// An unselected part other than `moving` with a pin at the point (its
// connection point, or its pin line unless `exact`).
PartRecord* FindPartWithPinAt(SchPoint at, const PartRecord* moving, bool exact) {
  PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next) {
    if (!Here(part->owner) || part == moving || part->selected) continue;
    if (!exact) {
      PinGeometry g;
      if (FindPinAtPoint(at.x, at.y, part, &g) != -1) return part;
      continue;
    }
    PinGeometry g;
    for (int n = 0; GetPinGeometry(part, n, &g); ++n)
      if (g.x == at.x && g.y == at.y) return part;
  }
  return nullptr;
}

RubberBandItem& AddItem() {
  Band().items.emplace_back();
  return Band().items.back();
}

void TakeLabel(RubberBandItem& item, const WireRecord* w) {
  // With no label on w the item keeps the one it had, so a neighbour's label replaces the first
  // wire's only if there is one. The offset is measured from the wire's first end: a label at
  // (120,190) on a wire starting at (100,200) gives (20,-10).
  if (!w || !w->label) return;
  item.label = w->label;
  item.labelOffset = {w->label->x - w->x1, w->label->y - w->y1};
}

void AddPinAttachment(int type, SchPoint at, const PinGeometry& pin, const PartRecord* part) {
  RubberBandItem& item = AddItem();
  item.type = type;
  item.drawMode = RubberBandDrawMode(type);
  item.hidden = 1;
  item.offset = {at.x - part->x, at.y - part->y};
  item.p = item.q = item.p0 = item.q0 = at;
  item.orientation = (pin.side % 2) == 1 ? kWireVertical : kWireHorizontal;
}

// A wire that leaves a moving pin at its end (relation 1 or 3), and what
// holds its far end.
void AddWireAttachment(WireRecord* wire, int relation, SchPoint at, const PartRecord* part) {
  RubberBandItem& item = AddItem();
  item.wire1 = wire;
  item.elbow = item.previousElbow = wire->orientation;
  // The offset is later added to the cursor to find q again. Take a wire from (100,200) to
  // (300,200) whose second end is on the pin, and a part at (320,210): offset is (-20,-10), p is
  // (100,200), q is (300,200) and startDelta is (200,0).
  item.offset = {at.x - part->x, at.y - part->y};
  TakeLabel(item, wire);
  item.p = FarEnd(wire, relation);
  item.q = at;
  item.orientation = wire->orientation;
  item.p0 = item.p;
  item.q0 = item.q;
  item.startDelta = {item.q0.x - item.p0.x, item.q0.y - item.p0.y};
  const SchPoint far = item.p;
  if (FindJunctionAt(far)) {
    item.type = 3;
  } else {
    int r2 = 0;
    WireRecord* next = FindUnmarkedWireAt(far, wire, &r2);
    if (next && r2 != 2) {
      // The neighbour joins the route: p moves on to its far end, and both wires are replaced at
      // the drop. The mark keeps a later pin from taking it again.
      next->rubberBand = r2;
      item.type = 2;
      item.wire2 = next;
      TakeLabel(item, next);
      item.p = item.p0 = FarEnd(next, r2);
      item.elbow = item.previousElbow = next->orientation;
    } else if (next || FindPartWithPinAt(far, part, true)) {
      // A far end inside a staying wire stays where it is, as at a dot.
      item.type = next ? 3 : 1;
    } else {
      item.type = 0;
    }
  }
  item.drawMode = RubberBandDrawMode(item.type);
}

void CollectPartAttachments(PartRecord* part) {
  PinGeometry pin;
  for (int n = 0; GetPinGeometry(part, n, &pin); ++n) {
    const SchPoint at{pin.x, pin.y};
    int relation = 0;
    JunctionRecord* dot = FindJunctionAt(at);
    // The dot anchors the pin if it is unselected itself, or if a staying wire or pin meets it. A
    // selected dot with neither needs no item, and the searches below then find nothing as well.
    if (dot && (!dot->selected || FindUnmarkedWireAt(at, nullptr, &relation) || FindPartWithPinAt(at, part, false))) {
      AddPinAttachment(5, at, pin, part);
      continue;
    }
    // Every staying wire at the pin is carried; one that runs through the
    // pin is split there first, so that each half ends on the pin.
    int made = 0;
    while (WireRecord* wire = FindUnmarkedWireAt(at, nullptr, &relation)) {
      if (relation == 2) {
        // A failed split has to end the search, as the next pass would find the same unsplit wire
        // again and never finish.
        if (!SplitWireAt(wire, at.x, at.y)) break;
        continue;
      }
      wire->rubberBand = relation;
      AddWireAttachment(wire, relation, at, part);
      ++made;
    }
    if (made == 0 && FindPartWithPinAt(at, part, false)) AddPinAttachment(4, at, pin, part);
  }
}

// What holds a moved wire's end: 3 a junction dot (unless `skipDots`), 2 a
// staying neighbour (marked; its far end in *far), 1 a staying pin, 0 free.
int ClassifyWireEnd(const WireRecord* w, SchPoint end, bool skipDots, WireRecord** neighbour, SchPoint* far) {
  *neighbour = nullptr;
  if (!skipDots && FindJunctionAt(end)) return 3;
  int r = 0;
  if (WireRecord* n = FindUnmarkedWireAt(end, w, &r)) {
    // A neighbour that runs on past the end holds it like a dot.
    if (r == 2) return 3;
    // Callers rely on this side effect: when both ends of a wire are classified, the second end
    // cannot claim the neighbour already taken by the first.
    n->rubberBand = r;
    *neighbour = n;
    *far = FarEnd(n, r);
    return 2;
  }
  return FindPartWithPinAt(end, nullptr, true) ? 1 : 0;
}

// Copies from fields the caller has set, so type, p, q, orientation and the wires must be in place
// before the call.
void FinishWireItem(RubberBandItem& item, const WireRecord* w) {
  item.drawMode = RubberBandDrawMode(item.type);
  item.p0 = item.p;
  item.q0 = item.q;
  item.startDelta = {w->dx, w->dy};
  item.elbow = item.previousElbow = item.orientation;
  if (item.wire1)
    TakeLabel(item, item.wire1);
  else
    TakeLabel(item, item.wire2);
}

// A wire with one held end becomes a single item from the held point to the free end. With both
// ends held it takes three: a connector at each end, laid across the wire's direction, and the
// wire itself as type 14. A horizontal wire between two pins thus gets two vertical connectors.
// Two free ends add nothing.
void CollectWireAttachments(WireRecord* w) {
  const SchPoint e1 = FirstEnd(w), e2 = SecondEnd(w);
  WireRecord *n1 = nullptr, *n2 = nullptr;
  SchPoint a1{}, a2{};
  const int c1 = ClassifyWireEnd(w, e1, false, &n1, &a1);
  const int c2 = ClassifyWireEnd(w, e2, false, &n2, &a2);
  const size_t before = Band().items.size();
  SchPoint grab{};
  bool grabSet = false;
  auto oneEnd = [&](int type, SchPoint p, SchPoint q, WireRecord* neighbour) {
    RubberBandItem& item = AddItem();
    item.type = type;
    item.p = p;
    item.q = q;
    item.orientation = neighbour ? neighbour->orientation : w->orientation;
    item.wire1 = neighbour ? neighbour : w;
    item.wire2 = neighbour ? w : nullptr;
    FinishWireItem(item, w);
    grab = q;
    grabSet = true;
  };
  if (c1 != 0 && c2 == 0) {
    if (c1 == 2)
      oneEnd(12, a1, e2, n1);
    else
      oneEnd(11, e1, e2, nullptr);
  } else if (c1 == 0 && c2 != 0) {
    if (c2 == 2)
      oneEnd(12, a2, e1, n2);
    else
      oneEnd(11, e2, e1, nullptr);
  } else if (c1 != 0 && c2 != 0) {
    const int across = w->orientation == kWireHorizontal ? kWireVertical : kWireHorizontal;
    auto endItem = [&](int c, SchPoint e, SchPoint a, WireRecord* n, SchPoint offset) {
      RubberBandItem& item = AddItem();
      item.type = 13;
      item.p = c == 2 ? a : e;
      item.hidden = c == 2 ? 0 : 1;
      item.wire1 = c == 2 ? n : nullptr;
      item.q = e;
      item.orientation = across;
      item.offset = offset;
      FinishWireItem(item, w);
    };
    endItem(c1, e1, a1, n1, {0, 0});
    endItem(c2, e2, a2, n2, {w->dx, w->dy});
    RubberBandItem& item = AddItem();
    item.type = 14;
    item.p = e1;
    item.q = e2;
    item.orientation = w->orientation;
    item.wire1 = w;
    FinishWireItem(item, w);
  }
  // Without items the wire keeps its plain ghost. Otherwise the items draw it, so that ghost is
  // turned off, and a wire with one free end is grabbed by that end.
  if (Band().items.size() == before) return;
  w->rubberBand = 1;
  DisableWireGhost();
  if (grabSet) SetWireGrabPoint(grab.x, grab.y);
}

// A selected wire in a group: what stays at its ends.
int ClassifyGroupWireEnd(const WireRecord* w, SchPoint end, WireRecord** neighbour, SchPoint* far) {
  int c = ClassifyWireEnd(w, end, true, neighbour, far);
  JunctionRecord* dot = FindJunctionAt(end);
  // Something stays at the dot, so the dot becomes the anchor and the neighbour's mark is
  // withdrawn, leaving that wire in place. Once a stub has marked the dot, further selected wires
  // ending there get 0, which avoids several stubs from one dot.
  if (dot && c != 0) {
    if (*neighbour) (*neighbour)->rubberBand = 0;
    *neighbour = nullptr;
    c = JunctionMarked(dot) ? 0 : 3;
  }
  return c;
}

// A wire with one free end and the other on a pin or a neighbour is rerouted whole and replaced at
// the drop. Where a dot holds it, or both ends are held, the wire itself is not replaced and a
// stub bridges each held end.
void CollectGroupWireAttachments(WireRecord* w) {
  const SchPoint e1 = FirstEnd(w), e2 = SecondEnd(w);
  WireRecord *n1 = nullptr, *n2 = nullptr;
  SchPoint a1{}, a2{};
  const int c1 = ClassifyGroupWireEnd(w, e1, &n1, &a1);
  const int c2 = ClassifyGroupWireEnd(w, e2, &n2, &a2);
  auto wholeWire = [&](int c, SchPoint e, SchPoint a, WireRecord* n, SchPoint other) {
    RubberBandItem& item = AddItem();
    item.type = c == 2 ? 12 : 11;
    item.p = c == 2 ? a : e;
    item.q = other;
    item.orientation = c == 2 ? n->orientation : w->orientation;
    item.wire1 = c == 2 ? n : w;
    item.wire2 = c == 2 ? w : nullptr;
    FinishWireItem(item, w);
    w->rubberBand = 1;
  };
  auto endStub = [&](int c, SchPoint e, SchPoint a, WireRecord* n) {
    RubberBandItem& item = AddItem();
    item.type = 2;
    item.q = e;
    if (c == 2) {
      item.p = a;
      item.wire1 = n;
      item.orientation = n->orientation;
    } else {
      item.p = e;
      item.hidden = 1;
      item.orientation = w->orientation;
      if (c == 3) MarkJunction(FindJunctionAt(e));
    }
    FinishWireItem(item, w);
  };
  if (c2 == 0 && (c1 == 1 || c1 == 2)) {
    wholeWire(c1, e1, a1, n1, e2);
  } else if (c1 == 0 && (c2 == 1 || c2 == 2)) {
    wholeWire(c2, e2, a2, n2, e1);
  } else if (c1 == 3 && c2 == 0) {
    endStub(3, e1, a1, nullptr);
  } else if (c1 == 0 && c2 == 3) {
    endStub(3, e2, a2, nullptr);
  } else if (c1 != 0 && c2 != 0) {
    endStub(c1, e1, a1, n1);
    endStub(c2, e2, a2, n2);
  }
}

void CollectGroupAttachments() {
  Band().group = 1;
  // Wires go before parts, so that neighbours they have marked are no longer offered to the pins.
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next)
    if (Here(w->owner) && w->selected && !w->rubberBand) CollectGroupWireAttachments(w);
  PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next)
    if (Here(part->owner) && part->selected) CollectPartAttachments(part);
  if (Band().items.empty()) return;
  int cx = 0, cy = 0;
  GetGroupMoveStart(&cx, &cy);
  // Replaces the offsets taken from each part's origin, since a group follows one common start
  // point. With q at (340,200) and the start at (300,180) the offset is (40,20); a cursor at
  // (310,180) then puts q at (350,200).
  for (RubberBandItem& item : Band().items) item.offset = {item.q.x - cx, item.q.y - cy};
}

bool Active() { return Session().gRubberBandMode && !Band().items.empty(); }

void DrawItem(const RubberBandItem& item) {
  if (item.hidden) return;
  if (RubberBandHasStub(item) && !Same(item.p0, item.p))
    DrawElbowLine(item.p0.x, item.p0.y, item.p.x, item.p.y, item.orientation, kMovingColour);
  DrawElbowLine(item.p.x, item.p.y, item.q.x, item.q.y, item.elbow, kMovingColour);
}

// The new wires from a to b (elbow as given) that a sound drop must lay.
int WiresNeeded(SchPoint a, SchPoint b) {
  // Ends within one unit on both axes count as joined. From (100,200), a target of (101,201) needs
  // 0 wires, (150,200) needs 1 and (150,240) needs 2, one for each leg of the elbow.
  if (std::abs(b.x - a.x) <= 1 && std::abs(b.y - a.y) <= 1) return 0;
  return (a.x != b.x ? 1 : 0) + (a.y != b.y ? 1 : 0);
}

// Puts the item's label beside the wire just laid (the last of the list).
void PlaceLabelOnNewWire(const RubberBandItem& item) {
  if (!item.label) return;
  WireRecord* last = Doc().gWireListHead;
  for (int i = 1; last && last->next && i < Doc().gWireCount; ++i) last = last->next;
  if (!last) return;
  const SchPoint at = PlaceLabelBesideWire(last->x1, last->y1, last->x2, last->y2, item.labelOffset,
                                           NodeLabelWidth(item.label->name), View().gGridStep, Doc().gSymbolScale);
  item.label->x = at.x;
  item.label->y = at.y;
}

// Lays one route; false when a wire it needs could not be stored.
bool LayRoute(SchPoint a, SchPoint b, int elbow, const RubberBandItem& item) {
  const int needed = WiresNeeded(a, b);
  if (needed == 0) return true;
  const int laid = AddElbowWire(a.x, a.y, b.x, b.y, elbow);
  if (laid > 0) PlaceLabelOnNewWire(item);
  // One stored leg out of two would leave the connection open, so a partly laid elbow counts as a
  // failure.
  return laid >= needed;
}

void DeleteReplaced(WireRecord* w) {
  if (!w) return;
  // The selection must not keep pointing at a record that is about to be deleted.
  if (w == Doc().gSelectedWire) Doc().gSelectedWire = nullptr;
  DeleteWire(w);
}

// A drop that could not lay every route goes back to the page as it was
// before the move, so that no connection is lost.
void RollBack() {
  // Depends on the move having taken its undo snapshot before the drop; with none held, nothing is
  // restored. Reference counts and selection belong to the abandoned state, so both are renewed
  // after a restore.
  if (Doc().gUndoState == kUndoSnapshotHeld && UndoRestoreSnapshot()) {
    RecountReferences();
    ClearSelection();
    Doc().gNodesDirty = 1;
  }
}

}  // namespace

int SetupRubberBand() {
  if (!Session().gRubberBandMode) return 0;
  RubberBandState& band = Band();
  band.items.clear();
  band.markedJunctions.clear();
  band.drawn = 0;
  band.group = 0;
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next) w->rubberBand = 0;
  const int mode = View().gSelectMode;
  if (mode == kSelectObject) {
    if (Doc().gSelectedPart)
      CollectPartAttachments(Doc().gSelectedPart);
    else if (Doc().gSelectedWire)
      CollectWireAttachments(Doc().gSelectedWire);
  } else if (mode == kSelectGroup || mode == kSelectArea) {
    CollectGroupAttachments();
  }
  if (band.items.empty()) return 0;
  // Walked from the head again, because collecting can split wires and so change the list.
  w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next)
    if (w->rubberBand) w->colour = kMovingColour;
  return static_cast<int>(band.items.size());
}

void UpdateRubberBand(void*, const SheetMouse&) {
  if (!Active()) return;
  const SchPoint c = View().gCursorPoint;
  for (RubberBandItem& item : Band().items) {
    const SchPoint q{c.x + item.offset.x, c.y + item.offset.y};
    if (Same(q, item.q)) continue;
    StepRubberBandItem(item, q, View().gGridStep);
  }
  View().gSkipGhostErase = 0;
  CurrentShellWindows().RefreshSheetOverlays();
}

void PaintRubberBand() {
  if (!Active() || !View().gDrawDC) return;
  for (const RubberBandItem& item : Band().items) DrawItem(item);
  Band().drawn = 1;
}

void ApplyRubberBand() {
  if (!Active()) return;
  // The routes follow the point of the drop even when no mouse move came
  // before it.
  const SchPoint c = View().gCursorPoint;
  for (RubberBandItem& item : Band().items) {
    // Cleared for every item, so the laying loop skips one only if StepRubberBandItem hides it
    // again. An item that never left its start has no distance to cover and needs no wire.
    item.hidden = 0;
    const SchPoint q{c.x + item.offset.x, c.y + item.offset.y};
    if (!Same(q, item.q)) StepRubberBandItem(item, q, View().gGridStep);
  }
  // Every new wire is laid before any old one goes, so that a wire that
  // cannot be stored leaves the page as it stood.
  bool sound = true;
  for (const RubberBandItem& item : Band().items) {
    if (item.hidden) continue;
    sound = sound && LayRoute(item.p, item.q, item.elbow, item);
    if (sound && RubberBandHasStub(item) && !Same(item.p0, item.p))
      sound = LayRoute(item.p0, item.p, item.orientation, item);
    if (!sound) break;
  }
  if (!sound) {
    // The items hold pointers to wires of the abandoned page, so they are dropped before the
    // snapshot is put back.
    FreeRubberBandIfAny();
    RollBack();
    return;
  }
  // Each wire is gathered once, because deleting the same record twice would touch one that is
  // already gone. This has to happen before the items are cleared.
  std::vector<WireRecord*> replaced;
  for (const RubberBandItem& item : Band().items)
    for (WireRecord* w : {item.wire1, item.wire2})
      if (w && std::find(replaced.begin(), replaced.end(), w) == replaced.end()) replaced.push_back(w);
  for (WireRecord* w : replaced) DeleteReplaced(w);
  FreeRubberBandIfAny();
  // Joining wires can change what meets at a dot, hence a pass on either side of the merge. The
  // split comes last, since a later merge could join the halves again.
  RemoveSurplusJunctions();
  MergeWires();
  RemoveSurplusJunctions();
  SplitWiresAtJunctions();
  if (Doc().gCurrentCircuit) Doc().gCurrentCircuit->rebuildNodes = 1;
  Doc().gNodesDirty = 1;
}

void FreeRubberBandIfAny() {
  RubberBandState& band = Band();
  // The marks are working state only: a saved page never carries them.
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next) w->rubberBand = 0;
  band.markedJunctions.clear();
  band.items.clear();
  band.drawn = 0;
  band.group = 0;
}
