/*
 * Decodes the packed object records of older schematic files and copies them into the record types
 * the rest of the model works with. A Read function fills a parsed form from the reader's position
 * and leaves the reader behind the record; a Convert function then moves the fields over. Presence
 * flags tell the caller which variable-length data follows in the file, so it must act on them
 * between records. The Direct converters fill the current records, their namesakes the
 * intermediate ones. The title blocks need no second step, as they are read straight into their
 * target.
 */
#include "schematic/model/packed_records.h"

#include <cstring>
#include <string>

#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/orientation.h"
#include "schematic/model/stored_record_fields.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/title_block.h"
#include "schematic/model/wires.h"

namespace {

using namespace stored_record;

std::int32_t Word(qv::ByteReader& in) { return in.I16(); }

// A stored record image of size bytes, read whole; the reader stands after it.
struct Image {
  // Takes the current position as the start of the record, so it must be built before the first
  // field is read.
  Image(qv::ByteReader& in, std::size_t size) : in(in), base(in.pos()), size(size) {}
  // Moves past the whole record on leaving the function, which covers trailing bytes that were not
  // read. It runs after the return value has been worked out, so it has no effect on the result of
  // in.ok() there.
  ~Image() { in.Seek(base + size); }
  qv::ByteReader& in;
  std::size_t base;
  std::size_t size;
  void At(std::size_t offset) { in.Seek(base + offset); }
};

// A title block field: the text up to its terminator, at most as much as
// the target holds less one.
template <std::size_t N>
void TitleField(qv::ByteReader& in, std::size_t base, std::size_t at, std::size_t width, char (&target)[N]) {
  // The offset is counted from the start of the block, so the order of the TitleField calls does
  // not matter.
  std::string text = in.FixedTextAt(base + at, width);
  CopyCut(target, text.c_str(), N - 1);
}

}  // namespace

bool ReadPartRecord106(qv::ByteReader& in, PartRecord106* r) {
  *r = PartRecord106();
  Image image(in, kPartRecord106Size);
  image.At(4);
  Field(in, r->reference);
  Field(in, r->value);
  // The bytes between the value text and the box are passed over. From 52 the 16 words take 32
  // bytes and end at 84; the scale starts at 86, so two more bytes are skipped there.
  image.At(52);
  for (std::int32_t& v : r->box) v = Word(in);
  r->x = Word(in);
  r->y = Word(in);
  r->orientCount = Word(in);
  for (std::int32_t& op : r->orientOps) op = Word(in);
  r->colour = Word(in);
  image.At(86);
  r->scale = in.F32();
  // Seeks to the end before in.ok() is asked, so the check comes after the move over the unread
  // tail and not only after the last field.
  image.At(kPartRecord106Size);
  return in.ok();
}

bool ReadPartRecord142(qv::ByteReader& in, PartRecord142* r) {
  *r = PartRecord142();
  Image image(in, kPartRecord142Size);
  image.At(4);
  Field(in, r->deviceLetter);
  Field(in, r->reference);
  Field(in, r->value);
  // Twenty words follow from here, 40 bytes ending at 110, and the scale lies at 112 after a gap
  // of two bytes.
  image.At(70);
  for (std::int32_t& f : r->showFlags) f = Word(in);
  for (std::int32_t& v : r->box) v = Word(in);
  r->x = Word(in);
  r->y = Word(in);
  r->orientCount = Word(in);
  for (std::int32_t& op : r->orientOps) op = Word(in);
  r->colour = Word(in);
  image.At(112);
  r->scale = in.F32();
  image.At(124);
  r->attributeCount = Word(in);
  // Four stored bytes are read only to get past them; the presence word comes right after.
  in.U32();
  r->netlistTemplatePresent = Slot(in);
  image.At(kPartRecord142Size);
  return in.ok();
}

bool ReadAttributeRecord14(qv::ByteReader& in, AttributeRecord14* r) {
  *r = AttributeRecord14();
  Image image(in, kAttributeRecord14Size);
  r->code = Word(in);
  r->value = in.F64();
  image.At(kAttributeRecord14Size);
  return in.ok();
}

// The fields fill the 62 bytes without a gap, so a field added, dropped or resized here shifts all
// those after it.
bool ReadSymbolHeader62(qv::ByteReader& in, SymbolHeader62* r) {
  *r = SymbolHeader62();
  Image image(in, kSymbolHeader62Size);
  r->id = Word(in);
  r->kind = Word(in);
  Field(in, r->name);
  for (std::int32_t& v : r->region) v = Word(in);
  r->commandCount = Word(in);
  // A stored word of four bytes with no use here; skipping it keeps rotateFlag and pinCount at
  // their places.
  in.U32();
  r->rotateFlag = Word(in);
  r->pinCount = Word(in);
  in.U32();
  r->netlistTemplatePresent = Slot(in);
  return in.ok();
}

