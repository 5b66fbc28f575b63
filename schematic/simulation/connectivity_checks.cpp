/*
 * Gives the pins of the current circuit's parts their node numbers, names nodes from pin labels,
 * and reports open pins and floating wires. ConnectPartPins works in two passes: pins on wires or
 * ground symbols first, then the rest, which join a pin they touch or get a fresh node. The order
 * matters, because the second pass takes a node below 0 to mean "not connected yet". Wires need
 * their node numbers beforehand, and CheckOpenPinsAndFloatingWires relies on the counts left in
 * the node table.
 */
#include "schematic/simulation/connectivity_checks.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "schematic/model/message_boxes.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/pin_geometry.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/wires.h"
#include "schematic/simulation/node_table.h"
#include "schematic/simulation/wire_lookup.h"

namespace {

// Both passes use this same test, so the second meets no pin whose node the first has not set or
// reset.
bool Connects(SchematicDocument& doc, const PartRecord* part) {
  if (part->disabled || part->owner != doc.gCurrentCircuit || !part->symbol || !part->pinNodes || !part->symbol->pins)
    return false;
  int kind = part->symbol->kind;
  return kind == kSymbolPart || kind == kSymbolPower || kind == kSymbolPort || kind == kSymbolLabelPin;
}

// Raises both counts together; a node with connections but no pins is thus one that no pin has
// joined. gNodeCount stays one past the highest node joined: node 7 makes it at least 8.
void Join(SchematicDocument& doc, int node, int count) {
  doc.gNodeTable[node].connections += count;
  doc.gNodeTable[node].pins += count;
  if (node + 1 > doc.gNodeCount) doc.gNodeCount = node + 1;
}

// The name a pin brings to its node: a power rail's reference, an I/O pin's
// value (or reference), a label pin's value, else the label attached to it.
const char* PinLabelText(const PartRecord* part, int pin) {
  switch (part->symbol->kind) {
    case kSymbolPower: return part->reference;
    case kSymbolPort: return part->value[0] ? part->value : part->reference;
    case kSymbolLabelPin: return part->value;
    default: return part->pinNodes[pin].label ? part->pinNodes[pin].label->name : "";
  }
}

void ReportShort(SchematicDocument& doc, const PartRecord* part, const char* text, const char* nodeName) {
  switch (part->symbol->kind) {
    case kSymbolPower:
      WarningBox("Power rail %s shorted to node %s", text, nodeName);
      if (doc.gMapFile) std::fprintf(doc.gMapFile, "ERROR: power rail %s shorted to node %s\n\n", text, nodeName);
      break;
    case kSymbolPort:
      WarningBox("I/O pin %s(%s) shorted to node %s", part->reference, text, nodeName);
      if (doc.gMapFile)
        std::fprintf(doc.gMapFile, "ERROR: I/O pin %s(%s) shorted to node %s\n\n", part->reference, text, nodeName);
      break;
    case kSymbolLabelPin:
      WarningBox("Label pin %s shorted to node %s", text, nodeName);
      if (doc.gMapFile) std::fprintf(doc.gMapFile, "ERROR: label pin %s shorted to node %s\n\n", text, nodeName);
      break;
    default: break;
  }
  // Counted for every kind of symbol, also for an ordinary part, which gets no message above.
  ++doc.gBadLabelCount;
}

// Pass 1: pins on wires and on ground symbols.
void ConnectPinsToWires(SchematicDocument& doc, const WireLookup& wires) {
  PartRecord* part = doc.gPartListHead;
  for (int i = 0; part && i < doc.gPartCount; ++i, part = part->next) {
    if (!Connects(doc, part)) continue;
    for (int n = 0; n < part->symbol->pinCount; ++n) {
      PinNodeEntry& entry = part->pinNodes[n];
      // Clears the number of an earlier run and marks the pin for the second pass in case neither
      // wire nor ground is found.
      entry.node = -1;
      PinGeometry g;
      if (!GetPinGeometry(doc, part, n, &g)) continue;
      // A wire takes precedence over a ground symbol at the same point.
      const WireRecord* wire = wires.FirstAt(g.x, g.y);
      if (wire) {
        entry.node = wire->node;
        Join(doc, wire->node, 1);
        // Case is ignored, so OUT and out agree. A conflict is only reported and counted; the pin
        // keeps the wire's node.
        if (wire->label && entry.label && strcasecmp(wire->label->name, entry.label->name) != 0) {
          if (doc.gMapFile) {
            std::fprintf(doc.gMapFile, "ERROR: pin %s(%d) label %s conflicts", part->reference, n, entry.label->name);
            std::fprintf(doc.gMapFile, " with wire label %s\n\n", wire->label->name);
          }
          ++doc.gBadLabelCount;
        }
      } else if (PointOnGroundSymbol(doc, &g)) {
        entry.node = 0;
        Join(doc, 0, 1);
      }
    }
  }
}

// Pass 2: pins without a wire join the pin they touch or get a node of
// their own; pin label texts name their nodes.
int ConnectRemainingPins(SchematicDocument& doc) {
  PartRecord* part = doc.gPartListHead;
  for (int i = 0; part && i < doc.gPartCount; ++i, part = part->next) {
    if (!Connects(doc, part)) continue;
    for (int n = 0; n < part->symbol->pinCount; ++n) {
      PinNodeEntry& entry = part->pinNodes[n];
      const char* text = PinLabelText(part, n);
      if (entry.node < 0) {
        PinGeometry g;
        GetPinGeometry(doc, part, n, &g);
        int fresh = AllocNodeNumber(doc);
        // 0 is the ground node and so cannot be a fresh number; here it means none could be had,
        // and the pass stops with the remaining pins unconnected.
        if (fresh == 0) return 0;
        PartRecord* other = nullptr;
        int otherPin = FindOtherPartPinAtPoint(doc, &g, &other);
        PinNodeEntry* otherEntry = other && other->pinNodes ? &other->pinNodes[otherPin] : nullptr;
        // Neither pin has a node yet, so both take the fresh one and count as 2 at once. When the
        // loop reaches the other pin its node is no longer below 0, so it is not counted again.
        if (otherEntry && otherEntry->node < 0) {
          entry.node = fresh;
          otherEntry->node = fresh;
          Join(doc, fresh, 2);
        } else if (otherEntry) {
          // The fresh entry stays free for the next pin.
          entry.node = otherEntry->node;
          Join(doc, entry.node, 1);
        } else {
          entry.node = fresh;
          Join(doc, fresh, 1);
          // A pin that touches nothing but carries a label is not counted as open, since the label
          // may tie it to something by name.
          if (!text[0]) ++doc.gOpenPinCount;
        }
      }
      if (!text[0]) continue;
      NodeRecord& node = doc.gNodeTable[entry.node];
      // Node 0 is ground and never takes its name from a pin here; the label only brings a
      // warning.
      if (entry.node == 0) {
        if (part->symbol->kind == kSymbolPower)
          WarningBox("Power rail %s output connected to ground node", text);
        else
          WarningBox("Part %s pin# %d pin label: %s assigned to ground node", part->reference, n + 1, text);
      } else if (node.name[0]) {
        if (strcasecmp(node.name, text) != 0) ReportShort(doc, part, text, node.name);
      } else {
        // The first text to reach an unnamed node names it, cut to fit the field. Later texts are
        // compared with that name, so the order of the part list decides which of two clashing
        // names stays.
        std::snprintf(node.name, sizeof node.name, "%.*s", static_cast<int>(sizeof node.name - 1), text);
        node.nameState = 0;
        NoteNumericNodeName(doc, node.name);
      }
    }
  }
  return 1;
}

}  // namespace

