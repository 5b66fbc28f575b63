/*
 * Keeps the wire list of a schematic document: it makes, copies, splits, joins and deletes wires,
 * finds the one under the cursor and turns a wire into bytes and back. Adding and removing go
 * through the record list that Wires() builds from the document's head, tail, count and selection,
 * while the loops here follow the next links themselves. New wires belong to the current circuit.
 * Whoever moves an end must call SetWireDelta afterwards, because dx and dy are stored rather than
 * worked out on use.
 */
#include "schematic/model/wires.h"

#include "schematic/model/junctions.h"
#include "schematic/model/label_assignment.h"
#include "schematic/model/memory.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/object_redraw.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/pin_geometry.h"
#include "schematic/model/record_list.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/wire_geometry.h"

namespace {

RecordList<WireRecord> Wires(SchematicDocument& doc) {
  return {doc.gWireListHead, doc.gWireListTail, doc.gWireCount, doc.gSelectedWire};
}
RecordList<WireRecord> Wires() { return Wires(Doc()); }

// A wire only points at its label and circuit, which other records use too, so deleting a wire
// drops the two pointers and frees neither target.
void ClearWireLinks(WireRecord* wire) {
  wire->label = nullptr;
  wire->owner = nullptr;
}

// Copies of a wire share its label.
void CopyWireWithLabel(WireRecord* target, const WireRecord* source) {
  CopyWire(target, source);
  target->label = source->label;
}

void MarkCurrentCircuitChanged(SchematicDocument& doc) {
  if (doc.gCurrentCircuit) doc.gCurrentCircuit->rebuildNodes = 1;
}

template <typename T>
T Min(T a, T b) {
  return a < b ? a : b;
}
template <typename T>
T Max(T a, T b) {
  return a > b ? a : b;
}

}  // namespace

// Clears the whole record, the next link included, so calling it on a wire already in a list would
// cut the list off there.
WireRecord* InitWire(WireRecord* wire) {
  *wire = WireRecord{};
  wire->colour = View().gDrawColours.wires;
  return wire;
}

WireRecord* NewWire() {
  auto* wire = static_cast<WireRecord*>(MemAlloc(sizeof(WireRecord)));
  if (!wire) return nullptr;
  // Must come before AppendRecord: the memory is raw until then, and clearing it later would wipe
  // the link.
  InitWire(wire);
  AppendRecord(Wires(), wire);
  wire->owner = Doc().gCurrentCircuit;
  return wire;
}

int DeleteWire(SchematicDocument& doc, WireRecord* wire) {
  return DeleteRecord(Wires(doc), wire, ReleaseWith(ClearWireLinks));
}
int DeleteWire(WireRecord* wire) { return DeleteWire(Doc(), wire); }

// Marks the document's current circuit, not the wire's owner, and does so even when nothing was
// deleted.
int DeleteWireUpdateCircuit(SchematicDocument& doc, WireRecord* wire) {
  int deleted = DeleteWire(doc, wire);
  MarkCurrentCircuitChanged(doc);
  return deleted;
}
int DeleteWireUpdateCircuit(WireRecord* wire) { return DeleteWireUpdateCircuit(Doc(), wire); }

void FreeWireList() { FreeRecordList(Wires(), MemFree); }

// Anything not vertical is treated as horizontal. The unused delta is set to 0, so a slight slant
// in the ends never shows in dx or dy.
void SetWireDelta(WireRecord* wire) {
  if (wire->orientation == kWireVertical) {
    wire->dy = wire->y2 - wire->y1;
    wire->dx = 0;
  } else {
    wire->dx = wire->x2 - wire->x1;
    wire->dy = 0;
  }
}

// A difference of one unit still counts as no length: (10,10)-(11,10) gives 0, (10,10)-(12,10)
// gives 1.
int WireHasLength(const WireRecord* wire) {
  int ax = wire->x2 - wire->x1;
  int ay = wire->y2 - wire->y1;
  return ax > 1 || ax < -1 || ay > 1 || ay < -1;
}

void DeleteNullWires(SchematicDocument& doc) {
  WireRecord* w = doc.gWireListHead;
  // The count is taken before the loop because each deletion lowers gWireCount, which would end
  // the walk too early.
  int budget = doc.gWireCount;
  while (w && budget-- > 0) {
    // Read before the deletion, which frees w.
    WireRecord* next = w->next;
    if (!WireHasLength(w)) DeleteWireUpdateCircuit(doc, w);
    w = next;
  }
}
void DeleteNullWires() { DeleteNullWires(Doc()); }

