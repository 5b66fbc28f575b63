/*
 * Converts a paste buffer to a flat byte image and back. WriteClipData puts the body together
 * first, because the item count is known only then, and sets a header of six 32-bit words before
 * it. The body is made of record images whose set slots tell which arrays and strings follow, so
 * each Put function and its reader must keep the same order. ReadClipData drives a ClipReader,
 * whose first failure sticks; counts are checked against the bytes left, coordinates are bounded,
 * and links, colours and selection are set afresh. A failed read empties the buffer and returns 0.
 */
#include "schematic/shell/clipboard_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "common/byte_codec.h"
#include "schematic/model/draw_commands.h"
#include "schematic/model/junctions.h"
#include "schematic/model/library_links.h"
#include "schematic/model/memory.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/orientation.h"
#include "schematic/model/part_records.h"
#include "schematic/model/paste_items.h"
#include "schematic/model/schematic_file_format.h"
#include "schematic/model/schematic_file_stream.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/wires.h"

namespace {

using schematic_stream::BoundAll;

// Colour indexes of the drawing palette.
constexpr int kPaletteSize = 16;

// ---- Writing ----

void PutString(qv::ByteWriter& out, const char* text) {
  // Writes the length without the NUL, then the text with it: "abc" takes 4 + 4 bytes. A null or
  // empty text is just the length word 0, and ClipReader::String relies on no NUL following it.
  // Text beyond kClipStringMax characters is cut.
  const std::size_t length = text ? strnlen(text, kClipStringMax) : 0;
  out.I32(static_cast<std::int32_t>(length));
  if (length == 0) return;
  out.Bytes(text, length);
  out.U8(0);
}

// Makes an empty text null, so that its slot stays unset and no string is written for it.
const char* NonEmpty(const char* text) { return text && text[0] ? text : nullptr; }

// Objects travel in their normal colours and unselected, as the reader
// makes them.
void PutWire(qv::ByteWriter& out, WireRecord wire) {
  // The record came in by value, so these changes touch a copy and the buffer's own wire stays as
  // it is. The pointers are cleared because addresses mean nothing to the reader.
  wire.colour = View().gDrawColours.wires;
  wire.selected = 0;
  wire.label = nullptr;
  wire.owner = nullptr;
  wire.next = nullptr;
  WriteWireImage(out, wire);
}

void PutLabel(qv::ByteWriter& out, NodeLabelRecord label) {
  label.colour = View().gDrawColours.labels;
  label.selected = 0;
  label.owner = nullptr;
  label.next = nullptr;
  WriteNodeLabelImage(out, label);
}

void PutJunction(qv::ByteWriter& out, JunctionRecord dot) {
  dot.colour = View().gDrawColours.junctions;
  dot.selected = 0;
  dot.owner = nullptr;
  dot.next = nullptr;
  WriteJunctionImage(out, dot);
}

// Writes the record only; the callers add the text string after it.
void PutText(qv::ByteWriter& out, TextRecord text) {
  text.colour = text.normalColour;
  text.selected = 0;
  text.boxLines = nullptr;
  text.owner = nullptr;
  text.next = nullptr;
  WriteTextImage(out, text);
}

// Writes the record, pins, commands, view commands, view pins and then the texts, the order in
// which ClipReader::Symbol takes them. The casts only fill the non-const fields of the local copy.
void PutSymbol(qv::ByteWriter& out, const SymbolRecord& symbol) {
  SymbolRecord image = symbol;
  image.spareText = const_cast<char*>(NonEmpty(symbol.spareText));
  image.netlistTemplate = const_cast<char*>(NonEmpty(symbol.netlistTemplate));
  image.ntpText = const_cast<char*>(NonEmpty(symbol.ntpText));
  image.modelLibrary = const_cast<char*>(NonEmpty(symbol.modelLibrary));
  image.sourceLibraryPath = const_cast<char*>(NonEmpty(symbol.sourceLibraryPath));
  // A slot is set only where its data follow.
  if (symbol.pinCount <= 0) image.pins = image.viewPins = nullptr;
  if (symbol.commandCount <= 0) image.commands = nullptr;
  if (symbol.viewCommandCount <= 0) image.viewCommands = nullptr;
  WriteSymbolImage(out, image);
  const bool pins = symbol.pins && symbol.pinCount > 0;
  if (pins)
    for (int i = 0; i < symbol.pinCount; ++i) WritePinImage(out, symbol.pins[i]);
  if (symbol.commands && symbol.commandCount > 0)
    for (int i = 0; i < symbol.commandCount; ++i) WriteDrawCommandImage(out, symbol.commands[i]);
  if (symbol.viewCommands && symbol.viewCommandCount > 0)
    for (int i = 0; i < symbol.viewCommandCount; ++i) WriteDrawCommandImage(out, symbol.viewCommands[i]);
  // View pins have no count of their own and use pinCount, though they come after the view
  // commands.
  if (symbol.viewPins && symbol.pinCount > 0)
    for (int i = 0; i < symbol.pinCount; ++i) WritePinImage(out, symbol.viewPins[i]);
  // Goes by the filtered pointers of the image, not those of the symbol, so a string follows
  // exactly where a slot was set.
  for (const char* text :
       {image.spareText, image.netlistTemplate, image.ntpText, image.modelLibrary, image.sourceLibraryPath})
    if (text) PutString(out, text);
}

// The part with its texts, attributes and model link; the second template
// and the pin-node table stay behind.
void PutPart(qv::ByteWriter& out, const PartRecord& part, const LibraryLink* link) {
  // The pinNodes pointer is left as it is: no entries are written, but ClipReader::Part makes a
  // fresh table when that slot is set.
  PartRecord image = part;
  image.secondTemplate = nullptr;
  // A link without a path counts as no link. Its path, kind and scope are then left out at the end
  // as well, since that step tests this same pointer.
  image.modelLink = link && link->path ? const_cast<LibraryLink*>(link) : nullptr;
  image.colour = View().gDrawColours.parts;
  image.selected = 0;
  if (part.attributeCount <= 0) image.attributes = nullptr;
  // The symbol travels before the part; the part's links to the page stay.
  image.symbol = nullptr;
  image.owner = nullptr;
  image.next = nullptr;
  WritePartImage(out, image);
  for (const char* line : part.paramLines)
    if (line) PutString(out, line);
  if (part.attributes && part.attributeCount > 0) {
    // All attribute records come first and their texts after them, so the reader has to remember
    // which records had one.
    for (int i = 0; i < part.attributeCount; ++i) WritePartAttributeImage(out, part.attributes[i]);
    for (int i = 0; i < part.attributeCount; ++i)
      if (part.attributes[i].text) PutString(out, part.attributes[i].text);
  }
  if (part.netlistTemplate) PutString(out, part.netlistTemplate);
  if (image.modelLink) {
    PutString(out, link->path);
    out.I32(link->kind);
    out.I32(link->scope);
  }
}

// A block with its description, parameters, generator settings (without
// their pin definitions' owner) and hierarchy symbol; first word 1.
void PutBlock(qv::ByteWriter& out, const SubcktRecord& block) {
  // Works on a copy, so the block in the buffer keeps its own index and parameter pointer.
  SubcktRecord image = block;
  image.index = 1;
  if (block.paramCount <= 0) image.params = nullptr;
  WriteSubcktImage(out, image);
  if (block.description) PutString(out, block.description);
  if (block.params && block.paramCount > 0) {
    for (int i = 0; i < block.paramCount; ++i) WriteSubcktParamImage(out, block.params[i]);
    for (int i = 0; i < block.paramCount; ++i)
      if (block.params[i].description) PutString(out, block.params[i].description);
  }
  if (const SymbolGenSettings* settings = block.symbolSettings) {
    SymbolGenSettings settingsImage = *settings;
    // The slot must agree with the loop below: the reader skips pinCount definitions whenever it
    // finds the slot set.
    if (settings->pinCount <= 0) settingsImage.pinDefs = nullptr;
    WriteGenSettingsImage(out, settingsImage);
    if (settings->pinDefs && settings->pinCount > 0)
      for (int i = 0; i < settings->pinCount; ++i) WriteGenPinDefImage(out, settings->pinDefs[i]);
  }
  if (block.symbol) PutSymbol(out, *block.symbol);
}

// One item's body; false for an item the format cannot carry (a part
// without its symbol copy).
bool PutItem(qv::ByteWriter& out, const PasteItem& item) {
  // The kind word goes first. Each false return comes before anything is written, so a refused
  // item leaves no bytes behind and WriteClipData need only leave it out of the count.
  switch (item.kind) {
    case kItemPart:
      if (!item.symbolCopy) return false;
      out.I32(kItemPart);
      PutSymbol(out, *item.symbolCopy);
      // The part's pointer only tells whether there is a link; the data come from the item's own
      // modelLink.
      PutPart(out, item.part, item.part.modelLink ? &item.modelLink : nullptr);
      return true;
    case kItemJunction: out.I32(kItemJunction), PutJunction(out, item.junction); return true;
    case kItemWire: out.I32(kItemWire), PutWire(out, item.wire); return true;
    case kItemLabel: out.I32(kItemLabel), PutLabel(out, item.label); return true;
    case kItemText:
      out.I32(kItemText);
      PutText(out, item.text);
      // An empty text gets no string at all, which matches the early return in ClipReader::Text.
      if (item.text.text[0]) PutString(out, item.text.text);
      return true;
    case kItemBlock: out.I32(kItemBlock), PutBlock(out, item.block); return true;
    // Takes a kind word and a place in the count, so the reader must count it too although it adds
    // no item.
    case kItemGraphic: out.I32(kItemGraphic); return true;  // graphics stay in their editor
    default: return false;
  }
}

// ---- Reading ----

// Reads the pieces of one clipboard image; the first failure makes every
// later step fail.
class ClipReader {
 public:
  ClipReader(const std::uint8_t* data, std::size_t size) : in_(data, size) {}

