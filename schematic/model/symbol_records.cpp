/*
 * Manages the life of symbol records, compares and checks them, hands their defaults to parts, and
 * converts records to and from fixed-size images. A record owns its arrays and texts on the heap:
 * SymbolNew makes an empty one, SymbolCopy gives the target blocks of its own, and SymbolFree
 * releases them and keeps the document's gSymbolCount in step. Parts only point at a symbol, and
 * IsSymbolUsedOnAnyPage tells whether one still does. Reading an image yields a record with null
 * pointers, to which the caller attaches the data that the slots announce.
 */
#include "schematic/model/symbol_records.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_utils.h"

namespace {

// A paramCount above 16 is cut in the copy, so a loop over params by that count stays inside the
// array. The source is left as it is.
DrawCommand* CopyCommands(const DrawCommand* source, int count) {
  auto* copy = static_cast<DrawCommand*>(MemAlloc(static_cast<std::size_t>(count) * sizeof(DrawCommand)));
  if (!copy) return nullptr;
  for (int i = 0; i < count; ++i) {
    copy[i] = source[i];
    if (copy[i].paramCount > kMaxDrawParams) copy[i].paramCount = kMaxDrawParams;
  }
  return copy;
}

PinRecord* CopyPins(const PinRecord* source, int count) {
  auto* copy = static_cast<PinRecord*>(MemAlloc(static_cast<std::size_t>(count) * sizeof(PinRecord)));
  if (copy) std::memcpy(copy, source, static_cast<std::size_t>(count) * sizeof(PinRecord));
  return copy;
}

// Null equals only null: a missing text and an empty one count as different.
bool SameText(const char* a, const char* b) {
  if (!a || !b) return a == b;
  return std::strcmp(a, b) == 0;
}

// A fixed text field as read from a file: its last byte ends it whatever
// the file held, so no later string operation runs past the field.
void ReadField(qv::ByteReader& in, char* field, std::size_t width) {
  in.Bytes(field, width);
  field[width - 1] = '\0';
}

void WriteSlot(qv::ByteWriter& out, const void* pointer) { out.U32(pointer ? 1 : 0); }
bool ReadSlot(qv::ByteReader& in) { return in.U32() != 0; }

void WriteBox(qv::ByteWriter& out, const SchBox& b) {
  out.I32(b.x1);
  out.I32(b.y1);
  out.I32(b.x2);
  out.I32(b.y2);
}

SchBox ReadBox(qv::ByteReader& in) {
  SchBox b;
  b.x1 = in.I32();
  b.y1 = in.I32();
  b.x2 = in.I32();
  b.y2 = in.I32();
  return b;
}

}  // namespace

// Pointers are overwritten without being freed, so a record that owns blocks must go through
// SymbolClear instead. reserved1 and reserved2 stay untouched here.
SymbolRecord* SymbolInit(SymbolRecord* symbol) {
  symbol->marker = -1;
  symbol->kind = 0;
  symbol->amValue = 0;
  std::memset(symbol->name, 0, sizeof symbol->name);
  std::memset(symbol->description, 0, sizeof symbol->description);
  std::memset(symbol->value, 0, sizeof symbol->value);
  std::memset(symbol->package, 0, sizeof symbol->package);
  std::memset(symbol->refPrefix, 0, sizeof symbol->refPrefix);
  std::memset(symbol->deviceLetter, 0, sizeof symbol->deviceLetter);
  symbol->region = {};
  symbol->pinCount = 0;
  symbol->pins = nullptr;
  symbol->commandCount = 0;
  symbol->commands = nullptr;
  symbol->rotateFlag = 1;
  symbol->viewKind = 0;
  symbol->viewCommandCount = 0;
  symbol->viewCommands = nullptr;
  symbol->viewRegion = {};
  symbol->viewPins = nullptr;
  symbol->spareText = nullptr;
  std::memset(symbol->reserved3, 0, sizeof symbol->reserved3);
  symbol->netlistTemplate = nullptr;
  symbol->ntpText = nullptr;
  symbol->modelLinkKind = 0;
  symbol->modelLibrary = nullptr;
  symbol->sourceLibraryPath = nullptr;
  return symbol;
}

