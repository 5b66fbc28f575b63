/*
 * Reads a schematic file into a document, or takes just the hierarchy symbol out of one. The
 * header settles version and format, which choose between the older reader and the body read here.
 * The body goes strictly forward through bias settings, library links, symbols and pages, because
 * parts look up symbols and links by number and page objects look up circuits and labels read
 * before them. Failures travel up as non-zero codes, while texts collect in the context's
 * messages. Counts of arrays that follow a record are held at zero until the array itself is read.
 */
#include "schematic/model/schematic_reader.h"

#include <strings.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/ascii_text.h"
#include "common/byte_codec.h"
#include "common/checked_number.h"
#include "common/message_box.h"
#include "common/regular_file.h"
#include "common/utf8_text.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/block_read_codes.h"
#include "schematic/model/block_reader.h"
#include "schematic/model/document_clear.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/graphics_objects.h"
#include "schematic/model/junctions.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/library_links.h"
#include "schematic/model/memory.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/older_schematic_formats.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/reference_numbering.h"
#include "schematic/model/schematic_checks.h"
#include "schematic/model/schematic_file_format.h"
#include "schematic/model/schematic_file_stream.h"
#include "schematic/model/schematic_read_context.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/selection.h"
#include "schematic/model/sheet_grid.h"
#include "schematic/model/sheets_record.h"
#include "schematic/model/simset_block.h"
#include "schematic/model/source_attribute_upgrades.h"
#include "schematic/model/source_options.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/symbol_id_map.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/title_block.h"
#include "schematic/model/top_level_context.h"
#include "schematic/model/wires.h"

namespace {

using block_reader::BlockResult;
using block_reader::EndOn;
using block_reader::Fail;
using schematic_stream::BoundAll;
using schematic_stream::ReadBytes;

constexpr int kCorruptedFile = kReadCorruptedCount;
// Settings whose pin definitions do not follow count none.
constexpr int kNoPinDefs = 0;
// Four characters that are no number give no version.
constexpr int kNoVersionNumber = 0;
constexpr int kUnsupportedFeature = kReadUnsupportedFeature;
constexpr const char* kCorruptedMessage = "Error: invalid or corrupted schematic file";
constexpr const char* kUnsupportedMessage =
    "Error: this schematic file contains unsupported feature(s) by this version";

// Version from which files store the symbol source kind / the bias
// currents word; files up to this version keep piecewise linear points as
// number pairs.
constexpr int kSourceKindVersion = 702;
constexpr int kBiasCurrentsVersion = 710;
constexpr int kOldPwlVersion = 844;

// ---- Coordinates ----

void BoundBox(SchBox& b) { BoundAll(b.x1, b.y1, b.x2, b.y2); }

// ---- Reading the stream ----

bool ReadInt(std::FILE* f, std::int32_t* v) { return qv::ReadLE32(f, v); }

// A 16-byte marker: read (false when short), and whether it is the one.
bool ReadMarker(std::FILE* f, char (&marker)[kMarkerSize + 1]) {
  // The buffer is one byte longer than the marker, so clearing it first leaves the text terminated
  // even when the file ends partway through.
  std::memset(marker, 0, sizeof marker);
  return ReadBytes(f, marker, kMarkerSize);
}

// ---- Symbols ----

void FixTextCommand(DrawCommand* command) {
  // A text's alignment word outside 0..2 would index past the alignment table.
  if (command->letter == 'T' && (command->params[3] < 0 || command->params[3] > 2)) command->params[3] = 1;
}

// Both ends of the range are accepted: 0 and kMaxSymbolArrayCount pass, while -1 or one above the
// maximum is reported. The caller must stop on true, since the message has then been added
// already.
bool CorruptedCount(ReadMessages& messages, int count) {
  if (count >= 0 && count <= kMaxSymbolArrayCount) return false;
  messages.Info("%s", kCorruptedMessage);
  return true;
}

// A symbol's draw commands or pins: a count beyond any symbol is the
// corrupted-file code; a table the file cannot hold fails as its records
// would. The table and its count are set as soon as the table exists.
int ReadCommands(SchematicReadContext& ctx, std::FILE* f, int count, int allocCode, int readCode, DrawCommand** table,
                 std::int32_t* tableCount) {
  *table = nullptr;
  // The table pointer is already null here, so a refused count leaves the symbol with no table
  // rather than a stale pointer.
  if (CorruptedCount(ctx.messages, count)) return kCorruptedFile;
  return block_reader::ReadRecordTable(f, count, kDrawCommandSize, kMaxSymbolArrayCount,
                                       {allocCode, readCode, readCode}, table, tableCount,
                                       [](qv::ByteReader& in, DrawCommand* command) {
                                         ReadDrawCommandImage(in, command);
                                         // Each parameter is bounded before the alignment check. A
                                         // text command with alignment 3 passes the bounding step
                                         // as a small number and is then set to 1 by
                                         // FixTextCommand, while 0, 1 and 2 stay as they are.
                                         for (std::int32_t& p : command->params) schematic_stream::Bound(p);
                                         FixTextCommand(command);
                                         return kReadOk;
                                       });
}

// Works like ReadCommands, for pins. tableCount may be null: ReadSymbolRecord passes null for the
// view pins, whose number is the symbol's own pin count.
int ReadPins(SchematicReadContext& ctx, std::FILE* f, int count, int allocCode, int readCode, PinRecord** table,
             std::int32_t* tableCount) {
  *table = nullptr;
  if (CorruptedCount(ctx.messages, count)) return kCorruptedFile;
  return block_reader::ReadRecordTable(f, count, kPinRecordSize, kMaxSymbolArrayCount, {allocCode, readCode, readCode},
                                       table, tableCount, [](qv::ByteReader& in, PinRecord* pin) {
                                         ReadPinImage(in, pin);
                                         BoundAll(pin->x, pin->y, pin->innerEnd);
                                         // The name comes from a fixed field that a damaged file
                                         // may fill completely, so the eighth byte is forced to
                                         // zero before anything treats it as a string.
                                         pin->name[7] = '\0';  // a pin name has at most 7 characters
                                         return kReadOk;
                                       });
}

// ---- Page blocks ----

// The index tables of the page being read: circuits and labels by their
// position in their block, which is the index the writer gave them.
struct PageIndexes {
  // These are plain pointers to records held in the document's lists. The tables serve the reading
  // of one page and free nothing.
  std::vector<SubcktRecord*> circuits;
  std::vector<NodeLabelRecord*> labels;

