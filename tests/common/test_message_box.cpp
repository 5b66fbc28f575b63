/*
 * Runs the message box wrappers against scripted answers and checks the box shown, its caption and
 * the number returned. Answers are queued before the call that uses them, and the record of shown
 * boxes is read after it. The last test covers the formatting of message text.
 */
#include "common/message_box.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using qv::BoxAnswer;
using qv::BoxButtons;
using qv::MessageBoxes;
using qv::ScopedScriptedMessages;

TEST(MessageBoxes, QuestionKindsAndResults) {
  ScopedScriptedMessages ui;
  MessageBoxes boxes(qv::SchematicCaptions());
  struct Case {
    bool warning;
    int kind;
    BoxAnswer answer;
    BoxButtons buttons;
    int result;
  } cases[] = {
      {false, 0, BoxAnswer::No, BoxButtons::YesNo, 0},
      {false, 2, BoxAnswer::Cancel, BoxButtons::YesNoCancel, -1},
      {false, 2, BoxAnswer::Closed, BoxButtons::YesNoCancel, -1},
      {false, 10, BoxAnswer::Yes, BoxButtons::YesNo, 1},
      {true, 10, BoxAnswer::Ok, BoxButtons::OkCancel, 1},  // kind 10 is the question box's only
      {false, 1, BoxAnswer::Cancel, BoxButtons::OkCancel, -1},
  };
  // Yes and Ok give 1, No gives 0, and Cancel or closing the box gives -1.
  for (const auto& c : cases) {
    ui->QueueAnswer(c.answer);
    int r = c.warning ? boxes.AskWarning(c.kind, "q") : boxes.AskQuestion(c.kind, "q");
    EXPECT_EQ(r, c.result) << c.kind;
    EXPECT_EQ(ui->Shown().back().buttons, c.buttons) << c.kind;
    EXPECT_EQ(ui->Shown().back().caption,
              c.warning ? "Quorvane Schematic - Warning" : "Quorvane Schematic");
  }
}

TEST(MessageBoxes, FatalErrorAsksToQuitAndReturnsZero) {
  ScopedScriptedMessages ui;
  MessageBoxes boxes(qv::ViewerCaptions());
  EXPECT_EQ(boxes.Error(0, "plain"), 1);
  EXPECT_EQ(ui->Shown().back().caption, "Orlenta - Error");
  // Code 0 is a plain error: it returns 1 and asks for no quit, so this stays -1. Code 3 returns 0
  // and becomes the quit code.
  EXPECT_EQ(ui->QuitCode(), -1);
  EXPECT_EQ(boxes.Error(3, "fatal"), 0);
  EXPECT_EQ(ui->Shown().back().caption, "Orlenta - Fatal Error");
  EXPECT_EQ(ui->QuitCode(), 3);
  boxes.DialogFailed();
  EXPECT_EQ(ui->LastText(), "Unable to display dialog");
  EXPECT_EQ(ui->Shown().back().caption, "Orlenta - System Error");
}

TEST(MessageBoxes, FormatIsCutToTheBufferAndUsesTheCLocale) {
  std::string longText(3000, 'a');
  std::string s = qv::FormatMessage(qv::kMessageBufferSize, "%s", longText.c_str());
  // One place in the buffer is kept for the closing null.
  EXPECT_EQ(s.size(), qv::kMessageBufferSize - 1);

  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string returned.
  std::string saved = old ? old : "C";
  // Both locales write a decimal comma; where neither is installed the check is skipped.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
    EXPECT_EQ(qv::FormatMessage(64, "%.2f", 1.5), "1.50");
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
}
