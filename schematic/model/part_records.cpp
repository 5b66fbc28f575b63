/*
 * Creates, copies, frees, finds and changes part records, and turns them into their file form and
 * back. A part owns its parameter lines, pin table, attributes and templates, while symbol, owner
 * and model link are borrowed pointers; ClearPart and CopyPart are built on that split, and
 * deletion and snapshots go through them. The list functions work on the current page's list.
 * Those that must reach other pages save the current page first and then walk the slots or load
 * page after page.
 */
#include "schematic/model/part_records.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>

#include "common/ascii_text.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/object_redraw.h"
#include "schematic/model/pages.h"
#include "schematic/model/record_list.h"
#include "schematic/model/reference_numbering.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/text_utils.h"

namespace {

RecordList<PartRecord> Parts() { return {Doc().gPartListHead, Doc().gPartListTail, Doc().gPartCount, Doc().gSelectedPart}; }

int PinCountOf(const PartRecord* part) { return part->symbol ? part->symbol->pinCount : 0; }

PinNodeEntry* NewPinNodes(int count) {
  if (count <= 0) return nullptr;
  auto* nodes = static_cast<PinNodeEntry*>(MemAlloc(static_cast<std::size_t>(count) * sizeof(PinNodeEntry)));
  if (nodes)
    for (int i = 0; i < count; ++i) nodes[i] = {-1, nullptr};
  return nodes;
}

void FreeAttributeArray(PartAttribute* attributes, int count) {
  if (!attributes) return;
  for (int i = 0; i < count; ++i) MemFree(attributes[i].text);
  MemFree(attributes);
}

void CopyText(char* field, std::size_t width, const char* text) { std::snprintf(field, width, "%s", text); }

// Calls visit for every part of every page, the current page included
// (saved into its slot first so that its list is there too).
template <typename Visit>
void ForEachPartOnAllPages(SchematicDocument& doc, Visit visit) {
  SavePageState(doc, doc.gCurrentPage);
  for (int page = 0; page < doc.gPageCount; ++page) {
    const PageEntry& e = doc.gPageTable[page];
    PartRecord* part = e.partHead;
    // The next link is read after visit returns, so visit may change the part but must not free or
    // clear it.
    for (int i = 0; part && i < e.partCount; ++i, part = part->next) visit(part);
  }
}
template <typename Visit>
void ForEachPartOnAllPages(Visit visit) {
  ForEachPartOnAllPages(Doc(), visit);
}

void WriteSlot(qv::ByteWriter& out, const void* pointer) { out.U32(pointer ? 1 : 0); }
bool ReadSlot(qv::ByteReader& in) { return in.U32() != 0; }

void ReadField(qv::ByteReader& in, char* field, std::size_t width) {
  in.Bytes(field, width);
  // A field filled to its full width in the file has no terminator, so the last byte is given up
  // for one.
  field[width - 1] = '\0';
}

}  // namespace

// Overwrites every pointer without freeing it, so it is for raw memory or a part whose data has
// already been released. Calling it on a live part loses its texts and tables.
PartRecord* InitPart(PartRecord* part) {
  part->symbol = nullptr;
  std::memset(part->name, 0, sizeof part->name);
  std::memset(part->reference, 0, sizeof part->reference);
  std::memset(part->value, 0, sizeof part->value);
  for (char*& line : part->paramLines) line = nullptr;
  part->showFlags[0] = 1;
  part->showFlags[1] = part->showFlags[2] = part->showFlags[3] = 0;
  std::memset(part->deviceLetter, 0, sizeof part->deviceLetter);
  part->box = {};
  part->x = part->y = 0;
  part->orientCount = 0;
  for (std::int32_t& op : part->orientOps) op = 0;
  part->reserved = 0;
  part->colour = View().gDrawColours.parts;
  part->selected = 0;
  part->disabled = 0;
  part->scale = 1.0f;
  part->pinNodes = nullptr;
  part->attributeCount = 0;
  part->attributes = nullptr;
  part->netlistTemplate = nullptr;
  part->secondTemplate = nullptr;
  part->modelLink = nullptr;
  part->owner = nullptr;
  part->next = nullptr;
  return part;
}