  // The position is tried first, which avoids a search for each object, and is trusted only if the
  // record carries that same index. If position 3 holds a circuit whose index is 5, Circuit(3)
  // falls through to the search by index. Negative and too large indexes take that path too.
  SubcktRecord* Circuit(int index) const {
    if (index >= 0 && static_cast<std::size_t>(index) < circuits.size() && circuits[index]->index == index)
      return circuits[index];
    return SubcktByIndex(index);
  }
  // Same scheme as Circuit, compared against fileIndex, which ReadLabelBlock sets to the label's
  // position in its block. The label block must therefore be read before the parts and wires that
  // ask for labels.
  NodeLabelRecord* Label(int index) const {
    if (index >= 0 && static_cast<std::size_t>(index) < labels.size() && labels[index]->fileIndex == index)
      return labels[index];
    return NodeLabelByIndex(index);
  }
};

// In the order of SheetHeaderCodes; the zoom level gives the first node's code.
constexpr block_reader::SheetHeaderCodes kSheetHeaderCodes = {
    err::kSheetMarker, err::kSheetNotSheet, err::kSheetReserved,    err::kViewOriginX,
    err::kViewOriginY, err::kCursorX,       err::kCursorY,          err::kFirstNode,
    err::kFirstNode,   err::kBorderStyle,   err::kNodeNumbersShown, err::kTitleBlock};

// A block's marker and count: 0, markerCode, countCode, or for a count
// beyond any schematic (when bounded) the corrupted-file code after its
// message.
block_reader::ListCount ListOf(int markerCode, int countCode, bool bounded, bool endsPage = false) {
  // The zero is the minimum record size. No size is given for these lists, so the check of a count
  // against the file's length is left to the record readers.
  return {ReadInt,
          markerCode,
          countCode,
          0,
          bounded ? block_reader::CountBound::kCorrupted : block_reader::CountBound::kNone,
          endsPage};
}

// For blocks that need the count in hand before they read their records; the others give ListOf
// straight to ReadObjectBlock.
int ReadObjectCount(SchematicReadContext& ctx, std::FILE* f, int markerCode, int countCode, bool bounded,
                    std::int32_t* count) {
  return block_reader::ReadListCount(ctx, f, ListOf(markerCode, countCode, bounded), count);
}

// The settings are made only once their image is read; the pin count of
// the image is the definitions' when they follow.
int TakeGenSettings(qv::ByteReader& in, SymbolGenSettings* settings, bool* pinDefsFollow) {
  ReadGenSettingsImage(in, settings, pinDefsFollow);
  if (!*pinDefsFollow) return kNoPinDefs;
  int pins = settings->pinCount;
  // The count is handed back and cleared in the settings, so they claim no pins before the
  // definitions are read. An image with 6 pins and definitions following returns 6 and leaves 0 in
  // the settings; without definitions the result is 0 and the stored count stays.
  settings->pinCount = 0;
  return pins;
}

// A further circuit whose record the file cut short leaves the list.
constexpr block_reader::CircuitBlock kCircuitBlock = err::BlockFormatCircuits(
    {ReadInt, err::kCircuitMarker, err::kCircuitCount, 0, block_reader::CountBound::kCorrupted}, false,
    kSubcktRecordSize, true, kSymbolGenSettingsSize, true, TakeGenSettings);

// Fills indexes->circuits, through which the later blocks of the page turn their owner numbers
// into pointers. It has to run before them.
BlockResult ReadCircuitBlock(SchematicReadContext& ctx, std::FILE* f, PageIndexes* indexes) {
  return block_reader::ReadCircuitBlock(ctx, f, kCircuitBlock, [indexes](qv::ByteReader& in, SubcktRecord* c) {
    SubcktImageSlots slots;
    ReadSubcktImage(in, c, &slots);
    // Coordinates are bounded straight after the image is read, before later drawing or checking
    // code can do arithmetic on extreme values from a damaged file.
    BoundAll(c->areaX1, c->areaY1, c->areaX2, c->areaY2);
    // The arrays come after the record: until they are read the record
    // holds none, whatever counts the image stored.
    const int params = c->paramCount;
    c->paramCount = 0;
    // Marks the circuit's nodes for rebuilding, whatever the image held in this field.
    c->rebuildNodes = 1;
    indexes->circuits.push_back(c);
    // Tells the block reader which pieces follow this record in the file: the description, the
    // number of parameters, the symbol settings and the symbol. A wrong answer here would shift
    // every later read in the block.
    return block_reader::CircuitTail{slots.description, params, slots.symbolSettings, slots.symbol};
  });
}

// The object blocks: an object whose record the file cut short leaves its list again.
constexpr block_reader::ObjectRecords<NodeLabelRecord> kLabelRecords = {
    kNodeLabelRecordSize, NewNodeLabel, DeleteNodeLabel, false, err::kNewLabel, err::kLabelRecord};
constexpr block_reader::ObjectRecords<PartRecord> kPartRecords = {kPartRecordSize, NewPart,       DeletePart,
                                                                  false,           err::kNewPart, err::kPartRecord};
constexpr block_reader::ObjectRecords<WireRecord> kWireRecords = {kWireRecordSize, NewWire,       DeleteWire,
                                                                  false,           err::kNewWire, err::kWireRecord};
constexpr block_reader::ObjectRecords<JunctionRecord> kJunctionRecords = {
    kJunctionRecordSize, NewJunction, DeleteJunction, false, err::kNewJunction, err::kJunctionRecord};
constexpr block_reader::ObjectRecords<TextRecord> kTextRecords = {kTextRecordSize, NewTextObject, DeleteTextObject,
                                                                  false,           err::kNewText, err::kTextRecord};

BlockResult ReadLabelBlock(SchematicReadContext& ctx, std::FILE* f, PageIndexes* indexes) {
  std::int32_t count = 0;
  // Only the corrupted count is passed through End; other failures go through Fail, like those of
  // the records below. This mirrors what a bounded list does in the blocks read with
  // ReadObjectBlock.
  if (int code = ReadObjectCount(ctx, f, err::kLabelMarker, err::kLabelCount, true, &count))
    return code == kCorruptedFile ? block_reader::End(code) : Fail(code);
  return Fail(block_reader::ReadObjectRecords(
      f, count, kLabelRecords, [&ctx, f, indexes](qv::ByteReader& in, NodeLabelRecord* label, int i) -> int {
        std::int32_t owner = 0;
        ReadNodeLabelImage(in, label, &owner);
        BoundAll(label->x, label->y, label->width);
        // The index is the position in the block and not a value from the file, so the first label
        // is 0. Parts and wires store these numbers, and PageIndexes::Label compares against them.
        label->fileIndex = i;
        // Colours come from the current view settings, so a page opens in the user's colours
        // whatever the record stored.
        label->colour = ctx.view.gDrawColours.labels;
        indexes->labels.push_back(label);
        // The word after the record replaces the owner taken from the image. It must be read even
        // if the owner is of no interest, or the next record would start four bytes early.
        if (!ReadInt(f, &owner)) return err::kLabelOwner;
        label->owner = indexes->Circuit(owner);
        return kReadOk;
      }));
}

// Reads what follows a part's record, in file order: symbol id, parameter lines, pin labels,
// attributes. The attribute count comes in as an argument because the caller has already cleared
// it in the part. On failure, what was read so far stays attached to the part, for whoever deletes
// it.
int ReadPartExtras(SchematicReadContext& ctx, std::FILE* f, PartRecord* part, const PageIndexes& indexes,
                   int attributes) {
  std::int32_t id = -1;
  if (!ReadInt(f, &id)) return err::kPartSymbolId;
  // The ids are resolved through the map filled while the symbol block was read. ReadSchematicBody
  // frees that map once the pages are done, so parts cannot be read after it.
  SymbolRecord* symbol = LookupSymbolId(id);
  if (!symbol) {
    ctx.messages.Error(kNoReadCode, "Loading part %s: symbol pointer invalid", part->reference);
    return err::kPartWithoutSymbol;
  }
  part->symbol = symbol;
  // A negative pin count is treated as no pins, which keeps the multiplication below from turning
  // it into a huge allocation size.
  int pins = symbol->pinCount > 0 ? symbol->pinCount : 0;
  if (pins > 0) {
    // The pin table follows the symbol, whatever count the file stores.
    auto* nodes = static_cast<PinNodeEntry*>(MemAlloc(static_cast<std::size_t>(pins) * sizeof(PinNodeEntry)));
    if (!nodes) return err::kPinNodeAlloc;
    // Every entry starts without a label, so pins for which the file stores none are still well
    // defined. With 4 pins and 2 stored labels, the last two keep -1 and null.
    for (int i = 0; i < pins; ++i) nodes[i] = {-1, nullptr};
    // Attached before any further read can fail, so the table belongs to the part and is not lost
    // on an early return.
    part->pinNodes = nodes;
  }

  std::string text;
  for (char*& line : part->paramLines) {
    // An unreadable line ends the part. Lines already read stay with it as heap texts.
    if (!schematic_stream::ReadCounted(f, &text)) return err::kParamLine;
    line = schematic_stream::HeapText(text);
  }
  std::int32_t stored = 0;
  if (!ReadInt(f, &stored)) return err::kPinCount;
  // Each label takes 4 bytes, so a count of 1000 needs 4000 bytes still in the file. Checking this
  // first refuses a damaged count before the loop starts.
  if (stored < 0 || stored > kMaxSymbolArrayCount || !schematic_stream::CountFits(f, stored, 4)) return err::kPinCount;
  for (int i = 0; i < stored; ++i) {
    std::int32_t label = -1;
    if (!ReadInt(f, &label)) return err::kPinLabel;
    // The symbol decides how many labels are kept, the file how many are read. With 3 pins and 5
    // stored labels, the last two are read and dropped so that the stream stands at the
    // attributes.
    if (i < pins) part->pinNodes[i].label = indexes.Label(label);
  }

  if (attributes != 0) {
    // Reads the attribute records and their texts and gives the part its array and count. The long
    // maximum means no further limit is set on a text's length here.
    if (int code = block_reader::ReadPartAttributeList(
            f, part, attributes, kPartAttributeSize, std::numeric_limits<long>::max(),
            [](qv::ByteReader& in, PartAttribute* attribute) { ReadPartAttributeImage(in, attribute, nullptr); },
            {err::kAttributeAlloc, err::kAttributeRecord, err::kAttributeText}))
      return code;
    if (IndependentSourceKind(part) != 0) {
      // Only independent sources are converted, and the layout goes first: the piecewise linear
      // conversion and its test of the attribute count work on the converted layout.
      ConvertSourceAttributeLayout(part);
      // The version is the number times a hundred, so a file marked 8.44 has 844 and is still
      // converted, while 8.45 is not. Parts with fewer than 11 attributes are left as they are.
      if (ctx.doc.gFileVersion <= kOldPwlVersion && part->attributeCount >= 11) ConvertOldPwlPoints(part);
    }
  }
  return kReadOk;
}

// Reads the end of a part: the flagged templates, then the model link, then the owner. The
// template flags come from the record image, so a text is looked for only where the image
// announced one.
int ReadPartTemplates(std::FILE* f, PartRecord* part, const PartImageSlots& slots, const PageIndexes& indexes) {
  // A flagged template must hold a text.
  if (slots.netlistTemplate)
    if (int code = block_reader::ReadFlaggedText(f, true, &part->netlistTemplate, err::kNetlistTemplate, true))
      return code;
  if (slots.secondTemplate)
    if (int code = block_reader::ReadFlaggedText(f, true, &part->secondTemplate, err::kSecondTemplate, true))
      return code;
  std::int32_t link = -1, owner = 0;
  if (!ReadInt(f, &link)) return err::kModelLink;
  // Links are found by the index they were given when ReadLinks read them, which is why the links
  // come before the pages. A number that matches none gives a part without a model link, not an
  // error.
  LibraryLink* model = FindLibraryLinkByIndex(link);
  // A link without text names no model: the part goes without.
  part->modelLink = model && model->path && model->path[0] ? model : nullptr;
  if (!ReadInt(f, &owner)) return err::kPartOwner;
  part->owner = indexes.Circuit(owner);
  return kReadOk;
}

// Passes indexes on as read only: parts use the circuits and labels but add none. Unlike the wire
// and junction blocks, this list is built with the endsPage flag set.
BlockResult ReadPartBlock(SchematicReadContext& ctx, std::FILE* f, const PageIndexes& indexes) {
  return block_reader::ReadObjectBlock(ctx, f, ListOf(err::kPartMarker, err::kPartCount, true, true), kPartRecords,
                                       [&ctx, f, &indexes](qv::ByteReader& in, PartRecord* part, int) -> int {
                                         PartImageSlots slots;
                                         // Saved because reading the image can overwrite the link
                                         // field. Putting it back afterwards keeps the part list
                                         // in memory unbroken, whatever the file stored there.
                                         PartRecord* next = part->next;
                                         ReadPartImage(in, part, &slots);
                                         BoundAll(part->x, part->y);
                                         BoundBox(part->box);
                                         // The attribute array comes after the record: none until it is read.
                                         int attributes = part->attributeCount;
                                         part->attributeCount = 0;
                                         part->next = next;
                                         // Limits the reference to 15 characters. It has to happen
                                         // before ReadPartExtras, which prints the reference as a
                                         // string when the symbol id is unknown.
                                         part->reference[15] = '\0';
                                         part->colour = ctx.view.gDrawColours.parts;
                                         // Extras and templates follow each other in the file, so
                                         // the templates can be read only after the extras
                                         // succeeded; after an error the stream position means
                                         // nothing to them.
                                         if (int code = ReadPartExtras(ctx, f, part, indexes, attributes)) return code;
                                         return ReadPartTemplates(f, part, slots, indexes);
                                       });
}

BlockResult ReadWireBlock(SchematicReadContext& ctx, std::FILE* f, const PageIndexes& indexes) {
  return block_reader::ReadObjectBlock(ctx, f, ListOf(err::kWireMarker, err::kWireCount, true), kWireRecords,
                                       [&ctx, f, &indexes](qv::ByteReader& in, WireRecord* wire, int) -> int {
                                         // These only receive the values in the image. The words
                                         // after the record overwrite both, and those are the ones
                                         // resolved to a label and a circuit.
                                         std::int32_t label = -1, owner = 0;
                                         ReadWireImage(in, wire, &label, &owner);
                                         // The differences dx and dy are bounded along with the
                                         // end points, since they come from the file and are not
                                         // recomputed here.
                                         BoundAll(wire->x1, wire->y1, wire->x2, wire->y2, wire->dx, wire->dy);
                                         wire->colour = ctx.view.gDrawColours.wires;
                                         if (!ReadInt(f, &label)) return err::kWireLabel;
                                         wire->label = indexes.Label(label);
                                         if (!ReadInt(f, &owner)) return err::kWireOwner;
                                         wire->owner = indexes.Circuit(owner);
                                         return kReadOk;
                                       });
}

// The junction count is taken as it stands: the records end with the file.
BlockResult ReadJunctionBlock(SchematicReadContext& ctx, std::FILE* f, const PageIndexes& indexes) {
  // Bounded is false, so a large count is no error in itself and the record reader stops where the
  // data stops.
  return block_reader::ReadObjectBlock(ctx, f, ListOf(err::kJunctionMarker, err::kJunctionCount, false),
                                       kJunctionRecords,
                                       [&ctx, f, &indexes](qv::ByteReader& in, JunctionRecord* dot, int) -> int {
                                         std::int32_t owner = 0;
                                         ReadJunctionImage(in, dot, &owner);
                                         BoundAll(dot->x, dot->y, dot->boxX1, dot->boxY1, dot->boxX2, dot->boxY2);
                                         dot->colour = ctx.view.gDrawColours.junctions;
                                         if (!ReadInt(f, &owner)) return err::kJunctionOwner;
                                         dot->owner = indexes.Circuit(owner);
                                         return kReadOk;
                                       });
}

// Returns the bare code, which ReadPageObjects wraps in EndOn. No marker to resume at is named for
// this block, unlike for the five before it.
int ReadTextBlock(SchematicReadContext& ctx, std::FILE* f, const PageIndexes& indexes) {
  return block_reader::ReadObjectBlock(
             ctx, f, ListOf(err::kTextMarker, err::kTextCount, true), kTextRecords,
             [f, &indexes](qv::ByteReader& in, TextRecord* text, int) -> int {
               std::int32_t owner = 0;
               bool hasBoxLines = false;
               ReadTextImage(in, text, &owner, &hasBoxLines);
               BoundAll(text->x, text->y, text->extentX1, text->extentY1, text->extentX2, text->extentY2);
               // A size factor from the file is brought into range before it reaches any code that
               // scales text by it.
               text->sizeFactor = BoundedTextSizeFactor(text->sizeFactor);
               std::int32_t length = 0;
               if (!ReadInt(f, &length)) return err::kBoxLinesLength;
               // Checked before the allocation, so the length plus one cannot overflow. A length
               // of zero or less means the text has no box lines, and reading goes on with the
               // owner.
               if (length >= kMaxBoxLinesLength) return err::kBoxLinesTooLong;
               if (length >= 1) {
                 auto* lines = static_cast<char*>(MemAlloc(static_cast<std::size_t>(length) + 1));
                 if (!lines) return err::kBoxLinesAlloc;
                 // The file stores the terminator too: a length of 12 means 13 bytes. Reading just
                 // 12 would put the owner word out of step by one byte.
                 if (!ReadBytes(f, lines, static_cast<std::size_t>(length) + 1)) {
                   MemFree(lines);
                   return err::kBoxLinesRead;
                 }
                 // The last byte is forced to zero whatever the file had there. The text gets the
                 // buffer only now, so a failed read above can free it without leaving a pointer
                 // behind.
                 lines[length] = '\0';
                 text->boxLines = lines;
               }
               if (!ReadInt(f, &owner)) return err::kTextOwner;
               text->owner = indexes.Circuit(owner);
               return kReadOk;
             })
      .code;
}

int ReadGraphicsBlock(SchematicReadContext& ctx, std::FILE* f) {
  char marker[kMarkerSize + 1];
  if (!ReadMarker(f, marker)) return err::kGraphicsMarker;
  std::int32_t count = 0;
  if (!ReadInt(f, &count)) return err::kGraphicsCount;
  // Negative counts are refused as well. The block has its own loop and not a record table,
  // because ReadGraphicEntry reads each entry straight from the stream.
  if (count < 0 || count > kMaxFileObjectCount) {
    ctx.messages.Info("%s", kCorruptedMessage);
    return err::kGraphicsTooMany;
  }
  for (int i = 0; i < count; ++i) {
    GraphicRecord* graphic = AppendGraphic();
    if (!graphic) return err::kNewGraphic;
    int code = ReadGraphicEntry(f, graphic);
    // Bounding happens before the code is looked at: a graphic whose entry failed is not removed
    // here, so its coordinates must be within range all the same.
    BoundAll(graphic->refX, graphic->refY, graphic->x1, graphic->y1, graphic->x2, graphic->y2, graphic->penWidth);
    for (std::int32_t& p : graphic->points) schematic_stream::Bound(p);
    if (code) return code;
  }
  return kReadOk;
}

// The marker, measure and file object blocks: lists this version never
// fills.
int ReadEmptyBlocks(SchematicReadContext& ctx, std::FILE* f) {
  const struct {
    int marker;
    int count;
    bool bounded;      // a count beyond any schematic is damage
    bool unsupported;  // a count of 1 or more is a list this version cannot read
  } blocks[] = {{err::kMarkersMarker, err::kMarkersCount, false, true},
                {err::kMeasuresMarker, err::kMeasuresCount, true, true},
                {err::kFileObjectsMarker, err::kFileObjectsCount, true, false}};
  for (const auto& block : blocks) {
    char marker[kMarkerSize + 1];
    std::int32_t count = 0;
    if (!ReadMarker(f, marker)) return block.marker;
    if (!ReadInt(f, &count)) return block.count;
    // The bound is tested before the unsupported list. For the measures a count of 3 gives
    // kUnsupportedList, while one above kMaxFileObjectCount gives kCorruptedFile and the other
    // message.
    if (block.bounded && count > kMaxFileObjectCount) {
      ctx.messages.Info("%s", kCorruptedMessage);
      return kCorruptedFile;
    }
    if (block.unsupported && count >= 1) {
      ctx.messages.Info("%s", kUnsupportedMessage);
      return err::kUnsupportedList;
    }
  }
  return kReadOk;
}

// Runs the blocks of one page in file order. The lambdas hold references to the local indexes,
// which is fine because they are run within this call. Circuits and labels fill the tables, and
// the blocks after them only look things up.
int ReadPageObjects(SchematicReadContext& ctx, std::FILE* f) {
  PageIndexes indexes;
  // A damaged circuit, label, part, wire or junction block costs that block:
  // the page goes on at the next block's marker.
  return block_reader::ReadPageBlocks(
      ctx, f,
      {
          {[&] { return EndOn(block_reader::ReadSheetHeader32(ctx, f, kSheetHeaderCodes)); }},
          {[&] { return ReadCircuitBlock(ctx, f, &indexes); }, "Error code %d reading schematic subcircuits data block",
           kLabelBlockMarker, true},
          {[&] { return ReadLabelBlock(ctx, f, &indexes); }, "Error code %d reading schematic labels data block",
           kPartBlockMarker, true},
          {[&] { return ReadPartBlock(ctx, f, indexes); }, "Error code %d reading schematic parts data block",
           kWireBlockMarker},
          {[&] { return ReadWireBlock(ctx, f, indexes); }, "Error code %d reading schematic wires data block",
           kDotBlockMarker},
          {[&] { return ReadJunctionBlock(ctx, f, indexes); }, "Error code %d reading schematic junctions data block",
           kTextBlockMarker},
          {[&] { return EndOn(ReadTextBlock(ctx, f, indexes)); }},
          {[&] { return EndOn(ReadGraphicsBlock(ctx, f)); }},
          {[&] { return EndOn(ReadEmptyBlocks(ctx, f)); }},
      });
}

// ---- The document ----

int ReadSymbolBlock(SchematicReadContext& ctx, std::FILE* f) {
  // Each symbol takes at least 32 bytes of name plus its record, which lets a count be weighed
  // against the size of the file before symbols are made. The callback fills a work symbol, its
  // name and its source kind for each entry.
  return block_reader::ReadSymbolBlock(
      ctx, f,
      {ReadInt, err::kSymbolMarker, err::kSymbolCount, 32 + kSymbolRecordSize, block_reader::CountBound::kCorrupted},
      err::kSymbolName, err::kNewSymbol,
      [&ctx, f](const char* field, SymbolRecord* work, char* name, std::int32_t* kind) -> int {
        if (int code = ReadSymbolRecord(ctx, f, work)) return code;
        // Files before version 702 have no such word, and reading one would swallow the start of
        // the next symbol. Afterwards any value other than kSourceKept is taken as kSourceLibrary,
        // so a damaged word cannot bring in an unknown kind.
        if (ctx.doc.gFileVersion >= kSourceKindVersion && !ReadInt(f, kind)) return err::kSourceKind;
        *kind = *kind == kSourceKept ? kSourceKept : kSourceLibrary;
        block_reader::DropDefaultLibraryPath(work);
        // Copies 33 bytes, the 32 of the name field and one more, so both buffers must be at least
        // that long.
        std::memcpy(name, field, 33);
        return kReadOk;
      });
}

// Reads the library links and the counts of two further lists. It must run before the pages, as
// parts refer to the links by index.
int ReadLinks(SchematicReadContext& ctx, std::FILE* f) {
  std::int32_t count = 0;
  if (!ReadInt(f, &count)) return err::kLinkCount;
  if (count < 0 || count > kMaxLibraryLinks) {
    ctx.messages.Info("%s", kCorruptedMessage);
    return kCorruptedFile;
  }
  if (count > 0) {
    if (int code = ReadLibraryLinks(count, f)) return code;
  }
  std::int32_t second = 0, third = 0;
  if (!ReadInt(f, &second)) return err::kSecondListCount;
  if (!ReadInt(f, &third)) return err::kThirdListCount;
  // Both counts are read before either is judged. A list of 1 or more entries cannot be skipped,
  // since the size of its entries is not known here, so the read ends.
  if (second >= 1 || third >= 1) {
    ctx.messages.Info("%s", kUnsupportedMessage);
    return kUnsupportedFeature;
  }
  return kReadOk;
}

// Reads everything before the library links. In kReadHierarchySymbol mode the symbol is all that
// is wanted: done becomes true and the caller stops there. In the other modes the symbol is still
// read, to move the stream past it.
int ReadBodyHeader(SchematicReadContext& ctx, std::FILE* f, int mode, SymbolRecord* hierarchySymbol, bool* done) {
  *done = false;
  std::int32_t flag = 0;
  if (!ReadInt(f, &flag)) return err::kHierarchyFlag;
  if (flag >= 1) {
    // Reading only the symbol of a block leaves the open document alone.
    if (mode != kReadHierarchySymbol) ctx.doc.gHierarchyNamed = 1;
    char name[kBlockNameSize];
    // The block's name is read to get past it and is not kept.
    if (!ReadBytes(f, name, sizeof name)) return err::kBlockName;
    SymbolRecord work;
    // Initialised first, so SymbolClear has valid pointers to work on even if the record fails at
    // its first byte.
    SymbolInit(&work);
    int code = ReadSymbolRecord(ctx, f, &work);
    // On success the symbol is copied with its pointers, and work is deliberately not cleared: its
    // tables and texts now belong to the caller. Clearing it would leave the caller with freed
    // memory.
    if (code == 0 && mode == kReadHierarchySymbol && hierarchySymbol) {
      *hierarchySymbol = work;
      *done = true;
      return kReadOk;
    }
    // Reached when the symbol is not handed over, whether its read worked or not. It frees what a
    // partial read had already allocated.
    SymbolClear(&work);
    if (code) return code;
  } else if (mode == kReadHierarchySymbol) {
    // A file without a hierarchy symbol has nothing to place as a block.
    return err::kNoHierarchySymbol;
  }
  std::int32_t v = 0;
  // The reserved words are read and dropped; they only keep the stream in step.
  for (int i = 0; i < kHeaderReservedWords; ++i)
    if (!ReadInt(f, &v)) return err::kReservedWords;
  if (!ReadInt(f, &v)) return kUnsupportedFeature;
  if (v >= 1) {
    ctx.messages.Info("%s", kUnsupportedMessage);
    return kUnsupportedFeature;
  }
  if (!ReadInt(f, &v)) return err::kBiasVoltages;
  ctx.view.gBiasVoltagesShown = v;
  // A file marked 7.02 has version 702, below 710, and holds no word for the bias currents. The
  // view then keeps the setting it had.
  if (ctx.doc.gFileVersion >= kBiasCurrentsVersion) {
    if (!ReadInt(f, &v)) return err::kBiasCurrents;
    ctx.view.gBiasCurrentsShown = v;
  }
  if (!ReadMarkerWord(f)) return err::kMarkerWord;
  return kReadOk;
}

// Closes the file when it goes out of scope.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Builds the text of a failed read, with the file version only where the header got far enough to
// give one. The cut is made before the explanation is added, so a long path cannot push the
// explanation out.
void ReportReadError(SchematicReadContext& ctx, int code, const char* path, SchematicReadMode mode) {
  std::string text = ctx.doc.gFileVersionText[0] ? qv::FormatMessage(1024, "Error %d: reading file %s - Ver %s", code,
                                                                     path, ctx.doc.gFileVersionText)
                                                 : qv::FormatMessage(1024, "Error %d: reading file %s", code, path);
  // The message box is a small one: long paths are cut, never inside a
  // letter of the path.
  qv::CutAtCharacter(&text, 72);
  // Nothing of a file that failed in its header or page table is kept: the
  // document gives way to a new one (a hierarchy level, to the design's top).
  const char* outcome = code < kFirstWarningCode && mode != kReadHierarchyLevel ? " A new schematic was started." : "";
  // The texts go in as arguments and not as the format, so a percent sign in a path is printed as
  // it stands.
  ctx.messages.Error(code, "%s\n\n%s%s", text.c_str(), SchematicReadErrorText(code).c_str(), outcome);
}

// The hierarchy symbol of the file at path into *symbol; false after the
// messages saying why.
bool ReadHierarchyPart(SchematicReadContext& ctx, const char* path, SymbolRecord* symbol) {
  // Done before anything can fail, so on false the caller holds an empty symbol that needs no
  // clearing.
  SymbolInit(symbol);
  FileHandle file(path ? qv::OpenRegularStream(path, "rb") : nullptr);
  if (!file) {
    ctx.messages.Error(kNoReadCode, "Cannot open hierarchy part file:\n%s", path ? path : "");
    return false;
  }
  // Declared after the file, so it ends before the file is closed on every return. The checks of
  // counts against the file's length rely on it during the read.
  const schematic_stream::ScopedReadFile sized(file.get());
  int code = ReadSchematicHeader(ctx, file.get(), path);
  if (code == kReadOk) {
    // Format 70 and older files carry no hierarchy symbol.
    if (ctx.doc.gFileFormatCode <= kFormatVersion70) {
      ctx.messages.Info("Hierarchy part not supported for this version");
      return false;
    }
    SymbolRecord work;
    SymbolInit(&work);
    // On success the copy below hands the symbol's allocations to the caller, and on failure
    // SymbolClear releases what was read. Just one of the two may happen.
    code = ReadSchematicBody(ctx, file.get(), kReadHierarchySymbol, &work);
    if (code == kReadOk) {
      *symbol = work;
      return true;
    }
    SymbolClear(&work);
  }
  if (ctx.doc.gFileVersionText[0])
    ctx.messages.Info("Error %d: reading hierarchy part file\n%s\nFile Version: %s", code, path,
                      ctx.doc.gFileVersionText);
  else
    ctx.messages.Info("Error %d: reading hierarchy part file\n%s", code, path);
  return false;
}

}  // namespace

