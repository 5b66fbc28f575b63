#include "schematic/simulation/node_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "schematic/model/label_assignment.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/wires.h"
#include "schematic/simulation/connectivity_checks.h"
#include "schematic/simulation/part_list.h"
#include "schematic/simulation/wire_lookup.h"
#include "schematic/simulation/wire_nodes.h"
#include "schematic/simulation/xref_map.h"

namespace {

constexpr int kTopLevelMinimumTable = 128;

bool CountsForTable(const PartRecord* part) {
  if (part->disabled || part->owner != Doc().gCurrentCircuit || !part->symbol) return false;
  int kind = part->symbol->kind;
  return kind == kSymbolPart || kind == kSymbolPower || kind == kSymbolPort;
}

// A circuit with wires but no part with pins: its wires float.
void ReportFloatingCircuit(const SubcktRecord* circuit) {
  int page = Doc().gCurrentPage + 1;
  int count = 0;
  const WireRecord* first = nullptr;
  const WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next) {
    if (w->disabled || w->owner != circuit) continue;
    if (!first) first = w;
    ++count;
  }
  bool top = circuit == Doc().gSubcktListHead;
  if (count == 1) {
    if (top)
      WarningBox("Page %d top level circuit contains floating wire at (%d,%d) to (%d,%d)", page, first->x1,
                 first->y1, first->x2, first->y2);
    else
      WarningBox("Page %d subcircuit %s contains floating wire at (%d,%d) to (%d,%d)", page, circuit->name,
                 first->x1, first->y1, first->x2, first->y2);
  } else if (count > 1) {
    if (top)
      WarningBox("Page %d top level circuit contains %d floating wires", page, count);
    else
      WarningBox("Page %d subcircuit %s contains %d floating wires", page, circuit->name, count);
  }
}

void ClearCircuitPinNodes() {
  PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next)
    if (part->owner == Doc().gCurrentCircuit) ClearPartPinNodes(part);
}

// The summary questions after a netlist or part list build; -1 when the
// user cancelled or bad labels were found.
int ReportPageFindings() {
  int page = Doc().gCurrentPage + 1;
  int result = 0;
  if (Doc().gBadLabelCount) {
    ErrorBox(0, "Page %d: %d bad pin/wire labels found - see MAP file", page, Doc().gBadLabelCount);
    result = -1;
  }
  if (Doc().gOpenPinCount) {
    int answer = page == 1 ? AskQuestionBox(1, "%d open pins - see MAP file", Doc().gOpenPinCount)
                           : AskQuestionBox(1, "Page %d: %d open pins - see MAP file", page, Doc().gOpenPinCount);
    if (answer != 1) result = -1;
  }
  if (Doc().gFloatingWireCount) {
    int answer = page == 1
                     ? AskQuestionBox(1, "%d floating wires - see MAP file", Doc().gFloatingWireCount)
                     : AskQuestionBox(1, "Page %d: %d floating wires - see MAP file", page, Doc().gFloatingWireCount);
    if (answer != 1) result = -1;
  }
  return result;
}

}  // namespace

void InitNodeRecord(int index) {
  if (!Doc().gNodeTable || index < 0 || index >= Doc().gNodeCapacity) return;
  NodeRecord& node = Doc().gNodeTable[index];
  std::memset(&node, 0, sizeof node);
  node.labelSide = -1;
}

void SelectNodeTable() {
  const SubcktRecord* circuit = Doc().gCurrentCircuit;
  if (!circuit) {
    Doc().gNodeTable = nullptr;
    Doc().gNodeCapacity = Doc().gNodeCount = 0;
    return;
  }
  Doc().gFirstNodeNumber = circuit->firstNode;
  Doc().gNodeCapacity = circuit->nodeCapacity;
  Doc().gNodeCount = circuit->nodeCount;
  Doc().gNodeTable = circuit->nodeTable;
}

void StoreNodeTable() {
  if (!Doc().gCurrentCircuit) return;
  Doc().gCurrentCircuit->nodeCapacity = Doc().gNodeCapacity;
  Doc().gCurrentCircuit->nodeCount = Doc().gNodeCount;
  Doc().gCurrentCircuit->nodeTable = Doc().gNodeTable;
}

void FreeNodeTable() {
  MemFree(Doc().gNodeTable);
  Doc().gNodeTable = nullptr;
  Doc().gNodeCapacity = 0;
  Doc().gNodeCount = 0;
  StoreNodeTable();
}

int AllocNodeTable() {
  int pins = 0;
  const PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next)
    if (CountsForTable(part)) pins += part->symbol->pinCount;
  if (pins <= 0) return -1;
  int capacity = pins + 1;
  if (capacity < kNodeTableGrowth) capacity = Doc().gCurrentCircuit == Doc().gSubcktListHead ? kTopLevelMinimumTable : kNodeTableGrowth;
  auto* table = static_cast<NodeRecord*>(MemAlloc(static_cast<std::size_t>(capacity) * sizeof(NodeRecord)));
  if (!table) return 0;
  Doc().gNodeTable = table;
  Doc().gNodeCapacity = capacity;
  Doc().gNodeCount = 0;
  for (int i = 0; i < capacity; ++i) InitNodeRecord(i);
  Doc().gNextNodeNumber = Doc().gFirstNodeNumber;
  StoreNodeTable();
  return 1;
}

