#include "schematic/model/node_labels.h"

#include <cstdio>
#include <cstring>

#include "common/draw_target.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/model_globals.h"
#include "schematic/model/part_records.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/wires.h"
#include "schematic/shell/input_text_dialog.h"
#include "schematic/shell/shell_globals.h"
#include "schematic/shell/shell_services.h"
#include "schematic/symbols/drawing_context.h"
#include "schematic/symbols/part_drawing.h"
#include "schematic/symbols/symbols_globals.h"

namespace {

void Append(NodeLabelRecord* label) {
  if (gLabelListTail)
    gLabelListTail->next = label;
  else
    gLabelListHead = label;
  gLabelListTail = label;
  ++gLabelCount;
}

// The label's band reaches one grid step (times the symbol scale) above and
// below its base line.
int BandHeight() { return gSymbolScale * gGridStep.y; }

}  // namespace

NodeLabelRecord* InitNodeLabel(NodeLabelRecord* label) {
  label->fileIndex = -1;
  std::memset(label->name, 0, sizeof label->name);
  label->width = 0;
  label->reserved = 0;
  label->x = label->y = 0;
  label->colour = gDrawColours.labels;
  label->selected = 0;
  label->disabled = 0;
  label->owner = nullptr;
  label->next = nullptr;
  return label;
}

NodeLabelRecord* NewNodeLabel() {
  auto* label = static_cast<NodeLabelRecord*>(MemAlloc(sizeof(NodeLabelRecord)));
  if (!label) return nullptr;
  InitNodeLabel(label);
  Append(label);
  return label;
}

int DeleteNodeLabel(NodeLabelRecord* label) {
  if (!label) return 0;
  NodeLabelRecord* previous = nullptr;
  NodeLabelRecord* l = gLabelListHead;
  for (int i = 0; l && i < gLabelCount; ++i, previous = l, l = l->next) {
    if (l != label) continue;
    if (previous)
      previous->next = l->next;
    else
      gLabelListHead = l->next;
    if (gLabelListTail == l) gLabelListTail = previous;
    --gLabelCount;
    if (gLabelCount == 0) gLabelListHead = gLabelListTail = nullptr;
    if (gSelectedLabel == l) gSelectedLabel = nullptr;
    MemFree(l);
    return 1;
  }
  return 0;
}

void FreeNodeLabelList() {
  NodeLabelRecord* l = gLabelListHead;
  for (int i = 0; l && i < gLabelCount; ++i) {
    NodeLabelRecord* next = l->next;
    MemFree(l);
    l = next;
  }
  gLabelListHead = gLabelListTail = nullptr;
  gLabelCount = 0;
  gSelectedLabel = nullptr;
}

void CopyNodeLabel(NodeLabelRecord* target, const NodeLabelRecord* source) {
  std::memcpy(target->name, source->name, sizeof target->name);
  target->x = source->x;
  target->y = source->y;
  target->width = source->width;
  target->colour = source->colour;
  target->selected = source->selected;
  target->disabled = 0;
}

void MeasureNodeLabel(const NodeLabelRecord* label, int* outWidth, int* outHeight) {
  *outWidth = 0;
  *outHeight = 0;
  if (!gDrawDC || !label->name[0]) return;
  ResetPartFont();
  qv::TextSize size = gDrawDC->TextExtent(label->name);
  *outWidth = size.width;
  *outHeight = size.height;
}

int NodeLabelWidth(const char* name) {
  NodeLabelRecord probe;
  InitNodeLabel(&probe);
  std::snprintf(probe.name, sizeof probe.name, "%s", name);
  int width = 0;
  if (AcquireDrawingDC()) {
    int w;
    int h;
    MeasureNodeLabel(&probe, &w, &h);
    DeviceToSchematicDX(w, &width);
    ReleaseDrawingDC();
    return width;
  }
  // Without a window the part font's average width stands in: half its
  // size per character.
  return static_cast<int>(std::strlen(probe.name)) * gSymbolScale * gFontState.referenceSize / 2;
}