// Puts a read code into words for the user. Codes without a text of their own fall into two
// groups: below kFirstWarningCode nothing of the file is kept, from there on the part read before
// the damage is.
std::string SchematicReadErrorText(int code) {
  switch (code) {
    case kReadShortMagic:
    case kReadShortVersion:
    case kReadNoFormatCode: return "The file ends inside its header: it is cut short or empty.";
    case kReadNotSchematic: return "The file is no schematic.";
    case kReadBadHierarchyLevel: return "The file is damaged: it names a hierarchy level no design has.";
    case kReadUnsupportedFormat: return "The file is in a format this version does not read.";
    case kUnsupportedFeature:
      return "The file holds things this version does not know: only what came before them was read.";
    case kCorruptedFile:
      return "The file is damaged: a count in it is far beyond what a schematic holds. Only what came before it "
             "was read.";
    default: break;
  }
  if (code < kFirstWarningCode) return "The file is damaged: its pages cannot be read.";
  return "The file is damaged or cut short: only what came before the damage was read, and the rest of the "
         "schematic is missing.";
}

int VersionNumberFromText(const char* text) {
  double value = 0;
  auto [end, error] = std::from_chars(text, text + 4, value);
  if (error != std::errc() || end == text) return kNoVersionNumber;
  // Checked: four characters of a damaged header may read as 1e99 or inf.
  return qv::CheckedRound(value * 100.0);
}

