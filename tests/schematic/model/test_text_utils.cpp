/*
 * Checks the text helpers of the schematic model: number formatting and parsing, fixed-width
 * fields, in-place editing, token splitting and strings stored in files. Each test feeds small
 * literal inputs and compares the result code as well as the buffer left behind. The file tests
 * write to a temporary file, rewind it and read on through the same stream, so each expectation
 * there depends on the calls before it. The last test repeats some of the number checks under a
 * locale with a decimal comma.
 */
#include "schematic/model/text_utils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/memory.h"
#include "tests/support/comma_locale.h"

namespace {

// Besides returning the text, this checks on each call that the result of FormatEngineering is the
// text length without the terminator.
std::string Eng(double v, int precision = -1) {
  char out[64];
  int n = FormatEngineering(v, precision, out);
  EXPECT_EQ(n, static_cast<int>(std::strlen(out)));
  return out;
}

TEST(FormatEngineering, DocumentedExamplesAndBoundaries) {
  // Suffixes run from f (1e-15) to T; outside that range exponent form takes over, so 1e15 gives
  // 1E+15 and 1e-16 gives 1E-16. Precision 3 means significant digits: 123456789 becomes 123MEG.
  // The star stands for the huge positive value only; its negative is written out.
  struct Case {
    double value;
    int precision;
    const char* text;
  } cases[] = {
      {4700, -1, "4.7K"},     {0.0001, -1, "100u"},   {1e6, -1, "1MEG"},     {1.5, -1, "1.5"},
      {2e13, -1, "20T"},      {2e16, -1, "2E+16"},    {1e-320, -1, "=0"},    {9.99e299, -1, "*"},
      {0, -1, "0"},           {1500, -1, "1.5K"},     {-2.2e-6, -1, "-2.2u"}, {0.5, -1, "500m"},
      {0.0005, -1, "500u"},   {999, -1, "999"},       {1000, -1, "1K"},      {1e-3, -1, "1m"},
      {1e9, -1, "1G"},        {3.3e7, -1, "33MEG"},   {1e-15, -1, "1f"},     {1e-16, -1, "1E-16"},
      {1e-12, -1, "1p"},      {4.7e-9, -1, "4.7n"},   {1e15, -1, "1E+15"},   {123456789, 3, "123MEG"},
      {1.23456789, 3, "1.23"}, {-9.99e299, -1, "-9.99E+299"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eng(c.value, c.precision), c.text) << c.value;
}

TEST(FormatEngineering, ReadsBackThroughTheParser) {
  for (double v : {4700.0, 0.0001, 1e6, 2.2e-12, 47e3, 3.3e9, 0.5, -15e-3}) {
    char text[64];
    FormatEngineering(v, -1, text);
    double back = 0;
    ASSERT_GT(ParseSpiceNumber(text, &back, true), 0) << text;
    // The ratio is compared, not the difference, so one tolerance fits both 2.2e-12 and 3.3e9. A
    // zero in the list would divide by zero.
    EXPECT_NEAR(back / v, 1.0, 1e-9) << text;
  }
}

TEST(ParseSpiceNumberFloat, LeavesTheTextAndKnowsNoStar) {
  const char text[] = "  2.2k";
  float f = 0;
  // The 4 counts "2.2k" without the two leading blanks.
  EXPECT_EQ(ParseSpiceNumberFloat(text, &f, true), 4);
  EXPECT_FLOAT_EQ(f, 2200.0f);
  EXPECT_STREQ(text, "  2.2k");
  EXPECT_EQ(ParseSpiceNumberFloat("*", &f, true), -1);
  EXPECT_EQ(f, 0.0f);
  // "1" is a valid number, so the -1 can only come from the failed allocation.
  qv::FailNextAllocations(1);
  EXPECT_EQ(ParseSpiceNumberFloat("1", &f, true), -1);
}

TEST(FormatFixedWidthNumber, GivesUpExponentDigitsThenCuts) {
  char out[64];
  EXPECT_EQ(FormatFixedWidthNumber(1.5, out, 6, 10), 3);
  EXPECT_STREQ(out, "1.5");
  FormatFixedWidthNumber(0.001234, out, 4, 20);
  EXPECT_STREQ(out, "1.2340E-03");
  // The full text is too long for 8 characters, so decimals are dropped until it fits: one digit,
  // the point, two decimals and the four characters of E+10.
  FormatFixedWidthNumber(1.23456789e10, out, 6, 8);
  EXPECT_STREQ(out, "1.23E+10");
  // The shorter text must not bring the precision back: it only goes down.
  FormatFixedWidthNumber(1.23456789e100, out, 10, 8);
  // E+100 takes five of the 8 characters, which leaves room for one decimal.
  EXPECT_STREQ(out, "1.2E+100");
  FormatFixedWidthNumber(-1.23456789e100, out, 6, 5);  // does not fit at precision 0 either: cut
  // At precision 0 the text is -1E+100, seven characters, and the first five remain.
  EXPECT_STREQ(out, "-1E+1");
  FormatFixedWidthNumber(123456789.0, out, 12, 5);  // no exponent: cut
  EXPECT_STREQ(out, "12345");
}

TEST(TextUtils, InPlaceEditing) {
  char field[8] = "AB  ";
  EXPECT_EQ(TrimFixedField(field, 4), 2);
  EXPECT_STREQ(field, "AB");
  char blanks[8] = "    ";
  EXPECT_EQ(TrimFixedField(blanks, 4), 0);
  EXPECT_STREQ(blanks, "");

  char s[16] = "abcdef";
  // Deleting more characters than the text has (10 of 6) changes nothing, while deleting exactly
  // its length empties it.
  DeleteLeadingChars(s, 10);
  EXPECT_STREQ(s, "abcdef");
  DeleteLeadingChars(s, 2);
  EXPECT_STREQ(s, "cdef");
  DeleteLeadingChars(s, 4);
  EXPECT_STREQ(s, "");

  char lead[16] = "  \tx ";
  // Only blanks are skipped: the tab stops the search and stays.
  SkipLeadingSpaceChars(lead);
  EXPECT_STREQ(lead, "\tx ");
  TrimTrailingSpaceChars(lead);
  EXPECT_STREQ(lead, "\tx");

  char line[16] = "ab\r\ncd";
  // The result is the index of the cut, or -1 when the character is absent. Line feed goes first
  // here: a cut at the carriage return, index 2, would take the line feed away too.
  EXPECT_EQ(CutAtLineFeed(line), 3);
  EXPECT_EQ(CutAtCarriageReturn(line), 2);
  EXPECT_EQ(CutAtLineFeed(line), -1);
  EXPECT_STREQ(line, "ab");

  char pad[16] = "ab";
  PadWithBlanks(pad, 5);
  EXPECT_STREQ(pad, "ab   ");
  PadWithBlanks(pad, 3);
  EXPECT_STREQ(pad, "ab   ");

  char sub[16];
  // Both positions count from 0 and the last one is included, so 1 to 3 gives three characters. An
  // end past the text is clipped; a start past it, or an end before the start, gives an empty
  // text.
  CopySubstring(sub, "abcdef", 1, 3);
  EXPECT_STREQ(sub, "bcd");
  CopySubstring(sub, "abc", 1, 30);
  EXPECT_STREQ(sub, "bc");
  CopySubstring(sub, "abc", 10, 12);
  EXPECT_STREQ(sub, "");
  CopySubstring(sub, "abc", 2, 1);
  EXPECT_STREQ(sub, "");
}

TEST(TextUtils, ExtractInteger) {
  int v = -1;
  // The first run of digits is taken and a minus sign before it is ignored. The result tells
  // whether digits were found; if not, the value is set to 0.
  EXPECT_EQ(ExtractInteger("R12abc", &v), 1);
  EXPECT_EQ(v, 12);
  EXPECT_EQ(ExtractInteger("-12", &v), 1);
  EXPECT_EQ(v, 12);
  EXPECT_EQ(ExtractInteger("none", &v), 0);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(ExtractInteger("", &v), 0);
  // Only the first 31 characters are looked at.
  std::string late = std::string(31, 'x') + "7";
  EXPECT_EQ(ExtractInteger(late.c_str(), &v), 0);
  // A number too large for an int stops at the largest one and still counts as found.
  EXPECT_EQ(ExtractInteger("99999999999999999999", &v), 1);
  EXPECT_EQ(v, 2147483647);
}

TEST(TextUtils, SplitTokensIntoHeapAndFixedSlots) {
  char text[] = "  R1,, 10k  ,model ";
  char* heap[4];
  // Slot size 0 makes SplitTokens allocate each token, to be released with FreeTokens.
  // Neighbouring separators count as one, and the unused fourth slot is set to null.
  EXPECT_EQ(SplitTokens(text, " ,", heap, 0, 4), 3);
  EXPECT_STREQ(heap[0], "R1");
  EXPECT_STREQ(heap[1], "10k");
  EXPECT_STREQ(heap[2], "model");
  EXPECT_EQ(heap[3], nullptr);
  // The result counts the slots, the null one included, not the three tokens.
  EXPECT_EQ(FreeTokens(heap, 4), 4);
  EXPECT_EQ(heap[0], nullptr);

  char text2[] = "alpha beta gamma delta";
  char fixed[3][4];
  // The slot size includes the terminator, so 4 keeps three characters of "alpha". The fourth word
  // finds no slot and is dropped.
  EXPECT_EQ(SplitTokens(text2, " ", &fixed[0][0], 4, 3), 3);
  EXPECT_STREQ(fixed[0], "alp");
  EXPECT_STREQ(fixed[2], "gam");

  char text3[] = "a b";
  char bufA[8], bufB[8];
  char* slots[2] = {bufA, bufB};
  EXPECT_EQ(SplitTokens(text3, " ", slots, 8, 2), 2);
  EXPECT_STREQ(bufB, "b");
}

TEST(TextUtils, ReadTextLineHandlesCrLfBlanksAndEnd) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fputs("first  \r\nsecond\n\nthird line is long\nlast", f);
  std::rewind(f);
  char buf[32];
  EXPECT_EQ(ReadTextLine(f, buf, 32), 5);
  EXPECT_STREQ(buf, "first");
  EXPECT_EQ(ReadTextLine(f, buf, 32), 6);
  EXPECT_STREQ(buf, "second");
  EXPECT_EQ(ReadTextLine(f, buf, 32), 0);
  // At most size-1 characters; the rest of the line follows on the next call.
  EXPECT_EQ(ReadTextLine(f, buf, 8), 7);
  EXPECT_STREQ(buf, "third l");
  // Seven characters are read, "ine is ", and the trailing blank is then trimmed, so a piece
  // shorter than size-1 does not mean that the line has ended.
  EXPECT_EQ(ReadTextLine(f, buf, 8), 6);
  EXPECT_STREQ(buf, "ine is");
  EXPECT_EQ(ReadTextLine(f, buf, 8), 4);
  EXPECT_EQ(ReadTextLine(f, buf, 8), 4);
  EXPECT_STREQ(buf, "last");
  EXPECT_EQ(ReadTextLine(f, buf, 8), -1);
  EXPECT_STREQ(buf, "");
  std::fclose(f);
}

TEST(CountedString16, LimitsOfTheSchematicFile) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::string t300(300, 'x'), t256(256, 'y'), t255(255, 'z');
  for (size_t i = 0; i < t300.size(); ++i) t300[i] = static_cast<char>('a' + i % 26);
  // With the same limit of 256, 300 characters are cut to 255 plus a closing byte, while exactly
  // 256 characters stay whole and take 257 bytes.
  EXPECT_EQ(WriteCountedString16Max(f, t300.c_str(), 256), 1);
  EXPECT_EQ(WriteCountedString16Max(f, t256.c_str(), 256), 1);
  EXPECT_EQ(WriteCountedString16(f, t255.c_str()), 1);
  EXPECT_EQ(WriteCountedString16(f, nullptr), 1);
  EXPECT_EQ(WriteCountedString16(f, t300.c_str()), 1);
  EXPECT_EQ(WriteCountedString16(f, "ok"), 1);
  long size = std::ftell(f);
  // Each entry is a 2-byte count, the text and one closing byte; the null text is the count alone.
  // The sum is 1085.
  EXPECT_EQ(size, (2 + 256) + (2 + 257) + (2 + 256) + 2 + (2 + 301) + (2 + 3));
  std::rewind(f);

