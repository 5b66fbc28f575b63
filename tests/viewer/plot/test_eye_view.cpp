// The eye view: every trace folded into one period on its own times, the
// set-up dialog's checks, and the way back to each trace's own X vector.
#include <gtest/gtest.h>

#include <cmath>

#include "plot_fixture.h"
#include "scripted_number_fields.h"
#include "viewer/plot/eye_view.h"
#include "viewer/plot/fft_view.h"

namespace qv::viewer {
namespace {

class EyeViewTest : public testing::PlotTest {
 protected:
  // EyeDiagram refuses anything but transient data, so the tests start with that analysis
  // selected.
  void SetUp() override {
    PlotTest::SetUp();
    Data().gCurrentAnalysis = kAnalysisTransient;
  }
  static std::vector<double> Values(DataVector* v) {
    std::vector<double> out;
    ReadDataVector(v, &out);
    return out;
  }
};

// Folding takes off whole periods until the time lies within half a period of zero: 0.75 with
// period 1 gives -0.25, and 3.1 with period 2 gives 3.1 - 4 = -0.9. A delay of 0.2 does not shift
// the result here, as 5.1 still gives 0.1.
TEST(EyeFoldTime, FoldsIntoOnePeriodAndDropsWhatIsOutsideTheRange) {
  struct Case {
    double x, period, delay, expected;
  } cases[] = {
      {0.0, 1.0, 0.0, 0.0},  {0.25, 1.0, 0.0, 0.25}, {1.25, 1.0, 0.0, 0.25}, {0.75, 1.0, 0.0, -0.25},
      {3.1, 2.0, 0.0, -0.9}, {0.1, 1.0, 0.2, 0.1},   {5.1, 1.0, 0.2, 0.1},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EyeFoldTime(c.x, c.period, c.delay, -100, 100), c.expected, 1e-9) << c.x << " " << c.delay;
  // A time outside the range becomes a fixed marker instead of a folded value, negative below the
  // range and positive above it. It is not computed, so it can be compared exactly.
  EXPECT_EQ(EyeFoldTime(-1.0, 1.0, 0.0, 0.0, 10.0), -kEyeOffPlot);
  EXPECT_EQ(EyeFoldTime(11.0, 1.0, 0.0, 0.0, 10.0), kEyeOffPlot);
}

TEST_F(EyeViewTest, EachRunIsFoldedOnItsOwnTimesAndGetsThemBack) {
  // Two runs of one signal whose time steps differ, as runs of a
  // simulation with a variable time step do.
  DataVector* t1 = AddReal("TIME", Ramp(11, 0.1));
  DataVector* t2 = AddReal("TIME", Ramp(21, 0.05));
  DataVector* y1 = AddReal("V(D)", std::vector<double>(11, 1.0), t1);
  DataVector* y2 = AddReal("V(D)", std::vector<double>(21, 2.0), t2);
  // The second V(D) has to count as run 2; the load below then yields one trace per run.
  ASSERT_EQ(y2->run, 2);
  ASSERT_EQ(Load({"V(D)"}), 2);
  for (int i = 0; i < 2; ++i) AssignTraceStyle(i, false);
  // The data range is read from the chart state, not passed in, so it must be set before the call
  // to EyeDiagram.
  Plots().gCharts.eye.dataMin = 0;
  Plots().gCharts.eye.dataMax = 1;
  ASSERT_EQ(EyeDiagram(0.4, 0.0), 1);

  EXPECT_TRUE(Plots().gPlotScreen.eyeShown);
  const TraceRecord& a = *Plots().gTraces[0];
  const TraceRecord& b = *Plots().gTraces[1];
  // The runs have 11 and 21 points, so one folded X vector could not serve both traces.
  ASSERT_NE(a.xVector, b.xVector);
  EXPECT_STREQ(a.xVector->name, "TEYE");
  EXPECT_EQ(a.xVector->points, 11);
  EXPECT_EQ(b.xVector->points, 21);
  // Run 2's point 3 is at 0.15 s: folded into -0.2..0.2 it stays 0.15.
  EXPECT_NEAR(Values(b.xVector)[3], 0.15, 1e-12);
  // Run 1's point 3 is at 0.3 s, past half the period of 0.4, so one period comes off: 0.3 - 0.4 =
  // -0.1.
  EXPECT_NEAR(Values(a.xVector)[3], -0.1, 1e-12);
  EXPECT_STREQ(Plots().gGraphInfo.bottomAxis.caption.text, "TIME EYE SWEEP");
  EXPECT_EQ(Plots().gGraphInfo.headings[4], "Period=400m");
  EXPECT_EQ(Plots().gGraphInfo.headings[5], "Delay=0");
  EXPECT_EQ(Plots().gGraphInfo.plotDirection, 1);
  EXPECT_TRUE(UndoTransformEnabled());

  UndoTransform();
  EXPECT_FALSE(Plots().gPlotScreen.eyeShown);
  // Comparing pointers shows that the traces return to their own original vectors, not to copies
  // or to one another's.
  EXPECT_EQ(Plots().gTraces[0]->xVector, t1);
  EXPECT_EQ(Plots().gTraces[1]->xVector, t2);
  EXPECT_EQ(Plots().gTraces[0]->yVector, y1);
  EXPECT_TRUE(Plots().gGraphInfo.headings[4].empty());
}

TEST_F(EyeViewTest, SamplesOutsideTheRangeFallOffAndNoneInsideIsSaid) {
  DataVector* t = AddReal("TIME", Ramp(11, 0.1));
  AddReal("V(D)", Ramp(11), t);
  ASSERT_EQ(Load({"V(D)"}), 1);
  AssignTraceStyle(0, false);
  // Samples run from 0 to 1 s, so the first lies below this range and the last above it. They keep
  // their places in the vector and carry the off-plot marker.
  Plots().gCharts.eye.dataMin = 0.25;
  Plots().gCharts.eye.dataMax = 0.75;
  ASSERT_EQ(EyeDiagram(0.2, 0.0), 1);
  std::vector<double> x = Values(Plots().gTraces[0]->xVector);
  EXPECT_EQ(x[0], -kEyeOffPlot);
  EXPECT_EQ(x[10], kEyeOffPlot);
  // Leaving the view puts the real TIME vector back, so the next attempt starts from unfolded
  // times and from eyeShown being false.
  UndoTransform();

  // The data ends at 1 s, so no sample falls within 5 to 6 and the view is not entered.
  Plots().gCharts.eye.dataMin = 5;
  Plots().gCharts.eye.dataMax = 6;
  EXPECT_EQ(EyeDiagram(0.2, 0.0), 0);
  EXPECT_EQ(boxes_->LastText(), "No data in eye plot");
  EXPECT_FALSE(Plots().gPlotScreen.eyeShown);

  // The range is still 5 to 6, yet the message is about the analysis, so the analysis type is
  // checked before the data.
  Data().gCurrentAnalysis = kAnalysisAc;
  EXPECT_EQ(EyeDiagram(0.2, 0.0), 0);
  EXPECT_EQ(boxes_->LastText(), "TRANSIENT analysis data needed for eye display");
}

TEST_F(EyeViewTest, SetupDialogKeepsBadEntriesOpenAndStartsFromTheXAxis) {
  DataVector* t = AddReal("TIME", Ramp(101, 0.01));
  AddReal("V(D)", Ramp(101), t);
  ASSERT_EQ(Load({"V(D)"}), 1);
  AssignTraceStyle(0, false);
  // The axis needs its data limits before the dialog can preset its range from them.
  ASSERT_EQ(PlotSetup(), 1);
  testing::ScriptedNumberFieldsUi ui;

  struct Case {
    std::map<int, std::string> typed;
    const char* message;
  } refused[] = {
      {{{kEyePeriod, "0"}}, "Invalid period - must be greater than 0"},
      {{{kEyePeriod, "-1"}}, "Invalid period - must be greater than 0"},
      {{{kEyePeriod, "0.1"}, {kEyeDataMin, "0.5"}, {kEyeDataMax, "0.5"}}, "Invalid eye plot data range specified"},
  };
  // The last case needs a valid period, or the period message would hide the range check. It also
  // shows that an empty range, with minimum equal to maximum, is refused.
  for (const Case& c : refused) {
    ui.typed = c.typed;
    EyeDisplayCommand();
    EXPECT_EQ(boxes_->LastText(), c.message);
    EXPECT_FALSE(Plots().gPlotScreen.eyeShown);
  }
  EXPECT_EQ(ui.titles.back(), "Eye Plot Setup");
  // The range is preset from the X axis's data limits.
  EXPECT_EQ(ui.shown[kEyeDataMin], "0");
  // The 101 points at 0.01 s steps end at 1. The 0.5 typed in the refused case has not replaced
  // the preset.
  EXPECT_EQ(ui.shown[kEyeDataMax], "1");

  // The range fields are left alone, so their presets must pass the checks. The entries take unit
  // suffixes: 200m is stored as 0.2.
  ui.typed = {{kEyePeriod, "200m"}, {kEyeDelay, "50m"}};
  EyeDisplayCommand();
  EXPECT_TRUE(Plots().gPlotScreen.eyeShown);
  EXPECT_DOUBLE_EQ(Plots().gCharts.eye.period, 0.2);
  EXPECT_DOUBLE_EQ(Plots().gCharts.eye.delay, 0.05);
  EXPECT_EQ(Plots().gGraphInfo.headings[5], "Delay=50m");
  // The command again leaves the view.
  EyeDisplayCommand();
  EXPECT_FALSE(Plots().gPlotScreen.eyeShown);
}

}  // namespace
}  // namespace qv::viewer