bool ReadSymbolHeader34(qv::ByteReader& in, SymbolHeader34* r) {
  *r = SymbolHeader34();
  Image image(in, kSymbolHeader34Size);
  r->id = Word(in);
  r->kind = Word(in);
  // Here the name is a presence word only, where the 62-byte header holds the text itself.
  r->namePresent = Slot(in);
  for (std::int32_t& v : r->region) v = Word(in);
  r->commandCount = Word(in);
  in.U32();
  r->rotateFlag = Word(in);
  r->pinCount = Word(in);
  image.At(kSymbolHeader34Size);
  return in.ok();
}

// The layout is fully packed: 1 byte of letter, 2 of count, 12 of parameters, 4 of presence word
// and 16 of text make 35.
bool ReadDrawCommand35(qv::ByteReader& in, PackedDrawCommand* r) {
  *r = PackedDrawCommand();
  Image image(in, kDrawCommand35Size);
  r->letter = static_cast<char>(in.U8());
  r->paramCount = Word(in);
  for (std::int32_t& p : r->params) p = Word(in);
  r->furtherParamsPresent = Slot(in);
  Field(in, r->text);
  return in.ok();
}

bool ReadDrawCommand52(qv::ByteReader& in, PackedDrawCommand* r) {
  *r = PackedDrawCommand();
  Image image(in, kDrawCommand52Size);
  r->letter = static_cast<char>(in.U8());
  // This layout is aligned, unlike the 35-byte one: the letter is followed by three unused bytes,
  // and the count and parameters are 32 bits wide.
  image.At(4);
  r->paramCount = in.I32();
  for (std::int32_t& p : r->params) p = in.I32();
  r->furtherParamsPresent = Slot(in);
  Field(in, r->text);
  return in.ok();
}

// Neither parameters nor text are in this record. The caller reads them from what follows, guided
// by paramCount and the two presence flags.
bool ReadDrawCommand15(qv::ByteReader& in, PackedDrawCommand* r) {
  *r = PackedDrawCommand();
  Image image(in, kDrawCommand15Size);
  r->letter = static_cast<char>(in.U8());
  r->paramCount = Word(in);
  r->furtherParamsPresent = Slot(in);
  r->textPresent = Slot(in);
  image.At(kDrawCommand15Size);
  return in.ok();
}

bool ReadPinRecord18(qv::ByteReader& in, PinRecord18* r) {
  *r = PinRecord18();
  Image image(in, kPinRecord18Size);
  r->side = Word(in);
  r->x = Word(in);
  r->y = Word(in);
  r->innerEnd = Word(in);
  r->number = Word(in);
  Field(in, r->name);  // at most 7 characters
  return in.ok();
}

bool ReadSubcktRecord158(qv::ByteReader& in, SubcktRecord158* r) {
  *r = SubcktRecord158();
  Image image(in, kSubcktRecord158Size);
  r->fileIndex = Word(in);
  r->descriptionPresent = Slot(in);
  Field(in, r->name);
  r->pinCount = Word(in);
  // Steps over four bytes after the pin count, which ends at 40.
  image.At(44);
  r->paramCount = Word(in);
  r->paramsPresent = Slot(in);
  // The counters lie three bytes apart; the last two share bytes with the
  // block area, and every word is taken as stored.
  for (int i = 0; i < 26; ++i) r->referenceCounters[i] = in.I16At(image.base + 51 + 3 * static_cast<std::size_t>(i));
  // The position is set outright because the counters were read at absolute offsets. The last of
  // them lies at 51 + 3 * 25 = 126, inside the area that starts here.
  image.At(122);
  for (std::int32_t& v : r->area) v = Word(in);
  image.At(142);
  r->rebuildNodes = Word(in);
  r->autoSymbol = Word(in);
  r->settingsPresent = Slot(in);
  r->symbolPresent = Slot(in);
  image.At(kSubcktRecord158Size);
  return in.ok();
}

bool ReadGenSettings46(qv::ByteReader& in, GenSettings46* r) {
  *r = GenSettings46();
  Image image(in, kGenSettings46Size);
  Field(in, r->name);
  r->shapeCode = Word(in);
  r->showPinNames = Word(in);
  r->showPinOrder = Word(in);
  r->maxPins = Word(in);
  r->pinCount = Word(in);
  r->pinDefsPresent = Slot(in);
  return in.ok();
}

