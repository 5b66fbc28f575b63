/*
 * Adds a Gaussian curve, a yield figure and an edited range or bin size to a histogram on show.
 * The dialog readers check the typed numbers and write them into the shared histogram record once
 * every check has passed; the commands then work from that record and the pooled values. A change
 * of options ends in RebuildHistogram, which trims the pool, recounts the bins and puts the curve
 * and the yield back if their shown flags are set. The curve is an ordinary entry of the trace
 * list and is found again by its label alone.
 */
#include "viewer/plot/histogram_fit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "viewer/data/data_store.h"
#include "viewer/data/engineering_format.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/histogram_view.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/plot_units.h"
#include "viewer/plot/trace_editing.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {

namespace {

constexpr const char* kGaussName = "GAUSS";
constexpr int kGaussLineType = 3;
constexpr int kGaussColour = 12;
// Not a hard limit: a larger number of bins goes ahead once the user confirms it.
constexpr int kMaxBinsUnasked = 1000;

// Area of the standard normal distribution from 0 to z = 0, 0.1, ... 3.5.
constexpr double kNormalAreas[] = {0,      0.0398, 0.0793, 0.1179, 0.1554, 0.1915, 0.2258, 0.258,  0.2881,
                                   0.3159, 0.3414, 0.3643, 0.3849, 0.4032, 0.4192, 0.4332, 0.4452, 0.4554,
                                   0.4641, 0.4713, 0.4772, 0.4821, 0.4861, 0.4893, 0.4918, 0.4938, 0.4953,
                                   0.4965, 0.4974, 0.4981, 0.4987, 0.499,  0.4993, 0.4995, 0.4997, 0.4998};
// Beyond 3.5 the table steps by 0.2: 3.7 gives 0.4999 and 3.9 and up 0.5.
constexpr double kTailPoints[][2] = {{3.5, 0.4998}, {3.7, 0.4999}, {3.9, 0.5}};

// The bitmap is made again before the window is invalidated, so that the repaint finds the new
// picture. That step is left out while the plot screen is not ready.
void RedrawChart() {
  PlotScreen* screen = CurrentPlotScreen();
  if (!screen) return;
  if (Session().gRenderMode == 1 && Plots().gPlotScreen.plotScreenReady) screen->RecreatePlotBitmap();
  screen->InvalidatePlotWindow();
}

bool HistogramOnShow() { return Plots().gPlotScreen.histogramShown && !Plots().gCharts.histogramPool.empty(); }

// Standard deviations from the mean; a histogram of equal values puts every
// edge on one side or the other.
double ZScore(double edge, const HistogramInfo& h) {
  // The huge values stand for infinity, where NormalArea gives 0.5. A bin with the mean strictly
  // between its edges then gets 0.5 + 0.5 = 1, the whole sample.
  if (h.standardDeviation > 0) return (edge - h.mean) / h.standardDeviation;
  return edge < h.mean ? -1e300 : edge > h.mean ? 1e300 : 0.0;
}

// Both ends count as inside, unlike the bins of the chart, which leave out their upper edge.
int CountInside(const std::vector<double>& pool, double low, double high) {
  return static_cast<int>(std::count_if(pool.begin(), pool.end(), [&](double v) { return v >= low && v <= high; }));
}

void RemoveGaussTrace() {
  // Runs from the last trace down, so that deleting one does not shift those still to be looked
  // at.
  for (int i = Plots().gTraceCount - 1; i >= 0; --i) {
    TraceRecord* t = Plots().gTraces[i];
    if (std::strcmp(t->label, kGaussName) == 0) DeleteTrace(i);
  }
}

bool ReadYieldDialog(NumberFieldsDialog& d, FieldDialog& fields) {
  if (!d.ReadAll(fields)) return false;
  const double low = d.Field(kYieldAcceptMin)->value;
  const double high = d.Field(kYieldAcceptMax)->value;
  // Written as a negation so that a NaN in either field is refused as well; equal ends are refused
  // too.
  if (!(high > low)) {
    InfoBox("Invalid yield acceptance range");
    return false;
  }
  HistogramInfo& h = Plots().gCharts.histogram;
  h.acceptMin = low;
  h.acceptMax = high;
  return true;
}

bool ReadOptionsDialog(NumberFieldsDialog& d, FieldDialog& fields) {
  if (!d.ReadAll(fields)) return false;
  const HistogramInfo& h = Plots().gCharts.histogram;
  const double low = d.Field(kHistogramDataMin)->value;
  const double high = d.Field(kHistogramDataMax)->value;
  const double size = d.Field(kHistogramBinSize)->value;
  // A range without values would leave nothing to count or divide by.
  if (!(high > low) || CountInside(Plots().gCharts.histogramPool, low, high) == 0) {
    InfoBox("Invalid data range");
    return false;
  }
  if (!(size > 0)) {
    InfoBox("Invalid bin size");
    return false;
  }
  // Without spread there is nothing to compare with: the second test would warn about every
  // positive size. Both boxes only warn, and the entry goes on.
  if (h.standardDeviation > 0) {
    if (size < h.standardDeviation / 1000) WarningBox("Bin size might be too small");
    if (size > 100 * h.standardDeviation) WarningBox("Bin size might be too large");
  }
  // An estimate in the manner of CentreBins: whole bins on each side of the mean, one more on each
  // side and one in the middle. A mean of 5, a range of 0 to 10 and a size of 1 give 5 + 5 + 3 =
  // 13. It stays a double because a tiny size can give a number too large for an int.
  const double bins = std::trunc((h.mean - low) / size) + std::trunc((high - h.mean) / size) + 3;
  if (bins < 1 || bins > kMaxBinsUnasked) {
    // Capped before the cast, as converting a double beyond the range of int is undefined.
    const int shown = bins > 2e9 ? 2000000000 : static_cast<int>(bins);
    if (AskQuestionBox(0, "Number of bins %d\n\nContinue?", shown) != 1) return false;
  }
  HistogramInfo& target = Plots().gCharts.histogram;
  target.dataMin = low;
  target.dataMax = high;
  target.binSize = size;
  return true;
}

}  // namespace

