// Steps of a node table build after the wires are numbered: part pins join
// the nodes they touch, nodes get their names, open pins and floating wires
// are reported into the cross-reference map.
#pragma once

struct SchematicDocument;

class WireLookup;

// Gives every pin of the current circuit's parts its node; 0 when the table
// cannot grow.
int ConnectPartPins();
// The same through a lookup of the current circuit's wires already made.
int ConnectPartPins(const WireLookup& wires);
int ConnectPartPins(SchematicDocument& document, const WireLookup& wires);
// Hands out the automatic node names (pins of parts first, in part and pin
// order, then the remaining nodes) and reports open pins and floating wires.
void CheckOpenPinsAndFloatingWires(SchematicDocument& document);
