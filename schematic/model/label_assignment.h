// Node labels attach to the nearest wire or part pin of their circuit.
#pragma once

struct NodeLabelRecord;
struct PartRecord;
struct SchematicDocument;
struct WireRecord;

// How AssignAllLabels finds the targets of a label: through a grid of the
// targets by position, or by measuring every wire and pin of the circuit.
// Both give the same assignments and messages.
enum class LabelSearch { kNearby, kEveryTarget };

// Clears every wire and pin label of the current circuit and assigns each of
// its labels again; reports unassigned and conflicting labels once until a
// clean pass.
void AssignAllLabels(LabelSearch search = LabelSearch::kNearby);
void AssignAllLabels(SchematicDocument& document, LabelSearch search = LabelSearch::kNearby);
// Attaches one label to the nearest wire or pin; 1 when it was attached.
int AssignLabel(NodeLabelRecord* label);
int AssignLabel(SchematicDocument& document, NodeLabelRecord* label);
// The nearest wire / part pin in reach of the label's base line, with the
// distance; null / -1 when none.
WireRecord* NearestWireForLabel(SchematicDocument& document, const NodeLabelRecord* label, int* outDistance);
int NearestPinForLabel(SchematicDocument& document, const NodeLabelRecord* label, PartRecord** outPart,
                       int* outDistance);
int AssignLabelToWire(SchematicDocument& document, NodeLabelRecord* label, WireRecord* wire);
int AssignLabelToPin(SchematicDocument& document, NodeLabelRecord* label, PartRecord* part, int pin);