double NormalArea(double z) {
  z = std::fabs(z);
  if (z < 3.5) {
    // z = 1.25 gives at = 12.5 and i = 12, halfway between 0.3849 and 0.4032, so 0.39405. As z is
    // below 3.5, i is at most 34 and i + 1 still falls on the last entry.
    const double at = z * 10;
    const int i = static_cast<int>(at);
    return kNormalAreas[i] + (kNormalAreas[i + 1] - kNormalAreas[i]) * (at - i);
  }
  // z = 3.6 is halfway along the first pair and gives 0.49985.
  for (int i = 0; i < 2; ++i) {
    const double* a = kTailPoints[i];
    const double* b = kTailPoints[i + 1];
    if (z < b[0]) return a[1] + (b[1] - a[1]) * (z - a[0]) / (b[0] - a[0]);
  }
  return 0.5;
}

std::vector<double> GaussianCounts(const HistogramInfo& h) {
  std::vector<double> counts(static_cast<std::size_t>(std::max(0, h.binCount)));
  for (int i = 0; i < h.binCount; ++i) {
    const double zLow = ZScore(h.binStart + i * h.binSize, h);
    const double zHigh = ZScore(h.binStart + (i + 1) * h.binSize, h);
    // NormalArea measures outwards from the mean, so a bin on one side of it takes the difference
    // of its two areas and a bin across it takes their sum. Edges at z = -0.5 and 0.5 give 0.1915
    // + 0.1915 = 0.383, or 38.3 of 100 samples.
    double p = 0;
    if (zHigh <= 0)
      p = NormalArea(zLow) - NormalArea(zHigh);
    else if (zLow >= 0)
      p = NormalArea(zHigh) - NormalArea(zLow);
    else
      p = NormalArea(zLow) + NormalArea(zHigh);
    counts[i] = h.sampleCount * p;
  }
  return counts;
}

int FitGaussian() {
  const HistogramInfo& h = Plots().gCharts.histogram;
  if (h.binCount < 1) return 0;
  const std::vector<double> counts = GaussianCounts(h);
  const std::vector<double> centres = HistogramBinCentres(h);
  const std::string binName = h.sourceVector ? h.sourceVector->name : "BIN";
  // The centres are added first because the GAUSS vector is given them as its X vector. They are
  // the same centres the bars use, so the curve lies over the bars.
  DataVector* x = AddDataVector(centres.data(), h.binCount, binName.c_str(), kChartDataClass, kAnalysisOther, 0, 0,
                                nullptr, -1, -1);
  if (!x) return 0;
  DataVector* gauss =
      AddDataVector(counts.data(), h.binCount, kGaussName, kChartDataClass, kAnalysisOther, 0, 0, x, -1, -1);
  // Room in the list is made before the record exists, since the append below writes to gTraces
  // without a check of its own.
  if (!gauss || !GrowTraceList(Plots().gTraceCount + 1)) return 0;
  TraceRecord* t = NewTraceRecord();
  if (!t) return 0;
  t->yVector = gauss;
  t->xVector = x;
  CopyField(t->label, std::string(kGaussName));
  t->plotIndex = 0;
  t->lineType = kGaussLineType;
  t->marker = 0;
  t->colourCode = kGaussColour;
  Plots().gTraces[Plots().gTraceCount++] = t;
  Plots().gPlotScreen.gaussianShown = 1;
  return 1;
}

