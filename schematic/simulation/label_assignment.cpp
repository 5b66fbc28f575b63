/*
 * Attaches the current circuit's labels to wires and part pins by storing a pointer to the label
 * in the wire or the pin's node entry. AssignLabel looks for the nearest of each kind, picks one
 * and leaves conflicts with an existing label to the matching assign function. AssignAllLabels
 * clears the old pointers, runs this for each enabled label and reports the totals. Its two batch
 * flags steer the search towards unlabelled targets and hold back messages for single labels, and
 * the conflict counters are shared by all these steps.
 */
#include "schematic/simulation/label_assignment.h"

#include <cstdio>

#include "schematic/model/message_boxes.h"
#include "schematic/model/model_globals.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/wire_geometry.h"
#include "schematic/model/wires.h"
#include "schematic/simulation/netlist_globals.h"
#include "schematic/simulation/pin_geometry.h"
#include "schematic/symbols/symbols_globals.h"

namespace {

// Grid steps around a label scale with the symbols.
int StepX() { return gGridStep.x * gSymbolScale; }
int StepY() { return gGridStep.y * gSymbolScale; }

// Both the part's node entries and the symbol's pins must exist before a pin number may index
// either of them.
bool PinsOf(const PartRecord* part) { return part->pinNodes && part->symbol && part->symbol->pins; }

}  // namespace

WireRecord* NearestWireForLabel(const NodeLabelRecord* label, int* outDistance) {
  WireRecord* nearest = nullptr;
  WireRecord* nearestFree = nullptr;
  int best = 0;
  int bestFree = 0;
  int gx = StepX();
  int gy = StepY();
  WireRecord* w = gWireListHead;
  for (int i = 0; w && i < gWireCount; ++i, w = w->next) {
    if (w->owner != gCurrentCircuit) continue;
    // Sideways reach is four scaled grid steps for a horizontal wire and three otherwise. The left
    // side also grows by the label's width, since the label's line runs right from its x. With a
    // step of 10 and a width of 30, a horizontal wire from 100 to 200 gets a box from 30 to 240.
    int e = w->orientation == kWireHorizontal ? 4 : 3;
    int left = w->x1 - (label->width + e * gx);
    int right = w->x2 + e * gx;
    if (!PointInBox(label->x, label->y, left, w->y1 - 4 * gy, right, w->y2 + 4 * gy)) continue;
    int d = SegmentDistance(label->x, label->y, label->x + label->width, label->y, 0, w->x1, w->y1, w->x2, w->y2,
                            w->orientation == kWireVertical ? 1 : 0);
    // The strict comparison means that of two equally near wires the earlier one in the list wins.
    if (!nearest || d < best) {
      nearest = w;
      best = d;
    }
    if (!w->label && (!nearestFree || d < bestFree)) {
      nearestFree = w;
      bestFree = d;
    }
  }
  // While free targets are preferred, an unlabelled wire in reach beats a nearer labelled one, so
  // neighbouring labels can spread over several wires. A labelled wire remains the fallback and
  // then leads to a conflict.
  if (gPreferFreeTargets && nearestFree) {
    nearest = nearestFree;
    best = bestFree;
  }
  *outDistance = nearest ? best : -1;
  return nearest;
}

int NearestPinForLabel(const NodeLabelRecord* label, PartRecord** outPart, int* outDistance) {
  *outPart = nullptr;
  *outDistance = -1;
  int pinFound = -1;
  int best = 0;
  int gx = StepX();
  int gy = StepY();
  int left = label->x - 3 * gx;
  int right = label->x + label->width + 3 * gx;
  PartRecord* part = gPartListHead;
  for (int i = 0; part && i < gPartCount; ++i, part = part->next) {
    if (part->owner != gCurrentCircuit || !part->symbol || part->symbol->kind != kSymbolPart || !PinsOf(part))
      continue;
    for (int n = 0; n < part->symbol->pinCount; ++n) {
      // Unlike in the wire search, labelled pins are left out entirely while free targets are
      // preferred; there is no fallback to them.
      if (gPreferFreeTargets && part->pinNodes[n].label) continue;
      PinGeometry g;
      if (!GetPinGeometry(part, n, &g)) continue;
      if (!PointInBox(g.x, g.y, left, label->y - 3 * gy, right, label->y + 3 * gy)) continue;
      int d = PointToWireDistance(g.x, g.y, label->x, label->y, label->x + label->width, label->y, 0);
      if (pinFound < 0 || d < best) {
        pinFound = n;
        best = d;
        *outPart = part;
      }
    }
  }
  if (pinFound >= 0) *outDistance = best;
  return pinFound;
}

