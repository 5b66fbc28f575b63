/*
 * Keeps the current document's node labels as a counted linked list and takes them through
 * creation, selection, text editing, deletion, snapshot and byte image. Shared record-list helpers
 * do the linking on the list that Labels() describes. Wires and part pins hold plain pointers to
 * labels, so these must be redirected or cleared before a label is freed; snapshots and images use
 * file indexes in their place. Redrawing and text measuring go through the current object
 * redrawer, which may be the silent one.
 */
#include "schematic/model/node_labels.h"

#include <cstdio>
#include <cstring>

#include "common/draw_target.h"
#include "schematic/model/input_text_dialog.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/object_redraw.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/record_list.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/undo.h"
#include "schematic/model/wires.h"

namespace {

RecordList<NodeLabelRecord> Labels() { return {Doc().gLabelListHead, Doc().gLabelListTail, Doc().gLabelCount, Doc().gSelectedLabel}; }
}  // namespace

// A symbol scale of 2 and a vertical grid step of 5 give 10, so a label at y = 100 is hit from 90
// to 110.
int NodeLabelBandHeight() { return Doc().gSymbolScale * View().gGridStep.y; }

// Sets every field, because callers pass raw memory: a fresh allocation, a snapshot slot or a
// local variable. The file index -1 matches no lookup, as NodeLabelByIndex refuses negative
// numbers.
NodeLabelRecord* InitNodeLabel(NodeLabelRecord* label) {
  label->fileIndex = -1;
  std::memset(label->name, 0, sizeof label->name);
  label->width = 0;
  label->reserved = 0;
  label->x = label->y = 0;
  label->colour = View().gDrawColours.labels;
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
  AppendRecord(Labels(), label);
  return label;
}

// Does not look at wires or pins; pointers to the label must be gone before, as
// DeleteNodeLabelRefs arranges.
int DeleteNodeLabel(NodeLabelRecord* label) { return DeleteRecord(Labels(), label, MemFree); }

void FreeNodeLabelList() { FreeRecordList(Labels(), MemFree); }

void CopyNodeLabel(NodeLabelRecord* target, const NodeLabelRecord* source) {
  std::memcpy(target->name, source->name, sizeof target->name);
  target->x = source->x;
  target->y = source->y;
  target->width = source->width;
  target->colour = source->colour;
  target->selected = source->selected;
  target->disabled = 0;
}

// The redrawer measures a record, not a string, so the name goes into a temporary one and is cut
// to 31 characters. In the estimate, 4 characters at symbol scale 2 and reference size 10 give 4 *
// 2 * 10 / 2 = 40.
int NodeLabelWidth(const char* name) {
  NodeLabelRecord probe;
  InitNodeLabel(&probe);
  std::snprintf(probe.name, sizeof probe.name, "%s", name);
  int width = 0;
  if (CurrentObjectRedrawer().MeasureNodeLabel(&probe, &width)) return width;
  // Without a window the part font's average width stands in: half its
  // size per character.
  return static_cast<int>(std::strlen(probe.name)) * Doc().gSymbolScale * View().gFontState.referenceSize / 2;
}

// All four bounds are inclusive, and where labels overlap the first in list order wins. The stored
// width is used, so it has to be kept in step with the name.
NodeLabelRecord* FindNodeLabelAtCursor() {
  int h = NodeLabelBandHeight();
  NodeLabelRecord* l = Doc().gLabelListHead;
  for (int i = 0; l && i < Doc().gLabelCount; ++i, l = l->next)
    if (l->x <= View().gCursorPoint.x && View().gCursorPoint.x <= l->x + l->width && l->y - h <= View().gCursorPoint.y &&
        View().gCursorPoint.y <= l->y + h)
      return l;
  return nullptr;
}

int SelectNodeLabel(NodeLabelRecord* label) {
  return SelectRecord(Labels(), label, [](const NodeLabelRecord* l) { CurrentObjectRedrawer().RedrawNodeLabel(l); });
}

// Hands over the normal label colour, since a label may carry another one while it is selected.
void UnselectNodeLabel() {
  UnselectRecord(
      Labels(), [](const NodeLabelRecord*) { return View().gDrawColours.labels; },
      [](const NodeLabelRecord* l) { CurrentObjectRedrawer().RedrawNodeLabel(l); });
}

