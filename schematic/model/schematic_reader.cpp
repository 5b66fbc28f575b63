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
#include "common/message_log.h"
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
#include "schematic/model/message_boxes.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/older_schematic_formats.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/reference_numbering.h"
#include "schematic/model/schematic_checks.h"
#include "schematic/model/schematic_file_format.h"
#include "schematic/model/schematic_file_stream.h"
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
  std::memset(marker, 0, sizeof marker);
  return ReadBytes(f, marker, kMarkerSize);
}

// ---- Symbols ----

void FixTextCommand(DrawCommand* command) {
  // A text's alignment word outside 0..2 would index past the alignment table.
  if (command->letter == 'T' && (command->params[3] < 0 || command->params[3] > 2)) command->params[3] = 1;
}

bool CorruptedCount(int count) {
  if (count >= 0 && count <= kMaxSymbolArrayCount) return false;
  InfoBox("%s", kCorruptedMessage);
  return true;
}

// A symbol's draw commands or pins: a count beyond any symbol is the
// corrupted-file code; a table the file cannot hold fails as its records
// would. The table and its count are set as soon as the table exists.
int ReadCommands(std::FILE* f, int count, int allocCode, int readCode, DrawCommand** table, std::int32_t* tableCount) {
  *table = nullptr;
  if (CorruptedCount(count)) return kCorruptedFile;
  return block_reader::ReadRecordTable(f, count, kDrawCommandSize, kMaxSymbolArrayCount,
                                       {allocCode, readCode, readCode}, table, tableCount,
                                       [](qv::ByteReader& in, DrawCommand* command) {
                                         ReadDrawCommandImage(in, command);
                                         for (std::int32_t& p : command->params) schematic_stream::Bound(p);
                                         FixTextCommand(command);
                                         return 0;
                                       });
}

int ReadPins(std::FILE* f, int count, int allocCode, int readCode, PinRecord** table, std::int32_t* tableCount) {
  *table = nullptr;
  if (CorruptedCount(count)) return kCorruptedFile;
  return block_reader::ReadRecordTable(f, count, kPinRecordSize, kMaxSymbolArrayCount, {allocCode, readCode, readCode},
                                       table, tableCount, [](qv::ByteReader& in, PinRecord* pin) {
                                         ReadPinImage(in, pin);
                                         BoundAll(pin->x, pin->y, pin->innerEnd);
                                         pin->name[7] = '\0';  // a pin name has at most 7 characters
                                         return 0;
                                       });
}

// ---- Page blocks ----

// The index tables of the page being read: circuits and labels by their
// position in their block, which is the index the writer gave them.
struct PageIndexes {
  std::vector<SubcktRecord*> circuits;
  std::vector<NodeLabelRecord*> labels;

  SubcktRecord* Circuit(int index) const {
    if (index >= 0 && static_cast<std::size_t>(index) < circuits.size() && circuits[index]->index == index)
      return circuits[index];
    return SubcktByIndex(index);
  }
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
  return {ReadInt,
          markerCode,
          countCode,
          0,
          bounded ? block_reader::CountBound::kCorrupted : block_reader::CountBound::kNone,
          endsPage};
}

int ReadObjectCount(std::FILE* f, int markerCode, int countCode, bool bounded, std::int32_t* count) {
  return block_reader::ReadListCount(f, ListOf(markerCode, countCode, bounded), count);
}

// The settings are made only once their image is read; the pin count of
// the image is the definitions' when they follow.
int TakeGenSettings(qv::ByteReader& in, SymbolGenSettings* settings, bool* pinDefsFollow) {
  ReadGenSettingsImage(in, settings, pinDefsFollow);
  if (!*pinDefsFollow) return 0;
  int pins = settings->pinCount;
  settings->pinCount = 0;
  return pins;
}

