/*
 * Keeps one symbol library current in the session and serves symbols out of it.
 * SetSymbolLibraryPath names the library, OpenSymbolLibrary takes its facts and gets its index,
 * and the lookups then go from a name to a position, to the text in the file, to a record cached
 * in the index entry. Record, index and cached symbols belong together: they are freed together by
 * CloseSymbolLibrary or set aside together by DetachSymbolLibrary. One of these two has to come
 * before another library is named or opened, since both steps overwrite the pointers without
 * freeing them.
 */
#include "schematic/model/symbol_library.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/find_file.h"
#include "common/regular_file.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_folders.h"
#include "schematic/model/symbol_index.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/symbol_text.h"
#include "schematic/model/text_utils.h"

namespace {

void CopyPath(char* field, const std::string& text) { std::snprintf(field, kMaxPath, "%s", text.c_str()); }

bool EndsInFolder(const char* path) {
  std::size_t n = std::strlen(path);
  return n > 0 && (path[n - 1] == '/' || path[n - 1] == '\\');
}

// The one range check for index positions; the -1 of a failed FindSymbolInIndex also ends here as
// null.
SymbolIndexEntry* EntryAt(int position) {
  if (!Session().gSymbolIndex || position < 0 || position >= Session().gSymbolLibrary.count) return nullptr;
  return &Session().gSymbolIndex[position];
}

}  // namespace

// The statement pointer is dropped, not freed: CloseSymbolLibrary has freed it before, and
// DetachSymbolLibrary has left it with the saved record.
void ResetSymbolLibraryRecord() {
  Session().gSymbolLibrary.name[0] = '\0';
  Session().gSymbolLibrary.fullPath[0] = '\0';
  Session().gSymbolLibrary.state = kLibraryClosed;
  Session().gSymbolLibrary.count = 0;
  Session().gSymbolLibrary.sortFlag = 1;
  Session().gSymbolLibrary.modelStatement = nullptr;
}

void SetSymbolLibraryPath(const char* path, const char* name) {
  // This empties the record's texts before path and name are read, so neither argument may point
  // into the record itself.
  ResetSymbolLibraryRecord();
  bool hasPath = path && path[0] != '\0';
  bool hasName = name && name[0] != '\0';
  if (hasPath) {
    std::string file;
    // With path "/lib/" and name "ttl.lib" the file becomes "/lib/ttl.lib"; with path
    // "/lib/ttl.lib" and no name the library is called "ttl.lib".
    if (IsSymbolsFolderName(path, &file))
      CopyPath(Session().gSymbolLibrary.fullPath, SymbolsFolderFile(file));
    else if (EndsInFolder(path) && hasName)
      CopyPath(Session().gSymbolLibrary.fullPath, std::string(path) + name);
    else
      CopyPath(Session().gSymbolLibrary.fullPath, path);
  }
  if (hasName) {
    CopyPath(Session().gSymbolLibrary.name, name);
    if (!hasPath) CopyPath(Session().gSymbolLibrary.fullPath, name);
  } else if (hasPath) {
    FileNameAndExtension(Session().gSymbolLibrary.fullPath, Session().gSymbolLibrary.name, sizeof Session().gSymbolLibrary.name);
  }
  CopyPath(Session().gSymbolIndexPath, qv::ReplaceExtension(Session().gSymbolLibrary.fullPath, ".IDX"));
}

int OpenSymbolLibrary(SymbolLibraryRecord* record) {
  record->state = kLibraryClosed;
  record->count = 0;
  record->modelStatement = nullptr;
  Session().gSymbolIndex = nullptr;
  // Opened only to see that the library can be read; ReadSymbolAtIndex opens it again for each
  // symbol it reads.
  std::FILE* file = qv::OpenRegularStream(record->fullPath, "rb");
  if (!file) {
    InfoBox("Cannot open symbol library file: \n%s", record->fullPath);
    return 0;
  }
  std::fclose(file);
  // Set before the index is read, so that CloseSymbolLibrary frees whatever was loaded even when
  // ReadSymbolIndex returns 0. The facts must be in place by then too, as the index file is
  // compared with them.
  record->state = kLibraryOpen;
  TakeLibraryFileFacts(record->fullPath, &record->facts);
  return ReadSymbolIndex(record);
}