  // Joins the checks made here with the state of the byte reader, so running out of data shows up
  // as well.
  bool ok() const { return ok_ && in_.ok(); }
  std::size_t pos() const { return in_.pos(); }
  std::size_t left() const { return in_.remaining(); }
  // Returns false so that a caller can record the failure and leave in one statement.
  bool Fail() { return ok_ = false; }
  // A condition the data must meet.
  bool Check(bool condition) { return condition ? true : Fail(); }

  // The value means something only while ok() holds; callers test that or check the value's range.
  std::int32_t Int() { return in_.I32(); }

  // count records of size bytes each must fit in what is left.
  bool Fits(std::int64_t count, std::size_t size, std::int64_t limit) {
    // The sign and the limit are tested before the multiplication, so the cast never sees a
    // negative count. Three records of 40 bytes need 120 bytes left.
    return Check(count >= 0 && count <= limit && static_cast<std::uint64_t>(count) * size <= left());
  }

  // A clipboard string into a heap text (null for n = 0); at most keep
  // characters are kept.
  bool String(char** out, int keep = kClipStringMax - 1) {
    *out = nullptr;
    // A length of 0 and a text that starts with a NUL both give null, never an empty heap string.
    std::string text;
    if (!String(&text)) return false;
    if (text.size() > static_cast<std::size_t>(keep)) text.resize(static_cast<std::size_t>(keep));
    if (text.empty()) return true;
    *out = DuplicateString(text.c_str());
    return Check(*out != nullptr);
  }