NodeLabelRecord* FindNodeLabelAtCursor() {
  int h = BandHeight();
  NodeLabelRecord* l = gLabelListHead;
  for (int i = 0; l && i < gLabelCount; ++i, l = l->next)
    if (l->x <= gCursorPoint.x && gCursorPoint.x <= l->x + l->width && l->y - h <= gCursorPoint.y &&
        gCursorPoint.y <= l->y + h)
      return l;
  return nullptr;
}

int SelectNodeLabel(NodeLabelRecord* label) {
  if (!label) return 0;
  label->selected = 1;
  label->colour = gDrawColours.highlight;
  RedrawNodeLabel(label);
  gSelectedLabel = label;
  return 1;
}

void UnselectNodeLabel() {
  NodeLabelRecord* label = gSelectedLabel;
  if (!label) return;
  label->selected = 0;
  label->colour = gDrawColours.labels;
  RedrawNodeLabel(label);
  gSelectedLabel = nullptr;
}

void DrawNodeLabel(const NodeLabelRecord* label, int colour) {
  if (!gDrawDC) return;
  if (colour == 3) {
    int h = BandHeight();
    int left;
    int top;
    int right;
    int bottom;
    SchematicToDevice(label->x, label->y - h, &left, &top);
    SchematicToDevice(label->x + label->width, label->y + h, &right, &bottom);
    SetPen(2, ScalePenWidth(1), 3);
    qv::BrushSpec previous = gDrawDC->Brush();
    gDrawDC->SetBrush({qv::BrushStyle::Null, previous.colour});
    gDrawDC->DrawRectangle({left, top, right, bottom});
    gDrawDC->SetBrush(previous);
    return;
  }
  ResetPartFont();
  SetTextColour(colour);
  int dx;
  int dy;
  SchematicToDevice(label->x, label->y, &dx, &dy);
  gDrawDC->SetTextAlign(qv::TextHAlign::Left, qv::TextVAlign::Baseline);
  gDrawDC->DrawText(dx, dy, label->name);
}

void RedrawNodeLabel(const NodeLabelRecord* label) {
  if (!AcquireDrawingDC()) return;
  DrawNodeLabel(label, label->colour);
  ReleaseDrawingDC();
}

void ReplaceNodeLabelRefs(const NodeLabelRecord* oldLabel, NodeLabelRecord* newLabel) {
  WireRecord* w = gWireListHead;
  for (int i = 0; w && i < gWireCount; ++i, w = w->next)
    if (w->label == oldLabel) w->label = newLabel;
  PartRecord* part = gPartListHead;
  for (int i = 0; part && i < gPartCount; ++i, part = part->next) {
    if (!part->pinNodes || !part->symbol) continue;
    for (int n = 0; n < part->symbol->pinCount; ++n)
      if (part->pinNodes[n].label == oldLabel) part->pinNodes[n].label = newLabel;
  }
}

void DeleteNodeLabelRefs(NodeLabelRecord* label) {
  ReplaceNodeLabelRefs(label, nullptr);
  DeleteNodeLabel(label);
  if (gCurrentCircuit) gCurrentCircuit->rebuildNodes = 1;
}

NodeLabelRecord* NodeLabelByIndex(int index) {
  if (index < 0 || index >= gLabelCount) return nullptr;
  NodeLabelRecord* l = gLabelListHead;
  for (int i = 0; l && i < gLabelCount; ++i, l = l->next)
    if (l->fileIndex == index) return l;
  return nullptr;
}

void EditNodeLabelText() {
  NodeLabelRecord* label = gSelectedLabel;
  if (!label) return;
  char name[sizeof label->name];
  std::snprintf(name, sizeof name, "%s", label->name);
  // The name field holds 31 characters; a longer name would run into the
  // fields after it.
  int length = ShowInputTextDialog("Edit Label Text", "Enter node name:", name, sizeof name);
  if (length > 0) {
    if (std::strpbrk(name, " \t")) {
      // A blank in a node name would split it in the netlist.
      WarningBox("Spaces not allowed in node labels");
    } else {
      std::memcpy(label->name, name, sizeof label->name);
      label->width = NodeLabelWidth(label->name);
      if (label->owner) label->owner->rebuildNodes = 1;
      ++gModifiedCount;
    }
  }
  UnselectNodeLabel();
  InvalidateSheet();
}

