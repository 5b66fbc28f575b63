// Moving objects through the drawing window's editing states: a cancelled
// group move puts every byte of the page back, dropped groups and labels
// land where the cursor put them.
#include <gtest/gtest.h>

#include <string>

#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_dump.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/wires.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/selection_tools.h"
#include "schematic/shell/sheet_input.h"
#include "tests/schematic/shell/editing_fixture.h"

namespace {

class MoveToolTest : public EditingFixture {
 protected:
  NodeLabelRecord* LabelNamed(const char* name) {
    for (NodeLabelRecord* l = Doc().gLabelListHead; l; l = l->next)
      if (std::string(l->name) == name) return l;
    return nullptr;
  }
  // An area around R1, the IN wire and its label.
  void SelectInputArea() {
    Drag(304, 280, 456, 344);
    ASSERT_EQ(View().gSelectMode, kSelectArea);
    ASSERT_GT(View().gSelectedCount, 0);
  }
};

TEST_F(MoveToolTest, ACancelledGroupMovePutsEveryByteBack) {
  PlaceRcCircuit();
  const std::string before = DumpSchematicDocument();
  SelectInputArea();
  Command(kCmdMove);
  ASSERT_EQ(View().gEditState, EditMoveGroup);
  Move(500, 600);
  Move(720, 640);
  EXPECT_NE(DumpSchematicDocument(), before);  // the selection follows the cursor
  RightPress(720, 640);
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(DumpSchematicDocument(), before);

  // The same with a drag that starts inside the area (its first grid step
  // still inside), cancelled by Esc.
  SelectInputArea();
  Move(400, 320);
  Press(400, 320);
  Move(403, 323, kMouseLeft);
  EXPECT_EQ(View().gEditState, EditIdle);  // less than a grid step
  Move(408, 328, kMouseLeft);
  Move(480, 480, kMouseLeft);
  ASSERT_EQ(View().gEditState, EditMoveGroup);
  SheetKeyDown(nullptr, SheetKey::Escape, false);
  Release(480, 480);
  EXPECT_EQ(DumpSchematicDocument(), before);
}

TEST_F(MoveToolTest, ADroppedGroupMovesByTheCursorsSteps) {
  PlaceRcCircuit();
  const PartRecord* r1 = Doc().gPartListHead;
  const int x = r1->x, y = r1->y;
  SelectInputArea();
  Command(kCmdMove);
  const SchPoint start = View().gCursorPoint;
  Move(start.x + 16, start.y + 160);
  Press(start.x + 16, start.y + 160);
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(r1->x, x + 16);
  EXPECT_EQ(r1->y, y + 160);
  EXPECT_EQ(r1->colour, View().gDrawColours.parts);
  EXPECT_NE(LabelNamed("IN")->y, 320);
}

TEST_F(MoveToolTest, AMovedLabelAttachesToTheWireItLandsOnOrIsRemovedWithAWarning) {
  PlaceRcCircuit();
  // OUT onto the wire from C1 to ground.
  Press(512, 312);
  ASSERT_EQ(Doc().gSelectedLabel, LabelNamed("OUT"));
  Command(kCmdMove);
  ASSERT_EQ(View().gEditState, EditMoveLabel);
  Move(488, 416);
  Press(488, 416);
  NodeLabelRecord* out = LabelNamed("OUT");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->x, 488);
  EXPECT_EQ(out->y, 416);
  EXPECT_EQ(out->colour, View().gDrawColours.labels);
  const WireRecord* ground = nullptr;
  for (WireRecord* w = Doc().gWireListHead; w; w = w->next)
    if (w->x1 == 480 && w->y1 == 392) ground = w;
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->label, out);
  EXPECT_TRUE(messages_->Shown().empty());

  // IN, dragged onto empty paper.
  const int labels = Doc().gLabelCount;
  Move(336, 312);
  Press(336, 312);
  Move(640, 640, kMouseLeft);
  Move(960, 800, kMouseLeft);
  ASSERT_EQ(View().gEditState, EditMoveLabel);
  Release(960, 800);
  EXPECT_EQ(messages_->LastText(), "Cannot find valid wire or pin to assign label IN");
  EXPECT_EQ(LabelNamed("IN"), nullptr);
  EXPECT_EQ(Doc().gLabelCount, labels - 1);
  for (WireRecord* w = Doc().gWireListHead; w; w = w->next) EXPECT_TRUE(w->label == nullptr || w->label == out);
  EXPECT_EQ(View().gEditState, EditIdle);
}

TEST_F(MoveToolTest, MoveOnlyLeavesTheRubberBandOnAfterwards) {
  PlaceRcCircuit();
  Press(512, 312);
  Command(kCmdMoveOnly);
  EXPECT_EQ(Session().gRubberBandMode, 0);
  RightPress(512, 312);
  EXPECT_EQ(Session().gRubberBandMode, 1);
}

}  // namespace
