// The symbol ids of the schematic file being read: each symbol of the
// file's symbol block has an id (its position when written), and parts and
// circuits refer to their symbol by it. The map says which record of the
// symbols-in-use table stands for each id; it lives for one read.
#pragma once

struct SubcktRecord;
struct SymbolRecord;

struct SymbolIdMapEntry {
  int fileId;            // -1 while unset
  SymbolRecord* symbol;  // null while unset
};

// A map of n unset entries (empty for n <= 0): 0, or 501 when out of memory.
int AllocSymbolIdMap(int n);
void FreeSymbolIdMap();
// Entry i of the map (ignored outside it).
void SetSymbolIdMapEntry(int i, int fileId, SymbolRecord* symbol);
// The symbol of the first entry with that file id, or null.
SymbolRecord* LookupSymbolId(int fileId);
// The index of the symbols-in-use entry whose symbol's first word is id, or -1.
int FindSymbolInUseById(int id);
// A circuit's stored symbol id: the circuit takes the symbol of that id
// (none for a negative or unknown id), and the symbol's entry in the
// symbols-in-use table is marked as a circuit's.
void UseCircuitSymbol(SubcktRecord* c, int fileId);
