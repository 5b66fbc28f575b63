/*
 * Reads one page of a schematic file of versions 2.x to 4.x or 5.00 to 5.09 into the document.
 * Each page goes through its header, the symbols, then the circuits, labels, parts, wires,
 * junctions and texts, in the order in which the file stores them. Symbols have to come first
 * because circuits and parts name them by id, and circuits next because later objects name their
 * owner by its position in that list. Most stored records are unpacked, converted to a later
 * record layout and from there to the editor's object. The functions return kReadOk or the code of
 * the place that failed, and a LayoutCodes table carries what differs between the two layouts.
 */
#include "schematic/model/legacy_early_pages.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "common/byte_codec.h"
#include "schematic/model/block_reader.h"
#include "schematic/model/format70_records.h"
#include "schematic/model/junctions.h"
#include "schematic/model/legacy_page_steps.h"
#include "schematic/model/memory.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/packed_records.h"
#include "schematic/model/part_pin_reading.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_file_format.h"
#include "schematic/model/schematic_file_stream.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/stored_record_fields.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/symbol_id_map.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/title_block.h"
#include "schematic/model/wires.h"

namespace {

using schematic_stream::CountFits;
using schematic_stream::LengthTextCodes;
using schematic_stream::NewRecordTable;
using schematic_stream::ReadBytes;
using schematic_stream::ReadImage;
using schematic_stream::ReadImages;
using schematic_stream::ReadLengthText16;
using schematic_stream::ReadWord16;
using schematic_stream::SkipMarker;

constexpr int kMaxKeptParams = 15;

// The codes both early layouts give alike (those that differ are in
// LayoutCodes), or one of them alone, in the order of a page.
namespace errEarly {
// Values repeat: 126 stands for three places, 223 and 225 for two each. A code therefore tells
// where reading stopped only together with the layout, and a switch naming these constants side by
// side would not compile.
enum Code : int {
  // Page header (the view words give 1 to 10 and 120 themselves).
  kReservedWords = 2,
  kTitleBlock282 = 12,
  kFirstNode = 100,
  kTitleBlock438 = 121,
  // Symbols.
  kSymbolListStart = 125,  // the count in 2.x to 4.x, the marker in 5.00 to 5.09
  kSymbolCount50 = 126,
  kSymbolName = 126,
  kNewSymbol2to4 = 126,
  kSymbolHeader34 = 127,
  kSymbolHeader62 = 27,
  kNewSymbol50 = 26,
  kSymbolNameLength = 28,
  kSymbolNameTooLong = 129,
  kSymbolNameRead = 130,
  kSymbolNameAlloc = 131,
  kCommand35Alloc = 32,
  kCommandRecord = 33,
  kCommandWords = 35,
  kCommandTextLength = 36,
  kCommand15Alloc = 132,
  kCommandWordsTooMany = 134,
  kCommandTextTooLong = 137,
  kCommandTextRead = 138,
  kCommandTextAlloc = 139,
  kSymbolPinAlloc50 = 40,
  kSymbolPinAlloc2to4 = 140,
  kPinRecord = 141,
  // Circuits.
  kDescriptionLength = 55,
  kCircuitMarker = 150,
  kNoTopLevelCircuit = 152,
  kNewCircuit = 153,
  kCircuitRecord = 154,
  kDescriptionTooLong = 156,
  kDescriptionRead = 157,
  kDescriptionAlloc = 158,
  kPinDefAlloc = 166,
  // Node labels and parts.
  kLabelMarker = 168,
  kNewLabel = 172,
  kLabelRecord = 173,
  kLabelOwner = 174,
  kPartSymbolId = 79,
  kPartMarker = 180,
  kPartWithoutSymbol = 185,
  kPinNodeAlloc = 190,
  // Wires, junctions and texts.
  kWireLabel = 94,
  kWireMarker = 200,
  kWireRecord = 203,
  kNewWire = 204,
  kWireOwner = 205,
  kJunctionMarker = 210,
  kJunctionRecord = 214,
  kJunctionOwner = 215,
  kText40Length = 113,
  kText36TooLong = 114,
  kText36Read = 115,
  kText36Alloc = 116,
  kTextMarker = 220,
  kText36Record = 222,
  kText36Length = 223,
  kText40Record = 223,
  kNewText40 = 224,
  kNewText36 = 225,
  kText40TooLong = 225,
  kText40Read = 226,
};
}  // namespace errEarly

// Where the two layouts differ, besides their records: the markers before
// each list and the error codes.
struct LayoutCodes;
// A symbol's header (after its name field) into r: the counts of its
// commands and pins follow, or the code of a failure.
using SymbolHeaderReader = int (*)(std::FILE* f, qv::ByteReader& in, SymbolRecord276* r, int* commands, int* pins);
using SymbolCommandsReader = int (*)(std::FILE* f, int count, SymbolRecord276* r);
using TextImageReader = bool (*)(qv::ByteReader& in, PackedTextRecord* r);
// Both tables below fill this struct by position, and most fields are plain ints, so a field added
// or moved here has to be added or moved in both tables as well. The compiler would accept two
// swapped codes without a word.
struct LayoutCodes {
  // Decides how the settings are converted, which size of pin definition follows them, and whether
  // a text's object is made before or after its body is read.
  bool v2to4;
  bool markers;  // also: the symbols take ids of a map of their own
  // Symbols.
  int symbolCount;
  // Besides being the size read for each header, this and textSize go into the least size of an
  // entry, against which the list's count is checked.
  std::size_t symbolHeaderSize;
  int symbolHeader;
  // A 2.x to 4.x header may be followed by a name in the file, so this reader gets the stream as
  // well as the header's bytes and may move the stream on.
  SymbolHeaderReader takeSymbolHeader;
  SymbolCommandsReader readCommands;
  int symbolPinAlloc;
  int newSymbol;
  // Circuits.
  int circuitCount;
  block_reader::CircuitParamCodes params;
  int settingsRecord;
  int pinDefRecord;
  int hierarchyId;
  // Labels, parts, wires, junctions.
  int labelCount;
  int partCount;
  int partRecord;
  int newPart;
  LengthTextCodes paramLine;
  int partOwner;
  int wireCount;
  int junctionCount;
  int newJunction;
  // Texts: 2.x to 4.x read a text's body before they make its object, and
  // take the record also without a text.
  int textCount;
  std::size_t textSize;
  TextImageReader readText;
  int textRecord;
  int newText;
  LengthTextCodes body;
};

// Declared ahead because the constant tables below hold the addresses of these four functions.
int ReadSymbolHeader2to4(std::FILE* f, qv::ByteReader& in, SymbolRecord276* r, int* commands, int* pins);
int ReadSymbolHeader50(std::FILE* f, qv::ByteReader& in, SymbolRecord276* r, int* commands, int* pins);
int ReadCommands15(std::FILE* f, int count, SymbolRecord276* r);
int ReadCommands35(std::FILE* f, int count, SymbolRecord276* r);

// Without markers a list begins with its count, so for circuits, parts, wires, junctions and texts
// the count code equals the marker code of the other layout: 150, 180, 200, 210 and 220. Labels
// differ, with 170 here against a marker code of 168.
constexpr LayoutCodes kLayout2to4 = {
    true,                             // v2to4
    false,                            // markers
    errEarly::kSymbolListStart,       // symbolCount
    kSymbolHeader34Size,              // symbolHeaderSize
    errEarly::kSymbolHeader34,        // symbolHeader
    ReadSymbolHeader2to4,             // takeSymbolHeader
    ReadCommands15,                   // readCommands
    errEarly::kSymbolPinAlloc2to4,    // symbolPinAlloc
    errEarly::kNewSymbol2to4,         // newSymbol
    150,                              // circuitCount
    {159, 160, {61, 162, 163, 164}},  // params
    165,                              // settingsRecord
    167,                              // pinDefRecord
    69,                               // hierarchyId
    170,                              // labelCount
    180,                              // partCount
    182,                              // partRecord
    183,                              // newPart
    {80, 186, 188, 187},              // paramLine
    195,                              // partOwner
    200,                              // wireCount
    210,                              // junctionCount
    215,                              // newJunction
    220,                              // textCount
    kTextRecord36Size,                // textSize
    ReadTextRecord36,                 // readText
    errEarly::kText36Record,          // textRecord
    errEarly::kNewText36,             // newText
    {errEarly::kText36Length, errEarly::kText36TooLong, errEarly::kText36Read, errEarly::kText36Alloc}  // body
};

// 5.00 to 5.09: the fields in the order named above.
constexpr LayoutCodes kLayout50 = {
    false,
    true,
    errEarly::kSymbolCount50,
    kSymbolHeader62Size,
    errEarly::kSymbolHeader62,
    ReadSymbolHeader50,
    ReadCommands35,
    errEarly::kSymbolPinAlloc50,
    errEarly::kNewSymbol50,
    151,
    {59, 160, {161, 162, 163, 164}},
    65,
    67,
    169,
    169,
    181,
    183,
    184,
    {80, 186, 83, 187},
    198,
    201,
    211,
    213,
    221,
    kTextRecord40Size,
    ReadTextRecord40,
    errEarly::kText40Record,
    errEarly::kNewText40,
    {errEarly::kText40Length, errEarly::kText40TooLong, errEarly::kText40Read, errEarly::kText40Read}};

// A list's marker (5.00 to 5.09 only) and count, the count held to what the
// rest of the file can hold.
block_reader::ListCount ListOf(const LayoutCodes& k, int markerCode, int countCode, long bytesEach) {
  // The marker code is passed as 0 for 2.x to 4.x, where a list has no marker. bytesEach is the
  // least an entry takes in the file, not its full size when texts or tables follow the record.
  return {ReadWord16, k.markers ? markerCode : 0, countCode, bytesEach};
}

// 0, markerCode or countCode.
int ReadListCount(SchematicReadContext& ctx, std::FILE* f, const LayoutCodes& k, int markerCode, int countCode,
                  long bytesEach, std::int32_t* count) {
  return block_reader::ReadListCount(ctx, f, ListOf(k, markerCode, countCode, bytesEach), count);
}

// The symbol of a stored id: the entry of the symbols-in-use table whose
// symbol carries it (only this page's symbols do).
SymbolRecord* SymbolOfId(const SchematicDocument& doc, int id, int* entry = nullptr) {
  // A negative id is not looked up. Without a match the symbol is null and *entry is -1, so a
  // caller must test the symbol before it uses the entry as an index.
  int e = id >= 0 ? FindSymbolInUseById(id) : -1;
  if (entry) *entry = e;
  return e >= 0 ? doc.gSymbolsInUse.entries[e].symbol : nullptr;
}

// ---- Page headers ----

int ReadFirstNode(SchematicReadContext& ctx, std::FILE* f) {
  std::int32_t v = 0;
  bool read = ReadWord16(f, &v);
  // Set even when the read failed, and held to 1 or more: a stored 0 or -5 becomes 1. The failure
  // is reported afterwards.
  ctx.doc.gFirstNodeNumber = v < 1 ? 1 : v;
  if (!read) return errEarly::kFirstNode;
  return kReadOk;
}

// Moves past n 16-bit words, so 15 of them are 30 bytes. A failed read does not end the loop; the
// code is returned once, after the last try.
int SkipWords(std::FILE* f, int n, int code) {
  int result = kReadOk;
  std::int32_t v = 0;
  for (int i = 0; i < n; ++i)
    if (!ReadWord16(f, &v)) result = code;
  return result;
}

// Versions 2.x to 4.x: the view follows the cursor; the 282-byte title block.
int ReadHeader2to4(SchematicReadContext& ctx, std::FILE* f) {
  // The steps up to the page view words all run even if an earlier one failed, and a later failure
  // replaces the earlier code. A file that ends among these words thus reports the last step that
  // failed, not the first.
  int code = ReadFirstNode(ctx, f);
  if (int c = SkipWords(f, 15, errEarly::kReservedWords)) code = c;
  if (int c = ReadCursorAsView16(f)) code = c;
  if (int c = ReadPageViewWords16(f)) code = c;
  if (code) return code;
  std::vector<std::uint8_t> image;
  // The title block is read whole before it is unpacked, so one cut short leaves the document's
  // title block as it was.
  if (!ReadImage(f, &image, kTitleBlock282Size)) return errEarly::kTitleBlock282;
  qv::ByteReader in(image);
  ReadTitleBlock282(in, &ctx.doc.gTitleBlock);
  return kReadOk;
}

// Version 5.00 stores only the cursor; 5.01 to 5.09 a view origin before it.
int ReadHeader50(SchematicReadContext& ctx, std::FILE* f, const char* versionText) {
  int code = ReadFirstNode(ctx, f);
  // Only the first four characters count, so a text with more after 5.00 is taken as 5.00 too. The
  // later versions skip 13 words instead of 15, since the view origin takes the place of the last
  // two before the cursor.
  if (std::strncmp(versionText, "5.00", 4) == 0) {
    if (int c = SkipWords(f, 15, errEarly::kReservedWords)) code = c;
    if (int c = ReadCursorAsView16(f)) code = c;
  } else {
    if (int c = SkipWords(f, 13, errEarly::kReservedWords)) code = c;
    if (int c = ReadViewOriginAndCursor16(f)) code = c;
  }
  if (int c = ReadPageViewWords16(f)) code = c;
  // A failure in the words above ends the header here, so the title block is not read from a wrong
  // position.
  if (code) return code;
  return ReadTitleBlock438Kept(f, errEarly::kTitleBlock438);
}

// ---- Symbols ----

void FreeIntermediateSymbol(SymbolRecord276* r) {
  // The intermediate record owns its command and pin tables until this call. Pointer and counts
  // are reset along with the freeing, so the record no longer claims entries it does not have.
  MemFree(r->commands);
  r->commands = nullptr;
  r->commandCount = 0;
  FreeSymbolRecord276Pins(r);
  r->pinCount = 0;
}

// Versions 2.x to 4.x: a DrawCommand15 per command, then its parameter words
// and a text that these versions drew and the editor drops.
int ReadCommands15(std::FILE* f, int count, SymbolRecord276* r) {
  // The table reader gets no count variable for the commands, so the count is kept by hand below.
  // It starts at 0 because a failure before the first command must leave an empty list.
  r->commandCount = 0;
  r->commands = nullptr;
  std::vector<std::int32_t> words;
  // The count grows with the commands read: only those are taken over.
  return block_reader::ReadRecordTable(f, count, kDrawCommand15Size, kMaxSymbolArrayCount,
                                       {errEarly::kCommand15Alloc, errEarly::kCommandRecord, errEarly::kCommand15Alloc},
                                       &r->commands, nullptr, [&](qv::ByteReader& in, DrawCommand* command) -> int {
                                         PackedDrawCommand stored;
                                         ReadDrawCommand15(in, &stored);
                                         // The vector is shared by the commands to save
                                         // allocations; without this the parameters of the command
                                         // before would be added to this one's.
                                         words.clear();
                                         if (stored.paramCount > 0) {
                                           // The count comes from the file, so it is checked
                                           // against the limit and against the bytes left, at 2
                                           // bytes a word: 100 parameters need 200 bytes.
                                           if (!CountFits(f, stored.paramCount, kMaxSymbolArrayCount, 2))
                                             return errEarly::kCommandWordsTooMany;
                                           for (int w = 0; w < stored.paramCount; ++w) {
                                             std::int32_t word = 0;
                                             if (!ReadWord16(f, &word)) return errEarly::kCommandWords;
                                             words.push_back(word);
                                           }
                                         }
                                         if (stored.textPresent) {
                                           char* text = nullptr;
                                           // The text has to be read although it is dropped,
                                           // because the next command starts right after it. It is
                                           // freed before the code is tested, so a failed read
                                           // keeps nothing either.
                                           int code = ReadLengthText16(
                                               f, &text,
                                               {errEarly::kCommandTextLength, errEarly::kCommandTextTooLong,
                                                errEarly::kCommandTextRead, errEarly::kCommandTextAlloc});
                                           MemFree(text);
                                           if (code) return code;
                                         }
                                         ConvertPre5DrawCommand(stored, words, command);
                                         KeepTextAlignmentInRange(command);
                                         // The command's position gives the count: the third one
                                         // lies 2 past the start and makes it 3. It is set last,
                                         // so if the fourth command fails on its words or text,
                                         // the count stays at 3.
                                         r->commandCount = static_cast<std::int32_t>(command - r->commands) + 1;
                                         return kReadOk;
                                       });
}

// Versions 5.00 to 5.09: a DrawCommand35 per command; its further words
// (count limited to 15) are its parameters from the first on.
int ReadCommands35(std::FILE* f, int count, SymbolRecord276* r) {
  r->commandCount = 0;
  r->commands = nullptr;
  return block_reader::ReadRecordTable(f, count, kDrawCommand35Size, kMaxSymbolArrayCount,
                                       {errEarly::kCommand35Alloc, errEarly::kCommandRecord, errEarly::kCommand35Alloc},
                                       &r->commands, nullptr, [&](qv::ByteReader& in, DrawCommand* read) -> int {
                                         PackedDrawCommand stored;
                                         ReadDrawCommand35(in, &stored);
                                         DrawCommand& command = *read;
                                         ConvertDrawCommand35(stored, &command);
                                         // Set before the further words are read, unlike in
                                         // ReadCommands15: a command whose words are cut short is
                                         // already converted and counts.
                                         r->commandCount = static_cast<std::int32_t>(read - r->commands) + 1;
                                         // Both the flag and a positive count are needed for words
                                         // to follow in the file. Otherwise the count is forced to
                                         // 0, whatever the conversion put there.
                                         if (!stored.furtherParamsPresent || stored.paramCount <= 0) {
                                           command.paramCount = 0;
                                         } else {
                                           int limited =
                                               stored.paramCount > kMaxKeptParams ? kMaxKeptParams : stored.paramCount;
                                           command.paramCount = limited;
                                           // Too few bytes for the words gives the same code as a
                                           // word that cannot be read, so the caller cannot tell
                                           // the two apart.
                                           if (!CountFits(f, limited, kMaxKeptParams, 2))
                                             return errEarly::kCommandWords;
                                           for (int w = 0; w < limited; ++w)
                                             if (!ReadWord16(f, &command.params[w])) return errEarly::kCommandWords;
                                         }
                                         KeepTextAlignmentInRange(&command);
                                         return kReadOk;
                                       });
}

// A pin has nothing after its fixed record, so the step for one pin cannot fail and the table
// reader can keep the count itself, unlike for commands. The allocation code is a parameter
// because the layouts differ in it: 140 for 2.x to 4.x, 40 for 5.00 to 5.09.
int ReadPins18(std::FILE* f, int count, SymbolRecord276* r, int allocCode) {
  r->pinCount = 0;
  r->pins = nullptr;
  return block_reader::ReadRecordTable(f, count, kPinRecord18Size, kMaxSymbolArrayCount,
                                       {allocCode, errEarly::kPinRecord, allocCode}, &r->pins, &r->pinCount,
                                       [](qv::ByteReader& in, PinRecord36* pin) -> int {
                                         PinRecord18 stored;
                                         ReadPinRecord18(in, &stored);
                                         ConvertPinRecord18(stored, pin);
                                         return kReadOk;
                                       });
}

// Every symbol of these files is added to the table, also when it holds an
// equal one: parts find theirs by the id it carries.
int AddSymbol(SymbolRecord276* r, const char* nameField, int newCode) {
  // Takes over r: its tables are freed both when the symbol was added and when it could not be
  // made, so the caller must not free or use them afterwards.
  SymbolRecord* symbol = SymbolNew();
  if (!symbol) {
    FreeIntermediateSymbol(r);
    return newCode;
  }
  // Without memory for the pins the symbol has none.
  ConvertSymbolRecord276WithPins(r, symbol);
  FreeIntermediateSymbol(r);
  // One byte longer than the 32-byte name field, which leaves room for an ending zero when the
  // field is full.
  char name[33] = {};
  TakeSymbolIndexName(nameField, name, symbol);
  SymbolTableAdd(name, symbol, 0);
  return kReadOk;
}

// Versions 2.x to 4.x: the header, then the symbol's name when it flags one.
int ReadSymbolHeader2to4(std::FILE* f, qv::ByteReader& in, SymbolRecord276* r, int* commands, int* pins) {
  SymbolHeader34 header;
  ReadSymbolHeader34(in, &header);
  ConvertSymbolHeader34(header, r);
  // The record has no tables yet, and reading the name below can fail, after which the caller
  // frees the record. The counts must be 0 by then; the stored ones travel through commands and
  // pins instead.
  r->commandCount = r->pinCount = 0;
  *commands = header.commandCount;
  *pins = header.pinCount;
  if (!header.namePresent) return kReadOk;
  char* name = nullptr;
  int code = ReadLengthText16(f, &name,
                              {errEarly::kSymbolNameLength, errEarly::kSymbolNameTooLong, errEarly::kSymbolNameRead,
                               errEarly::kSymbolNameAlloc});
  // At most 31 characters of the name are kept. It is copied before the code is returned, so a
  // name that was read in part is taken too.
  if (name) stored_record::CopyCut(r->name, name, 31);
  MemFree(name);
  return code;
}

// Nothing follows this header but the commands, so the stream is not used; the parameter is there
// to fit SymbolHeaderReader.
int ReadSymbolHeader50(std::FILE*, qv::ByteReader& in, SymbolRecord276* r, int* commands, int* pins) {
  SymbolHeader62 header;
  ReadSymbolHeader62(in, &header);
  ConvertSymbolHeader62(header, r);
  r->netlistTemplatePresent = false;  // these versions store no template text
  *commands = header.commandCount;
  *pins = header.pinCount;
  return kReadOk;
}

int ReadSymbols(SchematicReadContext& ctx, std::FILE* f, const LayoutCodes& k) {
  std::int32_t count = 0;
  // A symbol takes at least its 32-byte name field and its header. The name, commands and pins
  // that may follow are not part of this lower bound.
  if (int code = ReadListCount(ctx, f, k, errEarly::kSymbolListStart, k.symbolCount,
                               32 + static_cast<long>(k.symbolHeaderSize), &count))
    return code;
  // Has to happen before the first symbol is added, since ids hold for one page. The older layout
  // keeps no map of its own, so one left by a page read before is dropped and cannot answer for
  // this page's ids.
  if (k.markers) {
    if (int code = block_reader::StartSymbolIds(count)) return code;
  } else {
    ForgetSymbolIds();
  }
  std::vector<std::uint8_t> image;
  for (int i = 0; i < count; ++i) {
    char nameField[32];
    if (!ReadBytes(f, nameField, sizeof nameField)) return errEarly::kSymbolName;
    if (!ReadImage(f, &image, k.symbolHeaderSize)) return k.symbolHeader;
    qv::ByteReader in(image);
    SymbolRecord276 r;
    // Every pass needs a fresh record, because the cleanup after a failure frees the tables it
    // points to, also when the header failed and none were read.
    InitSymbolRecord276(&r);
    int commands = 0, pins = 0;
    // The order is that of the file: header with its optional name, commands, pins. Each step is
    // skipped once one has failed, because the sizes of the parts before it decide where it
    // begins.
    int code = k.takeSymbolHeader(f, in, &r, &commands, &pins);
    if (!code) code = k.readCommands(f, commands, &r);
    if (!code) code = ReadPins18(f, pins, &r, k.symbolPinAlloc);
    if (code) {
      FreeIntermediateSymbol(&r);
      return code;
    }
    // No cleanup is needed on this failure: AddSymbol has already freed the record's tables.
    if (int added = AddSymbol(&r, nameField, k.newSymbol)) return added;
  }
  return kReadOk;
}

// ---- Circuits ----

int ReadCircuitSettings(std::FILE* f, GenSettings184* settings, const LayoutCodes& k) {
  std::vector<std::uint8_t> image;
  if (!ReadImage(f, &image, kGenSettings46Size)) return k.settingsRecord;
  qv::ByteReader in(image);
  GenSettings46 stored;
  ReadGenSettings46(in, &stored);
  // Converted before the pin definitions are read, so a failure among those still leaves the
  // caller the settings themselves.
  ConvertGenSettings46(stored, settings, k.v2to4);
  // Versions 2.x to 4.x store the definitions only when their word is set.
  if (stored.pinCount <= 0 || (k.v2to4 && !stored.pinDefsPresent)) return kReadOk;
  if (k.v2to4)
    return block_reader::ReadGenPinDefs(f, stored.pinCount, kGenPinDef13Size, ReadGenPinDef13, errEarly::kPinDefAlloc,
                                        k.pinDefRecord, &settings->pinDefs, &settings->pinCount);
  return block_reader::ReadGenPinDefs(f, stored.pinCount, kGenPinDef15Size, ReadGenPinDef15, errEarly::kPinDefAlloc,
                                      k.pinDefRecord, &settings->pinDefs, &settings->pinCount);
}

int ReadCircuitData(SchematicReadContext& ctx, std::FILE* f, const SubcktRecord158& record, SubcktRecord220* c,
                    std::unique_ptr<GenSettings184>* settings, const LayoutCodes& k) {
  // Description, parameters, settings and symbol id follow one another in the file, and three of
  // them only when the record flags them. Reading one without its flag, or in another order, would
  // shift everything after it.
  if (record.descriptionPresent) {
    if (int code = ReadLengthText16(f, &c->description,
                                    {errEarly::kDescriptionLength, errEarly::kDescriptionTooLong,
                                     errEarly::kDescriptionRead, errEarly::kDescriptionAlloc}))
      return code;
  }
  // No pin table is read for the circuit itself here, so a count taken over from the record would
  // claim pins that are not there.
  c->pinCount = 0;
  if (int code =
          block_reader::ReadCircuitParams(f, ReadWord16, record.paramCount, &c->params, &c->paramCount, k.params))
    return code;
  if (record.settingsPresent) {
    *settings = std::make_unique<GenSettings184>();
    if (int code = ReadCircuitSettings(f, settings->get(), k)) return code;
  }
  if (record.symbolPresent) {
    std::int32_t id = -1;
    if (!ReadWord16(f, &id)) return k.hierarchyId;
    int entry = -1;
    // An id without a symbol is not an error: the circuit is left with none. When there is one,
    // its entry in the symbols-in-use table is marked as coming from a circuit.
    c->symbol = SymbolOfId(ctx.doc, id, &entry);
    if (c->symbol) ctx.doc.gSymbolsInUse.entries[entry].sourceKind = kSourceCircuit;
  }
  return kReadOk;
}

int ReadCircuits(SchematicReadContext& ctx, std::FILE* f, const LayoutCodes& k) {
  std::int32_t count = 0;
  if (int code = ReadListCount(ctx, f, k, errEarly::kCircuitMarker, k.circuitCount, kSubcktRecord158Size, &count))
    return code;
  // The top-level circuit must exist before the page is read: it is also the owner given to the
  // texts, and to a part until its own owner is known.
  if (!ctx.doc.gSubcktListHead) return errEarly::kNoTopLevelCircuit;
  std::vector<std::uint8_t> image;
  for (int i = 0; i < count; ++i) {
    SubcktRecord* c = block_reader::CircuitForRecord(ctx.doc, i);
    if (!c) return errEarly::kNewCircuit;
    if (!ReadImage(f, &image, kSubcktRecord158Size)) return errEarly::kCircuitRecord;
    qv::ByteReader in(image);
    SubcktRecord158 record;
    ReadSubcktRecord158(in, &record);
    SubcktRecord220 stored;
    ConvertSubcktRecord158(record, &stored);
    stored.paramCount = 0;  // until the parameters are read
    // The settings stay owned here and go away at the end of the pass. The conversion gets a bare
    // pointer, so the circuit must not keep that pointer itself.
    std::unique_ptr<GenSettings184> settings;
    int code = ReadCircuitData(ctx, f, record, &stored, &settings, k);
    // What was read belongs to the circuit, also after a failure.
    stored.settings = settings.get();
    // The conversion fills the whole circuit from a stored record that knows nothing of the list,
    // so the link is saved and put back. Without it the rest of the circuits could be cut off.
    SubcktRecord* next = c->next;
    ConvertSubcktRecord220(&stored, c);
    c->next = next;
    // Objects name their circuit by its position in this list.
    c->index = i;
    if (settings) MemFree(settings->pinDefs);  // left when the settings could not be made
    block_reader::ForgetNodeTable(c);
    if (code) return code;
  }
  return kReadOk;
}

// ---- Node labels, parts, wires, junctions, texts ----

int ReadLabels(SchematicReadContext& ctx, std::FILE* f, const LayoutCodes& k) {
  std::int32_t count = 0;
  // The 2 bytes added to the record are the owner word that follows each label.
  if (int code = ReadListCount(ctx, f, k, errEarly::kLabelMarker, k.labelCount, kLabelRecord52Size + 2, &count))
    return code;
  return block_reader::ReadObjectRecords<NodeLabelRecord>(
      f, count, {kLabelRecord52Size, NewNodeLabel, nullptr, true, errEarly::kNewLabel, errEarly::kLabelRecord},
      [&ctx, f](qv::ByteReader& in, NodeLabelRecord* label, int) -> int {
        LabelRecord52 record;
        ReadLabelRecord52(in, &record);
        LabelRecord68 stored;
        ConvertLabelRecord52(record, &stored);
        // The colour comes from the view's present settings, not from the file.
        stored.colour = ctx.view.gDrawColours.labels;
        std::int32_t owner = 0;
        bool ownerRead = ReadWord16(f, &owner);
        // The word is the position that ReadCircuits gave as index: 2 names the circuit of the
        // third record, 0 the first.
        stored.owner = SubcktByIndex(owner);
        ConvertLabelRecord68(stored, label);
        // Tested after the conversion, because the label object already exists and should hold the
        // fields that were read.
        if (!ownerRead) return errEarly::kLabelOwner;
        return kReadOk;
      });
}

int ReadPartData(std::FILE* f, PartRecord* part, PartRecord200* stored, const LayoutCodes& k) {
  // The loop runs over references, so each text lands in the stored record at once. If the third
  // line fails, the first two are already there for the part to take over.
  for (char*& line : stored->paramLines) {
    if (int code = ReadLengthText16(f, &line, k.paramLine)) return code;
  }
  int code = ReadPartPinTable(f, part, {ReadWord16, 2, errEarly::kPinNodeAlloc});
  // Done before the code is tested: the caller converts the stored record into the part even after
  // a failure, so the record has to name the table that was just read into the part.
  stored->pinNodes = part->pinNodes;
  if (code) return code;
  std::int32_t owner = 0;
  if (!ReadWord16(f, &owner)) return k.partOwner;
  stored->owner = SubcktByIndex(owner);
  return kReadOk;
}

int ReadParts(SchematicReadContext& ctx, std::FILE* f, const LayoutCodes& k) {
  std::int32_t count = 0;
  if (int code = ReadListCount(ctx, f, k, errEarly::kPartMarker, k.partCount, kPartRecord106Size, &count)) return code;
  return block_reader::ReadObjectRecords<PartRecord>(
      f, count, {kPartRecord106Size, NewPart, nullptr, true, k.newPart, k.partRecord},
      [&](qv::ByteReader& in, PartRecord* part, int) -> int {
        PartRecord106 record;
        ReadPartRecord106(in, &record);
        PartRecord200 stored;
        InitPartRecord200(&stored);
        ConvertLegacyPartRecord(record, &stored);
        stored.colour = ctx.view.gDrawColours.parts;
        // A preset for parts that fail before their owner word is reached; ReadPartData replaces
        // it when the word is read.
        stored.owner = ctx.doc.gSubcktListHead;
        // Two codes, because a missing symbol must not stop the part from being read: its texts,
        // pin table and owner still follow in the file. A read failure takes precedence over the
        // missing symbol when the result is chosen.
        int code = kReadOk, missing = kReadOk;
        std::int32_t id = -1;
        if (!ReadWord16(f, &id)) {
          code = errEarly::kPartSymbolId;
        } else {
          stored.symbol = SymbolOfId(ctx.doc, id);
          if (!stored.symbol) {
            ctx.messages.Error(kNoReadCode, "Loading part %s: symbol pointer invalid", stored.reference);
            missing = errEarly::kPartWithoutSymbol;
          }
          // The pin table follows the symbol's pins.
          part->symbol = stored.symbol;
          code = ReadPartData(f, part, &stored, k);
        }
        // What was read belongs to the part, also after a failure.
        ConvertPartRecord200(&stored, part);
        ResetPartRecord200(&stored);
        return code ? code : missing;
      });
}

int ReadWires(std::FILE* f, const LayoutCodes& k) {
  // Only the marker and the count depend on the layout. The count fails with 200 in 2.x to 4.x and
  // with 201 in 5.00 to 5.09, where 200 belongs to the marker.
  return ReadWireList16(f, {.marker = k.markers ? errEarly::kWireMarker : 0,
                            .count = k.wireCount,
                            .record = errEarly::kWireRecord,
                            .alloc = errEarly::kNewWire,
                            .label = errEarly::kWireLabel,
                            .owner = errEarly::kWireOwner,
                            .topLevelFirst = true});
}

int ReadJunctions(std::FILE* f, const LayoutCodes& k) {
  // A dot has no label, hence the 0. In 2.x to 4.x the code for a dot that cannot be made is 215,
  // the same as for a missing owner word, so 215 can mean either there.
  return ReadJunctionList16(f, {.marker = k.markers ? errEarly::kJunctionMarker : 0,
                                .count = k.junctionCount,
                                .record = errEarly::kJunctionRecord,
                                .alloc = k.newJunction,
                                .label = 0,
                                .owner = errEarly::kJunctionOwner,
                                .topLevelFirst = true});
}

// Texts of these versions belong to the top-level circuit.
int ReadTexts(SchematicReadContext& ctx, std::FILE* f, const LayoutCodes& k) {
  return block_reader::ReadListImages(ctx, f,
                                      ListOf(k, errEarly::kTextMarker, k.textCount, static_cast<long>(k.textSize)),
                                      k.textSize, k.textRecord, [&](qv::ByteReader& in, int) -> int {
                                        PackedTextRecord stored;
                                        k.readText(in, &stored);
                                        TextRecord* text = nullptr;
                                        if (!k.v2to4) {
                                          text = NewTextObject();
                                          if (!text) return k.newText;
                                          text->owner = ctx.doc.gSubcktListHead;
                                          // Without its text word a record gives a new text object's settings.
                                          if (!stored.textPresent) return kReadOk;
                                        }
                                        char* body = nullptr;
                                        int code = stored.textPresent ? ReadLengthText16(f, &body, k.body) : kReadOk;
                                        // Only 2.x to 4.x come here without an object. There a
                                        // failed body makes no text at all, while in 5.00 to 5.09
                                        // the object made above is still filled before the code is
                                        // returned.
                                        if (!text) {
                                          if (code) return code;
                                          text = NewTextObject();
                                          if (!text) {
                                            MemFree(body);
                                            return k.newText;
                                          }
                                        }
                                        // The record's fields are taken also without a text, or with one
                                        // cut short.
                                        ConvertPre5Text(stored, body, text);
                                        // Set after the conversion for both layouts; for 2.x to
                                        // 4.x this is the first time the new text gets its owner.
                                        text->owner = ctx.doc.gSubcktListHead;
                                        MemFree(body);
                                        return code;
                                      });
}

// Any failure in these layouts ends the page: nothing is searched past.
int ReadObjectLists(SchematicReadContext& ctx, std::FILE* f, const LayoutCodes& k) {
  using block_reader::EndOn;
  // The entries run in the order of the lists in the file. Circuits must stay first, as the owner
  // words of labels and parts are looked up among the circuits numbered there.
  return block_reader::ReadPageBlocks(ctx, f,
                                      {
                                          {[&] { return EndOn(ReadCircuits(ctx, f, k)); }},
                                          {[&] { return EndOn(ReadLabels(ctx, f, k)); }},
                                          {[&] { return EndOn(ReadParts(ctx, f, k)); }},
                                          {[&] { return EndOn(ReadWires(f, k)); }},
                                          {[&] { return EndOn(ReadJunctions(f, k)); }},
                                          {[&] { return EndOn(ReadTexts(ctx, f, k)); }},
                                      });
}

int ReadPage2to4(SchematicReadContext& ctx, std::FILE* f) {
  if (int code = ReadHeader2to4(ctx, f)) {
    // A title block cut short is followed by the symbol count, whose
    // failure then names the page's end.
    std::int32_t count = 0;
    // Code 12 for the title block is returned only if another word can still be read. At the end
    // of the file the result is 125, the code of the symbol count.
    if (code == errEarly::kTitleBlock282 && !ReadWord16(f, &count)) return errEarly::kSymbolListStart;
    return code;
  }
  if (int code = ReadSymbols(ctx, f, kLayout2to4)) return code;
  return ReadObjectLists(ctx, f, kLayout2to4);
}

// The version text matters to the header alone; from the symbols on, 5.00 and 5.01 to 5.09 share
// one layout.
int ReadPage50(SchematicReadContext& ctx, std::FILE* f, const char* versionText) {
  if (int code = ReadHeader50(ctx, f, versionText)) return code;
  if (int code = ReadSymbols(ctx, f, kLayout50)) return code;
  return ReadObjectLists(ctx, f, kLayout50);
}

}  // namespace

// The finishing step runs after a failure too, so a page read in part is completed like a whole
// one. The code is kept aside and returned unchanged.
int ReadSheetV2to4(SchematicReadContext& ctx, std::FILE* f) {
  int code = ReadPage2to4(ctx, f);
  FinishLegacyPage();
  return code;
}

int ReadSheetV50(SchematicReadContext& ctx, std::FILE* f, const char* versionText) {
  int code = ReadPage50(ctx, f, versionText);
  FinishLegacyPage();
  return code;
}
