#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/recording_target.h"
#include "plot_fixture.h"
#include "viewer/plot/plot_axes.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_state.h"

namespace qv::viewer {
namespace {

using testing::PlotTest;

AxisRecord Scaled(double lo, double hi, int maxDivisions = 6, int log = 0) {
  AxisRecord a;
  a.dataMin = lo;
  a.dataMax = hi;
  a.logFlag = log;
  AutoScaleAxis(&a, maxDivisions);
  return a;
}

TEST(AutoScaleAxis, LinearTickTable) {
  struct Case {
    double lo, hi;
    double low, high, step;
    int divisions;
  } cases[] = {
      {0, 1, 0, 1, 0.2, 5},
      {0, 7, 0, 8, 2, 4},
      {5, 5, 4.4, 5.6, 0.2, 6},          // constant trace: widened to 4.5 .. 5.5 first
      {0, 0, -0.6, 0.6, 0.2, 6},         // all zero: -0.5 .. 0.5 first
      {-5, -5, -5.6, -4.4, 0.2, 6},      // negative constant
      {0, 0.005, 0, 0.005, 0.001, 5},    // a transient of 5 ms
      {-1.2, 3.7, -2, 4, 1, 6},
      {1e-12, 3e-12, 0.8e-12, 3.2e-12, 0.4e-12, 6},  // tiny range
      {0, 2.5e15, 0, 2.5e15, 0.5e15, 5},   // huge range
      {1, 0, 0, 1, 0.2, 5},              // ends given the wrong way round
      {-100, -20, -100, -20, 20, 4},
  };
  for (const Case& c : cases) {
    AxisRecord a = Scaled(c.lo, c.hi);
    const double eps = 1e-9 * std::max(std::fabs(c.high), std::fabs(c.low)) + 1e-300;
    EXPECT_NEAR(a.low, c.low, eps) << c.lo << ".." << c.hi;
    EXPECT_NEAR(a.high, c.high, eps) << c.lo << ".." << c.hi;
    EXPECT_NEAR(a.step, c.step, eps) << c.lo << ".." << c.hi;
    EXPECT_EQ(a.divisions, c.divisions) << c.lo << ".." << c.hi;
    EXPECT_LE(a.low, std::min(c.lo, c.hi));
    EXPECT_GE(a.high, std::max(c.lo, c.hi) - eps);
  }
}

// Ranges of a damaged file or of data at the ends of the double range: the
// scale is finite, runs from below the data to above it (as far as the
// double range lets it) and has a count of divisions; no NaN reaches the
// count (a conversion the sanitizer stops on).
TEST(AutoScaleAxis, RangesAtTheEndsOfTheDoubleRangeGiveAFiniteScale) {
  const double big = std::numeric_limits<double>::max();
  const double tiny = std::numeric_limits<double>::denorm_min();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double lo, hi;
  } cases[] = {
      {big, big}, {-big, -big}, {-big, big}, {1e308, 1.5e308}, {0, tiny}, {tiny, tiny}, {-tiny, tiny},
      {1e-320, 3e-320}, {0, 1e-310}, {nan, 1}, {1, nan}, {nan, nan}, {-inf, inf}, {inf, inf}, {0, big},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lo << " .. " << c.hi);
    AxisRecord a = Scaled(c.lo, c.hi);
    EXPECT_TRUE(std::isfinite(a.low));
    EXPECT_TRUE(std::isfinite(a.high));
    EXPECT_TRUE(std::isfinite(a.step));
    EXPECT_GT(a.step, 0);
    EXPECT_LT(a.low, a.high);
    EXPECT_GE(a.divisions, 1);
    EXPECT_LE(a.divisions, 6);
  }
}

TEST(AutoScaleAxis, StepDoublesUntilTheDivisionsFit) {
  AxisRecord a = Scaled(0, 7, 3);
  EXPECT_LE(a.divisions, 3);
  EXPECT_DOUBLE_EQ(a.step, 4);
  EXPECT_DOUBLE_EQ(a.high, 8);
}

TEST(LogAxisLimits, WholeDecades) {
  LogLimits l = LogAxisLimits(true, -3.2, 2.1);
  EXPECT_EQ(l.low, -4);
  EXPECT_EQ(l.high, 3);
  EXPECT_EQ(l.divisions, 7);
  EXPECT_EQ(l.step, 1);

  LogLimits wide = LogAxisLimits(true, -20, 25);  // 45 decades
  EXPECT_EQ(wide.step, 3);
  EXPECT_EQ(wide.divisions, 15);
  EXPECT_EQ(wide.high, 25);
  EXPECT_LE(wide.divisions, 20);

  LogLimits equal = LogAxisLimits(true, 2, 2);
  EXPECT_EQ(equal.low, 1);
  EXPECT_EQ(equal.high, 3);
  EXPECT_EQ(equal.divisions, 2);

  LogLimits bode = LogAxisLimits(true, 0, 6);  // 1 Hz .. 1 MHz
  EXPECT_EQ(bode.low, 0);
  EXPECT_EQ(bode.high, 6);
  EXPECT_EQ(bode.divisions, 6);
}

