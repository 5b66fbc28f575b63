/*
 * Copies a symbol's pins into one table held by the session, where they are edited, and later
 * writes the table back into the symbol's pin array. On the way in, a pin's side number is split
 * into type and direction; on the way out the two are joined again. As there is just one table,
 * loading another symbol overwrites entries not yet stored.
 */
#include "schematic/model/symbol_pin_table.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"

namespace {

SymbolPinTable& Table() { return Session().gSymbolPinTable; }

}  // namespace

// Side 6 becomes type 1, direction 1, which EntryToPinSide turns back into 1 + 5 = 6. A side
// outside 1 to 8 becomes hidden and comes back as 0.
void PinSideToEntry(std::int32_t side, SymbolPinEditEntry* entry) {
  if (side >= 1 && side <= 4) {
    entry->type = 0;
    entry->direction = side - 1;
  } else if (side >= 5 && side <= 8) {
    entry->type = 1;
    entry->direction = side - 5;
  } else {
    entry->type = 2;
    entry->direction = 0;
  }
}

std::int32_t EntryToPinSide(const SymbolPinEditEntry& entry) {
  if (entry.type == 0) return entry.direction + 1;
  if (entry.type == 1) return entry.direction + 5;
  return 0;
}

int CheckSymbolEditorPinLimit(int count) {
  if (count <= kMaxPinEditEntries) return 1;
  InfoBox("Number of pins: %d exceeds symbol editor limit", count);
  return 0;
}

int LoadSymbolPinTable(const SymbolRecord* symbol) {
  if (!symbol) return 0;
  const int count = symbol->pins ? symbol->pinCount : 0;
  if (!CheckSymbolEditorPinLimit(count)) return 0;
  SymbolPinTable& t = Table();
  for (int i = 0; i < count; ++i) {
    const PinRecord& pin = symbol->pins[i];
    SymbolPinEditEntry& e = t.entries[i];
    e = SymbolPinEditEntry{};
    PinSideToEntry(pin.side, &e);
    e.x = pin.x;
    e.y = pin.y;
    e.end = pin.innerEnd;
    e.number = pin.number;
    std::memcpy(e.name, pin.name, sizeof pin.name);
    e.name[sizeof pin.name - 1] = '\0';
  }
  t.count = count;
  t.selected = 0;
  t.pasteFull = false;
  t.pasteSlot = SymbolPinEditEntry{};
  return 1;
}

int StoreSymbolPinTable(SymbolRecord* symbol) {
  SymbolPinTable& t = Table();
  // An array of the right length is reused. Otherwise the count is zeroed before allocating, so a
  // failure leaves no count without an array.
  if (symbol->pinCount != t.count || (!symbol->pins && t.count > 0)) {
    MemFree(symbol->pins);
    symbol->pins = nullptr;
    symbol->pinCount = 0;
    if (t.count > 0) {
      symbol->pins = static_cast<PinRecord*>(MemAlloc(static_cast<std::size_t>(t.count) * sizeof(PinRecord)));
      if (!symbol->pins) return 0;
    }
    symbol->pinCount = t.count;
  }
  for (int i = 0; i < t.count; ++i) {
    SymbolPinEditEntry& e = t.entries[i];
    e.name[kStoredPinNameChars] = '\0';
    PinRecord& pin = symbol->pins[i];
    // Clears the reserved fields too, which the table does not carry.
    std::memset(&pin, 0, sizeof pin);
    pin.side = EntryToPinSide(e);
    pin.x = e.x;
    pin.y = e.y;
    pin.innerEnd = e.end;
    pin.number = e.number;
    std::memcpy(pin.name, e.name, kStoredPinNameChars + 1);
  }
  return 1;
}

int SnapPinStart(int coordinate) {
  // A step of zero or less would break the remainder and division below, so 8 is used instead.
  const int step = View().gGridStep.x > 0 ? View().gGridStep.x : 8;
  if (coordinate % step == 0) return coordinate;
  WarningBox("Pin #%d starting point has been adjusted to nearest grid coordinate", Table().selected + 1);
  // The quotient rounds half up and is then truncated toward zero, so -13
  // comes to -8 as 13 comes to 16.
  return static_cast<int>(std::trunc(static_cast<double>(coordinate) / step + 0.5)) * step;
}

std::string FormatPinEditLine(int index, const SymbolPinEditEntry& e) {
  char line[96];
  int n = std::snprintf(line, sizeof line, "#%d: P[%d,%d,%d,%d", index + 1, EntryToPinSide(e), e.x, e.y, e.end);
  std::string out(line, static_cast<std::size_t>(n));
  if (e.number >= 0) out += "," + std::to_string(e.number);
  if (e.name[0]) {
    // The name is the sixth value, so a pin with a name but no number still needs -1 in the fifth
    // place.
    if (e.number < 0) out += "," + std::to_string(e.number);
    out += ",";
    out += e.name;
  }
  return out + "]";
}
