// A plot's data range over a trace long enough to be scanned in parts: the
// extremes lie late in it, points with a NaN coordinate add nothing, and
// values beyond 1E100 are reported and left out.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "plot_fixture.h"
#include "viewer/plot/plot_data_range.h"
#include "viewer/plot/plot_state.h"

namespace qv::viewer {
namespace {

class PlotDataRangeTest : public testing::PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    Data().gCurrentAnalysis = kAnalysisTransient;
  }
};

TEST_F(PlotDataRangeTest, LongTraceTakesEveryPartsExtremesAndSkipsNaN) {
  constexpr int kPoints = 3000000;
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> t = Ramp(kPoints, 1e-6, 1.0);
  std::vector<double> y(kPoints);
  for (int i = 0; i < kPoints; ++i) y[i] = (i % 1000) * 1e-3;
  y[1000] = -2.0;
  y[2900000] = 3.0;
  // The other coordinate is NaN: neither widens the range.
  t[2500000] = kNaN;
  y[2500000] = 7.0;
  t[2700000] = -5.0;
  y[2700000] = kNaN;
  // Beyond 1E100: reported, and outside the range.
  y[2800000] = 2e100;
  DataVector* time = AddReal("TIME", t);
  AddReal("V(A)", y, time);
  ASSERT_EQ(Load({"V(A)"}), 1);
  Plots().gRangePointCount = 0;
  PlotRange range;
  ASSERT_EQ(PlotDataRange(Plots().gTraces[0]->plotIndex, &range), 1);
  EXPECT_EQ(range.xMin, 1.0);
  EXPECT_EQ(range.xMax, 1.0 + (kPoints - 1) * 1e-6);
  EXPECT_EQ(range.yMin, -2.0);
  EXPECT_EQ(range.yMax, 3.0);
  EXPECT_EQ(Plots().gRangePointCount, kPoints - 3);
  EXPECT_EQ(boxes_->LastText(), "Plot data contains out of range (>1E100) values");
}

}  // namespace
}  // namespace qv::viewer
