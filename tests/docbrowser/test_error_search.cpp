/*
 * Checks the F9 and F10 searches that step through error and warning lines of a listing.
 * StringView stands in for the text view and holds the selection, which MessageSearch both reads
 * and moves. Errors and warnings share that selection, so a hit of one kind changes where the
 * other kind goes on. A search that finds nothing more shows a message, and the next one starts
 * again from the top.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "docbrowser/error_search.h"
#include "tests/docbrowser/browser_test_fixture.h"

namespace qv::docbrowser {
namespace {

// A view over a string: positions are byte offsets, as in the text view.
class StringView : public SearchView {
 public:
  explicit StringView(std::string text) : text_(std::move(text)) {}
  long SelectionStart() const override { return start_; }
  long SelectionEnd() const override { return end_; }
  void SetSelection(long start, long end) override {
    start_ = start;
    end_ = end;
  }
  // The comparison is exact in case and blanks, and a miss gives -1. The position must not be
  // negative, since it is cast to an unsigned type.
  long FindForward(const std::string& text, long from) override {
    std::size_t at = text_.find(text, static_cast<std::size_t>(from));
    return at == std::string::npos ? -1 : static_cast<long>(at);
  }
  // The 1-based line of the selection's start.
  int SelectedLine() const {
    // Counts the line ends before the selection. A start of 7, just after "banner\n", gives 1 + 1
    // = 2.
    return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + start_, '\n'));
  }

 private:
  std::string text_;
  long start_ = 0, end_ = 0;
};

const char* const kListing =
    "banner\n"                       // 1
    "*ERROR*: first\n"               // 2
    "WARNING: one\n"                 // 3
    "normal\n"                       // 4
    "*ERROR*: second\n"              // 5
    "*error*: lower case\n"          // 6
    "*ERROR*:no blank\n"             // 7
    "Warning: mixed case\n"          // 8
    "WARNING: two\n"                 // 9
    "*ERROR*: third\n";              // 10

class BrowserErrorSearchTest : public BrowserTest {};

// Each step: key (E for F9, W for F10), then the expected line, or 0 for the
// "no more" message.
struct Step {
  char key;
  int line;
};

TEST_F(BrowserErrorSearchTest, KeysWalkErrorsAndWarningsInOrderAndWrap) {
  const Step steps[] = {
      {'E', 2}, {'E', 5}, {'E', 10}, {'E', 0}, {'E', 2},   // three errors, a miss, then from the top
      {'W', 3}, {'E', 5},                                  // F10 moves the start of the next F9
      {'W', 9}, {'W', 0}, {'W', 3},                        // "Warning: " in mixed case is not found
      {'E', 5},
  };
  StringView view(kListing);
  MessageSearch search;
  for (const Step& s : steps) {
    // Messages pile up in the fixture, so they are cleared to let the checks below count those of
    // this step alone.
    messages_->Clear();
    bool hit = s.key == 'E' ? search.FindNextError(view) : search.FindNextWarning(view);
    if (s.line) {
      ASSERT_TRUE(hit) << s.key << " expected line " << s.line;
      EXPECT_EQ(view.SelectedLine(), s.line);
      // Both search texts are nine characters long with their trailing blank: "*ERROR*: " and
      // "WARNING: ".
      EXPECT_EQ(view.SelectionEnd() - view.SelectionStart(), 9);
      EXPECT_TRUE(Texts().empty());
    } else {
      ASSERT_FALSE(hit);
      ASSERT_EQ(Texts().size(), 1u);
      EXPECT_EQ(Texts()[0], s.key == 'E' ? "No more error messages found" : "No more warning messages found");
      EXPECT_EQ(messages_.ui().Shown()[0].caption, "Quorvane File Browser");
      EXPECT_EQ(messages_.ui().Shown()[0].icon, BoxIcon::None);
      EXPECT_EQ(messages_.ui().Shown()[0].buttons, BoxButtons::Ok);
    }
  }
}

TEST_F(BrowserErrorSearchTest, FirstSearchStartsAtTheTopWhateverTheCaret) {
  StringView view(kListing);
  view.SetSelection(60, 60);
  MessageSearch search;
  ASSERT_TRUE(search.FindNextError(view));
  EXPECT_EQ(view.SelectedLine(), 2);
  EXPECT_TRUE(search.errorFlag());
  EXPECT_FALSE(search.warningFlag());
}

TEST_F(BrowserErrorSearchTest, NoLinesAtAllGiveTheMessageAtOnce) {
  StringView view("just\ntext\n");
  MessageSearch search;
  EXPECT_FALSE(search.FindNextError(view));
  EXPECT_FALSE(search.FindNextWarning(view));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"No more error messages found", "No more warning messages found"}));
}

TEST_F(BrowserErrorSearchTest, FirstErrorAfterLoadingIsSilentAndContinuesWithF9) {
  StringView view(kListing);
  MessageSearch search;
  ASSERT_TRUE(search.SelectFirstError(view));
  EXPECT_EQ(view.SelectedLine(), 2);
  ASSERT_TRUE(search.FindNextError(view));
  EXPECT_EQ(view.SelectedLine(), 5);

  StringView clean("no errors\n");
  MessageSearch other;
  EXPECT_FALSE(other.SelectFirstError(clean));
  // A miss leaves the selection where it was and shows no message, unlike F9.
  EXPECT_EQ(clean.SelectionStart(), 0);
  EXPECT_EQ(clean.SelectionEnd(), 0);
  EXPECT_TRUE(Texts().empty());
}

}  // namespace
}  // namespace qv::docbrowser
