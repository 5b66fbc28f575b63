/*
 * Works out positions for node numbers and builds the labels for bias voltages and currents.
 * PlaceNodeNumbers builds the node tables and, after a rebuild, runs three steps per circuit:
 * labelled wires, then wires of unnamed nodes, then pins. The nameState and labelSide fields carry
 * the outcome of one step to the next, so their order matters. PrepareBiasLabels later starts from
 * these positions to make labels for the top circuit. Both switch the current circuit while they
 * work and select the old one again before returning.
 */
#include "schematic/simulation/node_number_placement.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "schematic/model/bias_display.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/pin_geometry.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/wires.h"
#include "schematic/simulation/node_table.h"

namespace {

// Alignment codes of the labels: h 0 left, 1 centre, 2 right; v 0 bottom,
// 1 centre, 2 top.
constexpr int kLeft = 0, kCentre = 1, kRight = 2;
constexpr int kBottom = 0, kTop = 2;

int CharWidth() { return View().gFontState.charWidthSch; }
int CharHeight() { return View().gFontState.charHeightSch; }

// A wire of zero length is neither horizontal nor vertical, just like a slanted one.
bool Horizontal(const WireRecord* w) { return w->y1 == w->y2 && w->x1 != w->x2; }
bool Vertical(const WireRecord* w) { return w->x1 == w->x2 && w->y1 != w->y2; }

// The count belongs to the table selected last, so the wire's or pin's circuit must be selected
// before this check means anything.
bool NodeInTable(int node) { return node >= 0 && node < Doc().gNodeCount; }

void ReportBadWireNode(int node, int wireNumber, const SubcktRecord* circuit) {
  if (circuit == Doc().gSubcktListHead)
    ErrorBox(0, "Bad node index %d at wire#=%d", node, wireNumber);
  else
    ErrorBox(0, "Bad node index %d at wire#=%d in subckt %s", node, wireNumber, circuit->name);
}

// Step 1: nodes named by a wire's label show no number; their position is
// where a bias voltage would go.
void PlaceLabelledWires(const SubcktRecord* circuit) {
  const int cw = CharWidth(), ch = CharHeight();
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next) {
    if (w->disabled || w->owner != circuit || !w->label) continue;
    if (!NodeInTable(w->node)) {
      ReportBadWireNode(w->node, i + 1, circuit);
      continue;
    }
    NodeRecord& node = Doc().gNodeTable[w->node];
    // State 0 makes PlaceWireNumbers pass over the node on all its other wires.
    node.nameState = 0;
    if (!Horizontal(w) && !Vertical(w)) {
      // With side -1 the node still counts as unplaced, which lets PlacePinNumbers give it a
      // position at a pin.
      node.labelSide = -1;
      continue;
    }
    node.labelX = w->x1 + cw;
    node.labelY = w->y1 + ch / 4;
    if (Horizontal(w)) {
      // A label stands on its base line: one whose base line is on the wire
      // or above it shows its name above the wire, so the value goes below.
      node.labelSide = w->label->y <= w->y1 ? 0 : 2;
    } else {
      node.labelSide = 1;
      // Moves the value clear of the name. With a character height of 16 and a wire starting at y
      // 100, labelY is 104; a name at y 110 is within 16 of that, so the value goes to 110 + 24 =
      // 134, while a name at y 200 leaves it at 104.
      if (w->label->y - node.labelY <= ch) node.labelY = w->label->y + ch * 3 / 2;
    }
  }
}

// Step 2: an automatically numbered node shows its number at its first wire.
void PlaceWireNumbers(const SubcktRecord* circuit) {
  const int cw = CharWidth(), ch = CharHeight();
  WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next) {
    if (w->disabled || w->owner != circuit) continue;
    if (!NodeInTable(w->node)) {
      ReportBadWireNode(w->node, i + 1, circuit);
      continue;
    }
    // Entry 0 is ground and shows no number.
    if (w->node <= 0) continue;
    NodeRecord& node = Doc().gNodeTable[w->node];
    if (node.nameState <= 0) continue;
    node.alignH = kLeft;
    node.alignV = kTop;
    node.labelX = w->x1 + cw;
    node.labelY = w->y1 + ch / 4;
    node.labelSide = Horizontal(w) ? 2 : 1;
    // The mark -1 stops later wires and the pin step from placing the number again.
    node.nameState = -1;
  }
}