SymbolRecord* SymbolNew() {
  auto* symbol = static_cast<SymbolRecord*>(MemAlloc(sizeof(SymbolRecord)));
  if (!symbol) return nullptr;
  // The reserved blocks are never set again; clear them once so that files
  // hold zeros there rather than leftovers of the heap.
  std::memset(symbol->reserved1, 0, sizeof symbol->reserved1);
  std::memset(symbol->reserved2, 0, sizeof symbol->reserved2);
  // Counted in the current document; SymbolFree lowers the count again, so each symbol made here
  // needs exactly one call of it.
  ++Doc().gSymbolCount;
  return SymbolInit(symbol);
}

// Releases what the record owns and resets it, so the record stays usable and a second call finds
// only null pointers and zero counts.
void SymbolClear(SymbolRecord* symbol) {
  if (!symbol) return;
  // The command arrays are freed by count, not by pointer: setting commandCount to 0 while
  // commands is still allocated would leak the array.
  if (symbol->commandCount != 0) MemFree(symbol->commands);
  MemFree(symbol->pins);
  if (symbol->viewCommandCount != 0) MemFree(symbol->viewCommands);
  MemFree(symbol->viewPins);
  MemFree(symbol->spareText);
  MemFree(symbol->netlistTemplate);
  MemFree(symbol->ntpText);
  MemFree(symbol->modelLibrary);
  MemFree(symbol->sourceLibraryPath);
  SymbolInit(symbol);
}

// Pass the document whose count rose when the symbol was made; the one-argument form assumes the
// current one.
void SymbolFree(SchematicDocument& doc, SymbolRecord* symbol) {
  if (!symbol) return;
  SymbolClear(symbol);
  MemFree(symbol);
  --doc.gSymbolCount;
}
void SymbolFree(SymbolRecord* symbol) { SymbolFree(Doc(), symbol); }

// The target's old blocks are not freed, so it must own nothing when passed in, like a record
// fresh from SymbolNew. The struct assignment also leaves it pointing at the source's blocks; the
// lines after it replace every pointer, without which both records would free the same memory. A
// pin or command array that cannot be allocated becomes null with its count at 0, and the result
// is still 1.
int SymbolCopy(const SymbolRecord* source, SymbolRecord* target) {
  if (!source || !target) return 0;
  *target = *source;
  target->commands = nullptr;
  if (source->commandCount != 0) {
    target->commands = CopyCommands(source->commands, source->commandCount);
    if (!target->commands) target->commandCount = 0;
  }
  target->pins = nullptr;
  if (source->pinCount > 0 && source->pins) {
    target->pins = CopyPins(source->pins, source->pinCount);
    if (!target->pins) target->pinCount = 0;
  }
  target->netlistTemplate = DuplicateString(source->netlistTemplate);
  target->viewCommands = nullptr;
  target->viewPins = nullptr;
  if (source->viewCommandCount != 0) {
    target->viewCommands = CopyCommands(source->viewCommands, source->viewCommandCount);
    if (!target->viewCommands) target->viewCommandCount = 0;
    // viewPins has no count of its own and shares pinCount. The target's count is used, so when
    // the pin copy above failed and set it to 0, no view pins are copied either.
    if (target->pinCount > 0 && source->viewPins) target->viewPins = CopyPins(source->viewPins, target->pinCount);
  }
  target->ntpText = DuplicateString(source->ntpText);
  target->spareText = DuplicateString(source->spareText);
  target->modelLibrary = DuplicateString(source->modelLibrary);
  target->sourceLibraryPath = DuplicateString(source->sourceLibraryPath);
  return 1;
}

SymbolRecord* SymbolDuplicate(const SymbolRecord* source) {
  if (!source) return nullptr;
  SymbolRecord* copy = SymbolNew();
  if (!copy) return nullptr;
  SymbolCopy(source, copy);
  return copy;
}