NodeLabelRecord* SnapshotNodeLabelList(int* outCount) {
  *outCount = 0;
  if (gLabelCount <= 0 || !gLabelListHead) return nullptr;
  auto* array =
      static_cast<NodeLabelRecord*>(MemAlloc(static_cast<std::size_t>(gLabelCount) * sizeof(NodeLabelRecord)));
  if (!array) {
    *outCount = -1;
    return nullptr;
  }
  NodeLabelRecord* l = gLabelListHead;
  int n = 0;
  for (; l && n < gLabelCount; ++n, l = l->next) {
    InitNodeLabel(&array[n]);
    std::memcpy(array[n].name, l->name, sizeof array[n].name);
    array[n].x = l->x;
    array[n].y = l->y;
    array[n].width = l->width;
    array[n].owner = l->owner;
    array[n].fileIndex = n;
    l->fileIndex = n;
  }
  *outCount = n;
  return array;
}

int RestoreNodeLabelList(const NodeLabelRecord* array, int count, NodeLabelRecord** outTable) {
  for (int i = 0; i < count; ++i) {
    NodeLabelRecord* label = NewNodeLabel();
    if (!label) return 0;
    CopyNodeLabel(label, &array[i]);
    label->owner = array[i].owner;
    label->fileIndex = array[i].fileIndex;
    if (outTable) outTable[i] = label;
  }
  return 1;
}

void FreeNodeLabelArray(NodeLabelRecord* array) { MemFree(array); }

void FreeNodeLabelChain(NodeLabelRecord* first, int* countVariable) {
  NodeLabelRecord* l = first;
  for (int i = 0; l && i < *countVariable; ++i) {
    NodeLabelRecord* next = l->next;
    MemFree(l);
    l = next;
  }
  *countVariable = 0;
}

NodeLabelRecord* CopyNodeLabelList(int* outCount, NodeLabelRecord* first, int n) {
  *outCount = 0;
  NodeLabelRecord* head = nullptr;
  NodeLabelRecord* tail = nullptr;
  for (NodeLabelRecord* l = first; l && *outCount < n; l = l->next) {
    auto* copy = static_cast<NodeLabelRecord*>(MemAlloc(sizeof(NodeLabelRecord)));
    if (!copy) break;
    InitNodeLabel(copy);
    CopyNodeLabel(copy, l);
    copy->owner = l->owner;
    copy->fileIndex = *outCount;
    l->fileIndex = *outCount;
    if (tail)
      tail->next = copy;
    else
      head = copy;
    tail = copy;
    ++*outCount;
  }
  return head;
}

void WriteNodeLabelImage(qv::ByteWriter& out, const NodeLabelRecord& label) {
  out.I32(label.fileIndex);
  out.Bytes(label.name, sizeof label.name);
  out.I32(label.width);
  out.I32(label.reserved);
  out.I32(label.x);
  out.I32(label.y);
  out.I32(label.colour);
  out.I32(label.selected);
  out.I32(label.disabled);
  out.I32(label.owner ? label.owner->index : 0);
  out.U32(0);
}

bool ReadNodeLabelImage(qv::ByteReader& in, NodeLabelRecord* label, std::int32_t* ownerIndex) {
  label->fileIndex = in.I32();
  in.Bytes(label->name, sizeof label->name);
  label->name[sizeof label->name - 1] = '\0';
  label->width = in.I32();
  label->reserved = in.I32();
  label->x = in.I32();
  label->y = in.I32();
  label->colour = in.I32();
  label->selected = in.I32();
  label->disabled = in.I32();
  *ownerIndex = in.I32();
  in.U32();
  label->owner = nullptr;
  label->next = nullptr;
  return in.ok();
}