// Step 3: nodes without a wire show at a pin of a part.
void PlacePinNumbers(const SubcktRecord* circuit) {
  const int cw = CharWidth(), ch = CharHeight();
  PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next) {
    if (part->disabled || part->owner != circuit || !part->symbol || part->symbol->kind != kSymbolPart ||
        !part->pinNodes)
      continue;
    for (int n = 0; n < part->symbol->pinCount; ++n) {
      const int index = part->pinNodes[n].node;
      if (index <= 0) continue;
      if (!NodeInTable(index)) {
        ErrorBox(0, "Bad node index %d at OBJ=%s PIN#=%d", index, part->reference, n + 1);
        continue;
      }
      NodeRecord& node = Doc().gNodeTable[index];
      // A number already placed at a wire or an earlier pin stays there.
      if (node.nameState == -1) continue;
      // A named node keeps the place its labelled wire gave it; only one still at side -1 goes on.
      // Every case below sets another side, so the first usable pin wins.
      if (node.nameState == 0 && node.labelSide != -1) continue;
      PinGeometry g;
      if (!GetPinGeometry(part, n, &g)) continue;
      node.alignH = kLeft;
      node.alignV = kTop;
      node.labelX = g.x;
      node.labelY = g.y;
      switch (g.side) {
        case 1:
        case 5:
          node.labelX += cw;
          node.labelY -= ch / 2;
          node.labelSide = 4;
          break;
        case 2:
        case 6:
          node.alignH = kRight;
          node.labelSide = 3;
          break;
        case 3:
        case 7:
          node.labelX += cw;
          node.labelSide = 1;
          break;
        default: node.labelSide = 3; break;
      }
      // Only waiting nodes get the mark; a named node stays at 0 and so still shows no number.
      if (node.nameState > 0) node.nameState = -1;
    }
  }
}

const SubcktRecord* TopCircuit() { return Doc().gSubcktListHead; }

bool IsRailOf(const PartRecord* part, const SubcktRecord* circuit) {
  return !part->disabled && part->owner == circuit && part->symbol && part->symbol->kind == kSymbolPower;
}

void SetLabelText(BiasLabel* label, double value, const char* unit) {
  char number[40];
  FormatEngineering(value, 4, number);
  label->length = std::snprintf(label->text, sizeof label->text, "%s%s", number, unit);
  // snprintf returns the length the full text would have had, so a cut text needs its length
  // brought down to what is stored.
  if (label->length >= static_cast<int>(sizeof label->text)) label->length = sizeof label->text - 1;
}

// Voltage sources always show their current; the other devices with the
// current display, each once (its first terminal). The letters are capitals
// only, as the netlist writes references.
bool ShowsDeviceCurrent(const BiasDeviceValue& d) {
  const char c = d.name[0];
  if (c == 'V') return true;
  // The test for an empty name is needed because strchr also finds the terminating zero and would
  // report a match.
  if (!View().gBiasCurrentsShown || d.runIndex != 0 || c == '\0') return false;
  return std::strchr("EFGHRDJMQS", c) != nullptr;
}

}  // namespace

int PlaceNodeNumbers() {
  const int built = BuildNodeTables(kNodesForDisplay);
  // The flag may also have been set by an earlier netlist or part list build, so it is tested
  // apart from the build result. It is cleared only after all circuits are placed.
  if (built <= 0 || !Doc().gNodeTablesRebuilt) return built;
  SubcktRecord* remembered = Doc().gCurrentCircuit;
  SubcktRecord* circuit = Doc().gSubcktListHead;
  for (int c = 0; circuit && c < Doc().gSubcktCount; ++c, circuit = circuit->next) {
    Doc().gCurrentCircuit = circuit;
    // The three steps read the working table, which has to follow the circuit.
    SelectNodeTable();
    if (!Doc().gNodeTable) continue;
    PlaceLabelledWires(circuit);
    PlaceWireNumbers(circuit);
    PlacePinNumbers(circuit);
  }
  Doc().gNodeTablesRebuilt = 0;
  Doc().gCurrentCircuit = remembered;
  SelectNodeTable();
  FreeBiasData();
  return built;
}

