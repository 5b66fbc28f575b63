// Placing parts and the part-like symbols through the placement states:
// numbering, the ghost over the page picture, the sheet limits, the symbol
// dialogs with their checks and name limits, and their edit variants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_records.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/menu_rules.h"
#include "schematic/shell/menu_state.h"
#include "schematic/shell/part_placement.h"
#include "schematic/shell/part_symbol_dialogs.h"
#include "schematic/shell/selection_tools.h"
#include "schematic/shell/sheet_input.h"
#include "tests/schematic/shell/editing_fixture.h"

namespace {

class PartPlacementTest : public EditingFixture {
 protected:
  std::vector<std::string> References() const {
    std::vector<std::string> refs;
    for (PartRecord* p = Doc().gPartListHead; p; p = p->next) refs.push_back(p->reference);
    return refs;
  }
  // A press in the middle of a part's box.
  void PressOn(const PartRecord* part) {
    Press(part->x + (part->box.x1 + part->box.x2) / 2, part->y + (part->box.y1 + part->box.y2) / 2);
  }
  // One click of the running tool at a point.
  void Drop(int x, int y) {
    Move(x, y);
    Press(x, y);
    Release(x, y);
  }
};

TEST_F(PartPlacementTest, EveryClickDropsTheNextNumberAndARightClickEnds) {
  PlaceParts("R", {{200, 200}, {300, 200}, {400, 203}});
  ASSERT_EQ(References(), (std::vector<std::string>{"R1", "R2", "R3"}));
  EXPECT_EQ(Doc().gPartListTail->y, 200);  // snapped to the grid
  EXPECT_EQ(Doc().gPartListTail->colour, View().gDrawColours.parts);
  EXPECT_EQ(Doc().gPartListTail->owner, Doc().gCurrentCircuit);
  EXPECT_EQ(Doc().gModifiedCount, 3);
  // The tool is still on: the next copy is pending, numbered and selected,
  // so that Rotate turns it before it is dropped.
  EXPECT_EQ(View().gEditState, EditPlacePart);
  EXPECT_STREQ(View().gPendingPart.reference, "R4");
  EXPECT_EQ(Doc().gSelectedPart, &View().gPendingPart);
  EXPECT_STREQ(View().gStatusFields[2].text, " Insert part");
  RightPress(500, 200);
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(View().gPartGhostState, 0);
  EXPECT_EQ(Doc().gSelectedPart, nullptr);
  EXPECT_EQ(Doc().gPartCount, 3);
}

TEST_F(PartPlacementTest, TheRunningToolIsCheckedAndEndsWhenChosenAgainOrByEsc) {
  MenuTable menu(true);
  Command(kCmdInsertGround);
  EXPECT_EQ(View().gEditState, EditPlaceGround);
  EXPECT_STREQ(View().gStatusFields[2].text, " Insert ground");
  UpdateSchematicMenus(menu);
  EXPECT_TRUE(menu.IsChecked(kCmdInsertGround));
  EXPECT_FALSE(menu.IsChecked(kCmdInsertPart));
  Command(kCmdInsertGround);
  EXPECT_EQ(View().gEditState, EditIdle);
  UpdateSchematicMenus(menu);
  EXPECT_FALSE(menu.IsChecked(kCmdInsertGround));
  // Esc reaches the tool as a right press: it ends, nothing is dropped.
  Command(kCmdInsertGround);
  SheetKeyDown(nullptr, SheetKey::Escape, false);
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(Doc().gPartCount, 0);
  // Insert > Part is always offered: without a chooser of its own the tool
  // asks the Insert Part dialog.
  UpdateSchematicMenus(menu);
  EXPECT_TRUE(menu.IsEnabled(kCmdInsertPart));
  SetPartChooser(nullptr);
  UpdateSchematicMenus(menu);
  EXPECT_TRUE(menu.IsEnabled(kCmdInsertPart));
}

TEST_F(PartPlacementTest, TheGhostIsDrawnOverThePagePicture) {
  gChosenSymbol = "R";
  StartInsertPart(nullptr, kPlacementStart, kCmdInsertPart);
  EXPECT_EQ(View().gPartGhostState, 1);
  EXPECT_TRUE(PaintMarks().empty());  // nothing until the mouse moves
  int pageBefore = windows_.invalidations;
  Move(600, 400);
  EXPECT_EQ(View().gPartGhostState, 2);
  EXPECT_EQ(windows_.invalidations, pageBefore);  // the page is not drawn again
  std::vector<std::string> marks = PaintMarks();
  ASSERT_FALSE(marks.empty());
  // The resistor's lead ends at its pins, 32 units either side.
  bool leftLead = false;
  for (const std::string& line : marks) leftLead |= line.rfind("Line 568 400", 0) == 0;
  EXPECT_TRUE(leftLead) << ::testing::PrintToString(marks);
  // Choosing another tool ends placement and takes the ghost away.
  StartInsertPart(nullptr, kPlacementEnd, 0);
  EXPECT_TRUE(PaintMarks().empty());
  EXPECT_EQ(Doc().gPartCount, 0);
}

TEST_F(PartPlacementTest, PartsAreKeptOnTheSheet) {
  PlaceParts("R", {{1600, 600}, {8, 1200}});
  const PartRecord* first = Doc().gPartListHead;
  EXPECT_EQ(first->x, 1600 - 32);
  EXPECT_EQ(first->y, 600);
  const PartRecord* second = first->next;
  EXPECT_EQ(second->x, 32);
  EXPECT_EQ(second->y, 1200 - 8);
}

TEST_F(PartPlacementTest, RailsKeepTheirNameAndTheVoltageMustAgree) {
  dialogs_.rail = {"VCC", "12", 0, false};
  Command(kCmdInsertPowerRail);
  EXPECT_EQ(View().gEditState, EditPlacePowerRail);
  Drop(200, 200);
  Drop(300, 200);
  RightPress(300, 200);
  EXPECT_EQ(References(), (std::vector<std::string>{"VCC", "VCC"}));
  const PartRecord* rail = Doc().gPartListHead;
  EXPECT_STREQ(rail->value, "12");
  ASSERT_GE(rail->attributeCount, 7);
  EXPECT_EQ(rail->attributes[0].code, 1);
  EXPECT_STREQ(rail->attributes[1].text, "12");
  // The same name in other letters with another voltage is refused; an
  // empty or non-numeric voltage is accepted.
  for (auto [value, accepted] : {std::pair{"5", false}, {"", true}, {"ABC", true}, {"12.0", true}}) {
    PowerRailValues v{"vcc", value, 0, false};
    EXPECT_EQ(CheckPowerRailVoltage(v), accepted) << value;
  }
  EXPECT_EQ(messages_->Shown().front().text,
            "Multiple voltage values not allowed for power rail vcc\nPrevious instance set at 12 volts");
}

TEST_F(PartPlacementTest, NamesAreCutToWhatTheFileKeeps) {
  const std::string longName(40, 'N');
  dialogs_.rail = {longName, std::string(40, '1'), 1, false};
  Command(kCmdInsertPowerRail);
  EXPECT_EQ(std::string(View().gPendingPart.reference), std::string(kMaxReferenceName, 'N'));
  EXPECT_EQ(std::string(View().gPendingPart.value), std::string(kMaxValueName, '1'));
  EXPECT_STREQ(View().gPendingPart.symbol->name, "V-");
  dialogs_.ammeter = {longName, 1, false};
  Command(kCmdInsertAmmeter);
  EXPECT_EQ(std::string(View().gPendingPart.reference), std::string(kMaxReferenceName, 'N'));
  EXPECT_STREQ(View().gPendingPart.symbol->name, "VAMMH");
  dialogs_.ioPin = {longName, 1};
  Command(kCmdInsertIoPin);
  EXPECT_EQ(View().gEditState, EditPlaceIoPin);
  EXPECT_EQ(std::string(View().gPendingPart.value), std::string(kMaxValueName, 'N'));
  EXPECT_STREQ(View().gPendingPart.symbol->name, "PINR");
  dialogs_.labelPin = {longName, 2, false};
  Command(kCmdInsertNodeLabelPin);
  EXPECT_EQ(std::string(View().gPendingPart.value), std::string(kMaxValueName, 'N'));
  EXPECT_STREQ(View().gPendingPart.reference, "");  // label pins are not numbered
}

TEST_F(PartPlacementTest, LabelPinSymbolsFollowTheNameLength) {
  struct Case {
    const char* name;
    int position;
    const char* symbol;
  };
  const Case cases[] = {{"NINECHARS", 0, "LABELL"},
                        {"TENCHARSXX", 0, "LABELL2"},
                        {"A", 1, "LABELR"},
                        {"A", 2, "LABELT"},
                        {"LONGBOTTOM", 3, "LABELB2"}};
  for (const Case& c : cases) {
    dialogs_.labelPin = {c.name, c.position, false};
    Command(kCmdInsertNodeLabelPin);
    ASSERT_NE(View().gPendingPart.symbol, nullptr) << c.name;
    EXPECT_STREQ(View().gPendingPart.symbol->name, c.symbol) << c.name;
    EXPECT_STREQ(View().gPendingPart.value, c.name);
    StartInsertPart(nullptr, kPlacementEnd, 0);
  }
  // A space is refused and the tool does not start.
  dialogs_.labelPin = {"A B", 0, false};
  Command(kCmdInsertNodeLabelPin);
  EXPECT_EQ(messages_->LastText(), "Spaces not allowed in label name");
  EXPECT_EQ(View().gEditState, EditIdle);
}

TEST_F(PartPlacementTest, EditVariantsChangeTheSelectedPart) {
  dialogs_.labelPin = {"OUT", 0, false};
  Command(kCmdInsertNodeLabelPin);
  Drop(200, 200);
  RightPress(200, 200);
  dialogs_.ammeter = {"IMETER", 0, false};
  Command(kCmdInsertAmmeter);
  Drop(400, 400);
  RightPress(400, 400);
  // Edit > Attributes on the label pin: the name shown is its value, the
  // position is fixed.
  PartRecord* pin = Doc().gPartListHead;
  PressOn(pin);
  ASSERT_EQ(Doc().gSelectedPart, pin);
  dialogs_.labelPin = {"DATA", 3, false};
  Command(kCmdAttributes);
  EXPECT_EQ(dialogs_.shownLabelPin.name, "OUT");
  EXPECT_TRUE(dialogs_.shownLabelPin.edit);
  EXPECT_STREQ(pin->value, "DATA");
  EXPECT_STREQ(pin->symbol->name, "LABELL");
  // Insert after an edit asks in insert mode again.
  Command(kCmdInsertNodeLabelPin);
  EXPECT_FALSE(dialogs_.shownLabelPin.edit);
  StartInsertPart(nullptr, kPlacementEnd, 0);
  // The ammeter: its reference is the name, cut to the file's room.
  PartRecord* meter = pin->next;
  PressOn(meter);
  ASSERT_EQ(Doc().gSelectedPart, meter);
  dialogs_.ammeter = {std::string(20, 'I'), 1, false};
  Command(kCmdAttributes);
  EXPECT_EQ(dialogs_.shownAmmeter.name, "IMETER");
  EXPECT_EQ(std::string(meter->reference), std::string(kMaxReferenceName, 'I'));
  EXPECT_STREQ(meter->symbol->name, "VAMM");
}

TEST_F(PartPlacementTest, DefaultValuesComeFromTheSymbolName) {
  struct Case {
    const char* name;
    const char* symbolValue;
    const char* value;
  };
  const Case cases[] = {
      {"XOPAMP", "", "OPAMP"}, {"QNPN", "", "NPN"}, {"QPHOTO", "", "QPHOTO"}, {"dled", "", "dled"}, {"D", "", "D"},
      {"JNJF", "", "NJF"},     {"SW", "", "SW"},    {"R", "1k", "1k"},        {"LX", "", "keep"},
  };
  for (const Case& c : cases) {
    SymbolRecord* s = MakeSymbol(c.name, kSymbolPart, "M(0,0)");
    std::snprintf(s->value, sizeof s->value, "%s", c.symbolValue);
    PartRecord part{};
    part.symbol = s;
    std::snprintf(part.value, sizeof part.value, "keep");
    SetDefaultPartValue(&part);
    EXPECT_STREQ(part.value, c.value) << c.name;
  }
}

TEST_F(PartPlacementTest, APastedPartKeepsAFreeReference) {
  PlaceParts("R", {{200, 200}});
  StartInsertPart(nullptr, kPlacementEnd, 0);
  PartRecord copy{};
  CopyPart(&copy, Doc().gPartListHead);
  StartPastePart(nullptr, &copy);
  EXPECT_STREQ(View().gPendingPart.reference, "R2");  // R1 is taken
  StartInsertPart(nullptr, kPlacementEnd, 0);
  std::snprintf(copy.reference, sizeof copy.reference, "R7");
  StartPastePart(nullptr, &copy);
  EXPECT_STREQ(View().gPendingPart.reference, "R7");
  EXPECT_STREQ(View().gStatusFields[2].text, " Paste part");
  ClearPart(&copy);
}

}  // namespace