// Only the presence of the word matters: its value is dropped, and false means the file ended.
bool ReadMarkerWord(std::FILE* file) {
  std::int32_t v = 0;
  return ReadInt(file, &v);
}

// Searches forward from the current position and leaves the stream on the marker's first byte, so
// the block reader that follows can read the marker itself. On false the stream stands at the end
// of the file.
bool SeekBlockMarker(std::FILE* file, const char* marker) {
  const std::size_t length = std::strlen(marker);
  for (;;) {
    int c = std::fgetc(file);
    if (c == EOF) return false;
    if (c != marker[0]) continue;
    // fgetc has already moved one past the byte, hence the minus one. With the marker AAB in the
    // data AAAB, the candidate at 0 fails on its third byte, the search resumes at 1 and matches
    // there. Resuming after the failed byte would miss it.
    long candidate = std::ftell(file) - 1;
    std::size_t matched = 1;
    while (matched < length) {
      c = std::fgetc(file);
      if (c == EOF) return false;
      // fgetc gives 0 to 255 while a char may be negative, so the marker's byte is converted
      // before the comparison.
      if (c != static_cast<unsigned char>(marker[matched])) break;
      ++matched;
    }
    if (matched == length) {
      std::fseek(file, candidate, SEEK_SET);
      return true;
    }
    // The byte that broke the match may start the next candidate.
    std::fseek(file, candidate + 1, SEEK_SET);
  }
}

