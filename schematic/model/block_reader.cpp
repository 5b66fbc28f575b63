/*
 * Reads the pieces that the block layouts of a schematic file have in common: counts, the sheet
 * header, page names, symbols, circuits and part attributes. What differs between layouts comes in
 * as arguments: the word reader, record sizes, callbacks and tables of error codes.
 * ReadSheetsAndPages drives the pages through the page reader it is given. Symbols must be read
 * before parts, because MergeFileSymbol fills the id map in which ReadPartSymbol looks. Arrays are
 * given to their owner before they are filled, so what a failed read leaves behind can still be
 * freed through it.
 */
#include "schematic/model/block_reader.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/ascii_text.h"
#include "common/byte_codec.h"
#include "common/message_box.h"
#include "schematic/model/legacy_page_steps.h"
#include "schematic/model/memory.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/reference_numbering.h"
#include "schematic/model/schematic_checks.h"
#include "schematic/model/schematic_file_format.h"
#include "schematic/model/schematic_read_context.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/selection.h"
#include "schematic/model/sheet_grid.h"
#include "schematic/model/sheets_record.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/symbol_id_map.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/title_block.h"
#include "schematic/model/wires.h"

namespace block_reader {

namespace {

constexpr const char* kCorruptedMessage = "Error: invalid or corrupted schematic file";

// A block's warning: its format takes the code.
std::string BlockMessage(const char* format, int code) {
  return qv::FormatMessage(qv::kMessageBufferSize, format, code);
}

}  // namespace

using schematic_stream::BoundAll;
using schematic_stream::CountFits;
using schematic_stream::HeapText;
using schematic_stream::ReadBytes;
using schematic_stream::ReadCounted;
using schematic_stream::ReadImage;

// Reads the blocks in order and tries to go on after a failed one. If block 1 fails with code 184
// and the marker after it is found, reading resumes at block 2, and 184 is still returned at the
// end unless a later failure replaces it. A result with endsPage, or a block without nextMarker,
// ends the page at once with its code.
int ReadPageBlocks(SchematicReadContext& ctx, std::FILE* f, std::initializer_list<PageBlock> blocks) {
  const PageBlock* first = blocks.begin();
  const std::size_t count = blocks.size();
  int remembered = kReadOk;
  std::size_t block = 0;
  while (block < count) {
    const BlockResult r = first[block].read();
    if (r.code == kReadOk) {
      ++block;
      continue;
    }
    if (r.endsPage || !first[block].nextMarker) return r.code;
    std::size_t step = block;
    // Gives up one more block whenever a marker is not found. If block 1 failed and the marker
    // after it is lost, a cascading block 1 lets the search go on for the marker after block 2;
    // block 2 is then skipped, and its warning carries the code of block 1.
    for (;;) {
      if (first[step].message)
        ctx.messages.Add(ReadMessageKind::kWarning, r.code, BlockMessage(first[step].message, r.code));
      if (SeekBlockMarker(f, first[step].nextMarker)) {
        // The stream stands at the marker the next block reads.
        remembered = r.code;
        block = step + 1;
        break;
      }
      if (!first[step].cascades || step + 1 >= count || !first[step + 1].nextMarker) return r.code;
      ++step;
    }
  }
  return remembered;
}

bool ReadWord32(std::FILE* f, std::int32_t* v) { return qv::ReadLE32(f, v); }

int ReadBlockCount(std::FILE* f, WordReader word, int markerCode, int countCode, int maxCount, long bytesEach,
                   std::int32_t* count) {
  *count = 0;
  if (markerCode && !schematic_stream::SkipMarker(f)) return markerCode;
  if (!word(f, count) || !CountFits(f, *count, maxCount, bytesEach)) {
    *count = 0;
    return countCode;
  }
  return kReadOk;
}

// With the file-size bound a bad count fails with the list's own code. With the corrupted bound
// the user is told and the code is kReadCorruptedCount; a bytesEach of 0 leaves out the comparison
// with the file's size. The rejected count stays in *count there, so callers must test the code
// before they use it.
int ReadListCount(SchematicReadContext& ctx, std::FILE* f, const ListCount& list, std::int32_t* count) {
  if (list.bound == CountBound::kFileSize)
    return ReadBlockCount(f, list.word, list.marker, list.count, kMaxFileObjectCount, list.bytesEach, count);
  *count = 0;
  if (list.marker && !schematic_stream::SkipMarker(f)) return list.marker;
  if (!list.word(f, count)) return list.count;
  if (list.bound == CountBound::kCorrupted &&
      (*count < 0 || *count > kMaxFileObjectCount || (list.bytesEach > 0 && !CountFits(f, *count, list.bytesEach)))) {
    ctx.messages.Info("%s", kCorruptedMessage);
    return kReadCorruptedCount;
  }
  return kReadOk;
}

int ReadCountOnlyBlocks(std::FILE* f, WordReader word, std::initializer_list<CountOnlyBlock> blocks) {
  for (const CountOnlyBlock& block : blocks) {
    std::int32_t count = 0;
    if (!schematic_stream::SkipMarker(f)) return block.marker;
    if (!word(f, &count) || count != 0) return block.count;
  }
  return kReadOk;
}

int ReadLengthText32(std::FILE* f, int maxLength, char** out, const schematic_stream::LengthTextCodes& codes) {
  return schematic_stream::ReadLengthText(f, ReadWord32, maxLength, out, codes);
}

int ReadSheetHeader32(SchematicReadContext& ctx, std::FILE* f, const SheetHeaderCodes& codes) {
  char marker[kMarkerSize + 1] = {};
  if (!ReadBytes(f, marker, kMarkerSize)) return codes.marker;
  // A badMarker code of 0 accepts whatever text stands here; the marker's bytes are consumed
  // either way.
  if (codes.badMarker && std::strcmp(marker, kSheetStartMarker) != 0) {
    ctx.messages.Warning(kNoReadCode, "Error reading schematic file:\nInvalid schematic sheet data block found");
    return codes.badMarker;
  }
  std::int32_t v = 0;
  for (int i = 0; i < kSheetReservedWords; ++i)
    if (!ReadWord32(f, &v)) return codes.reserved;
  std::int32_t originX = 0, originY = 0;
  if (!ReadWord32(f, &originX)) return codes.originX;
  if (!ReadWord32(f, &originY)) return codes.originY;
  // The drawing window scrolls there at its next paint; the page keeps it
  // as its view origin until then.
  BoundAll(originX, originY);
  ctx.view.gScrollTarget = {originX, originY};
  ctx.view.gScrollPending = 1;
  ctx.view.gViewOrigin = {originX, originY};
  std::int32_t cursorX = 0, cursorY = 0;
  if (!ReadWord32(f, &cursorX)) return codes.cursorX;
  if (!ReadWord32(f, &cursorY)) return codes.cursorY;
  BoundAll(cursorX, cursorY);
  ctx.view.gCursorPoint = {cursorX, cursorY};
  if (!ReadWord32(f, &v)) return codes.firstNode;
  ctx.doc.gFirstNodeNumber = v < 1 ? 1 : v;
  if (!ReadWord32(f, &v)) return codes.zoom;
  if (v > 0) ctx.doc.gZoomLevel = static_cast<std::int16_t>(v);
  std::int16_t* settings[] = {&ctx.doc.gBorderStyle, &ctx.doc.gGridDotsShown, &ctx.doc.gTitleBlockShown,
                              &ctx.doc.gSheetSize, &ctx.doc.gSymbolScale};
  // The codes rise in file order: with a firstSetting of 36, a failure at the sheet size, the
  // fourth word, gives 39. Settings read before it keep their new values.
  int code = codes.firstSetting;
  for (std::int16_t* setting : settings) {
    if (!ReadWord32(f, &v)) return code;
    *setting = static_cast<std::int16_t>(v);
    ++code;
  }
  // Symbols are drawn at one or two times their size; anything else would
  // multiply coordinates out of range.
  if (ctx.doc.gSymbolScale != 2) ctx.doc.gSymbolScale = 1;
  if (!ReadWord32(f, &v)) return codes.nodeNumbers;
  ctx.view.gNodeNumbersShown = v;
  std::vector<std::uint8_t> image;
  if (!ReadImage(f, &image, kTitleBlockSize)) return codes.titleBlock;
  qv::ByteReader in(image);
  ReadTitleBlockImage(in, &ctx.doc.gTitleBlock);
  return kReadOk;
}

int ReadPageNames(SchematicReadContext& ctx, std::FILE* f, int pageCount, WordReader word,
                  const schematic_stream::LengthTextCodes& codes) {
  for (int i = 0; i < pageCount; ++i) {
    ctx.doc.gPageInfo[i].name = nullptr;
    std::int32_t length = 0;
    if (!word(f, &length)) return codes.length;
    if (length < 0 || length > kMaxFileTextLength) return codes.tooLong;
    // A stored length of 6 is five characters and the NUL; 0 means a page without a name.
    if (length == 0) continue;
    auto* name = static_cast<char*>(MemAlloc(static_cast<std::size_t>(length)));
    if (!name) return codes.alloc;
    if (!ReadBytes(f, name, static_cast<std::size_t>(length))) {
      MemFree(name);
      return codes.text;
    }
    name[length - 1] = '\0';  // the length counts the NUL
    ctx.doc.gPageInfo[i].name = name;
  }
  return kReadOk;
}

// Cuts the page list after page last, which itself stays even if only part of it was read. With 5
// pages and last 1, the names of pages 2 to 4 are freed and the count becomes 2. The count is
// lowered after the loop, which still needs the old one.
void KeepPagesRead(SchematicDocument& doc, int last) {
  for (int i = last + 1; i < doc.gPageCount && i < kMaxPages; ++i) {
    MemFree(doc.gPageInfo[i].name);
    doc.gPageInfo[i] = PageInfo{};
  }
  if (doc.gPageCount > last + 1) doc.gPageCount = last + 1;
}

int ReadSheetsAndPages(SchematicReadContext& ctx, std::FILE* f, PageReader readPage) {
  if (!schematic_stream::SkipMarker(f)) return err::kSheetsMarker;
  std::vector<std::uint8_t> image;
  if (!ReadImage(f, &image, kSheetsRecordSize)) return kReadDamagedPageTable;
  qv::ByteReader in(image);
  std::int32_t pageCount = 0, currentPage = 0;
  // Read into a local table first, so a damaged record or page count leaves the document's pages
  // as they were.
  PageInfo info[kMaxPages];
  if (!ReadSheetsRecord(in, &pageCount, &currentPage, info, nullptr)) return kReadDamagedPageTable;
  if (pageCount < 1 || pageCount > kMaxPages) {
    ctx.messages.Info("%s", kCorruptedMessage);
    return kReadCorruptedCount;
  }
  for (int i = 0; i < kMaxPages; ++i) ctx.doc.gPageInfo[i] = info[i];
  ctx.doc.gPageCount = pageCount;
  constexpr schematic_stream::LengthTextCodes kNameCodes = {kReadDamagedPageTable, kReadDamagedPageTable,
                                                            kReadDamagedPageTable, kReadDamagedPageTable};
  if (int code = ReadPageNames(ctx, f, pageCount, ReadWord32, kNameCodes)) return code;

  ctx.doc.gCurrentPage = 0;
  for (int i = 0; i < pageCount; ++i) {
    // Page 0 is not added: the first page is read into the one made current above.
    if (i > 0) AddPage(i);
    if (int code = readPage(ctx, f)) {
      KeepPagesRead(ctx.doc, i);
      return code;
    }
    // The sheet header goes into the same document and view fields for each page, so they must be
    // stored before the next page overwrites them.
    SavePageState(i);
  }
  ShowStoredPage(ctx, currentPage);
  return kReadOk;
}

// Ends the read on the sheet the file names. With 3 pages, a stored 3 is out of range: the user
// gets an error and sheet 0 is shown instead. LoadPageState is given gCurrentPage, so SelectPage
// has to run before it.
void ShowStoredPage(SchematicReadContext& ctx, int storedPage) {
  if (storedPage == ctx.doc.gCurrentPage) return;
  if (storedPage < 0 || storedPage >= ctx.doc.gPageCount || !ctx.doc.gPageTable[storedPage].used) {
    ctx.messages.Error(kNoReadCode, "Cannot open sheet %d", storedPage);
    storedPage = 0;
  }
  SelectPage(storedPage);
  LoadPageState(ctx.doc.gCurrentPage);
}

// Record 0 goes into the head of the list, cleared of its old contents, and later records get a
// new circuit. For record 0 the result is null when the list is empty.
SubcktRecord* CircuitForRecord(const SchematicDocument& doc, int i) {
  if (i > 0) return NewSubckt();
  SubcktRecord* c = doc.gSubcktListHead;
  if (c) ClearSubckt(c);
  return c;
}

int ReadCircuitParams(std::FILE* f, WordReader word, int n, SubcktParam** params, std::int32_t* count,
                      const CircuitParamCodes& codes) {
  *params = nullptr;
  *count = 0;
  if (n <= 0) return kReadOk;
  if (!CountFits(f, n, kMaxSubcktParams, kSubcktParamSize)) return codes.alloc;
  auto* array = static_cast<SubcktParam*>(MemAlloc(static_cast<std::size_t>(n) * sizeof(SubcktParam)));
  if (!array) return codes.alloc;
  // Zeroed and handed over before the first record is read: if record 3 of 5 fails, the later
  // entries have null descriptions and the owner can free the whole array.
  std::memset(array, 0, static_cast<std::size_t>(n) * sizeof(SubcktParam));
  *params = array;
  *count = n;
  std::vector<std::uint8_t> image;
  for (int i = 0; i < n; ++i) {
    if (!ReadImage(f, &image, kSubcktParamSize)) return codes.record;
    qv::ByteReader in(image);
    bool hasDescription = false;
    ReadSubcktParamImage(in, &array[i], &hasDescription);
    array[i].name[15] = '\0';
    // The record only tells whether a text follows; the pointer stays null until that text is
    // read.
    array[i].description = nullptr;
    if (hasDescription) {
      if (int code =
              schematic_stream::ReadLengthText(f, word, kMaxFileTextLength, &array[i].description, codes.description))
        return code;
    }
  }
  return kReadOk;
}

int ReadGenPinDefs(std::FILE* f, int n, std::size_t recordSize, GenPinDefReader readRecord, int allocCode,
                   int recordCode, GenPinDef** defs, std::int32_t* count) {
  *defs = nullptr;
  *count = 0;
  if (n <= 0) return kReadOk;
  // The bound uses the record's size in the file, the allocation below the size of the struct in
  // memory; the two may differ.
  if (!CountFits(f, n, kMaxSymbolArrayCount, static_cast<long>(recordSize))) return allocCode;
  auto* array = static_cast<GenPinDef*>(MemAlloc(static_cast<std::size_t>(n) * sizeof(GenPinDef)));
  if (!array) return allocCode;
  std::memset(array, 0, static_cast<std::size_t>(n) * sizeof(GenPinDef));
  *defs = array;
  *count = n;
  std::vector<std::uint8_t> image;
  for (int i = 0; i < n; ++i) {
    if (!ReadImage(f, &image, recordSize)) return recordCode;
    qv::ByteReader in(image);
    readRecord(in, &array[i]);
  }
  return kReadOk;
}

int ReadCircuitSettings(std::FILE* f, SubcktRecord* c, const CircuitSettingsCodes& codes) {
  std::vector<std::uint8_t> image;
  // The order decides what a short file leaves: with imageFirst the circuit gets no new settings,
  // otherwise it already owns default ones when the record fails.
  if (codes.imageFirst && !ReadImage(f, &image, codes.imageSize)) return codes.record;
  auto* settings = static_cast<SymbolGenSettings*>(MemAlloc(sizeof(SymbolGenSettings)));
  if (!settings) return codes.alloc;
  SymbolGenSettingsInit(settings);
  c->symbolSettings = settings;
  if (!codes.imageFirst && !ReadImage(f, &image, codes.imageSize)) return codes.record;
  qv::ByteReader in(image);
  bool pinDefsFollow = false;
  // The pin count matters only when definitions follow; then 0 is a valid empty list and a
  // negative count is damage.
  const int pins = codes.take(in, settings, &pinDefsFollow);
  if (!pinDefsFollow) return kReadOk;
  if (pins < 0) return codes.pinDefAlloc;
  return ReadGenPinDefs(f, pins, codes.pinDefSize, codes.readPinDef, codes.pinDefAlloc, codes.pinDefRecord,
                        &settings->pinDefs, &settings->pinCount);
}

int ReadCircuitTail(std::FILE* f, SubcktRecord* c, const CircuitTail& tail, const CircuitTailCodes& codes) {
  c->paramCount = 0;  // until the parameters are read
  if (tail.description) {
    if (int code =
            schematic_stream::ReadLengthText(f, codes.word, kMaxFileTextLength, &c->description, codes.description))
      return code;
  }
  // Layouts without this flag take a negative count as no parameters, as ReadCircuitParams does.
  if (tail.paramCount < 0 && codes.negativeParamCountIsDamage) return codes.params.alloc;
  if (int code = ReadCircuitParams(f, codes.word, tail.paramCount, &c->params, &c->paramCount, codes.params))
    return code;
  if (tail.settings) {
    if (int code = ReadCircuitSettings(f, c, codes.settings)) return code;
  }
  if (tail.symbol) {
    std::int32_t id = -1;
    if (!codes.word(f, &id)) return codes.hierarchyId;
    UseCircuitSymbol(c, id);
  }
  return kReadOk;
}

// Drops the table pointer without freeing it, so the record must not own a table when this is
// called.
void ForgetNodeTable(SubcktRecord* c) {
  c->nodeCapacity = c->nodeCount = 0;
  c->nodeTable = nullptr;
  c->rebuildNodes = 1;
}

bool HasTopLevelCircuit(const SchematicDocument& doc) { return doc.gSubcktListHead != nullptr; }

SubcktRecord* CircuitNext(const SubcktRecord* c) { return c->next; }

void KeepCircuitPlace(SubcktRecord* c, SubcktRecord* next, int index) {
  c->next = next;
  c->index = index;
}

void DropCircuit(SubcktRecord* c) { DeleteSubckt(c); }

int StartSymbolIds(int count) {
  if (int code = AllocSymbolIdMap(count)) return code;
  ForgetSymbolIds();
  return kReadOk;
}

// Compares in upper case and anywhere in the path, so lib/Default.sym matches as well. A null path
// is left alone.
void DropDefaultLibraryPath(SymbolRecord* symbol) {
  if (symbol->sourceLibraryPath && qv::Upper(symbol->sourceLibraryPath).find("DEFAULT.SYM") != std::string::npos) {
    MemFree(symbol->sourceLibraryPath);
    symbol->sourceLibraryPath = nullptr;
  }
}

// Uses up the work record on every path: it is cleared, or its contents move into the new table
// symbol. If file symbol 4 equals one already in the table, entry 4 of the id map points to that
// one, and parts with this id share the record.
int MergeFileSymbol(SymbolRecord* work, const char* name, int sourceKind, int i, int newCode) {
  SymbolRecord* symbol = SymbolTableFindEqual(work);
  if (symbol) {
    symbol->marker = work->marker;
    SymbolClear(work);
  } else {
    symbol = SymbolNew();
    if (!symbol) {
      SymbolClear(work);
      return newCode;
    }
    *symbol = *work;  // the new record owns the arrays and texts now
    SymbolTableAdd(name, symbol, sourceKind);
  }
  SetSymbolIdMapEntry(i, symbol->marker, symbol);
  return kReadOk;
}

int ReadFileSymbols(std::FILE* f, int count, int nameCode, int newCode, const FileSymbolReader& readOne) {
  for (int i = 0; i < count; ++i) {
    char field[33] = {};
    if (!ReadBytes(f, field, 32)) return nameCode;
    // Zeroed first: a new symbol of the table takes every byte of the work record.
    SymbolRecord work{};
    SymbolInit(&work);
    char name[33] = {};
    std::int32_t kind = 0;
    // On failure the work record is still owned here; otherwise MergeFileSymbol disposes of it, so
    // it must not be cleared again.
    if (int code = readOne(field, &work, name, &kind)) {
      SymbolClear(&work);
      return code;
    }
    if (int code = MergeFileSymbol(&work, name, kind, i, newCode)) return code;
  }
  return kReadOk;
}

// The order is fixed: the count sizes the id map, and old ids must be forgotten before the first
// symbol is entered.
int ReadSymbolBlock(SchematicReadContext& ctx, std::FILE* f, const ListCount& list, int nameCode, int newCode,
                    const FileSymbolReader& readOne) {
  std::int32_t count = 0;
  if (int code = ReadListCount(ctx, f, list, &count)) return code;
  if (int code = StartSymbolIds(count)) return code;
  return ReadFileSymbols(f, count, nameCode, newCode, readOne);
}

int ReadPartAttributeList(std::FILE* f, PartRecord* part, int count, std::size_t imageSize, long maxCount,
                          AttributeImageReader take, const PartAttributeCodes& codes) {
  if (count == 0) return kReadOk;
  // Each attribute is counted as its image plus 2 bytes for the text that follows, so 10
  // attributes with an image of 20 bytes need 220 bytes in the file.
  if (!CountFits(f, count, maxCount, static_cast<long>(imageSize) + 2)) return codes.alloc;
  if (!AllocPartAttributes(part, count)) return codes.alloc;
  std::vector<std::uint8_t> image;
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (!ReadImage(f, &image, imageSize)) return codes.record;
    qv::ByteReader in(image);
    take(in, &part->attributes[i]);
    part->attributes[i].text = nullptr;
    if (!ReadCounted(f, &text)) return codes.text;
    part->attributes[i].text = HeapText(text);
  }
  return kReadOk;
}