PartRecord* NewPart() {
  auto* part = static_cast<PartRecord*>(MemAlloc(sizeof(PartRecord)));
  if (!part) return nullptr;
  InitPart(part);
  AppendRecord(Parts(), part);
  return part;
}

// Frees what the part owns and returns the record to its initial state, without freeing the record
// itself. The reset also wipes owner and next, so a caller walking a chain must take the next link
// before.
void ClearPart(PartRecord* part) {
  if (!part) return;
  for (char* line : part->paramLines) MemFree(line);
  MemFree(part->pinNodes);
  FreeAttributeArray(part->attributes, part->attributeCount);
  MemFree(part->netlistTemplate);
  MemFree(part->secondTemplate);
  InitPart(part);
}

// A part owns its texts, pin table and attributes: they go with it.
int DeletePart(PartRecord* part) { return DeleteRecord(Parts(), part, ReleaseWith(ClearPart)); }

void DeletePartAfter(PartRecord* previous, PartRecord* part) {
  DeleteRecordAfter(Parts(), previous, part, ReleaseWith(ClearPart));
}

void FreePartList() { FreeRecordList(Parts(), ReleaseWith(ClearPart)); }

// Copies the whole record and then replaces each pointer the part owns by a duplicate. The
// target's old data is not freed, so the target must be fresh from InitPart or ClearPart. Colour,
// owner and next stay the target's, and symbol and model link are shared with the source.
int CopyPart(PartRecord* target, const PartRecord* source) {
  int colour = target->colour;
  SubcktRecord* owner = target->owner;
  PartRecord* next = target->next;
  *target = *source;
  target->colour = colour;
  target->owner = owner;
  target->next = next;
  target->selected = 0;
  target->disabled = 0;
  for (int i = 0; i < 4; ++i) target->paramLines[i] = DuplicateString(source->paramLines[i]);
  // Set to null before allocating, so that a failed allocation leaves no table rather than the
  // source's, which would then be freed twice.
  target->pinNodes = nullptr;
  int pins = PinCountOf(source);
  if (source->pinNodes && pins > 0) {
    target->pinNodes = static_cast<PinNodeEntry*>(MemAlloc(static_cast<std::size_t>(pins) * sizeof(PinNodeEntry)));
    if (target->pinNodes)
      std::memcpy(target->pinNodes, source->pinNodes, static_cast<std::size_t>(pins) * sizeof(PinNodeEntry));
  }
  target->attributes = nullptr;
  target->attributeCount = 0;
  if (source->attributes && source->attributeCount > 0) {
    auto* copy = static_cast<PartAttribute*>(
        MemAlloc(static_cast<std::size_t>(source->attributeCount) * sizeof(PartAttribute)));
    if (copy) {
      for (int i = 0; i < source->attributeCount; ++i) {
        copy[i] = source->attributes[i];
        copy[i].text = DuplicateString(source->attributes[i].text);
      }
      target->attributes = copy;
      target->attributeCount = source->attributeCount;
    }
  }
  target->netlistTemplate = DuplicateString(source->netlistTemplate);
  target->secondTemplate = DuplicateString(source->secondTemplate);
  return 1;
}

// Small requests are raised to kMinPartAttributes, so attributeCount can be larger than what was
// asked for; 30 stays 30. An array the part already has is not freed here: call FreePartAttributes
// first.
int AllocPartAttributes(PartRecord* part, int count) {
  if (count <= 20) count = kMinPartAttributes;
  auto* attributes = static_cast<PartAttribute*>(MemAlloc(static_cast<std::size_t>(count) * sizeof(PartAttribute)));
  if (!attributes) {
    part->attributeCount = 0;
    part->attributes = nullptr;
    return 0;
  }
  for (int i = 0; i < count; ++i) attributes[i] = {0, 0.0, nullptr};
  part->attributes = attributes;
  part->attributeCount = count;
  return 1;
}

void FreePartAttributes(PartRecord* part) {
  FreeAttributeArray(part->attributes, part->attributeCount);
  part->attributes = nullptr;
  part->attributeCount = 0;
}

