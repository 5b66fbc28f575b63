// Junction dots: they mark points where wires are connected. Without one,
// crossing wires stay apart and touching collinear wires are merged.
//
// The schematic file and the private clipboard store JunctionRecord as a
// 48-byte 32-bit little-endian image; the owner is replaced by the circuit's
// index.
#pragma once

#include <cstdint>

#include "common/byte_codec.h"

struct SubcktRecord;

// Radius of a dot in schematic units before the symbol scale.
constexpr int kJunctionRadius = 3;

// The list link, circuit, marks and position come first: the walks of a
// page's dots read those of every dot.
struct JunctionRecord {
  JunctionRecord* next;
  SubcktRecord* owner;
  std::int32_t selected;
  std::int32_t disabled;  // ignored by connection tests
  std::int32_t colour;
  std::int32_t x;
  std::int32_t y;
  std::int32_t boxX1;  // hit box relative to the position, times the symbol scale
  std::int32_t boxY1;
  std::int32_t boxX2;
  std::int32_t boxY2;
  JunctionRecord* rubberBandLink;  // working link of the wire drag
};

constexpr std::size_t kJunctionRecordSize = 48;

// A new dot at 0, 0 with an empty box, appended; the caller sets position,
// box (-3, -3, 3, 3) and owner. Null when out of memory.
JunctionRecord* NewJunction();
int DeleteJunction(JunctionRecord* dot);
int DeleteJunctionUpdateCircuit(JunctionRecord* dot);
void FreeJunctionList();
// Copies position, box, colour and selected flag; the target keeps its
// link, owner and next and ends enabled.
void CopyJunction(JunctionRecord* target, const JunctionRecord* source);

JunctionRecord* FindJunctionAtCursor();
int SelectJunction(JunctionRecord* dot);
void UnselectJunction();

JunctionRecord* SnapshotJunctionList(int* outCount);
int RestoreJunctionList(const JunctionRecord* array, int count);
void FreeJunctionArray(JunctionRecord* array);
void FreeJunctionChain(JunctionRecord* first, int* countVariable);
JunctionRecord* CopyJunctionList(int* outCount, const JunctionRecord* first, int n);

void WriteJunctionImage(qv::ByteWriter& out, const JunctionRecord& dot);
bool ReadJunctionImage(qv::ByteReader& in, JunctionRecord* dot, std::int32_t* ownerIndex);
