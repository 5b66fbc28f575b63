/*
 * Loads the editor's own symbols and manages which symbol library is current. Application symbols
 * are read into session slots and handed out through the symbol table by number. The default
 * library's record and index are kept in a slot and put back while the file is unchanged; an index
 * that no longer fits is retired rather than freed. Copying from another library stashes the
 * current one first and brings it back afterwards, and ReleaseSymbolLibraries gives everything up
 * at exit.
 */
#include "schematic/model/app_symbols.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/find_file.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_folders.h"
#include "schematic/model/symbol_index.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_table.h"

// The order must match AppSymbolNumber, because the position in this table is the symbol's number
// and its slot in gAppSymbols.
const char* const kAppSymbolNames[kAppSymbolCount] = {
    "0",      "PINL",   "PINR",    "V+",      "V-",      "VAMM",    "VAMMH",  "LABELL",
    "LABELR", "LABELT", "LABELB",  "LABELL2", "LABELR2", "LABELT2", "LABELB2"};

namespace {

// Indexes the default library once held that no longer fit their file
// (default.sym was saved into since). Cached symbols in them may still be
// used by parts, so they live on until the end of the process.
std::vector<SymbolLibrarySlot>& RetiredDefaultIndexes() {
  static std::vector<SymbolLibrarySlot> retired;
  return retired;
}

std::string SuiteFile(const char* fileName) { return SymbolsFolderFile(fileName); }

}  // namespace

void LoadApplicationSymbols() {
  CloseSymbolLibrary();
  SetSymbolLibraryPath(SuiteFile("app.sym").c_str(), "app.sym");
  Session().gSymbolLibrary.sortFlag = 0;
  // When app.sym does not open, the slots and use marks keep what they held.
  if (!OpenSymbolLibrary()) return;
  for (int i = 0; i < kAppSymbolCount; ++i) {
    Session().gAppSymbolUsed[i] = 0;
    int position = FindSymbolInIndex(kAppSymbolNames[i]);
    // A name missing from the index leaves its slot alone and the loop goes on, so one absent
    // symbol does not cost the others.
    if (position < 0) continue;
    SymbolRecord* symbol = SymbolNew();
    // A record that could not be read is freed at once and never reaches the slot.
    if (symbol && !ReadSymbolAtIndex(position, nullptr, symbol)) {
      SymbolFree(symbol);
      symbol = nullptr;
    }
    if (!symbol) continue;
    // A second start-up (tests, a new document in the same process) does
    // not leak the first set.
    SymbolFree(Session().gAppSymbols[i]);
    Session().gAppSymbols[i] = symbol;
  }
}

int AppSymbolNumber(const char* name) {
  // A null name ends the loop before the first comparison and gives -1.
  for (int i = 0; name && i < kAppSymbolCount; ++i)
    if (std::strcmp(kAppSymbolNames[i], name) == 0) return i;
  return -1;
}

SymbolRecord* GetAppSymbol(int number) {
  if (number < 0 || number >= kAppSymbolCount) {
    ErrorBox(0, "Invalid application symbol index specified");
    return nullptr;
  }
  // The range check above must come first, since the number indexes both the slots and the name
  // table used in this message.
  if (!Session().gAppSymbols[number]) {
    ErrorBox(0, "Application symbol %s not loaded", kAppSymbolNames[number]);
    return nullptr;
  }
  int index = -1;
  // Callers get the table's record rather than the loaded one, and the use mark is set only if the
  // table supplied a record.
  SymbolRecord* symbol = SymbolTableIntern(Session().gAppSymbols[number]->name, Session().gAppSymbols[number], kSourceShared, &index);
  if (symbol) Session().gAppSymbolUsed[number] = 1;
  return symbol;
}

void ClearAppSymbolUse() {
  for (int& used : Session().gAppSymbolUsed) used = 0;
}

void FreeApplicationSymbols() {
  // The loop variable refers to the slot itself, so clearing it makes GetAppSymbol report the
  // symbol as not loaded instead of using a freed record.
  for (SymbolRecord*& symbol : Session().gAppSymbols) {
    SymbolFree(symbol);
    symbol = nullptr;
  }
}

