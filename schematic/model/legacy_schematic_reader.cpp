#include "schematic/model/legacy_schematic_reader.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/byte_codec.h"
#include "common/find_file.h"
#include "common/regular_file.h"
#include "schematic/model/block_reader.h"
#include "schematic/model/junctions.h"
#include "schematic/model/legacy_early_pages.h"
#include "schematic/model/legacy_page_steps.h"
#include "schematic/model/library_links.h"
#include "schematic/model/memory.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/older_file_listener.h"
#include "schematic/model/packed_records.h"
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
#include "schematic/model/sheet_grid.h"
#include "schematic/model/source_option_conversion.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/symbol_id_map.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/symbol_text.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/title_block.h"
#include "schematic/model/wires.h"

namespace {

using block_reader::BlockResult;
using block_reader::EndOn;
using schematic_stream::ReadImage;
using schematic_stream::ReadLengthText16;
using schematic_stream::ReadWord16;

// The codes of the main file (all fatal: below 20), numbered in the order
// of its fields: 1 to 10, and the links' 15 to 19.
namespace errMain {
enum Code : int {
  kHeader = 1,
  kPageNameLength,
  kPageNameTooLong,
  kPageNameRead,
  kPageNameAlloc,
  kReservedWords,
  kAutoPanning,
  kLinkCount,
  kSecondListCount,
  kThirdListCount,
  kNewLink = 15,
  kLinkRecord,
  kLinkPath,
  kLinkSecondText,
  kLinkThirdText,
};
static_assert(kThirdListCount == 10 && kLinkThirdText == 19);
}  // namespace errMain

// The codes of a page of versions 5.10 to 6.99, in the order of its blocks.
namespace err510 {
enum Code : int {
  // Page header (the view words give 1 to 10 and 120 themselves).
  kBiasWord = 1,
  kFirstNode = 100,
  kReservedWords = 105,
  kTitleBlock = 121,
  // Symbols.
  kSymbolMarker = 125,
  kSymbolCount = 126,  // also a symbol's name field
  kSymbolHeader = 127,
  kCommandAlloc = 130,
  kCommand52Record = 33,
  kCommand35Record = 133,
  kFurtherParams = 135,
  kSymbolPinAlloc = 140,
  kSymbolPinRecord = 141,
  kSymbolTemplate = 142,
  kNewSymbol = 145,
  // Circuits.
  kCircuitMarker = 150,
  kCircuitCount = 151,
  kNoTopLevelCircuit = 152,
  kNewCircuit = 153,
  kCircuitRecord = 154,
  kDescriptionLength = 155,
  kDescriptionTooLong = 156,
  kDescriptionRead = 157,
  kDescriptionAlloc = 158,
  kParamAlloc = 159,
  kParamRecord = 160,
  kParamDescriptionLength = 61,
  kParamDescriptionTooLong = 162,
  kParamDescriptionRead = 163,
  kParamDescriptionAlloc = 164,
  kSettingsRecord = 65,
  kPinDefAlloc = 166,
  kPinDefRecord = 67,
  kSettingsAlloc = 168,
  kHierarchySymbolId = 169,
  // Node labels.
  kLabelMarker = 168,
  kLabelCount = 169,
  kNegativeLabelCount = 170,
  kNewLabel = 172,
  kLabelRecord = 173,
  kLabelOwner = 174,
  // Parts.
  kPartSymbolId = 79,
  kParamLine = 80,
  kParamLineRead = 83,
  kAttributeRecord = 88,
  kPartMarker = 180,
  kPartCount = 181,
  kNewPart = 183,
  kPartRecord = 184,
  kPartWithoutSymbol = 185,
  kParamLineTooLong = 186,
  kParamLineAlloc = 187,
  kPinNodeAlloc = 190,
  kAttributeText = 195,
  kAttributeAlloc = 196,
  kNetlistTemplate = 197,
  kPartOwner = 198,
  // Wires, junctions, texts.
  kWireMarker = 200,
  kWireCount = 201,
  kWireRecord = 203,
  kNewWire = 204,
  kWireLabel = 204,
  kWireOwner = 205,
  kJunctionMarker = 210,
  kJunctionCount = 211,
  kNewJunction = 213,
  kJunctionRecord = 214,
  kJunctionOwner = 215,
  kTextMarker = 220,
  kTextCount = 221,
  kNewText = 222,
  kTextRecord = 223,
  kTextLength = 224,
  kTextTooLong = 225,
  kTextRead = 226,
  kTextOwner = 228,
  // The three blocks with a count only, which must be 0.
  kFirstCountOnlyMarker = 250,
  kFirstCountOnlyCount = 251,
  kSecondCountOnlyMarker = 270,
  kSecondCountOnlyCount = 271,
  kThirdCountOnlyMarker = 290,
  kThirdCountOnlyCount = 291,
};
}  // namespace err510

constexpr int kCorruptedFile = kReadCorruptedCount;
constexpr int kLegacyHeaderSize = 1004;
constexpr int kLinkRecord28Size = 28;
// From these versions on the draw commands are 52-byte records with int32
// further parameters, and text objects store their circuit.
constexpr int kDrawCommand52Version = 660;
constexpr int kTextOwnerVersion = 680;
constexpr int kMaxKeptParams = 15;

enum class PageLayout { kV2to4, kV50, kV510 };

PageLayout MainFileLayout(const char* versionText) {
  char c = versionText[0];
  if (c == '2' || c == '3' || c == '4' || c == 'D') return PageLayout::kV2to4;
  if (std::strncmp(versionText, "5.0", 3) == 0) return PageLayout::kV50;
  return PageLayout::kV510;
}

// Sheet files of a document whose version text starts with 'D' were written
// in the layout of versions 5.10 to 6.99.
PageLayout SheetFileLayout(const char* versionText) {
  return versionText[0] == 'D' ? PageLayout::kV510 : MainFileLayout(versionText);
}

// ---- Main file ----

// The stored current page is taken once every page is read: until then the
// page being read is the current one.
int ReadLegacyHeader(SchematicReadContext& ctx, std::FILE* f, int* storedCurrentPage) {
  std::vector<std::uint8_t> image;
  if (!ReadImage(f, &image, kLegacyHeaderSize)) return errMain::kHeader;
  qv::ByteReader in(image);
  std::int32_t pageCount = in.I16(), currentPage = in.I16();
  // The page table holds 1 to 100 pages: any other count is a damaged file.
  if (pageCount < 1 || pageCount > kMaxPages) {
    ctx.messages.Info("Error: invalid or corrupted schematic file");
    return kCorruptedFile;
  }
  for (int i = 0; i < kMaxPages; ++i) {
    PageInfo& info = ctx.doc.gPageInfo[i];
    info.firstNode = in.I16();
    info.lastNode = in.I16();
    info.renumber = in.I16();
    in.I32();  // name presence: the names follow in their own list
    info.name = nullptr;
  }
  ctx.doc.gPageCount = pageCount;
  ctx.doc.gCurrentPage = 0;
  *storedCurrentPage = currentPage;
  return kReadOk;
}

// The result is the code of the last failure. A failed allocation or
// record ends the reading at once; a failed text ends it after the next
// link has been made and its record read.
int ReadLinkRecords28(std::FILE* f, int count) {
  int result = kReadOk;
  bool stopAfterRecord = false;
  std::vector<std::uint8_t> image;
  for (int i = 0; i < count; ++i) {
    LibraryLink* link = NewLibraryLink();
    if (!link) return errMain::kNewLink;
    if (!ReadImage(f, &image, kLinkRecord28Size)) return errMain::kLinkRecord;
    if (stopAfterRecord) return result;
    qv::ByteReader in(image);
    link->kind = in.I16();
    in.Seek(14);
    in.I16();  // scope: links of these versions all belong to the project
    // Parts name their link by its position in this list.
    link->index = i;
    const int codes[] = {errMain::kLinkPath, errMain::kLinkSecondText, errMain::kLinkThirdText};
    for (int t = 0; t < 3; ++t) {
      std::string text;
      if (!schematic_stream::ReadCounted(f, &text)) {
        result = codes[t];
        stopAfterRecord = true;
        continue;
      }
      if (t == 0 && !text.empty()) link->path = schematic_stream::HeapText(text);
    }
  }
  return result;
}

// ---- Pages of versions 5.10 to 6.99 ----

// No sheet reaches this far: coordinates of int16 fields stay in range anyway.
int ReadPageHeader510(SchematicReadContext& ctx, std::FILE* f) {
  int code = kReadOk;
  std::int32_t v = 0;
  if (!ReadWord16(f, &v)) code = err510::kFirstNode;
  ctx.doc.gFirstNodeNumber = v < 1 ? 1 : v;
  v = 0;
  if (!ReadWord16(f, &v)) code = err510::kBiasWord;
  ctx.view.gBiasVoltagesShown = v != 0 ? 2 : 0;
  for (int i = 0; i < 12; ++i)
    if (!ReadWord16(f, &v)) code = err510::kReservedWords;
  if (code) return code;
  if (int place = ReadViewOriginAndCursor16(f)) code = place;
  if (int view = ReadPageViewWords16(f)) code = view;
  if (code) return code;
  return ReadTitleBlock438Kept(f, err510::kTitleBlock);
}

// The further parameter words of one command (after its record).
int ReadFurtherParams(std::FILE* f, const PackedDrawCommand& stored, DrawCommand* command, int version) {
  if (!stored.furtherParamsPresent || stored.paramCount <= 0) {
    command->paramCount = 0;
    return kReadOk;
  }
  int count = stored.paramCount;
  int limited = count >= kMaxKeptParams + 1 ? kMaxKeptParams : count;
  command->paramCount = limited;
  if (version >= kDrawCommand52Version) {
    if (!schematic_stream::CountFits(f, limited, kMaxKeptParams, 4)) return err510::kFurtherParams;
    for (int i = 0; i < limited; ++i) {
      std::int32_t word = 0;
      if (!qv::ReadLE32(f, &word)) return err510::kFurtherParams;
      if (command->letter == 'P' || command->letter == 'Z') command->params[i] = word;
    }
    return kReadOk;
  }
  // Below 6.60 every stored word is there; polygons keep the first 15.
  if (!schematic_stream::CountFits(f, count, kMaxSymbolArrayCount, 2)) return err510::kFurtherParams;
  for (int i = 0; i < count; ++i) {
    std::int32_t word = 0;
    if (!ReadWord16(f, &word)) return err510::kFurtherParams;
    if (command->letter == 'P' && i < kMaxKeptParams) command->params[i] = word;
  }
  return kReadOk;
}

int ReadSymbolCommands(std::FILE* f, SymbolRecord* symbol, int count, int version) {
  const bool wide = version >= kDrawCommand52Version;
  return block_reader::ReadRecordTable(
      f, count, wide ? kDrawCommand52Size : kDrawCommand35Size, kMaxSymbolArrayCount,
      {err510::kCommandAlloc, wide ? err510::kCommand52Record : err510::kCommand35Record, err510::kCommandAlloc},
      &symbol->commands, &symbol->commandCount, [&](qv::ByteReader& in, DrawCommand* command) -> int {
        PackedDrawCommand stored;
        if (wide) {
          ReadDrawCommand52(in, &stored);
          ConvertDrawCommand52(stored, command);
        } else {
          ReadDrawCommand35(in, &stored);
          ConvertDrawCommand35(stored, command);
        }
        if (int code = ReadFurtherParams(f, stored, command, version)) return code;
        KeepTextAlignmentInRange(command);
        return kReadOk;
      });
}

int TakePin(qv::ByteReader& in, PinRecord* pin) {
  PinRecord18 stored;
  ReadPinRecord18(in, &stored);
  ConvertPinRecord18Direct(stored, pin);
  return kReadOk;
}

int ReadSymbolPins(std::FILE* f, SymbolRecord* symbol, int count) {
  return block_reader::ReadRecordTable(f, count, kPinRecord18Size, kMaxSymbolArrayCount,
                                       {err510::kSymbolPinAlloc, err510::kSymbolPinRecord, err510::kSymbolPinAlloc},
                                       &symbol->pins, &symbol->pinCount, TakePin);
}

// One symbol into work (which owns what was read, also after a failure).
int ReadOneSymbol510(std::FILE* f, SymbolRecord* work, int version) {
  SymbolHeader62 stored;
  if (!block_reader::ReadStored(f, kSymbolHeader62Size, ReadSymbolHeader62, &stored)) return err510::kSymbolHeader;
  ConvertSymbolHeader62Direct(stored, work);
  int commands = work->commandCount, pins = work->pinCount;
  work->commandCount = work->pinCount = 0;
  if (commands < 0 || pins < 0) return err510::kCommandAlloc;
  if (int code = ReadSymbolCommands(f, work, commands, version)) return code;
  if (int code = ReadSymbolPins(f, work, pins)) return code;
  if (stored.netlistTemplatePresent)
    return block_reader::ReadFlaggedText(f, true, &work->netlistTemplate, err510::kSymbolTemplate);
  return kReadOk;
}

int ReadSymbolBlock510(SchematicReadContext& ctx, std::FILE* f, int version) {
  return block_reader::ReadSymbolBlock(
      ctx, f, {ReadWord16, err510::kSymbolMarker, err510::kSymbolCount, 32 + kSymbolHeader62Size}, err510::kSymbolCount,
      err510::kNewSymbol, [f, version](const char* field, SymbolRecord* work, char* name, std::int32_t*) -> int {
        if (int code = ReadOneSymbol510(f, work, version)) return code;
        TakeSymbolIndexName(field, name, work);
        return kReadOk;
      });
}

int TakeGenSettings(qv::ByteReader& in, SymbolGenSettings* settings, bool* pinDefsFollow) {
  GenSettings46 stored;
  ReadGenSettings46(in, &stored);
  ConvertGenSettings46Direct(stored, settings);
  settings->pinCount = 0;
  settings->pinDefs = nullptr;
  *pinDefsFollow = stored.pinCount > 0;
  return stored.pinCount;
}

// The circuit block: 16-bit words, and a parameter count below 0 reads none.
constexpr block_reader::CircuitBlock kCircuitBlock = {
    {ReadWord16, err510::kCircuitMarker, err510::kCircuitCount, kSubcktRecord158Size},
    true,
    kSubcktRecord158Size,
    {err510::kNoTopLevelCircuit, err510::kNewCircuit, err510::kCircuitRecord, false},
    {ReadWord16,
     {err510::kDescriptionLength, err510::kDescriptionTooLong, err510::kDescriptionRead, err510::kDescriptionAlloc},
     {err510::kParamAlloc,
      err510::kParamRecord,
      {err510::kParamDescriptionLength, err510::kParamDescriptionTooLong, err510::kParamDescriptionRead,
       err510::kParamDescriptionAlloc}},
     false,
     {kGenSettings46Size, false, TakeGenSettings, kGenPinDef15Size, ReadGenPinDef15, err510::kSettingsAlloc,
      err510::kSettingsRecord, err510::kPinDefAlloc, err510::kPinDefRecord},
     err510::kHierarchySymbolId},
    true};

BlockResult ReadCircuitBlock510(SchematicReadContext& ctx, std::FILE* f) {
  return block_reader::ReadCircuitBlock(ctx, f, kCircuitBlock, [](qv::ByteReader& in, SubcktRecord* c) {
    SubcktRecord158 stored{};
    ReadSubcktRecord158(in, &stored);
    ConvertSubcktRecord158Direct(stored, c);
    c->description = nullptr;
    return block_reader::TailOf(stored);
  });
}

constexpr block_reader::ObjectRecords<NodeLabelRecord> kLabelRecords = {
    kLabelRecord52Size, NewNodeLabel, nullptr, false, err510::kNewLabel, err510::kLabelRecord};
// A part's image is read before the part is made.
constexpr block_reader::ObjectRecords<PartRecord> kPartRecords = {
    kPartRecord142Size, NewPart, nullptr, true, err510::kNewPart, err510::kPartRecord};

BlockResult ReadLabelBlock510(SchematicReadContext& ctx, std::FILE* f) {
  if (!schematic_stream::SkipMarker(f)) return block_reader::Fail(err510::kLabelMarker);
  std::int32_t count = 0;
  if (!ReadWord16(f, &count)) return block_reader::Fail(err510::kLabelCount);
  if (count < 0) return block_reader::End(err510::kNegativeLabelCount);
  if (!schematic_stream::CountFits(f, count, kMaxFileObjectCount, kLabelRecord52Size + 2))
    return block_reader::Fail(err510::kLabelCount);
  return block_reader::Fail(block_reader::ReadObjectRecords(
      f, count, kLabelRecords, [&ctx, f](qv::ByteReader& in, NodeLabelRecord* label, int) -> int {
        LabelRecord52 stored;
        ReadLabelRecord52(in, &stored);
        ConvertLabelRecord52Direct(stored, label);  // keeps the stored file index
        label->colour = ctx.view.gDrawColours.labels;
        std::int32_t owner = 0;
        if (!ReadWord16(f, &owner)) return err510::kLabelOwner;
        label->owner = SubcktByIndex(owner);
        return kReadOk;
      }));
}

int ReadPartPins(std::FILE* f, PartRecord* part) {
  return ReadPartPinTable(f, part, {ReadWord16, 2, err510::kPinNodeAlloc});
}

int ReadPartAttributes(std::FILE* f, PartRecord* part, int attributes) {
  part->attributeCount = 0;
  part->attributes = nullptr;
  return block_reader::ReadPartAttributeList(
      f, part, attributes, kAttributeRecord14Size, kMaxSymbolArrayCount,
      [](qv::ByteReader& in, PartAttribute* attribute) {
        AttributeRecord14 stored;
        ReadAttributeRecord14(in, &stored);
        ConvertAttributeRecord14(stored, attribute);
      },
      {err510::kAttributeAlloc, err510::kAttributeRecord, err510::kAttributeText});
}

int ReadPartData510(std::FILE* f, PartRecord* part, const PartRecord142& stored) {
  for (char*& line : part->paramLines) {
    line = nullptr;
    if (int code = ReadLengthText16(
            f, &line, {err510::kParamLine, err510::kParamLineTooLong, err510::kParamLineRead, err510::kParamLineAlloc}))
      return code;
  }
  if (int code = ReadPartPins(f, part)) return code;
  if (int code = ReadPartAttributes(f, part, stored.attributeCount)) return code;
  if (int code = block_reader::ReadFlaggedText(f, stored.netlistTemplatePresent, &part->netlistTemplate,
                                               err510::kNetlistTemplate))
    return code;
  std::int32_t owner = 0;
  if (!ReadWord16(f, &owner)) return err510::kPartOwner;
  part->owner = SubcktByIndex(owner);
  return kReadOk;
}

BlockResult ReadPartBlock510(SchematicReadContext& ctx, std::FILE* f) {
  return block_reader::ReadObjectBlock(ctx, f,
                                       {ReadWord16, err510::kPartMarker, err510::kPartCount, kPartRecord142Size,
                                        block_reader::CountBound::kFileSize, true},
                                       kPartRecords, [&ctx, f](qv::ByteReader& in, PartRecord* part, int) -> int {
                                         PartRecord142 stored;
                                         ReadPartRecord142(in, &stored);
                                         ConvertPartRecord142(stored, part);
                                         part->attributeCount = 0;  // until the attributes are read
                                         part->colour = ctx.view.gDrawColours.parts;
                                         if (!block_reader::ReadPartSymbol(ctx, f, ReadWord16, part))
                                           return err510::kPartSymbolId;
                                         return part->symbol ? ReadPartData510(f, part, stored)
                                                             : err510::kPartWithoutSymbol;
                                       });
}

int ReadWireBlock510(std::FILE* f) {
  return ReadWireList16(f, {.marker = err510::kWireMarker,
                            .count = err510::kWireCount,
                            .record = err510::kWireRecord,
                            .alloc = err510::kNewWire,
                            .label = err510::kWireLabel,
                            .owner = err510::kWireOwner,
                            .topLevelFirst = false});
}

int ReadJunctionBlock510(std::FILE* f) {
  return ReadJunctionList16(f, {.marker = err510::kJunctionMarker,
                                .count = err510::kJunctionCount,
                                .record = err510::kJunctionRecord,
                                .alloc = err510::kNewJunction,
                                .label = 0,
                                .owner = err510::kJunctionOwner,
                                .topLevelFirst = false});
}

// Text objects name their circuit from version 6.80 on (the layout of these
// files; earlier pages keep every text on the top-level circuit).
int ReadTextBlock510(SchematicReadContext& ctx, std::FILE* f, int version) {
  return block_reader::ReadListImages(
      ctx, f, {ReadWord16, err510::kTextMarker, err510::kTextCount, kTextRecord40Size}, kTextRecord40Size,
      err510::kTextRecord, [&ctx, f, version](qv::ByteReader& in, int) -> int {
        TextRecord* text = NewTextObject();
        if (!text) return err510::kNewText;
        PackedTextRecord stored;
        ReadTextRecord40(in, &stored);
        text->owner = ctx.doc.gSubcktListHead;
        if (stored.textPresent) {
          ConvertTextRecord40(stored, text);
          text->owner = ctx.doc.gSubcktListHead;
          char* body = nullptr;
          if (int code = ReadLengthText16(
                  f, &body, {err510::kTextLength, err510::kTextTooLong, err510::kTextRead, err510::kTextRead}))
            return code;
          if (body) {
            std::strncpy(text->text, body, kTextObjectLength);
            text->text[kTextObjectLength] = '\0';
            MemFree(body);
          }
        }
        if (version >= kTextOwnerVersion) {
          std::int32_t owner = 0;
          if (!ReadWord16(f, &owner)) return err510::kTextOwner;
          text->owner = SubcktByIndex(owner);
        }
        return kReadOk;
      });
}

// Three blocks that hold only a count: nothing is known of records there,
// so a count other than 0 is damage (what follows cannot be read).
int ReadCountOnlyBlocks510(std::FILE* f) {
  return block_reader::ReadCountOnlyBlocks(f, ReadWord16,
                                           {{err510::kFirstCountOnlyMarker, err510::kFirstCountOnlyCount},
                                            {err510::kSecondCountOnlyMarker, err510::kSecondCountOnlyCount},
                                            {err510::kThirdCountOnlyMarker, err510::kThirdCountOnlyCount}});
}

int ReadPageObjects510(SchematicReadContext& ctx, std::FILE* f, int version) {
  // A failed circuit, label or part block is skipped to the next block when
  // its marker is found; these files say nothing of it but the page's code.
  return block_reader::ReadPageBlocks(ctx, f,
                                      {
                                          {[&] { return EndOn(ReadPageHeader510(ctx, f)); }},
                                          {[&] { return EndOn(ReadSymbolBlock510(ctx, f, version)); }},
                                          {[&] { return ReadCircuitBlock510(ctx, f); }, nullptr, kLabelBlockMarker},
                                          {[&] { return ReadLabelBlock510(ctx, f); }, nullptr, kPartBlockMarker},
                                          {[&] { return ReadPartBlock510(ctx, f); }, nullptr, kWireBlockMarker},
                                          {[&] { return EndOn(ReadWireBlock510(f)); }},
                                          {[&] { return EndOn(ReadJunctionBlock510(f)); }},
                                          {[&] { return EndOn(ReadTextBlock510(ctx, f, version)); }},
                                          {[&] { return EndOn(ReadCountOnlyBlocks510(f)); }},
                                      });
}

// Reads one page into the current page lists and leaves it consistent.
int ReadLegacySheetBlocks(SchematicReadContext& ctx, std::FILE* f, int version) {
  int code = ReadPageObjects510(ctx, f, version);
  FinishLegacyPage();
  return code;
}

int ReadPage(SchematicReadContext& ctx, std::FILE* f, PageLayout layout, int version, const char* versionText) {
  switch (layout) {
    case PageLayout::kV2to4: return ReadSheetV2to4(ctx, f);
    case PageLayout::kV50: return ReadSheetV50(ctx, f, versionText);
    default: return ReadLegacySheetBlocks(ctx, f, version);
  }
}

int ReadSheetFile(SchematicReadContext& ctx, const char* path, int page, int version, const char* versionText) {
  char extension[8];
  SheetFileExtension(page, extension);
  std::string sheet = qv::FindSiblingNoCase(path, extension);
  if (sheet.empty()) sheet = qv::ReplaceExtension(path, extension);
  std::FILE* f = qv::OpenRegularStream(sheet, "rb");
  if (!f) {
    ctx.messages.Error(kNoReadCode, "Cannot open sheet file %s", sheet.c_str());
    return kReadOk;
  }
  int code = ReadPage(ctx, f, SheetFileLayout(versionText), version, versionText);
  std::fclose(f);
  ClearModifiedCount();
  if (code) ctx.messages.Error(code, "Error %d: reading sheet file:\n%s", code, sheet.c_str());
  return code;
}

}  // namespace

