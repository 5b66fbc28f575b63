/*
 * Keeps the connection dots of the current document by handing the list's head, tail, count and
 * selection to the shared record-list code. A new dot is allocated, cleared and appended;
 * snapshots, restored lists and copies go through CopyJunction, so they carry no owner until the
 * caller sets one. The image functions turn one dot into a fixed run of twelve 32-bit words and
 * back, with the owner as a circuit index.
 */
#include "schematic/model/junctions.h"

#include "common/draw_target.h"
#include "schematic/model/memory.h"
#include "schematic/model/object_redraw.h"
#include "schematic/model/record_list.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"

namespace {

// Built at each call, so the shared list code works on the document that Doc() gives at that
// moment.
RecordList<JunctionRecord> Junctions() {
  return {Doc().gJunctionListHead, Doc().gJunctionListTail, Doc().gJunctionCount, Doc().gSelectedJunction};
}

JunctionRecord* Initialised(JunctionRecord* dot) {
  *dot = JunctionRecord{};
  dot->colour = View().gDrawColours.junctions;
  return dot;
}

// Snapshots and pasted copies hold the dot unselected in its own colour.
void FillUnselectedCopy(JunctionRecord* copy, const JunctionRecord* source, int) {
  // Cleared first because CopyJunction does not write next, owner or rubberBandLink, which would
  // keep whatever the memory held.
  Initialised(copy);
  CopyJunction(copy, source);
  copy->colour = View().gDrawColours.junctions;
  copy->selected = 0;
}

}  // namespace

JunctionRecord* NewJunction() {
  auto* dot = static_cast<JunctionRecord*>(MemAlloc(sizeof(JunctionRecord)));
  if (!dot) return nullptr;
  Initialised(dot);
  AppendRecord(Junctions(), dot);
  return dot;
}

int DeleteJunction(JunctionRecord* dot) { return DeleteRecord(Junctions(), dot, MemFree); }

int DeleteJunctionUpdateCircuit(JunctionRecord* dot) {
  int deleted = DeleteJunction(dot);
  // Set whatever DeleteJunction returned.
  if (Doc().gCurrentCircuit) Doc().gCurrentCircuit->rebuildNodes = 1;
  return deleted;
}

void FreeJunctionList() { FreeRecordList(Junctions(), MemFree); }

void CopyJunction(JunctionRecord* target, const JunctionRecord* source) {
  target->x = source->x;
  target->y = source->y;
  target->boxX1 = source->boxX1;
  target->boxY1 = source->boxY1;
  target->boxX2 = source->boxX2;
  target->boxY2 = source->boxY2;
  target->colour = source->colour;
  target->selected = source->selected;
  target->disabled = 0;
}

JunctionRecord* FindJunctionAtCursor() {
  int s = Doc().gSymbolScale;
  JunctionRecord* d = Doc().gJunctionListHead;
  for (int i = 0; d && i < Doc().gJunctionCount; ++i, d = d->next) {
    // The edges count as hits: at scale 2 a dot at x 100 with a box of -3 to 3 is hit from 94 to
    // 106. Of overlapping dots the one earlier in the list wins.
    if (d->x + s * d->boxX1 <= View().gCursorPoint.x && View().gCursorPoint.x <= d->x + s * d->boxX2 &&
        d->y + s * d->boxY1 <= View().gCursorPoint.y && View().gCursorPoint.y <= d->y + s * d->boxY2)
      return d;
  }
  return nullptr;
}

int SelectJunction(JunctionRecord* dot) {
  return SelectRecord(Junctions(), dot, [](const JunctionRecord* d) { CurrentObjectRedrawer().RedrawJunction(d); });
}

void UnselectJunction() {
  UnselectRecord(
      Junctions(), [](const JunctionRecord*) { return View().gDrawColours.junctions; },
      [](const JunctionRecord* d) { CurrentObjectRedrawer().RedrawJunction(d); });
}

JunctionRecord* SnapshotJunctionList(int* outCount) {
  return SnapshotRecordList(Junctions(), outCount, FillUnselectedCopy);
}

int RestoreJunctionList(const JunctionRecord* array, int count) {
  return RestoreRecords(array, count, NewJunction,
                        [](JunctionRecord* dot, const JunctionRecord* saved, int) { CopyJunction(dot, saved); });
}

void FreeJunctionArray(JunctionRecord* array) { MemFree(array); }

void FreeJunctionChain(JunctionRecord* first, int* countVariable) { FreeRecordChain(first, countVariable, MemFree); }

JunctionRecord* CopyJunctionList(int* outCount, const JunctionRecord* first, int n) {
  return CopyRecordChain(outCount, first, n, FillUnselectedCopy);
}

void WriteJunctionImage(qv::ByteWriter& out, const JunctionRecord& dot) {
  out.I32(dot.x);
  out.I32(dot.y);
  out.I32(dot.boxX1);
  out.I32(dot.boxY1);
  out.I32(dot.boxX2);
  out.I32(dot.boxY2);
  out.I32(dot.colour);
  out.I32(dot.selected);
  out.I32(dot.disabled);
  // Pointers mean nothing outside the process: the link shrinks to a flag and next to 0. A dot
  // without an owner gives 0, just as a circuit of index 0 does.
  out.U32(dot.rubberBandLink ? 1 : 0);
  out.I32(dot.owner ? dot.owner->index : 0);
  out.U32(0);
}

bool ReadJunctionImage(qv::ByteReader& in, JunctionRecord* dot, std::int32_t* ownerIndex) {
  dot->x = in.I32();
  dot->y = in.I32();
  dot->boxX1 = in.I32();
  dot->boxY1 = in.I32();
  dot->boxX2 = in.I32();
  dot->boxY2 = in.I32();
  dot->colour = in.I32();
  dot->selected = in.I32();
  dot->disabled = in.I32();
  in.U32();
  *ownerIndex = in.I32();
  in.U32();
  // The caller finds the owner from ownerIndex. The fields are overwritten even when the result is
  // false.
  dot->rubberBandLink = nullptr;
  dot->owner = nullptr;
  dot->next = nullptr;
  return in.ok();
}
