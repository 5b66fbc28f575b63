#include "schematic/simulation/wire_nodes.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <queue>
#include <vector>

#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/wire_geometry.h"
#include "schematic/model/wires.h"
#include "schematic/simulation/node_table.h"
#include "schematic/simulation/wire_contacts.h"
#include "schematic/simulation/wire_lookup.h"

namespace {

// Nets as sets of wires, each set carrying its node number (-1 while none).
class Nets {
 public:
  explicit Nets(int count) : parent_(static_cast<std::size_t>(count)), number_(static_cast<std::size_t>(count), -1) {
    for (int i = 0; i < count; ++i) parent_[i] = i;
  }
  int Find(int i) {
    while (parent_[i] != i) {
      parent_[i] = parent_[parent_[i]];
      i = parent_[i];
    }
    return i;
  }
  int Number(int i) { return number_[Find(i)]; }
  // Joins the nets of a and b; the joined net keeps a's number.
  void Join(int a, int b) {
    a = Find(a);
    b = Find(b);
    if (a != b) parent_[b] = a;
  }
  void SetNumber(int i, int number) { number_[Find(i)] = number; }

 private:
  std::vector<int> parent_;
  std::vector<int> number_;
};

// Wires with the connection point of a ground symbol on them.
std::vector<char> GroundedWires(SchematicDocument& doc, const WireLookup& lookup) {
  std::vector<char> grounded(lookup.wires().size());
  const PartRecord* part = doc.gPartListHead;
  for (int i = 0; part && i < doc.gPartCount; ++i, part = part->next) {
    int x;
    int y;
    if (GroundConnection(doc, part, &x, &y)) lookup.ForEachAt(x, y, [&grounded](int w) { grounded[w] = 1; });
  }
  return grounded;
}

// Closes up the numbers no wire uses (every number below gNodeCount was
// handed out once): each number moves down by the free numbers below it,
// and a free number becomes the one of the next net above it. Only the
// connection counts move; wires of the circuit left out of the numbering
// keep following the numbers they hold.
void CompactWireNodeNumbers(SchematicDocument& doc) {
  const int count = doc.gNodeCount;
  std::vector<int> moved(static_cast<std::size_t>(count));
  int next = 1;
  for (int n = 1; n < count; ++n) {
    moved[n] = next;
    if (doc.gNodeTable[n].connections != 0) {
      doc.gNodeTable[next].connections = doc.gNodeTable[n].connections;
      ++next;
    }
  }
  for (int n = next; n < count; ++n) doc.gNodeTable[n].connections = 0;
  doc.gNodeCount = next;
  WireRecord* w = doc.gWireListHead;
  for (int i = 0; w && i < doc.gWireCount; ++i, w = w->next)
    if (w->owner == doc.gCurrentCircuit && w->node >= 1 && w->node < count) w->node = moved[w->node];
}

}  // namespace

void CheckWireLabelConflicts(SchematicDocument& doc) {
  // The labelled wires of each node in list order.
  std::vector<std::vector<const WireRecord*>> labelled(static_cast<std::size_t>(std::max(doc.gNodeCount, 0)));
  const WireRecord* w = doc.gWireListHead;
  for (int i = 0; w && i < doc.gWireCount; ++i, w = w->next)
    if (!w->disabled && w->owner == doc.gCurrentCircuit && w->label && w->node >= 1 && w->node < doc.gNodeCount)
      labelled[w->node].push_back(w);
  for (int n = 1; n < doc.gNodeCount; ++n) {
    if (labelled[n].empty()) continue;
    const NodeLabelRecord* naming = labelled[n].front()->label;
    NodeRecord& node = doc.gNodeTable[n];
    std::snprintf(node.name, sizeof node.name, "%s", naming->name);
    node.nameState = 0;
    NoteNumericNodeName(doc, node.name);
    for (const WireRecord* other : labelled[n]) {
      if (other->label == naming) continue;
      if (doc.gMapFile)
        std::fprintf(doc.gMapFile, "ERROR: conflicting wire label %s assigned to node %s\n\n", other->label->name,
                     naming->name);
      ++doc.gBadLabelCount;
    }
  }
}
void CheckWireLabelConflicts() { CheckWireLabelConflicts(Doc()); }

// The wires are taken in list order. A wire no earlier wire connects to gets
// the lowest number fallen free, else a new one; a grounded wire gets 0.
// The wire's net then joins the nets of every wire it connects to, keeping
// the lowest of their numbers, and the others fall free.
int AssignWireNodes() {
  if (!Doc().gNodeTable || Doc().gNodeCapacity < 1) return 0;
  return AssignWireNodes(WireLookup());
}

int AssignWireNodes(SchematicDocument& doc, const WireLookup& lookup) {
  if (!doc.gNodeTable || doc.gNodeCapacity < 1) return 0;
  const std::vector<WireRecord*>& wires = lookup.wires();
  const int count = static_cast<int>(wires.size());
  const std::vector<char> grounded = GroundedWires(doc, lookup);
  const WireContacts contacts = FindWireContacts(doc, lookup);
  doc.gNodeTable[0].connections = 0;
  std::snprintf(doc.gNodeTable[0].name, sizeof doc.gNodeTable[0].name, "0");

  Nets nets(count);
  std::priority_queue<int, std::vector<int>, std::greater<int>> freed;
  int nodeCount = 1;
  std::vector<int> joined;
  for (int k = 0; k < count; ++k) {
    const int before = nets.Number(k);
    int number = grounded[k] ? 0 : before;
    if (number < 0) {
      number = nodeCount;
      if (!freed.empty()) {
        number = freed.top();
        freed.pop();
      }
      if (TakeNodeNumber(doc, number) == 0) return 0;
    }
    // Every number the joined nets held; all but the lowest fall free.
    joined.clear();
    if (before >= 0) joined.push_back(before);
    joined.push_back(number);
    nets.SetNumber(k, number);
    int lowest = number;
    for (int e = contacts.offsets[k]; e < contacts.offsets[k + 1]; ++e) {
      const int other = nets.Number(contacts.adjacent[e]);
      if (other >= 0) {
        joined.push_back(other);
        lowest = std::min(lowest, other);
      }
      nets.Join(k, contacts.adjacent[e]);
    }
    nets.SetNumber(k, lowest);
    std::sort(joined.begin(), joined.end());
    joined.erase(std::unique(joined.begin(), joined.end()), joined.end());
    for (int n : joined)
      if (n != lowest && n >= 1 && n < nodeCount) freed.push(n);
    nodeCount = std::max(nodeCount, lowest + 1);
  }

  for (int n = 1; n < nodeCount; ++n) doc.gNodeTable[n].connections = 0;
  for (int k = 0; k < count; ++k) {
    wires[k]->node = nets.Number(k);
    ++doc.gNodeTable[wires[k]->node].connections;
  }
  doc.gNodeCount = nodeCount;
  if (doc.gNodeCount > 2) CompactWireNodeNumbers(doc);
  CheckWireLabelConflicts(doc);
  return 1;
}
int AssignWireNodes(const WireLookup& lookup) { return AssignWireNodes(Doc(), lookup); }