  bool String(std::string* out) {
    const std::int32_t n = Int();
    if (!ok() || !Check(n >= 0 && n <= kClipStringMax)) return false;
    // The NUL is not part of n but has to be there: n = 3 needs 4 bytes.
    if (n > 0 && !Check(static_cast<std::size_t>(n) + 1 <= left())) return false;
    out->clear();
    if (n == 0) return true;
    std::string bytes(static_cast<std::size_t>(n) + 1, '\0');
    if (!in_.Bytes(bytes.data(), bytes.size())) return Fail();
    // The text ends at its first NUL, wherever the writer put it.
    out->assign(bytes.c_str());
    // With n at its maximum and no NUL among the n + 1 bytes, the text is two characters over this
    // limit.
    if (out->size() > static_cast<std::size_t>(kClipStringMax - 1)) out->resize(kClipStringMax - 1);
    return true;
  }

  bool Symbol(SymbolRecord* symbol);
  bool Part(PasteItem* item);
  bool Block(SubcktRecord* block);
  bool Text(TextRecord* text);

  qv::ByteReader& in() { return in_; }

 private:
  template <typename Record, typename ReadOne>
  bool Array(Record** out, std::int32_t count, std::size_t size, ReadOne read) {
    *out = nullptr;
    // Tested before the allocation, so a count in the data cannot ask for more records than the
    // remaining bytes could fill.
    if (!Fits(count, size, kMaxSymbolArrayCount)) return false;
    if (count == 0) return true;
    auto* array = static_cast<Record*>(MemAlloc(static_cast<std::size_t>(count) * sizeof(Record)));
    if (!Check(array != nullptr)) return false;
    // Zeroed, and handed to the owner before reading starts, so a read that stops half-way leaves
    // records that are either read or all zero.
    std::memset(static_cast<void*>(array), 0, static_cast<std::size_t>(count) * sizeof(Record));
    *out = array;
    for (std::int32_t i = 0; i < count && ok(); ++i)
      if (!read(in_, &array[i])) Fail();
    return ok();
  }

