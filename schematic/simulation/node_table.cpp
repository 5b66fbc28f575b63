/*
 * Builds a table of electrical nodes for each circuit and hands out entries and automatic names.
 * The working table in the document shares its storage with the current circuit's record:
 * SelectNodeTable loads it, StoreNodeTable writes it back, and a table that has grown must be
 * stored before another circuit is selected. BuildNodeTables drives the rest: for each circuit
 * due, it frees and allocates the table, assigns labels, numbers wires, connects pins and checks
 * for open ends. The mode decides whether all circuits are rebuilt and which report is written.
 */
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

bool CountsForTable(SchematicDocument& doc, const PartRecord* part) {
  if (part->disabled || part->owner != doc.gCurrentCircuit || !part->symbol) return false;
  int kind = part->symbol->kind;
  return kind == kSymbolPart || kind == kSymbolPower || kind == kSymbolPort;
}

// A circuit with wires but no part with pins: its wires float.
void ReportFloatingCircuit(SchematicDocument& doc, const SubcktRecord* circuit) {
  int page = doc.gCurrentPage + 1;
  int count = 0;
  const WireRecord* first = nullptr;
  const WireRecord* w = doc.gWireListHead;
  for (int i = 0; w && i < doc.gWireCount; ++i, w = w->next) {
    if (w->disabled || w->owner != circuit) continue;
    if (!first) first = w;
    ++count;
  }
  bool top = circuit == doc.gSubcktListHead;
  // A single wire is reported with its coordinates, several only by their number, and a circuit
  // with neither wires nor pins gives no message.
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

// The pins hold indices into the table that was just freed, so they must be reset before the new
// one is filled.
void ClearCircuitPinNodes(SchematicDocument& doc) {
  PartRecord* part = doc.gPartListHead;
  for (int i = 0; part && i < doc.gPartCount; ++i, part = part->next)
    if (part->owner == doc.gCurrentCircuit) ClearPartPinNodes(part);
}

// The summary questions after a netlist or part list build; -1 when the
// user cancelled or bad labels were found.
int ReportPageFindings(SchematicDocument& doc) {
  int page = doc.gCurrentPage + 1;
  int result = 0;
  // Bad labels do not end the function; the user still gets the other questions. Any answer but 1
  // makes the result -1, and nothing later raises it again.
  if (doc.gBadLabelCount) {
    ErrorBox(0, "Page %d: %d bad pin/wire labels found - see MAP file", page, doc.gBadLabelCount);
    result = -1;
  }
  if (doc.gOpenPinCount) {
    int answer = page == 1 ? AskQuestionBox(1, "%d open pins - see MAP file", doc.gOpenPinCount)
                           : AskQuestionBox(1, "Page %d: %d open pins - see MAP file", page, doc.gOpenPinCount);
    if (answer != 1) result = -1;
  }
  if (doc.gFloatingWireCount) {
    int answer = page == 1
                     ? AskQuestionBox(1, "%d floating wires - see MAP file", doc.gFloatingWireCount)
                     : AskQuestionBox(1, "Page %d: %d floating wires - see MAP file", page, doc.gFloatingWireCount);
    if (answer != 1) result = -1;
  }
  return result;
}

}  // namespace

void InitNodeRecord(SchematicDocument& doc, int index) {
  // The limit is the capacity, not the count, because AllocNodeTable prepares all entries while
  // the count is still 0.
  if (!doc.gNodeTable || index < 0 || index >= doc.gNodeCapacity) return;
  NodeRecord& node = doc.gNodeTable[index];
  std::memset(&node, 0, sizeof node);
  // Zero is a valid side, so clearing the memory is not enough to mark the entry as unplaced.
  node.labelSide = -1;
}
void InitNodeRecord(int index) { InitNodeRecord(Doc(), index); }

void SelectNodeTable(SchematicDocument& doc) {
  const SubcktRecord* circuit = doc.gCurrentCircuit;
  if (!circuit) {
    // Without a circuit the working table becomes empty, so that functions which test the pointer
    // do nothing.
    doc.gNodeTable = nullptr;
    doc.gNodeCapacity = doc.gNodeCount = 0;
    return;
  }
  doc.gFirstNodeNumber = circuit->firstNode;
  doc.gNodeCapacity = circuit->nodeCapacity;
  doc.gNodeCount = circuit->nodeCount;
  doc.gNodeTable = circuit->nodeTable;
}
void SelectNodeTable() { SelectNodeTable(Doc()); }

