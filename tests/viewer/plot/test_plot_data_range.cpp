// A plot's data range over a trace long enough to be scanned in parts: the
// extremes lie late in it, points with a NaN coordinate add nothing, and
// values beyond 1E100 are reported and left out. Traces read from a binary
// file take it from what the reader learnt of their values, to the same
// result.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "common/byte_codec.h"
#include "plot_fixture.h"
#include "viewer/data/raw_file.h"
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

// The range of V(A) over x, y: read from a binary file, or added from
// memory (and so scanned). Each in a fresh store.
struct RangeSeen {
  PlotRange range;
  long points = 0;
  std::string message;
  bool summarised = false;  // the reader found every value of X and Y a number
};

RangeSeen RangeOf(const std::vector<double>& x, const std::vector<double>& y, bool fromFile,
                  ScopedScriptedMessages& boxes) {
  ScopedViewerState state;
  SetDataClassCount(kViewerDataClasses);
  for (int c : {1, 0, 2, 3}) EXPECT_EQ(OpenDataClassScratch(c, 0), 1);
  EXPECT_EQ(InitPlotDefaults(), 1);
  Data().gCurrentAnalysis = kAnalysisTransient;
  if (fromFile) {
    const std::string header = "Plotname: Transient Analysis\nFlags: real\nNo. Variables: 2\nNo. Points: " +
                               std::to_string(x.size()) + "\nVariables:\n\t0\ttime\ttime\n\t1\tv(a)\tvoltage\nBinary:\n";
    qv::ByteWriter w;
    w.Bytes(header.data(), header.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
      w.F64(x[i]);
      w.F64(y[i]);
    }
    const std::string path = ::testing::TempDir() + "/range.raw";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (!f) return {};
    std::fwrite(w.bytes().data(), 1, w.bytes().size(), f);
    std::fclose(f);
    EXPECT_EQ(ReadSpice3Raw(path, false).code, 2);
    std::remove(path.c_str());
  } else {
    DataVector* time = AddDataVector(x.data(), static_cast<int>(x.size()), "TIME", kSimulationDataClass,
                                     kAnalysisTransient, 0, 0, nullptr, -1, -1);
    AddDataVector(y.data(), static_cast<int>(y.size()), "V(A)", kSimulationDataClass, kAnalysisTransient, 0, 0, time,
                  -1, -1);
  }
  std::vector<PlotVariableRequest> requests(1);
  InitPlotVariableRequest(&requests[0]);
  std::snprintf(requests[0].variableName, sizeof requests[0].variableName, "V(A)");
  requests[0].plotIndex = 0;
  EXPECT_EQ(LoadPlotVariables(requests.data(), 1, kSimulationDataClass), 1);
  FreePlotVariableRequest(&requests[0]);
  boxes->Clear();
  RangeSeen seen;
  Plots().gRangePointCount = 0;
  EXPECT_EQ(PlotDataRange(Plots().gTraces[0]->plotIndex, &seen.range), 1);
  seen.points = Plots().gRangePointCount;
  seen.message = boxes->LastText();
  const TraceCache& c = Plots().gTraceCache;
  seen.summarised = c.xSummary && c.ySummary && c.xSummary->numbers && c.ySummary->numbers;
  return seen;
}

TEST_F(PlotDataRangeTest, ABinaryFilesTracesTakeTheRangeOfAScan) {
  constexpr int kPoints = 1000;
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    void (*shape)(std::vector<double>& x, std::vector<double>& y);
    bool summarised;  // read from the file, every value is a number
  } cases[] = {
      {"plain", [](std::vector<double>&, std::vector<double>&) {}, true},
      // A scan keeps the first of the zeros that are equal.
      {"least Y a zero, negative first",
       [](std::vector<double>&, std::vector<double>& y) {
         for (double& v : y) v = std::fabs(v) + 1.0;
         y[3] = -0.0;
         y[4] = 0.0;
       },
       true},
      {"greatest Y a zero, positive first",
       [](std::vector<double>&, std::vector<double>& y) {
         for (double& v : y) v = -std::fabs(v) - 1.0;
         y[7] = 0.0;
         y[20] = -0.0;
       },
       true},
      {"X from a negative zero", [](std::vector<double>& x, std::vector<double>&) { x[0] = -0.0; }, true},
      {"a NaN", [](std::vector<double>&, std::vector<double>& y) { y[500] = kNaN; }, false},
      {"an infinity", [](std::vector<double>& x, std::vector<double>&) {
         x[kPoints - 1] = std::numeric_limits<double>::infinity();
       }, false},
      {"beyond 1E100", [](std::vector<double>&, std::vector<double>& y) { y[10] = 2e100; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> x = Ramp(kPoints, 1e-6);
    std::vector<double> y(kPoints);
    for (int i = 0; i < kPoints; ++i) y[i] = std::sin(i * 0.01);
    c.shape(x, y);
    const RangeSeen file = RangeOf(x, y, true, boxes_);
    const RangeSeen memory = RangeOf(x, y, false, boxes_);
    EXPECT_EQ(file.summarised, c.summarised);
    EXPECT_FALSE(memory.summarised);
    for (auto [a, b] : {std::pair{file.range.xMin, memory.range.xMin}, {file.range.xMax, memory.range.xMax},
                        {file.range.yMin, memory.range.yMin}, {file.range.yMax, memory.range.yMax}}) {
      EXPECT_EQ(a, b);
      EXPECT_EQ(std::signbit(a), std::signbit(b));
    }
    EXPECT_EQ(file.points, memory.points);
    EXPECT_EQ(file.message, memory.message);
  }
}

}  // namespace
}  // namespace qv::viewer
