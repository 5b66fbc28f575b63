// The binary index (.IDX) beside a symbol library: every entry's name,
// value, description, pin count and the file position of its text, so that
// a symbol is found without reading the library.
//
// File layout, little-endian: the library's file facts (280 bytes), the
// writer's program version, the length L of the library's model statement
// and the statement with its NUL (when L > 0), the entry count, then one
// 172-byte entry per symbol. The model database browser reads the same
// files; only the schematic editor writes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "schematic/model/library_globals.h"

// Program versions whose index files are read; others are rebuilt.
constexpr int kOldestIndexVersion = 715;
constexpr int kNewestIndexVersion = 1000;

// Reads the library of record and makes gSymbolIndex its index (record's
// count and model statement set), then writes the .IDX file. When the file
// cannot be written (the suite's libraries may sit in a read-only folder)
// the index lives in memory only. 1 with an index, 0 when the library cannot
// be read or holds no entries.
int BuildSymbolIndex(SymbolLibraryRecord* record);
// Loads the .IDX file into gSymbolIndex, building the index instead when the
// file is missing, stale (the library changed since), of another version or
// damaged and the user agrees. Builds at most once per call. 1 when the
// library is usable.
int ReadSymbolIndex(SymbolLibraryRecord* record);

void InitSymbolIndexEntry(SymbolIndexEntry* entry);
// The model statement of a ".LIB" line: taken when the record has none,
// otherwise the warning that the line is ignored.
void WarnExtraLibraryStatement(const char* line, SymbolLibraryRecord* record);
// Byte order of two names, for sorting the index.
int CompareIndexEntryNames(const SymbolIndexEntry* a, const SymbolIndexEntry* b);
// The last-write time of facts as the 24-character local date text
// ("Wed Jan 02 02:03:55 1980"), in English whatever the locale.
std::string FormatIndexTimeStamp(const LibraryFileFacts& facts);

// The facts of a file as a directory listing gives them; 0 when it does not
// exist.
int TakeLibraryFileFacts(const char* path, LibraryFileFacts* facts);
// 1 when an index taken with facts a still fits a library whose facts are b.
int SameLibraryFile(const LibraryFileFacts& a, const LibraryFileFacts& b);

// The .IDX image of entries and its reader. The reader fails (false) when
// the image is cut short, its model statement length is outside 0-512 or
// its count outside 0-2000; version comes back for the caller to check.
std::vector<std::uint8_t> IndexImage(const LibraryFileFacts& facts, int version, const char* modelStatement,
                                     const SymbolIndexEntry* entries, int count);
struct IndexImageContents {
  LibraryFileFacts facts;
  int version = 0;
  std::string modelStatement;
  std::vector<SymbolIndexEntry> entries;
};
bool ReadIndexImage(const std::vector<std::uint8_t>& bytes, IndexImageContents* out, bool headerOnly);

// After the editor rewrote a library: an .IDX file beside it is rebuilt at
// once, so that neither this program nor the model database browser takes
// the old positions for the new text (a change within the second the index
// was written would not show in the file's time).
void RefreshLibraryIndexFile(const char* libraryPath);