// Gives false only when the id cannot be read. A negative or unknown id reports an error and
// leaves the part with a null symbol, so callers must check for that after a true result. The
// part's reference must be set already, since the message shows it.
bool ReadPartSymbol(SchematicReadContext& ctx, std::FILE* f, WordReader word, PartRecord* part) {
  std::int32_t id = -1;
  if (!word(f, &id)) return false;
  part->symbol = id >= 0 ? LookupSymbolId(id) : nullptr;
  if (!part->symbol) ctx.messages.Error(kNoReadCode, "Loading part %s: symbol pointer invalid", part->reference);
  return true;
}

// An absent text gives null and success without reading anything. With emptyIsDamage a present but
// empty text fails; without it the result is kReadOk even if there was no memory and the text is
// null.
int ReadFlaggedText(std::FILE* f, bool present, char** out, int code, bool emptyIsDamage) {
  *out = nullptr;
  if (!present) return kReadOk;
  std::string text;
  if (!ReadCounted(f, &text) || (emptyIsDamage && text.empty())) return code;
  *out = HeapText(text);
  // Where a text must be there, one without memory for it is lost too.
  return *out || !emptyIsDamage ? kReadOk : code;
}

// The list must be in file order. Reading stops at the first failure, and texts read before it
// stay with their owners.
int ReadFlaggedTexts(std::FILE* f, std::initializer_list<FlaggedText> texts, bool emptyIsDamage) {
  for (const FlaggedText& t : texts)
    if (int code = ReadFlaggedText(f, t.present, t.text, t.code, emptyIsDamage)) return code;
  return kReadOk;
}

// Run on a page whose objects are already in place. The sheet size is set before the parts are
// checked against the page, and null wires are deleted after all the checks.
void MakePageConsistent(bool keepPartsInside) {
  UnmarkPageObjects();
  RecountReferences();
  CheckSchematicData();
  SetSheetSize();
  if (keepPartsInside) CheckPartsInsidePage();
  DeleteNullWires();
}

}  // namespace block_reader
