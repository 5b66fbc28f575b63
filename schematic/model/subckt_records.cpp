/*
 * Keeps the current page's circuits as a linked list with the top-level circuit at its head, and
 * handles their allocation, copying, freeing and stored form. NewSubckt changes only the live
 * list, so its callers here finish with StoreSubcktListInPage to bring the page entry up to date.
 * For undo, SnapshotSubcktList copies the circuits behind the head into an array and
 * RestoreSubcktList appends them to the list again. The image functions write and read one fixed
 * field sequence in which pointers shrink to set-or-not flags.
 */
#include "schematic/model/subckt_records.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "schematic/model/memory.h"
#include "schematic/model/pages.h"
#include "schematic/model/reference_numbering.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/text_utils.h"

namespace {

// The record's next must already be null, as InitSubckt leaves it, because the record becomes the
// tail.
void Append(SubcktRecord* record) {
  if (Doc().gSubcktListTail)
    Doc().gSubcktListTail->next = record;
  else
    Doc().gSubcktListHead = record;
  Doc().gSubcktListTail = record;
  ++Doc().gSubcktCount;
}

// Does not unlink the record; the caller has to take it out of its list or be dropping the whole
// list.
void FreeRecord(SubcktRecord* record) {
  ClearSubckt(record);
  MemFree(record);
}

// The count must be that of the array, since each description is a separate allocation freed
// before it.
void FreeParams(SubcktParam* params, int count) {
  if (!params) return;
  for (int i = 0; i < count; ++i) MemFree(params[i].description);
  MemFree(params);
}

// An address means nothing in a file, so only 1 for set or 0 for null is written.
void WriteSlot(qv::ByteWriter& out, const void* pointer) { out.U32(pointer ? 1 : 0); }

// The last byte is overwritten, so a field of 32 bytes yields at most 31 characters.
void ReadName(qv::ByteReader& in, char* field, std::size_t width) {
  in.Bytes(field, width);
  field[width - 1] = '\0';
}

}  // namespace

// Overwrites the pointers without freeing them, so it is meant for raw memory or a record whose
// data has just been freed. The reserved fields are left alone.
SubcktRecord* InitSubckt(SubcktRecord* record) {
  // No lookup matches -1, because SubcktByIndex refuses negative numbers.
  record->index = -1;
  record->description = nullptr;
  std::memset(record->name, 0, sizeof record->name);
  record->pinCount = 0;
  record->pins = nullptr;
  record->paramCount = 0;
  record->params = nullptr;
  ClearReferenceCounters(record->referenceCounters);
  record->areaX1 = record->areaY1 = record->areaX2 = record->areaY2 = 0;
  record->drawBorder = 0;
  record->firstNode = 1;
  record->nodeCapacity = 0;
  record->nodeCount = 0;
  record->nodeTable = nullptr;
  record->rebuildNodes = 0;
  record->autoSymbol = 0;
  record->symbolSettings = nullptr;
  record->symbol = nullptr;
  record->next = nullptr;
  return record;
}

SubcktRecord* NewSubckt() {
  auto* record = static_cast<SubcktRecord*>(MemAlloc(sizeof(SubcktRecord)));
  if (!record) return nullptr;
  // A new record's reserved fields are zero; records read from a file keep
  // theirs.
  std::memset(record->reserved1, 0, sizeof record->reserved1);
  record->reserved2 = 0;
  InitSubckt(record);
  Append(record);
  return record;
}

// Frees what the record owns but not the record, which stays usable as an empty one. The symbol is
// not owned: its pointer is only dropped. The link to the next record is lost as well, so a walk
// must read next beforehand.
void ClearSubckt(SubcktRecord* record) {
  if (!record) return;
  MemFree(record->description);
  MemFree(record->pins);
  FreeParams(record->params, record->paramCount);
  MemFree(record->nodeTable);
  if (record->symbolSettings) {
    SymbolGenSettingsClear(record->symbolSettings);
    MemFree(record->symbolSettings);
  }
  InitSubckt(record);
}

void StoreSubcktListInPage() {
  // Without a valid current page there is no entry to update.
  if (Doc().gCurrentPage < 0 || Doc().gCurrentPage >= kMaxPages) return;
  PageEntry& e = Doc().gPageTable[Doc().gCurrentPage];
  e.circuitHead = Doc().gSubcktListHead;
  e.circuitTail = Doc().gSubcktListTail;
  e.circuitCount = Doc().gSubcktCount;
}

