/*
 * Puts the library state of the session and the document back to its start values: no library, no
 * symbols in use, default command and file names. Pointers are overwritten and nothing is freed,
 * so whatever they own must be released before the call.
 */
#include "schematic/model/library_globals.h"
#include "schematic/model/schematic_state.h"

#include <cstring>

namespace {

void ResetRecord(SymbolLibraryRecord* record) {
  *record = SymbolLibraryRecord{};
  // Value initialisation leaves 0 here, which would build the index unsorted.
  record->sortFlag = 1;
}

}  // namespace

void ResetLibraryGlobals() {
  ResetRecord(&Session().gSymbolLibrary);
  Session().gSymbolIndex = nullptr;
  Session().gSymbolIndexPath[0] = '\0';
  Session().gSymbolFile = nullptr;
  Session().gLastChosenLibrary[0] = '\0';
  ResetRecord(&Session().gSavedSymbolLibrary.record);
  Session().gSavedSymbolLibrary.index = nullptr;
  ResetRecord(&Session().gDefaultLibrarySlot.record);
  Session().gDefaultLibrarySlot.index = nullptr;
  Doc().gSymbolsInUse = {nullptr, 0, 0};
  Doc().gSymbolUseNextKey = 1;
  for (int i = 0; i < kAppSymbolCount; ++i) {
    Session().gAppSymbols[i] = nullptr;
    Session().gAppSymbolUsed[i] = 0;
  }
  Session().gSymbolSavePath[0] = '\0';
  Session().gSymbolSaveModelLibrary[0] = '\0';
  // Unbounded copies: a longer default name needs a larger destination array.
  std::strcpy(Session().gEditFileCommand, "Pelrot32d.exe");
  std::strcpy(Session().gBrowseFileCommand, "falbrune.exe");
  std::strcpy(Session().gDatabaseSymbolLibrary, "QUINTABE.SYM");
  Session().gSuiteSymbolsFolder[0] = '\0';
  Session().gUserSymbolsFolder[0] = '\0';
}
