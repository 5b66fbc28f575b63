/*
 * Checks the values behind the paragraph and tab stop dialogs. Paragraph formats are combined into
 * a selection, turned into fields, turned back into a change and applied to a paragraph, so that
 * whatever the selection did not agree on stays as it was. TabStopList is driven directly through
 * its typed texts, its results and the messages it shows.
 */
#include <gtest/gtest.h>

#include "docbrowser/paragraph_fields.h"
#include "docbrowser/tab_stop_list.h"
#include "tests/docbrowser/browser_test_fixture.h"

namespace qv::docbrowser {
namespace {

class BrowserParagraphAndTabsTest : public BrowserTest {
 protected:
  // The base class sets up first, then the unit is fixed to inches, which the tab texts and typed
  // positions below rely on.
  void SetUp() override {
    BrowserTest::SetUp();
    gBrowserOptions.units = 0;
  }
};

TEST_F(BrowserParagraphAndTabsTest, ParagraphFieldsFromOneParagraphAndBack) {
  ParaFormat p;
  p.align = ParaAlign::kCenter;
  p.leftIndent = 1440;
  p.firstIndent = -360;
  p.rightIndent = 720;
  ParagraphFields f = ParagraphFieldsFrom(SelectionOfParagraph(p));
  EXPECT_EQ(f.alignEntry, 2);
  EXPECT_EQ(f.left, 1440);
  EXPECT_EQ(f.firstLine, -360);
  EXPECT_EQ(f.right, 720);
  // Fields that were not edited must give back the same paragraph.
  EXPECT_EQ(ApplySelection(p, ParagraphChangeFrom(f)), p);

  f.left = 720;
  f.firstLine = 180;
  ParaFormat changed = ApplySelection(p, ParagraphChangeFrom(f));
  EXPECT_EQ(changed.leftIndent, 720);
  EXPECT_EQ(changed.firstIndent, 180);
}

TEST_F(BrowserParagraphAndTabsTest, MixedSelectionsLeaveFieldsEmptyAndUnchanged) {
  ParaFormat a, b;
  a.align = ParaAlign::kLeft;
  b.align = ParaAlign::kRight;
  a.rightIndent = 100;
  b.rightIndent = 200;
  a.leftIndent = b.leftIndent = 720;
  // The two paragraphs agree on the left indent but not on alignment or right indent, which become
  // -1 and the unset value.
  ParagraphSelection s = CombineSelection({a, b});
  ParagraphFields f = ParagraphFieldsFrom(s);
  EXPECT_EQ(f.alignEntry, -1);
  EXPECT_EQ(f.right, kUnsetMeasurement);
  EXPECT_EQ(f.left, 720);
  ParagraphSelection change = ParagraphChangeFrom(f);
  EXPECT_FALSE(change.mask & kPfRightIndent);  // an empty right field leaves it alone
  EXPECT_EQ(ApplySelection(b, change).rightIndent, 200);
  EXPECT_EQ(ApplySelection(b, change).align, ParaAlign::kRight);
}

TEST_F(BrowserParagraphAndTabsTest, TabStopsSetClearAndLimit) {
  // Stops are sorted whatever order they come in, so 720 is row 0.
  TabStopList tabs({1440, 720});
  EXPECT_EQ(tabs.Texts(), (std::vector<std::string>{"0.5\"", "1\""}));
  EXPECT_EQ(tabs.Set("1"), TabEditResult::kDone);  // already there: not twice
  EXPECT_EQ(tabs.stops().size(), 2u);
  EXPECT_EQ(tabs.Set("0.75"), TabEditResult::kDone);
  EXPECT_EQ(tabs.stops(), (std::vector<int>{720, 1080, 1440}));
  // An empty text does nothing and shows no message; "x" and "23" each show one.
  EXPECT_EQ(tabs.Set(""), TabEditResult::kNothing);
  EXPECT_EQ(tabs.Set("x"), TabEditResult::kInvalid);
  EXPECT_EQ(tabs.Set("23"), TabEditResult::kInvalid);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"This is not a valid measurement.",
                                               "The measurement must be between 0\" and 22\"."}));
  // A stop can be removed by its row or, with row -1, by its text. Row 0 is 720 and 1" is 1440,
  // which leaves 1080.
  EXPECT_EQ(tabs.Clear(0, ""), TabEditResult::kDone);
  EXPECT_EQ(tabs.Clear(-1, "1\""), TabEditResult::kDone);
  EXPECT_EQ(tabs.stops(), (std::vector<int>{1080}));
  tabs.ClearAll();
  EXPECT_TRUE(tabs.stops().empty());

  // The two messages from above would otherwise still be in the list compared below.
  messages_->Clear();
  // Stops 360 twips apart, up to 8 inches for the 32nd. 20 inches is in range and new, so the
  // count alone makes it fail.
  for (int i = 1; i <= kMaxTabStops; ++i) ASSERT_EQ(tabs.Set(std::to_string(i * 0.25)), TabEditResult::kDone);
  EXPECT_EQ(tabs.Set("20"), TabEditResult::kTooMany);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"There are too many tab stops set in this paragraph."}));
  EXPECT_EQ(tabs.stops().size(), 32u);
}

}  // namespace
}  // namespace qv::docbrowser