// Looks the record up in the live list first; one that is not there is left untouched and the
// answer is 0.
int DeleteSubckt(SubcktRecord* record) {
  if (!record) return 0;
  SubcktRecord* previous = nullptr;
  SubcktRecord* r = Doc().gSubcktListHead;
  for (int i = 0; r && i < Doc().gSubcktCount; ++i, previous = r, r = r->next) {
    if (r != record) continue;
    if (previous)
      previous->next = r->next;
    else
      Doc().gSubcktListHead = r->next;
    // Deleting the last record moves the tail back to its predecessor, or to null when it was the
    // only one.
    if (Doc().gSubcktListTail == r) Doc().gSubcktListTail = previous;
    --Doc().gSubcktCount;
    if (Doc().gSubcktCount == 0) Doc().gSubcktListHead = Doc().gSubcktListTail = nullptr;
    // The circuit being edited never points into freed memory.
    if (Doc().gCurrentCircuit == r) Doc().gCurrentCircuit = Doc().gSubcktListHead;
    FreeRecord(r);
    StoreSubcktListInPage();
    return 1;
  }
  return 0;
}

// Leaves no current circuit if that was in the list, unlike DeleteSubckt, which falls back to the
// head.
void FreeSubcktList() {
  SubcktRecord* r = Doc().gSubcktListHead;
  for (int i = 0; r && i < Doc().gSubcktCount; ++i) {
    SubcktRecord* next = r->next;
    if (Doc().gCurrentCircuit == r) Doc().gCurrentCircuit = nullptr;
    FreeRecord(r);
    r = next;
  }
  Doc().gSubcktListHead = Doc().gSubcktListTail = nullptr;
  Doc().gSubcktCount = 0;
  StoreSubcktListInPage();
}

int NewTopLevelCircuit() {
  FreeSubcktList();
  SubcktRecord* top = NewSubckt();
  // FreeSubcktList stored an empty list in the page entry; this replaces it with the new head and
  // a count of 1.
  StoreSubcktListInPage();
  if (!top) return 0;
  Doc().gCurrentCircuit = top;
  // The page's own first node replaces the default of 1 from InitSubckt.
  if (Doc().gCurrentPage >= 0 && Doc().gCurrentPage < kMaxPages) top->firstNode = Doc().gPageInfo[Doc().gCurrentPage].firstNode;
  return 1;
}

// The destination must own nothing yet, since its pointers are overwritten without being freed.
// Its next link, rebuild flag and reserved fields are not touched.
void CopySubckt(SubcktRecord* destination, const SubcktRecord* source) {
  destination->index = source->index;
  destination->description = DuplicateString(source->description);
  std::memcpy(destination->name, source->name, sizeof destination->name);
  destination->pinCount = 0;
  destination->pins = nullptr;
  if (source->pins && source->pinCount > 0) {
    auto size = static_cast<std::size_t>(source->pinCount) * sizeof(PartRecord*);
    destination->pins = static_cast<PartRecord**>(MemAlloc(size));
    if (destination->pins) {
      // The array is new but its entries point at the same parts as the source's.
      std::memcpy(destination->pins, source->pins, size);
      // The count is set only once the array exists, so a failed allocation leaves null with 0.
      destination->pinCount = source->pinCount;
    }
  }
  destination->paramCount = 0;
  destination->params = nullptr;
  if (source->params && source->paramCount > 0) {
    auto* params = static_cast<SubcktParam*>(MemAlloc(static_cast<std::size_t>(source->paramCount) * sizeof(SubcktParam)));
    if (params) {
      for (int i = 0; i < source->paramCount; ++i) {
        params[i] = source->params[i];
        // The assignment above copied the source's pointer; without a duplicate of its own, both
        // records would free the same text.
        params[i].description = DuplicateString(source->params[i].description);
      }
      destination->params = params;
      destination->paramCount = source->paramCount;
    }
  }
  std::memcpy(destination->referenceCounters, source->referenceCounters, sizeof destination->referenceCounters);
  destination->areaX1 = source->areaX1;
  destination->areaY1 = source->areaY1;
  destination->areaX2 = source->areaX2;
  destination->areaY2 = source->areaY2;
  destination->drawBorder = source->drawBorder;
  destination->firstNode = source->firstNode;
  destination->autoSymbol = source->autoSymbol;
  // Both records now share the settings, which ClearSubckt frees. A caller must give one of them
  // its own copy or clear one pointer, as the snapshot and restore functions do.
  destination->symbolSettings = source->symbolSettings;
  destination->symbol = source->symbol;
  destination->nodeCount = source->nodeCount;
  destination->nodeCapacity = 0;
  destination->nodeTable = nullptr;
}

