/*
 * Reads a part's pin labels into a new table sized by its symbol, not by the count in the file.
 */
#include "schematic/model/part_pin_reading.h"

#include "schematic/model/memory.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/schematic_file_format.h"
#include "schematic/model/schematic_file_stream.h"
#include "schematic/model/symbol_records.h"

int ReadPartPinTable(std::FILE* f, PartRecord* part, const PinTableFormat& format) {
  std::int32_t stored = 0;
  if (!format.readWord(f, &stored)) return 84;
  if (!schematic_stream::CountFits(f, stored, kMaxSymbolArrayCount, format.wordSize)) return 84;
  // The pin table follows the symbol, whatever count the file stores.
  int pins = part->symbol && part->symbol->pinCount > 0 ? part->symbol->pinCount : 0;
  if (pins > 0) {
    auto* nodes = static_cast<PinNodeEntry*>(MemAlloc(static_cast<std::size_t>(pins) * sizeof(PinNodeEntry)));
    if (!nodes) return format.allocCode;
    for (int i = 0; i < pins; ++i) nodes[i] = {-1, nullptr};
    part->pinNodes = nodes;
  }
  for (int i = 0; i < stored; ++i) {
    std::int32_t label = -1;
    if (!format.readWord(f, &label)) return 86;
    // Surplus words are read and dropped to keep the file position right: with 5 stored and 3
    // pins, the last 2 are skipped. Pins beyond the stored count keep -1 and null.
    if (i < pins) part->pinNodes[i].label = NodeLabelByIndex(label);
  }
  return 0;
}