// Searches the working table, so the top circuit's table must be selected. With two entries of the
// same name, the first that has connections wins; if neither has any, the last one is returned.
// Entries with side -1 have no position and are passed over. Case is ignored.
int FindBiasNode(const char* name) {
  const SubcktRecord* top = TopCircuit();
  const PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next)
    if (IsRailOf(part, top) && strcasecmp(part->reference, name) == 0) return -1;
  int last = -1;
  for (int n = 0; n < Doc().gNodeCount; ++n) {
    const NodeRecord& node = Doc().gNodeTable[n];
    if (node.labelSide == -1 || strcasecmp(node.name, name) != 0) continue;
    if (node.connections > 0) return n;
    last = n;
  }
  return last;
}

// Expects the label to hold the node's stored position already and the index to be valid in the
// working table. It keeps that position for a node with a labelled wire or with no wire, and
// otherwise moves to the longest wire. The node's labelSide may be rewritten on the way.
void PlaceBiasNodeLabel(BiasLabel* label, int index) {
  NodeRecord& node = Doc().gNodeTable[index];
  const int cw = CharWidth(), ch = CharHeight();
  const WireRecord* longest = nullptr;
  // Starting below zero lets a wire of zero length qualify. On equal lengths the earlier wire
  // stays: 40, 120, 120 picks the second.
  int longestLength = -1;
  bool labelled = false;
  bool anyWire = false;
  const WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next) {
    if (w->disabled || w->owner != TopCircuit() || w->node != index) continue;
    anyWire = true;
    if (w->label) labelled = true;
    const int length = Horizontal(w) ? w->x2 - w->x1 : w->y2 - w->y1;
    if (length > longestLength) {
      longest = w;
      longestLength = length;
    }
  }
  if (!anyWire) {
    // Without a wire the stored position came from a pin, and side 4 only sets the text's bottom
    // on it.
    node.labelSide = 4;
  } else if (!labelled && longest) {
    label->x = longest->x1 + cw;
    label->y = longest->y1 + ch / 4;
    node.labelSide = Horizontal(longest) ? 2 : 1;
  }
  // Shifts the text away from the wire or pin. With a character height of 16 and an unlabelled
  // horizontal wire at y 100, the label starts at 104, and side 2 moves it to 96 with bottom
  // alignment, just above the wire.
  switch (node.labelSide) {
    case 1: label->y += ch; break;
    case 2:
      label->y -= ch / 2;
      label->vAlign = kBottom;
      break;
    case 3:
      label->y += ch;
      label->hAlign = kCentre;
      label->vAlign = kTop;
      break;
    case 4: label->vAlign = kBottom; break;
    default: break;
  }
}

// On a 0 return the label is unchanged. On success it also keeps a pointer to the part, which must
// therefore outlive the label.
int PlaceBiasCurrentLabel(const char* device, BiasLabel* label) {
  const SubcktRecord* top = TopCircuit();
  PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next) {
    if (part->owner != top || !part->symbol) continue;
    if (part->symbol->kind != kSymbolPart && part->symbol->kind != kSymbolPower) continue;
    if (strcasecmp(part->reference, device) == 0) break;
  }
  if (!part) return 0;
  PinGeometry g;
  if (!GetPinGeometry(part, 0, &g)) return 0;
  label->x = g.x;
  label->y = g.y;
  label->part = part;
  // The name must match exactly. Such a symbol gets a further offset: for side 1 and a pin at
  // (200,100), other parts get (196,100) and this one (180,132), centred vertically.
  const bool ammeter = std::strcmp(part->symbol->name, "VA") == 0;
  switch (g.side) {
    case 1:
    case 5:
      label->x -= 4;
      label->hAlign = kRight;
      label->vAlign = kTop;
      if (ammeter) {
        label->x -= 16;
        label->y += 32;
        label->vAlign = 1;
      }
      break;
    case 2:
    case 6:
      label->x += 12;
      label->y += 4;
      label->hAlign = kRight;
      label->vAlign = kTop;
      if (ammeter) {
        label->x += 8;
        label->y += 16;
        label->hAlign = kLeft;
      }
      break;
    case 3:
    case 7:
      label->x -= 4;
      label->hAlign = kRight;
      label->vAlign = kBottom;
      if (ammeter) {
        label->x -= 16;
        label->y -= 32;
        label->vAlign = 1;
      }
      break;
    default:
      label->x -= 12;
      label->y += 4;
      label->hAlign = kLeft;
      label->vAlign = kTop;
      if (ammeter) {
        label->x -= 8;
        label->y += 16;
        label->hAlign = kRight;
      }
      break;
  }
  return 1;
}