// A further circuit whose record the file cut short leaves the list.
constexpr block_reader::CircuitBlock kCircuitBlock = err::BlockFormatCircuits(
    {ReadInt, err::kCircuitMarker, err::kCircuitCount, 0, block_reader::CountBound::kCorrupted}, false,
    kSubcktRecordSize, true, kSymbolGenSettingsSize, true, TakeGenSettings);

BlockResult ReadCircuitBlock(std::FILE* f, PageIndexes* indexes) {
  return block_reader::ReadCircuitBlock(f, kCircuitBlock, [indexes](qv::ByteReader& in, SubcktRecord* c) {
    SubcktImageSlots slots;
    ReadSubcktImage(in, c, &slots);
    BoundAll(c->areaX1, c->areaY1, c->areaX2, c->areaY2);
    // The arrays come after the record: until they are read the record
    // holds none, whatever counts the image stored.
    const int params = c->paramCount;
    c->paramCount = 0;
    c->rebuildNodes = 1;
    indexes->circuits.push_back(c);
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

BlockResult ReadLabelBlock(std::FILE* f, PageIndexes* indexes) {
  std::int32_t count = 0;
  if (int code = ReadObjectCount(f, err::kLabelMarker, err::kLabelCount, true, &count))
    return code == kCorruptedFile ? block_reader::End(code) : Fail(code);
  return Fail(block_reader::ReadObjectRecords(f, count, kLabelRecords,
                                              [f, indexes](qv::ByteReader& in, NodeLabelRecord* label, int i) -> int {
                                                std::int32_t owner = 0;
                                                ReadNodeLabelImage(in, label, &owner);
                                                BoundAll(label->x, label->y, label->width);
                                                label->fileIndex = i;
                                                label->colour = View().gDrawColours.labels;
                                                indexes->labels.push_back(label);
                                                if (!ReadInt(f, &owner)) return err::kLabelOwner;
                                                label->owner = indexes->Circuit(owner);
                                                return 0;
                                              }));
}

int ReadPartExtras(std::FILE* f, PartRecord* part, const PageIndexes& indexes, int attributes) {
  std::int32_t id = -1;
  if (!ReadInt(f, &id)) return err::kPartSymbolId;
  SymbolRecord* symbol = LookupSymbolId(id);
  if (!symbol) {
    ErrorBox(0, "Loading part %s: symbol pointer invalid", part->reference);
    return err::kPartWithoutSymbol;
  }
  part->symbol = symbol;
  int pins = symbol->pinCount > 0 ? symbol->pinCount : 0;
  if (pins > 0) {
    // The pin table follows the symbol, whatever count the file stores.
    auto* nodes = static_cast<PinNodeEntry*>(MemAlloc(static_cast<std::size_t>(pins) * sizeof(PinNodeEntry)));
    if (!nodes) return err::kPinNodeAlloc;
    for (int i = 0; i < pins; ++i) nodes[i] = {-1, nullptr};
    part->pinNodes = nodes;
  }

  std::string text;
  for (char*& line : part->paramLines) {
    if (!schematic_stream::ReadCounted(f, &text)) return err::kParamLine;
    line = schematic_stream::HeapText(text);
  }
  std::int32_t stored = 0;
  if (!ReadInt(f, &stored)) return err::kPinCount;
  if (stored < 0 || stored > kMaxSymbolArrayCount || !schematic_stream::CountFits(f, stored, 4)) return err::kPinCount;
  for (int i = 0; i < stored; ++i) {
    std::int32_t label = -1;
    if (!ReadInt(f, &label)) return err::kPinLabel;
    if (i < pins) part->pinNodes[i].label = indexes.Label(label);
  }

  if (attributes != 0) {
    if (int code = block_reader::ReadPartAttributeList(
            f, part, attributes, kPartAttributeSize, std::numeric_limits<long>::max(),
            [](qv::ByteReader& in, PartAttribute* attribute) { ReadPartAttributeImage(in, attribute, nullptr); },
            {err::kAttributeAlloc, err::kAttributeRecord, err::kAttributeText}))
      return code;
    if (IndependentSourceKind(part) != 0) {
      ConvertSourceAttributeLayout(part);
      if (Doc().gFileVersion <= kOldPwlVersion && part->attributeCount >= 11) ConvertOldPwlPoints(part);
    }
  }
  return 0;
}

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
  LibraryLink* model = FindLibraryLinkByIndex(link);
  // A link without text names no model: the part goes without.
  part->modelLink = model && model->path && model->path[0] ? model : nullptr;
  if (!ReadInt(f, &owner)) return err::kPartOwner;
  part->owner = indexes.Circuit(owner);
  return 0;
}

BlockResult ReadPartBlock(std::FILE* f, const PageIndexes& indexes) {
  return block_reader::ReadObjectBlock(f, ListOf(err::kPartMarker, err::kPartCount, true, true), kPartRecords,
                                       [f, &indexes](qv::ByteReader& in, PartRecord* part, int) -> int {
                                         PartImageSlots slots;
                                         PartRecord* next = part->next;
                                         ReadPartImage(in, part, &slots);
                                         BoundAll(part->x, part->y);
                                         BoundBox(part->box);
                                         // The attribute array comes after the record: none until it is read.
                                         int attributes = part->attributeCount;
                                         part->attributeCount = 0;
                                         part->next = next;
                                         part->reference[15] = '\0';
                                         part->colour = View().gDrawColours.parts;
                                         if (int code = ReadPartExtras(f, part, indexes, attributes)) return code;
                                         return ReadPartTemplates(f, part, slots, indexes);
                                       });
}

BlockResult ReadWireBlock(std::FILE* f, const PageIndexes& indexes) {
  return block_reader::ReadObjectBlock(f, ListOf(err::kWireMarker, err::kWireCount, true), kWireRecords,
                                       [f, &indexes](qv::ByteReader& in, WireRecord* wire, int) -> int {
                                         std::int32_t label = -1, owner = 0;
                                         ReadWireImage(in, wire, &label, &owner);
                                         BoundAll(wire->x1, wire->y1, wire->x2, wire->y2, wire->dx, wire->dy);
                                         wire->colour = View().gDrawColours.wires;
                                         if (!ReadInt(f, &label)) return err::kWireLabel;
                                         wire->label = indexes.Label(label);
                                         if (!ReadInt(f, &owner)) return err::kWireOwner;
                                         wire->owner = indexes.Circuit(owner);
                                         return 0;
                                       });
}

// The junction count is taken as it stands: the records end with the file.
BlockResult ReadJunctionBlock(std::FILE* f, const PageIndexes& indexes) {
  return block_reader::ReadObjectBlock(f, ListOf(err::kJunctionMarker, err::kJunctionCount, false), kJunctionRecords,
                                       [f, &indexes](qv::ByteReader& in, JunctionRecord* dot, int) -> int {
                                         std::int32_t owner = 0;
                                         ReadJunctionImage(in, dot, &owner);
                                         BoundAll(dot->x, dot->y, dot->boxX1, dot->boxY1, dot->boxX2, dot->boxY2);
                                         dot->colour = View().gDrawColours.junctions;
                                         if (!ReadInt(f, &owner)) return err::kJunctionOwner;
                                         dot->owner = indexes.Circuit(owner);
                                         return 0;
                                       });
}

int ReadTextBlock(std::FILE* f, const PageIndexes& indexes) {
  return block_reader::ReadObjectBlock(
             f, ListOf(err::kTextMarker, err::kTextCount, true), kTextRecords,
             [f, &indexes](qv::ByteReader& in, TextRecord* text, int) -> int {
               std::int32_t owner = 0;
               bool hasBoxLines = false;
               ReadTextImage(in, text, &owner, &hasBoxLines);
               BoundAll(text->x, text->y, text->extentX1, text->extentY1, text->extentX2, text->extentY2);
               text->sizeFactor = BoundedTextSizeFactor(text->sizeFactor);
               std::int32_t length = 0;
               if (!ReadInt(f, &length)) return err::kBoxLinesLength;
               if (length >= kMaxBoxLinesLength) return err::kBoxLinesTooLong;
               if (length >= 1) {
                 auto* lines = static_cast<char*>(MemAlloc(static_cast<std::size_t>(length) + 1));
                 if (!lines) return err::kBoxLinesAlloc;
                 if (!ReadBytes(f, lines, static_cast<std::size_t>(length) + 1)) {
                   MemFree(lines);
                   return err::kBoxLinesRead;
                 }
                 lines[length] = '\0';
                 text->boxLines = lines;
               }
               if (!ReadInt(f, &owner)) return err::kTextOwner;
               text->owner = indexes.Circuit(owner);
               return 0;
             })
      .code;
}

int ReadGraphicsBlock(std::FILE* f) {
  char marker[kMarkerSize + 1];
  if (!ReadMarker(f, marker)) return err::kGraphicsMarker;
  std::int32_t count = 0;
  if (!ReadInt(f, &count)) return err::kGraphicsCount;
  if (count < 0 || count > kMaxFileObjectCount) {
    InfoBox("%s", kCorruptedMessage);
    return err::kGraphicsTooMany;
  }
  for (int i = 0; i < count; ++i) {
    GraphicRecord* graphic = AppendGraphic();
    if (!graphic) return err::kNewGraphic;
    int code = ReadGraphicEntry(f, graphic);
    BoundAll(graphic->refX, graphic->refY, graphic->x1, graphic->y1, graphic->x2, graphic->y2, graphic->penWidth);
    for (std::int32_t& p : graphic->points) schematic_stream::Bound(p);
    if (code) return code;
  }
  return 0;
}

// The marker, measure and file object blocks: lists this version never
// fills.
int ReadEmptyBlocks(std::FILE* f) {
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
    if (block.bounded && count > kMaxFileObjectCount) {
      InfoBox("%s", kCorruptedMessage);
      return kCorruptedFile;
    }
    if (block.unsupported && count >= 1) {
      InfoBox("%s", kUnsupportedMessage);
      return err::kUnsupportedList;
    }
  }
  return 0;
}

int ReadPageObjects(std::FILE* f) {
  PageIndexes indexes;
  // A damaged circuit, label, part, wire or junction block costs that block:
  // the page goes on at the next block's marker.
  return block_reader::ReadPageBlocks(
      f, {
             {[&] { return EndOn(block_reader::ReadSheetHeader32(f, kSheetHeaderCodes)); }},
             {[&] { return ReadCircuitBlock(f, &indexes); }, "Error code %d reading schematic subcircuits data block",
              kLabelBlockMarker, true},
             {[&] { return ReadLabelBlock(f, &indexes); }, "Error code %d reading schematic labels data block",
              kPartBlockMarker, true},
             {[&] { return ReadPartBlock(f, indexes); }, "Error code %d reading schematic parts data block",
              kWireBlockMarker},
             {[&] { return ReadWireBlock(f, indexes); }, "Error code %d reading schematic wires data block",
              kDotBlockMarker},
             {[&] { return ReadJunctionBlock(f, indexes); }, "Error code %d reading schematic junctions data block",
              kTextBlockMarker},
             {[&] { return EndOn(ReadTextBlock(f, indexes)); }},
             {[&] { return EndOn(ReadGraphicsBlock(f)); }},
             {[&] { return EndOn(ReadEmptyBlocks(f)); }},
         });
}

// ---- The document ----

int ReadSymbolBlock(std::FILE* f) {
  return block_reader::ReadSymbolBlock(
      f, {ReadInt, err::kSymbolMarker, err::kSymbolCount, 32 + kSymbolRecordSize, block_reader::CountBound::kCorrupted},
      err::kSymbolName, err::kNewSymbol,
      [f](const char* field, SymbolRecord* work, char* name, std::int32_t* kind) -> int {
        if (int code = ReadSymbolRecord(f, work)) return code;
        if (Doc().gFileVersion >= kSourceKindVersion && !ReadInt(f, kind)) return err::kSourceKind;
        *kind = *kind == kSourceKept ? kSourceKept : kSourceLibrary;
        block_reader::DropDefaultLibraryPath(work);
        std::memcpy(name, field, 33);
        return 0;
      });
}

int ReadLinks(std::FILE* f) {
  std::int32_t count = 0;
  if (!ReadInt(f, &count)) return err::kLinkCount;
  if (count < 0 || count > kMaxLibraryLinks) {
    InfoBox("%s", kCorruptedMessage);
    return kCorruptedFile;
  }
  if (count > 0) {
    if (int code = ReadLibraryLinks(count, f)) return code;
  }
  std::int32_t second = 0, third = 0;
  if (!ReadInt(f, &second)) return err::kSecondListCount;
  if (!ReadInt(f, &third)) return err::kThirdListCount;
  if (second >= 1 || third >= 1) {
    InfoBox("%s", kUnsupportedMessage);
    return kUnsupportedFeature;
  }
  return 0;
}

int ReadBodyHeader(std::FILE* f, int mode, SymbolRecord* hierarchySymbol, bool* done) {
  *done = false;
  std::int32_t flag = 0;
  if (!ReadInt(f, &flag)) return err::kHierarchyFlag;
  if (flag >= 1) {
    // Reading only the symbol of a block leaves the open document alone.
    if (mode != kReadHierarchySymbol) Doc().gHierarchyNamed = 1;
    char name[kBlockNameSize];
    if (!ReadBytes(f, name, sizeof name)) return err::kBlockName;
    SymbolRecord work;
    SymbolInit(&work);
    int code = ReadSymbolRecord(f, &work);
    if (code == 0 && mode == kReadHierarchySymbol && hierarchySymbol) {
      *hierarchySymbol = work;
      *done = true;
      return 0;
    }
    SymbolClear(&work);
    if (code) return code;
  } else if (mode == kReadHierarchySymbol) {
    // A file without a hierarchy symbol has nothing to place as a block.
    return err::kNoHierarchySymbol;
  }
  std::int32_t v = 0;
  for (int i = 0; i < kHeaderReservedWords; ++i)
    if (!ReadInt(f, &v)) return err::kReservedWords;
  if (!ReadInt(f, &v)) return kUnsupportedFeature;
  if (v >= 1) {
    InfoBox("%s", kUnsupportedMessage);
    return kUnsupportedFeature;
  }
  if (!ReadInt(f, &v)) return err::kBiasVoltages;
  View().gBiasVoltagesShown = v;
  if (Doc().gFileVersion >= kBiasCurrentsVersion) {
    if (!ReadInt(f, &v)) return err::kBiasCurrents;
    View().gBiasCurrentsShown = v;
  }
  if (ReadMarkerWord(f)) return err::kMarkerWord;
  return 0;
}

// Closes the file when it goes out of scope.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

void ReportReadError(int code, const char* path, SchematicReadMode mode) {
  std::string text = Doc().gFileVersionText[0] ? qv::FormatMessage(1024, "Error %d: reading file %s - Ver %s", code,
                                                                   path, Doc().gFileVersionText)
                                               : qv::FormatMessage(1024, "Error %d: reading file %s", code, path);
  // The message box is a small one: long paths are cut, never inside a
  // letter of the path.
  qv::CutAtCharacter(&text, 72);
  // Nothing of a file that failed in its header or page table is kept: the
  // document gives way to a new one (a hierarchy level, to the design's top).
  const char* outcome = code < kFirstWarningCode && mode != kReadHierarchyLevel ? " A new schematic was started." : "";
  ErrorBox(0, "%s\n\n%s%s", text.c_str(), SchematicReadErrorText(code).c_str(), outcome);
  qv::ScopedMessageLog::NoteCode(code);
}

ReadMessageKind KindOfBox(const qv::BoxRequest& box) {
  if (IsErrorBox(box)) return ReadMessageKind::kError;
  if (box.caption == qv::SchematicCaptions().warning) return ReadMessageKind::kWarning;
  return ReadMessageKind::kInfo;
}

std::vector<SchematicReadMessage> ReadMessages(std::vector<qv::LoggedBox> boxes) {
  std::vector<SchematicReadMessage> messages;
  messages.reserve(boxes.size());
  for (qv::LoggedBox& box : boxes)
    messages.push_back({KindOfBox(box.request), box.code, std::move(box.request.text), box.shown});
  return messages;
}

// The open document, taken over for a read that replaces it; the program's
// object is left empty until the result is stored.
std::unique_ptr<SchematicDocument> TakeDocument(SchematicDocument& open) {
  auto taken = std::make_unique<SchematicDocument>(std::move(open));
  auto empty = std::make_unique<SchematicDocument>();
  open = std::move(*empty);
  return taken;
}

}  // namespace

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
  if (error != std::errc() || end == text) return 0;
  // Checked: four characters of a damaged header may read as 1e99 or inf.
  return qv::CheckedRound(value * 100.0);
}