TEST(LogAxisLimits, TypedLimitsSnapInsideTheDecade) {
  // 50 .. 3000: low moves down to 40 (4 x 10), high up to 4000.
  LogLimits l = LogAxisLimits(false, std::log10(50.0), std::log10(3000.0));
  EXPECT_NEAR(l.low, std::log10(40.0), 1e-12);
  EXPECT_EQ(l.logStart, 3);
  EXPECT_NEAR(l.high, std::log10(4000.0), 1e-12);
  EXPECT_EQ(l.divisions, 3);
  LogLimits below2 = LogAxisLimits(false, std::log10(15.0), 2);
  EXPECT_EQ(below2.low, 1);
  EXPECT_EQ(below2.logStart, 1);
  EXPECT_EQ(below2.high, 2);
}

TEST(AutoScaleAxis, LogarithmicAxisUsesDecades) {
  AxisRecord a = Scaled(-3.2, 2.1, 6, 1);
  EXPECT_EQ(a.low, -4);
  EXPECT_EQ(a.high, 3);
  EXPECT_EQ(a.divisions, 7);
}

TEST(DecimalsNeeded, ByFractionOfValue) {
  EXPECT_EQ(DecimalsNeeded(3, 1), 0);
  EXPECT_EQ(DecimalsNeeded(0.2, 0.2), 1);
  EXPECT_EQ(DecimalsNeeded(0.25, 0.25), 2);
  EXPECT_EQ(DecimalsNeeded(0.125, 0.125), 3);
  EXPECT_EQ(DecimalsNeeded(0.125, 0.05), 0);  // step below 0.1
}

TEST_F(PlotTest, TickLabelFormats) {
  struct Case {
    double low, high, step;
    int log;
    int form, precision;
  } cases[] = {
      {0, 1, 0.2, 0, 1, 1},    {0, 8, 2, 0, 1, 0},      {0, 0.3, 0.05, 0, 0, 0},   {0, 1e6, 2e5, 0, 2, 2},
      {-3, 3, 1, 1, 3, 0},     {-4, 3, 1, 1, 2, 0},     {0, 6, 1, 1, 2, 0},      {1000, 1000.2, 0.05, 0, 0, 0}, {0, 1e-6, 2e-7, 0, 2, 2},
  };
  for (const Case& c : cases) {
    AxisRecord a;
    a.low = c.low;
    a.high = c.high;
    a.step = c.step;
    a.logFlag = c.log;
    a.unitMode = kUnitNone;
    TickFormat f = TickLabelFormat(a);
    EXPECT_EQ(f.form, c.form) << c.low << ".." << c.high;
    EXPECT_EQ(f.precision, c.precision) << c.low << ".." << c.high;
  }
  // The unit factor turns 0..2 ms into 0..2 with one letter.
  AxisRecord ms;
  ms.low = 0;
  ms.high = 0.002;
  ms.step = 0.0005;
  ms.unitFactor = 1e-3;
  TickFormat f = TickLabelFormat(ms);
  EXPECT_EQ(f.form, 1);
  EXPECT_EQ(f.precision, 1);
}

TEST_F(PlotTest, TickNumberTexts) {
  std::string exponent;
  EXPECT_EQ(TickNumberText(0, 1, 2, &exponent), "0");
  EXPECT_EQ(TickNumberText(1e-25, 0, 0, &exponent), "+0");
  EXPECT_EQ(TickNumberText(0.001, 3, 0, &exponent), "0.001");
  EXPECT_EQ(TickNumberText(-100, 3, 0, &exponent), "-100");
  EXPECT_EQ(TickNumberText(1e6, 2, 0, &exponent), "10");
  EXPECT_EQ(exponent, "6");
  EXPECT_EQ(TickNumberText(1e-9, 2, 2, &exponent), "10");
  EXPECT_EQ(exponent, "-9");
  EXPECT_EQ(TickNumberText(2.5e5, 2, 2, &exponent), "2.50x10");
  EXPECT_EQ(exponent, "5");
  EXPECT_EQ(TickNumberText(0.6, 1, 1, &exponent), "0.6");
  EXPECT_TRUE(exponent.empty());
  CopyField(Plots().gGraphInfo.tickSuffix, std::string("m"));
  EXPECT_EQ(TickNumberText(2, 1, 0, &exponent), "2m");
  EXPECT_EQ(TickNumberText(0, 1, 0, &exponent), "0");
  Plots().gGraphInfo.tickSuffix[0] = '\0';
}

