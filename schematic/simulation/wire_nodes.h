// Node numbers of the wires of the current circuit, in the working node
// table (schematic/simulation/node_table.h): ground is node 0, connected
// wires share one number, merged nets keep the lower number, and the
// numbers are closed up afterwards.
#pragma once

struct SchematicDocument;

class WireLookup;

// Numbers every enabled wire of the current circuit and names the nodes
// after their wire labels. 0 when the node table cannot grow.
int AssignWireNodes();
// The same through a lookup of the current circuit's wires already made.
int AssignWireNodes(const WireLookup& lookup);
int AssignWireNodes(SchematicDocument& document, const WireLookup& lookup);
// The first labelled wire of each node names it; other labels on the node
// are conflicts (map lines, bad labels).
void CheckWireLabelConflicts();
void CheckWireLabelConflicts(SchematicDocument& document);
