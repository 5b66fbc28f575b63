// Reading schematic files (layout in schematic_file_format.h).
//
// A read replaces the document: once the header is accepted the document is
// cleared and the file read into it page by page. Codes below 20 are fatal
// (the document gives way to a new schematic); all others are warnings and
// keep what was read. A damaged circuit, label, part, wire or junction block
// costs that block only: the reader searches the next block's marker and
// goes on; a damaged sheet header, text block or later block costs the rest
// of the page. Either way the pages after the damaged one and the set-up
// blocks are not read. Every page read is checked and repaired.
#pragma once

#include <cstdio>

struct SymbolRecord;

// Read modes.
enum SchematicReadMode {
  kReadDocument = 0,       // File > Open of a .sch, recent files, the command line
  kReadHierarchyFile = 1,  // a hierarchy schematic (.hsc) opened as the document
  kReadHierarchyLevel = 2, // one level of a hierarchy, the top-level document set aside
  kReadHierarchySymbol = 3 // only the hierarchy symbol of a hierarchy schematic
};

// Header codes (all fatal).
constexpr int kReadShortMagic = 10;
constexpr int kReadNotSchematic = 11;
constexpr int kReadShortVersion = 12;
constexpr int kReadNoFormatCode = 15;
constexpr int kReadUnsupportedFormat = 19;
// Codes from this one on are warnings.
constexpr int kFirstWarningCode = 20;

// Reads path as the document. 1 when the document was read (possibly with
// warnings), 0 otherwise. A file that cannot be opened gives "Cannot open
// %s" and a new schematic when report is 1. A fatal code during a hierarchy
// level read (mode 2) leaves no document in memory but never touches the
// top-level document set aside, which the caller then restores.
int ReadSchematicFile(const char* path, int report, int mode);

// The header: 0 or a code below 20.
int ReadSchematicHeader(std::FILE* file, const char* path);
// The current format after the header. For mode 3 the hierarchy symbol goes
// into *hierarchySymbol and nothing else is read. 0 or a code.
int ReadSchematicBody(std::FILE* file, int mode, SymbolRecord* hierarchySymbol = nullptr);
// One page into the current lists: 0 or the code of the last failing block.
int ReadSheetBlocks(std::FILE* file);
// One symbol as the writer stores it, into an initialised record that then
// owns its arrays and texts (also after a failure): 0 or a code.
int ReadSymbolRecord(std::FILE* file, SymbolRecord* symbol);
// The header's marker word, read and ignored: 0, or 1 on a short read.
int ReadMarkerWord(std::FILE* file);
// Reads on byte by byte until the stream stands at the marker: 1, or -1
// when the end of the file came first.
int SeekBlockMarker(std::FILE* file, const char* marker);
// The hierarchy symbol of a hierarchy schematic, for placing it as a block:
// 1 with the symbol in *symbol (which then owns its arrays and texts), or 0
// after the message.
int ReadHierarchyPartFile(const char* path, SymbolRecord* symbol);

// "8.78c " -> 878: the first four characters as a number times 100,
// rounded; 0 when they are no number.
int VersionNumberFromText(const char* text);
// The read state back to that of a program that just started.
void ResetSchematicReadState();