  bool Pins(PinRecord** out, std::int32_t count) {
    if (!Array(out, count, kPinRecordSize, ReadPinImage)) return false;
    for (std::int32_t i = 0; i < count; ++i) {
      PinRecord& pin = (*out)[i];
      // One pin with a side outside 1 to 8 rejects the whole image.
      if (!Check(pin.side >= 1 && pin.side <= 8)) return false;
      BoundAll(pin.x, pin.y, pin.innerEnd);
      // The name comes as raw bytes, so its last byte is made the terminator.
      pin.name[sizeof pin.name - 1] = '\0';
    }
    return true;
  }

  bool Commands(DrawCommand** out, std::int32_t count) {
    if (!Array(out, count, kDrawCommandSize, ReadDrawCommandImage)) return false;
    for (std::int32_t i = 0; i < count; ++i) {
      DrawCommand& c = (*out)[i];
      // Zero needs its own test: strchr finds the terminator of the letter list and would accept
      // it.
      if (!Check(c.letter != 0 && std::strchr(kDrawCommandLetters, c.letter) != nullptr)) return false;
      if (!Check(c.paramCount >= 0 && c.paramCount <= kMaxDrawParams)) return false;
      // Bounds the whole parameter array, including entries beyond paramCount.
      for (std::int32_t& p : c.params) BoundAll(p);
      // A text's alignment outside 0..2 would index past the alignment table.
      if (c.letter == 'T' && (c.params[3] < 0 || c.params[3] > 2)) c.params[3] = 1;
      c.text[sizeof c.text - 1] = '\0';
    }
    return true;
  }

