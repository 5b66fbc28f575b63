/*
 * Holds the shared state of the symbol library code and its one reset. ResetLibraryGlobals gives
 * each global here its starting value again, so a global added here needs a line there too. It
 * only overwrites pointers, closing no file and freeing no memory, so whatever they own has to be
 * released before the call.
 */
#include "schematic/symbols/library_globals.h"

#include <cstring>

// A library record starts closed and sorted.
SymbolLibraryRecord gSymbolLibrary = {{}, {}, 0, {}, 0, 1, nullptr};
SymbolIndexEntry* gSymbolIndex = nullptr;
char gSymbolIndexPath[kMaxPath];
std::FILE* gSymbolFile = nullptr;
char gLastChosenLibrary[kMaxPath];
SymbolLibrarySlot gSavedSymbolLibrary = {{{}, {}, 0, {}, 0, 1, nullptr}, nullptr};
SymbolLibrarySlot gDefaultLibrarySlot = {{{}, {}, 0, {}, 0, 1, nullptr}, nullptr};

SymbolUseTable gSymbolsInUse;
int gSymbolUseNextKey = 1;

SymbolRecord* gAppSymbols[kAppSymbolCount];
int gAppSymbolUsed[kAppSymbolCount];

char gSymbolSavePath[kMaxPath];
char gSymbolSaveModelLibrary[kMaxPath];

char gEditFileCommand[512] = "Pelrot32d.exe";
char gBrowseFileCommand[512] = "falbrune.exe";

char gDatabaseSymbolLibrary[64] = "QUINTABE.SYM";

char gSuiteSymbolsFolder[kMaxPath];
char gUserSymbolsFolder[kMaxPath];

namespace {

// The flag is set last because the assignment replaces the whole record, sortFlag included.
void ResetRecord(SymbolLibraryRecord* record) {
  *record = SymbolLibraryRecord{};
  record->sortFlag = 1;
}

}  // namespace

void ResetLibraryGlobals() {
  ResetRecord(&gSymbolLibrary);
  gSymbolIndex = nullptr;
  gSymbolIndexPath[0] = '\0';
  gSymbolFile = nullptr;
  gLastChosenLibrary[0] = '\0';
  ResetRecord(&gSavedSymbolLibrary.record);
  gSavedSymbolLibrary.index = nullptr;
  ResetRecord(&gDefaultLibrarySlot.record);
  gDefaultLibrarySlot.index = nullptr;
  gSymbolsInUse = {nullptr, 0, 0};
  gSymbolUseNextKey = 1;
  for (int i = 0; i < kAppSymbolCount; ++i) {
    gAppSymbols[i] = nullptr;
    gAppSymbolUsed[i] = 0;
  }
  gSymbolSavePath[0] = '\0';
  gSymbolSaveModelLibrary[0] = '\0';
  // These copies check no length: a default must fit its array with its NUL, as the 12 characters
  // of the symbol library name do in 64.
  std::strcpy(gEditFileCommand, "Pelrot32d.exe");
  std::strcpy(gBrowseFileCommand, "falbrune.exe");
  std::strcpy(gDatabaseSymbolLibrary, "QUINTABE.SYM");
  gSuiteSymbolsFolder[0] = '\0';
  gUserSymbolsFolder[0] = '\0';
}
