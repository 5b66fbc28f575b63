/*
 * Reads the body of a schematic in this older block format into the document: header, library
 * links, symbol table, then the pages. Records are read as images of their stored size, converted
 * to the editor's own records and have their coordinates bounded. Objects refer to each other by
 * number in the file, and those numbers are turned into pointers while reading, so links, symbols,
 * circuits and labels must be in place before the objects that name them. Functions return kReadOk
 * or a code telling where reading stopped. ReadFormat70Schematic adds the simulation set-up kept
 * in a separate file.
 */
#include "schematic/model/format70_reader.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/ascii_text.h"
#include "common/byte_codec.h"
#include "common/find_file.h"
#include "schematic/model/block_read_codes.h"
#include "schematic/model/block_reader.h"
#include "schematic/model/format70_records.h"
#include "schematic/model/junctions.h"
#include "schematic/model/library_links.h"
#include "schematic/model/memory.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/old_setup_file.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_pin_reading.h"
#include "schematic/model/part_records.h"
#include "schematic/model/reference_numbering.h"
#include "schematic/model/schematic_checks.h"
#include "schematic/model/schematic_file_format.h"
#include "schematic/model/schematic_file_stream.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/selection.h"
#include "schematic/model/sheet_grid.h"
#include "schematic/model/sheets_record.h"
#include "schematic/model/source_attribute_upgrades.h"
#include "schematic/model/source_option_conversion.h"
#include "schematic/model/source_options.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/symbol_id_map.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/title_block.h"
#include "schematic/model/wires.h"