void CopyWire(WireRecord* target, const WireRecord* source) {
  target->orientation = source->orientation;
  target->x1 = source->x1;
  target->y1 = source->y1;
  target->x2 = source->x2;
  target->y2 = source->y2;
  target->dx = source->dx;
  target->dy = source->dy;
  target->colour = source->colour;
  target->selected = source->selected;
  target->rubberBand = source->rubberBand;
  target->node = source->node;
  target->disabled = 0;
}

// ---- Arrays and chains ----

WireRecord* SnapshotWireList(int* outCount) {
  // The slot's owner stays null, as CopyWire leaves it alone. The copied colour is replaced by the
  // plain wire colour, but the selected flag is kept.
  return SnapshotRecordList(Wires(), outCount, [](WireRecord* slot, const WireRecord* w, int) {
    InitWire(slot);
    CopyWireWithLabel(slot, w);
    slot->colour = View().gDrawColours.wires;
  });
}

// Each saved wire is rebuilt through NewWire, so it joins the end of the list and belongs to the
// circuit that is current at the time of the restore.
int RestoreWireList(const WireRecord* array, int count) {
  return RestoreRecords(array, count, NewWire, [](WireRecord* wire, const WireRecord* saved, int) {
    CopyWireWithLabel(wire, saved);
  });
}

void FreeWireArray(WireRecord* array) { MemFree(array); }

void FreeWireChain(WireRecord* first, int* countVariable) { FreeRecordChain(first, countVariable, MemFree); }

WireRecord* CopyWireList(int* outCount, const WireRecord* first, int n) {
  return CopyRecordChain(outCount, first, n, [](WireRecord* copy, const WireRecord* w, int) {
    InitWire(copy);
    CopyWireWithLabel(copy, w);
  });
}

// ---- Finding, selecting, drawing ----

WireRecord* FindWireAtCursor() {
  int cx = View().gCursorPoint.x;
  int cy = View().gCursorPoint.y;
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next) {
    if (w->orientation == kWireHorizontal) {
      int half = View().gGridStep.y / 2;
      if (PointInBox(cx, cy, w->x1, w->y1 - half, w->x2, w->y1 + half)) return w;
    } else if (w->orientation == kWireVertical) {
      int half = View().gGridStep.x / 2;
      if (PointInBox(cx, cy, w->x1 - half, w->y1, w->x1 + half, w->y2)) return w;
    }
  }
  return nullptr;
}

int SelectWire(WireRecord* wire) {
  return SelectRecord(Wires(), wire, [](const WireRecord* w) { CurrentObjectRedrawer().RedrawWire(w); });
}

void UnselectWire() {
  UnselectRecord(
      Wires(), [](const WireRecord*) { return View().gDrawColours.wires; },
      [](const WireRecord* w) { CurrentObjectRedrawer().RedrawWire(w); });
}

// ---- Splitting ----

int SplitWireAt(WireRecord* wire, int x, int y) {
  WireRecord* piece = NewWire();
  if (!piece) return 0;
  // Copied before the wire is shortened, since the piece takes its far end from it.
  CopyWire(piece, wire);
  piece->colour = View().gDrawColours.wires;
  piece->selected = 0;
  piece->owner = Doc().gCurrentCircuit;
  piece->label = nullptr;
  piece->x1 = x;
  piece->y1 = y;
  wire->x2 = x;
  wire->y2 = y;
  SetWireDelta(wire);
  SetWireDelta(piece);
  return 1;
}

void SplitWiresAtPin(int x, int y) {
  WireRecord* w = Doc().gWireListHead;
  // New pieces go to the end of the list; they start at the point, so they
  // never hold it strictly inside.
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next)
    if (w->owner == Doc().gCurrentCircuit && PointOnWire(x, y, w) == 2) SplitWireAt(w, x, y);
  // The pieces start without a label, so labels are assigned once after all the splits.
  AssignAllLabels();
}

void SplitWiresAtJunctions() {
  const JunctionRecord* dot = Doc().gJunctionListHead;
  for (int d = 0; dot && d < Doc().gJunctionCount; ++d, dot = dot->next) {
    // The list is walked afresh for each dot, so pieces cut at earlier dots are cut again: 0..100
    // with dots at 30 and 70 ends as 0..30, 30..70 and 70..100.
    WireRecord* w = Doc().gWireListHead;
    for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next)
      if (w->owner == Doc().gCurrentCircuit && PointOnWire(dot->x, dot->y, w) == 2) SplitWireAt(w, dot->x, dot->y);
  }
  AssignAllLabels();
}

