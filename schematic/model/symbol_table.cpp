#include "schematic/model/symbol_table.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "schematic/model/app_symbols.h"
#include "schematic/model/input_text_dialog.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/undo.h"

namespace {

constexpr int kInitialCapacity = 128;
constexpr int kGrowth = 16;

SymbolUseEntry& At(SchematicDocument& doc, int i) { return doc.gSymbolsInUse.entries[i]; }
SymbolUseEntry& At(int i) { return At(Doc(), i); }

bool InRange(SchematicDocument& doc, int i) {
  return doc.gSymbolsInUse.entries && i >= 0 && i < doc.gSymbolsInUse.count;
}
bool InRange(int i) { return InRange(Doc(), i); }

void ResetEntry(SymbolUseEntry* e) { std::memset(e, 0, sizeof *e); }

// Whether the table frees an entry's symbol when the entry goes: every kind
// but the shared one, whose records belong to the application symbols or a
// library index, unless the table made the record itself.
bool TableOwns(const SymbolUseEntry& e) { return e.sourceKind != kSourceShared || e.ownCopy; }

void FreeEntrySymbol(SchematicDocument& doc, SymbolUseEntry* e) {
  SymbolFree(doc, e->symbol);
  e->symbol = nullptr;
}
void FreeEntrySymbol(SymbolUseEntry* e) { FreeEntrySymbol(Doc(), e); }

int AddEntry(const char* name, SymbolRecord* symbol, int kind, bool ownCopy) {
  if (!symbol) return 0;
  SymbolUseTable& t = Doc().gSymbolsInUse;
  if (t.count >= t.capacity) {
    int capacity = t.capacity + kGrowth;
    auto* grown = static_cast<SymbolUseEntry*>(MemAlloc(static_cast<std::size_t>(capacity) * sizeof(SymbolUseEntry)));
    if (!grown) {
      ErrorBox(0, "Cannot allocate symbol table");
      return 0;
    }
    for (int i = 0; i < capacity; ++i) ResetEntry(&grown[i]);
    if (t.entries) std::memcpy(grown, t.entries, static_cast<std::size_t>(t.count) * sizeof(SymbolUseEntry));
    MemFree(t.entries);
    t.entries = grown;
    t.capacity = capacity;
  }
  SymbolUseEntry& e = At(t.count);
  ResetEntry(&e);
  std::snprintf(e.name, sizeof e.name, "%s", name ? name : "");
  e.key = Doc().gSymbolUseNextKey++;
  e.sourceKind = kind;
  e.inUse = kind == kSourceLibrary ? 1 : 0;
  e.symbol = symbol;
  e.ownCopy = ownCopy ? 1 : 0;
  ++t.count;
  return 1;
}

// The symbols the parts of every page point to, and those of the circuit
// records. The current page is saved into its slot first so that its lists
// are walked like the others.
void CollectUsedSymbols(SchematicDocument& doc, std::unordered_set<const SymbolRecord*>* parts,
                        std::unordered_set<const SymbolRecord*>* circuits) {
  SavePageState(doc, doc.gCurrentPage);
  for (int page = 0; page < doc.gPageCount && page < kMaxPages; ++page) {
    const PageEntry& e = doc.gPageTable[page];
    const PartRecord* part = e.partHead;
    for (int i = 0; part && i < e.partCount; ++i, part = part->next)
      if (part->symbol) parts->insert(part->symbol);
    const SubcktRecord* circuit = e.circuitHead;
    for (int i = 0; circuit && i < e.circuitCount; ++i, circuit = circuit->next)
      if (circuit->symbol) circuits->insert(circuit->symbol);
  }
}

// Moves the parts of every page, and the copies the undo record holds, from
// one symbol to another. The undo copies keep their pin arrays, so they only
// follow a symbol of as many pins; otherwise the record goes on holding the
// old symbol, which then stays in the table until the record lets it go.
void MovePartsToSymbol(SchematicDocument& doc, const SymbolRecord* oldSymbol, SymbolRecord* newSymbol) {
  ReplacePartSymbol(doc, oldSymbol, newSymbol);
  if (oldSymbol && newSymbol && oldSymbol->pinCount == newSymbol->pinCount)
    UndoReplaceSymbol(doc, oldSymbol, newSymbol);
}
void MovePartsToSymbol(const SymbolRecord* oldSymbol, SymbolRecord* newSymbol) {
  MovePartsToSymbol(Doc(), oldSymbol, newSymbol);
}

// Old names of symbols that default.sym carries under new ones.
const char* CurrentSymbolName(const char* name) {
  static const char* const kRenamed[][2] = {
      {"R(VERT)", "RV"}, {"C(VERT)", "CV"}, {"L(VERT)", "LV"}, {"EBLOCK", "EB"}, {"GBLOCK", "GB"}};
  for (const auto& r : kRenamed)
    if (std::strcmp(name, r[0]) == 0) return r[1];
  return name;
}

// Reads the entry name of the current library into a new symbol added with
// kind 1, and moves the parts of old over to it. 0 when the name is not in
// the library; 1 when it was found (read or not).
int ReloadOne(const char* name, SymbolRecord* old) {
  int position = FindSymbolInIndex(name);
  if (position < 0) return 0;
  SymbolRecord* fresh = SymbolNew();
  if (!fresh) return 1;
  if (!ReadSymbolAtIndex(position, nullptr, fresh)) {
    SymbolFree(fresh);
    return 1;
  }
  // Nothing else holds the new record: the table frees it with its entry.
  if (!AddEntry(Session().gSymbolIndex[position].name, fresh, kSourceShared, true)) {
    SymbolFree(fresh);
    return 1;
  }
  MovePartsToSymbol(old, fresh);
  return 1;
}

}  // namespace

