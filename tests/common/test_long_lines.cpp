// Lines too long to show whole: found, cut for the view with the rest of the
// text as it was, and the warning that names them.
#include "common/long_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LongLines, FoundAndCutWithEveryOtherByteKept) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t count, firstLine, firstLength;
    std::string shown;
  } cases[] = {
      {"short lines", "R1\r\n.end\r\n", 0, 0, 0, "R1\r\n.end\r\n"},
      {"exactly the limit", "abcd\nxy", 0, 0, 0, "abcd\nxy"},
      {"LF", "ab\nabcdefg\nabcdef\n", 2, 2, 7, "ab\nabcd\nabcd\n"},
      {"CRLF", "abcdefg\r\n\r\nx\r\n", 1, 1, 7, "abcd\r\n\r\nx\r\n"},
      {"lone CR", "x\rabcdefgh\r", 1, 2, 8, "x\rabcd\r"},
      {"last line without its end", "x\nabcdefgh", 1, 2, 8, "x\nabcd"},
      // Never inside a character: "é" is two bytes, the fourth and fifth.
      {"UTF-8", "abc\xC3\xA9z\n", 1, 1, 6, "abc\n"},
      // Not UTF-8: the line keeps its first bytes, and its line ends stay two.
      {"continuation bytes only", "\r\x80\x80\x80\x80\x80\n", 1, 2, 5, "\r\x80\x80\x80\x80\n"},
  };
  for (const Case& c : cases) {
    const qv::LongLines found = qv::FindLongLines(c.text, 4);
    EXPECT_EQ(found.count, c.count) << c.name;
    EXPECT_EQ(found.firstLine, c.firstLine) << c.name;
    EXPECT_EQ(found.firstLength, c.firstLength) << c.name;
    EXPECT_EQ(qv::CutLongLines(c.text, 4), c.shown) << c.name;
  }
}

TEST(LongLines, TheWarningNamesTheFileAndTheFirstLine) {
  const std::string text = "* deck\n" + std::string(qv::kLongestShownLine + 5, 'R') + "\n.end\n";
  const qv::LongLines found = qv::FindLongLines(text);
  ASSERT_EQ(found.count, 1u);
  EXPECT_EQ(qv::LongLinesWarning("deck.cir", found),
            "deck.cir has 1 line(s) longer than 100000 characters (line 2 has 100005).\n\n"
            "Only their first 100000 characters are shown, and the document is read-only: "
            "saving it writes the file as it was read.");
  EXPECT_EQ(qv::CutLongLines(text), "* deck\n" + std::string(qv::kLongestShownLine, 'R') + "\n.end\n");
}

}  // namespace