namespace {

using block_reader::BlockResult;
using block_reader::EndOn;
using block_reader::ReadWord32;
using schematic_stream::BoundAll;

// Files from this version on store each symbol's source kind.
constexpr int kSourceKindVersion = 702;
// A text object's stored length is below this.
constexpr int kMaxTextObjectLength = 512;
constexpr int kHighestHierarchyLevel = 3;

// ---- The stream ----

bool ReadInt(std::FILE* f, std::int32_t* v) { return ReadWord32(f, v); }

// ---- Header and links ----

int ReadHeader(SchematicReadContext& ctx, std::FILE* f) {
  // The words are read in file order into the same variable, since several are there only to be
  // passed over. The stream has no other positions to go by, so leaving one out would shift
  // everything that follows.
  std::int32_t v = 0;
  if (!ReadInt(f, &v)) return err70::kHierarchyFlag;  // hierarchy flag: no block name or symbol follows
  for (int i = 0; i < kHeaderReservedWords; ++i)
    if (!ReadInt(f, &v)) return err::kReservedWords;
  if (!ReadInt(f, &v)) return err70::kHierarchyLevel;
  // The level of a hierarchy reaches 3; any other number is damage, and
  // never a level the editor would try to leave.
  if (v < 0 || v > kHighestHierarchyLevel) return kReadBadHierarchyLevel;
  ctx.doc.gHierarchyLevel = v;
  if (!ReadInt(f, &v)) return err70::kDamaged;
  // The stored word is a plain yes or no here, and a yes is held as 2 in the view.
  ctx.view.gBiasVoltagesShown = v != 0 ? 2 : 0;
  if (!ReadMarkerWord(f)) return err::kMarkerWord;
  return kReadOk;
}

// A record and its three texts alternate in the file, so a link must be finished before the next
// record can be read. The caller has already checked the count against the size of the file.
int ReadLinkRecords48(std::FILE* f, int count) {
  for (int i = 0; i < count; ++i) {
    LibraryLink* link = NewLibraryLink();
    if (!link) return err70::kDamaged;
    LinkRecord48 record;
    if (!block_reader::ReadStored(f, kLinkRecord48Size, ReadLinkRecord48, &record)) return err70::kDamaged;
    link->kind = record.kind;
    // Parts name their link by its position in this list.
    link->index = i;
    // The first text becomes the path. The other two are read just to bring the stream to the next
    // record.
    std::string texts[3];
    for (std::string& text : texts)
      if (!schematic_stream::ReadCounted(f, &text)) return err70::kDamaged;
    // An empty path is not stored, and ReadPartData later treats such a link as no model at all.
    // The link still stays in the list, because leaving it out would not match the positions that
    // parts refer to.
    if (!texts[0].empty()) {
      link->path = schematic_stream::HeapText(texts[0]);
      if (!link->path) return err70::kDamaged;
    }
  }
  return kReadOk;
}

// The count is checked before a link is made, so a damaged count cannot start a long run of
// allocations.
int ReadLinks(std::FILE* f) {
  std::int32_t count = 0;
  if (!ReadInt(f, &count)) return err70::kDamaged;
  // Each link takes at least its record and three empty strings.
  if (!schematic_stream::CountFits(f, count, kMaxLibraryLinks, kLinkRecord48Size + 6)) return err70::kDamaged;
  if (int code = ReadLinkRecords48(f, count)) return code;
  // The two further lists are always empty in this version: their counts
  // are read and the lists stay empty.
  std::int32_t unused = 0;
  if (!ReadInt(f, &unused)) return err70::kDamaged;
  if (!ReadInt(f, &unused)) return err70::kThirdListCount;
  return kReadOk;
}

// ---- Symbols ----

int ReadSymbolCommands(std::FILE* f, SymbolRecord* symbol, int count) {
  // The commands are stored compiled, so they do not pass through ParseDrawCommand and its limits.
  // The function given here applies limits of its own to every record, which also covers values
  // that a damaged file may hold.
  return block_reader::ReadRecordTable(
      f, count, kDrawCommandSize, kMaxSymbolArrayCount,
      {err70::kCommandAlloc, err70::kCommandRead, err70::kCommandAlloc}, &symbol->commands, &symbol->commandCount,
      [](qv::ByteReader& in, DrawCommand* command) {
        ReadDrawCommandImage(in, command);
        for (std::int32_t& p : command->params) schematic_stream::Bound(p);
        // The count is used as a loop bound over params, so a value outside the array is replaced
        // by 0, and the command then has no points.
        if (command->paramCount < 0 || command->paramCount > kMaxDrawParams) command->paramCount = 0;
        // A text's alignment word outside 0..2 would index past the alignment table.
        if (command->letter == 'T' && (command->params[3] < 0 || command->params[3] > 2)) command->params[3] = 1;
        return kReadOk;
      });
}

// The pin is bounded after the conversion, so the limits hold for the values the editor will use.
int TakePin(qv::ByteReader& in, PinRecord* pin) {
  PinRecord36 stored;
  ReadPinRecord36(in, &stored);
  ConvertPinRecord36(stored, pin);
  BoundAll(pin->x, pin->y, pin->innerEnd);
  return kReadOk;
}

int ReadSymbolPins(std::FILE* f, SymbolRecord* symbol, int count) {
  return block_reader::ReadRecordTable(f, count, kPinRecord36Size, kMaxSymbolArrayCount,
                                       {err70::kPinAlloc, err70::kPinRead, err70::kPinAlloc}, &symbol->pins,
                                       &symbol->pinCount, TakePin);
}

// One symbol into work (which owns what was read, also after a failure).
int ReadOneSymbol(SchematicReadContext& ctx, std::FILE* f, SymbolRecord* work, std::int32_t* kind) {
  // The record comes first, then its commands, its pins, the optional texts and, in newer files,
  // the source kind. The counts and flags in the record tell how much of this follows.
  SymbolRecord276 stored;
  if (!block_reader::ReadStored(f, kSymbolRecord276Size, ReadSymbolRecord276, &stored)) return err70::kSymbolRecord;
  ConvertSymbolRecord276(stored, work);
  BoundAll(work->region.x1, work->region.y1, work->region.x2, work->region.y2);
  // The converted record already carries its counts while the arrays are still unread. They are
  // taken aside and set to 0, so that after a failure work does not claim commands or pins it does
  // not have.
  int commands = work->commandCount, pins = work->pinCount;
  work->commandCount = work->pinCount = 0;
  if (commands < 0) return err70::kCommandAlloc;
  if (int code = ReadSymbolCommands(f, work, commands)) return code;
  if (int code = ReadSymbolPins(f, work, pins)) return code;
  // The three texts are stored one after the other, and a text is in the file when its flag in the
  // record says so. The order of this list is therefore the order in the file.
  if (int code = block_reader::ReadFlaggedTexts(
          f, {{stored.netlistTemplatePresent, &work->netlistTemplate, err70::kNetlistTemplate},
              {stored.modelLibraryPresent, &work->modelLibrary, err70::kModelLibrary},
              {stored.sourceLibraryPathPresent, &work->sourceLibraryPath, err70::kSourceLibraryPath}}))
    return code;
  *kind = 0;
  // A file of version 701 has no such word and its symbols get kind 0. From 702 on the word is
  // read, and a value other than kSourceKept is taken as kSourceLibrary.
  if (ctx.doc.gFileVersion >= kSourceKindVersion) {
    if (!ReadInt(f, kind)) return err::kSourceKind;
    if (*kind != kSourceKept) *kind = kSourceLibrary;
  }
  return kReadOk;
}

// The shared block reader handles the marker, the count and the loop; the function passed to it
// reads one symbol and reports its name and kind.
int ReadSymbolBlock(SchematicReadContext& ctx, std::FILE* f) {
  return block_reader::ReadSymbolBlock(
      ctx, f, {ReadWord32, err::kSymbolMarker, err::kSymbolCount, 32 + kSymbolRecord276Size}, err::kSymbolName,
      err::kNewSymbol, [&ctx, f](const char* field, SymbolRecord* work, char* name, std::int32_t* kind) -> int {
        if (int code = ReadOneSymbol(ctx, f, work, kind)) return code;
        // This can be done once the texts are in, since the library path is one of them.
        block_reader::DropDefaultLibraryPath(work);
        // Copies 33 bytes whatever the length of the name, so both buffers must hold that many.
        std::memcpy(name, field, 33);
        return kReadOk;
      });
}

// ---- One page ----

constexpr block_reader::SheetHeaderCodes kSheetHeaderCodes = {err::kSheetMarker,
                                                              0,
                                                              err70::kSheetReserved,
                                                              err70::kViewOrigin,
                                                              err70::kViewOrigin,
                                                              err70::kCursorX,
                                                              err70::kCursorY,
                                                              err70::kFirstNode,
                                                              err70::kZoom,
                                                              err70::kBorderStyle,
                                                              err70::kNodeNumbersShown,
                                                              err70::kTitleBlock};

// Returns the number of pins the settings speak of and tells apart whether pin definitions follow
// in the file. Both the flag and a count other than 0 are needed for that: a set flag with a count
// of 0 means nothing more is read for them.
int TakeGenSettings(qv::ByteReader& in, SymbolGenSettings* settings, bool* pinDefsFollow) {
  GenSettings184 stored;
  ReadGenSettings184(in, &stored);
  ConvertGenSettings184(&stored, settings);
  *pinDefsFollow = stored.pinCount != 0 && stored.pinDefsPresent;
  return stored.pinCount;
}

// The circuit block: its count is held to what the file can hold, and the
// page needs its top-level circuit.
constexpr block_reader::CircuitBlock kCircuitBlock =
    err::BlockFormatCircuits({ReadWord32, err70::kCircuitMarker, err::kCircuitCount, kSubcktRecord220Size}, true,
                             kSubcktRecord220Size, false, kGenSettings184Size, false, TakeGenSettings);

// The circuits are the first objects of a page, because labels, parts, wires, junctions and texts
// look up their owner among them with SubcktByIndex.
BlockResult ReadCircuitBlock(SchematicReadContext& ctx, std::FILE* f) {
  return block_reader::ReadCircuitBlock(ctx, f, kCircuitBlock, [](qv::ByteReader& in, SubcktRecord* c) {
    // Zeroed so that no field is left undefined before the image is read into it.
    SubcktRecord220 stored{};
    ReadSubcktRecord220(in, &stored);
    CopySubcktRecord220(stored, c);
    BoundAll(c->areaX1, c->areaY1, c->areaX2, c->areaY2);
    // The tail is taken from the stored record and not from c, which has been converted and
    // bounded by now.
    return block_reader::TailOf(stored);
  });
}

// These tables give the shared object reader what differs between the object types: the stored
// size of a record, the function that makes the object, and the codes for a failed creation and a
// failed read. The size must agree with what the matching image reader consumes.
constexpr block_reader::ObjectRecords<NodeLabelRecord> kLabelRecords = {
    kLabelRecord68Size, NewNodeLabel, nullptr, false, err::kNewLabel, err::kLabelRecord};
constexpr block_reader::ObjectRecords<PartRecord> kPartRecords = {kPartRecord200Size, NewPart,         nullptr, false,
                                                                  err::kNewPart,      err::kPartRecord};
constexpr block_reader::ObjectRecords<WireRecord> kWireRecords = {kWireRecordSize, NewWire,       nullptr,
                                                                  false,           err::kNewWire, err::kWireRecord};
constexpr block_reader::ObjectRecords<JunctionRecord> kJunctionRecords = {
    kJunctionRecordSize, NewJunction, nullptr, false, err::kNewJunction, err::kJunctionRecord};

// A label is stored as its record and one word for its owner, hence the 4 bytes added to the least
// size of an entry. This block has to come before the parts and wires, which refer to labels by
// the number given here.
BlockResult ReadLabelBlock(SchematicReadContext& ctx, std::FILE* f) {
  return block_reader::ReadObjectBlock(
      ctx, f, {ReadWord32, err::kLabelMarker, err::kLabelCount, kLabelRecord68Size + 4}, kLabelRecords,
      [&ctx, f](qv::ByteReader& in, NodeLabelRecord* label, int i) -> int {
        LabelRecord68 stored;
        ReadLabelRecord68(in, &stored);
        CopyLabelRecord68(stored, label);
        // Wires and pins name their label by its position in this block.
        label->fileIndex = i;
        // The colour comes from the current view settings and not from the file, so an old drawing
        // takes on the colours in use now. Parts, wires and junctions are treated the same way.
        label->colour = ctx.view.gDrawColours.labels;
        BoundAll(label->x, label->y, label->width);
        std::int32_t owner = 0;
        if (!ReadInt(f, &owner)) return err::kLabelOwner;
        // The file holds the number of the circuit. It is resolved at once, which works because
        // the circuits of the page have been read.
        label->owner = SubcktByIndex(owner);
        return kReadOk;
      });
}

int ReadPartPins(std::FILE* f, PartRecord* part) { return ReadPartPinTable(f, part, {ReadInt, 4, err::kPinNodeAlloc}); }

// Reads the list, then brings it to the layout the editor uses now. A part without attributes
// returns at once and is not converted. The conversions need the complete list, so they cannot be
// done while single attributes are read.
int ReadPartAttributes(std::FILE* f, PartRecord* part, int attributes) {
  if (attributes == 0) return kReadOk;
  if (int code = block_reader::ReadPartAttributeList(
          f, part, attributes, kPartAttributeSize, kMaxSymbolArrayCount,
          [](qv::ByteReader& in, PartAttribute* attribute) { ReadPartAttributeImage(in, attribute, nullptr); },
          {err::kAttributeAlloc, err::kAttributeText, err::kAttributeText}))
    return code;
  if (IndependentSourceKind(part) != 0) {
    // A slot of the option table beyond the table is damage, not a slot
    // left at its defaults.
    if (!OldSourceTableFits(part, 8)) return err::kAttributeRecord;
    // The source options are converted before the general layout step, which then runs for sources
    // and other parts alike. The check above must come first, because the conversion relies on the
    // table fitting.
    ConvertSourceOptions(part);
  }
  ConvertSourceAttributeLayout(part);
  return kReadOk;
}

// Reads what follows the record of a part, in file order: parameter lines, pins, attributes, up to
// two templates, the model link and the owner. Nothing marks where one piece ends, so a failure in
// one ends the reading of the part with that piece's code.
int ReadPartData(std::FILE* f, PartRecord* part, const PartRecord200& stored) {
  for (char*& line : part->paramLines) {
    // The pointer is null before the reader gets it, so a line that is not filled stays null.
    line = nullptr;
    if (int code = block_reader::ReadLengthText32(
            f, kMaxFileTextLength, &line,
            {err::kParamLine, err70::kParamLineTooLong, err70::kParamLineRead, err70::kParamLineAlloc}))
      return code;
  }
  if (int code = ReadPartPins(f, part)) return code;
  // The count comes from the stored record, because the part's own count was set to 0 until the
  // attributes are really there.
  if (int code = ReadPartAttributes(f, part, stored.attributeCount)) return code;
  if (stored.netlistTemplatePresent)
    if (int code = block_reader::ReadFlaggedText(f, true, &part->netlistTemplate, err::kNetlistTemplate)) return code;
  if (stored.secondTemplatePresent)
    if (int code = block_reader::ReadFlaggedText(f, true, &part->secondTemplate, err70::kSecondTemplate)) return code;
  std::int32_t link = -1, owner = 0;
  if (!ReadInt(f, &link)) return err70::kModelLink;
  // The links were read before the pages, so the number can be resolved here. A number that
  // matches no link gives null, and the part then has no model link.
  LibraryLink* model = FindLibraryLinkByIndex(link);
  // A link without text names no model.
  part->modelLink = model && model->path && model->path[0] ? model : nullptr;
  if (!ReadInt(f, &owner)) return err70::kPartOwner;
  part->owner = SubcktByIndex(owner);
  return kReadOk;
}

// An entry consists of the fixed record, the symbol's number and the data that ReadPartData reads.
// The record size alone is used as the least size of an entry, which is enough to refuse a count
// the file cannot hold.
BlockResult ReadPartBlock(SchematicReadContext& ctx, std::FILE* f) {
  return block_reader::ReadObjectBlock(
      ctx, f,
      {ReadWord32, err::kPartMarker, err::kPartCount, kPartRecord200Size, block_reader::CountBound::kFileSize, true},
      kPartRecords, [&ctx, f](qv::ByteReader& in, PartRecord* part, int) -> int {
        PartRecord200 stored;
        ReadPartRecord200(in, &stored);
        CopyPartRecord200(stored, part);
        BoundAll(part->x, part->y, part->box.x1, part->box.y1, part->box.x2, part->box.y2);
        part->attributeCount = 0;  // until the attributes are read
        part->colour = ctx.view.gDrawColours.parts;
        // The symbol's number stands between the record and the rest of the data, so it has to be
        // read here even though a missing symbol is reported later. Failing to read the number is
        // an error of its own.
        if (!block_reader::ReadPartSymbol(ctx, f, ReadWord32, part)) return err::kPartSymbolId;
        // A part without its symbol is read on: the page's code tells of it.
        if (int code = ReadPartData(f, part, stored)) return code;
        // Tested after the data have been read, so that the stream stands at the next part when
        // this code is returned.
        if (!part->symbol) return err::kPartWithoutSymbol;
        return kReadOk;
      });
}

// A stored wire is its record and two words, the label and the owner, which make up the 8 bytes
// added to the least size.
BlockResult ReadWireBlock(SchematicReadContext& ctx, std::FILE* f) {
  return block_reader::ReadObjectBlock(
      ctx, f,
      {ReadWord32, err::kWireMarker, err::kWireCount, kWireRecordSize + 8, block_reader::CountBound::kFileSize, true},
      kWireRecords, [&ctx, f](qv::ByteReader& in, WireRecord* wire, int) -> int {
        std::int32_t label = -1, owner = 0;
        // The image also yields a label and an owner, but the two words read after it replace both
        // before they are used.
        ReadWireImage(in, wire, &label, &owner);
        BoundAll(wire->x1, wire->y1, wire->x2, wire->y2, wire->dx, wire->dy);
        wire->colour = ctx.view.gDrawColours.wires;
        if (!ReadInt(f, &label)) return err70::kWireLabel;
        // Resolved through the fileIndex given by ReadLabelBlock, so the labels of the page must
        // have been read.
        wire->label = NodeLabelByIndex(label);
        if (!ReadInt(f, &owner)) return err::kWireOwner;
        wire->owner = SubcktByIndex(owner);
        return kReadOk;
      });
}

// Returns the bare code and not the whole block result. ReadPageObjects gives no later marker for
// this block, so it has no place to go on from after damage, as it has for circuits, labels, parts
// and wires.
int ReadJunctionBlock(SchematicReadContext& ctx, std::FILE* f) {
  return block_reader::ReadObjectBlock(
             ctx, f, {ReadWord32, err::kJunctionMarker, err::kJunctionCount, kJunctionRecordSize + 4}, kJunctionRecords,
             [&ctx, f](qv::ByteReader& in, JunctionRecord* dot, int) -> int {
               std::int32_t owner = 0;
               // As with wires, the owner found in the image is replaced by the word that follows
               // the record.
               ReadJunctionImage(in, dot, &owner);
               BoundAll(dot->x, dot->y, dot->boxX1, dot->boxY1, dot->boxX2, dot->boxY2);
               dot->colour = ctx.view.gDrawColours.junctions;
               if (!ReadInt(f, &owner)) return err::kJunctionOwner;
               dot->owner = SubcktByIndex(owner);
               return kReadOk;
             })
      .code;
}

// An entry is a record, then a length and the characters if the record says there is a text, and
// last the owner. An object is made only for a text of at least one character, so empty entries in
// the file leave nothing in the document.
int ReadTextBlock(SchematicReadContext& ctx, std::FILE* f) {
  return block_reader::ReadListImages(ctx, f, {ReadWord32, err::kTextMarker, err::kTextCount, kTextRecord76Size + 4},
                                      kTextRecord76Size, err::kTextRecord, [f](qv::ByteReader& in, int) -> int {
                                        TextRecord76 stored;
                                        ReadTextRecord76(in, &stored);
                                        TextRecord* text = nullptr;
                                        if (stored.textPresent) {
                                          std::int32_t length = 0;
                                          if (!ReadInt(f, &length)) return err::kBoxLinesLength;
                                          // Lengths from 0 to 511 pass. The check comes before the
                                          // buffer is made, so a damaged length cannot ask for a
                                          // huge or negative size.
                                          if (length < 0 || length >= kMaxTextObjectLength)
                                            return err::kBoxLinesTooLong;
                                          if (length > 0) {
                                            text = NewTextObject();
                                            if (!text) return err::kNewText;
                                            ConvertTextRecord76(stored, text);
                                            BoundAll(text->x, text->y, text->extentX1, text->extentY1, text->extentX2,
                                                     text->extentY2);
                                            // The file stores one byte more than the length: a
                                            // text of 3 characters takes 4 bytes. Reading just 3
                                            // would leave the stream one byte short of the owner.
                                            std::vector<char> bytes(static_cast<std::size_t>(length) + 1);
                                            if (!schematic_stream::ReadBytes(f, bytes.data(), bytes.size()))
                                              return err::kBoxLinesRead;
                                            // The last byte is overwritten, so the text ends
                                            // properly even if the file holds something else
                                            // there.
                                            bytes[static_cast<std::size_t>(length)] = '\0';
                                            std::strncpy(text->text, bytes.data(), kTextObjectLength);
                                            // strncpy adds no terminator when the text fills the
                                            // whole length, so it is set here. Longer texts are
                                            // cut.
                                            text->text[kTextObjectLength] = '\0';
                                          }
                                        }
                                        // The owner is stored for an entry without text too, and
                                        // must be read to reach the next one.
                                        std::int32_t owner = 0;
                                        if (!ReadInt(f, &owner)) return err::kTextOwner;
                                        if (text) text->owner = SubcktByIndex(owner);
                                        return kReadOk;
                                      });
}

// Four blocks where the current format keeps graphics, markers, measures and
// file objects. This format has no records for them: a count other than 0
// is damage, since what would follow cannot be read.
int ReadCountOnlyBlocks(std::FILE* f) {
  return block_reader::ReadCountOnlyBlocks(f, ReadWord32,
                                           {{err::kGraphicsMarker, err::kGraphicsCount},
                                            {err::kMarkersMarker, err::kMarkersCount},
                                            {err::kMeasuresMarker, err::kMeasuresCount},
                                            {err::kFileObjectsMarker, err::kFileObjectsCount}});
}

// The order of this list is the order of the blocks in the file and also the order the references
// need: circuits come before everything that has an owner, and labels before the parts and wires
// that name them.
int ReadPageObjects(SchematicReadContext& ctx, std::FILE* f) {
  // A damaged circuit, label, part or wire block costs that block: the page
  // goes on at the next block's marker.
  return block_reader::ReadPageBlocks(
      ctx, f,
      {
          {[&] { return EndOn(block_reader::ReadSheetHeader32(ctx, f, kSheetHeaderCodes)); }},
          {[&] { return ReadCircuitBlock(ctx, f); }, "Error code %d reading schematic subcircuits data block",
           kLabelBlockMarker, true},
          {[&] { return ReadLabelBlock(ctx, f); }, "Error code %d reading schematic labels data block",
           kPartBlockMarker, true},
          {[&] { return ReadPartBlock(ctx, f); }, "Error code %d reading schematic parts data block", kWireBlockMarker},
          {[&] { return ReadWireBlock(ctx, f); }, "Error code %d reading schematic wires data block", kDotBlockMarker},
          {[&] { return EndOn(ReadJunctionBlock(ctx, f)); }},
          {[&] { return EndOn(ReadTextBlock(ctx, f)); }},
          {[&] { return EndOn(ReadCountOnlyBlocks(f)); }},
      });
}

// The page is made consistent whether or not reading succeeded, because the objects read before a
// failure stay in the document. The code is kept first and returned unchanged.
int ReadFormat70Sheet(SchematicReadContext& ctx, std::FILE* f) {
  int code = ReadPageObjects(ctx, f);
  block_reader::MakePageConsistent(false);
  return code;
}

}  // namespace