// Needed after growth above all: the reallocation may move the table, and the record would keep
// the old address. The first node number is not written back.
void StoreNodeTable(SchematicDocument& doc) {
  if (!doc.gCurrentCircuit) return;
  doc.gCurrentCircuit->nodeCapacity = doc.gNodeCapacity;
  doc.gCurrentCircuit->nodeCount = doc.gNodeCount;
  doc.gCurrentCircuit->nodeTable = doc.gNodeTable;
}
void StoreNodeTable() { StoreNodeTable(Doc()); }

void FreeNodeTable(SchematicDocument& doc) {
  MemFree(doc.gNodeTable);
  doc.gNodeTable = nullptr;
  doc.gNodeCapacity = 0;
  doc.gNodeCount = 0;
  // Clears the record's pointer too, which would otherwise still refer to freed memory.
  StoreNodeTable(doc);
}
void FreeNodeTable() { FreeNodeTable(Doc()); }

int AllocNodeTable(SchematicDocument& doc) {
  int pins = 0;
  const PartRecord* part = doc.gPartListHead;
  for (int i = 0; part && i < doc.gPartCount; ++i, part = part->next)
    if (CountsForTable(doc, part)) pins += part->symbol->pinCount;
  if (pins <= 0) return -1;
  // Leaves room for ground at entry 0 besides one node per pin. Ten pins give 11, which is raised
  // to 128 for the top circuit and 32 for a subcircuit; 40 pins give 41 in both.
  int capacity = pins + 1;
  if (capacity < kNodeTableGrowth)
    capacity = doc.gCurrentCircuit == doc.gSubcktListHead ? kTopLevelMinimumTable : kNodeTableGrowth;
  auto* table = static_cast<NodeRecord*>(MemAlloc(static_cast<std::size_t>(capacity) * sizeof(NodeRecord)));
  if (!table) return 0;
  doc.gNodeTable = table;
  doc.gNodeCapacity = capacity;
  doc.gNodeCount = 0;
  for (int i = 0; i < capacity; ++i) InitNodeRecord(doc, i);
  // Automatic numbers start again with each new table, from the circuit's own first number.
  doc.gNextNodeNumber = doc.gFirstNodeNumber;
  StoreNodeTable(doc);
  return 1;
}
int AllocNodeTable() { return AllocNodeTable(Doc()); }

// Reuses an entry without connections: with a count of 5 and entry 3 unused it returns 3,
// otherwise 5. The entry is not reserved, so a second call gives the same index until the caller
// adds a connection or raises the count.
int AllocNodeNumber(SchematicDocument& doc) {
  if (!doc.gNodeTable) return 0;
  int index = doc.gNodeCount;
  for (int i = 1; i < doc.gNodeCount; ++i)
    if (doc.gNodeTable[i].connections == 0) {
      index = i;
      break;
    }
  return TakeNodeNumber(doc, index);
}
int AllocNodeNumber() { return AllocNodeNumber(Doc()); }

int TakeNodeNumber(SchematicDocument& doc, int index) {
  if (!doc.gNodeTable) return 0;
  if (index < 1) index = 1;  // entry 0 is ground and never handed out
  if (index >= doc.gNodeCapacity) {
    // Growth leaves spare entries: index 41 in a table of 41 makes it 73 long. References to
    // entries taken before the call may no longer be valid.
    int capacity = index + kNodeTableGrowth;
    auto* grown =
        static_cast<NodeRecord*>(MemRealloc(doc.gNodeTable, static_cast<std::size_t>(capacity) * sizeof(NodeRecord)));
    // The old table is still in place after a failure.
    if (!grown) return 0;
    doc.gNodeTable = grown;
    int old = doc.gNodeCapacity;
    doc.gNodeCapacity = capacity;
    for (int i = old; i < capacity; ++i) InitNodeRecord(doc, i);
  }
  InitNodeRecord(doc, index);
  doc.gNodeTable[index].nameState = 1;
  return index;
}

void NoteNumericNodeName(SchematicDocument& doc, const char* name) {
  if (!name) return;
  // atoi reads leading digits only, so "12V" counts as 12. With the next number at 5 it becomes
  // 13; at 20 it stays 20.
  int n = std::atoi(name);
  if (n >= 1 && n <= 9999 && n >= doc.gNextNodeNumber) doc.gNextNodeNumber = n + 1;
}
void NoteNumericNodeName(const char* name) { NoteNumericNodeName(Doc(), name); }