TEST_F(PlotTest, CaptionUnitsAppendedOnlyWhenTheCaptionNamesNone) {
  AxisRecord a;
  CopyField(a.unitName, std::string("V"));
  CopyField(a.unitScale, std::string("m"));
  CopyField(a.caption.text, std::string("Voltage (V)"));
  EXPECT_EQ(AxisCaptionText(a), "Voltage (V)");
  CopyField(a.caption.text, std::string("Voltage ()"));
  EXPECT_EQ(AxisCaptionText(a), "Voltage ()  (V)");
  Plots().gGraphInfo.tickSuffixMode = 1;  // scale text on the caption
  CopyField(a.caption.text, std::string("Output"));
  EXPECT_EQ(AxisCaptionText(a), "Output  (mV)");
  a.unitMode = kUnitNone;
  EXPECT_EQ(AxisCaptionText(a), "Output");
  Plots().gGraphInfo.tickSuffixMode = 0;
}

TEST_F(PlotTest, LabelTicksAreThinnedAndClampedToTheHighLimit) {
  AxisRecord a;
  a.low = 0;
  a.high = 1;
  a.step = 0.1;
  a.unitMode = kUnitNone;
  // 100 page units per 0.1 step, labels need 250: every third tick.
  std::vector<AxisTick> ticks = AxisLabelTicks(a, 1000, 250);
  ASSERT_EQ(ticks.size(), 4u);
  EXPECT_NEAR(ticks[1].value, 0.3, 1e-12);
  EXPECT_NEAR(ticks[3].value, 0.9, 1e-12);
  // Never more labels than the axis has page units: a million steps over
  // 10000 page units (a damaged format file's step) give none.
  a.high = 1e6;
  a.step = 1;
  EXPECT_TRUE(AxisLabelTicks(a, 1e-2, 0).empty());
  a.step = 1e3;
  EXPECT_EQ(AxisLabelTicks(a, 1e-2, 0).size(), 1001u);
  // A log axis labels ten to the power of the position; -1 negates.
  AxisRecord l;
  l.low = 0;
  l.high = 3;
  l.step = 1;
  l.logFlag = -1;
  std::vector<AxisTick> lt = AxisLabelTicks(l, 1000, 0);
  ASSERT_EQ(lt.size(), 4u);
  EXPECT_DOUBLE_EQ(lt[2].value, -100);
}

// Ticks and grid lines are never more than the axis has page units: a step
// far too small for its range (a damaged format file's) draws no major
// ticks, instead of a loop or a list without end.
TEST_F(PlotTest, TicksAreBoundedByThePageUnitsOfTheAxis) {
  RecordingTarget target;
  target.RecordState(false);
  const ScopedDrawTarget drawing(target);
  Plots().gGraphInfo.plotCount = 1;
  PlotRecord& p = Plots().gPlots[0];
  p.left = 2000;
  p.right = 12000;
  p.top = 2000;
  p.bottom = 10000;
  AxisRecord& x = Plots().gGraphInfo.bottomAxis;
  AxisRecord& y = p.leftAxis;
  auto lines = [&](int log, double step) {
    x.logFlag = y.logFlag = log;
    x.low = y.low = 0;
    x.high = y.high = 10;
    x.step = y.step = step;
    x.logStart = y.logStart = 2;
    x.divisions = y.divisions = 10;
    EXPECT_EQ(SetAxisScaling(0, 0), 1);
    target.ClearCalls();
    DrawGridAndTicks();
    return target.CallsOf("Line").size();
  };
  for (int log : {0, 1}) {
    // A hundred thousand ticks over ten divisions draw no major ticks; the
    // frame and, on a log axis, the decades' lines stay.
    const std::size_t tens = lines(log, 1), tiny = lines(log, 1e-4);
    EXPECT_GT(tens, 40u) << log;
    EXPECT_LT(tiny, tens) << log;
  }
}

