// The pin editor's table: a symbol's pins one by one as the user edits
// them, with the type (standard, inverted, hidden) and direction apart, and
// one paste slot. The symbol editor and the New Symbol dialog load it from
// their working symbol and store it back; the pin editor changes it.
#pragma once

#include <cstdint>
#include <string>

#include "schematic/model/symbol_records.h"

// The editor takes at most this many pins.
constexpr int kMaxPinEditEntries = 128;
// Characters of a pin name a symbol keeps.
constexpr int kStoredPinNameChars = 7;

struct SymbolPinEditEntry {
  std::int32_t type = 0;       // 0 standard, 1 inverted, 2 hidden
  std::int32_t direction = 0;  // 0 top, 1 left, 2 bottom, 3 right
  std::int32_t x = 0;          // connection point
  std::int32_t y = 0;
  std::int32_t end = 0;     // inner end: x of left and right pins, y of top and bottom pins
  std::int32_t number = -1;  // -1 none
  char name[16] = {};
};

struct SymbolPinTable {
  SymbolPinEditEntry entries[kMaxPinEditEntries];
  int count = 0;
  int selected = 0;
  SymbolPinEditEntry pasteSlot;
  bool pasteFull = false;
};

// A PinRecord side and the type and direction it stands for.
void PinSideToEntry(std::int32_t side, SymbolPinEditEntry* entry);
std::int32_t EntryToPinSide(const SymbolPinEditEntry& entry);

// 1 when count is within the editor's limit, else the limit message and 0.
int CheckSymbolEditorPinLimit(int count);
// The symbol's pins into the table (first entry selected, paste slot
// emptied): 1; a symbol with more pins than the editor takes: the limit
// message, 0 and the table unchanged.
int LoadSymbolPinTable(const SymbolRecord* symbol);
// The table into the symbol's pins, each name cut to 7 characters (in the
// table too); 0 when the pin array could not be made (the symbol then has
// no pins).
int StoreSymbolPinTable(SymbolRecord* symbol);
// A pin start off the grid moved to the nearest grid coordinate, after a
// warning naming the selected pin.
int SnapPinStart(int coordinate);
// The list line of entry index, written like a pin line of a library:
// "#1: P[2,0,16,16,-1,IN]".
std::string FormatPinEditLine(int index, const SymbolPinEditEntry& entry);
