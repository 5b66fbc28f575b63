#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "common/recording_target.h"
#include "plot_fixture.h"
#include "tests/viewer/plot/one_plot.h"
#include "viewer/plot/plot_axes.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_draw.h"
#include "viewer/data/value_summary.h"

namespace qv::viewer {
namespace {

using testing::PlotTest;

// A 1000-unit wide device with one plot over the world 0..1 x -1..1.
class TraceDrawTest : public PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    target_.RecordState(false);
    ASSERT_EQ(qvtest::SetUpOnePlot(1000, 750, -1, 1), 1);
  }
  TraceStyle Style(int lineType = 1, int marker = 0) {
    TraceStyle s;
    InitTraceStyle(&s);
    s.lineType = lineType;
    s.marker = marker;
    return s;
  }
  RecordingTarget target_;
  // The drawing functions draw onto the recording for the whole test.
  const ScopedDrawTarget drawing_{target_};
};

TEST_F(TraceDrawTest, DenseTracesAreThinnedUnlessAllDataIsAsked) {
  const int n = 1000000;
  std::vector<double> x(n), y(n);
  for (int i = 0; i < n; ++i) {
    x[i] = static_cast<double>(i) / n;
    y[i] = 0.5 * std::sin(6.28 * x[i]);
  }
  Plots().gGraphInfo.plotMode = 0;
  DrawTraceLine(x.data(), y.data(), n, Style());
  const long long thinned = LastTracePointsDrawn();
  EXPECT_LT(thinned, n / 50);
  Plots().gGraphInfo.plotMode = -1;
  DrawTraceLine(x.data(), y.data(), n, Style());
  EXPECT_EQ(LastTracePointsDrawn(), n);
  // Few points are never thinned in Auto mode.
  Plots().gGraphInfo.plotMode = 0;
  DrawTraceLine(x.data(), y.data(), 40000, Style());
  EXPECT_EQ(LastTracePointsDrawn(), 40000);
}