// 9 bytes of name and three words make up the 15 bytes. The ninth name byte is overwritten with
// the terminator, so a name keeps at most 8 characters.
bool ReadGenPinDef15(qv::ByteReader& in, GenPinDef* r) {
  std::memset(r, 0, sizeof *r);
  Image image(in, kGenPinDef15Size);
  in.Bytes(r->name, 9);
  r->name[8] = '\0';
  r->type = Word(in);
  r->side = Word(in);
  r->position = Word(in);
  return in.ok();
}

// The shorter layout stores type and side as letters, turned here into the numbers that the
// 15-byte layout holds as words.
bool ReadGenPinDef13(qv::ByteReader& in, GenPinDef* r) {
  std::memset(r, 0, sizeof *r);
  Image image(in, kGenPinDef13Size);
  in.Bytes(r->name, 9);
  r->name[8] = '\0';
  char type = static_cast<char>(in.U8());
  char side = static_cast<char>(in.U8());
  // A letter other than N or A counts as type 0; likewise a side letter other than R, T or B gives
  // side 0 below.
  r->type = type == 'N' ? 1 : type == 'A' ? 2 : 0;
  r->side = side == 'R' ? 1 : side == 'T' ? 2 : side == 'B' ? 3 : 0;
  r->position = Word(in);
  return in.ok();
}

bool ReadLabelRecord52(qv::ByteReader& in, LabelRecord52* r) {
  *r = LabelRecord52();
  Image image(in, kLabelRecord52Size);
  r->fileIndex = Word(in);
  Field(in, r->name);
  r->width = Word(in);
  r->x = Word(in);
  r->y = Word(in);
  r->colour = Word(in);
  return in.ok();
}

// The fields read end before byte 32; the image's destructor passes over the rest.
bool ReadWireRecord32(qv::ByteReader& in, WireRecord32* r) {
  *r = WireRecord32();
  Image image(in, kWireRecord32Size);
  r->orientation = Word(in);
  r->x1 = Word(in);
  r->y1 = Word(in);
  in.Skip(4);  // the stored second end: it follows from the deltas
  r->dx = Word(in);
  r->dy = Word(in);
  r->colour = Word(in);
  in.Skip(2);
  r->node = Word(in);
  r->labelPresent = Slot(in);
  return in.ok();
}

bool ReadJunctionRecord24(qv::ByteReader& in, JunctionRecord24* r) {
  *r = JunctionRecord24();
  Image image(in, kJunctionRecord24Size);
  for (std::int32_t& w : r->words) w = Word(in);
  return in.ok();
}

// The presence word comes first here, while the 36-byte record puts it after the first word. Both
// orders end at byte 18, so the size factor is at 22 in either layout.
bool ReadTextRecord40(qv::ByteReader& in, PackedTextRecord* r) {
  *r = PackedTextRecord();
  Image image(in, kTextRecord40Size);
  r->textPresent = Slot(in);
  for (std::int32_t& w : r->words) w = Word(in);
  image.At(22);
  r->sizeFactor = in.F32();
  r->colour = Word(in);
  return in.ok();
}

bool ReadTextRecord36(qv::ByteReader& in, PackedTextRecord* r) {
  *r = PackedTextRecord();
  Image image(in, kTextRecord36Size);
  r->words[0] = Word(in);
  r->textPresent = Slot(in);
  // Starts at 1 because words[0] was read ahead of the presence word; the indices then mean the
  // same as in the 40-byte record.
  for (int i = 1; i < 7; ++i) r->words[i] = Word(in);
  image.At(22);
  r->sizeFactor = in.F32();
  r->colour = Word(in);
  return in.ok();
}

bool ReadTitleBlock438(qv::ByteReader& in, TitleBlock* b) {
  std::size_t base = in.pos();
  TitleField(in, base, 0, 128, b->title);
  // The stored block has no such line, so it is cleared to keep old contents of the target from
  // showing through.
  std::memset(b->subtitle, 0, sizeof b->subtitle);
  TitleField(in, base, 128, 128, b->file);
  TitleField(in, base, 256, 20, b->page);
  TitleField(in, base, 276, 32, b->number);
  TitleField(in, base, 308, 12, b->revision);
  TitleField(in, base, 320, 64, b->drawnBy);
  TitleField(in, base, 384, 22, b->created);
  TitleField(in, base, 406, 22, b->revised);
  TitleField(in, base, 428, 10, b->size);
  // The fields were read at their own offsets, so the reader is moved past the block by hand; no
  // Image does it here.
  in.Seek(base + kTitleBlock438Size);
  return in.ok();
}

