#include "viewer/plot/plot_data_range.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "common/parallel_parts.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/autoplot_layout.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"
#include "viewer/plot/value_blocks.h"

namespace qv::viewer {

namespace {

constexpr double kOutOfRange = 1e100;
constexpr double kInf = std::numeric_limits<double>::infinity();
// How far below its highest level a plot of spectra in decibels reaches. An
// FFT's bins where the signal has nothing lie at the transform's rounding
// noise (300 dB and more below the signal, or the -2000 dB of an exact
// zero); they are not data, and an axis stretched down to them squeezes
// what is there into its top.
constexpr double kSpectrumDepthDb = 200.0;

struct Extent {
  double lo = kInf;
  double hi = -kInf;
  void Add(double v) {
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
  bool Empty() const { return lo > hi; }
};

// What points of traces add to a plot's extents.
struct PointsPass {
  Extent x, y, xIn, yIn;
  long inRange = 0;  // points within the out-of-range limit on both axes
  bool beyond = false;
  bool positive = false;
  bool negative = false;

  void Add(double px, double py) {
    if (std::isnan(px) || std::isnan(py)) return;
    x.Add(px);
    y.Add(py);
    if (py > 0) positive = true;
    if (py < 0) negative = true;
    const bool xOk = std::fabs(px) <= kOutOfRange;
    const bool yOk = std::fabs(py) <= kOutOfRange;
    if (xOk) xIn.Add(px);
    if (xOk && yOk) {
      yIn.Add(py);
      ++inRange;
    }
    if (!xOk || !yOk) beyond = true;
  }
  void Merge(const PointsPass& o) {
    Join(&x, o.x);
    Join(&y, o.y);
    Join(&xIn, o.xIn);
    Join(&yIn, o.yIn);
    inRange += o.inRange;
    beyond = beyond || o.beyond;
    positive = positive || o.positive;
    negative = negative || o.negative;
  }
  static void Join(Extent* to, const Extent& from) {
    if (from.Empty()) return;
    to->Add(from.lo);
    to->Add(from.hi);
  }
};

// A trace's points, read where the store keeps them. The pass is kept in
// locals: counted into the plot state point by point, the scan of a "Zoom
// all" over millions of points took longer than drawing them.
constexpr std::size_t kBlock = 256;

// The block of kBlock points at xs, ys at once where every value is a
// number within the out-of-range limit: then their extents are those of
// every point, and each counts. False (nothing added) for a block holding
// any other value, or an extreme of zero, whose sign the first such point
// decides.
bool AddPlainBlock(const double* xs, const double* ys, PointsPass* pass) {
  double lows[2], highs[2];
  if (!FiniteBlockExtents(xs, ys, kBlock, lows, highs)) return false;
  for (int a = 0; a < 2; ++a) {
    if (lows[a] == 0 || highs[a] == 0 || lows[a] < -kOutOfRange || highs[a] > kOutOfRange) return false;
  }
  for (Extent* e : {&pass->x, &pass->xIn}) {
    e->Add(lows[0]);
    e->Add(highs[0]);
  }
  for (Extent* e : {&pass->y, &pass->yIn}) {
    e->Add(lows[1]);
    e->Add(highs[1]);
  }
  pass->inRange += static_cast<long>(kBlock);
  if (highs[1] > 0) pass->positive = true;
  if (lows[1] < 0) pass->negative = true;
  return true;
}

// The points [begin, end): a block at a time where its values are plain,
// else point by point.
PointsPass ScanPart(const double* xs, const double* ys, std::size_t begin, std::size_t end) {
  PointsPass pass;
  for (std::size_t k = begin; k < end;) {
    const std::size_t stop = std::min(end, k + kBlock);
    if (stop - k < kBlock || !AddPlainBlock(xs + k, ys + k, &pass)) {
      for (std::size_t i = k; i < stop; ++i) pass.Add(xs[i], ys[i]);
    }
    k = stop;
  }
  return pass;
}

// Long traces are scanned in parts at once (a part for every million
// points, up to the parts the machine runs at once); the extents, counts
// and flags of the parts join to those of one pass.
PointsPass ScanPoints(std::span<const double> xs, std::span<const double> ys, int count) {
  constexpr int kPointsPerPart = 1 << 20;
  const std::size_t n = static_cast<std::size_t>(std::max(count, 0));
  const int parts = std::clamp(count / kPointsPerPart, 1, qv::MaxParallelParts());
  if (parts == 1) return ScanPart(xs.data(), ys.data(), 0, n);
  std::vector<PointsPass> passes(static_cast<std::size_t>(parts));
  qv::RunInParallel(parts, [&](int part) {
    const std::size_t p = static_cast<std::size_t>(part);
    passes[p] = ScanPart(xs.data(), ys.data(), n * p / parts, n * (p + 1) / parts);
  });
  PointsPass pass;
  for (const PointsPass& part : passes) pass.Merge(part);
  return pass;
}

// The extreme a summary gives, with the sign of the values' first zero
// when it is zero: a scan keeps the first of values that compare equal.
double SummaryExtreme(double extreme, std::span<const double> values) {
  if (extreme != 0) return extreme;
  const auto zero = std::find(values.begin(), values.end(), 0.0);
  return zero != values.end() ? *zero : extreme;
}

// The pass over a trace's points from what the reader learnt of its whole X
// and Y vectors, false where it cannot stand for the scan: when a value is
// not a number, or lies beyond the out-of-range limit. Else every point
// counts and the extents are the vectors'.
bool PassFromSummaries(const TraceCache& c, PointsPass* pass) {
  if (!c.xSummary || !c.ySummary || c.count < 1) return false;
  const ValueSummary& xs = *c.xSummary;
  const ValueSummary& ys = *c.ySummary;
  for (const ValueSummary* s : {&xs, &ys}) {
    if (!s->numbers || !(s->lo <= s->hi) || s->lo < -kOutOfRange || s->hi > kOutOfRange) return false;
  }
  *pass = PointsPass();
  pass->x.Add(SummaryExtreme(xs.lo, c.x));
  pass->x.Add(SummaryExtreme(xs.hi, c.x));
  pass->y.Add(SummaryExtreme(ys.lo, c.y));
  pass->y.Add(SummaryExtreme(ys.hi, c.y));
  pass->xIn = pass->x;
  pass->yIn = pass->y;
  pass->inRange = c.count;
  pass->positive = ys.hi > 0;
  pass->negative = ys.lo < 0;
  return true;
}

struct RangePass {
  PointsPass points;
  int traces = 0;
  bool decibels = true;  // every trace shown is a level in dB
};

// Loads every shown trace of the plot with the given log modes and takes
// their extents; traces that cannot be loaded are hidden.
RangePass ScanPlot(int plot, int xLog, int yLogMode, bool report) {
  RangePass pass;
  for (int i = 0; i < Plots().gTraceCount; ++i) {
    TraceRecord* t = Plots().gTraces[i];
    if (t->plotIndex != plot || t->state == kTraceHidden) continue;
    if (!LoadTraceData(i, xLog, yLogMode, report)) {
      t->state = kTraceHidden;
      continue;
    }
    const TraceCache& c = Plots().gTraceCache;
    ++pass.traces;
    if (!IsDecibelQuantity(TraceQuantityKind(*t))) pass.decibels = false;
    PointsPass points;
    if (!PassFromSummaries(c, &points)) points = ScanPoints(c.x, c.y, c.count);
    Plots().gRangePointCount += points.inRange;
    pass.points.Merge(points);
  }
  return pass;
}

}  // namespace

int PlotDataRange(int plot, PlotRange* range) {
  PlotRecord& p = Plots().gPlots[plot];
  const int xLog = Plots().gGraphInfo.bottomAxis.logFlag != 0 ? 1 : 0;
  const bool yLogAxis = p.kind != kPlotDigital && p.leftAxis.logFlag != 0;
  int yMode = 0;
  // A first look with the Y values as they are decides the log handling.
  RangePass pass = ScanPlot(plot, xLog, 0, true);
  if (yLogAxis && pass.traces > 0) {
    if (!pass.points.positive) {
      yMode = -1;
    } else if (pass.points.negative) {
      int answer = AskQuestionBox(0, "Y log axis data range includes negative values.Plot absolute values?");
      yMode = answer == 1 ? -2 : 1;
    } else {
      yMode = 1;
    }
    pass = ScanPlot(plot, xLog, yMode, false);
    // -2 keeps the answer: the axis shows magnitudes, labelled and read as
    // positive values, where -1 (no value above zero) shows them negated.
    p.leftAxis.logFlag = yMode;
  }
  if (pass.points.beyond) InfoBox("Plot data contains out of range (>1E100) values");
  Extent x = pass.points.xIn.Empty() ? pass.points.x : pass.points.xIn;
  Extent y = pass.points.yIn.Empty() ? pass.points.y : pass.points.yIn;
  if (pass.traces == 0 || x.Empty()) {
    x.lo = xLog ? -30 : 0;
    x.hi = xLog ? -29 : 0;
    y.lo = yLogAxis ? -30 : 0;
    y.hi = yLogAxis ? -29 : 0;
  }
  if (y.Empty()) {
    y.lo = yLogAxis ? -30 : 0;
    y.hi = yLogAxis ? -29 : 0;
  } else if (Plots().gPlotScreen.fftShown && pass.traces > 0 && pass.decibels && !yLogAxis) {
    y.lo = std::max(y.lo, y.hi - kSpectrumDepthDb);
  }
  range->xMin = x.lo;
  range->xMax = x.hi;
  range->yMin = y.lo;
  range->yMax = y.hi;
  return pass.traces;
}

void ComputePlotDataRanges() {
  Plots().gRangePointCount = 0;
  Extent x;
  AxisRecord& bottom = Plots().gGraphInfo.bottomAxis;
  for (int i = 0; i < Plots().gGraphInfo.plotCount && i < kMaxPlots; ++i) {
    PlotRange r;
    int n = PlotDataRange(i, &r);
    AxisRecord& left = Plots().gPlots[i].leftAxis;
    if (!left.rangeSet) {
      left.dataMin = r.yMin;
      left.dataMax = r.yMax;
    }
    if (n > 0 || Plots().gGraphInfo.plotCount == 1) {
      x.Add(r.xMin);
      x.Add(r.xMax);
    }
  }
  if (!bottom.rangeSet && !x.Empty()) {
    bottom.dataMin = x.lo;
    bottom.dataMax = x.hi;
  }
}

}  // namespace qv::viewer
