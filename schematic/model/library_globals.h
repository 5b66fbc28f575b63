// The state of the symbol libraries of the schematic editor: the current
// library with its index, the one-slot stash, the kept default library, the
// symbols-in-use table, the application symbols and the texts the Save
// Symbol dialog keeps between uses.
//
// The members live in the state objects (schematic_state.h).
#pragma once

#include <cstdint>
#include <cstdio>

#include "schematic/model/file_paths.h"
#include "schematic/model/symbol_records.h"

// The file facts an index is checked against: what a directory listing says
// of the library file. 280 bytes at the start of an .IDX file.
struct LibraryFileFacts {
  std::uint32_t attributes = 0;
  std::int32_t creationTime = 0;  // seconds since 1970-01-01 UTC
  std::int32_t accessTime = 0;
  std::int32_t writeTime = 0;
  std::uint32_t size = 0;  // bytes (the low 32 bits)
  char fileName[260] = {};
};
constexpr std::size_t kLibraryFileFactsSize = 280;

// One symbol of a library's index.
struct SymbolIndexEntry {
  char name[32];
  char value[64];
  char description[64];
  std::int64_t position;  // file position of the line after the entry's header
  std::int32_t pinCount;
  SymbolRecord* cached;  // the symbol once it was read; owned by the index
};
constexpr std::size_t kIndexEntrySize = 172;
constexpr int kMaxIndexEntries = 2000;

// Library states.
enum SymbolLibraryState {
  kLibraryClosed = 0,
  kLibraryOpen = 1,       // the record owns the index
  kLibraryDefault = 2,    // default.sym: the default slot keeps the index
  kLibraryBorrowed = 3,   // another caller keeps the index
};

struct SymbolLibraryRecord {
  char name[kMaxPath];      // as shown: "app.sym", "[Symbols]\x.sym" or a full path
  char fullPath[kMaxPath];  // what is opened
  std::int32_t state;
  LibraryFileFacts facts;  // taken when the library was opened
  std::int32_t count;      // index entries
  std::int32_t sortFlag;   // 1: the index is sorted by name when it is built
  char* modelStatement;    // the library's ".LIB" model library, or null
};

// A record with the index it goes with.
struct SymbolLibrarySlot {
  SymbolLibraryRecord record;
  SymbolIndexEntry* index;
};

// One entry of the symbols-in-use table.
struct SymbolUseEntry {
  char name[32];
  std::int32_t key;         // serial key, unique for the program run
  std::int32_t sourceKind;  // 0-4, see symbol_table.h
  std::int32_t inUse;
  SymbolRecord* symbol;
  // The table made this record itself (a copy by SymbolTableIntern), so it
  // frees it with the entry whatever the kind says.
  std::int32_t ownCopy;
};

struct SymbolUseTable {
  SymbolUseEntry* entries;
  int count;
  int capacity;
};

// The application symbols, by number (app_symbols.h), each with its used mark.
constexpr int kAppSymbolCount = 15;