void ClearPartPinNodes(PartRecord* part) {
  if (!part->pinNodes) return;
  for (int i = 0; i < PinCountOf(part); ++i) part->pinNodes[i] = {-1, nullptr};
}

void ResetPartPinNodes(PartRecord* part) {
  MemFree(part->pinNodes);
  part->pinNodes = NewPinNodes(PinCountOf(part));
}

void MarkPinPartChanged(const PartRecord* part) {
  if (part && part->symbol && part->symbol->kind == kSymbolPort && part->owner == Doc().gCurrentCircuit)
    Doc().gSubcktPinsChanged = 1;
}

void DeletePartUpdateCircuit(PartRecord* part) {
  if (!part) return;
  // Done before the deletion because it reads the part's symbol and owner.
  MarkPinPartChanged(part);
  DeletePart(part);
  if (Doc().gCurrentCircuit) Doc().gCurrentCircuit->rebuildNodes = 1;
  RecountReferences();
}

// ---- Arrays and chains ----

PartRecord* SnapshotPartList(int* outCount) {
  return SnapshotRecordList(Parts(), outCount, [](PartRecord* slot, const PartRecord* p, int) {
    // CopyPart keeps the target's colour, owner and next, so the raw slot has to be initialised
    // first. The copy's owner therefore starts out null.
    InitPart(slot);
    CopyPart(slot, p);
    slot->colour = View().gDrawColours.parts;
  });
}

int RestorePartList(const PartRecord* array, int count) {
  // Each saved part is copied into a new one made by NewPart. The array keeps its own texts and
  // tables and still has to be freed with FreePartArray.
  return RestoreRecords(array, count, NewPart,
                        [](PartRecord* part, const PartRecord* saved, int) { CopyPart(part, saved); });
}

void FreePartArray(PartRecord* array, int count) { FreeRecordArray(array, count, ClearPart); }

void FreePartChain(PartRecord* first, int* countVariable) {
  FreeRecordChain(first, countVariable, ReleaseWith(ClearPart));
}

// ---- Finding and selecting ----

PartRecord* FindPartAtCursor() {
  // On overlap the part earlier in the list wins. The box is relative to the part's position: at x
  // 100 with a box from 0 to 20, cursor positions 102 to 118 hit.
  PartRecord* p = Doc().gPartListHead;
  for (int i = 0; p && i < Doc().gPartCount; ++i, p = p->next) {
    // The box shrunk by 2 on every side: a click on a pin end next to the
    // body picks the wire there, not the part.
    if (p->x + p->box.x1 + 2 <= View().gCursorPoint.x && View().gCursorPoint.x <= p->x + p->box.x2 - 2 &&
        p->y + p->box.y1 + 2 <= View().gCursorPoint.y && View().gCursorPoint.y <= p->y + p->box.y2 - 2)
      return p;
  }
  return nullptr;
}

// A part selected before is not reset: gSelectedPart moves on while the old part keeps its flag
// and highlight colour.
void SelectPart(PartRecord* part) {
  if (!part) return;
  Doc().gSelectedPart = part;
  part->selected = 1;
  part->colour = View().gDrawColours.highlight;
  CurrentObjectRedrawer().RedrawPart(part);
}

void UnselectPart() {
  if (!Doc().gSelectedPart) return;
  PartRecord* part = Doc().gSelectedPart;
  part->selected = 0;
  part->colour = View().gDrawColours.parts;
  CurrentObjectRedrawer().RedrawPart(part);
  Doc().gSelectedPart = nullptr;
}

