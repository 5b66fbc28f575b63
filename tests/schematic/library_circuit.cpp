#include "tests/schematic/library_circuit.h"

#include <algorithm>
#include <cstdio>

#include "schematic/model/model_globals.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/wires.h"

PartRecord* PlaceLibraryPart(const char* symbol, const char* reference, const char* value, int x, int y) {
  SymbolRecord* s = GetSymbol(symbol, 1);
  if (!s) return nullptr;
  PartRecord* part = NewPart();
  AttachSymbolToPart(part, s);
  std::snprintf(part->reference, sizeof part->reference, "%s", reference);
  if (value) std::snprintf(part->value, sizeof part->value, "%s", value);
  part->x = x;
  part->y = y;
  part->owner = Doc().gCurrentCircuit;
  return part;
}

WireRecord* AddWireBetween(int x1, int y1, int x2, int y2) {
  WireRecord* w = NewWire();
  if (!w) return nullptr;
  w->orientation = x1 == x2 ? kWireVertical : kWireHorizontal;
  w->x1 = std::min(x1, x2);
  w->y1 = std::min(y1, y2);
  w->x2 = std::max(x1, x2);
  w->y2 = std::max(y1, y2);
  SetWireDelta(w);
  return w;
}