int AutoNameNode(SchematicDocument& doc, int index) {
  if (!doc.gNodeTable || index < 0 || index >= doc.gNodeCount) return 0;
  NodeRecord& node = doc.gNodeTable[index];
  // A node that is already named keeps its name, so calling this twice uses up no second number.
  // Numeric labels have to be noted beforehand, or an automatic number could repeat one.
  if (node.nameState != 1 || node.name[0] != '\0') return 0;
  std::snprintf(node.name, sizeof node.name, "%d", doc.gNextNodeNumber);
  ++doc.gNextNodeNumber;
  // The state stays 1: the node number display shows automatic names only.
  return 1;
}
int AutoNameNode(int index) { return AutoNameNode(Doc(), index); }

int BuildNodeTables(SchematicDocument& doc, int mode) {
  if (doc.gPartCount <= 0 || !doc.gSubcktListHead) return 0;
  ShowWaitCursor(true);
  DeleteNullWires(doc);
  doc.gBadLabelCount = 0;
  doc.gOpenPinCount = 0;
  doc.gFloatingWireCount = 0;
  // Must come before the top circuit is selected, since SelectNodeTable copies this value and
  // AllocNodeTable starts the numbering from it.
  doc.gSubcktListHead->firstNode = doc.gPageInfo[doc.gCurrentPage].firstNode;
  SubcktRecord* remembered = doc.gCurrentCircuit;
  int result = 1;
  bool failed = false;
  SubcktRecord* circuit = doc.gSubcktListHead;
  for (int c = 0; circuit && c < doc.gSubcktCount && !failed; ++c, circuit = circuit->next) {
    if (mode != kNodesForDisplay) circuit->rebuildNodes = 1;
    doc.gCurrentCircuit = circuit;
    SelectNodeTable(doc);
    // Only a display build can skip a circuit here, as the other modes have just set its flag.
    if (!doc.gNodesDirty && !circuit->rebuildNodes) continue;
    result = 2;
    doc.gNodeTablesRebuilt = 1;
    FreeNodeTable(doc);
    int table = AllocNodeTable(doc);
    if (table == 0) {
      result = 0;
      failed = true;
      break;
    }
    // No part has pins, so the circuit is left without a table. Clearing its flag keeps it from
    // being tried again until something changes.
    if (table < 0) {
      if (mode != kNodesForDisplay)
        ReportFloatingCircuit(doc, circuit);
      else
        result = 0;
      circuit->rebuildNodes = 0;
      continue;
    }
    if (circuit != doc.gSubcktListHead && doc.gMapFile)
      std::fprintf(doc.gMapFile, "*** SUBCIRCUIT: %s\n\n", circuit->name);
    // Each step relies on the one before: old pin indices go first, then labels are assigned,
    // wires get their nodes, and pins are joined to those wires.
    ClearCircuitPinNodes(doc);
    AssignAllLabels(doc);
    // One lookup serves the wires' numbering and the pins: neither changes
    // where the wires are.
    const WireLookup wires(doc);
    if (!AssignWireNodes(doc, wires) || !ConnectPartPins(doc, wires)) {
      // The table may have moved while growing, so it is stored even though the build stops here.
      StoreNodeTable(doc);
      result = 0;
      failed = true;
      break;
    }
    CheckOpenPinsAndFloatingWires(doc);
    if (mode == kNodesForNetlist) WriteXrefNodeTable(doc);
    if (mode == kNodesForPartList) WritePartListNodes(doc);
    // The next pass selects another table and would overwrite these working values.
    StoreNodeTable(doc);
    circuit->rebuildNodes = 0;
    // Records the next unused number, and for the top circuit only, because subcircuits number
    // from their own start.
    if (circuit == doc.gSubcktListHead) doc.gPageInfo[doc.gCurrentPage].lastNode = doc.gNextNodeNumber;
  }
  // The questions are asked once, after all circuits, using totals gathered over the whole page.
  if (!failed && mode != kNodesForDisplay && ReportPageFindings(doc) < 0) result = -1;
  doc.gNodesDirty = 0;
  doc.gCurrentCircuit = remembered;
  // Restoring the circuit alone would leave the working table on the last one visited.
  SelectNodeTable(doc);
  ShowWaitCursor(false);
  return result;
}
int BuildNodeTables(int mode) { return BuildNodeTables(Doc(), mode); }
