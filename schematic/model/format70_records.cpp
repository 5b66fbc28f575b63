/*
 * Parses the fixed-size object records of a format 70 file and turns them into the records the
 * program works with now. Data takes one of two paths. Records parsed from a file go through the
 * Copy functions, which take plain values and leave the attached data to the caller. Records built
 * in memory by a reader go through the Convert functions, which also hand over heap pointers. Both
 * paths share the field copiers at the top, so a change there affects both. Ownership moves during
 * a conversion, so clean-up of the source record has to come after it.
 */
#include "schematic/model/format70_records.h"

#include <cstring>

#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/stored_record_fields.h"
#include "schematic/model/source_attribute_upgrades.h"
#include "schematic/model/source_option_conversion.h"
#include "schematic/model/source_options.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/text_objects.h"

namespace {

using namespace stored_record;

// Shared by CopyPartRecord200 and ConvertPartRecord200. It leaves every pointer of the part alone,
// so each caller must set or keep those itself.
void CopyPartFields(const PartRecord200& s, PartRecord* p) {
  CopyCut(p->deviceLetter, s.deviceLetter, 1);
  CopyCut(p->reference, s.reference, 15);
  // The last argument is the number of characters kept, so a stored value of up to 33 characters
  // is cut to 31 here.
  CopyCut(p->value, s.value, 31);
  for (int i = 0; i < 4; ++i) p->showFlags[i] = s.showFlags[i];
  p->box = s.box;
  p->x = s.x;
  p->y = s.y;
  // The count is bounded before it is used as a limit below. Slots past it are zeroed, so with a
  // count of 2 the entries from index 2 on are 0 whatever the record held.
  p->orientCount = BoundedOrientCount(s.orientCount);
  for (int i = 0; i < kMaxOrientOps; ++i) p->orientOps[i] = i < p->orientCount ? s.orientOps[i] : 0;
  p->colour = s.colour;
  p->disabled = s.disabled;
  p->scale = s.scale;
  // Copied without knowing whether an attribute array exists. ConvertPartRecord200 clears it when
  // there is none; after CopyPartRecord200 the caller has to make count and array agree.
  p->attributeCount = s.attributeCount;
}

void CopySubcktFields(const SubcktRecord220& s, SubcktRecord* c) {
  c->index = s.fileIndex;
  CopyCut(c->name, s.name, 31);
  // Pins are not carried over from the stored count: the circuit starts with none, so count and
  // pointer agree.
  c->pinCount = 0;
  c->pins = nullptr;
  c->paramCount = s.paramCount;
  for (int i = 0; i < 26; ++i) c->referenceCounters[i] = s.referenceCounters[i];
  c->areaX1 = s.areaX1;
  c->areaY1 = s.areaY1;
  c->areaX2 = s.areaX2;
  c->areaY2 = s.areaY2;
  c->drawBorder = s.drawBorder;
  c->firstNode = s.firstNode;
  // A stored node table is never taken over: it is built again.
  c->nodeCapacity = 0;
  c->nodeCount = 0;
  c->nodeTable = nullptr;
  // Set regardless of the stored flag, because the table was just dropped while firstNode above
  // was kept.
  c->rebuildNodes = 1;
  c->autoSymbol = s.autoSymbol;
  c->reserved2 = s.reserved;
}

void CopyLabelFields(const LabelRecord68& s, NodeLabelRecord* label) {
  CopyCut(label->name, s.name, kNodeLabelNameLength);
  label->width = s.width;
  label->x = s.x;
  label->y = s.y;
  label->colour = s.colour;
}

}  // namespace

// Reads in stored order, so the sequence of calls is the layout: moving or removing one shifts
// every field after it. Words that were pointers are either discarded or reduced to a presence
// flag.
bool ReadPartRecord200(qv::ByteReader& in, PartRecord200* r) {
  *r = PartRecord200();
  std::size_t base = in.pos();
  in.U32();  // the symbol word means nothing in a file
  Field(in, r->deviceLetter);
  Field(in, r->reference);
  Field(in, r->value);
  for (bool& line : r->paramLinePresent) line = Slot(in);
  for (std::int32_t& flag : r->showFlags) flag = in.I32();
  r->box.x1 = in.I32();
  r->box.y1 = in.I32();
  r->box.x2 = in.I32();
  r->box.y2 = in.I32();
  r->x = in.I32();
  r->y = in.I32();
  r->orientCount = in.I32();
  for (std::int32_t& op : r->orientOps) op = in.I32();
  in.I32();  // reserved
  r->colour = in.I32();
  in.I32();  // selected
  r->disabled = in.I32();
  r->scale = in.F32();
  in.U32();  // pin nodes
  r->attributeCount = in.I32();
  in.U32();  // attributes
  r->netlistTemplatePresent = Slot(in);
  r->secondTemplatePresent = Slot(in);
  r->modelLinkWord = in.U32();
  // Positions are taken from the record's start, so the unread tail is skipped and the next record
  // begins exactly 200 bytes after this one.
  in.Seek(base + kPartRecord200Size);
  return in.ok();
}