// Thinning draws what every point would: block by block, and over an X
// known to rise among numbers by runs of blocks at once, whether they pass
// (a smooth trace), keep failing (noise) or fail now and then (a jump, a
// stretch beyond the window, X standing still for a while); with the Y
// runs' extents kept by the reader the same, and with kept extents wider
// than the values (a run that only they fail goes by its values).
TEST_F(TraceDrawTest, ThinningByRunsDrawsWhatEveryPointDraws) {
  constexpr int n = 200001;
  struct Case {
    const char* what;
    double (*y)(int i);
  } cases[] = {
      {"a smooth sine", [](int i) { return 0.5 * std::sin(6.28 * i / n); }},
      {"noise", [](int i) { return (i * 7919 % 1000) * 1e-3 - 0.5; }},
      {"a jump and a stretch beyond the window",
       [](int i) {
         if (i > 120000 && i < 123457) return 1.5;
         return (i < 77777 ? 0.2 : -0.3) + 0.1 * std::sin(6.28 * i / n);
       }},
      // Beyond the window at first: the runs then begin inside the reader's.
      {"lone points off a flat line", [](int i) { return i < 100 ? 5.0 : i % 4099 == 7 ? 0.6 : 0.2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
      // X stands still now and then, and goes on beyond the window.
      x[i] = 1.2 * static_cast<double>(i - i % 3 * (i % 1000 < 500 ? 1 : 0)) / n;
      y[i] = c.y(i);
    }
    // The extents of each run of X and Y, and ones wider than the values
    // for some of the runs.
    constexpr std::size_t kRun = ValueSummary::kBlock;
    auto runsOf = [&](const std::vector<double>& v, int every, double widen) {
      std::vector<double> runs;
      for (std::size_t from = 0; from < v.size(); from += kRun) {
        const auto to = v.begin() + static_cast<std::ptrdiff_t>(std::min(v.size(), from + kRun));
        const auto [lo, hi] = std::minmax_element(v.begin() + static_cast<std::ptrdiff_t>(from), to);
        const double w = from / kRun % every == 0 ? widen : 0.0;
        runs.insert(runs.end(), {*lo - w, *hi + w});
      }
      return runs;
    };
    const std::vector<double> xRuns = runsOf(x, 1, 0), yRuns = runsOf(y, 1, 0);
    const std::vector<double> xWider = runsOf(x, 7, 1e-4), yWider = runsOf(y, 5, 0.5);
    Plots().gGraphInfo.plotMode = 0;
    std::vector<std::vector<std::string>> drawings;
    for (int way = 0; way < 5; ++way) {
      Plots().gRender.traceColumns = way > 0;
      target_.ClearCalls();
      if (way < 3) DrawTraceLine(x.data(), y.data(), n, Style(), way == 2);
      else if (way == 3) DrawTraceLine(x.data(), y.data(), n, Style(), true, xRuns, yRuns);
      else DrawTraceLine(x.data(), y.data(), n, Style(), true, xWider, yWider);
      drawings.push_back(target_.Calls());
    }
    for (int way = 1; way < 5; ++way) EXPECT_EQ(drawings[way], drawings[0]) << way;
  }
  Plots().gRender.traceColumns = true;
}

TEST_F(TraceDrawTest, DirectionUpBreaksTheLineWhereXFalls) {
  std::vector<double> x = {0.1, 0.5, 0.9, 0.1, 0.5};
  std::vector<double> y = {0, 0.5, 0, 0.2, 0.3};
  Plots().gGraphInfo.plotDirection = 1;
  DrawTraceLine(x.data(), y.data(), 5, Style());
  std::vector<std::string> lines = target_.CallsOf("Polyline");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(PolylinePoints(lines[0]), 3u);
  EXPECT_EQ(PolylinePoints(lines[1]), 2u);
  Plots().gGraphInfo.plotDirection = 0;
}

TEST_F(TraceDrawTest, BlankLineTypeDrawsOnlyMarkers) {
  std::vector<double> x = {0.1, 0.5, 0.9, 0.95};
  std::vector<double> y = {0, 0.5, 5, 0};  // the third point is above the window
  DrawTraceLine(x.data(), y.data(), 4, Style(0, 2));
  EXPECT_TRUE(target_.CallsOf("Polyline").empty());
  EXPECT_EQ(target_.CallsOf("Rect").size(), 3u);
}

TEST_F(TraceDrawTest, BarsStartAtZeroOrAtTheMinimumByKind) {
  std::vector<double> x = {0.2, 0.4};
  std::vector<double> y = {0.5, 0.5};
  const int zeroY = WorldToDevice(0, 0).y;
  const int minY = WorldToDevice(0, -1).y;
  DrawTraceLine(x.data(), y.data(), 2, Style(0, 8));
  std::vector<std::string> rects = target_.CallsOf("Rect");
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_NE(rects[0].find(" " + std::to_string(zeroY + 1)), std::string::npos) << rects[0];
  target_.ClearCalls();
  DrawTraceLine(x.data(), y.data(), 2, Style(0, 10));
  rects = target_.CallsOf("Rect");
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_NE(rects[0].find(" " + std::to_string(minY + 1)), std::string::npos) << rects[0];
}

TEST(DigitalLevel, StatesOneAndSixDependOnWhereTheyCameFrom) {
  int counters[2] = {0, 0};
  EXPECT_EQ(DigitalLevel(0, 0, 0, -1, counters), 0);
  EXPECT_EQ(DigitalLevel(5, 0, 0, 0, counters), 5);
  EXPECT_EQ(DigitalLevel(1, 0, 0, 0, counters), 1);
  EXPECT_EQ(DigitalLevel(1, 0, 0, 5, counters), 4);
  EXPECT_EQ(DigitalLevel(1, 3, 0, 1, counters), 4);
  EXPECT_EQ(DigitalLevel(1, 2.5, 0, 6, counters), 2.5);
  EXPECT_EQ(DigitalLevel(6, 0, 0, -1, counters), 2);
  EXPECT_EQ(DigitalLevel(6, 0, 0, 5, counters), 3);
  EXPECT_EQ(counters[0], 3);
  EXPECT_EQ(counters[1], 2);
  EXPECT_EQ(DigitalLevel(1, 0, 1, 0, nullptr), 4);
  EXPECT_EQ(DigitalLevel(1, 0, 1, 5, nullptr), 1);
  EXPECT_EQ(DigitalLevel(6, 3, 1, 1, nullptr), 2);
  EXPECT_EQ(DigitalLevel(6, 0, 1, 2, nullptr), 3);
}

TEST_F(TraceDrawTest, DigitalTraceStepsBetweenLevels) {
  Plots().gPlots[0].leftAxis.low = -8;
  Plots().gPlots[0].leftAxis.high = 16;
  ASSERT_EQ(SetAxisScaling(0, 0), 1);
  std::vector<double> x = {0, 0.25, 0.5, 0.75};
  std::vector<double> y = {0, 0, 5, 0};
  DrawDigitalTrace(x.data(), y.data(), 4, Style(), 8);
  std::vector<std::string> lines = target_.CallsOf("Polyline");
  ASSERT_EQ(lines.size(), 1u);

  EXPECT_EQ(PolylinePoints(lines[0]), 5u);  // start, up and down at 0.5, up and down at 0.75
}

}  // namespace
}  // namespace qv::viewer