PartRecord* FindPartByReference(const char* reference, const SubcktRecord* circuit) {
  if (!reference) return nullptr;
  // The top-level circuit is spread over the pages, each with its own head record, so the owner is
  // compared with that page's circuitHead. The part found may be on a page that is not current.
  // With another circuit, or null for any owner, just the current page is searched.
  if (circuit && circuit == Doc().gSubcktListHead) {
    SavePageState(Doc().gCurrentPage);
    for (int page = 0; page < Doc().gPageCount; ++page) {
      const PageEntry& e = Doc().gPageTable[page];
      PartRecord* p = e.partHead;
      for (int i = 0; p && i < e.partCount; ++i, p = p->next)
        if (p->owner == e.circuitHead && std::strcmp(p->reference, reference) == 0) return p;
    }
    return nullptr;
  }
  PartRecord* p = Doc().gPartListHead;
  for (int i = 0; p && i < Doc().gPartCount; ++i, p = p->next)
    if ((!circuit || p->owner == circuit) && std::strcmp(p->reference, reference) == 0) return p;
  return nullptr;
}

int PartPrefixMatches(const PartRecord* part, const char* letterText) {
  if (!part || !letterText) return 0;
  char c = part->deviceLetter[0];
  if (c == '\0' && part->symbol) c = part->symbol->name[0];
  // The part's letter alone is raised to upper case, so letterText must already be upper case: 'r'
  // in the part matches "R" but not "r".
  return std::toupper(static_cast<unsigned char>(c)) == static_cast<unsigned char>(letterText[0]) ? 1 : 0;
}

// ---- Symbol changes over all pages ----

void ResetPinNodesForSymbol(const SymbolRecord* symbol) {
  ForEachPartOnAllPages([&](PartRecord* part) {
    if (part->symbol == symbol) ResetPartPinNodes(part);
  });
}

void ReplacePartSymbol(SchematicDocument& doc, const SymbolRecord* oldSymbol, SymbolRecord* newSymbol) {
  ForEachPartOnAllPages(doc, [&](PartRecord* part) {
    if (part->symbol != oldSymbol) return;
    // Taken before the symbol changes, because PinCountOf looks at the part's current symbol. With
    // equal pin counts the table and its labels are kept; from 3 pins to 4 it is made anew and the
    // labels are lost.
    int oldPins = PinCountOf(part);
    part->symbol = newSymbol;
    if (oldPins != PinCountOf(part)) ResetPartPinNodes(part);
  });
}

void ChangePartSymbolData(PartRecord* part, SymbolRecord* newSymbol) {
  MemFree(part->pinNodes);
  part->pinNodes = nullptr;
  MemFree(part->netlistTemplate);
  part->netlistTemplate = nullptr;
  AttachSymbolToPart(part, newSymbol);
}

void UpdatePartsOfSymbol(const SymbolRecord* symbol, SymbolRecord* newSymbol) {
  ForEachPartOnAllPages([&](PartRecord* part) {
    if (part->symbol == symbol) ChangePartSymbolData(part, newSymbol);
  });
}

// ---- Part description text ----

int CutPartName(char* name) {
  // The name ends at the first semicolon, space or closing bracket: "AMP;old" becomes "AMP" and
  // returns 3. A name of 40 characters is cut to 31.
  std::size_t n = std::strcspn(name, "; ]");
  name[n] = '\0';
  if (n > 32) {
    name[31] = '\0';
    n = 31;
  }
  return static_cast<int>(n);
}

