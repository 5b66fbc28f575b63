// Parts: placed instances of symbols on a page.
//
// A PartRecord carries its symbol, reference, value, texts, position,
// orientation, pin-to-node table and attributes. The current page's parts
// form one singly linked list (gPartListHead, in insertion order, see
// schematic_state.h); every loop over it stops after gPartCount parts. The
// schematic file and the private clipboard store PartRecord (280 bytes) and
// PartAttribute (24 bytes) as 32-bit little-endian images.
#pragma once

#include <cstdint>

#include "common/byte_codec.h"
#include "schematic/model/symbol_records.h"

struct LibraryLink;
struct NodeLabelRecord;
struct SchematicDocument;
struct SubcktRecord;

struct PinNodeEntry {
  std::int32_t node;        // -1: none
  NodeLabelRecord* label;   // label attached to the pin, or null
};

struct PartAttribute {
  std::int32_t code;
  double value;
  char* text;
};

// The fields the walks of a page's parts read and write (the list link,
// circuit, symbol, marks, colour, position and reference, in the first 88
// bytes, the orientation after them) come first, so that a walk touches one
// or two cache lines of a record instead of four to six: a compile walks
// each page's list a few dozen times. The file image keeps its own order
// (ReadPartImage, WritePartImage).
struct PartRecord {
  PartRecord* next;
  SubcktRecord* owner;
  SymbolRecord* symbol;
  PinNodeEntry* pinNodes;
  std::int32_t selected;
  std::int32_t disabled;
  std::int32_t colour;
  std::int32_t x;
  std::int32_t y;
  std::int32_t orientCount;
  char reference[32];
  std::int32_t orientOps[8];
  float scale;
  std::int32_t attributeCount;
  PartAttribute* attributes;
  char* netlistTemplate;
  char* secondTemplate;  // layout template / append file
  LibraryLink* modelLink;
  SchBox box;  // relative to the position, after symbol scale and orientation
  char deviceLetter[4];
  std::int32_t reserved;
  char name[32];  // reserved: kept empty and stored unchanged
  char value[64];
  char* paramLines[4];
  std::int32_t showFlags[4];
};

constexpr std::size_t kPartRecordSize = 280;
constexpr std::size_t kPartAttributeSize = 24;
constexpr int kMinPartAttributes = 21;

// Records and the list of the current page.
PartRecord* InitPart(PartRecord* part);
PartRecord* NewPart();
void ClearPart(PartRecord* part);
int DeletePart(PartRecord* part);
// DeletePart of the part that follows previous in the list (previous null:
// the head), without searching for it.
void DeletePartAfter(PartRecord* previous, PartRecord* part);
void FreePartList();
int CopyPart(PartRecord* target, const PartRecord* source);
int AllocPartAttributes(PartRecord* part, int count);
void FreePartAttributes(PartRecord* part);
void ClearPartPinNodes(PartRecord* part);
void ResetPartPinNodes(PartRecord* part);
void DeletePartUpdateCircuit(PartRecord* part);
// An I/O pin part of the circuit being edited was deleted or edited: the
// block's symbol is made again when the subcircuit is closed.
void MarkPinPartChanged(const PartRecord* part);

// Arrays and chains (undo snapshots, the paste buffer).
PartRecord* SnapshotPartList(int* outCount);
int RestorePartList(const PartRecord* array, int count);
void FreePartArray(PartRecord* array, int count);
void FreePartChain(PartRecord* first, int* countVariable);

// Finding and selecting.
PartRecord* FindPartAtCursor();
void SelectPart(PartRecord* part);
void UnselectPart();
PartRecord* FindPartByReference(const char* reference, const SubcktRecord* circuit);
int PartPrefixMatches(const PartRecord* part, const char* letterText);

// Symbol changes over all pages.
void ResetPinNodesForSymbol(const SymbolRecord* symbol);
void ReplacePartSymbol(SchematicDocument& document, const SymbolRecord* oldSymbol, SymbolRecord* newSymbol);
void UpdatePartsOfSymbol(const SymbolRecord* symbol, SymbolRecord* newSymbol);
void ChangePartSymbolData(PartRecord* part, SymbolRecord* newSymbol);

// Part description text: "symbol,reference,value,par1,par2,par3,par4".
int CutPartName(char* name);
int ParsePartDescription(const char* text, PartRecord* part, char* symbolNameOut);

// Power rails.
void UpdateMatchingPowerRails(PartRecord* changedRail);

// Symbol scale (gSymbolScale, 1 or 2): symbol units to sheet units.
void ScaleBySymbolScale(std::int32_t* value);
void ScalePointBySymbolScale(std::int32_t* x, std::int32_t* y);

// Record images (pointer slots hold 1 when set, 0 when null).
struct PartImageSlots {
  bool symbol = false;
  bool paramLines[4] = {false, false, false, false};
  bool pinNodes = false;
  bool attributes = false;
  bool netlistTemplate = false;
  bool secondTemplate = false;
  bool modelLink = false;
  bool owner = false;
};
void WritePartImage(qv::ByteWriter& out, const PartRecord& part);
bool ReadPartImage(qv::ByteReader& in, PartRecord* part, PartImageSlots* slots);
void WritePartAttributeImage(qv::ByteWriter& out, const PartAttribute& attribute);
bool ReadPartAttributeImage(qv::ByteReader& in, PartAttribute* attribute, bool* hasText);