void ToggleGaussianFit() {
  if (!HistogramOnShow()) return;
  if (Plots().gPlotScreen.gaussianShown) {
    RemoveGaussTrace();
    Plots().gPlotScreen.gaussianShown = 0;
  } else {
    FitGaussian();
  }
  // The trace list may have changed, so cached trace data is dropped before the chart is drawn
  // again.
  FreeTraceDataCache();
  RedrawChart();
}

bool ComputeYield(const std::vector<double>& pool, const HistogramInfo& h, double* yield) {
  int inRange = 0, accepted = 0;
  for (double v : pool) {
    // Values outside the data range count neither as accepted nor in the total. With a data range
    // of 0 to 10 and an acceptance range of 4 to 10, the values 1, 5, 9 and 12 give 2 of 3, about
    // 66.7 percent.
    if (v < h.dataMin || v > h.dataMax) continue;
    ++inRange;
    if (v >= h.acceptMin && v <= h.acceptMax) ++accepted;
  }
  // Prevents a division by zero; the caller's yield keeps its old value.
  if (inRange == 0) {
    InfoBox("Invalid data range");
    return false;
  }
  *yield = 100.0 * accepted / inRange;
  return true;
}

NumberFieldsDialog MakeHistogramYieldDialog() {
  const HistogramInfo& h = Plots().gCharts.histogram;
  NumberFieldsDialog d;
  d.title = "Histogram Yield";
  d.rows = {{"Accept Range:", {kYieldAcceptMin, 6, 0, 0, h.acceptMin}},
            {"max", {kYieldAcceptMax, 6, 0, 0, h.acceptMax}}};
  d.focusControl = kYieldAcceptMin;
  d.accept = ReadYieldDialog;
  return d;
}

NumberFieldsDialog MakeHistogramOptionsDialog() {
  const HistogramInfo& h = Plots().gCharts.histogram;
  NumberFieldsDialog d;
  d.title = "Histogram Options";
  d.rows = {{"Data Range:", {kHistogramDataMin, 6, 0, 0, h.dataMin}},
            {"max", {kHistogramDataMax, 6, 0, 0, h.dataMax}},
            {"Bin size:", {kHistogramBinSize, 6, 0, 0, h.binSize}}};
  d.focusControl = kHistogramBinSize;
  d.accept = ReadOptionsDialog;
  return d;
}

void HistogramYieldCommand() {
  if (!HistogramOnShow()) return;
  NumberFieldsDialog d = MakeHistogramYieldDialog();
  if (!RunNumberFieldsDialog(d)) return;
  ChartState& c = Plots().gCharts;
  if (!ComputeYield(c.histogramPool, c.histogram, &c.histogram.yield)) return;
  // Set before the labels are made, because HistogramLabels writes the yield only when this flag
  // is on.
  Plots().gPlotScreen.yieldShown = 1;
  HistogramLabels();
  RedrawChart();
}

void HistogramOptionsCommand() {
  if (!HistogramOnShow()) return;
  NumberFieldsDialog d = MakeHistogramOptionsDialog();
  if (!RunNumberFieldsDialog(d)) return;
  RebuildHistogram();
}

int RebuildHistogram() {
  ChartState& c = Plots().gCharts;
  HistogramInfo& h = c.histogram;
  std::vector<double>& pool = c.histogramPool;
  // The values left out are gone from the pool, so a wider range entered later does not bring them
  // back; HistogramPlot fills the pool again from the traces.
  pool.erase(std::remove_if(pool.begin(), pool.end(), [&](double v) { return v < h.dataMin || v > h.dataMax; }),
             pool.end());
  if (pool.empty() || !(h.binSize > 0)) return 0;
  h.sampleCount = static_cast<int>(pool.size());
  HistogramStatistics(pool, &h.mean, &h.standardDeviation);
  HistogramLayout(&h);
  if (!HistogramCounts()) return 0;
  PlotScreenState& s = Plots().gPlotScreen;
  // Until a yield has been asked for, the acceptance range follows the data range, which makes the
  // yield 100 percent.
  if (!s.yieldShown) {
    h.acceptMin = h.dataMin;
    h.acceptMax = h.dataMax;
    h.yield = 100.0;
  }
  StyleHistogramBars();
  if (!HistogramAxis()) return 0;
  UpdateAxisUnitScales();
  HistogramLabels();
  RefreshPlotScreen();
  // HistogramCounts has made the chart's trace anew, so the curve must be fitted again. This comes
  // after StyleHistogramBars, which styles every trace in the list and would turn the curve into
  // bars.
  if (s.gaussianShown) FitGaussian();
  if (s.yieldShown) ComputeYield(pool, h, &h.yield);
  // Written a second time because the yield they show has only now been computed for the new pool.
  HistogramLabels();
  RedrawChart();
  return 1;
}

}  // namespace qv::viewer
