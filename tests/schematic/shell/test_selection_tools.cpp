// Selecting on an RC circuit placed with the tools, through the drawing
// window's editing states: single objects, groups, areas by the containment
// rules, nets and all.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/selection.h"
#include "schematic/model/wires.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/selection_tools.h"
#include "schematic/shell/sheet_input.h"
#include "tests/schematic/shell/editing_fixture.h"

namespace {

class SelectionToolsTest : public EditingFixture {
 protected:
  void SetUp() override {
    EditingFixture::SetUp();
    PlaceRcCircuit();
    ASSERT_EQ(Doc().gPartCount, 3);
  }

  // What is selected, as short names: parts by reference, wires by their
  // ends, labels by name, "dot" for junction dots.
  std::set<std::string> Selected() const {
    std::set<std::string> names;
    for (PartRecord* p = Doc().gPartListHead; p; p = p->next)
      if (p->selected) names.insert(p->reference);
    for (WireRecord* w = Doc().gWireListHead; w; w = w->next)
      if (w->selected)
        names.insert("w" + std::to_string(w->x1) + "," + std::to_string(w->y1) + "-" + std::to_string(w->x2) + "," +
                     std::to_string(w->y2));
    for (NodeLabelRecord* l = Doc().gLabelListHead; l; l = l->next)
      if (l->selected) names.insert(l->name);
    for (JunctionRecord* d = Doc().gJunctionListHead; d; d = d->next)
      if (d->selected) names.insert("dot");
    return names;
  }
  PartRecord* PartNamed(const char* reference) const {
    for (PartRecord* p = Doc().gPartListHead; p; p = p->next)
      if (std::string(p->reference) == reference) return p;
    return nullptr;
  }
};

TEST_F(SelectionToolsTest, TheToolsPlacedANumberedRcCircuit) {
  EXPECT_NE(PartNamed("R1"), nullptr);
  EXPECT_NE(PartNamed("C1"), nullptr);
  PartRecord* ground = Doc().gPartListTail;
  EXPECT_EQ(ground->symbol->kind, kSymbolGround);
  EXPECT_EQ(ground->x, 480);
  EXPECT_EQ(ground->y, 432);
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(Doc().gSelectedPart, nullptr);
}

TEST_F(SelectionToolsTest, AClickSelectsOneObjectAndARightClickLeavesPartsAlone) {
  Press(400, 320);  // the body of R1
  EXPECT_EQ(lastButton, 0);
  EXPECT_EQ(Doc().gSelectedPart, PartNamed("R1"));
  EXPECT_EQ(PartNamed("R1")->colour, View().gDrawColours.highlight);
  // A right press on a part is left to the context menu; the part stays.
  RightPress(400, 320);
  EXPECT_EQ(lastButton, 1);
  EXPECT_EQ(Doc().gSelectedPart, PartNamed("R1"));
  // The junction dot wins over the wires under it, and replaces the part.
  Press(480, 320);
  EXPECT_EQ(Doc().gSelectedPart, nullptr);
  EXPECT_EQ(PartNamed("R1")->colour, View().gDrawColours.parts);
  EXPECT_EQ(Doc().gSelectedJunction, Doc().gJunctionListHead);
  // A right press on any wire takes away the selected dot or wire of its kind.
  Press(456, 320);
  ASSERT_NE(Doc().gSelectedWire, nullptr);
  RightPress(344, 320);
  EXPECT_EQ(lastButton, 0);
  EXPECT_EQ(Doc().gSelectedWire, nullptr);
  EXPECT_TRUE(Selected().empty());
}

TEST_F(SelectionToolsTest, ShiftPressesBuildAGroup) {
  Press(400, 320, kMouseShift);
  EXPECT_EQ(View().gSelectMode, kSelectGroup);
  Press(480, 368);
  Press(456, 320);
  EXPECT_EQ(Selected(), (std::set<std::string>{"R1", "C1", "w432,320-480,320"}));
  EXPECT_EQ(View().gSelectedCount, 3);
  RightPress(480, 368);
  EXPECT_EQ(Selected(), (std::set<std::string>{"R1", "w432,320-480,320"}));
  // A press on the paper ends the group.
  Press(1000, 1000);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(View().gSelectMode, kSelectObject);
}

TEST_F(SelectionToolsTest, AnAreaSelectsByTheContainmentRules) {
  // From the paper: the box starts at the press and follows the drag.
  Move(360, 296);
  Press(360, 296);
  EXPECT_EQ(View().gEditState, EditAreaSelect);
  EXPECT_EQ(View().gSelectMode, kSelectArea);
  EXPECT_STREQ(View().gStatusFields[1].text, " Drag to opposite corner");
  Move(440, 344, kMouseLeft);
  EXPECT_EQ(PaintMarks(), (std::vector<std::string>{"Rect 360 296 441 345"}));
  Release(440, 344);
  // R1's box sticks out on both sides but its centre is inside; no wire
  // has both ends inside.
  EXPECT_EQ(Selected(), (std::set<std::string>{"R1"}));
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(View().gPlacementBox.state, 2);  // kept on screen for a move
  EXPECT_EQ(PartNamed("R1")->colour, View().gDrawColours.highlight);
  // A press inside the completed box selects nothing new.
  Press(400, 320);
  EXPECT_EQ(Selected(), (std::set<std::string>{"R1"}));
  EXPECT_EQ(View().gSelectMode, kSelectArea);
}

TEST_F(SelectionToolsTest, AnAreaDraggedUpAndLeftSelectsTheSame) {
  const std::set<std::string> wanted = {"C1", "w480,320-480,344", "w480,392-480,432", "dot"};
  // The label OUT right of the box and the wires that leave it stay out.
  // Down and right, then the same box from its other corner.
  for (auto [from, to] : {std::pair<SchPoint, SchPoint>{{464, 312}, {496, 440}}, {{496, 440}, {464, 312}}}) {
    Command(kCmdClearSelection);
    Drag(from.x, from.y, to.x, to.y);
    EXPECT_EQ(Selected(), wanted) << from.x;
    const PlacementBox& box = View().gPlacementBox;
    EXPECT_EQ(std::vector<int>({box.x1, box.y1, box.x2, box.y2}), std::vector<int>({464, 312, 496, 440}));
  }
}

TEST_F(SelectionToolsTest, AClickWithoutDragOrARightPressGivesTheAreaUp) {
  Press(400, 320);
  ASSERT_NE(Doc().gSelectedPart, nullptr);
  Press(1000, 1000);
  Release(1000, 1000);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(View().gSelectMode, kSelectObject);
  EXPECT_EQ(View().gPlacementBox.state, 0);
  // Area from the menu, then a right press: the state ends, nothing chosen.
  Command(kCmdSelectArea);
  EXPECT_EQ(View().gEditState, EditAreaSelect);
  EXPECT_STREQ(View().gStatusFields[1].text, " Select upper left corner");
  EXPECT_STREQ(View().gStatusFields[2].text, " Select area");
  Press(100, 100);
  Move(200, 200, kMouseLeft);
  RightPress(200, 200);
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(View().gPlacementBox.state, 0);
  EXPECT_TRUE(Selected().empty());
}

TEST_F(SelectionToolsTest, ANetIsItsWiresDotsAndLabels) {
  Command(kCmdSelectNodeNet);
  EXPECT_EQ(View().gSelectMode, kSelectNodeNet);
  Press(456, 320);
  EXPECT_EQ(lastButton, 0);
  const std::set<std::string> out = {"w432,320-480,320", "w480,320-544,320", "w480,320-480,344", "dot", "OUT"};
  EXPECT_EQ(Selected(), out);
  EXPECT_EQ(View().gSelectedCount, 5);
  // By its label: the same net.
  Command(kCmdClearSelection);
  Command(kCmdSelectNodeNet);
  NodeLabelRecord* in = Doc().gLabelListHead;
  Press(in->x + 2, in->y);
  EXPECT_EQ(Selected(), (std::set<std::string>{"w320,320-368,320", "IN"}));
  // A part is no net.
  Command(kCmdClearSelection);
  Command(kCmdSelectNodeNet);
  Press(400, 320);
  EXPECT_EQ(lastButton, 1);
  EXPECT_EQ(messages_->LastText(), "To select a net, click on a wire or node label");
  EXPECT_TRUE(Selected().empty());
}

TEST_F(SelectionToolsTest, AllSelectsEverythingAndEscClearsIt) {
  Command(kCmdSelectAll);
  EXPECT_EQ(View().gSelectMode, kSelectAll);
  EXPECT_EQ(View().gSelectedCount, 3 + 5 + 1 + 2);
  EXPECT_EQ(Selected().size(), 3u + 5u + 1u + 2u);
  const SubcktRecord* top = Doc().gSubcktListHead;
  EXPECT_LE(top->areaX1, 320);
  EXPECT_GE(top->areaX2, 544);
  EXPECT_STREQ(View().gStatusFields[2].text, " Edit all");
  SheetKeyDown(nullptr, SheetKey::Escape, false);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(View().gSelectMode, kSelectObject);
  for (PartRecord* p = Doc().gPartListHead; p; p = p->next) EXPECT_EQ(p->colour, View().gDrawColours.parts);
}

TEST_F(SelectionToolsTest, AllMarksTheBlocksOfWhatItTookAndASubcircuitPressClearsThem) {
  // C1 now belongs to a block; a second block holds nothing.
  SubcktRecord* block = NewSubckt();
  SubcktRecord* empty = NewSubckt();
  ASSERT_TRUE(block && empty);
  PartNamed("C1")->owner = block;
  Command(kCmdSelectAll);
  EXPECT_EQ(block->moveMark, 1);
  EXPECT_EQ(empty->moveMark, 0);
  EXPECT_EQ(Doc().gSubcktListHead->moveMark, 1);  // R1, the wires and the ground
  SheetKeyDown(nullptr, SheetKey::Escape, false);

  // A press in Subcircuit mode clears the blocks' marks first (the top-level
  // circuit keeps its own); the press here hits no block.
  empty->moveMark = 1;
  View().gSelectMode = kSelectSubckt;
  Press(2000, 2000);
  EXPECT_EQ(block->moveMark, 0);
  EXPECT_EQ(empty->moveMark, 0);
  EXPECT_EQ(ClearSubcktMarks(), 0);
  PartNamed("C1")->owner = Doc().gSubcktListHead;
  DeleteSubckt(empty);
  DeleteSubckt(block);
}

TEST_F(SelectionToolsTest, SubcircuitModeNeedsABlock) {
  Command(kCmdSelectSubckt);
  EXPECT_EQ(messages_->LastText(), "No subcircuits");
  EXPECT_EQ(View().gSelectMode, kSelectObject);
  EXPECT_STREQ(View().gStatusFields[2].text, " Edit");
}

TEST_F(SelectionToolsTest, BoxContainsTests) {
  const SelectionRect box{100, 100, 200, 200};
  struct Case {
    SelectionRect rect;
    int test;
    bool inside;
  };
  const Case cases[] = {
      {{100, 100, 200, 200}, kBoxWhole, true},
      {{99, 100, 200, 200}, kBoxWhole, false},
      {{50, 50, 150, 150}, kBoxEitherCorner, true},
      {{50, 50, 250, 250}, kBoxEitherCorner, false},
      {{0, 100, 200, 200}, kBoxCentre, true},
      {{0, 0, 198, 198}, kBoxCentre, false},
      {{100, 100, 200, 200}, 3, false},
  };
  for (const Case& c : cases) EXPECT_EQ(BoxContains(box, c.rect, c.test), c.inside) << c.rect.x1 << " " << c.test;
}

}  // namespace
