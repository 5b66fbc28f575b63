#include "viewer/plot/plot_data_range.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "viewer/data/viewer_messages.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {

namespace {

constexpr double kOutOfRange = 1e100;
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Extent {
  double lo = kInf;
  double hi = -kInf;
  void Add(double v) {
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
  bool Empty() const { return lo > hi; }
};

struct RangePass {
  Extent x, y, xIn, yIn;
  int traces = 0;
  bool beyond = false;
  bool positive = false;
  bool negative = false;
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
    for (int k = 0; k < c.count; ++k) {
      const double x = c.x[k], y = c.y[k];
      if (std::isnan(x) || std::isnan(y)) continue;
      pass.x.Add(x);
      pass.y.Add(y);
      if (y > 0) pass.positive = true;
      if (y < 0) pass.negative = true;
      const bool xOk = std::fabs(x) <= kOutOfRange;
      const bool yOk = std::fabs(y) <= kOutOfRange;
      if (xOk) pass.xIn.Add(x);
      if (xOk && yOk) {
        pass.yIn.Add(y);
        ++Plots().gRangePointCount;
      }
      if (!xOk || !yOk) pass.beyond = true;
    }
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
    if (!pass.positive) {
      yMode = -1;
    } else if (pass.negative) {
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
  if (pass.beyond) InfoBox("Plot data contains out of range (>1E100) values");
  Extent x = pass.xIn.Empty() ? pass.x : pass.xIn;
  Extent y = pass.yIn.Empty() ? pass.y : pass.yIn;
  if (pass.traces == 0 || x.Empty()) {
    x.lo = xLog ? -30 : 0;
    x.hi = xLog ? -29 : 0;
    y.lo = yLogAxis ? -30 : 0;
    y.hi = yLogAxis ? -29 : 0;
  }
  if (y.Empty()) {
    y.lo = yLogAxis ? -30 : 0;
    y.hi = yLogAxis ? -29 : 0;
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
