// Node numbering and the map's node table as the compiler did them with
// list scans, kept for the tests only: the indexed compiler must give the
// same numbers, names, messages and map text on any page.
#include "tests/schematic/simulation/reference_node_numbering.h"

#include <cstdio>
#include <string>

#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/wire_geometry.h"
#include "schematic/model/wires.h"
#include "schematic/simulation/node_table.h"

namespace reference {

namespace {

// The length is tested before a pin is added, so a line of exactly 45 characters still takes one
// more group. The indent of a continued line counts towards the length.
constexpr std::size_t kPinLineBreak = 45;
// Width of the columns WriteXrefNodeTable prints first: 5 + 2 + 12 + 1 for number and name, then 5
// + 3 for the wire count. Continued pin lists line up under the first one.
constexpr int kPinColumn = 28;

int WiresOnNode(int node) {
  int count = 0;
  const WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next)
    if (!w->disabled && w->owner == Doc().gCurrentCircuit && w->node == node) ++count;
  return count;
}

// Pins are printed counting from 1, as in "R1(2),". The first line continues the row already begun
// by WriteXrefNodeTable. With no pins on the node nothing is written, and the caller's newline
// ends the row.
void WritePinList(int node) {
  std::string line;
  const PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next) {
    if (part->disabled || part->owner != Doc().gCurrentCircuit || !part->symbol || part->symbol->kind != kSymbolPart ||
        !part->pinNodes)
      continue;
    for (int n = 0; n < part->symbol->pinCount; ++n) {
      if (part->pinNodes[n].node != node) continue;
      if (line.size() > kPinLineBreak) {
        std::fprintf(Doc().gMapFile, "%s\n", line.c_str());
        line.assign(kPinColumn, ' ');
      }
      char group[48];
      std::snprintf(group, sizeof group, "%s(%d),", part->reference, n + 1);
      line += group;
    }
  }
  if (line.size() > 1) {
    // Drops the comma after the last pin. Lines broken off earlier keep theirs, since the list
    // goes on.
    line.pop_back();
    std::fprintf(Doc().gMapFile, "%s\n", line.c_str());
  }
}



bool InCircuit(const WireRecord* w) { return !w->disabled && w->owner == Doc().gCurrentCircuit; }

bool ValidNode(int node) { return node >= 0 && node < Doc().gNodeCapacity; }

void AddConnection(int node, int n) {
  if (ValidNode(node)) Doc().gNodeTable[node].connections += n;
}

// A connection leaves a node; a wire not yet numbered (-1) leaves none.
void RemoveConnection(int node) {
  if (node >= 0 && ValidNode(node) && Doc().gNodeTable[node].connections > 0) --Doc().gNodeTable[node].connections;
}

void RaiseNodeCount(int node) {
  if (node + 1 > Doc().gNodeCount) Doc().gNodeCount = node + 1;
}

// Finds the first wire of the circuit that joins this one but has another node number, by sharing
// its label record or by geometry. Wires already on the same node are passed over, so repeated
// calls get on to the next one and end with null.
WireRecord* FindConnectedWire(const WireRecord* wire) {
  WireRecord* c = Doc().gWireListHead;
  for (int i = 0; c && i < Doc().gWireCount; ++i, c = c->next) {
    if (c == wire || !InCircuit(c) || c->node == wire->node) continue;
    if (wire->label && c->label == wire->label) return c;
    int x;
    int y;
    if (ClassifyWirePair(wire, c, &x, &y) != kWiresApart) return c;
  }
  return nullptr;
}

void MoveWiresToNode(int from, int to) {
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next) {
    if (!InCircuit(w) || w->node != from) continue;
    w->node = to;
    RemoveConnection(from);
    AddConnection(to, 1);
  }
}

// Changes the numbers alone, because CompactWireNodeNumbers shifts the connection counts itself.
// Disabled wires are renumbered too, unlike in MoveWiresToNode.
void RenumberWireNode(int from, int to) {
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next)
    if (w->owner == Doc().gCurrentCircuit && w->node == from) w->node = to;
}

