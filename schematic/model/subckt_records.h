// Circuit records: the top-level circuit of a page and its subcircuit blocks.
//
// Every page holds a list of circuit records (gSubcktListHead,
// schematic_state.h); the first is the page's top-level circuit, every further
// record a subcircuit block. Every object of a page points to the circuit
// that owns it, and that owner alone decides membership. The record also
// carries the reference counters of its parts, its pins, parameters,
// description, symbol settings and node table.
//
// The schematic file and the private clipboard store SubcktRecord as a
// 252-byte and SubcktParam as a 24-byte 32-bit little-endian image.
#pragma once

#include <cstdint>

#include "common/byte_codec.h"

struct NodeRecord;
struct PartRecord;
struct SymbolGenSettings;
struct SymbolRecord;

struct SubcktParam {
  char name[16];  // at most 15 characters
  float defaultValue;
  char* description;  // optional, owned
};

struct SubcktRecord {
  std::int32_t index;  // position in the page's list (0 = top-level circuit), -1 when new
  char* description;   // optional, owned
  char name[32];
  char reserved1[32];
  std::int32_t pinCount;
  PartRecord** pins;  // the circuit's I/O pin parts in pin order (not owned)
  std::int32_t paramCount;
  SubcktParam* params;
  std::int32_t referenceCounters[26];  // highest reference number per prefix letter
  std::int32_t areaX1;  // block area, all four 0 = no area
  std::int32_t areaY1;
  std::int32_t areaX2;
  std::int32_t areaY2;
  std::int32_t drawBorder;
  std::int32_t firstNode;
  std::int32_t nodeCapacity;
  std::int32_t nodeCount;
  NodeRecord* nodeTable;  // owned
  std::int32_t rebuildNodes;
  std::int32_t autoSymbol;
  std::int32_t reserved2;
  SymbolGenSettings* symbolSettings;  // owned, with its pin definitions
  SymbolRecord* symbol;               // an entry of the symbols-in-use table, not owned
  SubcktRecord* next;
  // Set on a block whose members a selection took in: a move of the
  // selection measures that block's area again. Not part of the record image.
  std::int32_t moveMark;
};

constexpr std::size_t kSubcktRecordSize = 252;
constexpr std::size_t kSubcktParamSize = 24;
constexpr int kMaxSubcktParams = 50;

// Records and the current page's list.
SubcktRecord* InitSubckt(SubcktRecord* record);
// A new initialised record appended to the list; null when out of memory.
SubcktRecord* NewSubckt();
// Frees what the record owns, then InitSubckt.
void ClearSubckt(SubcktRecord* record);
// Unlinks and frees the record (not the objects it owns); 0 when it is not
// in the list.
int DeleteSubckt(SubcktRecord* record);
void FreeSubcktList();
// Starts the page's list again with one top-level circuit, which becomes
// the current circuit; 0 when out of memory.
int NewTopLevelCircuit();
// Copies a record into an initialised one (settings and symbol shared; no
// node table, rebuild flag, reserved fields or next link).
void CopySubckt(SubcktRecord* destination, const SubcktRecord* source);
SubcktRecord* SubcktByIndex(int n);
// Clears the move marks of the page's subcircuit blocks (the top-level
// circuit, first in the list, is left alone); the number that were set.
int ClearSubcktMarks();
// The first circuit of any page named so (case ignored), with its page
// index; null (page 0) when none.
SubcktRecord* FindSubcktByName(const char* name, int* outPage);
// Writes the list's head, tail and count into the current page's entry.
void StoreSubcktListInPage();

// Undo support.
SubcktRecord* SnapshotSubcktList(int* outCount, int* outCurrentSlot);
int RestoreSubcktList(SubcktRecord* array, int count, SubcktRecord** outTable);
void FreeSubcktChain(SubcktRecord* first, int* countVariable);
void FreeSubcktSnapshot(SubcktRecord* array, int count);

// Record images. Pointer slots hold 1 when their data follow the record in a
// file; the pin list and the node table are not stored (written as 0, read
// back empty). Reading ends the name fields inside their width.
struct SubcktImageSlots {
  bool description = false;
  bool params = false;
  bool symbolSettings = false;
  bool symbol = false;
};
void WriteSubcktImage(qv::ByteWriter& out, const SubcktRecord& record);
bool ReadSubcktImage(qv::ByteReader& in, SubcktRecord* record, SubcktImageSlots* slots);
void WriteSubcktParamImage(qv::ByteWriter& out, const SubcktParam& param);
bool ReadSubcktParamImage(qv::ByteReader& in, SubcktParam* param, bool* hasDescription);
