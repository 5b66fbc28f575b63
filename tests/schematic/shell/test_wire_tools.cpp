// The wire, junction and label tools driven through the drawing window's
// editing states, and the junction dots the automatic rules give them.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "schematic/model/input_text_dialog.h"
#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/wires.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/sheet_input.h"
#include "tests/schematic/shell/editing_fixture.h"

namespace {

using Stroke = std::pair<SchPoint, SchPoint>;

// Points become text such as "368,320", the form in which the expected lists are written.
std::string Text(SchPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// Sorting makes the result independent of the order of the junction list. Duplicates stay, so two
// dots on one point give two entries.
std::vector<std::string> Dots() {
  std::vector<std::string> dots;
  for (JunctionRecord* d = Doc().gJunctionListHead; d; d = d->next) dots.push_back(Text({d->x, d->y}));
  std::sort(dots.begin(), dots.end());
  return dots;
}

// The order is that of text, not of numbers, and expected lists must follow it. The ends of a wire
// are not swapped into a fixed order, so the direction in which it is stored matters too.
std::vector<std::string> Wires() {
  std::vector<std::string> wires;
  for (WireRecord* w = Doc().gWireListHead; w; w = w->next)
    wires.push_back(Text({w->x1, w->y1}) + "-" + Text({w->x2, w->y2}));
  std::sort(wires.begin(), wires.end());
  return wires;
}

class WireToolTest : public EditingFixture {
 protected:
  void TearDown() override {
    SetInputTextDialogRunner(nullptr);
    EditingFixture::TearDown();
  }
  // One wire of the tool: a click on the start, a move to the end (which
  // chooses the direction) and a click there.
  void Draw(const Stroke& s) {
    Move(s.first.x, s.first.y);
    Press(s.first.x, s.first.y);
    Release(s.first.x, s.first.y);
    Move(s.second.x, s.second.y);
    Press(s.second.x, s.second.y);
    Release(s.second.x, s.second.y);
  }
  // Names the label dialog answers with, one per question.
  void AnswerNames(std::deque<std::string> names) {
    // The runner owns its copy of the names, and mutable lets it take one off at each question.
    SetInputTextDialogRunner([names](const char*, const char*, std::string* text) mutable {
      // With no names left the dialog answers as cancelled, so a tool that keeps asking after a
      // refusal comes to an end.
      if (names.empty()) return 0;
      *text = names.front();
      names.pop_front();
      return 1;
    });
  }
};

struct DotCase {
  const char* name;
  // Drawn in this order on the same sheet, so a later stroke can split or join what an earlier one
  // left.
  std::vector<Stroke> strokes;
  // Both expected lists are compared element by element with sorted results, so they must be
  // written in sorted order.
  std::vector<std::string> dots;
  std::vector<std::string> wires;
};

void PrintTo(const DotCase& c, std::ostream* os) { *os << c.name; }

class WireDotTest : public WireToolTest, public ::testing::WithParamInterface<DotCase> {};

// A resistor stands at 400,320 with its pins at 368,320 and 432,320.
TEST_P(WireDotTest, DotsWhereTheConnectionNeedsOne) {
  PlaceParts("R", {{400, 320}});
  // Ends the part tool, which would otherwise still be active when the wire command arrives.
  RightPress(400, 320);
  Command(kCmdInsertWire);
  ASSERT_EQ(View().gEditState, EditDrawWire);
  // The tool stays active after a finished wire, so the strokes follow one another without a new
  // command.
  for (const Stroke& s : GetParam().strokes) Draw(s);
  EXPECT_EQ(Dots(), GetParam().dots);
  EXPECT_EQ(Wires(), GetParam().wires);
}

// A dot appears where three arms meet and at least one ends there. A single wire end on the pin at
// 432,320 gets none; a second end there brings one. A wire stopping at 648,400 inside another gets
// a dot and splits it into 600 to 648 and 648 to 704, while one running on to 648,448 merely
// crosses. Two strokes in line merge into 600 to 704, and a third ending at 648,400 divides them
// again. The stroke from 320 to 480 passes both pins and becomes three wires.
INSTANTIATE_TEST_SUITE_P(
    Strokes, WireDotTest,
    ::testing::Values(
        DotCase{"AcrossBothPins",
                {{{320, 320}, {480, 320}}},
                {"368,320", "432,320"},
                {"320,320-368,320", "368,320-432,320", "432,320-480,320"}},
        DotCase{"EndingOnAPin", {{{432, 320}, {480, 320}}}, {}, {"432,320-480,320"}},
        DotCase{"IntoThePinOfAWireEnd",
                {{{432, 320}, {480, 320}}, {{432, 256}, {432, 320}}},
                {"432,320"},
                {"432,256-432,320", "432,320-480,320"}},
        DotCase{"EndingInsideAWire",
                {{{600, 400}, {704, 400}}, {{648, 352}, {648, 400}}},
                {"648,400"},
                {"600,400-648,400", "648,352-648,400", "648,400-704,400"}},
        DotCase{"CrossingWithoutDot",
                {{{600, 400}, {704, 400}}, {{648, 352}, {648, 448}}},
                {},
                {"600,400-704,400", "648,352-648,448"}},
        DotCase{"BentOnce", {{{600, 400}, {704, 480}}}, {}, {"600,400-704,400", "704,400-704,480"}},
        DotCase{"ThreeEndsWithACorner",
                {{{600, 400}, {648, 400}}, {{648, 400}, {704, 400}}, {{648, 352}, {648, 400}}},
                {"648,400"},
                {"600,400-648,400", "648,352-648,400", "648,400-704,400"}},
        DotCase{
            "CollinearEndToEndMerges", {{{600, 400}, {648, 400}}, {{648, 400}, {704, 400}}}, {}, {"600,400-704,400"}},
        DotCase{"OneDiagonalStepGivesTwoWires", {{{600, 400}, {608, 408}}}, {}, {"600,400-608,400", "608,400-608,408"}},
        DotCase{"BackOnTheStartAddsNothing", {{{600, 400}, {600, 400}}}, {}, {}}),
    [](const ::testing::TestParamInfo<DotCase>& info) { return std::string(info.param.name); });

TEST_F(WireToolTest, APinPlacedOnTheMiddleOfAWireGetsADotAndSplitsIt) {
  // The wire runs down x 368 from 256 to 384, and the resistor's left pin lands on it at 368,320.
  // Placing the part, not drawing a wire, must therefore cause the split.
  build_.Wire({368, 256}, {368, 384});
  PlaceParts("R", {{400, 320}});
  EXPECT_EQ(Dots(), std::vector<std::string>{"368,320"});
  EXPECT_EQ(Wires(), (std::vector<std::string>{"368,256-368,320", "368,320-368,384"}));
}

TEST_F(WireToolTest, ARightClickDropsTheStrokeThenEndsTheTool) {
  Command(kCmdInsertWire);
  Move(600, 400);
  Press(600, 400);
  Move(704, 400);
  // A stroke is pending from 600,400, so this press drops the stroke and leaves the tool active.
  // Had the stroke survived, the next click would finish a wire and the count would be 1.
  RightPress(704, 400);
  EXPECT_EQ(View().gEditState, EditDrawWire);
  Press(704, 400);  // a new start point, not an end
  EXPECT_EQ(Doc().gWireCount, 0);
  // The click above began another stroke, so two right presses are needed again: one to drop it
  // and one to end the tool.
  RightPress(704, 400);
  RightPress(704, 400);
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(Doc().gWireCount, 0);
}

TEST_F(WireToolTest, RedoConnectionsPutsBackMissingDotsAndTakesSurplusOnes) {
  // The builder leaves the T at 648,400 without a dot and the wire through it in one piece, which
  // gives the command something to repair.
  build_.Wire({600, 400}, {704, 400})
      .Wire({648, 352}, {648, 400})
      .Wire({800, 400}, {864, 400})
      .Wire({864, 400}, {864, 464});
  build_.Junction({864, 400});  // a corner of two wire ends needs none
  // With the mode off the command must change nothing, so the surplus dot is still there
  // afterwards.
  Session().gAutoJunctionMode = 0;
  Command(kCmdRedoConnections);
  EXPECT_EQ(messages_->LastText(), "Auto junction mode not selected");
  EXPECT_EQ(Dots(), std::vector<std::string>{"864,400"});
  Session().gAutoJunctionMode = 1;
  Command(kCmdRedoConnections);
  EXPECT_EQ(Dots(), std::vector<std::string>{"648,400"});
  // The new dot also splits the wire it lies on, so the four wires built become five.
  EXPECT_EQ(Wires(), (std::vector<std::string>{"600,400-648,400", "648,352-648,400", "648,400-704,400",
                                               "800,400-864,400", "864,400-864,464"}));
}

TEST_F(WireToolTest, AnotherToolEndsTheWireToolAndItsEdgeScrolling) {
  // Cleared first, so that the 1 seen next can only come from starting the wire tool.
  View().gEdgeScrollMode = 0;
  Command(kCmdInsertWire);
  EXPECT_EQ(View().gEdgeScrollMode, 1);
  Command(kCmdInsertJunction);
  EXPECT_EQ(View().gEditState, EditPlaceJunction);
  EXPECT_EQ(View().gEdgeScrollMode, 0);
  Command(kCmdInsertWire);
  // The change of tool is made a second time with another command, as each tool that takes over
  // has to switch the edge scrolling off.
  Command(kCmdInsertGround);
  EXPECT_EQ(View().gEditState, EditPlaceGround);
  EXPECT_EQ(View().gEdgeScrollMode, 0);
  RightPress(400, 400);
}

TEST_F(WireToolTest, TwoJunctionClicksOnOnePointGiveTwoDots) {
  Command(kCmdInsertJunction);
  // The junction tool does not look for a dot already at the point, so the second click adds a
  // record of its own.
  Press(600, 400);
  Press(600, 400);
  RightPress(600, 400);
  EXPECT_EQ(Dots(), (std::vector<std::string>{"600,400", "600,400"}));
  EXPECT_EQ(View().gEditState, EditIdle);
}

// A name with a blank or longer than the record holds is refused and asked
// for again; the label then waits for a click near a wire.
TEST_F(WireToolTest, LabelNamesTheNetlistCanCarryAttachToTheNearestWire) {
  build_.Wire({600, 400}, {704, 400});
  // The first name has a blank, the second is 32 characters, one over the limit of 31, and the
  // third is accepted. All three questions come within the one command, so both refusals have been
  // shown when it returns.
  AnswerNames({"A B", std::string(32, 'N'), "OUT"});
  Command(kCmdLabelNode);
  ASSERT_EQ(messages_->Shown().size(), 2u);
  EXPECT_EQ(messages_->Shown()[0].text, "Spaces not allowed in node labels");
  EXPECT_EQ(messages_->Shown()[1].text, "A node name holds at most 31 characters");
  ASSERT_EQ(View().gEditState, EditPlaceLabel);
  Move(608, 200);
  Press(608, 200);  // far from every wire: the label stays on the cursor
  EXPECT_EQ(Doc().gLabelCount, 0);
  // The placement box is still active, which shows that the refused click did not use up the
  // label.
  EXPECT_NE(View().gPlacementBox.state, 0);
  Move(624, 400);
  Press(624, 400);
  ASSERT_EQ(Doc().gLabelCount, 1);
  EXPECT_STREQ(Doc().gLabelListHead->name, "OUT");
  // Attachment is recorded on the wire, so a label that was merely added to the list would fail
  // here.
  EXPECT_EQ(Doc().gWireListHead->label, Doc().gLabelListHead);
  EXPECT_EQ(View().gPlacementBox.state, 0);
  RightPress(624, 400);
  EXPECT_EQ(View().gEditState, EditIdle);
}

}  // namespace
