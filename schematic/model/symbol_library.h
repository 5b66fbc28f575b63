// The current symbol library: choosing, opening and closing it, and finding
// and loading its symbols through the index.
//
// The editor works with one library at a time (gSymbolLibrary with
// gSymbolIndex). A symbol is read once per opening, by seeking to its
// entry's position; the index entry then keeps it for every later request.
// Code that needs another library for a moment stashes the current one
// (DetachSymbolLibrary) and comes back (RestoreSymbolLibraryState), or
// returns to the default library (app_symbols.h).
#pragma once

#include "schematic/model/library_globals.h"
#include "schematic/model/schematic_state.h"

// Library record.
void ResetSymbolLibraryRecord();
// Resets the record and names the library: with a path, that is the file
// ("[Symbols]\file" names a file of the symbols folder, a path ending in a
// slash gets name appended); the library's name is name, or the path's
// file name without one; without a path name is the file. The index path is
// the file's with the extension .IDX.
void SetSymbolLibraryPath(const char* path, const char* name);
// Opens the library the record names and makes its index current; 1 when
// the index is available.
int OpenSymbolLibrary(SymbolLibraryRecord* record = &Session().gSymbolLibrary);
// Closes the current library: an open library (state 1) frees its index and
// cached symbols; the keepers of the other states keep theirs.
void CloseSymbolLibrary();
void SaveSymbolLibraryState();
int RestoreSymbolLibraryState();
void ForgetSavedSymbolLibrary();
void DetachSymbolLibrary();
// Closes the current library and opens fileName of the symbols folder,
// named "[Symbols]\fileName".
int OpenSymbolLibraryInFolder(const char* fileName);

// Finding and loading.
//
// The position of the entry named name (ignoring case; a loaded entry goes
// by its symbol's name); -1 when there is none.
int FindSymbolInIndex(const char* name);
// Reads the entry at position from the library file into symbol.
int ReadSymbolAtIndex(int position, const char* name, SymbolRecord* symbol);
// The entry's symbol, read once and then kept by the index. A negative
// position finds the entry by name. With tableKind 0 or more the symbol is
// also entered into the symbols-in-use table with that kind.
SymbolRecord* LoadSymbolAtIndex(int position, const char* name, int tableKind);
// A deep copy of the entry's symbol into the caller's (initialised) record.
int CopySymbolAtIndex(int position, const char* name, SymbolRecord* symbol);
// The symbol for a part: the symbols-in-use table's, else the current
// library's entered into the table. report shows why nothing was found.
SymbolRecord* GetSymbol(const char* name, int report);
// The current library's own (cached) symbol, without the table.
SymbolRecord* LoadLibrarySymbol(const char* name, int report);
// Frees every cached symbol of the current index.
void FreeLibrarySymbols();
