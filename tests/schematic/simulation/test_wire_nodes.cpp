#include "schematic/simulation/wire_nodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schematic/model/memory.h"
#include "schematic/model/schematic_state.h"
#include "schematic/simulation/node_table.h"
#include "tests/schematic/object_fixture.h"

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

}  // namespace
