#include "schematic/simulation/node_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/model_globals.h"
#include "schematic/model/part_records.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/wire_nodes.h"
#include "schematic/model/wires.h"
#include "schematic/shell/shell_services.h"
#include "schematic/simulation/connectivity_checks.h"
#include "schematic/simulation/label_assignment.h"
#include "schematic/simulation/netlist_globals.h"
#include "schematic/simulation/part_list.h"
#include "schematic/simulation/xref_map.h"

namespace {

constexpr int kTopLevelMinimumTable = 128;

bool CountsForTable(const PartRecord* part) {
  if (part->disabled || part->owner != gCurrentCircuit || !part->symbol) return false;
  int kind = part->symbol->kind;
  return kind == kSymbolPart || kind == kSymbolPower || kind == kSymbolPort;
}

// A circuit with wires but no part with pins: its wires float.
void ReportFloatingCircuit(const SubcktRecord* circuit) {
  int page = gCurrentPage + 1;
  int count = 0;
  const WireRecord* first = nullptr;
  const WireRecord* w = gWireListHead;
  for (int i = 0; w && i < gWireCount; ++i, w = w->next) {
    if (w->disabled || w->owner != circuit) continue;
    if (!first) first = w;
    ++count;
  }
  bool top = circuit == gSubcktListHead;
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
  PartRecord* part = gPartListHead;
  for (int i = 0; part && i < gPartCount; ++i, part = part->next)
    if (part->owner == gCurrentCircuit) ClearPartPinNodes(part);
}

// The summary questions after a netlist or part list build; -1 when the
// user cancelled or bad labels were found.
int ReportPageFindings() {
  int page = gCurrentPage + 1;
  int result = 0;
  if (gBadLabelCount) {
    ErrorBox(0, "Page %d: %d bad pin/wire labels found - see MAP file", page, gBadLabelCount);
    result = -1;
  }
  if (gOpenPinCount) {
    int answer = page == 1 ? AskQuestionBox(1, "%d open pins - see MAP file", gOpenPinCount)
                           : AskQuestionBox(1, "Page %d: %d open pins - see MAP file", page, gOpenPinCount);
    if (answer != 1) result = -1;
  }
  if (gFloatingWireCount) {
    int answer = page == 1
                     ? AskQuestionBox(1, "%d floating wires - see MAP file", gFloatingWireCount)
                     : AskQuestionBox(1, "Page %d: %d floating wires - see MAP file", page, gFloatingWireCount);
    if (answer != 1) result = -1;
  }
  return result;
}

}  // namespace

void InitNodeRecord(int index) {
  if (!gNodeTable || index < 0 || index >= gNodeCapacity) return;
  NodeRecord& node = gNodeTable[index];
  std::memset(&node, 0, sizeof node);
  node.labelSide = -1;
}

void SelectNodeTable() {
  const SubcktRecord* circuit = gCurrentCircuit;
  if (!circuit) {
    gNodeTable = nullptr;
    gNodeCapacity = gNodeCount = 0;
    return;
  }
  gFirstNodeNumber = circuit->firstNode;
  gNodeCapacity = circuit->nodeCapacity;
  gNodeCount = circuit->nodeCount;
  gNodeTable = circuit->nodeTable;
}

void StoreNodeTable() {
  if (!gCurrentCircuit) return;
  gCurrentCircuit->nodeCapacity = gNodeCapacity;
  gCurrentCircuit->nodeCount = gNodeCount;
  gCurrentCircuit->nodeTable = gNodeTable;
}

void FreeNodeTable() {
  MemFree(gNodeTable);
  gNodeTable = nullptr;
  gNodeCapacity = 0;
  gNodeCount = 0;
  StoreNodeTable();
}

