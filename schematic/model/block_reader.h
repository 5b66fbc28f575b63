// The skeleton every schematic page reader is built on.
//
// A schematic file is a row of blocks: a header, the symbols, the sheets
// record and, per page, a sheet header and the object lists. The layouts of
// the versions differ in their records, word widths and error codes, not in
// how a block is read or what a failing block costs. So a reader describes
// each of its layouts as tables (the codes of a block's fields, the blocks
// of a page with the marker a failure is searched past) and this file runs
// them:
//
//   return block_reader::ReadPageBlocks(
//       ctx, f, {{[&] { return EndOn(ReadSheetHeader32(ctx, f, kSheetHeaderCodes)); }},
//                {[&] { return ReadCircuitBlock(ctx, f); }, "Error code %d reading schematic subcircuits data block",
//                 kLabelBlockMarker, true},
//                ...
//                {[&] { return EndOn(ReadTextBlock(ctx, f)); }}});
//
// (format 70's page: a failing sheet header ends the page, a failing
// circuit block is searched past to the label block's marker).
//
// Every block reads into the document of the read context it is handed
// and puts what it has to say into the context's messages.
//
// Every count and length a block reads is held to what the rest of the file
// can hold before it sizes anything (ReadBlockCount, ReadLengthText32), so a
// damaged file costs no more memory than a small multiple of its size.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <vector>

#include "common/byte_codec.h"
#include "schematic/model/block_read_codes.h"
#include "schematic/model/schematic_file_stream.h"
#include "schematic/model/schematic_read_context.h"
#include "schematic/model/symbol_generators.h"

struct GenPinDef;
struct PartAttribute;
struct PartRecord;
struct SubcktParam;
struct SubcktRecord;
struct SymbolGenSettings;
struct SymbolRecord;
struct SchematicDocument;