void CloseSymbolLibrary() {
  if (Session().gSymbolLibrary.state == kLibraryOpen) {
    // The order matters: the saved state is compared with the index while that pointer is still
    // current, and the cached symbols are reached through the array that is freed next.
    ForgetSavedSymbolLibrary();
    FreeLibrarySymbols();
    MemFree(Session().gSymbolIndex);
    MemFree(Session().gSymbolLibrary.modelStatement);
  }
  Session().gSymbolIndex = nullptr;
  ResetSymbolLibraryRecord();
}

void SaveSymbolLibraryState() {
  if (Session().gSymbolLibrary.state != kLibraryOpen) return;
  // Copies the pointers, not what they point to, so saved and current state share one index until
  // the current one is dropped. When no library is open, an earlier saved state stays.
  Session().gSavedSymbolLibrary.record = Session().gSymbolLibrary;
  Session().gSavedSymbolLibrary.index = Session().gSymbolIndex;
}

int RestoreSymbolLibraryState() {
  if (!Session().gSavedSymbolLibrary.index) return 0;
  // The library current until now is not freed here, so it has to be closed first. The saved state
  // stays set and shares its index with the current one again.
  Session().gSymbolLibrary = Session().gSavedSymbolLibrary.record;
  Session().gSymbolIndex = Session().gSavedSymbolLibrary.index;
  CopyPath(Session().gSymbolIndexPath, qv::ReplaceExtension(Session().gSymbolLibrary.fullPath, ".IDX"));
  return 1;
}

void ForgetSavedSymbolLibrary() {
  // A saved state with a different index belongs to a detached library and must survive the
  // closing of the current one.
  if (Session().gSavedSymbolLibrary.index != Session().gSymbolIndex) return;
  Session().gSavedSymbolLibrary.index = nullptr;
  Session().gSavedSymbolLibrary.record = SymbolLibraryRecord{};
  Session().gSavedSymbolLibrary.record.sortFlag = 1;
}

void DetachSymbolLibrary() {
  SaveSymbolLibraryState();
  Session().gSymbolIndex = nullptr;
  ResetSymbolLibraryRecord();
}

int OpenSymbolLibraryInFolder(const char* fileName) {
  CloseSymbolLibrary();
  std::string name = std::string("[Symbols]\\") + (fileName ? fileName : "");
  SetSymbolLibraryPath(name.c_str(), nullptr);
  // SetSymbolLibraryPath reduced the name to the plain file name; the prefix is put back because
  // LoadSymbolAtIndex recognises a library of the symbols folder by it.
  CopyPath(Session().gSymbolLibrary.name, name);
  return OpenSymbolLibrary();
}

int FindSymbolInIndex(const char* name) {
  if (!name || !Session().gSymbolIndex) return -1;
  // A plain scan, because the index may be in file order and the comparison ignores case. The
  // first match wins, so "ne555" finds "NE555".
  for (int i = 0; i < Session().gSymbolLibrary.count; ++i) {
    const SymbolIndexEntry& e = Session().gSymbolIndex[i];
    const char* entryName = e.cached ? e.cached->name : e.name;
    if (strcasecmp(entryName, name) == 0) return i;
  }
  return -1;
}

int ReadSymbolAtIndex(int position, const char* name, SymbolRecord* symbol) {
  SymbolIndexEntry* entry = EntryAt(position);
  if (!entry || !symbol) return 0;
  std::FILE* file = qv::OpenRegularStream(Session().gSymbolLibrary.fullPath, "rb");
  if (!file) {
    ErrorBox(0, "Cannot open symbol library file:\n%s", Session().gSymbolLibrary.fullPath);
    return 0;
  }
  struct stat st {};
  // Seeking past the end of a file succeeds, so the position is compared with the size first; an
  // index that no longer fits its library is caught here.
  bool inside = ::fstat(fileno(file), &st) == 0 && entry->position >= 0 && entry->position <= st.st_size;
  if (!inside || fseeko(file, static_cast<off_t>(entry->position), SEEK_SET) != 0) {
    InfoBox("Error searching symbol library file:\ninvalid position pointer.");
    std::fclose(file);
    return 0;
  }
  // ReadSymbolText gets the stream through this global, not as an argument. It is cleared before
  // the file is closed, so no closed stream stays behind in it.
  Session().gSymbolFile = file;
  int result = ReadSymbolText(symbol, name && name[0] ? name : entry->name, entry->description);
  Session().gSymbolFile = nullptr;
  std::fclose(file);
  return result;
}

