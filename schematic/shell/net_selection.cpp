#include "schematic/shell/net_selection.h"

#include <cstring>

#include "schematic/model/junctions.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/wire_geometry.h"
#include "schematic/model/wires.h"
#include "schematic/simulation/node_table.h"

namespace {

// Builds the tables and makes the circuit's table the working one; false
// (with the message) when there is no net to select.
bool PrepareNodeTables(SubcktRecord* circuit) {
  if (BuildNodeTables(kNodesForDisplay) == 0) {
    InfoBox("Schematic node net not available");
    return false;
  }
  Doc().gCurrentCircuit = circuit;
  SelectNodeTable();
  if (!Doc().gNodeTable || Doc().gNodeCount <= 0) {
    InfoBox("Schematic node net not available");
    return false;
  }
  return true;
}

void SelectJunctionsOnWire(const WireRecord* wire) {
  JunctionRecord* dot = Doc().gJunctionListHead;
  for (int i = 0; dot && i < Doc().gJunctionCount; ++i, dot = dot->next)
    if (dot->owner == Doc().gCurrentCircuit && PointOnWire(dot->x, dot->y, wire) != 0) dot->selected = 1;
}

void MarkNetWire(WireRecord* wire) {
  wire->selected = 1;
  SelectJunctionsOnWire(wire);
  if (wire->label) wire->label->selected = 1;
}

// Every wire of the current circuit on the node, with its dots and label.
void SelectNodeWires(int node) {
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next)
    if (w->owner == Doc().gCurrentCircuit && w->node == node) MarkNetWire(w);
}

void SelectLabelsNamed(const char* name) {
  NodeLabelRecord* l = Doc().gLabelListHead;
  for (int i = 0; l && i < Doc().gLabelCount; ++i, l = l->next)
    if (l->owner == Doc().gCurrentCircuit && std::strcmp(l->name, name) == 0) l->selected = 1;
}

// The wires of the other nodes of the table that carry the same name.
void SelectNodesOfSameName(int node) {
  const char* name = Doc().gNodeTable[node].name;
  for (int n = 1; n < Doc().gNodeCount; ++n)
    if (n != node && std::strcmp(Doc().gNodeTable[n].name, name) == 0) SelectNodeWires(n);
}

// Puts the current circuit back whatever happens.
class KeepCurrentCircuit {
 public:
  KeepCurrentCircuit() : saved_(Doc().gCurrentCircuit) {}
  ~KeepCurrentCircuit() { Doc().gCurrentCircuit = saved_; }

 private:
  SubcktRecord* saved_;
};

}  // namespace

int SelectWireNet(WireRecord* wire) {
  KeepCurrentCircuit keep;
  if (!PrepareNodeTables(wire->owner)) return -1;
  const int node = wire->node;
  MarkNetWire(wire);
  SelectNodeWires(node);
  if (node >= 0 && node < Doc().gNodeCount && Doc().gNodeTable[node].name[0] != '\0') {
    SelectLabelsNamed(Doc().gNodeTable[node].name);
    SelectNodesOfSameName(node);
  }
  return node;
}

int SelectLabelNet(NodeLabelRecord* label) {
  KeepCurrentCircuit keep;
  if (!PrepareNodeTables(label->owner)) return -1;
  SelectLabelsNamed(label->name);
  for (int n = 0; n < Doc().gNodeCount; ++n) {
    if (std::strcmp(Doc().gNodeTable[n].name, label->name) != 0) continue;
    SelectNodeWires(n);
    SelectNodesOfSameName(n);
    return n;
  }
  return -1;
}