void ReplaceNodeLabelRefs(const NodeLabelRecord* oldLabel, NodeLabelRecord* newLabel) {
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next)
    if (w->label == oldLabel) w->label = newLabel;
  PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next) {
    // Without a node array or a symbol there are no pins to go through; the symbol's pin count is
    // the only bound for pinNodes.
    if (!part->pinNodes || !part->symbol) continue;
    for (int n = 0; n < part->symbol->pinCount; ++n)
      if (part->pinNodes[n].label == oldLabel) part->pinNodes[n].label = newLabel;
  }
}

void DeleteNodeLabelRefs(NodeLabelRecord* label) {
  // Must come before the delete, or wires and pins would keep pointing to freed memory.
  ReplaceNodeLabelRefs(label, nullptr);
  DeleteNodeLabel(label);
  if (Doc().gCurrentCircuit) Doc().gCurrentCircuit->rebuildNodes = 1;
}

// Compares the stored number, not the position in the list, so it finds only labels that were
// numbered by a snapshot or read with an index.
NodeLabelRecord* NodeLabelByIndex(int index) {
  if (index < 0 || index >= Doc().gLabelCount) return nullptr;
  NodeLabelRecord* l = Doc().gLabelListHead;
  for (int i = 0; l && i < Doc().gLabelCount; ++i, l = l->next)
    if (l->fileIndex == index) return l;
  return nullptr;
}

void EditNodeLabelText() {
  NodeLabelRecord* label = Doc().gSelectedLabel;
  if (!label) return;
  // The dialog works on a copy, so a cancelled or refused entry leaves the label as it was.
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
      // The hit test relies on the width, so it is measured again for the new name.
      label->width = NodeLabelWidth(label->name);
      // The circuit's nodes take their names from labels, so its numbering has to be redone.
      if (label->owner) label->owner->rebuildNodes = 1;
      MarkModified();
      UndoDropForUnrecordedEdit();
    }
  }
  UnselectNodeLabel();
  InvalidateSheet();
}

// Snapshots and copies number the labels in list order, in the copy and in
// the list alike: record images of wires and pins name a label by that number.
NodeLabelRecord* SnapshotNodeLabelList(int* outCount) {
  return SnapshotRecordList(Labels(), outCount, [](NodeLabelRecord* slot, NodeLabelRecord* l, int n) {
    // Colour, selected flag and owner are left at their initial values, so a label selected now is
    // unselected in the snapshot.
    InitNodeLabel(slot);
    std::memcpy(slot->name, l->name, sizeof slot->name);
    slot->x = l->x;
    slot->y = l->y;
    slot->width = l->width;
    slot->fileIndex = n;
    l->fileIndex = n;
  });
}

// Adds new labels to the current list. When outTable is given, entry i receives the label made
// from array[i], and it must have room for count pointers. Owners stay null for the caller to set.
int RestoreNodeLabelList(const NodeLabelRecord* array, int count, NodeLabelRecord** outTable) {
  auto fill = [outTable](NodeLabelRecord* label, const NodeLabelRecord* saved, int i) {
    CopyNodeLabel(label, saved);
    // CopyNodeLabel leaves the target's index alone, so the saved number is set here; references
    // by index depend on it.
    label->fileIndex = saved->fileIndex;
    if (outTable) outTable[i] = label;
  };
  return RestoreRecords(array, count, NewNodeLabel, fill);
}

void FreeNodeLabelArray(NodeLabelRecord* array) { MemFree(array); }

void FreeNodeLabelChain(NodeLabelRecord* first, int* countVariable) { FreeRecordChain(first, countVariable, MemFree); }

// The field order is the stored format: 4 + 32 + 7 * 4 + 4 + 4 = 72 bytes. The owner goes out as
// its index, 0 for none, and the next pointer as a zero word.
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

// The caller turns ownerIndex back into a pointer. Fields are filled even when the input runs
// short, so the result has to be checked before the label is used.
bool ReadNodeLabelImage(qv::ByteReader& in, NodeLabelRecord* label, std::int32_t* ownerIndex) {
  label->fileIndex = in.I32();
  in.Bytes(label->name, sizeof label->name);
  // The stored name may fill all 32 bytes; the last one is given up for the terminator.
  label->name[sizeof label->name - 1] = '\0';
  label->width = in.I32();
  label->reserved = in.I32();
  label->x = in.I32();
  label->y = in.I32();
  label->colour = in.I32();
  label->selected = in.I32();
  label->disabled = in.I32();
  *ownerIndex = in.I32();
  // Skips the word that stands for the next pointer, so that the whole 72-byte image is consumed.
  in.U32();
  label->owner = nullptr;
  label->next = nullptr;
  return in.ok();
}
