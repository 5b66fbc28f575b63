/*
 * Pools the values of the loaded traces and draws how often they fall into each bin. HistogramPlot
 * starts a fresh record, works out range, statistics and automatic bins, makes a COUNT vector
 * against the bin centres, and then does layout, bar style, axes and labels, in that order. The
 * pool and the record stay in gCharts and the later steps read them there, so the chart can be
 * counted again over another range or bin size without its source traces. HistogramBins chooses
 * the bins of a new chart, while HistogramLayout fits bins of a given size to a changed range.
 */
#include "viewer/plot/histogram_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "common/checked_number.h"
#include "viewer/data/data_store.h"
#include "viewer/data/engineering_format.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_memory.h"
#include "viewer/plot/analysis_source.h"
#include "viewer/plot/autoplot_layout.h"
#include "viewer/plot/plot_axes.h"
#include "viewer/plot/plot_data_range.h"
#include "viewer/plot/plot_layout.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/plot_units.h"
#include "viewer/plot/saved_traces.h"
#include "viewer/plot/trace_list.h"
#include "viewer/plot/variable_selection.h"

namespace qv::viewer {

namespace {

constexpr int kMaxAutoBins = 50;
constexpr int kMaxHalvings = 20;
constexpr int kBarMarker = 8;
constexpr int kFirstTraceColour = 16;

// A bin size near the target width that reads well: 1, 1.5, 2, 2.5, 4, 5,
// 7.5 or 10 times a power of ten (a power of ten is taken as it is).
double NiceBinSize(double c) {
  // c must be above zero for the logarithm, which HistogramBins sees to.
  const double lg = std::log10(c);
  int k = static_cast<int>(lg);
  if (std::fabs(lg - k) < 1e-5) return c;
  // The cast cuts towards zero, so a negative logarithm needs one less to reach the decade below.
  // For c = 0.035 the logarithm is about -1.46, k goes from -1 to -2, the decade is 0.01, r is 3.5
  // and the size becomes 0.04.
  if (lg < 0) k -= 1;
  const double decade = IntegerPower(10.0, k);
  const double r = c / decade;
  double nice = 1.0;
  if (r >= 8)
    nice = 10;
  else if (r >= 7)
    nice = 7.5;
  else if (r >= 4.5)
    nice = 5;
  else if (r >= 3)
    nice = 4;
  else if (r >= 2.25)
    nice = 2.5;
  else if (r >= 1.75)
    nice = 2;
  else if (r >= 1.25)
    nice = 1.5;
  return decade * nice;
}

// Bins of the current size centred on the mean.
void CentreBins(HistogramInfo* h) {
  const double size = h->binSize;
  // One bin sits on the mean, and the 1 added on each side carries the bins past both ends of the
  // data. A range of 0 to 10 with mean 4 and size 2 gives below = 3 and above = 4, so 8 bins from
  // -3 to 13.
  const int below = static_cast<int>((h->mean - h->dataMin) / size) + 1;
  const int above = static_cast<int>((h->dataMax - h->mean) / size) + 1;
  h->binCount = below + above + 1;
  h->binStart = h->mean - below * size - size / 2;
  h->binEnd = h->mean + above * size + size / 2;
}

}  // namespace

void StyleHistogramBars() {
  for (int i = 0; i < Plots().gTraceCount; ++i) {
    TraceRecord* t = Plots().gTraces[i];
    t->plotIndex = 0;
    t->lineType = 0;
    t->marker = kBarMarker;
    t->colourCode = kFirstTraceColour;
  }
}

double IntegerPower(double x, int n) {
  const bool negative = n < 0;
  // Widened before the sign is changed, as the negative of the smallest int does not fit in an
  // int.
  unsigned long long e = negative ? -static_cast<long long>(n) : n;
  double result = 1.0;
  double square = x;
  // Each set bit of e multiplies in the matching power: n = 5, binary 101, gives x times x to the
  // fourth.
  while (e) {
    if (e & 1) result *= square;
    square *= square;
    e >>= 1;
  }
  return negative ? 1.0 / result : result;
}

void HistogramStatistics(const std::vector<double>& values, double* mean, double* standardDeviation) {
  const std::size_t n = values.size();
  *mean = 0.0;
  *standardDeviation = 0.0;
  if (n == 0) return;
  double sum = 0.0;
  for (double v : values) sum += v;
  *mean = sum / static_cast<double>(n);
  // A single value keeps the deviation of 0 set above; dividing by n - 1 would divide by zero.
  if (n < 2) return;
  double squares = 0.0;
  for (double v : values) squares += (v - *mean) * (v - *mean);
  *standardDeviation = std::sqrt(squares / static_cast<double>(n - 1));
}

void HistogramBins(HistogramInfo* h) {
  // The target width is half a deviation. Without spread it is a tenth of the range, or for equal
  // values a hundredth of the value, so values that are all 5 aim at 0.05. The absolute value and
  // the tiny substitute for zero below keep it positive for negative or all-zero data.
  double c = h->standardDeviation / 2;
  if (h->standardDeviation == 0.0) {
    c = (h->dataMax - h->dataMin) / 10;
    if (!(h->dataMax - h->dataMin > 0.0)) c = h->dataMax / 100;
  }
  c = std::fabs(c);
  if (c == 0.0) c = 1e-29;
  h->binSize = NiceBinSize(c);
  // Once the size has been enlarged it is no longer halved, so the two adjustments cannot undo
  // each other for ever. A size changed in this loop is not rounded again: 2 becomes 3, for
  // example.
  bool enlarged = false;
  for (int halvings = 0;;) {
    CentreBins(h);
    if (h->binCount > kMaxAutoBins) {
      h->binSize *= 1.5;
      enlarged = true;
      continue;
    }
    // Fewer than 10 bins are refined only when there are more than 10 samples to spread over them.
    if (!enlarged && h->sampleCount > 10 && (h->binEnd - h->binStart) / h->binSize < 10 && halvings < kMaxHalvings) {
      h->binSize /= 2;
      ++halvings;
      continue;
    }
    break;
  }
}

void HistogramLayout(HistogramInfo* h) {
  // The old bin start stays the anchor, so the edges do not follow a new mean; the start moves
  // only by whole bins. A start of 2, a minimum of -1 and a size of 2 give 2 bins in front and a
  // start of -2.
  const double size = h->binSize;
  // A range that now starts below the first bin gets whole bins in front.
  if (h->dataMin < h->binStart) h->binStart -= std::ceil((h->binStart - h->dataMin) / size) * size;
  // The small slack keeps a rounding error in the division from adding a bin.
  h->binCount = std::max(1, qv::CheckedInt(std::ceil((h->dataMax - h->binStart) / size - 1e-9)));
  // Bins leave out their upper edge, so a maximum that lies on the last edge needs one more. From
  // 0 with size 2 a maximum of 10 first gives 5 bins ending at 10, then 6.
  if (h->binStart + h->binCount * size <= h->dataMax) ++h->binCount;
  h->binEnd = h->binStart + h->binCount * size;
}

std::vector<double> HistogramBinCounts(const std::vector<double>& values, const HistogramInfo& h) {
  std::vector<double> counts(static_cast<std::size_t>(std::max(0, h.binCount)), 0.0);
  for (int i = 0; i < h.binCount; ++i) {
    const double low = h.binStart + i * h.binSize;
    const double high = low + h.binSize;
    // Goes through all the values once for each bin, so the time grows with the number of bins
    // times the number of values.
    counts[i] = static_cast<double>(
        std::count_if(values.begin(), values.end(), [&](double v) { return v >= low && v < high; }));
  }
  return counts;
}

std::vector<double> HistogramBinCentres(const HistogramInfo& h) {
  std::vector<double> centres(static_cast<std::size_t>(std::max(0, h.binCount)));
  for (int i = 0; i < h.binCount; ++i) centres[i] = h.binStart + i * h.binSize + h.binSize / 2;
  return centres;
}

int HistogramCounts() {
  ChartState& c = Plots().gCharts;
  HistogramInfo& h = c.histogram;
  if (h.binCount < 1) return 0;
  std::vector<double> centres, counts;
  // A small bin size can ask for a very large number of bins, so running out of memory is reported
  // here instead of ending the program.
  try {
    centres = HistogramBinCentres(h);
    counts = HistogramBinCounts(c.histogramPool, h);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory(0);
    return 0;
  }
  const std::string binName = h.sourceVector ? h.sourceVector->name : "BIN";
  DataVector* bins = AddDataVector(centres.data(), h.binCount, binName.c_str(), kChartDataClass, kAnalysisOther, 0, 0,
                                   nullptr, -1, -1);
  if (!bins) return 0;
  h.countVector =
      AddDataVector(counts.data(), h.binCount, "COUNT", kChartDataClass, kAnalysisOther, 0, 0, bins, -1, -1);
  if (!h.countVector) return 0;
  DataVector* traceVector = h.countVector;
  return MakeTracesFromVectors(&traceVector, 1);
}

int HistogramAxis() {
  const HistogramInfo& h = Plots().gCharts.histogram;
  ComputePlotDataRanges();
  GraphInfo& g = Plots().gGraphInfo;
  // These limits replace what ComputePlotDataRanges found and must be in place before
  // AutoScaleAllAxes works from them. The extra bin on each side leaves room for the outermost
  // bars.
  g.bottomAxis.dataMin = h.dataMin - h.binSize;
  g.bottomAxis.dataMax = h.dataMax + h.binSize;
  AxisRecord& count = Plots().gPlots[0].leftAxis;
  count.dataMin = 0.0;
  if (!AutoScaleAllAxes()) return 0;
  // A step above 1 is cut to a whole number, 2.5 to 2, because counts are whole. A step that is
  // not positive becomes 1, which keeps the division below defined.
  if (count.step > 1) count.step = std::trunc(count.step);
  if (!(count.step > 0)) count.step = 1;
  // The axis ends above the tallest bar: with a step of 5, a count of 23 gives 5 ticks up to 25,
  // and a count of 25 gives 6 ticks up to 30.
  int ticks = static_cast<int>(count.dataMax / count.step + 1);
  count.low = 0.0;
  count.high = ticks * count.step;
  if (count.dataMax == count.high) {
    ++ticks;
    count.high = ticks * count.step;
  }
  count.divisions = ticks;
  return 1;
}

void HistogramLabels() {
  const ChartState& c = Plots().gCharts;
  const HistogramInfo& h = c.histogram;
  std::string* headings = Plots().gGraphInfo.headings;
  headings[3].clear();
  headings[4] = "Mean=" + FormatEngineering(h.mean, 5);
  headings[5] = "S.D.=" + FormatEngineering(h.standardDeviation, 5);
  headings[6] = "Bin=" + FormatEngineering(h.binSize, 5);
  headings[7] = "Sample=" + std::to_string(h.sampleCount);
  headings[8] = "Min=" + FormatEngineering(h.dataMin, 5);
  headings[9] = "Max=" + FormatEngineering(h.dataMax, 5);
  // Cleared first, so that an earlier yield does not stay in the heading when none is shown.
  headings[10].clear();
  if (Plots().gPlotScreen.yieldShown) {
    char text[64];
    std::snprintf(text, sizeof text, "Yield=%G%%", h.yield);
    headings[10] = text;
  }
}

int HistogramPlot() {
  ChartState& c = Plots().gCharts;
  std::vector<double>& pool = c.histogramPool;
  pool.clear();
  pool.shrink_to_fit();
  try {
    std::vector<double> values;
    for (int i = 0; i < Plots().gTraceCount; ++i) {
      // A trace that gives no values is passed over and the others still make the histogram.
      if (ReadDataVector(Plots().gTraces[i]->yVector, &values) <= 0) continue;
      pool.insert(pool.end(), values.begin(), values.end());
    }
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory(0);
    pool.clear();
    return 0;
  }
  if (pool.empty()) return 0;
  HistogramInfo& h = c.histogram;
  h = HistogramInfo{};
  // The limits start the wrong way round so that the first value replaces them; the pool is known
  // not to be empty here.
  h.dataMin = 1e300;
  h.dataMax = -1e300;
  for (double v : pool) {
    h.dataMin = std::min(h.dataMin, v);
    h.dataMax = std::max(h.dataMax, v);
  }
  // Taken before HistogramCounts, which makes the chart's own trace in place of the source traces.
  h.sourceVector = Plots().gTraces[0]->yVector;
  h.sampleCount = static_cast<int>(pool.size());
  HistogramStatistics(pool, &h.mean, &h.standardDeviation);
  HistogramBins(&h);
  if (!HistogramCounts()) return 0;

  Data().gCurrentAnalysis = kAnalysisOther;
  PlotScreenState& s = Plots().gPlotScreen;
  s.histogramShown = 1;
  s.gaussianShown = 0;
  s.yieldShown = 0;
  MakePlotTitleLine();
  LayoutPlots();
  StyleHistogramBars();
  CompactPlots();
  AxisRecord& count = Plots().gPlots[0].leftAxis;
  // Counts are plain numbers, so the axis carries no unit or scale from the plot before.
  count.unitMode = kUnitNone;
  count.unitName[0] = '\0';
  count.unitScale[0] = '\0';
  count.unitFactor = 1.0;
  GraphInfo& g = Plots().gGraphInfo;
  g.labelTraceMode = 0;
  g.gridMode = 0;
  g.traceInfo = 0;
  for (PlotRecord& p : Plots().gPlots) p.gridMode = 0;
  if (!HistogramAxis()) return 0;
  h.acceptMin = h.dataMin;
  h.acceptMax = h.dataMax;
  h.yield = 100.0;
  UpdateAxisUnitScales();
  HistogramLabels();
  RefreshPlotScreen();
  return 1;
}

int AutoplotHistogram() { return HistogramPlot(); }

void NewHistogramCommand() {
  ClearAllPlots();
  ResetPlotState();
  Data().gCurrentDataClass = kListingDataClass;
  // The class number is checked against the count before it is used as an index.
  if (kListingDataClass < Data().gDataClassCount &&
      Data().gDataClasses[kListingDataClass].kindCounts[kAnalysisOther] > 0)
    Data().gCurrentAnalysis = kAnalysisOther;
  // By now the old plots have been cleared, so backing out of either selection leaves no chart on
  // show.
  if (SelectAnalysisSource(kSelectInteractive) <= 0) return;
  if (SelectPlotVariables("Select Histogram Variables", 0) <= 0 || Plots().gTraceCount == 0) return;
  HistogramPlot();
  Data().gActiveAutoplotUsedUp = true;
}

}  // namespace qv::viewer
