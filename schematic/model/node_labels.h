// Node labels: they give a node its name. Wires and part pins point to the
// label assigned to them; the netlist names the node after it.
//
// The schematic file and the private clipboard store NodeLabelRecord as a
// 72-byte 32-bit little-endian image; the owner is replaced by the circuit's
// index, and wires and pins refer to labels by the labels' file indexes.
#pragma once

#include <cstdint>

#include "common/byte_codec.h"

struct SubcktRecord;

// A node name holds at most this many characters (the record's field is 32).
constexpr int kNodeLabelNameLength = 31;

struct NodeLabelRecord {
  std::int32_t fileIndex;  // position in the page's list when written or snapshot; -1 when new
  char name[32];
  std::int32_t width;      // of the name in schematic units
  std::int32_t reserved;
  std::int32_t x;          // left end of the name's base line
  std::int32_t y;
  std::int32_t colour;     // 3 while the label is placed or moved
  std::int32_t selected;
  std::int32_t disabled;
  SubcktRecord* owner;
  NodeLabelRecord* next;
};

constexpr std::size_t kNodeLabelRecordSize = 72;

NodeLabelRecord* InitNodeLabel(NodeLabelRecord* label);
// A new initialised label appended to the list; the caller sets name,
// position, width and owner. Null when out of memory.
NodeLabelRecord* NewNodeLabel();
int DeleteNodeLabel(NodeLabelRecord* label);
void FreeNodeLabelList();
// Copies name, position, width, colour and selected flag; the target keeps
// its index, reserved word, owner and next and ends enabled.
void CopyNodeLabel(NodeLabelRecord* target, const NodeLabelRecord* source);

// The width a name takes on the sheet, schematic units: measured on the
// drawing window, estimated from the font size when there is none.
int NodeLabelWidth(const char* name);
// The label's band reaches one grid step (times the symbol scale) above and
// below its base line.
int NodeLabelBandHeight();
NodeLabelRecord* FindNodeLabelAtCursor();
int SelectNodeLabel(NodeLabelRecord* label);
void UnselectNodeLabel();

// Every wire and pin of the current page pointing to oldLabel points to
// newLabel (null: to none) afterwards.
void ReplaceNodeLabelRefs(const NodeLabelRecord* oldLabel, NodeLabelRecord* newLabel);
void DeleteNodeLabelRefs(NodeLabelRecord* label);
// The label whose file index is index; null for an index outside
// 0..gLabelCount-1 or no match.
NodeLabelRecord* NodeLabelByIndex(int index);
// Edit > Label Text on the selected label.
void EditNodeLabelText();

NodeLabelRecord* SnapshotNodeLabelList(int* outCount);
int RestoreNodeLabelList(const NodeLabelRecord* array, int count, NodeLabelRecord** outTable);
void FreeNodeLabelArray(NodeLabelRecord* array);
void FreeNodeLabelChain(NodeLabelRecord* first, int* countVariable);

void WriteNodeLabelImage(qv::ByteWriter& out, const NodeLabelRecord& label);
bool ReadNodeLabelImage(qv::ByteReader& in, NodeLabelRecord* label, std::int32_t* ownerIndex);
