/*
 * Checks the viewer's message boxes and the memory helpers that report through them.
 * ScopedScriptedMessages takes the place of the screen: it records the boxes shown, hands out
 * queued answers and keeps the quit code. The memory tests use FailNextAllocations to bring about
 * a failure and then look at the result and the recorded text.
 */
#include "viewer/data/viewer_messages.h"

#include <gtest/gtest.h>

#include "common/memory.h"
#include "viewer/data/viewer_memory.h"

namespace {

using namespace qv::viewer;
using qv::BoxAnswer;
using qv::BoxButtons;

TEST(ViewerMessages, CaptionsIconsAndResults) {
  qv::ScopedScriptedMessages boxes;
  EXPECT_EQ(InfoBox("Loaded %d vectors", 3), 1);
  EXPECT_EQ(WarningBox("Invalid command line option(s) ignored"), 1);
  // A code of 0 makes this an ordinary error: the box returns 1 and no quit is asked for, so the
  // quit code is still -1 at the end. With code 3 in the next test the box is fatal and returns 0.
  EXPECT_EQ(ErrorBox(0, "Cannot open file %s", "x.out"), 1);
  EXPECT_EQ(ShowDialogFailedBox(), 1);
  const auto& shown = boxes->Shown();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].caption, "Orlenta");
  EXPECT_EQ(shown[0].text, "Loaded 3 vectors");
  EXPECT_EQ(shown[1].caption, "Orlenta - Warning");
  EXPECT_EQ(shown[2].caption, "Orlenta - Error");
  EXPECT_EQ(shown[2].icon, qv::BoxIcon::Warning);
  EXPECT_EQ(shown[2].text, "Cannot open file x.out");
  EXPECT_EQ(shown[3].caption, "Orlenta - System Error");
  EXPECT_EQ(shown[3].text, "Unable to display dialog");
  EXPECT_EQ(boxes->QuitCode(), -1);
}

TEST(ViewerMessages, FatalErrorAsksToQuitWithItsCode) {
  qv::ScopedScriptedMessages boxes;
  EXPECT_EQ(ErrorBox(3, "Out of scratch space"), 0);
  EXPECT_EQ(boxes->Shown().back().caption, "Orlenta - Fatal Error");
  EXPECT_EQ(boxes->QuitCode(), 3);
}

TEST(ViewerMessages, QuestionKindsAndAnswers) {
  qv::ScopedScriptedMessages boxes;
  // Answers are used up in this order, one for each question below. Ok gives 1, No gives 0, and
  // both Cancel and a closed box give -1.
  boxes->QueueAnswer(BoxAnswer::Ok);
  boxes->QueueAnswer(BoxAnswer::Cancel);
  boxes->QueueAnswer(BoxAnswer::No);
  boxes->QueueAnswer(BoxAnswer::Closed);
  boxes->QueueAnswer(BoxAnswer::Ok);
  EXPECT_EQ(AskQuestionBox(1, "Cancel?"), 1);
  EXPECT_EQ(AskQuestionBox(1, "Cancel?"), -1);
  EXPECT_EQ(AskQuestionBox(0, "Browse?"), 0);
  EXPECT_EQ(AskQuestionBox(2, "Save?"), -1);
  // A kind outside 0 to 2 falls back to the OK and Cancel buttons.
  EXPECT_EQ(AskQuestionBox(10, "Other kind"), 1);
  const auto& shown = boxes->Shown();
  EXPECT_EQ(shown[0].buttons, BoxButtons::OkCancel);
  EXPECT_EQ(shown[2].buttons, BoxButtons::YesNo);
  EXPECT_EQ(shown[3].buttons, BoxButtons::YesNoCancel);
  EXPECT_EQ(shown[4].buttons, BoxButtons::OkCancel);
  for (const auto& b : shown) {
    EXPECT_EQ(b.caption, "Orlenta");
    EXPECT_FALSE(b.ownedByMainWindow);
  }
}

TEST(ViewerMessages, LongTextsAreCutToTheMessageBuffer) {
  qv::ScopedScriptedMessages boxes;
  std::string longText(2000, 'x');
  InfoBox("%s", longText.c_str());
  // One place of the buffer goes to the terminator.
  EXPECT_EQ(boxes->LastText().size(), qv::kMessageBufferSize - 1);
}

TEST(ViewerMemory, ExhaustionIsReportedAndReturnsNull) {
  qv::ScopedScriptedMessages boxes;
  qv::FailNextAllocations(1);
  EXPECT_EQ(MemAlloc(100, 0), nullptr);
  // Only the start and the unit are compared, because the amount of memory between them varies
  // from run to run.
  EXPECT_EQ(boxes->LastText().rfind("Cannot allocate memory.\n\nAvailable ", 0), 0u);
  EXPECT_NE(boxes->LastText().find(" KB"), std::string::npos);
  qv::FailNextAllocations(1);
  EXPECT_EQ(MemAllocPlain(100, 0), nullptr);
  EXPECT_EQ(boxes->LastText(), "Cannot allocate memory");
  void* block = MemAlloc(16, 0);
  ASSERT_NE(block, nullptr);
  qv::FailNextAllocations(1);
  // The last argument is the error code, which makes the failure fatal and becomes the quit code.
  // The block is still valid after the failed call and has to be freed below.
  EXPECT_EQ(MemRealloc(block, 32, 7), nullptr);  // the old block stays ours
  EXPECT_EQ(boxes->QuitCode(), 7);
  MemFree(block);
  MemFree(nullptr);
  // The byte size of so many doubles does not fit in size_t, so the request must fail rather than
  // wrap to a smaller one.
  EXPECT_EQ(MemAllocDoubles(static_cast<std::size_t>(-1) / 4), nullptr);
  double* d = MemAllocDoubles(4);
  ASSERT_NE(d, nullptr);
  MemFree(d);
}

}  // namespace