  qv::ByteReader in_;
  // Fail is the one place that changes this, and only to false, so a later good read cannot hide
  // an earlier bad one.
  bool ok_ = true;
};

bool ClipReader::Symbol(SymbolRecord* s) {
  SymbolImageSlots slots;
  if (!Check(left() >= kSymbolRecordSize) || !ReadSymbolImage(in_, s, &slots)) return Fail();
  // The counts are kept aside as claims of the data and go back into the record only with the
  // arrays they describe.
  const std::int32_t pins = s->pinCount, commands = s->commandCount, viewCommands = s->viewCommandCount;
  // Until their arrays are read the record holds none.
  s->pinCount = s->commandCount = s->viewCommandCount = 0;
  s->pins = s->viewPins = nullptr;
  s->commands = s->viewCommands = nullptr;
  if (!Check(s->kind >= kSymbolGround && s->kind <= kSymbolLabelPin)) return false;
  if (!Check(pins >= 0 && commands >= 0 && viewCommands >= 0)) return false;
  if (!Check(s->viewKind >= 0 && s->viewKind <= 2 && s->modelLinkKind >= 0 && s->modelLinkKind <= 3)) return false;
  BoundAll(s->region.x1, s->region.y1, s->region.x2, s->region.y2);
  BoundAll(s->viewRegion.x1, s->viewRegion.y1, s->viewRegion.x2, s->viewRegion.y2);
  // A count without its slot is dropped: no pins follow, so the symbol gets none.
  const std::int32_t pinsHere = slots.pins ? pins : 0;
  if (!Pins(&s->pins, pinsHere)) return false;
  s->pinCount = pinsHere;
  // The counts go with the arrays from the start, so that a read given up
  // half-way frees what it allocated.
  if (slots.commands) {
    s->commandCount = commands;
    if (!Commands(&s->commands, commands)) return false;
  }
  if (slots.viewCommands) {
    s->viewCommandCount = viewCommands;
    if (!Commands(&s->viewCommands, viewCommands)) return false;
  }
  // Uses the count of the pins just read, so view pins are taken only for a symbol that has pins.
  if (slots.viewPins && s->pinCount > 0 && !Pins(&s->viewPins, s->pinCount)) return false;
  const struct {
    bool present;
    char** text;
  } texts[] = {{slots.spareText, &s->spareText},
               {slots.netlistTemplate, &s->netlistTemplate},
               {slots.ntpText, &s->ntpText},
               {slots.modelLibrary, &s->modelLibrary},
               {slots.sourceLibraryPath, &s->sourceLibraryPath}};
  // All five are cleared before the first is read; if one fails, those after it are null and not
  // left over from the record image.
  for (const auto& t : texts) *t.text = nullptr;
  for (const auto& t : texts)
    if (t.present && !String(t.text)) return false;
  // A symbol without a prefix takes the first character of its name: "RES" gives "R".
  if (s->refPrefix[0] == '\0') {
    s->refPrefix[0] = s->name[0];
    s->refPrefix[1] = '\0';
  }
  return true;
}

bool ValidOrientation(const PartRecord& part) {
  // The count is checked first because the loop below uses it to index orientOps.
  if (part.orientCount < 0 || part.orientCount > kMaxOrientOps) return false;
  for (int i = 0; i < part.orientCount; ++i) {
    const std::int32_t op = part.orientOps[i];
    if (op != kOrientRotate && op != kOrientMirror && op != kOrientFlip) return false;
  }
  return true;
}

// The part of a part item, after its symbol (item->symbolCopy).
bool ClipReader::Part(PasteItem* item) {
  // Needs the symbol to be read already, as ReadItem and ReadBody do, because the pin-node table
  // is sized by its pins.
  PartRecord& part = item->part;
  PartImageSlots slots;
  if (!Check(left() >= kPartRecordSize) || !ReadPartImage(in_, &part, &slots)) return Fail();
  const std::int32_t attributes = part.attributeCount;
  // Stays 0 until there is an attribute array, so a failure before that leaves no count without
  // one.
  part.attributeCount = 0;
  part.reference[sizeof part.reference - 1] = '\0';
  // A scale that is infinite or not a number is refused here, before it can reach any drawing
  // arithmetic.
  if (!Check(ValidOrientation(part) && std::isfinite(part.scale)))
    return false;
  BoundAll(part.x, part.y, part.box.x1, part.box.y1, part.box.x2, part.box.y2);
  part.colour = View().gDrawColours.parts;
  part.selected = 0;
  // One pin-node entry per symbol pin, none connected yet.
  const int pins = item->symbolCopy ? item->symbolCopy->pinCount : 0;
  if (slots.pinNodes && pins > 0) {
    auto* nodes = static_cast<PinNodeEntry*>(MemAlloc(static_cast<std::size_t>(pins) * sizeof(PinNodeEntry)));
    if (!Check(nodes != nullptr)) return false;
    // A symbol with 3 pins gets three entries of node -1 and a null pointer, whatever the copied
    // part was connected to.
    for (int i = 0; i < pins; ++i) nodes[i] = {-1, nullptr};
    part.pinNodes = nodes;
  }
  for (int i = 0; i < 4; ++i)
    if (slots.paramLines[i] && !String(&part.paramLines[i])) return false;
  // Only 0 is passed over; a negative count goes on into Fits and fails there.
  if (slots.attributes && attributes != 0) {
    if (!Fits(attributes, kPartAttributeSize, kMaxSymbolArrayCount)) return false;
    if (!Check(AllocPartAttributes(&part, attributes) != 0)) return false;
    // Remembers which records announced a text, since the texts start only after the last record.
    std::vector<bool> texts(static_cast<std::size_t>(attributes));
    for (std::int32_t i = 0; i < attributes; ++i) {
      bool hasText = false;
      if (!ReadPartAttributeImage(in_, &part.attributes[i], &hasText)) return Fail();
      part.attributes[i].text = nullptr;
      texts[static_cast<std::size_t>(i)] = hasText;
    }
    for (std::int32_t i = 0; i < attributes; ++i)
      if (texts[static_cast<std::size_t>(i)] && !String(&part.attributes[i].text)) return false;
  }
  if (slots.netlistTemplate && !String(&part.netlistTemplate)) return false;
  if (slots.modelLink) {
    LibraryLink& link = item->modelLink;
    // Initialised before its path is read, so the link is in a defined state if that read fails.
    InitLibraryLink(&link);
    if (!String(&link.path)) return false;
    link.kind = Int();
    link.scope = Int();
    // Kind and scope are used only if both were really read, and a link with an empty path is
    // refused. WritePartImage gets no link slot for a part whose link has no path, so PutPart does
    // not produce such an image by leaving the path out.
    if (!Check(ok() && link.path && link.kind >= kLinkLibraryFile && link.kind <= kLinkHierarchyFile &&
               link.scope >= kLinkScopeProject && link.scope <= kLinkScopePart))
      return false;
    // Points into the same item, so an item that is copied or moved needs this pointer set again.
    part.modelLink = &link;
  }
  return true;
}

bool ClipReader::Block(SubcktRecord* c) {
  SubcktImageSlots slots;
  if (!Check(left() >= kSubcktRecordSize) || !ReadSubcktImage(in_, c, &slots)) return Fail();
  // As with symbols, the count is held back and the pointers cleared until their data have been
  // read. Pins and the node table do not travel, and index becomes -1 in place of the 1 that
  // PutBlock wrote.
  const std::int32_t params = c->paramCount;
  c->paramCount = 0;
  c->params = nullptr;
  c->description = nullptr;
  c->symbolSettings = nullptr;
  c->symbol = nullptr;
  c->pins = nullptr;
  c->pinCount = 0;
  c->nodeTable = nullptr;
  c->next = nullptr;
  c->index = -1;
  c->name[sizeof c->name - 1] = '\0';
  BoundAll(c->areaX1, c->areaY1, c->areaX2, c->areaY2);
  // A reference counter out of range is reset to 0 and does not reject the block.
  for (std::int32_t& counter : c->referenceCounters)
    if (counter < 0 || counter > kMaxFileObjectCount) counter = 0;
  if (slots.description && !String(&c->description)) return false;
  if (slots.params && params != 0) {
    if (!Fits(params, kSubcktParamSize, kMaxSubcktParams)) return false;
    auto* array = static_cast<SubcktParam*>(MemAlloc(static_cast<std::size_t>(params) * sizeof(SubcktParam)));
    if (!Check(array != nullptr)) return false;
    std::memset(static_cast<void*>(array), 0, static_cast<std::size_t>(params) * sizeof(SubcktParam));
    // Array and count are set together before the records are read, so the block owns them if a
    // read fails.
    c->params = array;
    c->paramCount = params;
    std::vector<bool> texts(static_cast<std::size_t>(params));
    for (std::int32_t i = 0; i < params; ++i) {
      bool hasText = false;
      if (!ReadSubcktParamImage(in_, &array[i], &hasText)) return Fail();
      array[i].description = nullptr;
      texts[static_cast<std::size_t>(i)] = hasText;
    }
    for (std::int32_t i = 0; i < params; ++i)
      if (texts[static_cast<std::size_t>(i)] && !String(&array[i].description)) return false;
  }
  if (slots.symbolSettings) {
    if (!Check(left() >= kSymbolGenSettingsSize)) return false;
    auto* settings = static_cast<SymbolGenSettings*>(MemAlloc(sizeof(SymbolGenSettings)));
    if (!Check(settings != nullptr)) return false;
    SymbolGenSettingsInit(settings);
    // Attached to the block before the read for the same reason: a failure leaves the settings
    // with their owner.
    c->symbolSettings = settings;
    bool hasPinDefs = false;
    if (!ReadGenSettingsImage(in_, settings, &hasPinDefs)) return Fail();
    const std::int32_t pins = settings->pinCount;
    settings->pinDefs = nullptr;
    settings->pinCount = 0;
    // The pin definitions belong to the block they were made for: they are
    // read past and left behind.
    if (hasPinDefs) {
      if (!Fits(pins, kGenPinDefSize, kMaxSymbolArrayCount)) return false;
      // The bytes must be stepped over even though nothing is kept, or the hierarchy symbol would
      // be read from the wrong place.
      in_.Skip(static_cast<std::size_t>(pins) * kGenPinDefSize);
    }
  }
  if (slots.symbol) {
    SymbolRecord* symbol = SymbolNew();
    if (!Check(symbol != nullptr)) return false;
    // Handed to the block first, so that a symbol read only in part is still reachable from the
    // buffer.
    c->symbol = symbol;
    if (!Symbol(symbol)) return false;
  }
  return true;
}

bool ClipReader::Text(TextRecord* text) {
  std::int32_t owner = 0;
  bool boxLines = false;
  if (!Check(left() >= kTextRecordSize) || !ReadTextImage(in_, text, &owner, &boxLines)) return Fail();
  text->boxLines = nullptr;  // a text box's lines do not travel
  // The normal colour must be an index from 0 to 15, as it becomes the drawing colour below. The
  // isfinite test refuses infinite and undefined sizes before the range of 0 to 100 is applied.
  if (!Check((text->boxFlag == 0 || text->boxFlag == 1) && text->netlistUse >= kTextNetlistAuto &&
             text->netlistUse <= kTextNetlistNever && text->normalColour >= 0 && text->normalColour < kPaletteSize &&
             std::isfinite(text->sizeFactor) && text->sizeFactor >= 0 && text->sizeFactor <= 100))
    return false;
  BoundAll(text->x, text->y, text->extentX1, text->extentY1, text->extentX2, text->extentY2);
  text->colour = text->normalColour;
  text->selected = 0;
  // An empty text has no string after it (a single text object's writer
  // puts an empty one there, which is left unread).
  if (!text->text[0]) return true;
  std::string body;
  if (!String(&body)) return false;
  // The string replaces what the record image held. Clearing the whole field and copying at most
  // its size less one keeps a NUL at the end.
  std::memset(text->text, 0, sizeof text->text);
  std::memcpy(text->text, body.data(), std::min(body.size(), sizeof text->text - 1));
  return true;
}

bool ReadSymbolItem(ClipReader& r, PasteItem* item) {
  // The symbol goes into the item before it is read, so a failure leaves it with the item.
  item->symbolCopy = SymbolNew();
  return r.Check(item->symbolCopy != nullptr) && r.Symbol(item->symbolCopy);
}

bool ReadWire(ClipReader& r, WireRecord* wire) {
  std::int32_t label = -1, owner = 0;
  // The label and owner numbers of the image are read but not used: a pasted wire starts without
  // either.
  if (!r.Check(r.left() >= kWireRecordSize) || !ReadWireImage(r.in(), wire, &label, &owner)) return r.Fail();
  if (!r.Check(wire->orientation == kWireHorizontal || wire->orientation == kWireVertical)) return false;
  BoundAll(wire->x1, wire->y1, wire->x2, wire->y2);
  // One straight segment, its ends in order and its delta their distance,
  // whatever the image said.
  if (wire->orientation == kWireHorizontal) {
    // A horizontal wire from (50,10) to (20,12) becomes (20,10) to (50,10), with dx 30 and dy 0.
    wire->y2 = wire->y1;
    if (wire->x2 < wire->x1) std::swap(wire->x1, wire->x2);
  } else {
    wire->x2 = wire->x1;
    if (wire->y2 < wire->y1) std::swap(wire->y1, wire->y2);
  }
  wire->dx = wire->x2 - wire->x1;
  wire->dy = wire->y2 - wire->y1;
  wire->label = nullptr;
  wire->owner = nullptr;
  wire->next = nullptr;
  wire->colour = View().gDrawColours.wires;
  wire->selected = wire->rubberBand = 0;
  wire->node = 0;
  return true;
}

bool ReadLabel(ClipReader& r, NodeLabelRecord* label) {
  std::int32_t owner = 0;
  // The size test comes first, so the record read is not started on a short remainder.
  if (!r.Check(r.left() >= kNodeLabelRecordSize) || !ReadNodeLabelImage(r.in(), label, &owner)) return r.Fail();
  label->name[sizeof label->name - 1] = '\0';
  BoundAll(label->x, label->y, label->width);
  label->owner = nullptr;
  label->next = nullptr;
  label->colour = View().gDrawColours.labels;
  label->selected = 0;
  return true;
}

bool ReadJunction(ClipReader& r, JunctionRecord* dot) {
  std::int32_t owner = 0;
  if (!r.Check(r.left() >= kJunctionRecordSize) || !ReadJunctionImage(r.in(), dot, &owner)) return r.Fail();
  // The dot's box is bounded along with its position, as both come straight from the data.
  BoundAll(dot->x, dot->y, dot->boxX1, dot->boxY1, dot->boxX2, dot->boxY2);
  dot->owner = nullptr;
  dot->next = nullptr;
  dot->rubberBandLink = nullptr;
  dot->colour = View().gDrawColours.junctions;
  dot->selected = 0;
  return true;
}

// One item of an object list; kind 8 (a graphic left behind) adds nothing.
bool ReadItem(ClipReader& r, PasteBuffer* buffer) {
  const std::int32_t kind = r.Int();
  if (!r.ok()) return false;
  // Leaves before an item is appended, so the buffer can end up with fewer items than the header's
  // count.
  if (kind == kItemGraphic) return true;
  if (!r.Check(kind >= kItemPart && kind <= kItemBlock)) return false;
  // Appended before its body is read; if that fails, ReadClipData clears the half-read item with
  // the rest of the buffer.
  PasteItem& item = AppendPasteItem(*buffer);
  item.kind = kind;
  switch (kind) {
    case kItemPart: return ReadSymbolItem(r, &item) && r.Part(&item);
    case kItemJunction: return ReadJunction(r, &item.junction);
    case kItemWire: return ReadWire(r, &item.wire);
    case kItemLabel: return ReadLabel(r, &item.label);
    case kItemText: return r.Text(&item.text);
    default: return r.Block(&item.block);
  }
}

// The header's count matters only for an object list; for a single object the writer leaves it at
// 0 and it is not looked at.
bool ReadBody(ClipReader& r, PasteBuffer* b, std::int32_t count) {
  PasteItem& single = b->single;
  switch (b->mode) {
    case kPastePart:
      single.kind = kItemPart;
      return ReadSymbolItem(r, &single) && r.Part(&single);
    case kPasteWire: single.kind = kItemWire; return ReadWire(r, &single.wire);
    case kPasteLabel: single.kind = kItemLabel; return ReadLabel(r, &single.label);
    case kPasteText: single.kind = kItemText; return r.Text(&single.text);
    case kPasteObjects:
      // Each item takes at least its kind word.
      if (!r.Check(count > 0) || !r.Fits(count, 4, kMaxFileObjectCount)) return false;
      // The block's data come ahead of the items, and blockHeld was set from the header by
      // ReadClipData.
      if (b->blockHeld && !r.Block(&b->block)) return false;
      for (std::int32_t i = 0; i < count; ++i)
        if (!r.Check(r.left() > 0) || !ReadItem(r, b)) return false;
      return true;
    default: return r.Fail();  // a junction or a graphic alone is never written
  }
}

}  // namespace