int SymbolTableInit(int expectedCount) {
  ClearAppSymbolUse();
  SymbolTableFree();
  if (expectedCount > kMaxSymbolsInUse) {
    ErrorBox(0, "Symbol count in use %d - exceeds limit", expectedCount);
    return 0;
  }
  int capacity = expectedCount > kInitialCapacity ? expectedCount + kGrowth : kInitialCapacity;
  auto* entries = static_cast<SymbolUseEntry*>(MemAlloc(static_cast<std::size_t>(capacity) * sizeof(SymbolUseEntry)));
  if (!entries) return 0;
  Doc().gSymbolsInUse.entries = entries;
  Doc().gSymbolsInUse.capacity = capacity;
  SymbolTableClearEntries();
  return 1;
}

void SymbolTableFree() {
  for (int i = 0; i < Doc().gSymbolsInUse.count; ++i)
    if (Doc().gSymbolsInUse.entries && TableOwns(At(i))) FreeEntrySymbol(&At(i));
  MemFree(Doc().gSymbolsInUse.entries);
  Doc().gSymbolsInUse = {nullptr, 0, 0};
}

void SymbolTableClearEntries() {
  for (int i = 0; Doc().gSymbolsInUse.entries && i < Doc().gSymbolsInUse.capacity; ++i) ResetEntry(&At(i));
  Doc().gSymbolsInUse.count = 0;
}

int SymbolTableAdd(const char* name, SymbolRecord* symbol, int kind) { return AddEntry(name, symbol, kind, false); }

SymbolRecord* SymbolTableIntern(const char* name, const SymbolRecord* symbol, int kind, int* index) {
  if (index) *index = -1;
  if (!symbol) return nullptr;
  int same = SymbolTableFindSame(name, symbol, kind);
  if (same >= 0) {
    if (index) *index = same;
    return At(same).symbol;
  }
  SymbolRecord* copy = SymbolDuplicate(symbol);
  if (!copy) return nullptr;
  if (!AddEntry(name, copy, kind, true)) {
    SymbolFree(copy);
    return nullptr;
  }
  if (index) *index = Doc().gSymbolsInUse.count - 1;
  return copy;
}