// A plot too short for a label at every tick labels its two limits, also
// a high limit that is no step multiple (-160..20 in steps of 40: "20").
TEST_F(PlotTest, ShortPlotLabelsBothLimitsEvenOffTheSteps) {
  RecordingTarget target(DeviceInfo{DeviceKind::Bitmap, 1216, 912, 96, 96, false});
  target.RecordState(false);
  const ScopedDrawTarget drawing(target);
  SetupRenderDevice(target, kDeviceScreen, {0, 0, 1216, 912});
  Plots().gGraphInfo.plotCount = 1;
  Plots().gGraphInfo.currentPlot = 0;
  PlotRecord& p = Plots().gPlots[0];
  p.left = 2000;
  p.right = 12000;
  p.top = 2000;
  p.bottom = 2000 + CharHeightPage();
  AxisRecord& y = p.leftAxis;
  y.low = -160;
  y.high = 20;
  y.step = 40;
  y.unitMode = kUnitNone;
  target.ClearCalls();
  DrawYAxisLabels(y);
  std::vector<std::string> texts;
  for (const std::string& t : target.CallsOf("Text")) texts.push_back(t.substr(t.find('"') + 1, t.rfind('"') - t.find('"') - 1));
  EXPECT_EQ(texts, (std::vector<std::string>{"-160", "20"}));
}

TEST_F(PlotTest, DigitalAxisStacksTracesEightUnitsApart) {
  Plots().gGraphInfo.plotCount = 1;
  Plots().gPlots[0].kind = kPlotDigital;
  Plots().gPlots[0].traceCount = 3;
  DigitalAxis(0);
  EXPECT_EQ(Plots().gPlots[0].leftAxis.divisions, 7);
  EXPECT_EQ(Plots().gPlots[0].leftAxis.low, -8);
  EXPECT_EQ(Plots().gPlots[0].leftAxis.high, 56);
  EXPECT_EQ(Plots().gPlots[0].leftAxis.step, 8);
}

TEST_F(PlotTest, AutoScaleAllAxesLeavesRoomAboveTheData) {
  EXPECT_EQ(AutoScaleAllAxes(), 0);  // no plot shown
  Plots().gGraphInfo.plotCount = 1;
  Plots().gPlots[0].leftAxis.dataMin = 0;
  Plots().gPlots[0].leftAxis.dataMax = 1;
  Plots().gGraphInfo.bottomAxis.dataMin = 0;
  Plots().gGraphInfo.bottomAxis.dataMax = 5e-3;
  EXPECT_EQ(AutoScaleAllAxes(), 1);
  EXPECT_DOUBLE_EQ(Plots().gPlots[0].leftAxis.high, 1.2);
  EXPECT_EQ(Plots().gPlots[0].leftAxis.divisions, 6);
  EXPECT_DOUBLE_EQ(Plots().gGraphInfo.bottomAxis.high, 5e-3);
  // Limits the user set are left alone.
  Plots().gPlots[0].leftAxis.limitsSet = 1;
  Plots().gPlots[0].leftAxis.high = 7;
  AutoScaleAllAxes();
  EXPECT_EQ(Plots().gPlots[0].leftAxis.high, 7);
}

TEST_F(PlotTest, EqualLimitsStopThePlotWithAMessage) {
  Plots().gGraphInfo.plotCount = 2;
  Plots().gGraphInfo.currentPlot = 1;
  Plots().gGraphInfo.bottomAxis.low = 0;
  Plots().gGraphInfo.bottomAxis.high = 1;
  Plots().gPlots[1].leftAxis.low = 3;
  Plots().gPlots[1].leftAxis.high = 3;
  EXPECT_EQ(SetAxisScaling(0, 0), 0);
  EXPECT_EQ(boxes_->LastText(), "Invalid plot 2 axis limits");
  Plots().gPlots[1].leftAxis.high = 5;
  Plots().gPlots[1].left = 1000;
  Plots().gPlots[1].right = 11000;
  Plots().gPlots[1].top = 2000;
  Plots().gPlots[1].bottom = 4000;
  EXPECT_EQ(SetAxisScaling(0, 0), 1);
  EXPECT_DOUBLE_EQ(Plots().gWindow.xUnits, 10000);
  EXPECT_DOUBLE_EQ(Plots().gWindow.yUnits, 1000);
  EXPECT_EQ(Plots().gWindow.originX, 1000);
}

TEST(SafeLog10, ClampsToThirtyDecades) {
  EXPECT_EQ(SafeLog10(0), -30);
  EXPECT_EQ(SafeLog10(-5), -30);
  EXPECT_EQ(SafeLog10(1e-40), -30);
  EXPECT_EQ(SafeLog10(1e40), 30);
  EXPECT_DOUBLE_EQ(SafeLog10(1000), 3);
}

}  // namespace
}  // namespace qv::viewer