// Returns an empty vector when there is nothing the format can carry. Only an object list has a
// count above 0.
std::vector<std::uint8_t> WriteClipData(const PasteBuffer& b) {
  qv::ByteWriter body;
  std::int32_t count = 0;
  switch (b.mode) {
    case kPastePart:
      if (!b.single.symbolCopy) return {};
      PutSymbol(body, *b.single.symbolCopy);
      PutPart(body, b.single.part, b.single.part.modelLink ? &b.single.modelLink : nullptr);
      break;
    case kPasteWire: PutWire(body, b.single.wire); break;
    case kPasteLabel: PutLabel(body, b.single.label); break;
    case kPasteText:
      PutText(body, b.single.text);
      // Written even when empty, unlike the text of a list item.
      PutString(body, b.single.text.text);
      break;
    case kPasteObjects:
      if (b.items.empty()) return {};
      if (b.blockHeld) PutBlock(body, b.block);
      for (const auto& item : b.items)
        if (PutItem(body, *item)) ++count;
      // Every item was refused, so no header is written for an empty list.
      if (count == 0) return {};
      break;
    default: return {};  // a junction or a graphic alone stays in this editor
  }
  qv::ByteWriter out;
  out.I32(b.mode);
  out.I32(count);
  out.I32(b.centre.x);
  out.I32(b.centre.y);
  out.I32(b.scale);
  out.I32(b.mode == kPasteObjects && b.blockHeld ? 1 : 0);
  const std::vector<std::uint8_t>& bytes = body.bytes();
  out.Bytes(bytes.data(), bytes.size());
  return out.Take();
}

