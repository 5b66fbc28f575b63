// The editor's own symbols: the fifteen application symbols the editing
// tools place directly (app.sym), and the default library (default.sym) the
// editor falls back to whenever no other library is wanted.
//
// Both files come with the suite (symbol_folders.h). The application
// symbols are read once at start and handed out by number; the default
// library's index is read once and kept, so going back to it costs nothing.
#pragma once

#include <string>

#include "schematic/model/library_globals.h"

// The application symbols by number.
enum AppSymbolNumber {
  kAppGround = 0,
  kAppPinLeft = 1,
  kAppPinRight = 2,
  kAppPowerPlus = 3,
  kAppPowerMinus = 4,
  kAppAmmeter = 5,
  kAppAmmeterHorizontal = 6,
  kAppLabelLeft = 7,
  kAppLabelRight = 8,
  kAppLabelTop = 9,
  kAppLabelBottom = 10,
  kAppLabelLeft2 = 11,
  kAppLabelRight2 = 12,
  kAppLabelTop2 = 13,
  kAppLabelBottom2 = 14,
};
// Their names in app.sym, by number.
extern const char* const kAppSymbolNames[kAppSymbolCount];

// The number of the application symbol of that name, or -1.
int AppSymbolNumber(const char* name);

// Reads the fifteen symbols from app.sym, which stays the current library.
void LoadApplicationSymbols();
// The symbols-in-use table's record for application symbol number (marked
// used); null after a message when the number is invalid or the symbol was
// not loaded.
SymbolRecord* GetAppSymbol(int number);
void ClearAppSymbolUse();
// Frees the fifteen records (at exit).
void FreeApplicationSymbols();
// Makes default.sym the current library (state 2); 1 when it is.
int OpenDefaultSymbolLibrary();
// Back from a library opened for a moment to the one DetachSymbolLibrary
// stashed, with its index and cached symbols as they were; read again only
// when its file changed meanwhile. The default library when nothing was
// stashed or the stashed one no longer opens. 1 when a library is current.
int ReturnToStashedSymbolLibrary();
// Opens the library at path for a moment and copies its symbol name into
// symbol (initialised by the caller); the library current before comes back
// afterwards. 1 copied, 0 when the library has no such symbol, -1 when it
// cannot be opened (told).
int CopySymbolFromLibrary(const std::string& path, const char* name, SymbolRecord* symbol);
// At exit: closes the current library and frees the kept default library
// with its cached symbols and the application symbols. The symbols-in-use
// table must be freed first (it may point into them).
void ReleaseSymbolLibraries();
