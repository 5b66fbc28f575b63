/*
 * Supplies the building blocks from which a reader of old 16-bit schematic pages is put together:
 * title block, view words, symbol names, wires and junctions. The steps share the stream's
 * position and write straight into the current document and view, so they must be called in the
 * order in which the file stores its data. Each reading step returns 0 or an error code. The
 * header steps read on after a failed word, whereas the list steps give up an object at its first
 * failed word.
 */
#include "schematic/model/legacy_page_steps.h"

#include <cstring>
#include <vector>

#include "schematic/model/block_reader.h"
#include "schematic/model/junctions.h"
#include "schematic/model/memory.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/packed_records.h"
#include "schematic/model/reference_numbering.h"
#include "schematic/model/schematic_checks.h"
#include "schematic/model/schematic_file_format.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/selection.h"
#include "schematic/model/sheet_grid.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/symbol_id_map.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/symbol_text.h"
#include "schematic/model/wires.h"

using schematic_stream::CountFits;
using schematic_stream::ReadImage;
using schematic_stream::ReadLengthText16;
using schematic_stream::ReadWord16;

// The image is parsed before the result of the read is looked at, so the document's title block is
// handed to the parser even when the code is returned.
int ReadTitleBlock438Kept(std::FILE* f, int code) {
  std::vector<std::uint8_t> image;
  bool titleRead = schematic_stream::ReadImage(f, &image, kTitleBlock438Size);
  qv::ByteReader in(image);
  ReadTitleBlock438(in, &Doc().gTitleBlock);
  return titleRead ? 0 : code;
}

// A later failure overwrites the code of an earlier one: if the stream ends after the first word,
// code goes 1, 3, 4 and the caller gets 4. The view is set in either case.
int ReadViewOriginAndCursor16(std::FILE* f) {
  int code = 0;
  std::int32_t originX = 0, originY = 0, cursorX = 0, cursorY = 0;
  if (!ReadWord16(f, &originX)) code = 1;
  if (!ReadWord16(f, &originY)) code = 1;
  View().gScrollTarget = {originX, originY};
  View().gScrollPending = 1;
  View().gViewOrigin = {originX, originY};
  if (!ReadWord16(f, &cursorX)) code = 3;
  if (!ReadWord16(f, &cursorY)) code = 4;
  View().gCursorPoint = {cursorX, cursorY};
  return code;
}

// With no origin in the file, the cursor doubles as the scroll target, and gCursorPending is
// raised instead of gScrollPending.
int ReadCursorAsView16(std::FILE* f) {
  int code = 0;
  std::int32_t cursorX = 0, cursorY = 0;
  if (!ReadWord16(f, &cursorX)) code = 3;
  if (!ReadWord16(f, &cursorY)) code = 4;
  View().gCursorPoint = {cursorX, cursorY};
  View().gScrollTarget = {cursorX, cursorY};
  View().gCursorPending = 1;
  // No origin is stored: the page starts from the sheet's corner until the
  // paint brings the cursor into view.
  View().gViewOrigin = {0, 0};
  return code;
}

int ReadPageViewWords16(std::FILE* f) {
  int code = 0;
  std::int32_t v = 0;
  if (!ReadWord16(f, &v)) code = 5;
  // Zero or a negative zoom keeps the level already set.
  if (v > 0) Doc().gZoomLevel = static_cast<std::int16_t>(v);
  // The array follows the order of the words in the file, and the error codes count along with it:
  // 6 for the border style up to 10 for the symbol scale.
  std::int16_t* settings[] = {&Doc().gBorderStyle, &Doc().gGridDotsShown, &Doc().gTitleBlockShown, &Doc().gSheetSize,
                              &Doc().gSymbolScale};
  int settingCode = 6;
  for (std::int16_t* setting : settings) {
    // Reset so that the preceding setting's value can't carry over into this one.
    v = 0;
    if (!ReadWord16(f, &v)) code = settingCode;
    *setting = static_cast<std::int16_t>(v);
    ++settingCode;
  }
  // Symbols are drawn at one or two times their size.
  if (Doc().gSymbolScale != 2) Doc().gSymbolScale = 1;
  v = 0;
  if (!ReadWord16(f, &v)) code = 120;
  View().gNodeNumbersShown = v;
  return code;
}