// The two discarded words after pinCount and commandCount stand where the pins and commands
// pointers were; the counts themselves are kept for the caller.
bool ReadSymbolRecord276(qv::ByteReader& in, SymbolRecord276* r) {
  *r = SymbolRecord276();
  std::size_t base = in.pos();
  r->marker = in.I32();
  r->kind = in.I32();
  r->amValue = in.I32();
  Field(in, r->name);
  Field(in, r->description);
  Field(in, r->value);
  in.Skip(32);  // a further text no operation uses
  r->region.x1 = in.I32();
  r->region.y1 = in.I32();
  r->region.x2 = in.I32();
  r->region.y2 = in.I32();
  r->pinCount = in.I32();
  in.U32();
  r->commandCount = in.I32();
  in.U32();
  r->rotateFlag = in.I32();
  in.Skip(48);
  r->netlistTemplatePresent = Slot(in);
  in.Skip(4);
  r->modelLinkKind = in.I32();
  r->modelLibraryPresent = Slot(in);
  r->sourceLibraryPathPresent = Slot(in);
  in.Seek(base + kSymbolRecord276Size);
  return in.ok();
}

bool ReadPinRecord36(qv::ByteReader& in, PinRecord36* r) {
  *r = PinRecord36();
  r->side = in.I32();
  r->x = in.I32();
  r->y = in.I32();
  r->innerEnd = in.I32();
  r->number = in.I32();
  Field(in, r->name);
  return in.ok();
}

bool ReadSubcktRecord220(qv::ByteReader& in, SubcktRecord220* r) {
  *r = SubcktRecord220();
  std::size_t base = in.pos();
  r->fileIndex = in.I32();
  r->descriptionPresent = Slot(in);
  Field(in, r->name);
  r->pinCount = in.I32();
  in.Skip(4);
  r->paramCount = in.I32();
  r->paramsPresent = Slot(in);
  for (std::int32_t& counter : r->referenceCounters) counter = in.I32();
  r->areaX1 = in.I32();
  r->areaY1 = in.I32();
  r->areaX2 = in.I32();
  r->areaY2 = in.I32();
  r->drawBorder = in.I32();
  r->firstNode = in.I32();
  r->nodeCapacity = in.I32();
  r->nodeCount = in.I32();
  in.U32();  // node table
  r->rebuildNodes = in.I32();
  r->autoSymbol = in.I32();
  r->settingsPresent = Slot(in);
  r->symbolPresent = Slot(in);
  in.Skip(4);
  r->reserved = in.I32();
  in.Seek(base + kSubcktRecord220Size);
  return in.ok();
}

// No final Seek is needed: 160 bytes of text, five int32 values and the presence word fill the 184
// bytes exactly.
bool ReadGenSettings184(qv::ByteReader& in, GenSettings184* r) {
  *r = GenSettings184();
  Field(in, r->name);
  Field(in, r->description);
  in.Skip(32);  // a further text no operation uses
  Field(in, r->reservedText);
  r->shapeCode = in.I32();
  r->showPinNames = in.I32();
  r->showPinOrder = in.I32();
  r->maxPins = in.I32();
  r->pinCount = in.I32();
  r->pinDefsPresent = Slot(in);
  return in.ok();
}

bool ReadLabelRecord68(qv::ByteReader& in, LabelRecord68* r) {
  *r = LabelRecord68();
  std::size_t base = in.pos();
  r->fileIndex = in.I32();
  Field(in, r->name);
  r->width = in.I32();
  r->x = in.I32();
  r->y = in.I32();
  r->colour = in.I32();
  in.Seek(base + kLabelRecord68Size);
  return in.ok();
}

bool ReadTextRecord76(qv::ByteReader& in, TextRecord76* r) {
  *r = TextRecord76();
  std::size_t base = in.pos();
  r->textPresent = Slot(in);
  r->netlistUse = in.I32();
  in.Skip(4);
  // The words are kept as a plain array here; ConvertTextRecord76 gives them their meaning by
  // index.
  for (std::int32_t& w : r->words) w = in.I32();
  in.Skip(8);
  r->sizeFactor = in.F32();
  in.Seek(base + kTextRecord76Size);
  return in.ok();
}