// Reads one symbol: the record image, then commands, pins, view commands, view pins and texts in
// file order. The symbol must be initialised beforehand. After an error it holds what was read so
// far, and the caller has to clear it.
int ReadSymbolRecord(SchematicReadContext& ctx, std::FILE* file, SymbolRecord* symbol) {
  std::vector<std::uint8_t> image;
  if (!schematic_stream::ReadImage(file, &image, kSymbolRecordSize)) return err::kSymbolImage;
  qv::ByteReader in(image);
  SymbolImageSlots slots;
  ReadSymbolImage(in, symbol, &slots);
  BoundBox(symbol->region);
  BoundBox(symbol->viewRegion);
  int commands = symbol->commandCount, pins = symbol->pinCount, viewCommands = symbol->viewCommandCount;
  // The counts move to locals and are zero in the symbol until each table exists. A failure
  // halfway then leaves a symbol that can be cleared, with no count promising entries that are not
  // there.
  symbol->commandCount = symbol->pinCount = symbol->viewCommandCount = 0;

  if (int code = ReadCommands(ctx, file, commands, err::kCommandAlloc, err::kCommandRead, &symbol->commands,
                              &symbol->commandCount))
    return code;
  if (int code = ReadPins(ctx, file, pins, err::kSymbolPinAlloc, err::kSymbolPinRead, &symbol->pins, &symbol->pinCount))
    return code;
  if (int code = ReadCommands(ctx, file, viewCommands, err::kViewCommandAlloc, err::kViewCommandRead,
                              &symbol->viewCommands, &symbol->viewCommandCount))
    return code;
  // View pins are stored only when there are view commands, the image flagged them and the symbol
  // has pins. They share the symbol's pin count, so no count is passed for them.
  if (viewCommands > 0 && slots.viewPins && pins >= 1) {
    if (int code = ReadPins(ctx, file, pins, err::kSymbolPinAlloc, err::kViewPinRead, &symbol->viewPins, nullptr))
      return code;
  }

  // A flagged text of a symbol: empty or unreadable is damage.
  if (int code = block_reader::ReadFlaggedTexts(
          file,
          {{slots.spareText, &symbol->spareText, err::kSpareText},
           {slots.netlistTemplate, &symbol->netlistTemplate, err::kSymbolNetlistTemplate},
           {slots.ntpText, &symbol->ntpText, err::kNtpText},
           {slots.modelLibrary, &symbol->modelLibrary, err::kModelLibrary},
           {slots.sourceLibraryPath, &symbol->sourceLibraryPath, err::kSourceLibraryPath}},
          true))
    return code;
  // In files before 7.10 a stored path may carry no file name. Such a path names no library, so it
  // is freed and set to null, and later code sees a symbol without one.
  if (ctx.doc.gFileVersion < kBiasCurrentsVersion && symbol->sourceLibraryPath) {
    char name[kMaxPath];
    FileNameAndExtension(symbol->sourceLibraryPath, name, sizeof name);
    if (!name[0]) {
      MemFree(symbol->sourceLibraryPath);
      symbol->sourceLibraryPath = nullptr;
    }
  }
  // A symbol without a reference prefix takes the first letter of its name: RES gives R. An empty
  // name gives an empty prefix, as the terminator is copied.
  if (symbol->refPrefix[0] == '\0') {
    symbol->refPrefix[0] = symbol->name[0];
    symbol->refPrefix[1] = '\0';
  }
  return kReadOk;
}