// The same fields as in the 438-byte block with narrower widths, ending at 272 + 10 = 282.
bool ReadTitleBlock282(qv::ByteReader& in, TitleBlock* b) {
  std::size_t base = in.pos();
  TitleField(in, base, 0, 72, b->title);
  std::memset(b->subtitle, 0, sizeof b->subtitle);
  TitleField(in, base, 72, 72, b->file);
  TitleField(in, base, 144, 20, b->page);
  TitleField(in, base, 164, 20, b->number);
  TitleField(in, base, 184, 12, b->revision);
  TitleField(in, base, 196, 32, b->drawnBy);
  TitleField(in, base, 228, 22, b->created);
  TitleField(in, base, 250, 22, b->revised);
  TitleField(in, base, 272, 10, b->size);
  in.Seek(base + kTitleBlock282Size);
  return in.ok();
}

void ConvertLegacyPartRecord(const PartRecord106& s, PartRecord200* p) {
  CopyCut(p->reference, s.reference, 15);
  CopyCut(p->value, s.value, 15);
  p->box = {s.box[0], s.box[1], s.box[2], s.box[3]};
  p->x = s.x;
  p->y = s.y;
  p->orientCount = BoundedOrientCount(s.orientCount);
  // Entries beyond the bounded count are zeroed, so leftovers in the file do not reach the part. A
  // stored count of 12 becomes 8 and keeps all entries; a count of 2 clears entries 2 to 7.
  for (int i = 0; i < kMaxOrientOps; ++i) p->orientOps[i] = i < p->orientCount ? s.orientOps[i] : 0;
  p->colour = s.colour;
  p->scale = s.scale;
}

// The record holds no symbol or pin nodes, so both pointers start null. Until a symbol is set,
// ComputePartBox leaves the stored box as it is. netlistTemplatePresent is not carried over; the
// caller has to take it from the source.
void ConvertPartRecord142(const PartRecord142& s, PartRecord* p) {
  p->symbol = nullptr;
  CopyCut(p->deviceLetter, s.deviceLetter, 1);
  CopyCut(p->reference, s.reference, 15);
  CopyCut(p->value, s.value, 31);
  for (int i = 0; i < 4; ++i) p->showFlags[i] = s.showFlags[i];
  p->box = {s.box[0], s.box[1], s.box[2], s.box[3]};
  p->x = s.x;
  p->y = s.y;
  p->orientCount = BoundedOrientCount(s.orientCount);
  for (int i = 0; i < kMaxOrientOps; ++i) p->orientOps[i] = i < p->orientCount ? s.orientOps[i] : 0;
  p->colour = s.colour;
  p->scale = s.scale;
  p->attributeCount = s.attributeCount;
  p->pinNodes = nullptr;
}

void ConvertAttributeRecord14(const AttributeRecord14& s, PartAttribute* a) {
  a->code = s.code;
  a->value = s.value;
}

void ConvertSymbolHeader62(const SymbolHeader62& s, SymbolRecord276* r) {
  r->marker = s.id;
  r->kind = s.kind;
  CopyCut(r->name, s.name, 31);
  r->region = {s.region[0], s.region[1], s.region[2], s.region[3]};
  r->commandCount = s.commandCount;
  r->rotateFlag = s.rotateFlag;
  r->pinCount = s.pinCount;
  r->netlistTemplatePresent = s.netlistTemplatePresent;
}

// Leaves out netlistTemplatePresent, so whoever reads the text behind the symbol must look at the
// source header.
void ConvertSymbolHeader62Direct(const SymbolHeader62& s, SymbolRecord* r) {
  r->marker = s.id;
  r->kind = s.kind;
  CopyCut(r->name, s.name, 31);
  r->region = {s.region[0], s.region[1], s.region[2], s.region[3]};
  r->commandCount = s.commandCount;
  r->rotateFlag = s.rotateFlag;
  r->pinCount = s.pinCount;
}

// Does not touch the name: the source tells only whether one follows, and the caller fills it in.
void ConvertSymbolHeader34(const SymbolHeader34& s, SymbolRecord276* r) {
  r->marker = s.id;
  r->kind = s.kind;
  r->region = {s.region[0], s.region[1], s.region[2], s.region[3]};
  r->commandCount = s.commandCount;
  r->rotateFlag = s.rotateFlag;
  r->pinCount = s.pinCount;
  r->netlistTemplatePresent = false;  // no text follows in these files
}