// Returns the number of bytes used, which can be less than size: a single empty text leaves its
// length word of 4 bytes unread. On 0 the buffer is empty.
std::size_t ReadClipData(const std::uint8_t* data, std::size_t size, PasteBuffer* buffer) {
  ClearPasteBuffer(*buffer);
  // A header alone is refused too, since every accepted mode has a body.
  if (!data || size <= kClipHeaderSize) return 0;
  ClipReader r(data, size);
  const std::int32_t mode = r.Int();
  const std::int32_t count = r.Int();
  // Each initialiser is finished before the next one starts, so x is read before y, as they were
  // written.
  std::int32_t x = r.Int(), y = r.Int();
  const std::int32_t scale = r.Int();
  const std::int32_t block = r.Int();
  BoundAll(x, y);
  // Nothing has been stored in the buffer yet, so this return needs no clearing.
  if (mode < kPasteObjects || mode > kPasteGraphic || (scale != 1 && scale != 2) || (block != 0 && block != 1))
    return 0;
  buffer->mode = mode;
  buffer->centre = {x, y};
  buffer->scale = scale;
  if (mode == kPasteObjects && block) {
    // The block is initialised before blockHeld announces it, so clearing after a failed read
    // meets a valid record.
    InitSubckt(&buffer->block);
    buffer->blockHeld = 1;
  }
  if (!ReadBody(r, buffer, count) || !r.ok()) {
    ClearPasteBuffer(*buffer);
    return 0;
  }
  return r.pos();
}
