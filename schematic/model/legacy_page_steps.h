// Steps that the page layouts of the files below version 7.00 (2.x to 4.x,
// 5.00 to 5.09 and 5.10 to 6.99) take alike: the view words of the page
// header, the parameter and pin-definition arrays of a circuit, the symbol
// markers, and what makes a page consistent once it is read. The layouts
// differ in their error codes, which the callers pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "common/byte_codec.h"
#include "schematic/model/schematic_file_stream.h"

struct DrawCommand;
struct GenPinDef;
struct SubcktParam;
struct SymbolRecord;

// The view origin (codes 1) and the cursor (3 and 4): the next paint shows
// the view from the origin. Every word is read; the last failure or 0.
int ReadViewOriginAndCursor16(std::FILE* f);
// The cursor alone (3 and 4): the next paint moves the cursor there and the
// view follows it (the origin starts at the sheet's corner).
int ReadCursorAsView16(std::FILE* f);

// Zoom level, border style, grid dots, title block shown, sheet size, symbol
// scale (codes 5 to 10) and node numbers shown (120), each int16 into its
// view setting; every word is read, the result is the last failure or 0.
int ReadPageViewWords16(std::FILE* f);

// The 438-byte title block of 5.00 to 6.99 after the view words, taken also
// when the file cuts it short: 0, or code when it does.
int ReadTitleBlock438Kept(std::FILE* f, int code);

// Before a page's symbols: the symbols already in the table take no id of
// this file.
void ForgetSymbolIds();

// A symbol's 32-byte name field: the table name (at least 33 bytes) and, when
// the field carries one, the symbol's description.
void TakeSymbolIndexName(const char* field, char* tableName, SymbolRecord* symbol);

// A text's alignment word outside 0..2 would index past the alignment table.
void KeepTextAlignmentInRange(DrawCommand* command);

// The wire and junction lists of the layouts below 7.00: marker (none when
// markerCode is 0), int16 count, then per object its record (32 bytes for
// a wire, 24 for a junction), a wire's int16 label index when its record
// flags one, and the int16 circuit index. 0 or the code of the failure.
struct ObjectListCodes {
  int marker;
  int count;
  int record;
  int alloc;
  int label;  // wires only
  int owner;
  // The top-level circuit owns the object until its index is read (else it
  // keeps what its record gave).
  bool topLevelFirst;
};
int ReadWireList16(std::FILE* f, const ObjectListCodes& codes);
int ReadJunctionList16(std::FILE* f, const ObjectListCodes& codes);

// Whatever a page's blocks left, the page is made consistent: the id map
// freed, references counted, bad objects removed, wires of no length gone.
void FinishLegacyPage();