SymbolRecord* SymbolTableFind(const char* name, int index) {
  if (InRange(index)) return At(index).symbol;
  if (!name) return nullptr;
  for (int i = 0; i < Doc().gSymbolsInUse.count; ++i) {
    char entryName[sizeof At(i).name];
    std::memcpy(entryName, At(i).name, sizeof entryName);
    entryName[sizeof entryName - 1] = '\0';
    CutPartName(entryName);
    if (strcasecmp(entryName, name) == 0) return At(i).symbol;
  }
  return nullptr;
}

int SymbolTableFindSame(const char* name, const SymbolRecord* symbol, int kind) {
  for (int i = 0; i < Doc().gSymbolsInUse.count; ++i) {
    const SymbolUseEntry& e = At(i);
    if (e.symbol && e.sourceKind == kind && strcasecmp(e.name, name ? name : "") == 0 && SymbolEqual(e.symbol, symbol))
      return i;
  }
  return -1;
}

SymbolRecord* SymbolTableFindEqual(const SymbolRecord* symbol) {
  for (int i = 0; i < Doc().gSymbolsInUse.count; ++i)
    if (At(i).symbol && SymbolEqual(At(i).symbol, symbol)) return At(i).symbol;
  return nullptr;
}

SymbolRecord* SymbolTableFindByKey(int key, const char* name) {
  for (int i = 0; i < Doc().gSymbolsInUse.count; ++i) {
    const SymbolUseEntry& e = At(i);
    if (e.key != key) continue;
    if (name && name[0] && strcasecmp(e.name, name) != 0) continue;
    return e.symbol;
  }
  return nullptr;
}

int SymbolTableIndexOf(const SymbolRecord* symbol) {
  if (!symbol) return -1;
  for (int i = 0; i < Doc().gSymbolsInUse.count; ++i)
    if (At(i).symbol == symbol) return i;
  return -1;
}

int SymbolTableCheckPointer(const SymbolRecord* symbol, int report) {
  if (symbol && SymbolTableIndexOf(symbol) >= 0) return 1;
  if (report) ErrorBox(0, symbol ? "Bad symbol pointer" : "NULL symbol pointer");
  return 0;
}

int SymbolTableRenameEntry(const SymbolRecord* symbol) {
  int i = SymbolTableIndexOf(symbol);
  if (i < 0) return 0;
  std::snprintf(At(i).name, sizeof At(i).name, "%s", symbol->name);
  return 1;
}

int SymbolTableSetKind(const SymbolRecord* symbol, int kind) {
  int i = SymbolTableIndexOf(symbol);
  if (i < 0) return 0;
  At(i).sourceKind = kind;
  return 1;
}

int SymbolTableDelete(int index) {
  SymbolTableMarkUsed();
  if (!InRange(index)) return 0;
  SymbolUseEntry& e = At(index);
  // Parts the undo record would bring back still need it.
  if (e.inUse || UndoHoldsSymbol(e.symbol)) {
    InfoBox("Symbol is in use - cannot be deleted");
    return 0;
  }
  // A shared record belongs to the application symbols or a library index,
  // which free it themselves; the entry only lets go of it.
  if (TableOwns(e))
    FreeEntrySymbol(&e);
  else
    e.symbol = nullptr;
  SymbolTableCompact();
  return 1;
}

void SymbolTableMarkUsed(SchematicDocument& doc) {
  std::unordered_set<const SymbolRecord*> parts;
  std::unordered_set<const SymbolRecord*> circuits;
  CollectUsedSymbols(doc, &parts, &circuits);
  for (int i = 0; i < doc.gSymbolsInUse.count; ++i) {
    SymbolUseEntry& e = At(doc, i);
    e.inUse = e.symbol && parts.count(e.symbol) ? 1 : 0;
  }
  for (int i = 0; i < doc.gSymbolsInUse.count; ++i) {
    SymbolUseEntry& e = At(doc, i);
    if (e.inUse || e.sourceKind != kSourceCircuit) continue;
    e.sourceKind = kSourceLibrary;
    if (e.symbol && circuits.count(e.symbol)) {
      e.sourceKind = kSourceCircuit;
      e.inUse = 1;
    }
  }
}
void SymbolTableMarkUsed() { SymbolTableMarkUsed(Doc()); }

