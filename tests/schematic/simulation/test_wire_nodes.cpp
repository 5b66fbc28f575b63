#include "schematic/simulation/wire_nodes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "schematic/model/memory.h"
#include "schematic/model/part_records.h"
#include "schematic/model/pin_geometry.h"
#include "schematic/model/schematic_state.h"
#include "schematic/simulation/connectivity_checks.h"
#include "schematic/simulation/node_table.h"
#include "schematic/simulation/wire_lookup.h"
#include "schematic/simulation/xref_map.h"
#include "tests/schematic/object_fixture.h"
#include "tests/schematic/simulation/reference_node_numbering.h"

namespace {

class WireNodesTest : public ObjectFixture {
 protected:
  // A working table owned by the top-level circuit.
  void NewTable(int capacity = 32) {
    Doc().gNodeTable = static_cast<NodeRecord*>(MemAlloc(static_cast<std::size_t>(capacity) * sizeof(NodeRecord)));
    Doc().gNodeCapacity = capacity;
    for (int i = 0; i < capacity; ++i) InitNodeRecord(i);
    Doc().gNodeCount = 0;
    Doc().gFirstNodeNumber = Doc().gNextNodeNumber = 1;
    StoreNodeTable();
  }
  static std::vector<int> Nodes() {
    std::vector<int> out;
    for (const WireRecord* w = Doc().gWireListHead; w; w = w->next) out.push_back(w->node);
    return out;
  }
  static std::vector<int> Connections() {
    std::vector<int> out;
    for (int i = 0; i < Doc().gNodeCount; ++i) out.push_back(Doc().gNodeTable[i].connections);
    return out;
  }
};

TEST_F(WireNodesTest, GroundIsZeroAndEachNetGetsANumber) {
  NewTable();
  AddGround(40, 0);
  AddWire(0, 0, 40, 0);      // on the ground pin
  AddWire(0, 40, 40, 40);    // a corner with the next
  AddWire(40, 40, 40, 80);
  AddWire(100, 100, 140, 100);
  ASSERT_EQ(AssignWireNodes(), 1);
  EXPECT_EQ(Nodes(), (std::vector<int>{0, 1, 1, 2}));
  EXPECT_EQ(Doc().gNodeCount, 3);
  EXPECT_EQ(Connections(), (std::vector<int>{1, 2, 1}));
  EXPECT_STREQ(Doc().gNodeTable[0].name, "0");
}

TEST_F(WireNodesTest, MergedNetsKeepTheLowerNumberAndNumbersCloseUp) {
  NewTable();
  AddGround(100, 0);
  AddWire(0, 0, 40, 0);                         // node 1 at first
  AddWire(100, 60, 140, 60);                    // node 2 at first, with the vertical wire below
  WireRecord* c = AddWire(300, 300, 340, 300);  // node 3
  WireRecord* c2 = AddWire(340, 300, 380, 300);
  AddWire(40, 0, 100, 0);   // reaches ground: nets 1 and 2 join node 0
  AddWire(100, 0, 100, 60);
  c->label = AddLabel("A", 300, 300);
  c2->label = AddLabel("B", 340, 300);
  OpenMemoryMap();
  ASSERT_EQ(AssignWireNodes(), 1);
  // Numbers 1 and 2 fell free one after the other; the last net closes up to 1.
  EXPECT_EQ(Nodes(), (std::vector<int>{0, 0, 1, 1, 0, 0}));
  EXPECT_EQ(Doc().gNodeCount, 2);
  EXPECT_EQ(Connections(), (std::vector<int>{4, 2}));
  EXPECT_STREQ(Doc().gNodeTable[1].name, "A");
  EXPECT_EQ(Doc().gNodeTable[1].nameState, 0);
  EXPECT_EQ(MapText(), "ERROR: conflicting wire label B assigned to node A\n\n");
  EXPECT_EQ(Doc().gBadLabelCount, 1);
}

TEST_F(WireNodesTest, SameLabelJoinsWiresAndNumericNamesAreNoted) {
  NewTable();
  NodeLabelRecord* l = AddLabel("25", 0, 0);
  AddWire(0, 0, 40, 0)->label = l;
  AddWire(0, 100, 40, 100);
  AddWire(200, 0, 240, 0)->label = l;
  ASSERT_EQ(AssignWireNodes(), 1);
  EXPECT_EQ(Nodes(), (std::vector<int>{1, 2, 1}));
  EXPECT_STREQ(Doc().gNodeTable[1].name, "25");
  EXPECT_EQ(Doc().gNextNodeNumber, 26);
}

TEST_F(WireNodesTest, DisabledWiresAndOtherCircuitsAreLeftAlone) {
  NewTable();
  WireRecord* off = AddWire(0, 0, 40, 0);
  off->disabled = 1;
  off->node = 9;
  SubcktRecord* block = NewSubckt();
  WireRecord* foreign = AddWire(40, 0, 80, 0);
  foreign->owner = block;
  foreign->node = 7;
  AddWire(80, 0, 120, 0);
  ASSERT_EQ(AssignWireNodes(), 1);
  EXPECT_EQ(Nodes(), (std::vector<int>{9, 7, 1}));
}

TEST_F(WireNodesTest, WireReachingGroundBeforeItsNumberLeavesNoEntryBelowTheTable) {
  // The table sits one entry into a larger block, so a count taken from
  // "entry -1" would show in the guard entry.
  std::vector<NodeRecord> block(33);
  block[0].connections = 5;
  Doc().gNodeTable = block.data() + 1;
  Doc().gNodeCapacity = 32;
  for (int i = 0; i < 32; ++i) InitNodeRecord(i);
  AddGround(40, 0);
  AddWire(0, 0, 40, 0);
  AddWire(40, 0, 40, 40);
  ASSERT_EQ(AssignWireNodes(), 1);
  EXPECT_EQ(block[0].connections, 5);
  EXPECT_EQ(Nodes(), (std::vector<int>{0, 0}));
  EXPECT_EQ(Doc().gNodeTable[0].connections, 2);
  Doc().gNodeTable = nullptr;
}

TEST_F(WireNodesTest, TableGrowsWhenNetsOutnumberIt) {
  NewTable(2);
  for (int i = 0; i < 5; ++i) AddWire(0, i * 40, 16, i * 40);
  ASSERT_EQ(AssignWireNodes(), 1);
  EXPECT_EQ(Nodes(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_GE(Doc().gNodeCapacity, 6);
  StoreNodeTable();
}

// Random pages on a small grid, where ends, spans, dots, labels, ground pins
// and part pins meet often: the indexed numbering must give what scanning
// every wire for every wire gave, down to the table entries, the map text
// and the wires left out of the numbering.
class RandomPageTest : public WireNodesTest {
 protected:
  static constexpr int kGrid = 16;
  static constexpr int kCells = 8;

  int Coordinate() { return std::uniform_int_distribution<int>(0, kCells - 1)(rng_) * kGrid; }
  bool Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(rng_) < percent; }

  void BuildPage() {
    SubcktRecord* block = NewSubckt();
    NodeLabelRecord* labels[3] = {AddLabel("A", 0, 0), AddLabel("7", 0, 0), AddLabel("C", 0, 0)};
    const int wires = std::uniform_int_distribution<int>(1, 40)(rng_);
    for (int i = 0; i < wires; ++i) {
      int line = Coordinate();
      int a = Coordinate();
      int b = Coordinate();
      if (a == b) b = a + kGrid;
      WireRecord* w = Chance(50) ? AddWire(a, line, b, line) : AddWire(line, a, line, b);
      if (Chance(20)) w->label = labels[std::uniform_int_distribution<int>(0, 2)(rng_)];
      if (Chance(4)) {
        w->disabled = 1;
        w->node = std::uniform_int_distribution<int>(-1, 6)(rng_);
      } else if (Chance(4)) {
        w->owner = block;
        w->node = 3;
      } else if (Chance(4)) {
        // Damaged geometry: another orientation, ends the wrong way round,
        // or a horizontal wire that is not level.
        switch (std::uniform_int_distribution<int>(0, 2)(rng_)) {
          case 0: w->orientation = 3; break;
          case 1: std::swap(w->x1, w->x2), std::swap(w->y1, w->y2); break;
          default: w->orientation = kWireHorizontal, w->y2 = w->y1 + kGrid; break;
        }
      }
    }
    const int dots = std::uniform_int_distribution<int>(0, 8)(rng_);
    for (int i = 0; i < dots; ++i) AddDot(Coordinate(), Coordinate())->disabled = Chance(10);
    const int grounds = std::uniform_int_distribution<int>(0, 2)(rng_);
    for (int i = 0; i < grounds; ++i) AddGround(Coordinate(), Coordinate());
    const int parts = std::uniform_int_distribution<int>(0, 5)(rng_);
    for (int i = 0; i < parts; ++i) AddResistor(("R" + std::to_string(i + 1)).c_str(), Coordinate(), Coordinate());
  }

  struct Outcome {
    int result = 0;
    std::vector<int> nodes;
    std::vector<std::string> table;
    int nodeCount = 0;
    int nextNumber = 0;
    int badLabels = 0;
    std::string map;
    bool operator==(const Outcome&) const = default;
  };

  // One numbering from the same start: a small table that must grow.
  Outcome Number(int (*assign)(), const std::vector<int>& startNodes) {
    int i = 0;
    for (WireRecord* w = Doc().gWireListHead; w; w = w->next) w->node = startNodes[i++];
    StoreNodeTable();
    FreeNodeTable();
    NewTable(2);
    Doc().gBadLabelCount = 0;
    OpenMemoryMap();
    Outcome out;
    out.result = assign();
    StoreNodeTable();  // the table may have grown
    out.nodes = Nodes();
    for (int n = 0; n < Doc().gNodeCapacity; ++n) {
      const NodeRecord& r = Doc().gNodeTable[n];
      out.table.push_back(std::to_string(r.connections) + " " + std::to_string(r.pins) + " " +
                          std::to_string(r.nameState) + " " + r.name);
    }
    out.nodeCount = Doc().gNodeCount;
    out.nextNumber = Doc().gNextNodeNumber;
    out.badLabels = Doc().gBadLabelCount;
    out.map = MapText();
    return out;
  }

  std::mt19937 rng_{2026};
};

TEST_F(RandomPageTest, NumbersNamesAndMapAreThoseOfTheListScans) {
  for (int page = 0; page < 400; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    BuildPage();
    const std::vector<int> start = Nodes();
    const Outcome expected = Number(reference::AssignWireNodes, start);
    const Outcome got = Number(AssignWireNodes, start);
    EXPECT_EQ(got.nodes, expected.nodes);
    EXPECT_EQ(got.table, expected.table);
    ASSERT_EQ(got, expected);

    // Pins on the numbered wires, then the map's node table both ways.
    ASSERT_EQ(ConnectPartPins(), 1);
    OpenMemoryMap();
    reference::WriteXrefNodeTable();
    const std::string scanned = MapText();
    OpenMemoryMap();
    WriteXrefNodeTable();
    EXPECT_EQ(MapText(), scanned);

    // The first wire holding each point, as the list walk finds it.
    const WireLookup lookup;
    for (int x = -kGrid; x <= kCells * kGrid; x += kGrid / 2)
      for (int y = -kGrid; y <= kCells * kGrid; y += kGrid / 2) ASSERT_EQ(lookup.FirstAt(x, y), FindWireAtPoint(x, y));

    StoreNodeTable();
    FreeNodeTable();
    TearDown();
    SetUp();
  }
}

}  // namespace

