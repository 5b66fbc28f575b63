/*
 * Checks the small string helpers that read lines, split text into tokens and edit character
 * buffers in place. Many edits run one after another on the same buffer, so the text expected
 * after one call is the input of the next and the steps cannot be reordered. Sizes are kept small
 * on purpose in places, to show where a text is cut.
 */
#include "viewer/data/text_utils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "viewer/data/viewer_memory.h"

namespace {

using namespace qv::viewer;

TEST(ViewerText, ReadTextLineTakesLfAndCrlfAndEndOfFile) {
  std::FILE* f = std::tmpfile();
  std::fputs("first line  \r\nsecond\nthird without end", f);
  std::rewind(f);
  char buf[8];
  EXPECT_EQ(ReadTextLine(f, buf, 8), 7);  // "first l" then the rest
  EXPECT_STREQ(buf, "first l");
  // Only "ine" is left of the line: the two blanks before its end are dropped along with the CR
  // LF.
  EXPECT_EQ(ReadTextLine(f, buf, 8), 3);
  EXPECT_STREQ(buf, "ine");
  std::string line;
  EXPECT_EQ(ReadTextLine(f, &line, 256), 6);
  EXPECT_EQ(line, "second");
  EXPECT_EQ(ReadTextLine(f, &line, 256), 17);
  // End of file gives -1 and empties the string, so the last line is not seen twice.
  EXPECT_EQ(ReadTextLine(f, &line, 256), -1);
  EXPECT_EQ(line, "");
  std::fclose(f);
}

TEST(ViewerText, SplitTokensFixedAndAllocated) {
  char text[] = "  V(OUT),,I(R1)\tVERYLONGNAME ";
  char slots[4][6];
  // A slot of 6 holds five characters and the terminator, so V(OUT) loses its bracket. The two
  // commas in a row make no empty token.
  EXPECT_EQ(SplitTokens(text, " ,\t", &slots[0][0], 6, 4), 3);
  EXPECT_STREQ(slots[0], "V(OUT");
  EXPECT_STREQ(slots[2], "VERYL");
  char text2[] = "a b c d";
  char* copies[3] = {};
  // There is room for three copies, so "d" is dropped. The copies are allocated and go back
  // through FreeTokens, which also clears the pointers.
  EXPECT_EQ(SplitTokens(text2, " ", copies, 3), 3);
  EXPECT_STREQ(copies[2], "c");
  FreeTokens(copies, 3);
  EXPECT_EQ(copies[0], nullptr);
  char empty[] = " ,, ";
  EXPECT_EQ(SplitTokens(empty, " ,", &slots[0][0], 6, 4), 0);
  EXPECT_EQ(SplitFields("#PARAM RL=1K\tCL=10P", " =\t"),
            (std::vector<std::string>{"#PARAM", "RL", "1K", "CL", "10P"}));
}

TEST(ViewerText, FixedFieldsAndInPlaceEdits) {
  char field[9] = {'T', 'I', 'M', 'E', ' ', ' ', ' ', ' ', 0};
  EXPECT_EQ(TrimFixedField(field, 8), 4);
  EXPECT_STREQ(field, "TIME");
  char full[9] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0};
  // A field with no blank at its end still gives up its last character: at most seven of eight are
  // kept.
  EXPECT_EQ(TrimFixedField(full, 8), 7);
  EXPECT_STREQ(full, "ABCDEFG");

  char t[64] = "  hello world\t ";
  SkipLeadingBlanks(t);
  TrimTrailingBlanks(t);
  EXPECT_STREQ(t, "hello world");
  DeleteLeadingChars(t, 6);
  EXPECT_STREQ(t, "world");
  // Asking for ten characters off a text of five changes nothing.
  DeleteLeadingChars(t, 10);
  EXPECT_STREQ(t, "world");
  InsertSubstring("new ", t, 0);
  EXPECT_STREQ(t, "new world");
  EXPECT_NE(ReplaceSubstring(t, "new", "old"), nullptr);
  EXPECT_STREQ(t, "old world");
  EXPECT_EQ(ReplaceSubstring(t, "absent", "x"), nullptr);
  RemoveSubstring("old ", t);
  EXPECT_STREQ(t, "world");
  EXPECT_EQ(FindSubstring("rl", t), t + 2);
  char sub[16];
  // Both positions count from 0 and are included, so 2 to 4 gives "cde". An end past the text
  // stops at its last character, and an end before the start gives an empty text.
  CopySubstring(sub, "abcdef", 2, 4);
  EXPECT_STREQ(sub, "cde");
  CopySubstring(sub, "abcdef", 4, 40);
  EXPECT_STREQ(sub, "ef");
  CopySubstring(sub, "abcdef", 4, 2);
  EXPECT_STREQ(sub, "");
  char lines[] = "one\r\ntwo";
  // The line feed is at index 4 and the text is cut there, which leaves the carriage return at
  // index 3 for the next call. After both cuts there is no line feed to find, hence -1.
  EXPECT_EQ(CutAtLineFeed(lines), 4);
  EXPECT_EQ(CutAtCarriageReturn(lines), 3);
  EXPECT_EQ(CutAtLineFeed(lines), -1);
  char tabs[] = "\ta\tb";
  EXPECT_EQ(TabsToBlanks(tabs), 2);
  EXPECT_STREQ(tabs, " a b");
  char* copy = DuplicateString("x");
  EXPECT_STREQ(copy, "x");
  MemFree(copy);
  EXPECT_EQ(DuplicateString(nullptr), nullptr);
}

}  // namespace
