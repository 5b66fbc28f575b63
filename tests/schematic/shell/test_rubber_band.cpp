// Wires stretched while parts and wires move: a moved part keeps every
// connection (the netlist compiles to the same statements), a cancel or
// Move Only leaves the wires as they were, and a drop whose new wires cannot
// be stored loses nothing.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/memory.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_dump.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/undo.h"
#include "schematic/model/wires.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/simulation/netlist_compiler.h"
#include "tests/schematic/shell/editing_fixture.h"

namespace {

// Below C1 and to its left, so that R1's right pin is reached by a wire
// coming down from the OUT junction over C1.
constexpr SchPoint kBelowC1{448, 480};

class RubberBandTest : public EditingFixture {
 protected:
  void SetUp() override {
    EditingFixture::SetUp();
    char pattern[] = "/tmp/qv_rubber_XXXXXX";
    const char* made = ::mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    folder_ = made;
    SetSchematicPath((folder_ + "/rc.sch").c_str());
  }
  void TearDown() override {
    for (const char* ext : {"/rc.cir", "/rc.map", "/rc.CIR", "/rc.MAP", "/rc.bak", "/rc.BAK"})
      ::unlink((folder_ + ext).c_str());
    ::rmdir(folder_.c_str());
    EditingFixture::TearDown();
  }
  // The statements of the compiled netlist (comment lines left out).
  std::string Statements() {
    CompileNetlist(Doc(), NetlistCompileInputsOf(Doc(), Session()), kCompileNoOutputCheck);
    std::ifstream in(Doc().gNetlistPath, std::ios::binary);
    std::string line, out;
    while (std::getline(in, line))
      if (!line.empty() && line[0] != '*') out += line + "\n";
    return out;
  }
  PartRecord* R1() { return Doc().gPartListHead; }
  // R1 as the single selection, moved by the Move command to (x, y).
  void MoveR1(int x, int y) {
    View().gSelectMode = 0;
    SelectPart(R1());
    Command(kCmdMove);
    ASSERT_EQ(View().gEditState, EditMovePart);
    Move(x - 8, y);
    Move(x, y);
  }
  std::string folder_;
};

TEST_F(RubberBandTest, AMovedResistorKeepsEveryConnection) {
  PlaceRcCircuit();
  const std::string before = Statements();
  ASSERT_NE(before.find("R1"), std::string::npos);
  ASSERT_NE(before.find("OUT"), std::string::npos);
  const int wires = Doc().gWireCount;
  MoveR1(400, 280);  // five grid steps up
  EXPECT_FALSE(PaintMarks().empty());
  Press(400, 280);
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(R1()->x, 400);
  EXPECT_EQ(R1()->y, 280);
  EXPECT_GT(Doc().gWireCount, wires);  // the OUT side now bends
  EXPECT_EQ(Statements(), before);
  EXPECT_TRUE(messages_->Shown().empty()) << messages_->LastText();

  // Sideways and back down: still the same circuit.
  MoveR1(368, 328);
  Press(368, 328);
  EXPECT_EQ(Statements(), before);
}

// R1 dragged below C1: the wire stretched from the OUT junction down to R1
// runs over C1's pins. The user is asked before two nets become one; No
// takes the move back, Yes keeps it.
TEST_F(RubberBandTest, AMoveThatWouldJoinTwoNetsAsksFirst) {
  PlaceRcCircuit();
  const std::string before = Statements();
  const std::string page = DumpSchematicDocument();
  messages_->QueueAnswer(qv::BoxAnswer::No);
  MoveR1(kBelowC1.x, kBelowC1.y);
  Press(kBelowC1.x, kBelowC1.y);
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->Shown()[0].caption, "Quorvane Schematic - Warning");
  EXPECT_NE(messages_->LastText().find("which were not connected"), std::string::npos) << messages_->LastText();
  EXPECT_EQ(R1()->y, 320);
  EXPECT_EQ(DumpSchematicDocument(), page);
  EXPECT_EQ(Statements(), before);

  messages_->Clear();
  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  MoveR1(kBelowC1.x, kBelowC1.y);
  Press(kBelowC1.x, kBelowC1.y);
  EXPECT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(R1()->y, kBelowC1.y);
  EXPECT_NE(Statements(), before);
}

TEST_F(RubberBandTest, ACancelOrMoveOnlyLeavesEveryWireAsItWas) {
  PlaceRcCircuit();
  const std::string page = DumpSchematicDocument();
  MoveR1(400, 240);
  RightPress(400, 240);
  EXPECT_EQ(DumpSchematicDocument(), page);

  View().gSelectMode = 0;
  SelectPart(R1());
  Command(kCmdMoveOnly);
  Move(400, 232);
  Move(400, 240);
  Press(400, 240);
  EXPECT_EQ(R1()->y, 240);
  WireRecord* w = Doc().gWireListHead;
  EXPECT_EQ(w->x1, 320);
  EXPECT_EQ(w->x2, 368);
  EXPECT_EQ(w->y1, 320);
}

TEST_F(RubberBandTest, ADropThatCannotStoreItsWiresGoesBackAndLosesNothing) {
  PlaceRcCircuit();
  const std::string before = Statements();
  const std::string page = DumpSchematicDocument();
  MoveR1(400, 240);
  qv::FailNextAllocations(1);  // the first new wire
  Press(400, 240);
  qv::FailNextAllocations(0);
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(R1()->y, 320);
  EXPECT_EQ(Statements(), before);
}

}  // namespace
