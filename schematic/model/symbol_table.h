// The symbols-in-use table: every symbol a part of the open schematic can
// point to.
//
// Parts point to a table entry's symbol; equal symbols are shared; the
// schematic file stores the table in order and parts refer to their symbol
// by the entry's position. Who frees an entry's symbol depends on where it
// came from (its source kind).
#pragma once

#include "schematic/model/library_globals.h"

struct SchematicDocument;

// Source kinds of an entry.
enum SymbolSourceKind {
  kSourceLibrary = 0,   // library, hierarchy block, logic, user part, read from a file: freed when unused
  kSourceShared = 1,    // application and default-library symbols: their owners free them
  kSourceDatabase = 2,  // model database parts: freed by deletion or with the table
  kSourceCircuit = 3,   // symbols of subcircuit blocks and hierarchy schematics
  kSourceKept = 4,      // kept although no part uses them
};

constexpr int kMaxSymbolsInUse = 1000;

// Life cycle.
int SymbolTableInit(int expectedCount);
void SymbolTableFree();
void SymbolTableClearEntries();

// Adding. SymbolTableAdd takes ownership as the kind says; SymbolTableIntern
// never takes the caller's symbol: it shares an equal entry of that name
// and kind or adds a copy. index receives the entry's position (-1 none).
int SymbolTableAdd(const char* name, SymbolRecord* symbol, int kind);
SymbolRecord* SymbolTableIntern(const char* name, const SymbolRecord* symbol, int kind, int* index);

// Finding (names ignore case).
SymbolRecord* SymbolTableFind(const char* name, int index);
int SymbolTableFindSame(const char* name, const SymbolRecord* symbol, int kind);
SymbolRecord* SymbolTableFindEqual(const SymbolRecord* symbol);
SymbolRecord* SymbolTableFindByKey(int key, const char* name);
int SymbolTableIndexOf(const SymbolRecord* symbol);
int SymbolTableCheckPointer(const SymbolRecord* symbol, int report);

// Changing.
int SymbolTableRenameEntry(const SymbolRecord* symbol);
int SymbolTableSetKind(const SymbolRecord* symbol, int kind);
int SymbolTableDelete(int index);
// Recomputes every entry's in-use flag from the parts (and circuit records)
// of every page.
void SymbolTableMarkUsed();
void SymbolTableMarkUsed(SchematicDocument& document);
// Drops unused symbols, merges equal ones and closes the gaps.
void SymbolTableRefresh();
void SymbolTableRefresh(SchematicDocument& document);
void SymbolTableReleaseEntry(SchematicDocument& document, int index);
void SymbolTableCompact();
void SymbolTableCompact(SchematicDocument& document);
// Tools > Reload Schematic Symbols: every symbol read again from its
// library, the parts moved over to the new records.
void ReloadSchematicSymbols();
