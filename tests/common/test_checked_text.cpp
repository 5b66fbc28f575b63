// Cuts that keep UTF-8 letters whole, and whole numbers from doubles that
// may be NaN or beyond the integer's range.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "common/checked_number.h"
#include "common/message_box.h"
#include "common/utf8_text.h"

namespace {

TEST(CutAtCharacter, NeverSplitsALetter) {
  struct Case {
    std::string text;
    std::size_t max;
    std::string cut;
  } cases[] = {
      {"abcdef", 4, "abcd"},
      {"abc", 10, "abc"},
      {"a\xC3\xA9z", 2, "a"},                  // inside "é": before it
      {"a\xC3\xA9z", 3, "a\xC3\xA9"},          // after it
      {"\xE2\x82\xAC\xE2\x82\xAC", 4, "\xE2\x82\xAC"},  // "€€" cut in the second
      {"\xE2\x82\xAC", 2, ""},
      {"\xF0\x9F\x94\x8C!", 3, ""},            // a four-byte letter
      {"ab\xE9""cd", 3, "ab\xE9"},             // Latin-1 bytes are characters
      {"ab\x80\x80\x80\x80", 4, "ab\x80\x80"}, // stray continuation bytes too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(qv::CutAtCharacter(c.text, c.max)), c.cut) << c.text << " / " << c.max;
    std::string inPlace = c.text;
    qv::CutAtCharacter(&inPlace, c.max);
    EXPECT_EQ(inPlace, c.cut);
  }
}

TEST(CutAtCharacter, FormattedMessagesLongerThanTheirRoomKeepTheirLetters) {
  // A room of 6 (5 bytes and the ending 0) holds "ab" and one "é" of the
  // three; a room of 4 no "é".
  EXPECT_EQ(qv::FormatMessage(6, "ab%s", "\xC3\xA9\xC3\xA9\xC3\xA9"), "ab\xC3\xA9");
  EXPECT_EQ(qv::FormatMessage(4, "ab%s", "\xC3\xA9\xC3\xA9\xC3\xA9"), "ab");
  EXPECT_EQ(qv::FormatMessage(9, "ab%s", "\xC3\xA9\xC3\xA9\xC3\xA9"), "ab\xC3\xA9\xC3\xA9\xC3\xA9");
}

TEST(CheckedNumber, NanAndOutOfRangeValuesGiveTheFallbackOrTheLimit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(qv::CheckedInt(nan, 7), 7);
  EXPECT_EQ(qv::CheckedInt(-nan), 0);
  EXPECT_EQ(qv::CheckedInt(inf), INT_MAX);
  EXPECT_EQ(qv::CheckedInt(-inf), INT_MIN);
  EXPECT_EQ(qv::CheckedInt(1e300), INT_MAX);
  EXPECT_EQ(qv::CheckedInt(2147483647.9), INT_MAX);
  EXPECT_EQ(qv::CheckedInt(-2.9), -2);
  EXPECT_EQ(qv::CheckedInt(2.9), 2);
  EXPECT_EQ(qv::CheckedRound(2.5), 3);
  EXPECT_EQ(qv::CheckedRound(-2.5), -3);
  EXPECT_EQ(qv::CheckedRound(nan, -1), -1);
  EXPECT_EQ(qv::CheckedLong(1e19), LONG_MAX);
  EXPECT_EQ(qv::CheckedLong(-7.9), -7);
  EXPECT_EQ(qv::CheckedLong(nan, 5), 5);
  EXPECT_EQ(qv::CheckedRoundLong(1e19), LONG_MAX);
  EXPECT_EQ(qv::CheckedRoundLong(-1e19), LONG_MIN);
  EXPECT_EQ(qv::CheckedRoundLong(12345678901.4), 12345678901L);
}

}  // namespace