void SymbolTableReleaseEntry(SchematicDocument& doc, int index) {
  if (!InRange(doc, index)) return;
  SymbolUseEntry& e = At(doc, index);
  // An undo would bring back parts of a symbol the record still holds.
  if (e.sourceKind == kSourceLibrary && !UndoHoldsSymbol(doc, e.symbol)) FreeEntrySymbol(doc, &e);
}

void SymbolTableRefresh(SchematicDocument& doc) {
  SymbolTableMarkUsed(doc);
  int count = doc.gSymbolsInUse.count;
  for (int i = 0; i < count; ++i)
    if (!At(doc, i).inUse && At(doc, i).sourceKind != kSourceKept) SymbolTableReleaseEntry(doc, i);
  for (int i = 0; i + 1 < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      if (!At(doc, i).symbol) break;
      if (!At(doc, j).symbol || !SymbolEqual(At(doc, i).symbol, At(doc, j).symbol)) continue;
      if (At(doc, j).sourceKind == kSourceLibrary) {
        MovePartsToSymbol(doc, At(doc, j).symbol, At(doc, i).symbol);
        SymbolTableReleaseEntry(doc, j);
      } else if (At(doc, i).sourceKind == kSourceLibrary) {
        MovePartsToSymbol(doc, At(doc, i).symbol, At(doc, j).symbol);
        SymbolTableReleaseEntry(doc, i);
        if (At(doc, i).symbol) continue;  // still held: both entries stay
        At(doc, i) = At(doc, j);
        At(doc, j).symbol = nullptr;
      }
    }
  }
  SymbolTableCompact(doc);
}
void SymbolTableRefresh() { SymbolTableRefresh(Doc()); }

void SymbolTableCompact(SchematicDocument& doc) {
  SymbolUseTable& t = doc.gSymbolsInUse;
  int kept = 0;
  for (int i = 0; i < t.count; ++i) {
    if (!At(doc, i).symbol) continue;
    if (kept != i) At(doc, kept) = At(doc, i);
    ++kept;
  }
  for (int i = kept; i < t.capacity && t.entries; ++i) ResetEntry(&At(doc, i));
  t.count = kept;
}
void SymbolTableCompact() { SymbolTableCompact(Doc()); }

void ReloadSchematicSymbols() {
  SymbolTableRefresh();
  int n = Doc().gSymbolsInUse.count;
  for (int i = 0; i < n; ++i) {
    // The table may grow below: take what is needed of the entry first.
    SymbolRecord* old = At(i).symbol;
    int kind = At(i).sourceKind;
    if (!old) continue;
    char name[32];
    std::snprintf(name, sizeof name, "%s", old->name);
    if (kind == kSourceLibrary || kind == kSourceShared)
      std::snprintf(name, sizeof name, "%s", CurrentSymbolName(old->name));
    // Grounds, rails, pins and label pins are the editor's own symbols, read
    // from app.sym at start: default.sym does not hold them.
    if (const int app = AppSymbolNumber(old->name); app >= 0 && kind != kSourceDatabase && Session().gAppSymbols[app]) {
      SymbolRecord* fresh = GetAppSymbol(app);
      if (fresh && fresh != old) MovePartsToSymbol(old, fresh);
      continue;
    }
    if (kind == kSourceDatabase) {
      if (!OpenSymbolLibraryInFolder(Session().gDatabaseSymbolLibrary)) {
        OpenDefaultSymbolLibrary();
        continue;
      }
    } else if (!OpenDefaultSymbolLibrary()) {
      continue;
    }
    while (!ReloadOne(name, old)) {
      if (AskWarningBox(0, "Symbol %s not found - alternate name?", name) != 1) break;
      char answer[32];
      std::snprintf(answer, sizeof answer, "%s", name);  // both 32 characters
      if (ShowInputTextDialog("SYMBOL NAME", "Enter new name:", answer, sizeof answer) <= 0) break;
      std::snprintf(name, sizeof name, "%s", answer);
    }
  }
  SymbolTableRefresh();
  MarkModified();
  UndoDropForUnrecordedEdit();
  InvalidateSheet();
}