namespace {

void ConvertPackedCommand(const PackedDrawCommand& s, DrawCommand* c) {
  // Clears the parameters beyond the six the record can hold; paramCount is still the stored
  // count.
  std::memset(c, 0, sizeof *c);
  c->letter = s.letter;
  c->paramCount = s.paramCount;
  for (int i = 0; i < 6; ++i) c->params[i] = s.params[i];
  CopyCut(c->text, s.text, sizeof c->text - 1);
}

}  // namespace

void ConvertDrawCommand35(const PackedDrawCommand& s, DrawCommand* c) { ConvertPackedCommand(s, c); }
void ConvertDrawCommand52(const PackedDrawCommand& s, DrawCommand* c) { ConvertPackedCommand(s, c); }

void ConvertPre5DrawCommand(const PackedDrawCommand& s, const std::vector<std::int32_t>& words, DrawCommand* c) {
  // The text stays empty after this, as nothing below copies one.
  std::memset(c, 0, sizeof *c);
  c->letter = s.letter;
  // A command holds 16 parameters: the words beyond them have no place.
  int count = s.paramCount < 0 ? 0 : (s.paramCount > kMaxDrawParams ? kMaxDrawParams : s.paramCount);
  c->paramCount = count;
  // Bounded by the words actually given as well as by the array. If fewer words than paramCount
  // arrive, the remaining parameters are 0.
  for (std::size_t i = 0; i < words.size() && i < static_cast<std::size_t>(kMaxDrawParams); ++i)
    c->params[i] = words[i];
  if (c->letter == 'A') {
    // The arcs of these versions drew with two angles the editor now takes
    // otherwise.
    if (c->params[4] == 30 && c->params[5] == 90) c->params[4] = 50;
    // Only these exact pairs are changed: 30 and 90 become 50 and 90, 270 and 330 become 270 and
    // 312. The first change leaves params[5] at 90, so both can never apply to one arc.
    if (c->params[4] == 270 && c->params[5] == 330) c->params[5] = 312;
  }
}

void ConvertPinRecord18(const PinRecord18& s, PinRecord36* p) {
  *p = PinRecord36();
  p->side = s.side;
  p->x = s.x;
  p->y = s.y;
  p->innerEnd = s.innerEnd;
  p->number = s.number;
  CopyCut(p->name, s.name, 7);
}

void ConvertPinRecord18Direct(const PinRecord18& s, PinRecord* p) {
  // Zeroes whatever the current record has beyond these six fields.
  std::memset(p, 0, sizeof *p);
  p->side = s.side;
  p->x = s.x;
  p->y = s.y;
  p->innerEnd = s.innerEnd;
  p->number = s.number;
  CopyCut(p->name, s.name, 7);
}

// The pin count and the presence flags are kept, unlike in the Direct form, while the pointers
// start null.
void ConvertSubcktRecord158(const SubcktRecord158& s, SubcktRecord220* c) {
  c->fileIndex = s.fileIndex;
  c->descriptionPresent = s.descriptionPresent;
  CopyCut(c->name, s.name, 31);
  c->pinCount = s.pinCount;
  c->paramCount = s.paramCount;
  c->paramsPresent = s.paramsPresent;
  for (int i = 0; i < 26; ++i) c->referenceCounters[i] = s.referenceCounters[i];
  c->areaX1 = s.area[0];
  c->areaY1 = s.area[1];
  c->areaX2 = s.area[2];
  c->areaY2 = s.area[3];
  c->drawBorder = s.area[4];
  c->firstNode = s.area[5];
  c->nodeCapacity = s.area[6];
  c->nodeCount = s.area[7];
  c->rebuildNodes = s.rebuildNodes;
  c->autoSymbol = s.autoSymbol;
  c->settingsPresent = s.settingsPresent;
  c->symbolPresent = s.symbolPresent;
  c->settings = nullptr;
  c->symbol = nullptr;
}

