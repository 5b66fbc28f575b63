// Where the node numbers and the operating-point bias values of the current
// page go on the drawing.
//
// Node names come from the page's node tables; each automatically numbered
// node shows its number once, at its first wire or else at a pin, and each
// node keeps a label position for its bias voltage. Bias values come from
// the bias file the engine writes beside the netlist; they are turned into
// labels of the page's top-level circuit: voltages at the nodes, currents at
// the parts' first pins.
#pragma once

// Rebuilds changed node tables (no map) and, when a table was rebuilt,
// places every shown name and frees the bias data so the labels are made
// again. Returns the build result (0: nothing to show).
int PlaceNodeNumbers();

// Makes gBiasLabels for the bias displays that are on: 1 when the labels are
// ready, 0 when there is no data (the missing-data notice is then due once:
// ReportBiasNotice shows it), -1 when the page has no node table.
int PrepareBiasLabels();

// The node index of the top-level circuit for a bias node name, or -1 (a
// power rail's name, or no such node).
int FindBiasNode(const char* name);

struct BiasLabel;
// Moves the label to where the node's voltage shows.
void PlaceBiasNodeLabel(BiasLabel* label, int node);
// Puts the label at the first pin of the part the device name belongs to;
// 1 when the part was found.
int PlaceBiasCurrentLabel(const char* device, BiasLabel* label);
