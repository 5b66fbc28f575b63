// Edit > Find: matching, Find Next, select all, subcircuits, node numbers,
// and the rules of the dialog.
#include "schematic/shell/find.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schematic/model/schematic_state.h"
#include "tests/schematic/object_fixture.h"

namespace {

// These tests build a small document with the fixture's Add helpers, run searches through Find,
// and check the selection, the view and the message boxes. A search is stateful: the chosen
// options live in the session, and repeating the same ones goes on from the last hit, so the order
// of the calls within a test matters. SetUp therefore resets the options before each test. Texts
// empties the recorded boxes as it reads them, so each check covers just the messages since the
// previous read. The last test checks the dialog's rules directly, without a search.
class FindTest : public ObjectFixture {
 protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    ResetFindOptions();
  }
  // Runs a search as Find Next in the dialog would start it.
  int Find(const std::string& text, int kind, bool exact = false, bool selectAll = false) {
    // Starting from the session's options keeps those that Find has no parameter for. A test can
    // thus set showCoordinates or searchSubcircuits in the session and have it apply to the next
    // call.
    FindOptions chosen = Session().gFindOptions;
    chosen.text = text;
    chosen.kind = kind;
    chosen.exact = exact;
    chosen.selectAll = selectAll;
    // With startNew at 0, a search that begins again from the first object does so because its
    // options changed, not because it was told to.
    chosen.startNew = 0;
    ApplyFindOptions(chosen);
    return RunFind();
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const auto& box : messages_->Shown()) out.push_back(box.text);
    messages_->Clear();
    return out;
  }
};

TEST_F(FindTest, FindNextWalksThroughTheMatchesAndExactMatchTakesTheWholeText) {
  AddResistor("R1", 0, 0);
  PartRecord* r10 = AddResistor("R10", 100, 0);
  AddResistor("C1", 200, 0);
  AddResistor("R15", 300, 0);
  std::vector<std::string> found;
  // Four rounds for three matches: "r1" is found inside R1, R10 and R15 whatever the case, and C1
  // is passed over. The fourth round returns 0 and leaves the one message, so the search does not
  // wrap round.
  for (int i = 0; i < 4; ++i) {
    if (Find("r1", kFindPart) == 1) found.push_back(Doc().gSelectedPart->reference);
  }
  EXPECT_EQ(found, (std::vector<std::string>{"R1", "R10", "R15"}));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Part matching r1 not found"}));
  // The view is centred on the hit at the next paint.
  Find("R10", kFindPart, true);
  EXPECT_EQ(Doc().gSelectedPart, r10);
  EXPECT_EQ(r10->colour, View().gDrawColours.highlight);
  EXPECT_EQ(View().gCursorPending, 1);
  EXPECT_EQ(View().gScrollTarget.x, 100);
  // Exact: R1 only, then nothing more.
  EXPECT_EQ(Find("r1", kFindPart, true), 1);
  EXPECT_STREQ(Doc().gSelectedPart->reference, "R1");
  // R10 and R15 still lie ahead of R1, but they only contain the text, so an exact search returns
  // 0.
  EXPECT_EQ(Find("r1", kFindPart, true), 0);
}

TEST_F(FindTest, AChangedKindStartsOverAndValuesAreFoundByTheirText) {
  PartRecord* a = AddResistor("R1", 0, 0);
  std::snprintf(a->value, sizeof a->value, "1k");
  PartRecord* b = AddResistor("R2", 100, 0);
  // The second part's value equals the first part's reference. The two searches below then use the
  // same text and differ in their kind alone.
  std::snprintf(b->value, sizeof b->value, "R1");
  EXPECT_EQ(Find("R1", kFindPart), 1);
  EXPECT_EQ(Doc().gSelectedPart, a);
  // Not "after R1": the value search starts from the first part again.
  EXPECT_EQ(Find("R1", kFindValue), 1);
  EXPECT_EQ(Doc().gSelectedPart, b);
  Session().gFindOptions.showCoordinates = 1;
  // The part with 1k comes before the last hit, so it is reached because the changed text starts
  // the search over. It stands at 0,0, which gives the zero coordinates in the message.
  Find("1k", kFindValue);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Part value 1k found at [A( 0.00), 0.00]"}));
}