// The page is made consistent even when reading it failed, because whatever was read before the
// damage stays in the document. The read's code is kept and returned afterwards.
int ReadSheetBlocks(SchematicReadContext& ctx, std::FILE* file) {
  int code = ReadPageObjects(ctx, file);
  block_reader::MakePageConsistent(true);
  return code;
}

// Reads the magic, the version text and, for newer files, the format code, and leaves the stream
// at the start of the body. The three fields are reset first, so an early failure does not show
// values of a file read before.
int ReadSchematicHeader(SchematicReadContext& ctx, std::FILE* file, const char* path) {
  ctx.doc.gFileVersion = 0;
  std::memset(ctx.doc.gFileVersionText, 0, sizeof ctx.doc.gFileVersionText);
  ctx.doc.gFileFormatCode = 0;
  char magic[kFileMagicSize];
  if (!ReadBytes(file, magic, sizeof magic)) return kReadShortMagic;
  // Either of two magics is accepted, and only the first 6 bytes count, though the whole field is
  // read to keep the stream in step.
  if (std::memcmp(magic, kSchematicMagic, 6) != 0 && std::memcmp(magic, kSchematicMagicAlternative, 6) != 0) {
    ctx.messages.Error(kNoReadCode, "%s is not a Quorvane schematic file", path);
    return kReadNotSchematic;
  }
  if (!ReadBytes(file, ctx.doc.gFileVersionText, kFileVersionTextSize)) {
    // A partly read version is wiped, because the error message prints the version text whenever
    // its first character is set.
    std::memset(ctx.doc.gFileVersionText, 0, sizeof ctx.doc.gFileVersionText);
    return kReadShortVersion;
  }
  ctx.doc.gFileVersionText[kFileVersionTextSize] = '\0';
  // Such files return with version and format code still 0; ReadSchematicFile looks at the same
  // character to send them to the older reader.
  if (ctx.doc.gFileVersionText[0] == '1') return kReadOk;
  ctx.doc.gFileVersion = VersionNumberFromText(ctx.doc.gFileVersionText);
  if (ctx.doc.gFileVersion >= kFirstFormatCodeVersion) {
    std::int32_t format = 0;
    if (!ReadInt(file, &format)) return kReadNoFormatCode;
    ctx.doc.gFileFormatCode = format;
    // The code is stored before it is tested, so the document shows the number found even when the
    // format is refused.
    if (format != kFormatVersion70 && format != kFormatCurrent && format != kFormatWithLabelPins) {
      ctx.messages.Info("Quorvane schematic file format %d not supported", format);
      return kReadUnsupportedFormat;
    }
  }
  return kReadOk;
}

