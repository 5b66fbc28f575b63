/*
 * Checks how typed measurements become twips and how twips become text again, in the unit chosen
 * by gBrowserOptions.units: 0 inches, 1 centimetres, 2 points, 3 picas. Parsing and formatting
 * come first, then the dialog field functions built on the same rules, with their messages. Each
 * test sets the unit before it converts anything, because both directions read that shared option.
 */
#include <gtest/gtest.h>

#include "docbrowser/measure_units.h"
#include "tests/docbrowser/browser_test_fixture.h"

namespace qv::docbrowser {
namespace {

class BrowserMeasureUnitsTest : public BrowserTest {};

struct ParseCase {
  int units;
  const char* text;
  bool ok;
  int twips;
};

TEST_F(BrowserMeasureUnitsTest, ParsesNumbersInTheCurrentOrTheTypedUnit) {
  // A unit typed after the number beats the current one, in any case and with or without a blank:
  // 2.54 * 568 = 1442.72 gives 1443. A unit with no number reads as 0, while an empty text, an
  // unknown unit or a decimal comma fails.
  const ParseCase cases[] = {
      {0, "2.54cm", true, 1443},   {0, "3 pi", true, 720},     {0, "10 PT", true, 200},
      {0, "1 mm", false, 0},       {0, "22.1", true, 31824},   {0, "1", true, 1440},
      {0, "1.25\"", true, 1800},   {0, "1 inch", true, 1440},  {0, "2 INCHES", true, 2880},
      {0, "0.5in", true, 720},     {1, "1", true, 568},        {1, "2.54 cm", true, 1443},
      {2, "10", true, 200},        {3, "1", true, 240},        {0, "", false, 0},
      {0, "abc", false, 0},        {0, "-1", true, -1440},     {0, "cm", true, 0},
      {0, " 1 ", true, 1440},      {1, "1,5", false, 0},
  };
  for (const ParseCase& c : cases) {
    gBrowserOptions.units = c.units;
    int twips = -99;
    EXPECT_EQ(ParseMeasurement(c.text, twips), c.ok) << c.text;
    // The value is compared after success alone; what a failed parse leaves in it is not fixed
    // here.
    if (c.ok) {
      EXPECT_EQ(twips, c.twips) << c.text;
    }
  }
}

TEST_F(BrowserMeasureUnitsTest, HalvesRoundAwayFromZero) {
  gBrowserOptions.units = 2;  // points: 20 twips each
  int twips = 0;
  // 0.025 * 20 is exactly half a twip, which cutting off or rounding to even would turn into 0.
  ASSERT_TRUE(ParseMeasurement("0.025", twips));  // 0.5 twips
  EXPECT_EQ(twips, 1);
  ASSERT_TRUE(ParseMeasurement("-0.025", twips));
  EXPECT_EQ(twips, -1);
}

TEST_F(BrowserMeasureUnitsTest, FormatsWithoutTrailingZerosAndWithTheUnitsBlank) {
  struct Case {
    int units, twips;
    const char* text;
  };
  // Two decimals at most, with trailing zeros dropped: 200 / 1440 = 0.139 shows as 0.14, and 1443
  // shows as plain 1. The inch mark follows directly, the other units after a blank.
  const Case cases[] = {
      {0, 1440, "1\""},   {0, 1800, "1.25\""}, {1, 1440, "2.54 cm"}, {0, 200, "0.14\""},
      {0, 1443, "1\""},   {0, 0, "0\""},       {2, 200, "10 pt"},    {3, 720, "3 pi"},
      {0, -31680, "-22\""}, {1, 568, "1 cm"},
  };
  for (const Case& c : cases) {
    gBrowserOptions.units = c.units;
    EXPECT_EQ(FormatMeasurement(c.twips, 2), c.text) << c.twips;
  }
}

TEST_F(BrowserMeasureUnitsTest, FieldValueIsWhatTwoDecimalsShow) {
  gBrowserOptions.units = 0;
  struct Case {
    const char* text;
    int twips;
    const char* shown;
  };
  // A field's value is read back from its own rounded text. "10 PT" is 200 twips, shown as 0.14
  // inches, and 0.14 * 1440 = 201.6 gives 202. Showing the field again then no longer changes it.
  const Case cases[] = {{"2.54cm", 1440, "1\""}, {"3 pi", 720, "0.5\""}, {"10 PT", 202, "0.14\""}};
  for (const Case& c : cases) {
    MeasurementFieldResult r = ReadMeasurementField(c.text);
    ASSERT_TRUE(r.ok) << c.text;
    EXPECT_EQ(r.twips, c.twips) << c.text;
    std::string shown;
    ASSERT_TRUE(MeasurementFieldText(r.twips, shown));
    EXPECT_EQ(shown, c.shown);
  }
  EXPECT_TRUE(Texts().empty());
}

TEST_F(BrowserMeasureUnitsTest, BadAndEmptyFields) {
  gBrowserOptions.units = 0;
  MeasurementFieldResult bad = ReadMeasurementField("1 mm");
  EXPECT_FALSE(bad.ok);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], "This is not a valid measurement.");
  EXPECT_EQ(messages_.ui().Shown()[0].caption, "Quorvane File Browser");
  EXPECT_EQ(messages_.ui().Shown()[0].icon, BoxIcon::Information);

  // An empty field is valid but unset. Turning the unset value into text reports false and leaves
  // the caller's string alone.
  MeasurementFieldResult empty = ReadMeasurementField("");
  EXPECT_TRUE(empty.ok);
  EXPECT_EQ(empty.twips, kUnsetMeasurement);
  std::string text = "kept";
  EXPECT_FALSE(MeasurementFieldText(kUnsetMeasurement, text));
  EXPECT_EQ(text, "kept");
}

TEST_F(BrowserMeasureUnitsTest, RangeMessageNamesTheLimitsInTheCurrentUnit) {
  gBrowserOptions.units = 0;
  // Reading a field checks no range: 22.1 * 1440 = 31824 is accepted here and refused by
  // ValidateMeasurement, whose limits are included, so 31680 passes.
  MeasurementFieldResult r = ReadMeasurementField("22.1");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.twips, 31824);
  EXPECT_FALSE(ValidateMeasurement(r.twips, -kIndentLimit, kIndentLimit));
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], "The measurement must be between -22\" and 22\".");
  EXPECT_EQ(messages_.ui().Shown()[0].icon, BoxIcon::Warning);
  EXPECT_TRUE(ValidateMeasurement(31680, -kIndentLimit, kIndentLimit));
  // An unset value fails any validated field.
  EXPECT_FALSE(ValidateMeasurement(kUnsetMeasurement, -kIndentLimit, kIndentLimit));
}

}  // namespace
}  // namespace qv::docbrowser