// Closes gaps left by merged nodes; ground, node 0, stays. With counts 2, 0, 0, 3 for nodes 1 to
// 4, node 2 is free twice: the wires of node 4 go to 3, then to 2, and gNodeCount falls from 5 to
// 3.
void CompactWireNodeNumbers() {
  int n = 1;
  while (n < Doc().gNodeCount) {
    if (Doc().gNodeTable[n].connections != 0) {
      ++n;
      continue;
    }
    // Going upwards matters: k - 1 has just been vacated when the wires of k move into it, so two
    // nodes do not run together.
    for (int k = n + 1; k < Doc().gNodeCount; ++k) {
      Doc().gNodeTable[k - 1].connections = Doc().gNodeTable[k].connections;
      RenumberWireNode(k, k - 1);
    }
    Doc().gNodeTable[Doc().gNodeCount - 1].connections = 0;
    --Doc().gNodeCount;
    // The number that moved into n is looked at again: two free numbers in
    // a row close up as well.
  }
}

// The first labelled wire in list order names the node. Labels are compared as records, not as
// text, and each later wire with another label adds one to gBadLabelCount, with or without a map
// file.
void CheckWireLabelConflicts() {
  for (int n = 1; n < Doc().gNodeCount; ++n) {
    const NodeLabelRecord* naming = nullptr;
    const WireRecord* w = Doc().gWireListHead;
    for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next) {
      if (!InCircuit(w) || w->node != n || !w->label) continue;
      if (!naming) {
        naming = w->label;
        NodeRecord& node = Doc().gNodeTable[n];
        std::snprintf(node.name, sizeof node.name, "%s", naming->name);
        node.nameState = 0;
        NoteNumericNodeName(node.name);
      } else if (w->label != naming) {
        if (Doc().gMapFile)
          std::fprintf(Doc().gMapFile, "ERROR: conflicting wire label %s assigned to node %s\n\n", w->label->name,
                       naming->name);
        ++Doc().gBadLabelCount;
      }
    }
  }
}

}  // namespace

// Returns 0 when there is no node table or no number can be allocated, which leaves the wires
// numbered so far as they are, and 1 otherwise. Wires take the lowest number among those they
// join.
int AssignWireNodes() {
  if (!Doc().gNodeTable || Doc().gNodeCapacity < 1) return 0;
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next)
    if (InCircuit(w)) w->node = -1;
  Doc().gNodeTable[0].connections = 0;
  std::snprintf(Doc().gNodeTable[0].name, sizeof Doc().gNodeTable[0].name, "0");
  Doc().gNodeCount = 1;

  w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next) {
    if (!InCircuit(w)) continue;
    if (w->node != 0 && WireTouchesGround(w)) {
      RemoveConnection(w->node);
      w->node = 0;
      AddConnection(0, 1);
    }
    if (w->node == -1) {
      int n = AllocNodeNumber();
      if (n == 0) return 0;
      Doc().gNodeTable[n].connections = 1;
      w->node = n;
    }
    // Joins neighbours until none has another number. If w is on 3 and meets a wire on 1, w alone
    // goes to 1; a neighbour still on 3 is found in a later round, and then all the circuit's
    // enabled wires on 3 move to 1.
    for (int round = 0; round < Doc().gWireCount; ++round) {
      WireRecord* c = FindConnectedWire(w);
      if (!c) break;
      if (c->node == -1) {
        c->node = w->node;
        AddConnection(w->node, 1);
      } else if (c->node < w->node) {
        RemoveConnection(w->node);
        w->node = c->node;
        AddConnection(c->node, 1);
      } else {
        MoveWiresToNode(c->node, w->node);
      }
    }
    RaiseNodeCount(w->node);
  }
  if (Doc().gNodeCount > 2) CompactWireNodeNumbers();
  // Labels come after compaction because they write names into the table by node number, and
  // compaction moves counts but no names.
  CheckWireLabelConflicts();
  return 1;
}

void WriteXrefNodeTable() {
  if (!Doc().gMapFile || !Doc().gNodeTable) return;
  std::fputs(" NODE  NAME         WIRES   PART PINS\n\n", Doc().gMapFile);
  for (int n = 0; n < Doc().gNodeCount; ++n) {
    std::fprintf(Doc().gMapFile, "%5d  %-12s ", n, Doc().gNodeTable[n].name);
    std::fprintf(Doc().gMapFile, "%5d   ", WiresOnNode(n));
    WritePinList(n);
    std::fputs("\n", Doc().gMapFile);
  }
  std::fputs("\n", Doc().gMapFile);
}

}  // namespace reference