// Reads everything after the header. The set-up block has its own error, passed through
// setupError, so a damaged set-up does not turn a good read of the pages into a failed one.
// setupError may be null when the caller does not care.
int ReadSchematicBody(SchematicReadContext& ctx, std::FILE* file, SchematicReadMode mode, SymbolRecord* hierarchySymbol,
                      int* setupError) {
  if (setupError) *setupError = kReadOk;
  ShowWaitCursor(true);
  int code = kReadOk;
  // The loop runs once and serves as a common way out: every break reaches the lines that free the
  // symbol id map and restore the cursor, which a return from inside would skip.
  do {
    bool done = false;
    if ((code = ReadBodyHeader(ctx, file, mode, hierarchySymbol, &done)) || done) break;
    if ((code = ReadLinks(ctx, file))) break;
    // Symbols come before the pages because each part names its symbol by an id that this step
    // makes known.
    if ((code = ReadSymbolBlock(ctx, file))) break;
    if ((code = block_reader::ReadSheetsAndPages(ctx, file, ReadSheetBlocks))) break;
    // The stream reaches the set-up block only after all pages were read without error, so a
    // damaged page also means that the set-up is not read.
    if (ReadsFileSetup(mode)) {
      SimsetRead setup = ReadSimsetBlock(file, ctx.doc);
      ctx.messages.Add(setup.messages);
      if (setupError) *setupError = setup.code;
    }
  } while (false);
  FreeSymbolIdMap();
  ShowWaitCursor(false);
  return code;
}

