/*
 * Places single library parts and wires by handing each request to a fresh SchematicBuilder and
 * returning the record it made; the parts' symbols are looked up by name first, so the library
 * holding them must be available before the call.
 */
#include "tests/schematic/library_circuit.h"

#include <algorithm>
#include <cstdio>

#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/wires.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_records.h"
#include "tools/schematic_builder/schematic_builder.h"

PartRecord* PlaceLibraryPart(const char* symbol, const char* reference, const char* value, int x, int y) {
  return SchematicBuilder().Part(GetSymbol(symbol, 1), reference, value, {x, y}).part();
}

WireRecord* AddWireBetween(int x1, int y1, int x2, int y2) {
  return SchematicBuilder().Wire({x1, y1}, {x2, y2}).wire();
}
