/*
 * Runs the table models behind the axis limits and axis options dialogs without opening a window.
 * A table is filled from the plot state, edited through fake number fields or an edits record, and
 * applied back to the axis records. For limits the order is fill, show, type, read, apply.
 * ReadAxisLimits returns 0 when the entries pass; otherwise it shows a message and returns the
 * control that should get the focus. The X axis lives in the shared graph record, while the left
 * axes belong to their plots.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "plot_fixture.h"
#include "tests/viewer/plot/scripted_number_fields.h"
#include "viewer/plot/axis_dialogs.h"
#include "viewer/plot/plot_state.h"

namespace qv::viewer {
namespace {

using testing::PlotTest;

using testing::FakeFields;

class AxisDialogTest : public PlotTest {
 protected:
  // Two plots with valid limits, so a refusal in a test comes from what that test types. X runs 0
  // to 5m in steps of 1m.
  void SetUp() override {
    PlotTest::SetUp();
    Plots().gGraphInfo.plotCount = 2;
    AxisRecord& x = Plots().gGraphInfo.bottomAxis;
    x.low = 0;
    x.high = 5e-3;
    x.step = 1e-3;
    x.dataMax = 5e-3;
    Plots().gPlots[1].leftAxis.low = -1;
    Plots().gPlots[1].leftAxis.high = 1;
    Plots().gPlots[1].leftAxis.step = 0.5;
    Plots().gPlots[0].leftAxis.low = 0;
    Plots().gPlots[0].leftAxis.high = 1;
    Plots().gPlots[0].leftAxis.step = 0.2;
  }
};

TEST_F(AxisDialogTest, LimitsRowsAreCheckedXFirstWithTheirMessages) {
  AxisLimitsTable table;
  FillAxisLimitsTable(&table);
  // Rows are X, Y1, Y2 and so on. With two plots, row 2 is the last one in use and row 3 is
  // disabled.
  EXPECT_TRUE(table.rows[2].enabled);
  EXPECT_FALSE(table.rows[3].enabled);
  EXPECT_EQ(AxisLimitsControl(0, 0), 101);
  // Control numbers do not advance by a plain five per row: X starts at 101, but Y2 takes 112 to
  // 116.
  EXPECT_EQ(AxisLimitsControl(2, 4), 116);
  FakeFields fields;
  ShowAxisLimits(fields, &table);
  EXPECT_EQ(fields.text_[104], "5m");

  struct Case {
    int control;
    const char* typed;
    int focus;
    const char* message;
  } cases[] = {
      {104, "-1", 103, "Invalid X axis limits specified"},
      {111, "0", 111, "Y1 tick spacing is zero or negative"},
      {113, "2", 112, "Invalid Y2 data range specified"},
      {105, "1u", 105, "Too many X ticks: \ninvalid limits or spacing specified"},
  };
  for (const Case& c : cases) {
    // A fresh table and fresh fields per case keep one bad entry from causing the next refusal.
    AxisLimitsTable t;
    FillAxisLimitsTable(&t);
    FakeFields f;
    ShowAxisLimits(f, &t);
    if (c.control == 113) f.Type(112, "5");  // data minimum above the maximum typed next
    f.Type(c.control, c.typed);
    if (c.control == 113) f.Type(113, "2");
    EXPECT_EQ(ReadAxisLimits(f, &t), c.focus) << c.message;
    EXPECT_EQ(boxes_->LastText(), c.message);
  }
}

TEST_F(AxisDialogTest, ChangedFieldsSetTheirFlags) {
  AxisLimitsTable table;
  FillAxisLimitsTable(&table);
  FakeFields fields;
  ShowAxisLimits(fields, &table);
  fields.Type(110, "2");  // Y1 high limit
  fields.Type(101, "1m");  // X data minimum
  ASSERT_EQ(ReadAxisLimits(fields, &table), 0);
  EXPECT_TRUE(ApplyAxisLimits(table));  // X has its range but not its limits set
  EXPECT_EQ(Plots().gPlots[0].leftAxis.high, 2);
  EXPECT_EQ(Plots().gPlots[0].leftAxis.limitsSet, 1);
  // The division count follows the new limit: (2 - 0) / 0.2 = 10.
  EXPECT_EQ(Plots().gPlots[0].leftAxis.divisions, 10);
  EXPECT_DOUBLE_EQ(Plots().gGraphInfo.bottomAxis.dataMin, 1e-3);
  EXPECT_EQ(Plots().gGraphInfo.bottomAxis.rangeSet, 1);
  EXPECT_EQ(Plots().gGraphInfo.bottomAxis.limitsSet, 0);
}

TEST_F(AxisDialogTest, LogAxisLimitsAreTypedAsValuesAndStoredAsDecades) {
  Plots().gGraphInfo.bottomAxis.logFlag = 1;
  Plots().gGraphInfo.bottomAxis.low = 0;
  Plots().gGraphInfo.bottomAxis.high = 6;
  AxisLimitsTable table;
  FillAxisLimitsTable(&table);
  FakeFields fields;
  ShowAxisLimits(fields, &table);
  // A log axis holds exponents, so the stored high of 6 is shown as 1E6.
  EXPECT_EQ(fields.text_[104], "1E6");
  fields.Type(103, "50");
  ASSERT_EQ(ReadAxisLimits(fields, &table), 0);
  ApplyAxisLimits(table);
  // The typed 50 is not stored as it stands: the low limit moves down to 40, kept as log10(40),
  // about 1.602.
  EXPECT_NEAR(Plots().gGraphInfo.bottomAxis.low, std::log10(40.0), 1e-12);
  EXPECT_EQ(Plots().gGraphInfo.bottomAxis.logStart, 3);
  EXPECT_EQ(Plots().gGraphInfo.bottomAxis.limitsSet, 1);
}

TEST_F(AxisDialogTest, OptionsEditsSwitchToUserUnitsAndApply) {
  CopyField(Plots().gPlots[0].leftAxis.caption.text, std::string("A rather long caption that will not fit the list"));
  AxisOptionsTable table;
  FillAxisOptionsTable(&table);
  ASSERT_EQ(table.entries.size(), 3u);
  // The caption is cut to 23 characters before the three dots.
  EXPECT_EQ(AxisOptionsListLine(1, table.entries[1]), "Y plot 1: A rather long caption t...");
  EXPECT_EQ(AxisOptionsListLine(0, table.entries[0]).substr(0, 10), "X bottom: ");
  AxisOptionsEntry& y2 = table.entries[2];
  y2.marked = true;
  AxisOptionsEdits edits;
  edits.caption = "Gain";
  edits.captionModified = true;
  edits.logFlag = 1;
  edits.unitMode = kUnitAuto;
  edits.unitName = "dB";
  edits.unitScale = "x";
  StoreAxisOptionsEdits(&y2, edits);
  EXPECT_TRUE(y2.changed);
  EXPECT_EQ(y2.unitMode, kUnitUser);  // a new scale text means user units
  // Set after the table was filled, so the 0 expected below has to come from ApplyAxisOptions.
  Plots().gPlots[1].leftAxis.limitsSet = 1;
  ApplyAxisOptions(table);
  EXPECT_STREQ(Plots().gPlots[1].leftAxis.caption.text, "Gain");
  EXPECT_EQ(Plots().gPlots[1].leftAxis.logFlag, 1);
  EXPECT_EQ(Plots().gPlots[1].leftAxis.limitsSet, 0);  // linear to log clears the limits
  EXPECT_STREQ(Plots().gPlots[1].leftAxis.unitName, "dB");
}

}  // namespace
}  // namespace qv::viewer