namespace block_reader {

// The outcome of one block: a code, and whether the page ends with it even
// where the block's failure is otherwise searched past.
struct BlockResult {
  int code = kReadOk;
  bool endsPage = false;
};
inline BlockResult Fail(int code) { return {code, false}; }
inline BlockResult End(int code) { return {code, true}; }
// A block whose every failure ends the page.
inline BlockResult EndOn(int code) { return {code, code != kReadOk}; }

// One block of a page. After a failure that does not end the page, message
// (when given, a warning format taking the code) goes into the read's
// messages with the code and the reader
// searches nextMarker: found, the page goes on with the next block and the
// code is remembered as the page's result; not found, a block that
// cascades goes on as if the next block had failed with the same code (its
// message, its search), any other ends the page. A block without nextMarker
// ends the page with any failure.
struct PageBlock {
  std::function<BlockResult()> read;
  const char* message = nullptr;
  const char* nextMarker = nullptr;
  bool cascades = false;
};

// Reads the blocks in order: kReadOk, the code that ended the page, or the code
// of the last block that was searched past.
int ReadPageBlocks(SchematicReadContext& ctx, std::FILE* f, std::initializer_list<PageBlock> blocks);

using schematic_stream::WordReader;
bool ReadWord32(std::FILE* f, std::int32_t* v);

// A list's 16-byte marker (when markerCode is not 0) and its count, held to
// maxCount and to what the rest of the file can hold at bytesEach: kReadOk,
// markerCode or countCode.
int ReadBlockCount(std::FILE* f, WordReader word, int markerCode, int countCode, int maxCount, long bytesEach,
                   std::int32_t* count);

// How a layout holds a list's count before anything is sized.
enum class CountBound {
  // To kMaxFileObjectCount and to what the rest of the file can hold at
  // bytesEach: else the count's code.
  kFileSize,
  // The current format: a count outside 0 to kMaxFileObjectCount (or, when
  // bytesEach is set, beyond what the file can hold) is told ("Error:
  // invalid or corrupted schematic file") and gives kReadCorruptedCount;
  // the records end with the file anyway.
  kCorrupted,
  // Taken as it stands: the records end with the file.
  kNone,
};
// A list's marker and count as a layout stores them.
struct ListCount {
  WordReader word;
  int marker;  // 0: the list has no marker
  int count;
  long bytesEach;
  CountBound bound = CountBound::kFileSize;
  // In an object block: a count that cannot be read ends the page (else
  // the block is searched past like its records).
  bool endsPage = false;
};
// kReadOk, the marker's or the count's code, or kReadCorruptedCount.
int ReadListCount(SchematicReadContext& ctx, std::FILE* f, const ListCount& list, std::int32_t* count);

// A list's count, then its count record images of imageSize bytes, each
// handed to take(in, i): kReadOk, the count's code, recordCode or take's code.
template <typename Take>
int ReadListImages(SchematicReadContext& ctx, std::FILE* f, const ListCount& list, std::size_t imageSize,
                   int recordCode, Take take);

// The blocks of a page that hold only a count: nothing is known of records
// there, so a count other than 0 is damage (what would follow cannot be
// read). kReadOk, or the first failing block's marker or count code.
struct CountOnlyBlock {
  int marker;
  int count;
};
int ReadCountOnlyBlocks(std::FILE* f, WordReader word, std::initializer_list<CountOnlyBlock> blocks);

// int32 L (0 to maxLength), then L + 1 bytes when L > 0, into a heap text.
int ReadLengthText32(std::FILE* f, int maxLength, char** out, const schematic_stream::LengthTextCodes& codes);

// The sheet header of the block layouts (format 70 and later), field by
// field: the code of each field's failed read.
struct SheetHeaderCodes {
  int marker;
  int badMarker;  // the marker's text is compared only when this is set
  int reserved;
  int originX, originY;
  int cursorX, cursorY;
  int firstNode;
  int zoom;
  int firstSetting;  // border style; the next four settings count on from it
  int nodeNumbers;
  int titleBlock;
};
int ReadSheetHeader32(SchematicReadContext& ctx, std::FILE* f, const SheetHeaderCodes& codes);

// The page names after a sheets record or page table: each a word L (0 to
// 256, counting the NUL) and L bytes.
int ReadPageNames(SchematicReadContext& ctx, std::FILE* f, int pageCount, WordReader word,
                  const schematic_stream::LengthTextCodes& codes);

// After a read that stopped on page last, the pages after it were never
// read: the document has last + 1 pages, so that a save writes what is there.
void KeepPagesRead(SchematicDocument& doc, int last);

// The sheets block (marker, sheets record, page names) and every page,
// each read by readPage into the current lists and saved into its slot; a
// page that fails ends the read with its code, the document keeping the
// pages up to it. kReadOk or the code.
using PageReader = int (*)(SchematicReadContext& ctx, std::FILE* f);
int ReadSheetsAndPages(SchematicReadContext& ctx, std::FILE* f, PageReader readPage);

// Once every page is read: shows the page the file was saved on ("Cannot
// open sheet %d" and page 0 when it has no slot).
void ShowStoredPage(SchematicReadContext& ctx, int storedPage);

// The circuit record i of a page goes into: the page's top-level circuit
// first, then new ones (null without memory).
SubcktRecord* CircuitForRecord(const SchematicDocument& doc, int i);
// A circuit's n parameter records (24 bytes each) with their descriptions
// (a length word of the layout and the text),
// into a new array: kReadOk, or allocCode (n too large or no memory), recordCode,
// or a description code. The array and its count are set as soon as it
// exists, so that the caller owns what was read.
struct CircuitParamCodes {
  int alloc;
  int record;
  schematic_stream::LengthTextCodes description;
};
int ReadCircuitParams(std::FILE* f, WordReader word, int n, SubcktParam** params, std::int32_t* count,
                      const CircuitParamCodes& codes);

// n pin definitions of recordSize bytes each, read by readRecord, into a
// new array (set with its count as soon as it exists): kReadOk, allocCode or
// recordCode.
using GenPinDefReader = bool (*)(qv::ByteReader& in, GenPinDef* def);
int ReadGenPinDefs(std::FILE* f, int n, std::size_t recordSize, GenPinDefReader readRecord, int allocCode,
                   int recordCode, GenPinDef** defs, std::int32_t* count);

// A circuit's symbol generator settings: a record image of imageSize bytes
// that take reads into new settings (giving the count of the pin
// definitions and whether they follow), then the pin definitions. The
// settings belong to the circuit as soon as they are made. kReadOk, or the code
// of the failure.
using GenSettingsImageReader = int (*)(qv::ByteReader& in, SymbolGenSettings* settings, bool* pinDefsFollow);
struct CircuitSettingsCodes {
  std::size_t imageSize;
  bool imageFirst;  // the image is read before the settings are made
  GenSettingsImageReader take;
  std::size_t pinDefSize;
  GenPinDefReader readPinDef;
  int alloc;
  int record;
  int pinDefAlloc;  // also a negative count of definitions that follow
  int pinDefRecord;
};
int ReadCircuitSettings(std::FILE* f, SubcktRecord* c, const CircuitSettingsCodes& codes);

// What follows a circuit record in the block layouts and in 5.10 to 6.99,
// in this order: its description when the record flags it, its paramCount
// parameter records, its generator settings and the id of its hierarchy
// symbol, each when flagged. The layout gives its word, codes and
// settings layout; kReadOk or the code of the failure. The circuit holds no
// parameters until they are read, whatever count its record stored.
struct CircuitTail {
  bool description;
  int paramCount;
  bool settings;
  bool symbol;
};
// The tail a stored circuit record flags (the layouts' records name the
// flags alike).
template <typename Stored>
constexpr CircuitTail TailOf(const Stored& stored) {
  return {static_cast<bool>(stored.descriptionPresent), static_cast<int>(stored.paramCount),
          static_cast<bool>(stored.settingsPresent), static_cast<bool>(stored.symbolPresent)};
}
struct CircuitTailCodes {
  WordReader word;
  schematic_stream::LengthTextCodes description;
  CircuitParamCodes params;
  bool negativeParamCountIsDamage;  // else it reads no parameters
  CircuitSettingsCodes settings;
  int hierarchyId;
};
int ReadCircuitTail(std::FILE* f, SubcktRecord* c, const CircuitTail& tail, const CircuitTailCodes& codes);

// The node table of a circuit read is built again from its page.
void ForgetNodeTable(SubcktRecord* c);

// For ReadCircuitRecords, which sees no circuit record's fields itself.
SubcktRecord* CircuitNext(const SubcktRecord* c);
void KeepCircuitPlace(SubcktRecord* c, SubcktRecord* next, int index);
void DropCircuit(SubcktRecord* c);

// What can fail in the records of a circuit block.
struct CircuitRecordCodes {
  int noTopLevel;  // the page has no top-level circuit for the first record
  int alloc;       // no memory for a further circuit
  int record;      // the record image is cut short
  // A further circuit whose record could not be read leaves the list.
  bool dropUnread;
};
// count circuit records of imageSize bytes: record i goes into
// CircuitForRecord(i) through take(in, c), which fills c from the image;
// the circuit then keeps its place in the list and the index i, by which
// the page's objects name it, and rest(c) reads what follows the record:
// kReadOk or its code.
template <typename Take, typename Rest>
BlockResult ReadCircuitRecords(SchematicReadContext& ctx, std::FILE* f, int count, std::size_t imageSize,
                               const CircuitRecordCodes& codes, Take take, Rest rest);

// The circuit block of a layout: its count, then its records, each read by
// take(in, c) into its circuit (which tells what follows the record) and
// followed by its tail. Any failure of the count ends the page.
struct CircuitBlock {
  ListCount count;
  // The page must have its top-level circuit, also for a block of none.
  bool needsTopLevel;
  std::size_t imageSize;
  CircuitRecordCodes records;
  CircuitTailCodes tail;
  // The node table a record stored is built again from the page.
  bool forgetNodeTable;
};
bool HasTopLevelCircuit(const SchematicDocument& doc);
template <typename Take>
BlockResult ReadCircuitBlock(SchematicReadContext& ctx, std::FILE* f, const CircuitBlock& block, Take take);

// Before a file's symbols: a map for count ids, and the symbols already in
// the table take none of them. kReadOk or the map's code.
int StartSymbolIds(int count);
// A symbol of the default library is found there again by its name; a
// stored path to it would tie the file to one installation.
void DropDefaultLibraryPath(SymbolRecord* symbol);
// The symbol read into work as symbol i of the file: an equal one of the
// table takes its id, else a new record takes work over (added under name
// with sourceKind). kReadOk, or newCode without memory (work then cleared).
int MergeFileSymbol(SymbolRecord* work, const char* name, int sourceKind, int i, int newCode);

// The records of an object block (labels, parts, wires, junctions, texts):
// each a record image of imageSize bytes that goes into a new object of the
// page's list (made by make before its image is read or, with imageFirst,
// after it); take(in, object, i) fills the object from the image and reads
// what follows it (kReadOk or its code). An object whose image the file cut short
// is dropped again when dropUnread is given. kReadOk, alloc, record or the code
// take gave.
template <typename T>
struct ObjectRecords {
  std::size_t imageSize;
  T* (*make)();
  int (*dropUnread)(T*);
  bool imageFirst;
  int alloc;
  int record;
};
template <typename T, typename Take>
int ReadObjectRecords(std::FILE* f, int count, const ObjectRecords<T>& list, Take take);
// An object block: the list's count, then its records. A failing count
// ends the page when the list says so; a failing record is searched past.
template <typename T, typename Take>
BlockResult ReadObjectBlock(SchematicReadContext& ctx, std::FILE* f, const ListCount& list,
                            const ObjectRecords<T>& records, Take take);

// A table of count records of imageSize bytes hung on an object (a symbol's
// draw commands or pins): none when count is not above 0; else the count is
// held to maxCount (else the alloc code) and to what the file can hold
// (else the beyondFile code), the table is made and set with its count
// (when tableCount is given) as soon as it exists, so that its owner frees
// what was read, and take(in, record) fills each one (kReadOk or its code). kReadOk,
// one of the codes or the code take gave.
struct RecordTableCodes {
  int alloc;
  int record;
  int beyondFile;
};
template <typename T, typename Take>
int ReadRecordTable(std::FILE* f, int count, std::size_t imageSize, int maxCount, const RecordTableCodes& codes,
                    T** table, std::int32_t* tableCount, Take take);

// The symbols block's count symbols: each a 32-byte name field, then what
// readOne(field, work, name, kind) reads into an initialised work record
// (naming it into name, 33 bytes, and giving its source kind), merged into
// the symbols-in-use table as symbol i. kReadOk, nameCode, the code of readOne
// (work then cleared) or newCode.
using FileSymbolReader = std::function<int(const char* field, SymbolRecord* work, char* name, std::int32_t* kind)>;
int ReadFileSymbols(std::FILE* f, int count, int nameCode, int newCode, const FileSymbolReader& readOne);
// The whole symbols block: its count, the id map, and the symbols.
int ReadSymbolBlock(SchematicReadContext& ctx, std::FILE* f, const ListCount& list, int nameCode, int newCode,
                    const FileSymbolReader& readOne);

// A part's count attributes, each a record image of imageSize bytes filled
// by take, then the attribute's counted text; count held to maxCount and to
// what the file can hold. kReadOk, or the code of the failure.
struct PartAttributeCodes {
  int alloc;
  int record;
  int text;
};
using AttributeImageReader = void (*)(qv::ByteReader& in, PartAttribute* attribute);
int ReadPartAttributeList(std::FILE* f, PartRecord* part, int count, std::size_t imageSize, long maxCount,
                          AttributeImageReader take, const PartAttributeCodes& codes);

// The id of a part's symbol (a word of the layout) and the symbol of the
// file that carries it: a part without one is told ("Loading part %s:
// symbol pointer invalid"). False when the file ends before the id.
bool ReadPartSymbol(SchematicReadContext& ctx, std::FILE* f, WordReader word, PartRecord* part);

// A text its record flags as present: a counted text into a heap copy, null
// when not present. kReadOk, or code when it cannot be read (or, with
// emptyIsDamage, is empty or finds no memory).
int ReadFlaggedText(std::FILE* f, bool present, char** out, int code, bool emptyIsDamage = false);
// A record's flagged texts in their order: kReadOk or the first failing one's code.
struct FlaggedText {
  bool present;
  char** text;
  int code;
};
int ReadFlaggedTexts(std::FILE* f, std::initializer_list<FlaggedText> texts, bool emptyIsDamage = false);

// A record image of imageSize bytes parsed by read(in, stored): false when
// the file ends inside it.
template <typename Stored, typename Read>
bool ReadStored(std::FILE* f, std::size_t imageSize, Read read, Stored* stored);

// Whatever a page's blocks left, the page is made consistent before
// anything else sees it (a file holds no selection and no move in
// progress): references counted, bad objects removed, the sheet sized,
// parts kept inside it when asked, wires of no length gone.
void MakePageConsistent(bool keepPartsInside);

template <typename Take, typename Rest>
BlockResult ReadCircuitRecords(SchematicReadContext& ctx, std::FILE* f, int count, std::size_t imageSize,
                               const CircuitRecordCodes& codes, Take take, Rest rest) {
  std::vector<std::uint8_t> image;
  for (int i = 0; i < count; ++i) {
    SubcktRecord* c = CircuitForRecord(ctx.doc, i);
    if (!c) return i == 0 ? End(codes.noTopLevel) : Fail(codes.alloc);
    if (!schematic_stream::ReadImage(f, &image, imageSize)) {
      if (codes.dropUnread && i > 0) DropCircuit(c);
      return Fail(codes.record);
    }
    qv::ByteReader in(image);
    SubcktRecord* next = CircuitNext(c);
    take(in, c);
    KeepCircuitPlace(c, next, i);
    if (int code = rest(c)) return Fail(code);
  }
  return Fail(kReadOk);
}

template <typename Take>
int ReadListImages(SchematicReadContext& ctx, std::FILE* f, const ListCount& list, std::size_t imageSize,
                   int recordCode, Take take) {
  std::int32_t count = 0;
  if (int code = ReadListCount(ctx, f, list, &count)) return code;
  return schematic_stream::ReadImages(f, count, imageSize, recordCode, take);
}

template <typename Take>
BlockResult ReadCircuitBlock(SchematicReadContext& ctx, std::FILE* f, const CircuitBlock& block, Take take) {
  std::int32_t count = 0;
  if (int code = ReadListCount(ctx, f, block.count, &count)) return End(code);
  if (block.needsTopLevel && !HasTopLevelCircuit(ctx.doc)) return End(block.records.noTopLevel);
  CircuitTail tail{};
  return ReadCircuitRecords(
      ctx, f, count, block.imageSize, block.records, [&](qv::ByteReader& in, SubcktRecord* c) { tail = take(in, c); },
      [&](SubcktRecord* c) {
        int code = ReadCircuitTail(f, c, tail, block.tail);
        if (block.forgetNodeTable) ForgetNodeTable(c);
        return code;
      });
}

template <typename T, typename Take>
BlockResult ReadObjectBlock(SchematicReadContext& ctx, std::FILE* f, const ListCount& list,
                            const ObjectRecords<T>& records, Take take) {
  std::int32_t count = 0;
  if (int code = ReadListCount(ctx, f, list, &count)) return {code, list.endsPage};
  return Fail(ReadObjectRecords(f, count, records, take));
}

template <typename Stored, typename Read>
bool ReadStored(std::FILE* f, std::size_t imageSize, Read read, Stored* stored) {
  std::vector<std::uint8_t> image;
  if (!schematic_stream::ReadImage(f, &image, imageSize)) return false;
  qv::ByteReader in(image);
  read(in, stored);
  return true;
}

template <typename T, typename Take>
int ReadObjectRecords(std::FILE* f, int count, const ObjectRecords<T>& list, Take take) {
  std::vector<std::uint8_t> image;
  for (int i = 0; i < count; ++i) {
    T* object = nullptr;
    if (!list.imageFirst && !(object = list.make())) return list.alloc;
    if (!schematic_stream::ReadImage(f, &image, list.imageSize)) {
      if (object && list.dropUnread) list.dropUnread(object);
      return list.record;
    }
    if (list.imageFirst && !(object = list.make())) return list.alloc;
    qv::ByteReader in(image);
    if (int code = take(in, object, i)) return code;
  }
  return kReadOk;
}

template <typename T, typename Take>
int ReadRecordTable(std::FILE* f, int count, std::size_t imageSize, int maxCount, const RecordTableCodes& codes,
                    T** table, std::int32_t* tableCount, Take take) {
  if (count <= 0) return kReadOk;
  if (count > maxCount) return codes.alloc;
  if (!schematic_stream::CountFits(f, count, static_cast<long>(imageSize))) return codes.beyondFile;
  auto* records = schematic_stream::NewRecordTable<T>(count);
  if (!records) return codes.alloc;
  *table = records;
  if (tableCount) *tableCount = count;
  return schematic_stream::ReadImages(f, count, imageSize, codes.record,
                                      [&](qv::ByteReader& in, int i) { return take(in, &records[i]); });
}

}  // namespace block_reader