TEST_F(FindTest, SelectAllSelectsEveryMatchingLabelAsAGroup) {
  AddLabel("IN", 0, 0);
  AddLabel("IN2", 100, 0);
  AddLabel("OUT", 200, 0);
  AddLabel("IN3", 300, 0);
  // With selectAll the result is the number of hits, here IN, IN2 and IN3.
  EXPECT_EQ(Find("in", kFindLabel, false, true), 3);
  EXPECT_EQ(View().gSelectMode, 1);
  EXPECT_EQ(View().gSelectedCount, 3);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"3 labels found matching in"}));
  // Labels are listed in the order they were added, so the third one is OUT.
  NodeLabelRecord* out = Doc().gLabelListHead->next->next;
  EXPECT_EQ(out->selected, 0);
  // A single hit is selected like an ordinary object: select mode stays 0, gSelectedLabel points
  // to it and no count is shown.
  EXPECT_EQ(Find("out", kFindLabel, false, true), 1);
  EXPECT_EQ(View().gSelectMode, 0);
  EXPECT_EQ(Doc().gSelectedLabel, out);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(FindTest, PartsOfASubcircuitBlockNeedSearchSubcircuits) {
  SubcktRecord* block = NewSubckt();
  std::snprintf(block->name, sizeof block->name, "FILTER");
  block->areaX1 = 400, block->areaY1 = 0, block->areaX2 = 600, block->areaY2 = 200;
  // Making the block current while R7 is added puts the part inside the block rather than in the
  // top circuit.
  Doc().gCurrentCircuit = block;
  AddResistor("R7", 500, 100);
  Doc().gCurrentCircuit = top_;
  Session().gFindOptions.searchSubcircuits = 0;
  EXPECT_EQ(Find("R7", kFindPart), 0);
  Session().gFindOptions.searchSubcircuits = 1;
  EXPECT_EQ(Find("R7", kFindPart), 1);
  // The block itself: its middle, and it becomes the current circuit.
  EXPECT_EQ(Find("filt", kFindSubcircuit), 1);
  EXPECT_EQ(Doc().gCurrentCircuit, block);
  EXPECT_EQ(View().gSelectMode, 2);
  // The middle of the block's area: (400 + 600) / 2 = 500.
  EXPECT_EQ(View().gScrollTarget.x, 500);
  Doc().gCurrentCircuit = top_;
}

TEST_F(FindTest, ANodeNumberSearchShowsTheNumbersAndAlwaysTellsWhere) {
  AddGround(-16, 0);
  AddResistor("R1", 0, 0);
  AddWire(16, 0, 160, 0);
  Doc().gNodesDirty = 1;
  Doc().gBorderStyle = 0;
  View().gFontState.charWidthSch = 16;
  View().gFontState.charHeightSch = 0;
  EXPECT_EQ(Find("1", kFindNodeNumber), 1);
  EXPECT_EQ(View().gNodeNumbersShown, 1);
  // The coordinates option is off after SetUp, yet the position is reported, unlike for the part
  // searches in the first test.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Node number 1 found at [ 0.20, 0.00]"}));
  EXPECT_EQ(Find("7", kFindNodeNumber), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Node number 7 not found"}));
}

TEST_F(FindTest, NothingToFindAndTheDialogsRules) {
  EXPECT_EQ(Find("", kFindPart), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Nothing to find"}));
  EXPECT_TRUE(ValidFindText(kFindNodeNumber, "12"));
  EXPECT_FALSE(ValidFindText(kFindNodeNumber, "1a"));
  EXPECT_TRUE(ValidFindText(kFindPart, "1a"));

  // Each row gives the dialog's situation, the kind and sheet choice, and the control states they
  // must lead to. The last two rows differ in allSheets alone, and only the fourth expected state
  // changes with it.
  struct Case {
    const char* what;
    FindDialogContext context;
    int kind;
    bool allSheets;
    FindControlStates expected;
  } cases[] = {
      {"part on one page", {true, false, false, false}, kFindPart, true, {true, true, true, false, false, false}},
      {"node number", {true, true, true, false}, kFindNodeNumber, true, {true, false, false, true, true, true}},
      {"subcircuit", {false, true, true, true}, kFindSubcircuit, false, {false, true, false, false, true, false}},
      {"blocks elsewhere only", {true, true, false, true}, kFindLabel, true, {true, true, true, true, true, false}},
      {"blocks elsewhere, this sheet",
       {true, true, false, true},
       kFindLabel,
       false,
       {true, true, true, false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FindControlStates s = FindEnabling(c.context, c.kind, c.allSheets);
    EXPECT_EQ(s.nodeNumber, c.expected.nodeNumber);
    EXPECT_EQ(s.findAndSelect, c.expected.findAndSelect);
    EXPECT_EQ(s.selectAll, c.expected.selectAll);
    EXPECT_EQ(s.searchSubcircuits, c.expected.searchSubcircuits);
    EXPECT_EQ(s.searchAllSheets, c.expected.searchAllSheets);
    EXPECT_EQ(s.showCoordinatesForced, c.expected.showCoordinatesForced);
  }
}

}  // namespace