int AllocNodeTable() {
  int pins = 0;
  const PartRecord* part = gPartListHead;
  for (int i = 0; part && i < gPartCount; ++i, part = part->next)
    if (CountsForTable(part)) pins += part->symbol->pinCount;
  if (pins <= 0) return -1;
  int capacity = pins + 1;
  if (capacity < kNodeTableGrowth) capacity = gCurrentCircuit == gSubcktListHead ? kTopLevelMinimumTable : kNodeTableGrowth;
  auto* table = static_cast<NodeRecord*>(MemAlloc(static_cast<std::size_t>(capacity) * sizeof(NodeRecord)));
  if (!table) return 0;
  gNodeTable = table;
  gNodeCapacity = capacity;
  gNodeCount = 0;
  for (int i = 0; i < capacity; ++i) InitNodeRecord(i);
  gNextNodeNumber = gFirstNodeNumber;
  StoreNodeTable();
  return 1;
}

int AllocNodeNumber() {
  if (!gNodeTable) return 0;
  int index = gNodeCount;
  for (int i = 1; i < gNodeCount; ++i)
    if (gNodeTable[i].connections == 0) {
      index = i;
      break;
    }
  if (index < 1) index = 1;  // entry 0 is ground and never handed out
  if (index >= gNodeCapacity) {
    int capacity = index + kNodeTableGrowth;
    auto* grown = static_cast<NodeRecord*>(MemRealloc(gNodeTable, static_cast<std::size_t>(capacity) * sizeof(NodeRecord)));
    if (!grown) return 0;
    gNodeTable = grown;
    int old = gNodeCapacity;
    gNodeCapacity = capacity;
    for (int i = old; i < capacity; ++i) InitNodeRecord(i);
  }
  InitNodeRecord(index);
  gNodeTable[index].nameState = 1;
  return index;
}

void NoteNumericNodeName(const char* name) {
  if (!name) return;
  int n = std::atoi(name);
  if (n >= 1 && n <= 9999 && n >= gNextNodeNumber) gNextNodeNumber = n + 1;
}

int AutoNameNode(int index) {
  if (!gNodeTable || index < 0 || index >= gNodeCount) return 0;
  NodeRecord& node = gNodeTable[index];
  if (node.nameState != 1 || node.name[0] != '\0') return 0;
  std::snprintf(node.name, sizeof node.name, "%d", gNextNodeNumber);
  ++gNextNodeNumber;
  node.nameState = 0;
  return 1;
}

int BuildNodeTables(int mode) {
  if (gPartCount <= 0 || !gSubcktListHead) return 0;
  ShowWaitCursor(true);
  DeleteNullWires();
  gBadLabelCount = 0;
  gOpenPinCount = 0;
  gFloatingWireCount = 0;
  gSubcktListHead->firstNode = gPageInfo[gCurrentPage].firstNode;
  SubcktRecord* remembered = gCurrentCircuit;
  int result = 1;
  bool failed = false;
  SubcktRecord* circuit = gSubcktListHead;
  for (int c = 0; circuit && c < gSubcktCount && !failed; ++c, circuit = circuit->next) {
    if (mode != kNodesForDisplay) circuit->rebuildNodes = 1;
    gCurrentCircuit = circuit;
    SelectNodeTable();
    if (!gNodesDirty && !circuit->rebuildNodes) continue;
    result = 2;
    gNodeTablesRebuilt = 1;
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
    if (circuit != gSubcktListHead && gMapFile) std::fprintf(gMapFile, "*** SUBCIRCUIT: %s\n\n", circuit->name);
    ClearCircuitPinNodes();
    AssignAllLabels();
    if (!AssignWireNodes() || !ConnectPartPins()) {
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
    if (circuit == gSubcktListHead) gPageInfo[gCurrentPage].lastNode = gNextNodeNumber;
  }
  if (!failed && mode != kNodesForDisplay && ReportPageFindings() < 0) result = -1;
  gNodesDirty = 0;
  gCurrentCircuit = remembered;
  SelectNodeTable();
  ShowWaitCursor(false);
  return result;
}
