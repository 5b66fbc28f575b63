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

bool Connects(const PartRecord* part) {
  if (part->disabled || part->owner != Doc().gCurrentCircuit || !part->symbol || !part->pinNodes || !part->symbol->pins)
    return false;
  int kind = part->symbol->kind;
  return kind == kSymbolPart || kind == kSymbolPower || kind == kSymbolPort || kind == kSymbolLabelPin;
}

void Join(int node, int count) {
  Doc().gNodeTable[node].connections += count;
  Doc().gNodeTable[node].pins += count;
  if (node + 1 > Doc().gNodeCount) Doc().gNodeCount = node + 1;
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

void ReportShort(const PartRecord* part, const char* text, const char* nodeName) {
  switch (part->symbol->kind) {
    case kSymbolPower:
      WarningBox("Power rail %s shorted to node %s", text, nodeName);
      if (Doc().gMapFile) std::fprintf(Doc().gMapFile, "ERROR: power rail %s shorted to node %s\n\n", text, nodeName);
      break;
    case kSymbolPort:
      WarningBox("I/O pin %s(%s) shorted to node %s", part->reference, text, nodeName);
      if (Doc().gMapFile)
        std::fprintf(Doc().gMapFile, "ERROR: I/O pin %s(%s) shorted to node %s\n\n", part->reference, text, nodeName);
      break;
    case kSymbolLabelPin:
      WarningBox("Label pin %s shorted to node %s", text, nodeName);
      if (Doc().gMapFile) std::fprintf(Doc().gMapFile, "ERROR: label pin %s shorted to node %s\n\n", text, nodeName);
      break;
    default: break;
  }
  ++Doc().gBadLabelCount;
}

// Pass 1: pins on wires and on ground symbols.
void ConnectPinsToWires(const WireLookup& wires) {
  PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next) {
    if (!Connects(part)) continue;
    for (int n = 0; n < part->symbol->pinCount; ++n) {
      PinNodeEntry& entry = part->pinNodes[n];
      entry.node = -1;
      PinGeometry g;
      if (!GetPinGeometry(part, n, &g)) continue;
      const WireRecord* wire = wires.FirstAt(g.x, g.y);
      if (wire) {
        entry.node = wire->node;
        Join(wire->node, 1);
        if (wire->label && entry.label && strcasecmp(wire->label->name, entry.label->name) != 0) {
          if (Doc().gMapFile) {
            std::fprintf(Doc().gMapFile, "ERROR: pin %s(%d) label %s conflicts", part->reference, n, entry.label->name);
            std::fprintf(Doc().gMapFile, " with wire label %s\n\n", wire->label->name);
          }
          ++Doc().gBadLabelCount;
        }
      } else if (PointOnGroundSymbol(&g)) {
        entry.node = 0;
        Join(0, 1);
      }
    }
  }
}

// Pass 2: pins without a wire join the pin they touch or get a node of
// their own; pin label texts name their nodes.
int ConnectRemainingPins() {
  PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next) {
    if (!Connects(part)) continue;
    for (int n = 0; n < part->symbol->pinCount; ++n) {
      PinNodeEntry& entry = part->pinNodes[n];
      const char* text = PinLabelText(part, n);
      if (entry.node < 0) {
        PinGeometry g;
        GetPinGeometry(part, n, &g);
        int fresh = AllocNodeNumber();
        if (fresh == 0) return 0;
        PartRecord* other = nullptr;
        int otherPin = FindOtherPartPinAtPoint(&g, &other);
        PinNodeEntry* otherEntry = other && other->pinNodes ? &other->pinNodes[otherPin] : nullptr;
        if (otherEntry && otherEntry->node < 0) {
          entry.node = fresh;
          otherEntry->node = fresh;
          Join(fresh, 2);
        } else if (otherEntry) {
          // The fresh entry stays free for the next pin.
          entry.node = otherEntry->node;
          Join(entry.node, 1);
        } else {
          entry.node = fresh;
          Join(fresh, 1);
          if (!text[0]) ++Doc().gOpenPinCount;
        }
      }
      if (!text[0]) continue;
      NodeRecord& node = Doc().gNodeTable[entry.node];
      if (entry.node == 0) {
        if (part->symbol->kind == kSymbolPower)
          WarningBox("Power rail %s output connected to ground node", text);
        else
          WarningBox("Part %s pin# %d pin label: %s assigned to ground node", part->reference, n + 1, text);
      } else if (node.name[0]) {
        if (strcasecmp(node.name, text) != 0) ReportShort(part, text, node.name);
      } else {
        std::snprintf(node.name, sizeof node.name, "%.*s", static_cast<int>(sizeof node.name - 1), text);
        node.nameState = 0;
        NoteNumericNodeName(node.name);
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

int ConnectPartPins(const WireLookup& wires) {
  if (!Doc().gNodeTable) return 0;
  ConnectPinsToWires(wires);
  return ConnectRemainingPins();
}

void CheckOpenPinsAndFloatingWires() {
  PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next) {
    if (part->disabled || part->owner != Doc().gCurrentCircuit || !part->symbol || part->symbol->kind != kSymbolPart ||
        !part->pinNodes)
      continue;
    for (int n = 0; n < part->symbol->pinCount; ++n) {
      int node = part->pinNodes[n].node;
      if (node < 0 || !AutoNameNode(node)) continue;
      const NodeRecord& record = Doc().gNodeTable[node];
      if (record.connections == 1 && record.pins == 1 && Doc().gMapFile)
        std::fprintf(Doc().gMapFile, "WARNING: pin %s(%d) node name %s open\n\n", part->reference, n + 1, record.name);
    }
  }
  for (int n = 1; n < Doc().gNodeCount; ++n) {
    if (!AutoNameNode(n)) continue;
    const NodeRecord& record = Doc().gNodeTable[n];
    if (record.connections > 0 && record.pins == 0) {
      if (Doc().gMapFile) std::fprintf(Doc().gMapFile, "WARNING: wire node name %s is floating\n\n", record.name);
      ++Doc().gFloatingWireCount;
    }
  }
}
