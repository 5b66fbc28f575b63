// Histograms: bins from the statistics, the chart built from traces, the
// Gaussian fit, the yield and the options that rebuild it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>

#include "plot_fixture.h"
#include "scripted_number_fields.h"
#include "scripted_selection_ui.h"
#include "viewer/data/autoplot.h"
#include "viewer/data/engineering_format.h"
#include "viewer/plot/autoplot_plots.h"
#include "viewer/plot/histogram_fit.h"
#include "viewer/plot/histogram_view.h"

namespace qv::viewer {
namespace {

// A fixed pseudo-random normal sample (Box-Muller over a small LCG).
std::vector<double> NormalSample(int n, double m, double s) {
  std::vector<double> v;
  unsigned long long state = 12345;
  // The multiplication wraps modulo 2^64, which unsigned arithmetic defines, so the sequence is
  // the same on every run. Shifting right by 11 keeps the top 53 bits. Adding 0.5 before dividing
  // by 2^53 keeps the result above 0, so the log below stays finite.
  auto uniform = [&] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return ((state >> 11) + 0.5) / 9007199254740992.0;
  };
  // Each pass uses two uniforms, drawn in separate statements so that their order is fixed, and
  // adds two values. An odd n therefore ends up with one value too many, which the resize cuts
  // off.
  while (static_cast<int>(v.size()) < n) {
    const double r = std::sqrt(-2 * std::log(uniform()));
    const double a = 2 * std::numbers::pi * uniform();
    v.push_back(m + s * r * std::cos(a));
    v.push_back(m + s * r * std::sin(a));
  }
  v.resize(n);
  return v;
}

// A normal sample moved and scaled to a mean of exactly m and a sample
// deviation of exactly s.
std::vector<double> ExactSample(int n, double m, double s) {
  std::vector<double> v = NormalSample(n, 0, 1);
  double mean = 0, sd = 0;
  HistogramStatistics(v, &mean, &sd);
  // Shifting by the measured mean and scaling by s / sd makes the statistics exact up to rounding:
  // with m 10 and s 2, a value one deviation above the old mean lands on 12. This divides by sd,
  // so n must be at least 2; a single value has a deviation of 0.
  for (double& x : v) x = m + (x - mean) * s / sd;
  return v;
}

// Fills in the range, sample count and statistics first, because HistogramBins derives the bins
// from them. The values must not be empty, since the smallest and largest elements are
// dereferenced.
HistogramInfo InfoOf(const std::vector<double>& values) {
  HistogramInfo h;
  h.dataMin = *std::min_element(values.begin(), values.end());
  h.dataMax = *std::max_element(values.begin(), values.end());
  h.sampleCount = static_cast<int>(values.size());
  HistogramStatistics(values, &h.mean, &h.standardDeviation);
  HistogramBins(&h);
  return h;
}

TEST(HistogramMath, IntegerPowersAndStatistics) {
  struct Case {
    double x;
    int n;
    double expected;
  } cases[] = {{10, 0, 1}, {10, 3, 1000}, {10, -2, 0.01}, {2, 10, 1024}, {-3, 3, -27}, {0.5, -1, 2}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(IntegerPower(c.x, c.n), c.expected) << c.x << "^" << c.n;

  double mean = 0, sd = 0;
  // One value has no spread: the deviation is 0, not the result of dividing by n - 1 = 0.
  HistogramStatistics({4.0}, &mean, &sd);
  EXPECT_EQ(mean, 4.0);
  EXPECT_EQ(sd, 0.0);
  HistogramStatistics({1, 2, 3, 4}, &mean, &sd);
  EXPECT_DOUBLE_EQ(mean, 2.5);
  // The squared distances from 2.5 are 2.25, 0.25, 0.25 and 2.25, which add up to 5. Dividing by n
  // - 1 = 3 shows that this is the sample deviation, not the population one.
  EXPECT_DOUBLE_EQ(sd, std::sqrt(5.0 / 3.0));
}

TEST(HistogramMath, BinsComeFromHalfTheDeviationCentredOnTheMean) {
  // Mean 10, deviation 2: bin size 1 with a bin centred on 10.
  HistogramInfo h = InfoOf(ExactSample(100, 10, 2));
  EXPECT_NEAR(h.standardDeviation, 2, 1e-12);
  EXPECT_DOUBLE_EQ(h.binSize, 1);
  const double centre = h.binStart + h.binSize / 2;
  // The first bin's centre need not be 10, only a whole number of bins away from it. The remainder
  // to the nearest whole number is 0 exactly when some bin is centred on the mean.
  EXPECT_NEAR(std::remainder(centre - 10, 1.0), 0, 1e-12);
  EXPECT_NEAR(h.binEnd - h.binStart, h.binCount * h.binSize, 1e-12);
  // Both comparisons are strict, so the smallest and largest values lie inside the bins and not on
  // an outer edge.
  EXPECT_LT(h.binStart, h.dataMin);
  EXPECT_GT(h.binEnd, h.dataMax);

  // Target widths and the sizes that read well.
  struct Case {
    // Each size comes from half the deviation, moved to a readable step such as 1, 1.5, 2, 2.5, 4,
    // 5, 7.5 or 10 times a power of ten. It is not simply the nearest step: a deviation of 17 has
    // the target 8.5, which goes to 10 although 7.5 is closer.
    double sd, size;
  } sizes[] = {{2.0, 1.0},    {17.0, 10.0}, {15.0, 7.5}, {9.0, 5.0},  {7.0, 4.0},
               {0.05, 0.025}, {4.2, 2.0},   {3.4, 1.5},  {0.3, 0.15}, {0.7, 0.4}};
  for (const Case& c : sizes) {
    HistogramInfo g;
    g.mean = 0;
    g.standardDeviation = c.sd;
    g.dataMin = -c.sd;
    g.dataMax = c.sd;
    g.sampleCount = 5;  // too few to halve
    HistogramBins(&g);
    EXPECT_NEAR(g.binSize, c.size, 1e-12) << c.sd;
  }

  // Equal values: a hundredth of the value, or 1e-29 for zeros; a bin.
  HistogramInfo same = InfoOf(std::vector<double>(20, 5.0));
  EXPECT_GE(same.binCount, 1);
  EXPECT_GT(same.binSize, 0);
  // A hundredth of 5 is 0.05, the upper limit here. With no spread to work from, the size still
  // has to be positive or the bin count could not be worked out.
  EXPECT_LE(same.binSize, 0.05);
  HistogramInfo zeros = InfoOf(std::vector<double>(3, 0.0));
  EXPECT_DOUBLE_EQ(zeros.binSize, 1e-29);
  EXPECT_GE(zeros.binCount, 1);

  // A wide spread never makes more than 50 bins.
  std::vector<double> wide = ExactSample(50, 0, 1);
  // The outlier counts in the deviation too and raises it to about 140, so the bins grow along
  // with the range.
  wide.push_back(1000);
  HistogramInfo w = InfoOf(wide);
  EXPECT_LE(w.binCount, 50);

  // Counts cover every value once.
  std::vector<double> sample = NormalSample(500, 3, 0.5);
  HistogramInfo n = InfoOf(sample);
  std::vector<double> counts = HistogramBinCounts(sample, n);
  EXPECT_DOUBLE_EQ(std::accumulate(counts.begin(), counts.end(), 0.0), 500);
}

TEST(HistogramMath, NormalAreaFollowsItsTableAndGaussianIsSymmetric) {
  struct Case {
    // The area runs from the mean to z, so the sign of z does not matter. Values between steps of
    // 0.1 are interpolated linearly: 1.96 gives 0.4713 + 0.6 * 0.0059 = 0.47484. Far out, the area
    // stays at 0.5, half of the whole curve.
    double z, area;
  } cases[] = {{0, 0},        {1, 0.3414},    {-1, 0.3414},   {0.05, 0.0199}, {1.96, 0.47484},
               {3.5, 0.4998}, {3.6, 0.49985}, {3.8, 0.49995}, {3.9, 0.5},     {10, 0.5}};
  for (const Case& c : cases) EXPECT_NEAR(NormalArea(c.z), c.area, 1e-9) << c.z;

  HistogramInfo h = InfoOf(ExactSample(100, 10, 2));
  std::vector<double> expected = GaussianCounts(h);
  ASSERT_EQ(static_cast<int>(expected.size()), h.binCount);
  // Pairing bin i with its mirror image needs the mean in the middle bin. That holds because this
  // sample reaches as many bins below 10 as above it; another seed or size could break the pairing
  // without any error in the fit.
  for (int i = 0; i < h.binCount; ++i) EXPECT_NEAR(expected[i], expected[h.binCount - 1 - i], 1e-9) << i;
  // The middle bin (z from -0.25 to 0.25) expects 100 * 2 * 0.0987.
  EXPECT_NEAR(expected[h.binCount / 2], 100 * 2 * (0.0793 + 0.0386 * 0.5), 1e-9);
}

class HistogramChartTest : public testing::PlotTest {
 protected:
  // One measurement over many runs: its values against RUN#.
  void AddRuns(const std::string& name, const std::vector<double>& values) {
    // Every call adds a RUN# vector of its own, numbered from 1, so variables in one test may have
    // different numbers of runs.
    std::vector<double> runs(values.size());
    for (std::size_t i = 0; i < runs.size(); ++i) runs[i] = static_cast<double>(i + 1);
    DataVector* x = AddDataVector(runs.data(), static_cast<int>(runs.size()), "RUN#", kListingDataClass, kAnalysisOther,
                                  0, 0, nullptr, -1, -1);
    AddDataVector(values.data(), static_cast<int>(values.size()), name.c_str(), kListingDataClass, kAnalysisOther, 0, 0,
                  x, -1, -1);
  }
  // Loads the named variables as traces and turns them into a histogram, so AddRuns must come
  // first. A failed ASSERT leaves only this helper, not the test that called it.
  void Chart(const std::vector<std::string>& names) {
    Data().gCurrentAnalysis = kAnalysisOther;
    std::vector<PlotVariableRequest> requests(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      InitPlotVariableRequest(&requests[i]);
      CopyField(requests[i].variableName, names[i]);
    }
    ASSERT_EQ(LoadPlotVariables(requests.data(), static_cast<int>(requests.size()), kListingDataClass),
              static_cast<int>(names.size()));
    ASSERT_EQ(HistogramPlot(), 1);
  }
  std::vector<double> Values(DataVector* v) {
    std::vector<double> out;
    ReadDataVector(v, &out);
    return out;
  }
};

TEST_F(HistogramChartTest, PoolsEveryTraceIntoCountBarsWithStatistics) {
  // Only the 100 values together have a mean of exactly 10 and a deviation of exactly 2. Split
  // into 60 and 40, neither part does, so the headings below can match only if both traces are
  // pooled.
  const std::vector<double> all = ExactSample(100, 10, 2);
  AddRuns("TDELAY", std::vector<double>(all.begin(), all.begin() + 60));
  AddRuns("TRISE", std::vector<double>(all.begin() + 60, all.end()));
  Chart({"TDELAY", "TRISE"});

  const HistogramInfo& h = Plots().gCharts.histogram;
  EXPECT_EQ(h.sampleCount, 100);
  EXPECT_NEAR(h.binSize, 1, 1e-12);
  EXPECT_STREQ(h.sourceVector->name, "TDELAY");
  // The two loaded traces give way to a single bar trace, which takes its x name from the first
  // variable.
  ASSERT_EQ(Plots().gTraceCount, 1);
  const TraceRecord& bars = *Plots().gTraces[0];
  EXPECT_STREQ(bars.yVector->name, "COUNT");
  EXPECT_STREQ(bars.xVector->name, "TDELAY");
  EXPECT_EQ(bars.marker, 8);
  EXPECT_EQ(bars.lineType, 0);
  EXPECT_EQ(bars.colourCode, 16);
  std::vector<double> counts = Values(bars.yVector);
  EXPECT_DOUBLE_EQ(std::accumulate(counts.begin(), counts.end(), 0.0), 100);
  const double largest = *std::max_element(counts.begin(), counts.end());

  EXPECT_TRUE(Plots().gPlotScreen.histogramShown);
  EXPECT_EQ(Data().gCurrentAnalysis, kAnalysisOther);
  // The COUNT axis from 0 in whole steps above the largest count.
  const AxisRecord& count = Plots().gPlots[0].leftAxis;
  EXPECT_EQ(count.low, 0);
  // A step equal to its truncated value is a whole number, as suits an axis of counts.
  EXPECT_EQ(count.step, std::trunc(count.step));
  EXPECT_GT(count.high, largest);
  EXPECT_LE(count.high, largest + 2 * count.step);
  EXPECT_EQ(count.unitMode, kUnitNone);
  const AxisRecord& x = Plots().gGraphInfo.bottomAxis;
  // The axis leaves at least one bin width, here 1, free on both sides of the data.
  EXPECT_LE(x.low, h.dataMin - 1);
  EXPECT_GE(x.high, h.dataMax + 1);
  const std::string* headings = Plots().gGraphInfo.headings;
  EXPECT_EQ(headings[4], "Mean=10");
  EXPECT_EQ(headings[5], "S.D.=2");
  EXPECT_EQ(headings[6], "Bin=" + FormatEngineering(h.binSize, 5));
  EXPECT_EQ(headings[7], "Sample=100");
  // The yield line stays empty until the yield command has run, although the yield already stands
  // at 100 with the acceptance range starting at the smallest value.
  EXPECT_TRUE(headings[10].empty());
  EXPECT_DOUBLE_EQ(h.yield, 100);
  EXPECT_EQ(h.acceptMin, h.dataMin);
}

TEST_F(HistogramChartTest, AutoplotSetUpBuildsTheChart) {
  AddRuns("TDELAY", ExactSample(100, 10, 2));
  const std::string line = "#AUTOPLOT HISTOGRAM TDELAY";
  // The statement is parsed, then committed, and only then loaded for the current analysis and
  // data class. Loading builds the histogram by itself; the test never calls HistogramPlot.
  ParseAutoplotStatement(line.c_str(), line.c_str());
  ASSERT_GT(CommitAutoplotSetup(), 0);
  Data().gCurrentAnalysis = kAnalysisOther;
  Data().gCurrentDataClass = kListingDataClass;
  EXPECT_EQ(LoadAutoplotData(), 1);
  EXPECT_TRUE(Plots().gPlotScreen.histogramShown);
  EXPECT_EQ(Plots().gCharts.histogram.sampleCount, 100);
  ASSERT_EQ(Plots().gTraceCount, 1);
  EXPECT_STREQ(Plots().gTraces[0]->yVector->name, "COUNT");
}

TEST_F(HistogramChartTest, NewPlotCommandChartsTheChosenVariables) {
  AddRuns("TDELAY", ExactSample(100, 10, 2));
  testing::ScriptedSelectionUi ui;
  ui.onAnalysis = [](AnalysisSourceChoice&) { return true; };
  ui.onPlotVariables = [](PlotVariablesDialog& d) {
    testing::SelectEntries(d, {"TDELAY"});
    d.Add(false, true);
    return true;
  };
  NewHistogramCommand();
  EXPECT_EQ(ui.plotVariableTitles.back(), "Select Histogram Variables");
  EXPECT_EQ(Data().gCurrentDataClass, kListingDataClass);
  EXPECT_TRUE(Plots().gPlotScreen.histogramShown);
  EXPECT_EQ(Plots().gCharts.histogram.sampleCount, 100);
  EXPECT_TRUE(Data().gActiveAutoplotUsedUp);

  // A cancelled choice leaves no chart.
  ui.onPlotVariables = [](PlotVariablesDialog&) { return false; };
  // The first chart is still up when this call starts, so the checks show that cancelling also
  // takes down what was there before.
  NewHistogramCommand();
  EXPECT_FALSE(Plots().gPlotScreen.histogramShown);
  EXPECT_EQ(Plots().gTraceCount, 0);
}

TEST_F(HistogramChartTest, GaussianFitAddsItsCurveAndTakesItAway) {
  // A deviation of 0.2e-9 gives bins of about 0.1e-9, so the fit is also tried on very small
  // numbers.
  AddRuns("TDELAY", NormalSample(400, 5e-9, 0.2e-9));
  Chart({"TDELAY"});
  ToggleGaussianFit();
  ASSERT_TRUE(Plots().gPlotScreen.gaussianShown);
  ASSERT_EQ(Plots().gTraceCount, 2);
  const TraceRecord& gauss = *Plots().gTraces[1];
  EXPECT_STREQ(gauss.label, "GAUSS");
  EXPECT_EQ(gauss.lineType, 3);
  EXPECT_EQ(gauss.colourCode, 12);
  std::vector<double> expected = Values(gauss.yVector);
  std::vector<double> counts = Values(Plots().gTraces[0]->yVector);
  // The fit holds one expected count per bin. Equal sizes are what allow the comparison by index
  // below.
  ASSERT_EQ(expected.size(), counts.size());
  // The fit expects about the whole sample and follows the bars.
  EXPECT_NEAR(std::accumulate(expected.begin(), expected.end(), 0.0), 400, 4);
  double worst = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) worst = std::max(worst, std::fabs(counts[i] - expected[i]));
  // A random sample never matches the curve exactly, so the largest gap in a bin may be up to a
  // quarter of the tallest bar.
  EXPECT_LT(worst, 0.25 * *std::max_element(counts.begin(), counts.end()));
  ToggleGaussianFit();
  EXPECT_FALSE(Plots().gPlotScreen.gaussianShown);
  EXPECT_EQ(Plots().gTraceCount, 1);
}

TEST_F(HistogramChartTest, YieldCountsTheAcceptedShareAndRefusesBadRanges) {
  AddRuns("GAIN", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  Chart({"GAIN"});
  testing::ScriptedNumberFieldsUi ui;
  ui.typed = {{kYieldAcceptMin, "3"}, {kYieldAcceptMax, "6"}};
  HistogramYieldCommand();
  EXPECT_EQ(ui.titles.back(), "Histogram Yield");
  EXPECT_TRUE(Plots().gPlotScreen.yieldShown);
  // Both limits are inclusive: 3, 4, 5 and 6 pass, which is 4 of 10 values, or 40%.
  EXPECT_DOUBLE_EQ(Plots().gCharts.histogram.yield, 40);
  EXPECT_EQ(Plots().gGraphInfo.headings[10], "Yield=40%");

  // The whole range gives 100%; an inverted one is refused.
  ui.typed = {{kYieldAcceptMin, "1"}, {kYieldAcceptMax, "10"}};
  HistogramYieldCommand();
  EXPECT_DOUBLE_EQ(Plots().gCharts.histogram.yield, 100);
  ui.typed = {{kYieldAcceptMin, "6"}, {kYieldAcceptMax, "3"}};
  HistogramYieldCommand();
  EXPECT_EQ(boxes_->LastText(), "Invalid yield acceptance range");
  // The refused range leaves the 100% of the command before it untouched.
  EXPECT_DOUBLE_EQ(Plots().gCharts.histogram.yield, 100);

  // A data range without values is refused, never divided by.
  HistogramInfo empty = Plots().gCharts.histogram;
  empty.dataMin = 20;
  empty.dataMax = 30;
  double yield = -1;
  EXPECT_FALSE(ComputeYield(Plots().gCharts.histogramPool, empty, &yield));
  // The -1 set beforehand is still there, so a failed computation does not write to its result.
  EXPECT_EQ(yield, -1);
  EXPECT_EQ(boxes_->LastText(), "Invalid data range");
}

TEST_F(HistogramChartTest, OptionsCheckTheirFieldsAndRebuildTheChart) {
  AddRuns("GAIN", ExactSample(100, 10, 2));
  Chart({"GAIN"});
  // The fit is switched on before any option changes, so that the last part of the test can see
  // whether a rebuild draws it again.
  ToggleGaussianFit();
  testing::ScriptedNumberFieldsUi ui;

  struct Case {
    std::map<int, std::string> typed;
    const char* message;
  } refused[] = {
      {{{kHistogramDataMin, "12"}, {kHistogramDataMax, "8"}}, "Invalid data range"},
      // Inside the old range, but holding none of the values.
      {{{kHistogramDataMin, "100"}, {kHistogramDataMax, "200"}}, "Invalid data range"},
      {{{kHistogramBinSize, "0"}}, "Invalid bin size"},
      {{{kHistogramBinSize, "-1"}}, "Invalid bin size"},
  };
  for (const Case& c : refused) {
    ui.typed = c.typed;
    HistogramOptionsCommand();
    EXPECT_EQ(boxes_->LastText(), c.message);
  }
  EXPECT_EQ(ui.titles.back(), "Histogram Options");
  EXPECT_EQ(ui.shown[kHistogramBinSize], FormatEngineering(Plots().gCharts.histogram.binSize, 6));
  // After four refused inputs the chart still has its first bin size.
  EXPECT_NEAR(Plots().gCharts.histogram.binSize, 1, 1e-12);

  // Very many bins are asked about; No keeps the dialog (and the chart).
  const HistogramInfo& h = Plots().gCharts.histogram;
  // Counts the whole bins on each side of the mean, then adds the centre bin and one more at each
  // end. With bins of 1 and data from 4.5 below the mean to 4.2 above it, that is 4 + 4 + 3 = 11.
  // The extra end bins are needed because the centre bin covers only half a bin on each side.
  const int bins =
      static_cast<int>(std::trunc((h.mean - h.dataMin) / 1e-3) + std::trunc((h.dataMax - h.mean) / 1e-3)) + 3;
  ASSERT_GT(bins, 1000);
  // A size below a thousandth of the deviation is warned about first.
  boxes_->QueueAnswer(BoxAnswer::Ok);
  boxes_->QueueAnswer(BoxAnswer::No);
  // "1m" is 1e-3, below a thousandth of the deviation of 2, which is 2e-3. Both boxes therefore
  // appear, and they take the queued answers in order: Ok for the warning, No for the count.
  ui.typed = {{kHistogramBinSize, "1m"}};
  HistogramOptionsCommand();
  const std::vector<BoxRequest>& shown = boxes_->Shown();
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[shown.size() - 2].text, "Bin size might be too small");
  EXPECT_EQ(shown.back().text, "Number of bins " + std::to_string(bins) + "\n\nContinue?");
  EXPECT_NEAR(Plots().gCharts.histogram.binSize, 1, 1e-12);

  // A narrower range drops the values outside it; the fit follows.
  std::vector<double> kept = Plots().gCharts.histogramPool;
  // Works out the expected sample from a copy of the pool, taken before the command runs. Values
  // equal to 9 or 20 are kept, as both ends of the range are inclusive.
  kept.erase(std::remove_if(kept.begin(), kept.end(), [](double v) { return v < 9 || v > 20; }), kept.end());
  double mean = 0, sd = 0;
  HistogramStatistics(kept, &mean, &sd);
  ui.typed = {{kHistogramDataMin, "9"}, {kHistogramDataMax, "20"}, {kHistogramBinSize, "500m"}};
  HistogramOptionsCommand();
  // h is a reference to the live histogram, so it shows the rebuilt values here. The mean and
  // deviation now belong to the kept values and are no longer 10 and 2.
  EXPECT_EQ(h.sampleCount, static_cast<int>(kept.size()));
  EXPECT_LT(h.sampleCount, 100);
  EXPECT_DOUBLE_EQ(h.binSize, 0.5);
  EXPECT_DOUBLE_EQ(h.mean, mean);
  EXPECT_DOUBLE_EQ(h.standardDeviation, sd);
  ASSERT_EQ(Plots().gTraceCount, 2);
  EXPECT_STREQ(Plots().gTraces[1]->label, "GAUSS");
  std::vector<double> counts = Values(Plots().gTraces[0]->yVector);
  EXPECT_DOUBLE_EQ(std::accumulate(counts.begin(), counts.end(), 0.0), h.sampleCount);
  EXPECT_EQ(Plots().gGraphInfo.headings[7], "Sample=" + std::to_string(h.sampleCount));
}

}  // namespace
}  // namespace qv::viewer