// Two null pointers do not count as equal. The name must match in case as well, while value,
// package, refPrefix and deviceLetter may differ in case.
int SymbolEqual(const SymbolRecord* a, const SymbolRecord* b) {
  if (!a || !b) return 0;
  if (std::strcmp(a->name, b->name) != 0) return 0;
  if (strcasecmp(a->value, b->value) != 0 || strcasecmp(a->package, b->package) != 0) return 0;
  // A two-byte field may be full with no ending zero, so the comparison is bounded by the field
  // size.
  if (strncasecmp(a->refPrefix, b->refPrefix, sizeof a->refPrefix) != 0) return 0;
  if (strncasecmp(a->deviceLetter, b->deviceLetter, sizeof a->deviceLetter) != 0) return 0;
  if (a->kind != b->kind || a->region.x1 != b->region.x1 || a->region.y1 != b->region.y1 ||
      a->region.x2 != b->region.x2 || a->region.y2 != b->region.y2)
    return 0;
  if (a->commandCount != b->commandCount || a->rotateFlag != b->rotateFlag || a->pinCount != b->pinCount) return 0;
  if (a->pinCount > 0 && (!a->pins) != (!b->pins)) return 0;
  for (int i = 0; a->pins && b->pins && i < a->pinCount; ++i) {
    const PinRecord& p = a->pins[i];
    const PinRecord& q = b->pins[i];
    if (p.side != q.side || p.x != q.x || p.y != q.y || p.innerEnd != q.innerEnd) return 0;
  }
  if (!SameText(a->netlistTemplate, b->netlistTemplate)) return 0;
  if (a->viewKind != b->viewKind || a->viewRegion.x1 != b->viewRegion.x1 || a->viewRegion.y1 != b->viewRegion.y1 ||
      a->viewRegion.x2 != b->viewRegion.x2 || a->viewRegion.y2 != b->viewRegion.y2 ||
      a->viewCommandCount != b->viewCommandCount || a->modelLinkKind != b->modelLinkKind)
    return 0;
  if (!SameText(a->ntpText, b->ntpText) || !SameText(a->spareText, b->spareText) ||
      !SameText(a->modelLibrary, b->modelLibrary) || !SameText(a->sourceLibraryPath, b->sourceLibraryPath))
    return 0;
  return 1;
}

// Here 0 means valid and 1 means an error was shown, the reverse of SymbolCopy, where 1 is
// success. Checking stops at the first error.
int SymbolValidate(SymbolRecord* symbol) {
  if (!symbol) {
    ErrorBox(0, "NULL symbol pointer");
    return 1;
  }
  const char* name = symbol->name;
  if (symbol->kind < 1 || symbol->kind > 6) {
    ErrorBox(0, "Symbol %s: invalid type", name);
    return 1;
  }
  if (symbol->region.x1 >= symbol->region.x2 || symbol->region.y1 >= symbol->region.y2) {
    ErrorBox(0, "Symbol %s: invalid region coordinates", name);
    return 1;
  }
  if (symbol->commandCount <= 0 || !symbol->commands) {
    ErrorBox(0, "Symbol %s: plot commands not defined", name);
    return 1;
  }
  if (symbol->viewKind > 0 && symbol->viewCommandCount > 0) {
    if (symbol->viewRegion.x1 >= symbol->viewRegion.x2 || symbol->viewRegion.y1 >= symbol->viewRegion.y2) {
      ErrorBox(0, "Symbol %s: invalid rotated view region coordinates", name);
      return 1;
    }
    if (!symbol->viewCommands) {
      ErrorBox(0, "Symbol %s: rotated view plot commands not defined", name);
      return 1;
    }
  }
  // More than a check: an empty prefix is filled from the name, so OPAMP gets O. It happens only
  // once the checks have passed.
  if (symbol->refPrefix[0] == '\0') {
    symbol->refPrefix[0] = symbol->name[0];
    symbol->refPrefix[1] = '\0';
  }
  return 0;
}