const char* SheetFileExtension(int n, char* buffer) {
  std::snprintf(buffer, 8, "s%2.2d", n < 0 || n >= kMaxPages - 1 ? 0 : n + 1);
  return buffer;
}

int ReadLegacySchematic(SchematicReadContext& ctx, std::FILE* file, const char* path, int versionNumber,
                        const char* versionText) {
  const PageLayout mainLayout = MainFileLayout(versionText);
  ShowWaitCursor(true);
  int result = kReadOk;
  int storedCurrentPage = 0;
  do {
    if ((result = ReadLegacyHeader(ctx, file, &storedCurrentPage))) break;
    const int pageCount = ctx.doc.gPageCount;
    if ((result = block_reader::ReadPageNames(
             ctx, file, pageCount, ReadWord16,
             {errMain::kPageNameLength, errMain::kPageNameTooLong, errMain::kPageNameRead, errMain::kPageNameAlloc})))
      break;
    std::int32_t v = 0;
    for (int i = 0; i < 14; ++i)
      if (!ReadWord16(file, &v)) result = errMain::kReservedWords;
    if (result) break;
    // The auto-panning word: this editor has no auto-panning setting.
    if (!ReadWord16(file, &v)) {
      result = errMain::kAutoPanning;
      break;
    }
    // A one-page document before 5.10 holds its page here, and nothing after.
    if (pageCount == 1 && mainLayout != PageLayout::kV510) {
      result = ReadPage(ctx, file, mainLayout, versionNumber, versionText);
      break;
    }
    std::int32_t links = 0;
    if (!ReadWord16(file, &links)) {
      result = errMain::kLinkCount;
    } else if (!schematic_stream::CountFits(file, links, kMaxFileObjectCount, kLinkRecord28Size + 6)) {
      result = errMain::kLinkCount;
    } else {
      result = ReadLinkRecords28(file, links);
    }
    // The two further lists stay empty: their counts are read only.
    if (!ReadWord16(file, &v)) result = errMain::kSecondListCount;
    if (!ReadWord16(file, &v)) result = errMain::kThirdListCount;
    if (pageCount == 1) {
      int page = ReadLegacySheetBlocks(ctx, file, versionNumber);
      // A fatal code from the links or list counts is kept: the document
      // is replaced anyway, and the page's code must not hide why.
      if (result == kReadOk || result >= kFirstWarningCode) result = page;
    }
  } while (false);
  ShowWaitCursor(false);
  if (result) {
    // Only the first page exists until the sheet files are read, and its
    // lists are the live ones: a main file that fails leaves a document of
    // that one page (the header's page count would leave it unsaved and its
    // objects lost).
    block_reader::KeepPagesRead(ctx.doc, 0);
    ctx.doc.gCurrentPage = 0;
    return result;
  }

  SavePageState(0);
  if (ctx.doc.gPageCount > 1) {
    int remembered = storedCurrentPage;
    for (int i = 0; i < ctx.doc.gPageCount; ++i) {
      if (i > 0) AddPage(i);
      ReadSheetFile(ctx, path, i, versionNumber, versionText);
      SavePageState(i);
    }
    block_reader::ShowStoredPage(ctx, remembered);
  }
  ConvertSourcePartsOfAllPages(versionNumber);
  NotifyOlderFileRead();
  return kReadOk;
}