// Deletes the wire that runs exactly from one pin of a two-pin part to the other, which the part
// would otherwise leave shorted. The pins must be on opposite sides and share an x or a y. Returns
// 0 when no such wire exists.
int RemoveWireAcrossPart(PartRecord* part) {
  if (!part || !part->symbol || part->symbol->pinCount != 2 || Doc().gWireCount <= 0) return 0;
  PinGeometry a;
  PinGeometry b;
  GetPinGeometry(part, 0, &a);
  GetPinGeometry(part, 1, &b);
  bool topBottom = (a.side == 1 && b.side == 3) || (a.side == 3 && b.side == 1);
  bool leftRight = (a.side == 2 && b.side == 4) || (a.side == 4 && b.side == 2);
  if (!topBottom && !leftRight) return 0;
  int orientation;
  if (a.x == b.x)
    orientation = kWireVertical;
  else if (a.y == b.y)
    orientation = kWireHorizontal;
  else
    return 0;
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next) {
    if (w->owner != Doc().gCurrentCircuit || w->orientation != orientation) continue;
    // The pins may come in either order, so both directions are compared.
    bool forward = PointEqual(w->x1, w->y1, a.x, a.y) && PointEqual(w->x2, w->y2, b.x, b.y);
    bool backward = PointEqual(w->x1, w->y1, b.x, b.y) && PointEqual(w->x2, w->y2, a.x, a.y);
    if (forward || backward) return DeleteWire(w);
  }
  return 0;
}

// ---- Merging ----

void MergeWires() {
  int removed = 0;
  WireRecord* a = Doc().gWireListHead;
  for (int i = 0; a && i < Doc().gWireCount; ++i, a = a->next) {
    // After each join the scan restarts behind a, because b is gone and the longer a may now reach
    // wires it missed before. Only wires after a are deleted, so a itself stays valid.
    bool again = true;
    while (again) {
      again = false;
      WireRecord* b = a->next;
      for (int k = 0; b && k < Doc().gWireCount; ++k, b = b->next) {
        if (b->owner != a->owner || b->orientation != a->orientation) continue;
        // A wire lying wholly within a adds nothing to it and is simply deleted.
        if (b->x1 >= a->x1 && b->y1 >= a->y1 && b->x2 <= a->x2 && b->y2 <= a->y2) {
          DeleteWire(b);
          ++removed;
          again = true;
          break;
        }
        int px;
        int py;
        int code = ClassifyWirePair(a, b, &px, &py);
        // A shared end with a junction dot keeps the two wires apart, but a real overlap is joined
        // regardless.
        if (code == kWiresOverlap || (code == kWiresShareEnd && !JunctionAtPoint(px, py))) {
          // Taking the smaller first end and larger second end keeps the ends in order, which the
          // containment test above needs: 0..10 and 10..20 become 0..20.
          a->x1 = Min(a->x1, b->x1);
          a->y1 = Min(a->y1, b->y1);
          a->x2 = Max(a->x2, b->x2);
          a->y2 = Max(a->y2, b->y2);
          SetWireDelta(a);
          // The label of a wins; b's is taken only when a has none, and before b is freed.
          if (!a->label) a->label = b->label;
          DeleteWire(b);
          ++removed;
          again = true;
          break;
        }
      }
    }
  }
  if (removed > 0) MarkModified();
}

// ---- Image ----

void WriteWireImage(qv::ByteWriter& out, const WireRecord& wire) {
  out.I32(wire.orientation);
  out.I32(wire.x1);
  out.I32(wire.y1);
  out.I32(wire.x2);
  out.I32(wire.y2);
  out.I32(wire.dx);
  out.I32(wire.dy);
  out.I32(wire.colour);
  out.I32(wire.selected);
  out.I32(wire.disabled);
  out.I32(wire.rubberBand);
  out.I32(wire.node);
  out.I32(wire.label ? wire.label->fileIndex : -1);
  out.I32(wire.owner ? wire.owner->index : 0);
  out.I32(0);
}

bool ReadWireImage(qv::ByteReader& in, WireRecord* wire, std::int32_t* labelIndex, std::int32_t* ownerIndex) {
  wire->orientation = in.I32();
  wire->x1 = in.I32();
  wire->y1 = in.I32();
  wire->x2 = in.I32();
  wire->y2 = in.I32();
  wire->dx = in.I32();
  wire->dy = in.I32();
  wire->colour = in.I32();
  wire->selected = in.I32();
  wire->disabled = in.I32();
  wire->rubberBand = in.I32();
  wire->node = in.I32();
  *labelIndex = in.I32();
  *ownerIndex = in.I32();
  // The last value is read only to move past the full image, so the next record starts in the
  // right place.
  in.I32();
  wire->label = nullptr;
  wire->owner = nullptr;
  wire->next = nullptr;
  // Success is tested once after all the reads, so callers must check the result before they use
  // the two indexes.
  return in.ok();
}