// Splits at commas outside parentheses into up to seven fields: symbol name, reference, value and
// four parameter lines. "RES,R1,10k,TC(1,2)" gives TC(1,2) as the first parameter line. The old
// lines are freed at the start, so text must not point into them, and the part must have been
// initialised. symbolNameOut needs 32 bytes.
int ParsePartDescription(const char* text, PartRecord* part, char* symbolNameOut) {
  std::memset(part->reference, 0, sizeof part->reference);
  std::memset(part->value, 0, sizeof part->value);
  for (char*& line : part->paramLines) {
    MemFree(line);
    line = nullptr;
  }
  symbolNameOut[0] = '\0';
  if (!text) return 1;
  int field = 0;
  int depth = 0;
  const char* start = text;
  for (const char* p = text;; ++p) {
    bool end = *p == '\0';
    if (!end && *p == '(') ++depth;
    // An unmatched closing parenthesis is ignored, so depth cannot go below 0. After an opening
    // one that is never closed, the rest of the text is a single field.
    if (!end && *p == ')' && depth > 0) --depth;
    if (!end && !(*p == ',' && depth == 0)) continue;
    // An eighth field fails even when empty, as after a comma behind the seventh. The fields
    // already stored stay in the part.
    if (field == 7) {
      ErrorBox(0, "Invalid parameters in part description");
      return 0;
    }
    std::size_t len = static_cast<std::size_t>(p - start);
    // An empty field is skipped but counted, so its target keeps the cleared state: "RES,,10k"
    // sets a value and no reference.
    if (len > 0) {
      switch (field) {
        case 0: {
          char name[256];
          std::snprintf(name, sizeof name, "%.*s", static_cast<int>(len), start);
          CutPartName(name);
          for (char* c = name; *c; ++c) *c = qv::AsciiUpper(*c);
          std::snprintf(symbolNameOut, 32, "%.31s", name);
          break;
        }
        case 1:
          std::snprintf(part->reference, sizeof part->reference, "%.*s", static_cast<int>(len), start);
          for (char* c = part->reference; *c; ++c) *c = qv::AsciiUpper(*c);
          break;
        case 2: std::snprintf(part->value, sizeof part->value, "%.*s", static_cast<int>(len), start); break;
        default: part->paramLines[field - 3] = DuplicateString(std::string(start, len).c_str()); break;
      }
    }
    ++field;
    if (end) break;
    start = p + 1;
  }
  return 1;
}

// ---- Power rails ----

void UpdateMatchingPowerRails(PartRecord* changedRail) {
  if (!changedRail || changedRail->value[0] == '\0') return;
  FreePartAttributes(changedRail);
  SetStatusText(0, "Updating all matching power rails...", 0);
  ShowWaitCursor(true);
  bool changed = false;
  auto update = [&](PartRecord* part, const SubcktRecord* owner) {
    if (!part->symbol || part->symbol->kind != kSymbolPower || part->value[0] == '\0') return;
    if (owner && part->owner != owner) return;
    if (strcasecmp(part->reference, changedRail->reference) != 0) return;
    // The changed rail compares equal to itself, so the flag is raised by another rail whose value
    // differs. References match without regard to case, values are compared exactly.
    if (std::strcmp(part->value, changedRail->value) != 0) changed = true;
    if (part != changedRail) CopyText(part->value, sizeof part->value, changedRail->value);
  };
  // A rail of the top-level circuit is matched on every page, whatever circuit the parts belong
  // to. Any other rail is matched on the current page, within its owner if it has one.
  if (changedRail->owner && changedRail->owner == Doc().gSubcktListHead) {
    int start = Doc().gCurrentPage;
    SavePageState(start);
    for (int page = 0; page < Doc().gPageCount; ++page) {
      if (page != Doc().gCurrentPage) {
        // Page switches move list heads and not records, so changedRail stays a valid pointer
        // during the walk.
        SelectPage(page);
        if (!LoadPageState(page)) continue;
      }
      PartRecord* p = Doc().gPartListHead;
      for (int i = 0; p && i < Doc().gPartCount; ++i, p = p->next) update(p, nullptr);
      SavePageState(page);
    }
    if (Doc().gCurrentPage != start) {
      SelectPage(start);
      LoadPageState(start);
    }
  } else {
    PartRecord* p = Doc().gPartListHead;
    for (int i = 0; p && i < Doc().gPartCount; ++i, p = p->next) update(p, changedRail->owner);
  }
  if (changed) MarkModified();
  SetStatusText(0, "", 0);
  ShowWaitCursor(false);
}

// ---- Symbol scale ----

void ScaleBySymbolScale(std::int32_t* value) { *value *= Doc().gSymbolScale; }

// Scales in place, so each call multiplies again: with a scale of 2, 5 becomes 10 and then 20.
void ScalePointBySymbolScale(std::int32_t* x, std::int32_t* y) {
  *x *= Doc().gSymbolScale;
  *y *= Doc().gSymbolScale;
}

// ---- Record images ----

