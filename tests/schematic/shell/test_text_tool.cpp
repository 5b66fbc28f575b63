// The text tool driven through the drawing window's editing state: texts
// and boxes from their dialogs, dropped where the user clicks.
#include <gtest/gtest.h>

#include <string>

#include "schematic/model/schematic_state.h"
#include "schematic/model/text_dialogs.h"
#include "schematic/model/text_objects.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/rubber_box.h"
#include "schematic/shell/sheet_input.h"
#include "tests/schematic/shell/editing_fixture.h"

namespace {

// Drives text placement through editing commands and mouse events, with both text dialogs replaced
// by functions that fill in the state and return 1 at once. A command or a click with nothing
// pending asks for a text, the next click drops it, and a right click first discards a pending
// text and then ends the tool. The counters tell which dialog was asked for.
class TextToolTest : public EditingFixture {
 protected:
  void SetUp() override {
    EditingFixture::SetUp();
    SetTextDialogRunners(
        [this](void*, TextObjectDialogState* state) {
          ++objectDialogs;
          state->text = objectText;
          state->modified = true;
          return 1;
        },
        [this](void*, TextBoxDialogState* state) {
          ++boxDialogs;
          state->text = "* a SPICE line\r\n.TRAN 1u 1m";
          state->modified = true;
          return 1;
        });
  }
  void TearDown() override {
    // The replacements hold a pointer to this test, so they must be taken out before it is
    // destroyed.
    SetTextDialogRunners(nullptr, nullptr);
    EditingFixture::TearDown();
  }
  int objectDialogs = 0;
  int boxDialogs = 0;
  std::string objectText = "Low-pass";
};

TEST_F(TextToolTest, ATextBoxThenAPlainTextAreDroppedWhereTheUserClicks) {
  Move(400, 400);
  Command(kCmdInsertTextBox);
  ASSERT_EQ(boxDialogs, 1);
  ASSERT_EQ(View().gEditState, EditPlaceText);
  EXPECT_EQ(View().gPlacementBox.kind, kBoxTextBox);
  Move(480, 240);
  Press(480, 240);
  ASSERT_EQ(Doc().gTextCount, 1);
  const TextRecord* box = Doc().gTextListTail;
  EXPECT_EQ(box->boxFlag, 1);
  // The dialog gave a carriage return and newline; only the newline is stored.
  EXPECT_STREQ(box->boxLines, "* a SPICE line\n.TRAN 1u 1m");
  EXPECT_EQ(box->x, 480);
  EXPECT_EQ(box->y, 240);
  EXPECT_EQ(box->colour, View().gDrawColours.text);
  EXPECT_EQ(box->owner, Doc().gCurrentCircuit);
  // The drop leaves nothing pending, but the tool stays active.
  EXPECT_EQ(View().gPlacementBox.state, 0);

  // The next click asks for a plain text, also after a box.
  Press(480, 240);
  EXPECT_EQ(objectDialogs, 1);
  EXPECT_EQ(View().gPlacementBox.kind, kBoxText);
  Move(560, 320);
  Press(560, 320);
  ASSERT_EQ(Doc().gTextCount, 2);
  EXPECT_STREQ(Doc().gTextListTail->text, "Low-pass");
  EXPECT_EQ(Doc().gTextListTail->boxFlag, 0);
  // Plain text stands on its anchor and rises above it.
  EXPECT_LT(Doc().gTextListTail->extentY1, 0);
  EXPECT_EQ(Doc().gTextListTail->extentY2, 0);

  RightPress(560, 320);
  EXPECT_EQ(View().gEditState, EditIdle);
}

TEST_F(TextToolTest, AnEmptyTextEndsTheToolAndARightClickDropsNothing) {
  objectText = "";
  Command(kCmdInsertText);
  EXPECT_EQ(View().gEditState, EditIdle);
  objectText = "note";
  Command(kCmdInsertText);
  // Something must be pending here, or the first right click would already end the tool.
  ASSERT_NE(View().gPlacementBox.state, 0);
  RightPress(400, 400);  // the text goes, the tool waits
  EXPECT_EQ(View().gEditState, EditPlaceText);
  EXPECT_EQ(Doc().gTextCount, 0);
  RightPress(400, 400);
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(Doc().gTextCount, 0);
}

}  // namespace