int AllocNodeNumber() {
  if (!Doc().gNodeTable) return 0;
  int index = Doc().gNodeCount;
  for (int i = 1; i < Doc().gNodeCount; ++i)
    if (Doc().gNodeTable[i].connections == 0) {
      index = i;
      break;
    }
  return TakeNodeNumber(index);
}

int TakeNodeNumber(int index) {
  if (!Doc().gNodeTable) return 0;
  if (index < 1) index = 1;  // entry 0 is ground and never handed out
  if (index >= Doc().gNodeCapacity) {
    int capacity = index + kNodeTableGrowth;
    auto* grown = static_cast<NodeRecord*>(MemRealloc(Doc().gNodeTable, static_cast<std::size_t>(capacity) * sizeof(NodeRecord)));
    if (!grown) return 0;
    Doc().gNodeTable = grown;
    int old = Doc().gNodeCapacity;
    Doc().gNodeCapacity = capacity;
    for (int i = old; i < capacity; ++i) InitNodeRecord(i);
  }
  InitNodeRecord(index);
  Doc().gNodeTable[index].nameState = 1;
  return index;
}

void NoteNumericNodeName(const char* name) {
  if (!name) return;
  int n = std::atoi(name);
  if (n >= 1 && n <= 9999 && n >= Doc().gNextNodeNumber) Doc().gNextNodeNumber = n + 1;
}

int AutoNameNode(int index) {
  if (!Doc().gNodeTable || index < 0 || index >= Doc().gNodeCount) return 0;
  NodeRecord& node = Doc().gNodeTable[index];
  if (node.nameState != 1 || node.name[0] != '\0') return 0;
  std::snprintf(node.name, sizeof node.name, "%d", Doc().gNextNodeNumber);
  ++Doc().gNextNodeNumber;
  // The state stays 1: the node number display shows automatic names only.
  return 1;
}

int BuildNodeTables(int mode) {
  if (Doc().gPartCount <= 0 || !Doc().gSubcktListHead) return 0;
  ShowWaitCursor(true);
  DeleteNullWires();
  Doc().gBadLabelCount = 0;
  Doc().gOpenPinCount = 0;
  Doc().gFloatingWireCount = 0;
  Doc().gSubcktListHead->firstNode = Doc().gPageInfo[Doc().gCurrentPage].firstNode;
  SubcktRecord* remembered = Doc().gCurrentCircuit;
  int result = 1;
  bool failed = false;
  SubcktRecord* circuit = Doc().gSubcktListHead;
  for (int c = 0; circuit && c < Doc().gSubcktCount && !failed; ++c, circuit = circuit->next) {
    if (mode != kNodesForDisplay) circuit->rebuildNodes = 1;
    Doc().gCurrentCircuit = circuit;
    SelectNodeTable();
    if (!Doc().gNodesDirty && !circuit->rebuildNodes) continue;
    result = 2;
    Doc().gNodeTablesRebuilt = 1;
    FreeNodeTable();
    int table = AllocNodeTable();
    if (table == 0) {
      result = 0;
      failed = true;
      break;
    }
    if (table < 0) {
      if (mode != kNodesForDisplay)
        ReportFloatingCircuit(circuit);
      else
        result = 0;
      circuit->rebuildNodes = 0;
      continue;
    }
    if (circuit != Doc().gSubcktListHead && Doc().gMapFile) std::fprintf(Doc().gMapFile, "*** SUBCIRCUIT: %s\n\n", circuit->name);
    ClearCircuitPinNodes();
    AssignAllLabels();
    // One lookup serves the wires' numbering and the pins: neither changes
    // where the wires are.
    const WireLookup wires;
    if (!AssignWireNodes(wires) || !ConnectPartPins(wires)) {
      StoreNodeTable();
      result = 0;
      failed = true;
      break;
    }
    CheckOpenPinsAndFloatingWires();
    if (mode == kNodesForNetlist) WriteXrefNodeTable();
    if (mode == kNodesForPartList) WritePartListNodes();
    StoreNodeTable();
    circuit->rebuildNodes = 0;
    if (circuit == Doc().gSubcktListHead) Doc().gPageInfo[Doc().gCurrentPage].lastNode = Doc().gNextNodeNumber;
  }
  if (!failed && mode != kNodesForDisplay && ReportPageFindings() < 0) result = -1;
  Doc().gNodesDirty = 0;
  Doc().gCurrentCircuit = remembered;
  SelectNodeTable();
  ShowWaitCursor(false);
  return result;
}
