// Wires: horizontal or vertical segments of a page. A drawn wire with a bend
// is kept as two wires.
//
// The current page's wires form one list (gWireListHead, schematic_state.h) in
// the order they were made; every loop over it stops after gWireCount wires.
// The schematic file and the private clipboard store WireRecord as a 60-byte
// 32-bit little-endian image in which the node label and the owner are
// replaced by the label's file index (-1 for none) and the circuit's index.
#pragma once

#include <cstdint>

#include "common/byte_codec.h"

struct NodeLabelRecord;
struct PartRecord;
struct SchematicDocument;
struct SubcktRecord;

enum WireOrientation { kWireHorizontal = 1, kWireVertical = 2 };

// The list link, circuit, label, marks and colour come first: the walks of
// a page's wires read or write those of every wire and the ends of most,
// and keep to one cache line of most wires that way.
struct WireRecord {
  WireRecord* next;
  SubcktRecord* owner;
  NodeLabelRecord* label;
  std::int32_t disabled;    // left out of node numbering and the netlist
  std::int32_t selected;
  std::int32_t colour;
  std::int32_t orientation;
  std::int32_t x1;  // first end: the smaller x and y
  std::int32_t y1;
  std::int32_t x2;
  std::int32_t y2;
  std::int32_t node;        // node number given by AssignWireNodes
  std::int32_t rubberBand;  // working mark of the wire drag, 0 outside one
  std::int32_t dx;  // x2 - x1 of a horizontal wire, else 0
  std::int32_t dy;  // y2 - y1 of a vertical wire, else 0
};

constexpr std::size_t kWireRecordSize = 60;

// Records and the list of the current page.
WireRecord* InitWire(WireRecord* wire);
// A new wire appended to the list, owned by gCurrentCircuit; null when out
// of memory.
WireRecord* NewWire();
// Unlinks and frees the wire; 0 when it is null or not in the list.
int DeleteWire(WireRecord* wire);
int DeleteWire(SchematicDocument& document, WireRecord* wire);
// DeleteWire, and the current circuit's node table must be rebuilt.
int DeleteWireUpdateCircuit(WireRecord* wire);
int DeleteWireUpdateCircuit(SchematicDocument& document, WireRecord* wire);
void FreeWireList();
void SetWireDelta(WireRecord* wire);
int WireHasLength(const WireRecord* wire);
// Deletes every wire of the list without length (run after a file was read
// and before node tables are built).
void DeleteNullWires();
void DeleteNullWires(SchematicDocument& document);
// Copies geometry, colour, selected flag, rubber-band mark and node; the
// target keeps its label, owner and next link and ends enabled.
void CopyWire(WireRecord* target, const WireRecord* source);

// Arrays and chains (undo snapshots, the paste buffer).
WireRecord* SnapshotWireList(int* outCount);
int RestoreWireList(const WireRecord* array, int count);
void FreeWireArray(WireRecord* array);
void FreeWireChain(WireRecord* first, int* countVariable);
WireRecord* CopyWireList(int* outCount, const WireRecord* first, int n);

// Finding, selecting, drawing.
WireRecord* FindWireAtCursor();
int SelectWire(WireRecord* wire);
void UnselectWire();

// Splitting, and the wire a two-pin part replaces.
int SplitWireAt(WireRecord* wire, int x, int y);
void SplitWiresAtPin(int x, int y);
void SplitWiresAtJunctions();
int RemoveWireAcrossPart(PartRecord* part);

// Joins wires of the page that continue each other (same circuit, same
// orientation, overlapping, or sharing an end without a junction dot).
void MergeWires();

// The 60-byte image. Reading leaves label, owner and next null and hands
// back the stored label and owner indexes.
void WriteWireImage(qv::ByteWriter& out, const WireRecord& wire);
bool ReadWireImage(qv::ByteReader& in, WireRecord* wire, std::int32_t* labelIndex, std::int32_t* ownerIndex);