SchematicReadResult::SchematicReadResult() = default;
SchematicReadResult::~SchematicReadResult() = default;
SchematicReadResult::SchematicReadResult(SchematicReadResult&&) noexcept = default;
SchematicReadResult& SchematicReadResult::operator=(SchematicReadResult&&) noexcept = default;

// Opens the file, reads it into a document set as current for the time of the read, and returns
// document, code and messages together. It shows nothing itself and does not start a new
// schematic: failureEffect tells the caller what to do with the open document.
SchematicReadResult ReadSchematicFile(const std::string& path, SchematicReadMode mode, OpenFailureReport report) {
  SchematicReadResult result;
  // What the read has to say reaches the user once it is over and the
  // document is in place: no box waits on the user while the file is open
  // and the document half read.
  ReadMessages messages;
  // A big schematic is read in large blocks: the stream's own 4 KB buffer
  // costs a system call every few records. Declared first, it outlives the
  // stream.
  constexpr std::size_t kReadBlock = 1 << 16;
  std::vector<char> readBuffer(kReadBlock);
  FileHandle file(qv::OpenRegularStream(path, "rb"));
  // The C library allows a change of buffer only before the first operation on the stream, so this
  // has to stay directly after the opening.
  if (file) std::setvbuf(file.get(), readBuffer.data(), _IOFBF, kReadBlock);
  if (!file) {
    // A pipe or a device named as the file is never read; it is said even
    // where a missing file starts a new schematic silently.
    if (errno == qv::kNotRegularFile) {
      messages.Info("Cannot open %s\n\n%s", path.c_str(), qv::OpenFailureReason(errno).c_str());
      if (report == OpenFailureReport::kReport && mode != kReadHierarchyLevel)
        result.failureEffect = ReadFailureEffect::kNewSchematic;
    } else if (report == OpenFailureReport::kReport) {
      messages.Info("Cannot open %s", path.c_str());
      // A hierarchy level that cannot be opened leaves the document that
      // was set aside alone.
      if (mode != kReadHierarchyLevel) result.failureEffect = ReadFailureEffect::kNewSchematic;
    }
    result.messages = messages.Take();
    return result;
  }
  result.opened = true;
  result.document = TakeOpenDocument();
  SchematicReadContext ctx{*result.document, View(), messages};
  {
    // The record lists, the checks and the symbol table the readers call
    // work on the document being read.
    ScopedCurrentDocument reading(ctx.doc);
    // Cleared on the taken document, which may still carry the code of an earlier read.
    ctx.doc.gSchematicReadCode = kReadOk;
    int code = kReadOk;
    int setupError = kReadOk;
    {
      const schematic_stream::ScopedReadFile sized(file.get());
      code = ReadSchematicHeader(ctx, file.get(), path.c_str());
      if (code == kReadOk) {
        // The old contents go only once the header has proved readable, and before the first
        // record is added, since the readers append to the document's lists.
        ClearSchematic();
        // Reading a single hierarchy level must keep the saved top level, because the caller goes
        // back to it. The two modes here open a design afresh, where a saved one would belong to
        // the wrong file.
        if (mode == kReadDocument || mode == kReadHierarchyFile) ClearSavedTopLevelContext();
        ctx.doc.gNodesDirty = 1;
        ClearModifiedCount();
        if (mode != kReadDocument) ctx.doc.gHierarchyNamed = 1;
        // Version texts starting with 1, versions before the format code and format 70 go to the
        // older reader. That leaves kFormatCurrent and kFormatWithLabelPins for ReadSchematicBody,
        // as the header refused other codes.
        if (ctx.doc.gFileVersionText[0] == '1' || ctx.doc.gFileVersion < kFirstFormatCodeVersion ||
            ctx.doc.gFileFormatCode == kFormatVersion70)
          code = ReadOlderSchematicFile(ctx, file.get(), path.c_str(), mode);
        else
          code = ReadSchematicBody(ctx, file.get(), mode, nullptr, &setupError);
      }
    }
    // Closed before the tables are refreshed and the result handed over, and after the inner scope
    // has ended the use of its size.
    file.reset();
    result.setupLost = setupError != kReadOk;
    ctx.doc.gSchematicReadCode = code;
    // The box of the set-up block said why; what the file's set-up held is
    // only on disk now, and a save must not replace it unasked.
    if (code == kReadOk && result.setupLost) ctx.doc.gSchematicReadCode = setupError;
    result.code = code;
    if (code != kReadOk) ReportReadError(ctx, code, path.c_str(), mode);
    // Codes from kFirstWarningCode on count as a partial read: they are reported above, but the
    // document is completed and kept like a good one. Lower codes mean that nothing of the file is
    // kept.
    if (code != kReadOk && code < kFirstWarningCode) {
      // The caller restores the top-level document after a hierarchy level.
      result.failureEffect =
          mode == kReadHierarchyLevel ? ReadFailureEffect::kClearDocument : ReadFailureEffect::kNewSchematic;
    } else {
      SymbolTableRefresh();
      UpdateTitlePageField();
      // Taken after the pages are read, so it matches the page count of the new document.
      ctx.doc.gBackupPageCount = ctx.doc.gPageCount;
      result.read = 1;
    }
  }
  result.messages = messages.Take();
  return result;
}

// Reads just the hierarchy symbol of a file. On true the symbol's tables and texts belong to the
// caller; on false it is empty. The list in messages is replaced, not added to.
bool ReadHierarchyPartFile(const char* path, SymbolRecord* symbol, std::vector<SchematicReadMessage>* messages) {
  ReadMessages said;
  // The part file's header and version say nothing about the open
  // document: they go into a document of their own.
  auto scratch = std::make_unique<SchematicDocument>();
  // The view is the program's own, yet its settings stay as they are: in this mode ReadBodyHeader
  // returns with the symbol or an error before it reaches the bias words.
  SchematicReadContext ctx{*scratch, View(), said};
  const bool read = ReadHierarchyPart(ctx, path, symbol);
  *messages = said.Take();
  return read;
}
