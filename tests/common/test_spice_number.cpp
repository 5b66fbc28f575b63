#include "common/spice_number.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/comma_locale.h"

namespace {

struct ParseCase {
  const char* text;
  double value;
  int count;
};

// The examples both programs document, with the edges around the suffixes.
const ParseCase kCases[] = {
    {"  4.7k", 4700, 4},
    {"10meg", 1e7, 5},
    {"1MEG", 1e6, 4},
    {"10m", 0.01, 3},
    {"3M", 0.003, 2},
    {"2mil", 5.08e-5, 4},
    {"2.5mil", 6.35e-5, 6},
    {"1e-3", 0.001, 4},
    {"1e3", 1000, 3},
    {"1E", 1, 1},
    {"1E-", 1, 1},
    {"50%", 0.5, 3},
    {"10K", 1e4, 3},
    {"10UF", 1e-5, 3},
    {"0K", 0, 1},
    {"1T", 1e12, 2},
    {"1g", 1e9, 2},
    {"1n", 1e-9, 2},
    {"1p", 1e-12, 2},
    {"1f", 1e-15, 2},
    {"1u", 1e-6, 2},
    {"-2.2u", -2.2e-6, 5},
    {"+.5", 0.5, 3},
    {"5V", 5, 1},
    {"1MXMEG", 1e-3, 2},  // MEG counts only where its first occurrence follows the number
    {"*", 9.99e299, 1},
    {"  7", 7, 1},
    {"abc", 0, -1},
    {"-", 0, -1},
    {"E5", 0, -1},
    {".", 0, -1},
    {"-.E", 0, -1},
    {"", 0, -1},
    {"1e400", 0, -1},  // beyond a double: refused, never infinity
    {"-1E400K", 0, -1},
    {"1e308T", 0, -1},  // infinite once scaled
    {"1e308", 1e308, 5},
    {"1e-400", 0, 6},  // below a double's range: zero, as the engine reads it
};

TEST(ParseSpiceNumber, DocumentedExamplesAndBoundaries) {
  for (const ParseCase& c : kCases) {
    char text[64];
    std::snprintf(text, sizeof text, "%s", c.text);
    double v = -123;
    int n = qv::ParseSpiceNumber(text, &v, true);
    EXPECT_EQ(n, c.count) << c.text;
    EXPECT_DOUBLE_EQ(v, c.value) << c.text;
  }
}

TEST(ParseSpiceNumber, WithoutSuffixTheScaleLetterIsNotRead) {
  char text[] = "4.7k";
  double v = 0;
  EXPECT_EQ(qv::ParseSpiceNumber(text, &v, false), 3);
  EXPECT_DOUBLE_EQ(v, 4.7);
}

TEST(ParseSpiceNumber, RemovesLeadingBlanksAndUpperCasesInPlace) {
  char text[] = "  4.7k ohm";
  double v = 0;
  EXPECT_EQ(qv::ParseSpiceNumber(text, &v, true), 4);
  EXPECT_STREQ(text, "4.7K OHM");
}

TEST(ParseSpiceNumber, VeryLongNumberIsCutNotOverrun) {
  std::string digits(100, '1');
  std::string text = digits;
  double v = 0;
  EXPECT_EQ(qv::ParseSpiceNumber(text.data(), &v, true), 64);
  EXPECT_NEAR(v / 1.111111111111111e63, 1.0, 1e-12);
}

TEST(ParseSpiceNumber, CommaDecimalLocaleChangesNothing) {
  qv_test::CommaDecimalLocale locale;
  if (!locale.active()) GTEST_SKIP() << locale.SkipReason();
  char text[] = "1.5k";
  double v = 0;
  EXPECT_EQ(qv::ParseSpiceNumber(text, &v, true), 4);
  EXPECT_DOUBLE_EQ(v, 1500);
  int used = 0;
  EXPECT_DOUBLE_EQ(qv::StringToDoubleC("2.25e-3", &used), 2.25e-3);
  EXPECT_EQ(used, 7);
  // A comma is not the decimal separator of a SPICE number.
  char comma[] = "1,5";
  EXPECT_EQ(qv::ParseSpiceNumber(comma, &v, true), 1);
  EXPECT_DOUBLE_EQ(v, 1);
}

}  // namespace
