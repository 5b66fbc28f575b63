// Selecting the electrical net of a wire or a node label: its wires with the
// junction dots on them and their labels, and the nodes that share its name.
#pragma once

struct NodeLabelRecord;
struct WireRecord;

// The wire's net; the node index, or -1 (with a message) when the node
// tables are not available.
int SelectWireNet(WireRecord* wire);
// Every label of the label's circuit with its name, and the net of that
// name when one exists; the node index, or -1 when no node has the name or
// the tables are not available.
int SelectLabelNet(NodeLabelRecord* label);
