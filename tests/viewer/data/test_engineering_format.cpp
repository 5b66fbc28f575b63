#include "viewer/data/engineering_format.h"

#include <gtest/gtest.h>

#include "tests/support/comma_locale.h"

namespace {

using qv::viewer::FormatEngineering;

struct Case {
  double value;
  int digits;
  const char* text;
};

const Case kCases[] = {
    {1500, -1, "1.5K"},
    {0.00047, -1, "470u"},
    {5, -1, "5"},
    {3.3e7, -1, "33E6"},
    {-9.99e299, -1, "*"},
    {9.99e299, 4, "*"},
    {0, -1, "0"},
    {1e-301, -1, "=0"},
    {-1e-305, 3, "=0"},
    // The decade boundaries of every suffix.
    {1e3, -1, "1K"},
    {999.5, -1, "999.5"},
    {1e-3, -1, "1m"},
    {1e-15, -1, "1f"},
    {1e-12, -1, "1p"},
    {1e-9, -1, "1n"},
    {1e-6, -1, "1u"},
    {1e6, -1, "1E6"},
    {1e9, -1, "1E9"},
    {1e12, -1, "1E12"},
    {999e12, -1, "999E12"},
    {-47e-9, -1, "-47n"},
    // Outside the suffix range the plain %G text with its exponent.
    {2e-16, -1, "2E-16"},
    {1e15, -1, "1E+15"},
    // With digits: that many significant digits.
    {1234.5678, 3, "1.23K"},
    {1234.5678, 6, "1.23457K"},
    {0.5, 3, "500m"},
    {0.5, 2, "5E+02m"},  // %G goes to its exponent form below three digits
    {12.3456, 3, "12.3"},
};

TEST(EngineeringFormat, WritesTheViewersNotation) {
  for (const Case& c : kCases) {
    EXPECT_EQ(FormatEngineering(c.value, c.digits), c.text) << c.value << " digits " << c.digits;
  }
}

TEST(EngineeringFormat, ACommaDecimalLocaleChangesNothing) {
  qv_test::CommaDecimalLocale comma;
  if (!comma.active()) GTEST_SKIP() << qv_test::CommaDecimalLocale::SkipReason();
  EXPECT_EQ(FormatEngineering(1500, -1), "1.5K");
  EXPECT_EQ(FormatEngineering(2.5e-16, -1), "2.5E-16");
  EXPECT_EQ(FormatEngineering(0.5, 3), "500m");
}

}  // namespace