// A code other than kReadOk in one step skips the steps after it, since they depend on its data
// and on the stream's position.
int ReadFormat70Body(SchematicReadContext& ctx, std::FILE* file) {
  ShowWaitCursor(true);
  int code = kReadOk;
  do {
    if ((code = ReadHeader(ctx, file))) break;
    if ((code = ReadLinks(file))) break;
    if ((code = ReadSymbolBlock(ctx, file))) break;
    code = block_reader::ReadSheetsAndPages(ctx, file, ReadFormat70Sheet);
  } while (false);
  // The loop runs once and serves as a common exit: a break lands here, so the symbol number map
  // is freed and the wait cursor taken off after a failure as well. The map must last until the
  // final page, because parts look up their symbols through it.
  FreeSymbolIdMap();
  ShowWaitCursor(false);
  return code;
}

int ReadFormat70Schematic(SchematicReadContext& ctx, std::FILE* file, const char* path, bool readSetup) {
  int code = ReadFormat70Body(ctx, file);
  // A warning leaves a usable drawing, so its set-up is still read; after an error it is not.
  if (readSetup && (code == kReadOk || code >= kFirstWarningCode)) {
    // The set-up of these files lives beside them, under the same name.
    std::string setup = qv::FindSiblingNoCase(path, ".SIM");
    // When no file is found under the name in any case, the reader is still called with the name
    // in capitals, for example amp.SIM for amp.sch. What it has to say reaches the user through
    // the same messages.
    if (setup.empty()) setup = qv::ReplaceExtension(path, ".SIM");
    ctx.messages.Add(ReadSimSetupFile(setup.c_str(), ctx.doc).messages);
  }
  // The code is that of the schematic alone. Trouble with the set-up shows in the messages and
  // does not change it.
  return code;
}