int PrepareBiasLabels() {
  BiasDisplayState& state = Doc().gBiasDisplay;
  const bool voltages = View().gBiasVoltagesShown != 0;
  const bool currents = View().gBiasCurrentsShown != 0;
  if (!voltages && !currents) return 0;
  if (voltages) state.voltagesPrepared = 1;
  if (currents) state.currentsPrepared = 1;
  // Gives 1 for voltages, 2 for currents and 3 for both, so switching either display makes the
  // labels anew, while an unchanged choice returns without reading the file.
  const int requested = (voltages ? 1 : 0) + (currents ? 2 : 0);
  if (state.preparedMode == requested) return 1;

  const int read = ReadBiasFile();
  if (read > 0) {
    state.dataCount = read;
  } else {
    if (state.dataCount > 0) state.dataCount = 0;
    // The notice falls due once: a count of 12 drops to 0, then to -1 with the notice disarmed, so
    // the next failed read passes by this branch.
    if (state.dataCount == 0 && state.noticeArmed) {
      state.noticePending = 1;
      state.dataCount = -1;
      state.noticeArmed = 0;
    }
    return 0;
  }

  SubcktRecord* remembered = Doc().gCurrentCircuit;
  // Bias values are matched against the top circuit, so its table is selected here and both exits
  // below must call restore.
  Doc().gCurrentCircuit = Doc().gSubcktListHead;
  SelectNodeTable();
  auto restore = [remembered] {
    Doc().gCurrentCircuit = remembered;
    SelectNodeTable();
  };
  if (!Doc().gNodeTable || Doc().gNodeCount <= 0) {
    restore();
    return -1;
  }
  // No request has the value -1, so half-made labels are not taken for ready ones.
  state.preparedMode = -1;
  std::vector<BiasLabel>& labels = Doc().gBiasLabels;
  // One slot per value is the upper limit, so labels[count] stays in range; the unused rest is cut
  // off at the end.
  labels.assign(Doc().gBiasNodeValues.size() + Doc().gBiasDeviceValues.size(), BiasLabel{});
  for (BiasLabel& l : labels) l.vAlign = kTop;
  std::size_t count = 0;
  if (voltages) {
    for (const BiasNodeValue& v : Doc().gBiasNodeValues) {
      const int node = FindBiasNode(v.name);
      if (node < 0) continue;
      BiasLabel& label = labels[count];
      label.x = Doc().gNodeTable[node].labelX;
      label.y = Doc().gNodeTable[node].labelY;
      PlaceBiasNodeLabel(&label, node);
      SetLabelText(&label, v.voltage, "V");
      label.node = node;
      ++count;
    }
  }
  // Runs even when only voltages are on, because ShowsDeviceCurrent accepts voltage sources in
  // either case.
  for (const BiasDeviceValue& d : Doc().gBiasDeviceValues) {
    if (!ShowsDeviceCurrent(d)) continue;
    BiasLabel& label = labels[count];
    if (!PlaceBiasCurrentLabel(d.name, &label)) {
      // The count has not moved, so the next device takes this same slot and needs it in its
      // starting state.
      label = BiasLabel{};
      label.vAlign = kTop;
      continue;
    }
    SetLabelText(&label, d.current, "A");
    ++count;
  }
  labels.resize(count);
  state.preparedMode = requested;
  restore();
  return 1;
}