// Assigning the same label again succeeds. In a conflict the wire keeps its label, and the clash
// goes to the map file if one is open; otherwise a warning appears only for the first conflict
// outside a batch.
int AssignLabelToWire(NodeLabelRecord* label, WireRecord* wire) {
  if (!wire->label || wire->label == label) {
    wire->label = label;
    return 1;
  }
  if (gMapFile) {
    std::fprintf(gMapFile, "ERROR: conflicting label %s - assigned to wire %s\n\n", label->name, wire->label->name);
    ++gBadLabelCount;
  } else if (!gLabelBatch && gWireLabelConflicts == 0) {
    WarningBox("Label %s already assigned to this wire", wire->label->name);
  }
  ++gWireLabelConflicts;
  return 0;
}

int AssignLabelToPin(NodeLabelRecord* label, PartRecord* part, int pin) {
  PinNodeEntry& entry = part->pinNodes[pin];
  if (!entry.label || entry.label == label) {
    entry.label = label;
    return 1;
  }
  int result = 0;
  if (gMapFile) {
    std::fprintf(gMapFile, "ERROR: conflicting label %s\n", label->name);
    std::fprintf(gMapFile, "       assigned to part %s pin %d\n\n", part->reference, pin);
    ++gBadLabelCount;
  } else if (!gLabelBatch && gPinLabelConflicts == 0) {
    // Only the answer 1 replaces the label. The conflict is counted either way, so the question
    // does not return until AssignAllLabels resets the counter.
    if (AskQuestionBox(0, "Label %s already assigned to this pin.\nReplace label?", entry.label->name) == 1) {
      entry.label = label;
      result = 1;
    }
  }
  ++gPinLabelConflicts;
  return result;
}

int AssignLabel(NodeLabelRecord* label) {
  int wireDistance;
  int pinDistance;
  PartRecord* part;
  WireRecord* wire = NearestWireForLabel(label, &wireDistance);
  int pin = NearestPinForLabel(label, &part, &pinDistance);
  // A pin takes the label only when it is strictly nearer than the wire.
  if (pin >= 0 && (!wire || pinDistance < wireDistance)) return AssignLabelToPin(label, part, pin);
  if (wire) return AssignLabelToWire(label, wire);
  if (gMapFile) std::fprintf(gMapFile, "ERROR: label %s not assigned to any wire or pin\n", label->name);
  ++gBadLabelCount;
  return 0;
}

// The old pointers have to go first, because a label left from the last run would make its wire or
// pin look taken.
void AssignAllLabels() {
  WireRecord* w = gWireListHead;
  for (int i = 0; w && i < gWireCount; ++i, w = w->next)
    if (w->owner == gCurrentCircuit) w->label = nullptr;
  PartRecord* part = gPartListHead;
  for (int i = 0; part && i < gPartCount; ++i, part = part->next) {
    if (part->owner != gCurrentCircuit || !PinsOf(part)) continue;
    for (int n = 0; n < part->symbol->pinCount; ++n) part->pinNodes[n].label = nullptr;
  }
  gLabelBatch = 1;
  gPreferFreeTargets = 1;
  gWireLabelConflicts = 0;
  gPinLabelConflicts = 0;
  int failed = 0;
  const NodeLabelRecord* firstFailed = nullptr;
  NodeLabelRecord* label = gLabelListHead;
  for (int i = 0; label && i < gLabelCount; ++i, label = label->next) {
    // A disabled label names nothing.
    if (label->owner != gCurrentCircuit || label->disabled) continue;
    if (!AssignLabel(label)) {
      if (!firstFailed) firstFailed = label;
      ++failed;
    }
  }
  if (failed == 0 && gWireLabelConflicts == 0 && gPinLabelConflicts == 0) {
    gLabelsReported = 0;
  } else if (!gLabelsReported) {
    gLabelsReported = 1;
    if (failed == 1) InfoBox("Label %s is not assigned", firstFailed->name);
    if (failed > 1) InfoBox("Found %d labels not assigned", failed);
    if (gWireLabelConflicts > 0)
      InfoBox("Found %d other labels with conflicting wire label assignments", gWireLabelConflicts);
    if (gPinLabelConflicts > 0)
      InfoBox("Found %d other labels with conflicting pin label assignments", gPinLabelConflicts);
  }
  // With both flags back at 0, a single AssignLabel takes the plain nearest target again and may
  // show its own message.
  gLabelBatch = 0;
  gPreferFreeTargets = 0;
  // A label placed or moved from now on warns at its first conflict.
  gWireLabelConflicts = 0;
  gPinLabelConflicts = 0;
}