// The four presence flags have no place in this record. The caller must use those in the source to
// know which data follows.
void ConvertSubcktRecord158Direct(const SubcktRecord158& s, SubcktRecord* c) {
  c->index = s.fileIndex;
  CopyCut(c->name, s.name, 31);
  c->pinCount = 0;  // the pins are found again from the parts
  c->pins = nullptr;
  c->paramCount = s.paramCount;
  for (int i = 0; i < 26; ++i) c->referenceCounters[i] = s.referenceCounters[i];
  c->areaX1 = s.area[0];
  c->areaY1 = s.area[1];
  c->areaX2 = s.area[2];
  c->areaY2 = s.area[3];
  c->drawBorder = s.area[4];
  c->firstNode = s.area[5];
  c->nodeCapacity = s.area[6];
  c->nodeCount = s.area[7];
  // nodeCapacity and nodeCount hold the stored figures although there is no table yet, so the
  // table has to be set up before they are used to index it.
  c->nodeTable = nullptr;
  c->rebuildNodes = s.rebuildNodes;
  c->autoSymbol = s.autoSymbol;
  c->symbolSettings = nullptr;
  c->symbol = nullptr;
}

void ConvertGenSettings46(const GenSettings46& s, GenSettings184* g, bool before5) {
  *g = GenSettings184();
  CopyCut(g->name, s.name, 31);
  g->pinCount = s.pinCount;
  g->pinDefsPresent = s.pinDefsPresent;
  // The fields below keep the defaults of GenSettings184 for the oldest files.
  if (before5) return;
  g->shapeCode = s.shapeCode;
  g->showPinNames = s.showPinNames;
  g->showPinOrder = s.showPinOrder;
  g->maxPins = s.maxPins;
}

void ConvertGenSettings46Direct(const GenSettings46& s, SymbolGenSettings* g) {
  CopyCut(g->name, s.name, 31);
  g->shapeCode = s.shapeCode;
  g->showPinNames = s.showPinNames;
  g->showPinOrder = s.showPinOrder;
  g->maxPins = s.maxPins;
  // Count and pointer start out agreeing: a loop over the pins does nothing while pinDefs is null.
  // The number of definitions to read is in the source record.
  g->pinCount = 0;  // until the pin definitions are read
  g->pinDefs = nullptr;
}

void ConvertLabelRecord52(const LabelRecord52& s, LabelRecord68* l) {
  *l = LabelRecord68();
  l->fileIndex = s.fileIndex;
  CopyCut(l->name, s.name, 31);
  l->width = s.width;
  l->x = s.x;
  l->y = s.y;
  l->colour = s.colour;
}

void ConvertLabelRecord52Direct(const LabelRecord52& s, NodeLabelRecord* l) {
  l->fileIndex = s.fileIndex;
  CopyCut(l->name, s.name, 31);
  l->width = s.width;
  l->x = s.x;
  l->y = s.y;
  l->colour = s.colour;
}

void ConvertWireRecord32(const WireRecord32& s, WireRecord* w) {
  w->orientation = s.orientation;
  w->x1 = s.x1;
  w->y1 = s.y1;
  w->dx = s.dx;
  w->dy = s.dy;
  // The second end is worked out so that it always agrees with the deltas: x1 = 100 and dx = -40
  // give x2 = 60.
  w->x2 = s.x1 + s.dx;
  w->y2 = s.y1 + s.dy;
  w->colour = s.colour;
  w->node = s.node;
  // The source's labelPresent says whether a label index follows; the pointer stays null until the
  // caller resolves it.
  w->label = nullptr;
}

void ConvertJunctionRecord24(const JunctionRecord24& s, JunctionRecord* d) {
  d->x = s.words[0];
  d->y = s.words[1];
  d->boxX1 = s.words[2];
  d->boxY1 = s.words[3];
  d->boxX2 = s.words[4];
  d->boxY2 = s.words[5];
  d->colour = s.words[6];
}

// Leaves the text itself alone, so the caller has to fill it. The stored size factor goes through
// BoundedTextSizeFactor and is not taken as it stands.
void ConvertTextRecord40(const PackedTextRecord& s, TextRecord* t) {
  t->netlistUse = s.words[0];
  t->x = s.words[1];
  t->y = s.words[2];
  t->extentX1 = s.words[3];
  t->extentY1 = s.words[4];
  t->extentX2 = s.words[5];
  t->extentY2 = s.words[6];
  t->sizeFactor = BoundedTextSizeFactor(s.sizeFactor);
  t->colour = s.colour;
}

void ConvertPre5Text(const PackedTextRecord& s, const char* body, TextRecord* t) {
  ConvertTextRecord40(s, t);
  // strncpy adds no terminator when the body fills the limit, so the end of the text comes from
  // this clearing. The array must stay longer than kTextObjectLength.
  std::memset(t->text, 0, sizeof t->text);
  if (body) std::strncpy(t->text, body, kTextObjectLength);
}