// Returns how many marks were set; the head is skipped and keeps its mark.
int ClearSubcktMarks() {
  int cleared = 0;
  SubcktRecord* r = Doc().gSubcktListHead ? Doc().gSubcktListHead->next : nullptr;
  for (int i = 1; r && i < Doc().gSubcktCount; ++i, r = r->next) {
    if (r->moveMark) ++cleared;
    r->moveMark = 0;
  }
  return cleared;
}

// Goes by the stored index, not the list position. With 3 circuits only 0 to 2 are searched for.
SubcktRecord* SubcktByIndex(int n) {
  if (n < 0 || n >= Doc().gSubcktCount) return nullptr;
  SubcktRecord* r = Doc().gSubcktListHead;
  for (int i = 0; r && i < Doc().gSubcktCount; ++i, r = r->next)
    if (r->index == n) return r;
  return nullptr;
}

SubcktRecord* FindSubcktByName(const char* name, int* outPage) {
  *outPage = 0;
  // A failed search also leaves the page at 0, so only the returned pointer tells whether there
  // was a match.
  if (!name) return nullptr;
  for (int page = 0; page < Doc().gPageCount && page < kMaxPages; ++page) {
    // The current page's entry may lag behind its live list.
    bool current = page == Doc().gCurrentPage;
    SubcktRecord* r = current ? Doc().gSubcktListHead : Doc().gPageTable[page].circuitHead;
    int count = current ? Doc().gSubcktCount : Doc().gPageTable[page].circuitCount;
    for (int i = 0; r && i < count; ++i, r = r->next)
      if (strcasecmp(r->name, name) == 0) {
        *outPage = page;
        return r;
      }
  }
  return nullptr;
}

// ---- Undo support ----

SubcktRecord* SnapshotSubcktList(int* outCount, int* outCurrentSlot) {
  *outCount = 0;
  *outCurrentSlot = 0;
  if (Doc().gSubcktCount <= 0) return nullptr;
  auto* array = static_cast<SubcktRecord*>(MemAlloc(static_cast<std::size_t>(Doc().gSubcktCount) * sizeof(SubcktRecord)));
  // A count of -1 tells running out of memory from an empty list, which gives null with 0.
  if (!array) {
    *outCount = -1;
    return nullptr;
  }
  std::memset(array, 0, static_cast<std::size_t>(Doc().gSubcktCount) * sizeof(SubcktRecord));
  // Slot 0 stands for the head but holds none of its data, because the restore keeps the live
  // head. Three circuits give a count of 3 with copies in slots 1 and 2.
  InitSubckt(&array[0]);
  if (Doc().gSubcktListHead) Doc().gSubcktListHead->index = 0;
  int n = 1;
  SubcktRecord* r = Doc().gSubcktListHead ? Doc().gSubcktListHead->next : nullptr;
  for (; r && n < Doc().gSubcktCount; ++n, r = r->next) {
    SubcktRecord& slot = array[n];
    InitSubckt(&slot);
    CopySubckt(&slot, r);
    // Replaces the pointer CopySubckt shared, so the snapshot stays valid when the live record is
    // cleared.
    slot.symbolSettings = SymbolGenSettingsDuplicate(r->symbolSettings);
    // The copied pins point at live parts, which may be gone by the time of a restore.
    MemFree(slot.pins);
    slot.pins = nullptr;
    slot.pinCount = 0;
    slot.rebuildNodes = 1;
    slot.nodeCount = 0;
    slot.index = n;
    // The live record gets its slot number too, so both carry the same index.
    r->index = n;
    if (r == Doc().gCurrentCircuit) *outCurrentSlot = n;
  }
  *outCount = n;
  return array;
}

// Appends behind whatever the live list holds, so the circuits being replaced must be gone
// already. The table needs room for count entries and maps each slot number to its live record.
int RestoreSubcktList(SubcktRecord* array, int count, SubcktRecord** outTable) {
  outTable[0] = Doc().gSubcktListHead;
  if (Doc().gSubcktListHead) Doc().gSubcktListHead->rebuildNodes = 1;
  for (int i = 1; i < count; ++i) {
    SubcktRecord* record = NewSubckt();
    // On failure the records restored so far stay in the list, and the rest of the table is not
    // filled.
    if (!record) {
      StoreSubcktListInPage();
      return 0;
    }
    CopySubckt(record, &array[i]);
    // The restored record takes the slot's settings over.
    array[i].symbolSettings = nullptr;
    record->index = array[i].index;
    // The node table was not copied, so the count is 0 and the flag asks for a rebuild.
    record->nodeCount = 0;
    record->rebuildNodes = 1;
    outTable[i] = record;
  }
  StoreSubcktListInPage();
  return 1;
}

