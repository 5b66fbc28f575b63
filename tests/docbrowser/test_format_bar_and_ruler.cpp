// The format bar's size box and colour popup, and the indent ruler's drags,
// without the windows that show them.
#include <gtest/gtest.h>

#include "docbrowser/colour_popup_entries.h"
#include "docbrowser/font_size_text.h"
#include "docbrowser/indent_ruler_model.h"
#include "tests/docbrowser/browser_test_fixture.h"

namespace qv::docbrowser {
namespace {

using FormatBarTest = BrowserTest;

TEST_F(FormatBarTest, SizeBoxReadsAndShowsTwentiethsOfAPoint) {
  struct Case {
    const char* typed;
    int twips;
    const char* shown;
  };
  // Sizes are stored in twentieths of a point but shown in half points: 10.3 is kept as 206 and
  // shown as 10.5, since 20.6 half points round to 21. A negative number becomes 0, and both
  // special values show as an empty box.
  const Case cases[] = {
      {"10", 200, "10"},
      {" \t10.5 ", 210, "10.5"},
      {"10.3", 206, "10.5"},
      {"1638", 32760, "1638"},
      {"-3", 0, "0"},
      {"", kFontSizeEmpty, ""},
      {"12pt", kFontSizeNotNumber, ""},
      {"1.2.3", kFontSizeNotNumber, ""},
      {".", kFontSizeNotNumber, ""},
  };
  for (const Case& c : cases) {
    // The two directions are checked apart: the text is formatted from the expected value, not
    // from what the parser returned.
    EXPECT_EQ(ParseFontSizeText(c.typed), c.twips) << c.typed;
    EXPECT_EQ(FormatFontSizeText(c.twips), c.shown) << c.typed;
  }
}

TEST_F(FormatBarTest, SizeBoxRefusesWhatIsNoSize) {
  // The upper limit is included: 1638 * 20 = 32760. An empty box is accepted too, and neither call
  // shows a message.
  EXPECT_EQ(AcceptFontSizeText("1638"), 32760);
  EXPECT_EQ(AcceptFontSizeText(""), kFontSizeEmpty);
  EXPECT_TRUE(Texts().empty());
  // A refused text gives a negative result and one message. Zero parses as a number but is out of
  // range, so it gets the range message and not the one for "abc".
  EXPECT_LT(AcceptFontSizeText("1639"), 0);
  EXPECT_LT(AcceptFontSizeText("0"), 0);
  EXPECT_LT(AcceptFontSizeText("abc"), 0);
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{"The number must be between 1 and 1638.",
                                      "The number must be between 1 and 1638.", "This is not a valid number."}));
  EXPECT_EQ(messages_.ui().Shown()[0].icon, BoxIcon::Information);
}

TEST(ColourPopupTest, EntriesInPaletteOrderAndAutomaticLast) {
  const ColourEntry gray = ColourPopupEntry(7);
  EXPECT_STREQ(gray.name, "Gray");
  // Commands run on from entry 0 at 32782: entry 7 is 32789 and entry 16, Automatic, is 32798. The
  // commands just outside, 32781 and 32799, are refused below.
  EXPECT_EQ(gray.command, 32789);
  EXPECT_EQ(gray.colour, (RichColour{false, 128, 128, 128}));
  EXPECT_EQ(ColourPopupEntry(8).colour, (RichColour{false, 192, 192, 192}));
  EXPECT_EQ(ColourPopupEntry(9).colour, (RichColour{false, 255, 0, 0}));
  EXPECT_EQ(ColourPopupEntry(15).colour, (RichColour{false, 255, 255, 255}));
  RichColour c;
  ASSERT_TRUE(ColourOfCommand(32798, &c));
  EXPECT_TRUE(c.automatic);
  EXPECT_STREQ(ColourPopupEntry(16).name, "Automatic");
  EXPECT_FALSE(ColourOfCommand(32799, &c));
  EXPECT_FALSE(ColourOfCommand(32781, &c));
}

// Starts each test with one paragraph on a page 8640 twips wide. Offset is measured from the
// first-line marker and the right indent from the page's right edge, so the markers stand at 720,
// at 720 + 720 = 1440 and at 8640 - 1440 = 7200.
class IndentRulerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ruler_.SetPrintableWidth(8640);  // six inches
    ParagraphSelection s;
    s.startIndent = 720;
    s.offset = 720;
    s.rightIndent = 1440;
    s.tabs = {2880};
    ruler_.FollowSelection(s);
  }
  IndentRulerModel ruler_;
};