bool ReadLinkRecord48(qv::ByteReader& in, LinkRecord48* r) {
  *r = LinkRecord48();
  std::size_t base = in.pos();
  // The first word is read only to reach the kind at offset 4. After these 8 bytes the Seek passes
  // over the other 40.
  in.I32();
  r->kind = in.I32();
  in.Seek(base + kLinkRecord48Size);
  return in.ok();
}

void InitPartRecord200(PartRecord200* r) {
  *r = PartRecord200();
  r->colour = View().gDrawColours.parts;
  r->scale = 1.0f;
}

// Call this after ConvertPartRecord200, which copies the pointers but leaves them in the source.
// Nothing is freed here, so resetting a record that was not converted would leak what it holds.
void ResetPartRecord200(PartRecord200* r) {
  // The part owns the lines, arrays and templates now: forgetting them here
  // keeps them from being freed twice.
  InitPartRecord200(r);
}

void InitSymbolRecord276(SymbolRecord276* r) { *r = SymbolRecord276(); }

void FreeSymbolRecord276Pins(SymbolRecord276* r) {
  MemFree(r->pins);
  // Clearing the pointer keeps a later conversion from reading freed pins, since
  // ConvertSymbolRecord276WithPins tests it as well as the count.
  r->pins = nullptr;
}

void CopyPartRecord200(const PartRecord200& s, PartRecord* p) {
  CopyPartFields(s, p);
  p->symbol = nullptr;
  p->modelLink = nullptr;
}

void ConvertPartRecord200(PartRecord200* s, PartRecord* p) {
  CopyPartFields(*s, p);
  p->symbol = s->symbol;
  for (int i = 0; i < 4; ++i) p->paramLines[i] = s->paramLines[i];
  p->pinNodes = s->pinNodes;
  p->attributes = s->attributes;
  // A count without an array would send later loops through a null pointer.
  if (!p->attributes) p->attributeCount = 0;
  // Runs once the attributes are attached and the copied fields are in place, as both source
  // conversions work on the part itself and not on the old record.
  if (IndependentSourceKind(p) != 0) ConvertSourceOptions(p);
  ConvertSourceAttributeLayout(p);
  p->netlistTemplate = s->netlistTemplate;
  p->secondTemplate = s->secondTemplate;
  p->modelLink = nullptr;
  // The link is dropped either way; the message only reports it. The reference was copied above,
  // so it can name the part.
  if (s->modelLinkWord != 0) ErrorBox(0, "Part %s model link conversion internal error", p->reference);
  p->owner = s->owner;
}

void ConvertSymbolRecord276(const SymbolRecord276& s, SymbolRecord* symbol) {
  symbol->marker = s.marker;
  symbol->kind = s.kind;
  symbol->amValue = s.amValue;
  CopyCut(symbol->name, s.name, sizeof s.name - 1);
  CopyCut(symbol->description, s.description, sizeof s.description - 1);
  CopyCut(symbol->value, s.value, sizeof s.value - 1);
  // The prefix is the first character of the symbol's name: a name of "RES" gives "R", and an
  // empty name gives an empty prefix.
  symbol->refPrefix[0] = symbol->name[0];
  symbol->refPrefix[1] = '\0';
  symbol->region = s.region;
  // This count and commandCount are set while their arrays are still null, so the symbol must not
  // be walked until the caller has attached the arrays or cleared the counts.
  symbol->pinCount = s.pinCount;
  symbol->pins = nullptr;
  symbol->commandCount = s.commandCount;
  symbol->commands = nullptr;
  symbol->rotateFlag = s.rotateFlag;
  // What the record does not carry is empty.
  std::memset(symbol->reserved1, 0, sizeof symbol->reserved1);
  std::memset(symbol->reserved2, 0, sizeof symbol->reserved2);
  std::memset(symbol->reserved3, 0, sizeof symbol->reserved3);
  symbol->viewKind = 0;
  symbol->viewRegion = {};
  symbol->viewCommandCount = 0;
  symbol->viewCommands = nullptr;
  symbol->viewPins = nullptr;
  symbol->spareText = nullptr;
  symbol->ntpText = nullptr;
  symbol->netlistTemplate = nullptr;
  symbol->modelLinkKind = s.modelLinkKind;
  symbol->modelLibrary = nullptr;
  symbol->sourceLibraryPath = nullptr;
}