void ForgetSymbolIds() {
  // A missing table ends the loop at once, and entries without a symbol are skipped.
  for (int i = 0; Doc().gSymbolsInUse.entries && i < Doc().gSymbolsInUse.count; ++i)
    if (Doc().gSymbolsInUse.entries[i].symbol) Doc().gSymbolsInUse.entries[i].symbol->marker = -1;
}

// The field must have 32 readable bytes but needs no terminator, since the zeroed 33rd byte of the
// copy ends it. An empty description leaves the symbol's present one alone.
void TakeSymbolIndexName(const char* field, char* tableName, SymbolRecord* symbol) {
  char header[33] = {};
  std::memcpy(header, field, 32);
  char description[65] = {};
  ParseSymbolIndexName(header, tableName, description);
  if (description[0]) std::snprintf(symbol->description, sizeof symbol->description, "%s", description);
}

// For letter 'T' the values 0 to 2 stay and others become 1, so both -1 and 7 end up as 1.
// Commands with another letter are untouched.
void KeepTextAlignmentInRange(DrawCommand* command) {
  if (command->letter == 'T' && (command->params[3] < 0 || command->params[3] > 2)) command->params[3] = 1;
}

// Call it after the last lookup through the symbol id map, which is freed here.
void FinishLegacyPage() {
  FreeSymbolIdMap();
  block_reader::MakePageConsistent(false);
}

namespace {

// A list's marker and count, then count records of recordSize bytes, each
// handed to step with the bytes that follow it still to read.
template <typename Step>
int ReadObjectList16(std::FILE* f, const ObjectListCodes& codes, std::size_t recordSize, Step step) {
  std::int32_t count = 0;
  // Every record is followed by its circuit index at least.
  if (int code = block_reader::ReadBlockCount(f, schematic_stream::ReadWord16, codes.marker, codes.count,
                                              kMaxFileObjectCount, static_cast<long>(recordSize) + 2, &count))
    return code;
  return schematic_stream::ReadImages(f, count, recordSize, codes.record,
                                      [&](qv::ByteReader& in, int) { return step(in); });
}

// The circuit index after an object's record: its owner.
int ReadOwner16(std::FILE* f, const ObjectListCodes& codes, SubcktRecord** owner) {
  std::int32_t index = 0;
  // On failure the owner is left as it was, so a default set by the caller survives.
  if (!schematic_stream::ReadWord16(f, &index)) return codes.owner;
  *owner = SubcktByIndex(index);
  return 0;
}

}  // namespace

// Behind each record come an optional label index and then the owner index.
int ReadWireList16(std::FILE* f, const ObjectListCodes& codes) {
  return ReadObjectList16(f, codes, kWireRecord32Size, [&](qv::ByteReader& in) {
    WireRecord* wire = NewWire();
    if (!wire) return codes.alloc;
    WireRecord32 stored;
    ReadWireRecord32(in, &stored);
    ConvertWireRecord32(stored, wire);
    wire->colour = View().gDrawColours.wires;
    wire->label = nullptr;
    // Set ahead of both reads below, so a wire whose label or owner word fails still belongs to
    // the first circuit.
    if (codes.topLevelFirst) wire->owner = Doc().gSubcktListHead;
    // The label word exists only when the record says so. With the flag set, the words 3, 0 mean
    // label 3 and owner 0; without it, the first word is already the owner, and reading a label
    // would shift everything that follows.
    if (stored.labelPresent) {
      std::int32_t label = -1;
      if (!schematic_stream::ReadWord16(f, &label)) return codes.label;
      wire->label = NodeLabelByIndex(label);
    }
    return ReadOwner16(f, codes, &wire->owner);
  });
}

// Works as for wires, but a junction has no label, so a single word, the owner index, follows each
// record.
int ReadJunctionList16(std::FILE* f, const ObjectListCodes& codes) {
  return ReadObjectList16(f, codes, kJunctionRecord24Size, [&](qv::ByteReader& in) {
    JunctionRecord* dot = NewJunction();
    if (!dot) return codes.alloc;
    JunctionRecord24 stored;
    ReadJunctionRecord24(in, &stored);
    ConvertJunctionRecord24(stored, dot);
    dot->colour = View().gDrawColours.junctions;
    if (codes.topLevelFirst) dot->owner = Doc().gSubcktListHead;
    return ReadOwner16(f, codes, &dot->owner);
  });
}
