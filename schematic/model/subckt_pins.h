// The pins of a subcircuit: its I/O pin parts in the order of the ".SUBCKT"
// line and of its symbol's pins.
#pragma once

struct PartRecord;
struct SchematicDocument;

// Rebuilds the pin list of gCurrentCircuit from the page's I/O pin parts it
// owns, sorted; returns the count (0 with an empty list when out of memory).
int CollectSubcktPins();
int CollectSubcktPins(SchematicDocument& document);
// Pin order: when both references hold a number, the smaller number first;
// otherwise the references as text, case ignored. True when a comes before
// b; equal references answer false both ways.
bool CompareSubcktPins(const PartRecord* a, const PartRecord* b);
// Sorts pins in place with CompareSubcktPins; the order of pins it does not
// tell apart stays as given.
void SortSubcktPins(PartRecord** pins, int count);
