/*
 * Gives the wires of the current circuit their node numbers, so that connected wires share one
 * number and grounded ones get 0. AssignWireNodes drives the rest: it clears the numbers, merges
 * wires through FindConnectedWire, closes gaps in the numbering and then names the nodes from wire
 * labels. The wire list and the node table must agree throughout, as connections holds the number
 * of wires on a node and a count of 0 marks a number as free.
 */
#include "schematic/model/wire_nodes.h"

#include <cstdio>

#include "schematic/model/model_globals.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/wire_geometry.h"
#include "schematic/model/wires.h"
#include "schematic/simulation/netlist_globals.h"
#include "schematic/simulation/node_table.h"

namespace {

bool InCircuit(const WireRecord* w) { return !w->disabled && w->owner == gCurrentCircuit; }

bool ValidNode(int node) { return node >= 0 && node < gNodeCapacity; }

void AddConnection(int node, int n) {
  if (ValidNode(node)) gNodeTable[node].connections += n;
}

// A connection leaves a node; a wire not yet numbered (-1) leaves none.
void RemoveConnection(int node) {
  if (node >= 0 && ValidNode(node) && gNodeTable[node].connections > 0) --gNodeTable[node].connections;
}

void RaiseNodeCount(int node) {
  if (node + 1 > gNodeCount) gNodeCount = node + 1;
}

}  // namespace

WireRecord* FindConnectedWire(const WireRecord* wire) {
  WireRecord* c = gWireListHead;
  for (int i = 0; c && i < gWireCount; ++i, c = c->next) {
    // Skipping wires already on the same node lets repeated calls move on to the next neighbour
    // and end with null.
    if (c == wire || !InCircuit(c) || c->node == wire->node) continue;
    // Wires that share a label record connect without touching; the record is compared, not its
    // text.
    if (wire->label && c->label == wire->label) return c;
    int x;
    int y;
    if (ClassifyWirePair(wire, c, &x, &y) != kWiresApart) return c;
  }
  return nullptr;
}

void MoveWiresToNode(int from, int to) {
  WireRecord* w = gWireListHead;
  for (int i = 0; w && i < gWireCount; ++i, w = w->next) {
    if (!InCircuit(w) || w->node != from) continue;
    w->node = to;
    RemoveConnection(from);
    AddConnection(to, 1);
  }
}

void RenumberWireNode(int from, int to) {
  WireRecord* w = gWireListHead;
  // Disabled wires are renumbered too, and connections is left to the caller.
  for (int i = 0; w && i < gWireCount; ++i, w = w->next)
    if (w->owner == gCurrentCircuit && w->node == from) w->node = to;
}

void CompactWireNodeNumbers() {
  int n = 1;
  while (n < gNodeCount) {
    if (gNodeTable[n].connections != 0) {
      ++n;
      continue;
    }
    // Going upwards, each number moves into the place just vacated. With node 1 free and wires on
    // 2 and 3, these become 1 and 2, and the count drops from 4 to 3.
    for (int k = n + 1; k < gNodeCount; ++k) {
      gNodeTable[k - 1].connections = gNodeTable[k].connections;
      RenumberWireNode(k, k - 1);
    }
    gNodeTable[gNodeCount - 1].connections = 0;
    --gNodeCount;
    // The number that moved into n is looked at again: two free numbers in
    // a row close up as well.
  }
}

void CheckWireLabelConflicts() {
  for (int n = 1; n < gNodeCount; ++n) {
    const NodeLabelRecord* naming = nullptr;
    const WireRecord* w = gWireListHead;
    for (int i = 0; w && i < gWireCount; ++i, w = w->next) {
      // The first labelled wire in list order names the node. Node 0 is not visited and keeps the
      // name "0".
      if (!InCircuit(w) || w->node != n || !w->label) continue;
      if (!naming) {
        naming = w->label;
        NodeRecord& node = gNodeTable[n];
        std::snprintf(node.name, sizeof node.name, "%s", naming->name);
        node.nameState = 0;
        NoteNumericNodeName(node.name);
      } else if (w->label != naming) {
        if (gMapFile)
          std::fprintf(gMapFile, "ERROR: conflicting wire label %s assigned to node %s\n\n", w->label->name,
                       naming->name);
        // Counted for each conflicting wire, with or without a map file.
        ++gBadLabelCount;
      }
    }
  }
}

int AssignWireNodes() {
  if (!gNodeTable || gNodeCapacity < 1) return 0;
  WireRecord* w = gWireListHead;
  for (int i = 0; w && i < gWireCount; ++i, w = w->next)
    if (InCircuit(w)) w->node = -1;
  gNodeTable[0].connections = 0;
  std::snprintf(gNodeTable[0].name, sizeof gNodeTable[0].name, "0");
  gNodeCount = 1;

  w = gWireListHead;
  for (int i = 0; w && i < gWireCount; ++i, w = w->next) {
    if (!InCircuit(w)) continue;
    if (w->node != 0 && WireTouchesGround(w)) {
      RemoveConnection(w->node);
      w->node = 0;
      AddConnection(0, 1);
    }
    if (w->node == -1) {
      int n = AllocNodeNumber();
      // Number 0 belongs to ground, so here it means that no number was to be had; this wire stays
      // at -1.
      if (n == 0) return 0;
      gNodeTable[n].connections = 1;
      w->node = n;
    }
    for (int round = 0; round < gWireCount; ++round) {
      WireRecord* c = FindConnectedWire(w);
      if (!c) break;
      if (c->node == -1) {
        c->node = w->node;
        AddConnection(w->node, 1);
      } else if (c->node < w->node) {
        // Only w moves to the lower number. A neighbour left on the old number is found in a later
        // round, and MoveWiresToNode then brings that whole node along.
        RemoveConnection(w->node);
        w->node = c->node;
        AddConnection(c->node, 1);
      } else {
        MoveWiresToNode(c->node, w->node);
      }
    }
    RaiseNodeCount(w->node);
  }
  if (gNodeCount > 2) CompactWireNodeNumbers();
  // Names are written after the compaction, which moves connection counts but not names.
  CheckWireLabelConflicts();
  return 1;
}