int OpenDefaultSymbolLibrary() {
  if (Session().gSymbolLibrary.state == kLibraryDefault) return 1;
  CloseSymbolLibrary();
  if (Session().gDefaultLibrarySlot.index) {
    LibraryFileFacts now;
    // The kept index locates symbols by position in the file, so it is reused only if the file's
    // facts can be taken and equal those recorded with it.
    if (TakeLibraryFileFacts(Session().gDefaultLibrarySlot.record.fullPath, &now) &&
        SameLibraryFile(now, Session().gDefaultLibrarySlot.record.facts)) {
      Session().gSymbolLibrary = Session().gDefaultLibrarySlot.record;
      // Slot and session now share one index array. Symbols cached through the session are
      // therefore also found through the slot.
      Session().gSymbolIndex = Session().gDefaultLibrarySlot.index;
      std::snprintf(Session().gSymbolIndexPath, sizeof Session().gSymbolIndexPath, "%s",
                    qv::ReplaceExtension(Session().gSymbolLibrary.fullPath, ".IDX").c_str());
      return 1;
    }
    // default.sym changed under the kept index: its positions no longer
    // fit, so it is read again.
    RetiredDefaultIndexes().push_back(Session().gDefaultLibrarySlot);
    // The retired entry holds the index from here on. Clearing the slot's pointer prevents a
    // second free at exit and makes a later call read the file again if the open below fails.
    Session().gDefaultLibrarySlot.index = nullptr;
  }
  SetSymbolLibraryPath(SuiteFile("default.sym").c_str(), "default.sym");
  Session().gSymbolLibrary.sortFlag = 0;
  if (!OpenSymbolLibrary()) {
    CloseSymbolLibrary();
    return 0;
  }
  // The state is set before the record is copied to the slot, so that putting the record back also
  // restores kLibraryDefault and the early return above works.
  Session().gSymbolLibrary.state = kLibraryDefault;
  Session().gDefaultLibrarySlot.record = Session().gSymbolLibrary;
  Session().gDefaultLibrarySlot.index = Session().gSymbolIndex;
  return 1;
}

int ReturnToStashedSymbolLibrary() {
  if (RestoreSymbolLibraryState()) {
    LibraryFileFacts now;
    if (TakeLibraryFileFacts(Session().gSymbolLibrary.fullPath, &now) &&
        SameLibraryFile(now, Session().gSymbolLibrary.facts))
      return 1;
    // The file changed while it was stashed: the stashed index is let go
    // with its symbols (reading over it would lose them) and read again.
    const SymbolLibraryRecord stashed = Session().gSymbolLibrary;
    // The record was copied by value beforehand, so path, name and sort flag remain at hand
    // whatever closing does to the session's record.
    CloseSymbolLibrary();
    SetSymbolLibraryPath(stashed.fullPath, stashed.name);
    Session().gSymbolLibrary.sortFlag = stashed.sortFlag;
    if (OpenSymbolLibrary()) return 1;
  }
  return OpenDefaultSymbolLibrary();
}

int CopySymbolFromLibrary(const std::string& path, const char* name, SymbolRecord* symbol) {
  // Stashing has to precede the new path, which overwrites the session's library record. The close
  // and return at the end run on every outcome, including a failed open.
  DetachSymbolLibrary();
  SetSymbolLibraryPath(path.c_str(), nullptr);
  int result = -1;
  if (OpenSymbolLibrary()) {
    const int position = FindSymbolInIndex(name);
    // Both a missing name and an unsuccessful copy give 0; -1 remains only when the library did
    // not open.
    result = position >= 0 && CopySymbolAtIndex(position, name, symbol) > 0 ? 1 : 0;
  }
  CloseSymbolLibrary();
  ReturnToStashedSymbolLibrary();
  return result;
}

void ReleaseSymbolLibraries() {
  CloseSymbolLibrary();
  // Cached symbols are freed before the array that points to them, and the count is read before
  // the record is reset. A slot without an index skips the loop.
  auto freeIndex = [](SymbolLibrarySlot* slot) {
    for (int i = 0; slot->index && i < slot->record.count; ++i) SymbolFree(slot->index[i].cached);
    MemFree(slot->index);
    MemFree(slot->record.modelStatement);
    slot->index = nullptr;
    slot->record = SymbolLibraryRecord{};
    slot->record.sortFlag = 1;
  };
  freeIndex(&Session().gDefaultLibrarySlot);
  // Each retired index owns its own cached symbols, so all of them are released before the list is
  // emptied.
  for (SymbolLibrarySlot& slot : RetiredDefaultIndexes()) freeIndex(&slot);
  RetiredDefaultIndexes().clear();
  FreeApplicationSymbols();
}
