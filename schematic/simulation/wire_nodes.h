// Node numbers of the wires of the current circuit, in the working node
// table (schematic/simulation/node_table.h): ground is node 0, connected
// wires share one number, merged nets keep the lower number, and the
// numbers are closed up afterwards.
#pragma once

struct WireRecord;

// Numbers every enabled wire of the current circuit and names the nodes
// after their wire labels. 0 when the node table cannot grow.
int AssignWireNodes();
// An enabled wire of the current circuit, other than the wire and on another
// node, that carries the wire's label or touches it; null when none.
WireRecord* FindConnectedWire(const WireRecord* wire);
// Every enabled wire of the current circuit on node from moves to node to.
void MoveWiresToNode(int from, int to);
// Removes node numbers that no wire uses, so that numbers run without gaps.
void CompactWireNodeNumbers();
// Every wire of the current circuit on node from gets node to.
void RenumberWireNode(int from, int to);
// The first labelled wire of each node names it; other labels on the node
// are conflicts (map lines, bad labels).
void CheckWireLabelConflicts();
