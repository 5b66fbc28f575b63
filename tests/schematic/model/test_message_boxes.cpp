/*
 * Pins down what the message box helpers show and what they return. A scripted recorder stands in
 * for the screen: answers are queued before a question is asked, and the captions, texts, icons,
 * buttons and owner of each box are read back afterwards. The recorded boxes stay in the order of
 * the calls, so tests address them by position.
 */
#include "schematic/model/message_boxes.h"

#include <gtest/gtest.h>

#include <string>

#include "common/message_box.h"
#include "tests/support/comma_locale.h"

using qv::BoxAnswer;
using qv::BoxButtons;
using qv::BoxIcon;

namespace {

TEST(SchematicMessageBoxes, CaptionsIconsAndFormatting) {
  qv::ScopedScriptedMessages ui;
  EXPECT_EQ(InfoBox("Part %s not found", "R1"), 1);
  EXPECT_EQ(WarningBox("%d labels", 3), 1);
  EXPECT_EQ(ErrorBox(0, "Error %d: reading file %s", 5, "a.sch"), 1);
  EXPECT_EQ(ShowDialogFailedBox(), 1);
  EXPECT_EQ(DebugBox("x=%d", 1), 1);
  // The rows follow the order of the five calls above, since row i is compared with box i. A
  // changed call order needs the same change here.
  struct Expect {
    const char* caption;
    const char* text;
    BoxIcon icon;
  } expect[] = {
      {"Quorvane Schematic", "Part R1 not found", BoxIcon::Information},
      // The warning box shows the information icon; only its caption warns.
      {"Quorvane Schematic - Warning", "3 labels", BoxIcon::Information},
      {"Quorvane Schematic - Error", "Error 5: reading file a.sch", BoxIcon::Warning},
      {"Quorvane Schematic - System Error", "Unable to display dialog", BoxIcon::Warning},
      {"QVNET32 - DEBUG", "x=1", BoxIcon::None},
  };
  ASSERT_EQ(ui->Shown().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(ui->Shown()[i].caption, expect[i].caption);
    EXPECT_EQ(ui->Shown()[i].text, expect[i].text);
    EXPECT_EQ(ui->Shown()[i].icon, expect[i].icon);
    EXPECT_EQ(ui->Shown()[i].buttons, BoxButtons::Ok);
    EXPECT_FALSE(ui->Shown()[i].ownedByMainWindow);
  }
}

TEST(SchematicMessageBoxes, FatalErrorReturnsZeroAndAsksToQuit) {
  qv::ScopedScriptedMessages ui;
  // The first argument is the fatal code: 0 gives a plain error box and the result 1, while the
  // nonzero code here gives 0 and becomes the quit code.
  EXPECT_EQ(ErrorBox(1, "bad %s", "state"), 0);
  EXPECT_EQ(ui->Shown().back().caption, "Quorvane Schematic - Fatal Error");
  EXPECT_EQ(ui->Shown().back().icon, BoxIcon::Error);
  EXPECT_EQ(ui->QuitCode(), 1);
}

TEST(SchematicMessageBoxes, QuestionResults) {
  qv::ScopedScriptedMessages ui;
  struct Case {
    bool warning;
    int kind;
    BoxAnswer answer;
    BoxButtons buttons;
    int result;
  } cases[] = {
      {false, 0, BoxAnswer::Yes, BoxButtons::YesNo, 1},
      {false, 0, BoxAnswer::No, BoxButtons::YesNo, 0},
      {false, 2, BoxAnswer::Cancel, BoxButtons::YesNoCancel, -1},
      {false, 2, BoxAnswer::Closed, BoxButtons::YesNoCancel, -1},
      {false, 2, BoxAnswer::No, BoxButtons::YesNoCancel, 0},
      {false, 10, BoxAnswer::Yes, BoxButtons::YesNo, 1},
      {false, 1, BoxAnswer::Ok, BoxButtons::OkCancel, 1},
      {true, 10, BoxAnswer::Cancel, BoxButtons::OkCancel, -1},
      {true, 0, BoxAnswer::No, BoxButtons::YesNo, 0},
      {true, 1, BoxAnswer::Ok, BoxButtons::OkCancel, 1},
  };
  for (const auto& c : cases) {
    ui->QueueAnswer(c.answer);
    int r = c.warning ? AskWarningBox(c.kind, "Save %s?", "x.sch") : AskQuestionBox(c.kind, "Save %s?", "x.sch");
    EXPECT_EQ(r, c.result) << c.warning << " " << c.kind;
    const qv::BoxRequest& shown = ui->Shown().back();
    EXPECT_EQ(shown.buttons, c.buttons);
    EXPECT_EQ(shown.text, "Save x.sch?");
    EXPECT_TRUE(shown.ownedByMainWindow);
    EXPECT_EQ(shown.caption, c.warning ? "Quorvane Schematic - Warning" : "Quorvane Schematic");
  }
  // Positions 5 and 7 are rows of the case table, one box per row, so a row inserted before them
  // shifts these checks.
  EXPECT_EQ(ui->Shown()[5].icon, BoxIcon::Information);  // kind 10 of the question box
  EXPECT_EQ(ui->Shown()[7].icon, BoxIcon::Question);     // kind 10 unknown to the warning box
}

TEST(SchematicMessageBoxes, LongTextIsCutToTheBuffer) {
  qv::ScopedScriptedMessages ui;
  std::string longText(5000, 'q');
  InfoBox("%s", longText.c_str());
  // Of 5000 characters 1023 are left, which together with the terminator fill 1024 bytes.
  EXPECT_EQ(ui->LastText(), std::string(1023, 'q'));
}

TEST(SchematicMessageBoxes, NumbersInTheCLocale) {
  qv_test::CommaDecimalLocale locale;
  // The test proves something only while a locale with a decimal comma is in force, where plain
  // printf formatting would give "1,50 V". Without such a locale on the machine it is skipped.
  if (!locale.active()) GTEST_SKIP() << locale.SkipReason();
  qv::ScopedScriptedMessages ui;
  WarningBox("%.2f V", 1.5);
  EXPECT_EQ(ui->LastText(), "1.50 V");
}

}  // namespace