// The part shares the symbol, which must therefore outlive it. The device letter is settled in two
// steps: first by kind (V for power, unchanged for ground, port and label pin, otherwise the first
// letter of the name), then the symbol's own deviceLetter, if set, overrides that. Old pinNodes
// and netlistTemplate pointers are replaced without being freed, so they must own nothing on
// entry.
void AttachSymbolToPart(PartRecord* part, SymbolRecord* symbol) {
  part->symbol = symbol;
  if (symbol->value[0] != '\0') std::snprintf(part->value, sizeof part->value, "%s", symbol->value);
  if (symbol->kind == kSymbolPower) {
    std::snprintf(part->deviceLetter, sizeof part->deviceLetter, "V");
  } else if (symbol->kind != kSymbolGround && symbol->kind != kSymbolPort && symbol->kind != kSymbolLabelPin) {
    part->deviceLetter[0] = symbol->name[0];
    part->deviceLetter[1] = '\0';
  }
  // Scaling works on the part's own copy; the shared region keeps its unscaled values.
  part->box = symbol->region;
  ScalePointBySymbolScale(&part->box.x1, &part->box.y1);
  ScalePointBySymbolScale(&part->box.x2, &part->box.y2);
  part->pinNodes = nullptr;
  if (symbol->pinCount > 0) {
    // Without memory the part goes without its pin table; the symbol, which
    // other parts share, keeps its pins.
    auto* nodes = static_cast<PinNodeEntry*>(
        MemAlloc(static_cast<std::size_t>(symbol->pinCount) * sizeof(PinNodeEntry)));
    if (nodes) {
      for (int i = 0; i < symbol->pinCount; ++i) nodes[i] = {-1, nullptr};
      part->pinNodes = nodes;
    }
  }
  if (symbol->netlistTemplate) part->netlistTemplate = DuplicateString(symbol->netlistTemplate);
  if (symbol->deviceLetter[0] != '\0') {
    part->deviceLetter[0] = symbol->deviceLetter[0];
    part->deviceLetter[1] = symbol->deviceLetter[1];
    part->deviceLetter[2] = '\0';
  }
}

// Symbols are matched by pointer, so an equal duplicate does not count as a use. The current page
// is saved first because the walk reads only gPageTable.
int IsSymbolUsedOnAnyPage(const SymbolRecord* symbol) {
  SavePageState(Doc().gCurrentPage);
  for (int page = 0; page < Doc().gPageCount; ++page) {
    const PageEntry& e = Doc().gPageTable[page];
    const PartRecord* part = e.partHead;
    for (int i = 0; part && i < e.partCount; ++i, part = part->next)
      if (part->symbol == symbol) return 1;
  }
  return 0;
}

// name needs room for 32 bytes, and one already set is kept. The text after the last slash,
// backslash or colon is taken up to the first dot or blank, so C:\lib\opamp 2.lib gives opamp.
void DefaultSymbolNameFromPath(const char* path, char* name) {
  if (name[0] != '\0' || !path) return;
  const char* file = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\' || *p == ':') file = p + 1;
  std::size_t n = 0;
  while (file[n] && file[n] != '.' && file[n] != ' ' && n < 31) ++n;
  std::memcpy(name, file, n);
  name[n] = '\0';
}

// ---- Record images ----

void WriteSymbolImage(qv::ByteWriter& out, const SymbolRecord& s) {
  // Order and widths fix the layout, so ReadSymbolImage must change in step. Three numbers and six
  // texts take 12 + 196 bytes, which puts region at byte 208.
  out.I32(s.marker);
  out.I32(s.kind);
  out.I32(s.amValue);
  out.Bytes(s.name, sizeof s.name);
  out.Bytes(s.description, sizeof s.description);
  out.Bytes(s.value, sizeof s.value);
  out.Bytes(s.package, sizeof s.package);
  out.Bytes(s.refPrefix, sizeof s.refPrefix);
  out.Bytes(s.deviceLetter, sizeof s.deviceLetter);
  WriteBox(out, s.region);
  out.I32(s.pinCount);
  WriteSlot(out, s.pins);
  out.I32(s.commandCount);
  WriteSlot(out, s.commands);
  out.Bytes(s.reserved1, sizeof s.reserved1);
  out.I32(s.rotateFlag);
  out.I32(s.viewKind);
  out.I32(s.viewCommandCount);
  WriteSlot(out, s.viewCommands);
  out.Bytes(s.reserved2, sizeof s.reserved2);
  WriteBox(out, s.viewRegion);
  WriteSlot(out, s.viewPins);
  WriteSlot(out, s.spareText);
  for (std::int32_t v : s.reserved3) out.I32(v);
  WriteSlot(out, s.netlistTemplate);
  WriteSlot(out, s.ntpText);
  out.I32(s.modelLinkKind);
  WriteSlot(out, s.modelLibrary);
  WriteSlot(out, s.sourceLibraryPath);
}