TEST_F(IndentRulerTest, MarkersFollowTheParagraphAndDragsSnapAndClamp) {
  EXPECT_EQ(ruler_.FirstLine(), 720);
  EXPECT_EQ(ruler_.Left(), 1440);
  EXPECT_EQ(ruler_.Right(), 7200);
  // The left triangle alone, snapped to the inch's eighths (90 twips here).
  ASSERT_EQ(ruler_.Press(1440, 60, false), RulerMarker::kLeftTriangle);
  // The nearest multiple of 90 to 2000 is 22 * 90 = 1980. The first line stays at 720, so the
  // offset becomes 1980 - 720 = 1260.
  ruler_.Drag(2000, false);
  EXPECT_EQ(ruler_.DragPosition(), 1980);
  ParagraphSelection s = ruler_.Release();
  EXPECT_EQ(s.mask, 23u);
  EXPECT_EQ(s.startIndent, 720);
  EXPECT_EQ(s.offset, 1260);
  EXPECT_EQ(s.rightIndent, 1440);
  EXPECT_EQ(s.tabs, std::vector<int>{2880});
  // The box moves both indents by the same distance, and stops where the
  // first-line marker meets 0.
  ASSERT_EQ(ruler_.Press(1980, 60, true), RulerMarker::kLeftBox);
  // A full move to 0 would carry the first line to 720 - 1980, below zero. The move stops after
  // 720 twips, which leaves the first line at 0 and the offset at 1260.
  ruler_.Drag(0, false);
  s = ruler_.Release();
  EXPECT_EQ(s.startIndent, 0);
  EXPECT_EQ(s.offset, 1260);
  // The right indent stays right of both left markers and inside the page.
  ASSERT_EQ(ruler_.Press(7200, 60, false), RulerMarker::kRight);
  ruler_.Drag(100000, false);
  EXPECT_EQ(ruler_.Release().rightIndent, 0);
  ASSERT_EQ(ruler_.Press(8640, 60, false), RulerMarker::kRight);
  // The ruler keeps what the earlier drags released, so the left marker now stands at 0 + 1260 and
  // stops the right one there.
  ruler_.Drag(10, false);
  EXPECT_EQ(ruler_.Release().rightIndent, 8640 - 1260);
}

TEST_F(IndentRulerTest, ClicksAddTabsAndDragsBelowRemoveThem) {
  // A press on a free spot makes a new stop there, snapped to 56 * 90 = 5040 even without a drag.
  ASSERT_EQ(ruler_.Press(5000, 60, false), RulerMarker::kTab);
  EXPECT_EQ(ruler_.Release().tabs, (std::vector<int>{2880, 5040}));
  // The same position twice is one stop.
  ASSERT_EQ(ruler_.Press(4000, 60, false), RulerMarker::kTab);
  ruler_.Drag(5040, false);
  EXPECT_EQ(ruler_.Release().tabs, (std::vector<int>{2880, 5040}));
  ASSERT_EQ(ruler_.Press(2880, 60, false), RulerMarker::kTab);
  // True means that the pointer is below the ruler, and letting go there removes the stop.
  ruler_.Drag(2880, true);
  EXPECT_EQ(ruler_.Release().tabs, std::vector<int>{5040});

  ParagraphSelection full;
  // Fills the ruler to its limit. 8000 is no multiple of 180, so the press below hits no stop, and
  // with no marker left it must not start a drag either.
  for (int i = 1; i <= kRulerTabMarkers; ++i) full.tabs.push_back(i * 180);
  ruler_.FollowSelection(full);
  EXPECT_EQ(ruler_.Press(8000, 60, false), RulerMarker::kNone);
  EXPECT_FALSE(ruler_.Dragging());
}

TEST_F(IndentRulerTest, CentimetreScaleAndDefaultTabs) {
  ruler_.SetUnit(gMeasureUnitTable[1]);
  std::vector<int> numbers;
  std::vector<int> small;
  // Length 0 marks the numbered positions, here 568 twips per centimetre. The small ticks are at
  // one and three quarters, 142 and 426; the half at 284 is not among them.
  for (const RulerTick& t : ruler_.Ticks()) {
    if (t.length == 0) numbers.push_back(t.position);
    if (t.length == 2 && small.size() < 2) small.push_back(t.position);
  }
  ASSERT_GE(numbers.size(), 3u);
  EXPECT_EQ(numbers[1], 568);
  EXPECT_EQ(numbers[2], 1136);
  EXPECT_EQ(small, (std::vector<int>{142, 426}));
  // Default tabs begin after the last set tab, at 2880, and end before the page width of 8640:
  // 3600 and 7920 are the first and last multiples of 720 in between.
  EXPECT_EQ(ruler_.DefaultTabs().front(), 3600);
  EXPECT_EQ(ruler_.DefaultTabs().back(), 7920);
}

}  // namespace
}  // namespace qv::docbrowser