int ReadMarkerWord(std::FILE* file) {
  std::int32_t v = 0;
  return ReadInt(file, &v) ? 0 : 1;
}

int SeekBlockMarker(std::FILE* file, const char* marker) {
  const std::size_t length = std::strlen(marker);
  for (;;) {
    int c = std::fgetc(file);
    if (c == EOF) return -1;
    if (c != marker[0]) continue;
    long candidate = std::ftell(file) - 1;
    std::size_t matched = 1;
    while (matched < length) {
      c = std::fgetc(file);
      if (c == EOF) return -1;
      if (c != static_cast<unsigned char>(marker[matched])) break;
      ++matched;
    }
    if (matched == length) {
      std::fseek(file, candidate, SEEK_SET);
      return 1;
    }
    // The byte that broke the match may start the next candidate.
    std::fseek(file, candidate + 1, SEEK_SET);
  }
}

int ReadSymbolRecord(std::FILE* file, SymbolRecord* symbol) {
  std::vector<std::uint8_t> image;
  if (!schematic_stream::ReadImage(file, &image, kSymbolRecordSize)) return err::kSymbolImage;
  qv::ByteReader in(image);
  SymbolImageSlots slots;
  ReadSymbolImage(in, symbol, &slots);
  BoundBox(symbol->region);
  BoundBox(symbol->viewRegion);
  int commands = symbol->commandCount, pins = symbol->pinCount, viewCommands = symbol->viewCommandCount;
  symbol->commandCount = symbol->pinCount = symbol->viewCommandCount = 0;

  if (int code =
          ReadCommands(file, commands, err::kCommandAlloc, err::kCommandRead, &symbol->commands, &symbol->commandCount))
    return code;
  if (int code = ReadPins(file, pins, err::kSymbolPinAlloc, err::kSymbolPinRead, &symbol->pins, &symbol->pinCount))
    return code;
  if (int code = ReadCommands(file, viewCommands, err::kViewCommandAlloc, err::kViewCommandRead, &symbol->viewCommands,
                              &symbol->viewCommandCount))
    return code;
  if (viewCommands > 0 && slots.viewPins && pins >= 1) {
    if (int code = ReadPins(file, pins, err::kSymbolPinAlloc, err::kViewPinRead, &symbol->viewPins, nullptr))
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
  if (Doc().gFileVersion < kBiasCurrentsVersion && symbol->sourceLibraryPath) {
    char name[kMaxPath];
    FileNameAndExtension(symbol->sourceLibraryPath, name, sizeof name);
    if (!name[0]) {
      MemFree(symbol->sourceLibraryPath);
      symbol->sourceLibraryPath = nullptr;
    }
  }
  if (symbol->refPrefix[0] == '\0') {
    symbol->refPrefix[0] = symbol->name[0];
    symbol->refPrefix[1] = '\0';
  }
  return 0;
}

int ReadSheetBlocks(std::FILE* file) {
  int code = ReadPageObjects(file);
  block_reader::MakePageConsistent(true);
  return code;
}

int ReadSchematicHeader(std::FILE* file, const char* path) {
  Doc().gFileVersion = 0;
  std::memset(Doc().gFileVersionText, 0, sizeof Doc().gFileVersionText);
  Doc().gFileFormatCode = 0;
  char magic[kFileMagicSize];
  if (!ReadBytes(file, magic, sizeof magic)) return kReadShortMagic;
  if (std::memcmp(magic, kSchematicMagic, 6) != 0 && std::memcmp(magic, kSchematicMagicAlternative, 6) != 0) {
    ErrorBox(0, "%s is not a Quorvane schematic file", path);
    return kReadNotSchematic;
  }
  if (!ReadBytes(file, Doc().gFileVersionText, kFileVersionTextSize)) {
    std::memset(Doc().gFileVersionText, 0, sizeof Doc().gFileVersionText);
    return kReadShortVersion;
  }
  Doc().gFileVersionText[kFileVersionTextSize] = '\0';
  if (Doc().gFileVersionText[0] == '1') return 0;
  Doc().gFileVersion = VersionNumberFromText(Doc().gFileVersionText);
  if (Doc().gFileVersion >= kFirstFormatCodeVersion) {
    std::int32_t format = 0;
    if (!ReadInt(file, &format)) return kReadNoFormatCode;
    Doc().gFileFormatCode = format;
    if (format != kFormatVersion70 && format != kFormatCurrent && format != kFormatWithLabelPins) {
      InfoBox("Quorvane schematic file format %d not supported", format);
      return kReadUnsupportedFormat;
    }
  }
  return 0;
}

int ReadSchematicBody(std::FILE* file, SchematicReadMode mode, SymbolRecord* hierarchySymbol, int* setupError) {
  if (setupError) *setupError = 0;
  ShowWaitCursor(true);
  int code = 0;
  do {
    bool done = false;
    if ((code = ReadBodyHeader(file, mode, hierarchySymbol, &done)) || done) break;
    if ((code = ReadLinks(file))) break;
    if ((code = ReadSymbolBlock(file))) break;
    if ((code = block_reader::ReadSheetsAndPages(file, ReadSheetBlocks))) break;
    if (ReadsFileSetup(mode)) {
      SimsetRead setup = ReadSimsetBlock(file, Doc());
      ShowReadMessages(setup.messages);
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

SchematicReadResult ReadSchematicFile(const std::string& path, SchematicReadMode mode, OpenFailureReport report) {
  SchematicReadResult result;
  // What the read has to say reaches the user once it is over and the
  // document is in place: no box waits on the user while the file is open
  // and the document half read.
  qv::ScopedMessageLog log(qv::LogDelivery::kByCaller);
  // A big schematic is read in large blocks: the stream's own 4 KB buffer
  // costs a system call every few records. Declared first, it outlives the
  // stream.
  constexpr std::size_t kReadBlock = 1 << 16;
  std::vector<char> readBuffer(kReadBlock);
  FileHandle file(qv::OpenRegularStream(path, "rb"));
  if (file) std::setvbuf(file.get(), readBuffer.data(), _IOFBF, kReadBlock);
  if (!file) {
    // A pipe or a device named as the file is never read; it is said even
    // where a missing file starts a new schematic silently.
    if (errno == qv::kNotRegularFile) {
      InfoBox("Cannot open %s\n\n%s", path.c_str(), qv::OpenFailureReason(errno).c_str());
      if (report == OpenFailureReport::kReport && mode != kReadHierarchyLevel)
        result.failureEffect = ReadFailureEffect::kNewSchematic;
    } else if (report == OpenFailureReport::kReport) {
      InfoBox("Cannot open %s", path.c_str());
      // A hierarchy level that cannot be opened leaves the document that
      // was set aside alone.
      if (mode != kReadHierarchyLevel) result.failureEffect = ReadFailureEffect::kNewSchematic;
    }
    result.messages = ReadMessages(log.TakeLogged());
    return result;
  }
  result.opened = true;
  result.document = TakeDocument(Doc());
  {
    ScopedCurrentDocument reading(*result.document);
    Doc().gSchematicReadCode = 0;
    int code = 0;
    int setupError = 0;
    {
      const schematic_stream::ScopedReadFile sized(file.get());
      code = ReadSchematicHeader(file.get(), path.c_str());
      if (code == 0) {
        ClearSchematic();
        if (mode == kReadDocument || mode == kReadHierarchyFile) ClearSavedTopLevelContext();
        Doc().gNodesDirty = 1;
        ClearModifiedCount();
        if (mode != kReadDocument) Doc().gHierarchyNamed = 1;
        if (Doc().gFileVersionText[0] == '1' || Doc().gFileVersion < kFirstFormatCodeVersion ||
            Doc().gFileFormatCode == kFormatVersion70)
          code = ReadOlderSchematicFile(file.get(), path.c_str(), mode);
        else
          code = ReadSchematicBody(file.get(), mode, nullptr, &setupError);
      }
    }
    file.reset();
    result.setupLost = setupError != 0;
    Doc().gSchematicReadCode = code;
    // The box of the set-up block said why; what the file's set-up held is
    // only on disk now, and a save must not replace it unasked.
    if (code == 0 && result.setupLost) Doc().gSchematicReadCode = setupError;
    result.code = code;
    if (code != 0) ReportReadError(code, path.c_str(), mode);
    if (code != 0 && code < kFirstWarningCode) {
      // The caller restores the top-level document after a hierarchy level.
      result.failureEffect =
          mode == kReadHierarchyLevel ? ReadFailureEffect::kClearDocument : ReadFailureEffect::kNewSchematic;
    } else {
      SymbolTableRefresh();
      UpdateTitlePageField();
      Doc().gBackupPageCount = Doc().gPageCount;
      result.read = 1;
    }
  }
  result.messages = ReadMessages(log.TakeLogged());
  return result;
}

void ShowReadMessages(const std::vector<SchematicReadMessage>& messages) {
  for (const SchematicReadMessage& m : messages) {
    if (m.shown) continue;
    switch (m.kind) {
      case ReadMessageKind::kInfo: InfoBox("%s", m.text.c_str()); break;
      case ReadMessageKind::kWarning: WarningBox("%s", m.text.c_str()); break;
      case ReadMessageKind::kError: ErrorBox(0, "%s", m.text.c_str()); break;
    }
  }
}

int ReadHierarchyPartFile(const char* path, SymbolRecord* symbol) {
  SymbolInit(symbol);
  FileHandle file(path ? qv::OpenRegularStream(path, "rb") : nullptr);
  if (!file) {
    ErrorBox(0, "Cannot open hierarchy part file:\n%s", path ? path : "");
    return 0;
  }
  const schematic_stream::ScopedReadFile sized(file.get());
  int code = ReadSchematicHeader(file.get(), path);
  if (code == 0) {
    // Format 70 and older files carry no hierarchy symbol.
    if (Doc().gFileFormatCode <= kFormatVersion70) {
      InfoBox("Hierarchy part not supported for this version");
      return 0;
    }
    SymbolRecord work;
    SymbolInit(&work);
    code = ReadSchematicBody(file.get(), kReadHierarchySymbol, &work);
    if (code == 0) {
      *symbol = work;
      return 1;
    }
    SymbolClear(&work);
  }
  if (Doc().gFileVersionText[0])
    InfoBox("Error %d: reading hierarchy part file\n%s\nFile Version: %s", code, path, Doc().gFileVersionText);
  else
    InfoBox("Error %d: reading hierarchy part file\n%s", code, path);
  return 0;
}
