#include "schematic/model/junctions.h"

#include "common/draw_target.h"
#include "schematic/model/memory.h"
#include "schematic/model/model_globals.h"
#include "schematic/model/subckt_records.h"
#include "schematic/shell/shell_globals.h"
#include "schematic/symbols/drawing_context.h"
#include "schematic/symbols/part_drawing.h"
#include "schematic/symbols/symbols_globals.h"

namespace {

void Append(JunctionRecord* dot) {
  if (gJunctionListTail)
    gJunctionListTail->next = dot;
  else
    gJunctionListHead = dot;
  gJunctionListTail = dot;
  ++gJunctionCount;
}

JunctionRecord* Initialised(JunctionRecord* dot) {
  *dot = JunctionRecord{};
  dot->colour = gDrawColours.junctions;
  return dot;
}

}  // namespace

JunctionRecord* NewJunction() {
  auto* dot = static_cast<JunctionRecord*>(MemAlloc(sizeof(JunctionRecord)));
  if (!dot) return nullptr;
  Initialised(dot);
  Append(dot);
  return dot;
}

int DeleteJunction(JunctionRecord* dot) {
  if (!dot) return 0;
  JunctionRecord* previous = nullptr;
  JunctionRecord* d = gJunctionListHead;
  for (int i = 0; d && i < gJunctionCount; ++i, previous = d, d = d->next) {
    if (d != dot) continue;
    if (previous)
      previous->next = d->next;
    else
      gJunctionListHead = d->next;
    if (gJunctionListTail == d) gJunctionListTail = previous;
    --gJunctionCount;
    if (gJunctionCount == 0) gJunctionListHead = gJunctionListTail = nullptr;
    if (gSelectedJunction == d) gSelectedJunction = nullptr;
    MemFree(d);
    return 1;
  }
  return 0;
}

int DeleteJunctionUpdateCircuit(JunctionRecord* dot) {
  int deleted = DeleteJunction(dot);
  if (gCurrentCircuit) gCurrentCircuit->rebuildNodes = 1;
  return deleted;
}

void FreeJunctionList() {
  JunctionRecord* d = gJunctionListHead;
  for (int i = 0; d && i < gJunctionCount; ++i) {
    JunctionRecord* next = d->next;
    MemFree(d);
    d = next;
  }
  gJunctionListHead = gJunctionListTail = nullptr;
  gJunctionCount = 0;
  gSelectedJunction = nullptr;
}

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
  int s = gSymbolScale;
  JunctionRecord* d = gJunctionListHead;
  for (int i = 0; d && i < gJunctionCount; ++i, d = d->next) {
    if (d->x + s * d->boxX1 <= gCursorPoint.x && gCursorPoint.x <= d->x + s * d->boxX2 &&
        d->y + s * d->boxY1 <= gCursorPoint.y && gCursorPoint.y <= d->y + s * d->boxY2)
      return d;
  }
  return nullptr;
}

int SelectJunction(JunctionRecord* dot) {
  if (!dot) return 0;
  dot->selected = 1;
  dot->colour = gDrawColours.highlight;
  RedrawJunction(dot);
  gSelectedJunction = dot;
  return 1;
}

void UnselectJunction() {
  JunctionRecord* dot = gSelectedJunction;
  if (!dot) return;
  dot->selected = 0;
  dot->colour = gDrawColours.junctions;
  RedrawJunction(dot);
  gSelectedJunction = nullptr;
}

void DrawJunction(int x, int y, int colour) {
  if (!gDrawDC) return;
  int r;
  SchematicToDeviceDX(kJunctionRadius * gSymbolScale, &r);
  if (r < 1) r = 1;
  int dx;
  int dy;
  SchematicToDevice(x, y, &dx, &dy);
  qv::BrushSpec previous = gDrawDC->Brush();
  SetPen(0, ScalePenWidth(1), colour);
  if (r == 1) {
    gDrawDC->SetBrush({qv::BrushStyle::Null, previous.colour});
    gDrawDC->DrawRectangle({dx - 1, dy - 1, dx + 1, dy + 1});
  } else {
    gDrawDC->SetBrush({qv::BrushStyle::Solid, GetDrawColour(colour)});
    DrawDot(dx, dy, r);
  }
  gDrawDC->SetBrush(previous);
}

void RedrawJunction(const JunctionRecord* dot) {
  if (!AcquireDrawingDC()) return;
  DrawJunction(dot->x, dot->y, dot->colour);
  ReleaseDrawingDC();
}

JunctionRecord* SnapshotJunctionList(int* outCount) {
  *outCount = 0;
  if (gJunctionCount <= 0 || !gJunctionListHead) return nullptr;
  auto* array =
      static_cast<JunctionRecord*>(MemAlloc(static_cast<std::size_t>(gJunctionCount) * sizeof(JunctionRecord)));
  if (!array) {
    *outCount = -1;
    return nullptr;
  }
  const JunctionRecord* d = gJunctionListHead;
  int n = 0;
  for (; d && n < gJunctionCount; ++n, d = d->next) {
    Initialised(&array[n]);
    CopyJunction(&array[n], d);
    array[n].colour = gDrawColours.junctions;
    array[n].selected = 0;
    array[n].owner = d->owner;
  }
  *outCount = n;
  return array;
}

int RestoreJunctionList(const JunctionRecord* array, int count) {
  for (int i = 0; i < count; ++i) {
    JunctionRecord* dot = NewJunction();
    if (!dot) return 0;
    CopyJunction(dot, &array[i]);
    dot->owner = array[i].owner;
  }
  return 1;
}

void FreeJunctionArray(JunctionRecord* array) { MemFree(array); }

void FreeJunctionChain(JunctionRecord* first, int* countVariable) {
  JunctionRecord* d = first;
  for (int i = 0; d && i < *countVariable; ++i) {
    JunctionRecord* next = d->next;
    MemFree(d);
    d = next;
  }
  *countVariable = 0;
}

JunctionRecord* CopyJunctionList(int* outCount, const JunctionRecord* first, int n) {
  *outCount = 0;
  JunctionRecord* head = nullptr;
  JunctionRecord* tail = nullptr;
  for (const JunctionRecord* d = first; d && *outCount < n; d = d->next) {
    auto* copy = static_cast<JunctionRecord*>(MemAlloc(sizeof(JunctionRecord)));
    if (!copy) break;
    Initialised(copy);
    CopyJunction(copy, d);
    copy->colour = gDrawColours.junctions;
    copy->selected = 0;
    copy->owner = d->owner;
    if (tail)
      tail->next = copy;
    else
      head = copy;
    tail = copy;
    ++*outCount;
  }
  return head;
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
  dot->rubberBandLink = nullptr;
  dot->owner = nullptr;
  dot->next = nullptr;
  return in.ok();
}
