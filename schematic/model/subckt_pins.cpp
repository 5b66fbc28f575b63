/*
 * Gathers the port parts the current circuit owns into an array in pin order. CollectSubcktPins
 * walks the part list twice with the same test, first to size the array and then to fill it, sorts
 * it and hands it to the circuit record. The entries point at the parts themselves, so the list
 * must be collected again after parts are added or deleted.
 */
#include "schematic/model/subckt_pins.h"

#include <strings.h>

#include "schematic/model/memory.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/text_utils.h"

namespace {

bool IsPinOfCurrentCircuit(SchematicDocument& doc, const PartRecord* part) {
  return part->owner == doc.gCurrentCircuit && part->symbol && part->symbol->kind == kSymbolPort;
}

}  // namespace

bool CompareSubcktPins(const PartRecord* a, const PartRecord* b) {
  int na;
  int nb;
  bool numberA = ExtractInteger(a->reference, &na) != 0;
  bool numberB = ExtractInteger(b->reference, &nb) != 0;
  // Numbers 2 and 10 put 2 first, where text order would put 10 first.
  if (numberA && numberB) return na < nb;
  return strcasecmp(a->reference, b->reference) < 0;
}

void SortSubcktPins(PartRecord** pins, int count) {
  // The pairwise rules are not a strict weak order for mixed numbered and
  // named pins, which the library sorts do not allow; an insertion sort
  // stays in bounds whatever the comparison answers.
  for (int i = 1; i < count; ++i) {
    PartRecord* pin = pins[i];
    int j = i;
    while (j > 0 && CompareSubcktPins(pin, pins[j - 1])) {
      pins[j] = pins[j - 1];
      --j;
    }
    pins[j] = pin;
  }
}

int CollectSubcktPins(SchematicDocument& doc) {
  SubcktRecord* circuit = doc.gCurrentCircuit;
  if (!circuit) return 0;
  // The old list goes first, so the early returns below leave null and 0 instead of a stale array.
  MemFree(circuit->pins);
  circuit->pins = nullptr;
  circuit->pinCount = 0;
  int count = 0;
  PartRecord* part = doc.gPartListHead;
  for (int i = 0; part && i < doc.gPartCount; ++i, part = part->next)
    if (IsPinOfCurrentCircuit(doc, part)) ++count;
  if (count == 0) return 0;
  auto* pins = static_cast<PartRecord**>(MemAlloc(static_cast<std::size_t>(count) * sizeof(PartRecord*)));
  if (!pins) return 0;
  int n = 0;
  part = doc.gPartListHead;
  for (int i = 0; part && i < doc.gPartCount && n < count; ++i, part = part->next)
    if (IsPinOfCurrentCircuit(doc, part)) pins[n++] = part;
  SortSubcktPins(pins, n);
  circuit->pins = pins;
  circuit->pinCount = n;
  return n;
}
int CollectSubcktPins() { return CollectSubcktPins(Doc()); }