void WritePartImage(qv::ByteWriter& out, const PartRecord& p) {
  // Field order and widths must stay in step with ReadPartImage. A pointer is written as 1 or 0,
  // which tells the reader whether it was set.
  WriteSlot(out, p.symbol);
  out.Bytes(p.name, sizeof p.name);
  out.Bytes(p.reference, sizeof p.reference);
  out.Bytes(p.value, sizeof p.value);
  for (const char* line : p.paramLines) WriteSlot(out, line);
  for (std::int32_t f : p.showFlags) out.I32(f);
  out.Bytes(p.deviceLetter, sizeof p.deviceLetter);
  out.I32(p.box.x1);
  out.I32(p.box.y1);
  out.I32(p.box.x2);
  out.I32(p.box.y2);
  out.I32(p.x);
  out.I32(p.y);
  out.I32(p.orientCount);
  for (std::int32_t op : p.orientOps) out.I32(op);
  out.I32(p.reserved);
  out.I32(p.colour);
  out.I32(p.selected);
  out.I32(p.disabled);
  out.F32(p.scale);
  WriteSlot(out, p.pinNodes);
  out.I32(p.attributeCount);
  WriteSlot(out, p.attributes);
  WriteSlot(out, p.netlistTemplate);
  WriteSlot(out, p.secondTemplate);
  WriteSlot(out, p.modelLink);
  WriteSlot(out, p.owner);
  WriteSlot(out, p.next);
}

// Sets every pointer to null without freeing it, so p must own nothing beforehand. attributeCount
// keeps the number from the file while attributes is null, and slots tells the caller which
// pointers were set. Take the count before AllocPartAttributes, which overwrites it. Errors are
// reported once, at the end, when p may already be partly filled.
bool ReadPartImage(qv::ByteReader& in, PartRecord* p, PartImageSlots* slots) {
  PartImageSlots found;
  found.symbol = ReadSlot(in);
  ReadField(in, p->name, sizeof p->name);
  ReadField(in, p->reference, sizeof p->reference);
  ReadField(in, p->value, sizeof p->value);
  for (bool& line : found.paramLines) line = ReadSlot(in);
  for (std::int32_t& f : p->showFlags) f = in.I32();
  ReadField(in, p->deviceLetter, sizeof p->deviceLetter);
  p->box.x1 = in.I32();
  p->box.y1 = in.I32();
  p->box.x2 = in.I32();
  p->box.y2 = in.I32();
  p->x = in.I32();
  p->y = in.I32();
  p->orientCount = in.I32();
  for (std::int32_t& op : p->orientOps) op = in.I32();
  p->reserved = in.I32();
  p->colour = in.I32();
  p->selected = in.I32();
  p->disabled = in.I32();
  p->scale = in.F32();
  found.pinNodes = ReadSlot(in);
  p->attributeCount = in.I32();
  found.attributes = ReadSlot(in);
  found.netlistTemplate = ReadSlot(in);
  found.secondTemplate = ReadSlot(in);
  found.modelLink = ReadSlot(in);
  found.owner = ReadSlot(in);
  in.U32();  // the next link means nothing in a file
  p->symbol = nullptr;
  for (char*& line : p->paramLines) line = nullptr;
  p->pinNodes = nullptr;
  p->attributes = nullptr;
  p->netlistTemplate = nullptr;
  p->secondTemplate = nullptr;
  p->modelLink = nullptr;
  p->owner = nullptr;
  p->next = nullptr;
  if (slots) *slots = found;
  return in.ok();
}

// Makes 24 bytes: the code, 4 zero bytes, the 8-byte value at offset 8, the text mark and 4 zero
// bytes.
void WritePartAttributeImage(qv::ByteWriter& out, const PartAttribute& a) {
  out.I32(a.code);
  out.Zeros(4);
  out.F64(a.value);
  WriteSlot(out, a.text);
  out.Zeros(4);
}

bool ReadPartAttributeImage(qv::ByteReader& in, PartAttribute* a, bool* hasText) {
  a->code = in.I32();
  in.Skip(4);
  a->value = in.F64();
  bool text = ReadSlot(in);
  in.Skip(4);
  a->text = nullptr;
  if (hasText) *hasText = text;
  return in.ok();
}