  char buf[257];
  EXPECT_EQ(ReadCountedString16(f, buf, 256), 255);
  EXPECT_EQ(std::string(buf), t300.substr(0, 255));
  EXPECT_EQ(ReadCountedString16(f, buf, 256), 256);
  EXPECT_EQ(std::string(buf), t256);
  EXPECT_EQ(ReadCountedString16(f, buf, 256), 255);
  EXPECT_EQ(ReadCountedString16(f, buf, 256), 0);  // the null text
  EXPECT_STREQ(buf, "");
  long before = std::ftell(f);
  EXPECT_EQ(ReadCountedString16(f, buf, 256), 0);  // too long: text left unread
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(std::ftell(f), before + 2);
  // Only the count of the long entry was consumed, so the caller has to step over its 300
  // characters and closing byte to reach "ok".
  std::fseek(f, 301, SEEK_CUR);
  EXPECT_EQ(ReadCountedString16(f, buf, 256), 2);
  EXPECT_STREQ(buf, "ok");
  EXPECT_EQ(ReadCountedString16(f, buf, 256), -1);  // end of file
  std::fclose(f);
}

TEST(CountedString16, StoredLastByteIsNotTrusted) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  // The count, low byte first, is 3 and leaves out the closing byte. That byte is 'Z' here instead
  // of zero, so the reader has to end the text itself.
  const unsigned char image[] = {3, 0, 'a', 'b', 'c', 'Z', 0xFF, 0xFF};
  std::fwrite(image, 1, sizeof image, f);
  std::rewind(f);
  char buf[257];
  EXPECT_EQ(ReadCountedString16(f, buf, 256), 3);
  EXPECT_STREQ(buf, "abc");
  // 0xFFFF is a negative length: nothing more is read.
  EXPECT_EQ(ReadCountedString16(f, buf, 256), -1);
  EXPECT_STREQ(buf, "");
  std::fclose(f);
}

TEST(TextUtils, CommaDecimalLocaleChangesNoNumber) {
  qv_test::CommaDecimalLocale locale;
  if (!locale.active()) GTEST_SKIP() << locale.SkipReason();
  EXPECT_EQ(Eng(4700), "4.7K");
  EXPECT_EQ(Eng(2.5e-6), "2.5u");
  EXPECT_EQ(Eng(1.5), "1.5");
  char out[32];
  FormatFixedWidthNumber(0.001234, out, 4, 20);
  EXPECT_STREQ(out, "1.2340E-03");
  float f = 0;
  // A parser that followed the locale would stop at the point, after the 2, so the count and the
  // value are both checked.
  EXPECT_EQ(ParseSpiceNumberFloat("2.5m", &f, true), 4);
  EXPECT_FLOAT_EQ(f, 0.0025f);
}

}  // namespace