namespace err {

// The circuit block of both block formats. They differ in the count (its
// marker's code and bound), the record, whether a further circuit whose
// record the file cut short leaves the list, and the settings image; the
// codes of what follows a record are the same.
constexpr block_reader::CircuitBlock BlockFormatCircuits(const block_reader::ListCount& count, bool needsTopLevel,
                                                         std::size_t recordSize, bool dropUnread,
                                                         std::size_t settingsSize, bool settingsImageFirst,
                                                         block_reader::GenSettingsImageReader takeSettings) {
  return {count,
          needsTopLevel,
          recordSize,
          {kNoTopLevelCircuit, kNewCircuit, kCircuitRecord, dropUnread},
          {block_reader::ReadWord32,
           {kDescriptionLength, kDescriptionTooLong, kDescriptionRead, kDescriptionAlloc},
           {kParamAlloc,
            kParamRecord,
            {kParamDescriptionLength, kParamDescriptionTooLong, kParamDescriptionRead, kParamDescriptionAlloc}},
           true,
           {settingsSize, settingsImageFirst, takeSettings, kGenPinDefSize, ReadGenPinDefImage, kSettingsAlloc,
            kSettingsRecord, kPinDefAlloc, kPinDefRecord},
           kHierarchySymbolId},
          false};
}

}  // namespace err