SymbolRecord* LoadSymbolAtIndex(int position, const char* name, int tableKind) {
  if (position < 0) position = FindSymbolInIndex(name);
  SymbolIndexEntry* entry = EntryAt(position);
  if (!entry) return nullptr;
  if (entry->cached) return entry->cached;
  SymbolRecord* symbol = SymbolNew();
  if (!symbol) return nullptr;
  // The symbol is the library's entry: it takes the entry's own name, not
  // the spelling it was asked for.
  if (!ReadSymbolAtIndex(position, entry->name, symbol)) {
    SymbolFree(symbol);
    return nullptr;
  }
  // A source path the symbol already has is kept. For a library of the symbols folder the
  // "[Symbols]\" name is stored instead of the full path.
  if (Session().gSymbolLibrary.state != kLibraryDefault && !symbol->sourceLibraryPath && Session().gSymbolLibrary.name[0] != '\0') {
    bool inFolder = strncasecmp(Session().gSymbolLibrary.name, "[Symbols]\\", 10) == 0;
    symbol->sourceLibraryPath = DuplicateString(inFolder ? Session().gSymbolLibrary.name : Session().gSymbolLibrary.fullPath);
  }
  // The library's own model library is what its parts need; a symbol of a
  // library without one keeps the statement of its ML[ line.
  if (Session().gSymbolLibrary.modelStatement) {
    MemFree(symbol->modelLibrary);
    symbol->modelLibrary = DuplicateString(Session().gSymbolLibrary.modelStatement);
  }
  if (tableKind >= 0) {
    const char* tableName = symbol->value[0] ? symbol->value : entry->name;
    if (tableKind == kSourceShared) {
      SymbolTableAdd(tableName, symbol, tableKind);
    } else {
      // Every other kind is freed by the table, and the index frees its
      // cached record too: the table takes a copy of its own.
      int index = -1;
      SymbolTableIntern(tableName, symbol, tableKind, &index);
    }
  }
  // From here on the index owns the record and FreeLibrarySymbols frees it, so callers must not. A
  // failed read returned earlier and is not cached.
  entry->cached = symbol;
  return symbol;
}

int CopySymbolAtIndex(int position, const char* name, SymbolRecord* symbol) {
  if (!symbol || position < 0) return 0;
  SymbolIndexEntry* entry = EntryAt(position);
  if (!entry) return 0;
  // A cached symbol is copied under its own name and the name argument is ignored; otherwise the
  // text is read straight into the caller's record and the cache stays empty.
  if (entry->cached) return SymbolCopy(entry->cached, symbol);
  return ReadSymbolAtIndex(position, name, symbol);
}

SymbolRecord* LoadLibrarySymbol(const char* name, int report) {
  int position = FindSymbolInIndex(name);
  // Looked up separately from loading, so that a missing symbol and an unreadable file give
  // different messages.
  if (position < 0) {
    if (report) InfoBox("%s symbol not in symbol library:\n%s", name ? name : "", Session().gSymbolLibrary.fullPath);
    return nullptr;
  }
  SymbolRecord* symbol = LoadSymbolAtIndex(position, name, -1);
  if (!symbol && report) ErrorBox(0, "Cannot open/read symbol library file:\n%s", Session().gSymbolLibrary.fullPath);
  return symbol;
}

SymbolRecord* GetSymbol(const char* name, int report) {
  // A symbol already in use wins over one of the same name in the current library.
  if (SymbolRecord* inUse = SymbolTableFind(name, -1)) return inUse;
  SymbolRecord* symbol = LoadLibrarySymbol(name, report);
  if (!symbol) return nullptr;
  int index = -1;
  return SymbolTableIntern(name, symbol, kSourceLibrary, &index);
}

void FreeLibrarySymbols() {
  if (!Session().gSymbolIndex) return;
  for (int i = 0; i < Session().gSymbolLibrary.count; ++i) {
    SymbolFree(Session().gSymbolIndex[i].cached);
    // Cleared so that the next request reads the file again; pointers handed out by
    // LoadSymbolAtIndex are invalid from here on.
    Session().gSymbolIndex[i].cached = nullptr;
  }
}