// Pointers already in the record are overwritten, not freed. Afterwards the counts hold the stored
// values while their arrays are null, so the caller must load the arrays or zero the counts before
// anything walks them. The slots are filled even when the result is false; pass null to ignore
// them.
bool ReadSymbolImage(qv::ByteReader& in, SymbolRecord* s, SymbolImageSlots* slots) {
  SymbolImageSlots found;
  s->marker = in.I32();
  s->kind = in.I32();
  s->amValue = in.I32();
  ReadField(in, s->name, sizeof s->name);
  ReadField(in, s->description, sizeof s->description);
  ReadField(in, s->value, sizeof s->value);
  ReadField(in, s->package, sizeof s->package);
  ReadField(in, s->refPrefix, sizeof s->refPrefix);
  ReadField(in, s->deviceLetter, sizeof s->deviceLetter);
  s->region = ReadBox(in);
  s->pinCount = in.I32();
  found.pins = ReadSlot(in);
  s->commandCount = in.I32();
  found.commands = ReadSlot(in);
  in.Bytes(s->reserved1, sizeof s->reserved1);
  s->rotateFlag = in.I32();
  s->viewKind = in.I32();
  s->viewCommandCount = in.I32();
  found.viewCommands = ReadSlot(in);
  in.Bytes(s->reserved2, sizeof s->reserved2);
  s->viewRegion = ReadBox(in);
  found.viewPins = ReadSlot(in);
  found.spareText = ReadSlot(in);
  for (std::int32_t& v : s->reserved3) v = in.I32();
  found.netlistTemplate = ReadSlot(in);
  found.ntpText = ReadSlot(in);
  s->modelLinkKind = in.I32();
  found.modelLibrary = ReadSlot(in);
  found.sourceLibraryPath = ReadSlot(in);
  s->pins = nullptr;
  s->commands = nullptr;
  s->viewCommands = nullptr;
  s->viewPins = nullptr;
  s->spareText = nullptr;
  s->netlistTemplate = nullptr;
  s->ntpText = nullptr;
  s->modelLibrary = nullptr;
  s->sourceLibraryPath = nullptr;
  if (slots) *slots = found;
  return in.ok();
}

void WritePinImage(qv::ByteWriter& out, const PinRecord& p) {
  out.I32(p.side);
  out.I32(p.x);
  out.I32(p.y);
  out.I32(p.innerEnd);
  out.I32(p.number);
  out.I32(p.reserved1);
  out.Bytes(p.name, sizeof p.name);
  out.I32(p.reserved2[0]);
  out.I32(p.reserved2[1]);
}

bool ReadPinImage(qv::ByteReader& in, PinRecord* p) {
  p->side = in.I32();
  p->x = in.I32();
  p->y = in.I32();
  p->innerEnd = in.I32();
  p->number = in.I32();
  p->reserved1 = in.I32();
  ReadField(in, p->name, sizeof p->name);
  p->reserved2[0] = in.I32();
  p->reserved2[1] = in.I32();
  return in.ok();
}

// All 16 params are written whatever paramCount says, which keeps the size fixed: 4 + 4 + 64 + 16
// = 88 bytes.
void WriteDrawCommandImage(qv::ByteWriter& out, const DrawCommand& c) {
  out.U8(static_cast<std::uint8_t>(c.letter));
  out.U8(static_cast<std::uint8_t>(c.zero));
  out.Bytes(c.alignment, sizeof c.alignment);
  out.I32(c.paramCount);
  for (std::int32_t v : c.params) out.I32(v);
  out.Bytes(c.text, sizeof c.text);
}

// Takes 64 bits so that a larger value can be clamped before it is narrowed: 15000 gives 10000 and
// -15000 gives -10000.
std::int32_t BoundedStoredTextSize(std::int64_t size) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(size, -kMaxStoredTextSize, kMaxStoredTextSize));
}

bool ReadDrawCommandImage(qv::ByteReader& in, DrawCommand* c) {
  c->letter = static_cast<char>(in.U8());
  c->zero = static_cast<char>(in.U8());
  in.Bytes(c->alignment, sizeof c->alignment);
  c->paramCount = in.I32();
  for (std::int32_t& v : c->params) v = in.I32();
  ReadField(in, c->text, sizeof c->text);
  // For T, params[1] is the size factor times 100, so 250 means 2.5 times the part text. Other
  // letters keep theirs as stored.
  if (c->letter == 'T') c->params[1] = BoundedStoredTextSize(c->params[1]);
  return in.ok();
}