int ConvertSymbolRecord276WithPins(SymbolRecord276* s, SymbolRecord* symbol) {
  ConvertSymbolRecord276(*s, symbol);
  symbol->commands = s->commands;
  // The symbol owns the commands from here on, even if the pin allocation below fails.
  s->commands = nullptr;
  if (!symbol->commands) symbol->commandCount = 0;
  // Stays 0 until the array is filled, so both early returns leave a consistent symbol. A record
  // with 5 pins but no pin array ends with 0 pins and result 0.
  symbol->pinCount = 0;
  if (s->pinCount <= 0 || !s->pins) return 0;
  auto* pins = static_cast<PinRecord*>(MemAlloc(static_cast<std::size_t>(s->pinCount) * sizeof(PinRecord)));
  if (!pins) return 1;
  std::memset(pins, 0, static_cast<std::size_t>(s->pinCount) * sizeof(PinRecord));
  // The pins are converted into a new array, so the old one still belongs to the source and is
  // released with FreeSymbolRecord276Pins.
  for (int i = 0; i < s->pinCount; ++i) ConvertPinRecord36(s->pins[i], &pins[i]);
  symbol->pins = pins;
  symbol->pinCount = s->pinCount;
  return 0;
}

void ConvertPinRecord36(const PinRecord36& s, PinRecord* pin) {
  std::memset(pin, 0, sizeof *pin);
  pin->side = s.side;
  pin->x = s.x;
  pin->y = s.y;
  pin->innerEnd = s.innerEnd;
  pin->number = s.number;
  pin->reserved1 = 0;
  // The current pin record keeps 7 characters of a name.
  CopyCut(pin->name, s.name, sizeof pin->name - 1);
}

// paramCount keeps its stored value although params is null, so the caller must attach the array
// or clear the count.
void CopySubcktRecord220(const SubcktRecord220& s, SubcktRecord* c) {
  CopySubcktFields(s, c);
  c->description = nullptr;
  c->params = nullptr;
  c->symbolSettings = nullptr;
  c->symbol = nullptr;
}

// Description and parameters are moved and cleared in the source, while the symbol pointer is only
// shared. A failed settings allocation does not stop the conversion: the circuit is complete
// except for its settings, and the result is 1.
int ConvertSubcktRecord220(SubcktRecord220* s, SubcktRecord* c) {
  CopySubcktFields(*s, c);
  c->description = s->description;
  s->description = nullptr;
  c->params = s->params;
  s->params = nullptr;
  if (!c->params) c->paramCount = 0;
  c->symbolSettings = nullptr;
  int result = 0;
  if (s->settings) {
    auto* settings = static_cast<SymbolGenSettings*>(MemAlloc(sizeof(SymbolGenSettings)));
    if (settings) {
      SymbolGenSettingsInit(settings);
      // Empties the source's pin definitions as well, so the caller can free the old settings
      // without touching the array the new ones hold. If the allocation failed, that array is
      // still the source's.
      ConvertGenSettings184(s->settings, settings);
      c->symbolSettings = settings;
    } else {
      result = 1;
    }
  }
  c->symbol = s->symbol;
  return result;
}

void ConvertGenSettings184(GenSettings184* s, SymbolGenSettings* g) {
  CopyCut(g->name, s->name, 31);
  CopyCut(g->description, s->description, sizeof s->description - 1);
  CopyCut(g->reserved1, s->reservedText, sizeof s->reservedText - 1);
  g->shapeCode = s->shapeCode;
  g->showPinNames = s->showPinNames;
  g->showPinOrder = s->showPinOrder;
  g->maxPins = s->maxPins;
  // The array is handed over as it is, because its entries have the same form in both records;
  // only the count depends on whether it exists.
  g->pinDefs = s->pinDefs;
  g->pinCount = s->pinDefs ? s->pinCount : 0;
  s->pinDefs = nullptr;
}

void ConvertLabelRecord68(const LabelRecord68& s, NodeLabelRecord* label) {
  label->fileIndex = -1;
  CopyLabelFields(s, label);
  label->owner = s.owner;
}

// Leaves the owner untouched, unlike ConvertLabelRecord68, so the caller has to set it.
void CopyLabelRecord68(const LabelRecord68& s, NodeLabelRecord* label) {
  label->fileIndex = s.fileIndex;
  CopyLabelFields(s, label);
}

void ConvertTextRecord76(const TextRecord76& s, TextRecord* text) {
  // The record carries no text of its own, just the textPresent flag, so the object starts empty
  // and the caller fills the text in.
  text->text[0] = '\0';
  text->netlistUse = s.netlistUse;
  text->x = s.words[0];
  text->y = s.words[1];
  text->extentX1 = s.words[2];
  text->extentY1 = s.words[3];
  text->extentX2 = s.words[4];
  text->extentY2 = s.words[5];
  text->sizeFactor = BoundedTextSizeFactor(s.sizeFactor);
}