// Works on a chain given by its first record and leaves the document's list pointers alone. The
// count becomes 0, but the caller must drop its own pointer to the first record.
void FreeSubcktChain(SubcktRecord* first, int* countVariable) {
  SubcktRecord* r = first;
  for (int i = 0; r && i < *countVariable; ++i) {
    SubcktRecord* next = r->next;
    FreeRecord(r);
    r = next;
  }
  *countVariable = 0;
}

void FreeSubcktSnapshot(SubcktRecord* array, int count) {
  if (!array) return;
  // Slot 0 owns nothing. The slots lie in one allocation, so they are cleared one by one and freed
  // together.
  for (int i = 1; i < count; ++i) ClearSubckt(&array[i]);
  MemFree(array);
}

// ---- Images ----

void WriteSubcktImage(qv::ByteWriter& out, const SubcktRecord& record) {
  // The order and widths here must match ReadSubcktImage field for field; the zeros hold the
  // places of values that are not kept.
  out.I32(record.index);
  WriteSlot(out, record.description);
  out.Bytes(record.name, sizeof record.name);
  out.Bytes(record.reserved1, sizeof record.reserved1);
  out.I32(0);  // the pin list is collected again when needed
  out.U32(0);
  out.I32(record.paramCount);
  WriteSlot(out, record.params);
  for (std::int32_t counter : record.referenceCounters) out.I32(counter);
  out.I32(record.areaX1);
  out.I32(record.areaY1);
  out.I32(record.areaX2);
  out.I32(record.areaY2);
  out.I32(record.drawBorder);
  out.I32(record.firstNode);
  out.I32(0);  // the node table is rebuilt after reading
  out.I32(0);
  out.U32(0);
  out.I32(record.rebuildNodes);
  out.I32(record.autoSymbol);
  out.I32(record.reserved2);
  WriteSlot(out, record.symbolSettings);
  WriteSlot(out, record.symbol);
  out.U32(0);
}

// The slots report which pointers were set when the image was written, while the record's own
// pointers become null. The parameter count keeps the file's number even so, which FreeParams
// accepts because it tests the pointer first.
bool ReadSubcktImage(qv::ByteReader& in, SubcktRecord* record, SubcktImageSlots* slots) {
  *slots = SubcktImageSlots{};
  record->index = in.I32();
  slots->description = in.U32() != 0;
  record->description = nullptr;
  ReadName(in, record->name, sizeof record->name);
  in.Bytes(record->reserved1, sizeof record->reserved1);
  // The stored pin count and pointer are read only to move past them.
  in.I32();
  in.U32();
  record->pinCount = 0;
  record->pins = nullptr;
  record->paramCount = in.I32();
  slots->params = in.U32() != 0;
  record->params = nullptr;
  for (std::int32_t& counter : record->referenceCounters) counter = in.I32();
  record->areaX1 = in.I32();
  record->areaY1 = in.I32();
  record->areaX2 = in.I32();
  record->areaY2 = in.I32();
  record->drawBorder = in.I32();
  record->firstNode = in.I32();
  in.I32();
  in.I32();
  in.U32();
  record->nodeCapacity = 0;
  record->nodeCount = 0;
  record->nodeTable = nullptr;
  record->rebuildNodes = in.I32();
  record->autoSymbol = in.I32();
  record->reserved2 = in.I32();
  slots->symbolSettings = in.U32() != 0;
  slots->symbol = in.U32() != 0;
  in.U32();
  record->symbolSettings = nullptr;
  record->symbol = nullptr;
  record->next = nullptr;
  // Reading is judged once, after the last field, so the caller must check the result before using
  // the record.
  return in.ok();
}

void WriteSubcktParamImage(qv::ByteWriter& out, const SubcktParam& param) {
  out.Bytes(param.name, sizeof param.name);
  out.F32(param.defaultValue);
  WriteSlot(out, param.description);
}

// The description text is not part of this image; the flag tells the caller that there was one.
bool ReadSubcktParamImage(qv::ByteReader& in, SubcktParam* param, bool* hasDescription) {
  ReadName(in, param->name, sizeof param->name);
  param->defaultValue = in.F32();
  *hasDescription = in.U32() != 0;
  param->description = nullptr;
  return in.ok();
}