int ConnectPartPins() {
  if (!Doc().gNodeTable) return 0;
  return ConnectPartPins(WireLookup());
}

// Returns 0 without a node table or when node numbers run out, else 1. Label conflicts do not
// change the result; they show in gBadLabelCount.
int ConnectPartPins(SchematicDocument& doc, const WireLookup& wires) {
  if (!doc.gNodeTable) return 0;
  ConnectPinsToWires(doc, wires);
  return ConnectRemainingPins(doc);
}
int ConnectPartPins(const WireLookup& wires) { return ConnectPartPins(Doc(), wires); }

void CheckOpenPinsAndFloatingWires(SchematicDocument& doc) {
  PartRecord* part = doc.gPartListHead;
  for (int i = 0; part && i < doc.gPartCount; ++i, part = part->next) {
    // Only ordinary parts are checked for open pins; power rails, I/O pins and label pins are
    // passed over.
    if (part->disabled || part->owner != doc.gCurrentCircuit || !part->symbol || part->symbol->kind != kSymbolPart ||
        !part->pinNodes)
      continue;
    for (int n = 0; n < part->symbol->pinCount; ++n) {
      int node = part->pinNodes[n].node;
      if (node < 0 || !AutoNameNode(doc, node)) continue;
      const NodeRecord& record = doc.gNodeTable[node];
      // One connection that is also the only pin means that nothing else has joined the node.
      if (record.connections == 1 && record.pins == 1 && doc.gMapFile)
        std::fprintf(doc.gMapFile, "WARNING: pin %s(%d) node name %s open\n\n", part->reference, n + 1, record.name);
    }
  }
  // Starts at 1 because node 0 is ground.
  for (int n = 1; n < doc.gNodeCount; ++n) {
    if (!AutoNameNode(doc, n)) continue;
    const NodeRecord& record = doc.gNodeTable[n];
    if (record.connections > 0 && record.pins == 0) {
      if (doc.gMapFile) std::fprintf(doc.gMapFile, "WARNING: wire node name %s is floating\n\n", record.name);
      // Counted even when no map file is open to take the warning.
      ++doc.gFloatingWireCount;
    }
  }
}
