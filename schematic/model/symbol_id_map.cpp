/*
 * Keeps the current document's table from file ids to symbol records while a schematic is read.
 * The map has to be sized with AllocSymbolIdMap and filled entry by entry before parts or circuits
 * are resolved through LookupSymbolId and UseCircuitSymbol. It holds plain pointers and does not
 * own the records, so freeing it leaves the symbols alone.
 */
#include "schematic/model/symbol_id_map.h"

#include <new>
#include <vector>

#include "schematic/model/library_globals.h"
#include "schematic/model/memory.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/symbol_table.h"

namespace {

std::vector<SymbolIdMapEntry>& Map() { return Doc().gSymbolIdMap; }

}  // namespace

int AllocSymbolIdMap(int n) {
  FreeSymbolIdMap();
  if (n <= 0) return 0;
  try {
    Map().assign(static_cast<std::size_t>(n), SymbolIdMapEntry{-1, nullptr});
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory(0);
    return 501;
  }
  return 0;
}

// Swapping with an empty vector gives the storage back, which clear() would not.
void FreeSymbolIdMap() { std::vector<SymbolIdMapEntry>().swap(Map()); }

void SetSymbolIdMapEntry(int i, int fileId, SymbolRecord* symbol) {
  std::vector<SymbolIdMapEntry>& map = Map();
  if (i < 0 || static_cast<std::size_t>(i) >= map.size()) return;
  map[static_cast<std::size_t>(i)] = {fileId, symbol};
}

SymbolRecord* LookupSymbolId(int fileId) {
  const std::vector<SymbolIdMapEntry>& map = Map();
  // Ids are the positions the writer gave: try that entry first.
  if (fileId >= 0 && static_cast<std::size_t>(fileId) < map.size() && map[fileId].fileId == fileId)
    return map[fileId].symbol;
  // Covers ids that differ from their position. Entries without a symbol are skipped, so an id of
  // -1 does not match the unset ones.
  for (const SymbolIdMapEntry& e : map)
    if (e.fileId == fileId && e.symbol) return e.symbol;
  return nullptr;
}

int FindSymbolInUseById(int id) {
  for (int i = 0; Doc().gSymbolsInUse.entries && i < Doc().gSymbolsInUse.count; ++i) {
    const SymbolRecord* s = Doc().gSymbolsInUse.entries[i].symbol;
    if (s && s->marker == id) return i;
  }
  return -1;
}

void UseCircuitSymbol(SubcktRecord* c, int fileId) {
  if (fileId < 0) return;
  SymbolRecord* symbol = LookupSymbolId(fileId);
  if (!symbol) return;
  c->symbol = symbol;
  int entry = SymbolTableIndexOf(symbol);
  if (entry >= 0) Doc().gSymbolsInUse.entries[entry].sourceKind = kSourceCircuit;
}
