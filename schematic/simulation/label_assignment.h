// Node labels attach to the nearest wire or part pin of their circuit.
#pragma once

struct NodeLabelRecord;
struct PartRecord;
struct WireRecord;

// Clears every wire and pin label of the current circuit and assigns each of
// its labels again; reports unassigned and conflicting labels once until a
// clean pass.
void AssignAllLabels();
// Attaches one label to the nearest wire or pin; 1 when it was attached.
int AssignLabel(NodeLabelRecord* label);
// The nearest wire / part pin in reach of the label's base line, with the
// distance; null / -1 when none.
WireRecord* NearestWireForLabel(const NodeLabelRecord* label, int* outDistance);
int NearestPinForLabel(const NodeLabelRecord* label, PartRecord** outPart, int* outDistance);
int AssignLabelToWire(NodeLabelRecord* label, WireRecord* wire);
int AssignLabelToPin(NodeLabelRecord* label, PartRecord* part, int pin);
