/*
 * Chooses axis limits and steps from the data, then draws grid, frame, tick marks, labels and
 * captions from them. AutoScaleAllAxes fills the axis records; SetAxisScaling copies the current
 * plot's pair into the shared gWindow, which DrawGridAndTicks reads, so it has to run first. The
 * label routines take an axis record directly and work out their own page scale. On logarithmic
 * axes limits and positions are base-10 exponents, turned back into values just for the labels.
 * Drawing Y labels also places the Y caption, so the caption comes after them.
 */
#include "viewer/plot/plot_axes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/checked_number.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {
namespace {

// Quotients that should be whole numbers come out a hair off in binary;
// snap them before truncating.
double SnapTrunc(double q) {
  // 0.3 / 0.1 gives 2.9999999999999996, which plain truncation would turn into 2, losing a
  // division. The tolerance is absolute for small quotients and relative above 1.
  double r = std::round(q);
  if (std::fabs(q - r) < 1e-9 * std::max(1.0, std::fabs(q))) return r;
  return std::trunc(q);
}

double StepFor(double f, double d) {
  if (f < 1.0001) return 0.2 * d;
  if (f >= 1.1999 && f <= 1.2001) return 0.2 * d;
  if (f < 1.2501) return 0.25 * d;
  if (f <= 1.4001) return 0.3 * d;
  if (f <= 2.0001) return 0.4 * d;
  if (f <= 3.0001) return 0.5 * d;
  if (f <= 6.0001) return d;
  return 2 * d;
}

constexpr double kMinorLogs[] = {0.30102999566398120, 0.47712125471966244, 0.60205999132796240,
                                 0.69897000433601886, 0.77815125038364363, 0.84509804001425681,
                                 0.90308998699194354, 0.95424250943932487};  // log10 of 2..9
// Indices into kMinorLogs, not digits: index 0 is the line at 2.
constexpr int kCoarseMinor[] = {0, 2, 4, 6};                                   // 2, 4, 6, 8

bool IsRectangularArea() { return Plots().gGraphInfo.plotAreaMode == 1; }

// The most divisions a logarithmic axis may have and still get minor lines and ticks.
int MinorLimit(bool xAxis) { return (xAxis && IsRectangularArea()) ? 20 : 10; }

void GridPen(bool minor) {
  // Major lines solid on the dark screen; minor lines, and every line on a
  // light background, dotted so that the traces stay in front.
  int colour = Plots().gGraphInfo.roleColours[kRoleGrid];
  bool dark = Plots().gGraphInfo.displayMode == 0 && Plots().gRender.kind == kDeviceScreen;
  int style = (minor || !dark) ? 10 : 0;
  SetPen(style, 1, colour);
}

void PlainPen() { SetPen(0, PenWidth(1), Plots().gGraphInfo.roleColours[kRoleAxis]); }

// True when there is text between the first '(' and the next ')'. An empty "()" does not count, so
// AxisCaptionText still adds the unit there.
bool CaptionNamesUnit(const std::string& caption) {
  std::size_t open = caption.find('(');
  if (open == std::string::npos) return false;
  std::size_t close = caption.find(')', open + 1);
  return close != std::string::npos && close > open + 1;
}

}  // namespace

// The exponent of x held to -30..30. Written as !(x > 0), the first test also sends a NaN to -30,
// along with zero and negative values.
double SafeLog10(double x) {
  if (!(x > 0) || x < 1e-30) return -30.0;
  if (x > 1e30) return 30.0;
  return std::log10(x);
}

// Sets low, high, step and divisions from dataMin and dataMax. A linear axis starts from StepFor's
// step, rounds both ends outward to multiples of it and doubles the step until the divisions fit
// maxDivisions. For data from 0 to 5 and at most 4 divisions, step 1 needs 5, so step 2 is tried
// and the axis becomes 0 to 6 in 3.
void AutoScaleAxis(AxisRecord* axis, int maxDivisions) {
  if (maxDivisions <= 0) maxDivisions = 6;
  double lo = axis->dataMin;
  double hi = axis->dataMax;
  // Data limits of a logarithmic axis are exponents already, so they go to LogAxisLimits
  // unchanged.
  if (axis->logFlag != 0) {
    LogLimits l = LogAxisLimits(true, lo, hi);
    axis->low = l.low;
    axis->high = l.high;
    axis->divisions = l.divisions;
    axis->step = l.step;
    axis->logStart = l.logStart;
    return;
  }
  // Without finite limits the axis is scaled like flat data at zero, from -0.6 to 0.6.
  if (!std::isfinite(lo) || !std::isfinite(hi)) {
    lo = 0.0;
    hi = 0.0;
  }
  if (lo > hi) std::swap(lo, hi);
  // Data beyond +-1e307 is scaled as if it ended there, so that the span,
  // the widening of a flat range and the steps below stay finite; data
  // nearer zero than 1e-300 as zero, as steps of the subnormal range
  // (1e-320 and below) are too coarse to divide.
  lo = std::clamp(lo, -1e307, 1e307);
  hi = std::clamp(hi, -1e307, 1e307);
  if (std::fabs(lo) < 1e-300) lo = 0.0;
  if (std::fabs(hi) < 1e-300) hi = 0.0;
  // Stands in for hi as divisor, so that hi = 0 does not divide by zero.
  const double ref = hi == 0.0 ? 1.0 : hi;
  // A span below about 1e-5 of the value counts as flat and is widened by a tenth each way. Flat
  // data at 5 becomes 4.5 to 5.5, which the steps below round out to 4.4 to 5.6 in 6 divisions of
  // 0.2.
  if (lo == hi || std::fabs(1.0 - lo / ref) < 1e-5) {
    if (lo == 0.0 && hi == 0.0) {
      lo = -0.5;
      hi = 0.5;
    } else if (hi >= 0) {
      hi *= 1.1;
      lo *= 0.9;
    } else {
      // For negative values the factors swap, because the larger magnitude is the lower limit.
      lo *= 1.1;
      hi *= 0.9;
    }
  }
  const double r = hi - lo;
  // Truncating rounds negative exponents up, so for a span of 0.05 this gives 0.1, more than the
  // span. The next line brings it down to 0.01. A span of exactly 1 also drops to d = 0.1, which
  // makes f 10 and the step 0.2.
  double d = std::pow(10.0, std::trunc(std::log10(std::fabs(r))));
  if (d >= std::fabs(r * 0.9999)) d *= 0.1;
  double e = StepFor(std::fabs(r / d), d);
  double top = 0, bottom = 0;
  int n = 0;
  // Doubling soon brings the count down; the guard bounds the loop in case it does not.
  for (int guard = 0; guard < 64; ++guard) {
    top = e * SnapTrunc(hi / e);
    // Truncation rounds a positive upper limit down, so one step is added unless top already lies
    // within 0.001% of hi.
    if (top < (hi >= 0 ? hi * 0.99999 : hi * 1.00001)) top += e;
    bottom = e * SnapTrunc(lo / e);
    // A negative lower limit truncates towards zero and so lands above the data: -0.5 with step
    // 0.2 gives -0.4, and one more step down gives -0.6.
    if (bottom > lo && std::fabs(bottom - lo) > 1e-9 * e) bottom -= e;
    n = qv::CheckedInt(SnapTrunc((top - bottom) / e), maxDivisions + 1);
    // A single division is split in two, so the axis has a tick between its ends.
    if (n == 1) {
      n = 2;
      e /= 2;
    }
    // n was truncated; if more than a quarter step remains uncovered, one more division takes it
    // in.
    if (e * n < (top - bottom) - e / 4) ++n;
    if (n <= maxDivisions) break;
    e *= 2;
  }
  axis->low = bottom;
  axis->high = top;
  axis->step = e;
  axis->divisions = n;
  // An axis of no height could not be scaled, so it is opened by one step.
  if (top == bottom) {
    axis->high = top + e;
    axis->divisions = 1;
  }
  axis->logStart = 0;
}

// lo and hi are exponents. With wholeDecades the limits go out to whole decades; otherwise they go
// to the nearest enclosing 1, 2, 4, 6 or 8 of a decade. Data from 30 to 500 (1.477 to 2.699) gives
// 10 to 1000 in the first case and 20 to 600 in the second. Both count 2 divisions, since
// divisions counts the decades touched. logStart is 1 for a start on a decade and 2 to 5 for a
// start at 2, 4, 6 or 8.
LogLimits LogAxisLimits(bool wholeDecades, double lo, double hi) {
  LogLimits l;
  // Decades beyond those of the double range (a damaged file's, say) are
  // held to them, so the counts below stay counts.
  auto decade = [](double v) { return v == v ? std::clamp(v, -330.0, 330.0) : 0.0; };
  // A NaN fails v == v and becomes 0; swapping afterwards allows limits given in either order.
  lo = decade(lo);
  hi = decade(hi);
  if (lo > hi) std::swap(lo, hi);
  double fl = std::floor(lo);
  double fh = std::floor(hi);
  // A limit a rounding error above a whole exponent must not open another decade.
  bool hiIntegral = std::fabs(hi - fh) <= 1e-14 * std::max(1.0, std::fabs(hi));
  double ch = hiIntegral ? fh : std::ceil(hi);
  if (wholeDecades) {
    l.low = fl;
    l.high = ch;
    l.logStart = 1;
  } else {
    l.low = fl;
    l.logStart = 1;
    for (int k = 1; k <= 4; ++k) {
      double c = fl + std::log10(2.0 * k);
      if (c <= lo + 1e-12) {
        l.low = c;
        l.logStart = k + 1;
      }
    }
    if (lo < fl + std::log10(2.0)) {
      l.low = fl;
      l.logStart = 1;
    }
    l.high = hi;
    if (!hiIntegral) {
      // k = 5 stands for 10, the next decade, so a top of 900 ends at 1000.
      for (int k = 1; k <= 5; ++k) {
        double c = fh + std::log10(2.0 * k);
        if (c >= hi - 1e-12) {
          l.high = c;
          break;
        }
      }
    }
  }
  l.divisions = qv::CheckedInt(ch - fl);
  // Equal limits can leave no range. Both at exponent 3 give 2 to 4, one decade to either side.
  if (l.divisions <= 0 || l.high <= l.low) {
    l.low = fl - 1;
    l.high = fl + 1;
    l.divisions = 2;
    l.logStart = 1;
  }
  l.step = 1.0;
  // More than 20 decades are grouped p to a division. For 50 decades p starts at 2, which would
  // leave 25 divisions, so it becomes 3 and yields 17. With whole decades the top moves to low +
  // 51 so that the last division is complete.
  if (l.divisions > 20) {
    int p = l.divisions / 20;
    if (l.divisions / p > 20) ++p;
    int count = (l.divisions + p - 1) / p;
    l.step = p;
    l.divisions = count;
    if (wholeDecades) l.high = l.low + static_cast<double>(p) * count;
  }
  return l;
}

void DigitalAxis(int plot) {
  PlotRecord& p = Plots().gPlots[plot];
  AxisRecord& a = p.leftAxis;
  // A set range's top is the row count, which no plot exceeds its traces'.
  int c = a.rangeSet ? qv::CheckedInt(std::clamp(a.dataMax, 0.0, 1.0 * kMaxTraces)) : p.traceCount;
  // Few rows get spare ones, more when fewer plots share the page. Three traces in a lone plot
  // make 7 rows, so the top is 56.
  if (c <= 6) {
    int shown = Plots().gGraphInfo.plotCount;
    if (shown == 1)
      c += 4;
    else if (shown == 2)
      c += 2;
    else if (shown == 3)
      c += 1;
  }
  a.divisions = c;
  // Rows are 8 world units high, and the axis begins one row below zero.
  a.low = -8;
  a.high = 8.0 * c;
  a.step = 8;
  a.logFlag = 0;
}

int AutoScaleAllAxes() {
  GraphInfo& g = Plots().gGraphInfo;
  if (g.plotCount <= 0) return 0;
  // An axis whose limits are set keeps them; the others are rescaled from their data.
  if (!g.bottomAxis.limitsSet) AutoScaleAxis(&g.bottomAxis, 6);
  if (!g.topAxis.limitsSet) AutoScaleAxis(&g.topAxis, 6);
  // With five or more plots the axes are short, so they get fewer divisions.
  const int maxY = g.plotCount >= 5 ? 4 : 6;
  for (int i = 0; i < g.plotCount && i < kMaxPlots; ++i) {
    PlotRecord& p = Plots().gPlots[i];
    if (p.kind == kPlotDigital) {
      if (!p.leftAxis.limitsSet) DigitalAxis(i);
      continue;
    }
    for (AxisRecord* a : {&p.leftAxis, &p.rightAxis}) {
      if (a->limitsSet) continue;
      AutoScaleAxis(a, maxY);
      // Room above the highest point, so that a trace does not run along
      // the frame.
      if (!(a->high > a->dataMax)) {
        a->divisions += 1;
        a->high += a->step;
      }
    }
  }
  return 1;
}

// Loads gWindow for the current plot; an argument of 0 selects the bottom or left axis, another
// value the top or right. On failure it returns 0, sets plotError and leaves gWindow as it was, so
// the caller must not go on drawing with it.
int SetAxisScaling(int xAxis, int yAxis) {
  const int plot = std::clamp(Plots().gGraphInfo.currentPlot, 0, kMaxPlots - 1);
  const PlotRecord& p = Plots().gPlots[plot];
  const AxisRecord& x = xAxis == 0 ? Plots().gGraphInfo.bottomAxis : Plots().gGraphInfo.topAxis;
  const AxisRecord& y = yAxis == 0 ? p.leftAxis : p.rightAxis;
  // Limits so close that the page units per world unit overflow scale
  // nothing either.
  auto scalable = [](const AxisRecord& a) {
    const double range = a.high - a.low;
    // The reciprocal matters for tiny ranges: 1e-310 is finite and not zero, yet 1 / 1e-310 is
    // infinite.
    return range != 0.0 && std::isfinite(range) && std::isfinite(1.0 / range);
  };
  if (!scalable(x) || !scalable(y)) {
    InfoBox("Invalid plot %d axis limits", plot + 1);
    Plots().gRender.plotError = true;
    return 0;
  }
  PlotWindow& w = Plots().gWindow;
  w.xMin = x.low;
  w.xMax = x.high;
  w.yMin = y.low;
  w.yMax = y.high;
  w.xStep = x.step;
  w.yStep = y.step;
  w.xDivisions = x.divisions;
  w.yDivisions = y.divisions;
  w.xLog = x.logFlag;
  // Rows of a digital plot are linear whatever the axis flag says.
  w.yLog = p.kind == kPlotDigital ? 0 : y.logFlag;
  w.xGrid = x.gridFlag;
  w.yGrid = y.gridFlag;
  w.originX = p.left;
  w.originY = p.top;
  w.width = p.right - p.left;
  w.height = p.bottom - p.top;
  // Page units per world unit: 800 page units over a range of 10 make 80.
  w.xUnits = w.width / (x.high - x.low);
  w.yUnits = w.height / (y.high - y.low);
  return 1;
}

namespace {

// Tick positions of one axis from low to high, for an axis pageSpan page
// units long. A step so small for its range that the ticks would be more than
// the axis has page units (a damaged format file's, say) gives none: no tick
// loop runs longer than the axis is long.
std::vector<double> MajorPositions(double low, double high, double step, int logFlag, int logStart, int pageSpan) {
  std::vector<double> out;
  // The negated comparisons here and below also turn away NaN.
  if (!(step > 0) || !(high > low)) return out;
  const double limit = std::max(pageSpan, 1);
  if (logFlag != 0) {
    // An axis starting inside a decade counts from the decade below, so the ticks fall on whole
    // decades. From 1.301 to 2.778 the candidates are 1 and 2; 1 lies before the axis and is
    // skipped.
    const double start = logStart > 1 ? std::floor(low) : low;
    const double n = std::floor((high + 1e-9 - start) / step);
    if (!(n <= limit)) return out;
    for (long i = 0; i <= static_cast<long>(n); ++i) {
      const double v = start + static_cast<double>(i) * step;
      if (v > high + 1e-9) break;
      if (v >= low - 1e-9) out.push_back(v);
    }
    return out;
  }
  const double steps = (high - low) / step;
  if (!(steps <= limit)) return out;
  // Rounding may count one tick too many, which the break drops: 0 to 1.1 by 0.3 rounds 3.67 up to
  // 4, and 1.2 is past the end. Multiplying by i instead of adding up steps keeps errors from
  // accumulating.
  const long n = std::lround(steps);
  for (long i = 0; i <= n; ++i) {
    double v = low + i * step;
    if (v > high + step * 1e-6) break;
    out.push_back(v);
  }
  return out;
}

// The whole decades from floor(low) up to high of a logarithmic axis, for
// its minor lines and ticks; -1 when they would be more than the axis has
// page units.
long DecadeCount(double low, double high, int pageSpan) {
  // From 1.301 to 2.778 this is 1, and loops running from 0 through the count visit decades 1 and
  // 2. With -1 such loops do not run at all.
  const double n = std::floor(high - std::floor(low));
  if (!(n >= 0) || !(n <= std::max(pageSpan, 1))) return -1;
  return static_cast<long>(n);
}

}  // namespace

// Draws the grid first and the frame and tick marks over it. The positions come from gWindow, so
// SetAxisScaling must have succeeded for this same plot before.
void DrawGridAndTicks() {
  const int plot = std::clamp(Plots().gGraphInfo.currentPlot, 0, kMaxPlots - 1);
  const PlotRecord& p = Plots().gPlots[plot];
  const PlotWindow& w = Plots().gWindow;
  const AxisRecord& xa = Plots().gGraphInfo.bottomAxis;
  const AxisRecord& ya = p.leftAxis;
  // Coarse drops the midway lines of linear axes and keeps just 2, 4, 6 and 8 of logarithmic
  // decades. Grid mode 2 is coarse in display modes 3 and 4 alone, and mode 0 draws no grid.
  const bool coarse = p.gridMode == 1 || (p.gridMode == 2 && (Plots().gGraphInfo.displayMode == 3 || Plots().gGraphInfo.displayMode == 4));
  if (p.gridMode != 0) {
    // Vertical lines for the X axis.
    auto vertical = [&](double v) {
      int x = WorldXToPage(v);
      MoveToPage(x, p.top);
      LineToPage(x, p.bottom);
    };
    auto horizontal = [&](double v) {
      int y = WorldYToPage(v);
      MoveToPage(p.left, y);
      LineToPage(p.right, y);
    };
    for (int pass = 0; pass < 2; ++pass) {
      const bool isX = pass == 0;
      if (isX ? !w.xGrid : !w.yGrid) continue;
      const double low = isX ? w.xMin : w.yMin;
      const double high = isX ? w.xMax : w.yMax;
      const double step = isX ? w.xStep : w.yStep;
      const int log = isX ? w.xLog : w.yLog;
      const int divisions = isX ? w.xDivisions : w.yDivisions;
      auto line = [&](double v) {
        // The generators below may run past either end; this drops such lines, with a margin
        // relative to the range so that lines on the limits survive rounding.
        if (v < low - 1e-9 * (high - low) || v > high + 1e-9 * (high - low)) return;
        if (isX)
          vertical(v);
        else
          horizontal(v);
      };
      const int span = isX ? p.right - p.left : p.bottom - p.top;
      if (log == 0) {
        if (!coarse) {
          GridPen(true);
          // Minor lines lie midway between major ones. For 0 to 10 by 2 they are 1, 3, 5, 7 and 9;
          // the one at 11 is dropped by line(). They come first, so the major lines are drawn over
          // them.
          for (double v : MajorPositions(low, high, step, 0, 0, span)) line(v + step / 2);
        }
        GridPen(false);
        for (double v : MajorPositions(low, high, step, 0, 0, span)) line(v);
      } else {
        const double start = std::floor(low);
        const long decades = DecadeCount(low, high, span);
        if (divisions <= MinorLimit(isX)) {
          GridPen(true);
          for (long i = 0; i <= decades; ++i) {
            const double d = start + static_cast<double>(i);
            if (d > high) break;
            if (coarse)
              for (int k : kCoarseMinor) line(d + kMinorLogs[k]);
            else
              for (double m : kMinorLogs) line(d + m);
          }
        }
        GridPen(false);
        // The explicit test of decades is needed because this loop runs to decades + 1, which for
        // -1 would still let one line through.
        for (long i = 0; decades >= 0 && i <= decades + 1; ++i) {
          const double d = start + static_cast<double>(i);
          if (d > high + 1e-9) break;
          line(d);
        }
      }
    }
  }
  // Frame and tick marks.
  PlainPen();
  MoveToPage(p.left, p.top);
  LineToPage(p.right, p.top);
  LineToPage(p.right, p.bottom);
  LineToPage(p.left, p.bottom);
  LineToPage(p.left, p.top);
  const int tick = static_cast<int>(kPageHeight * 0.02);
  const int xSpan = p.right - p.left, ySpan = p.bottom - p.top;
  for (double v : MajorPositions(w.xMin, w.xMax, w.xStep, w.xLog, xa.logStart, xSpan)) {
    int x = WorldXToPage(v);
    MoveToPage(x, p.bottom);
    LineToPage(x, p.bottom - tick);
    MoveToPage(x, p.top);
    LineToPage(x, p.top + tick);
  }
  // Half-length marks at 2, 4, 6 and 8, left out when the decades are too many to keep them apart.
  if (w.xLog != 0 && w.xDivisions <= MinorLimit(true)) {
    const long decades = DecadeCount(w.xMin, w.xMax, xSpan);
    for (long i = 0; i <= decades; ++i)
      for (int k : kCoarseMinor) {
        double v = std::floor(w.xMin) + static_cast<double>(i) + kMinorLogs[k];
        // Counting starts at the whole decade at or below the axis, so the first marks may lie
        // before it.
        if (v < w.xMin || v > w.xMax) continue;
        int x = WorldXToPage(v);
        MoveToPage(x, p.bottom);
        LineToPage(x, p.bottom - tick / 2);
        MoveToPage(x, p.top);
        LineToPage(x, p.top + tick / 2);
      }
  }
  // Y marks run horizontally, so their length is converted to keep ytick * scaleX equal to tick *
  // scaleY. With a tick of 20 and scaleX twice scaleY, ytick is 10. The lower bound avoids
  // dividing by a zero scale.
  const int ytick = qv::CheckedInt(tick * Plots().gRender.scaleY / std::max(Plots().gRender.scaleX, 1e-12));
  for (double v : MajorPositions(w.yMin, w.yMax, w.yStep, w.yLog, ya.logStart, ySpan)) {
    int y = WorldYToPage(v);
    MoveToPage(p.left, y);
    LineToPage(p.left + ytick, y);
    MoveToPage(p.right, y);
    LineToPage(p.right - ytick, y);
  }
  if (w.yLog != 0 && w.yDivisions <= MinorLimit(false)) {
    const long decades = DecadeCount(w.yMin, w.yMax, ySpan);
    for (long i = 0; i <= decades; ++i)
      for (int k : kCoarseMinor) {
        double v = std::floor(w.yMin) + static_cast<double>(i) + kMinorLogs[k];
        if (v < w.yMin || v > w.yMax) continue;
        int y = WorldYToPage(v);
        MoveToPage(p.left, y);
        LineToPage(p.left + ytick / 2, y);
        MoveToPage(p.right, y);
        LineToPage(p.right - ytick / 2, y);
      }
  }
}

// The divisor from world values to labelled ones: with 1e-3, position 0.005 is labelled 5. It is
// never 0, as the label code divides by it.
double AxisLabelFactor(const AxisRecord& axis) {
  if (axis.unitMode == kUnitNone || axis.logFlag != 0) return 1.0;
  return axis.unitFactor != 0.0 ? axis.unitFactor : 1.0;
}

int DecimalsNeeded(double value, double step) {
  const double s = std::fabs(step);
  if (s < 0.1 || s >= 10000) return 0;
  auto whole = [s](double v) {
    double f = std::fabs(v - std::trunc(v));
    return f == 0.0 || f >= 0.99999 || f <= 1e-9 * s;
  };
  if (whole(value)) return 0;
  if (whole(10 * value)) return 1;
  if (whole(100 * value)) return 2;
  return 3;
}

// Picks one form and precision for all labels of an axis, judged on the scaled limits and step.
// Values up to 10000 take form 1 with the decimals that the neediest of step, low and high
// requires; very large or very small ones take form 2.
TickFormat TickLabelFormat(const AxisRecord& axis) {
  TickFormat t;
  if (axis.logFlag != 0) {
    // These limits are exponents, so the test covers values from 0.001 to just under 10000.
    t.form = (axis.low >= -3 && axis.high < 4) ? 3 : 2;
    t.precision = 0;
    return t;
  }
  const double f = AxisLabelFactor(axis);
  const double lo = axis.low / f, hi = axis.high / f, st = axis.step / f;
  const double m = std::max(std::fabs(lo), std::fabs(hi));
  if (m > 0.01 && m < 10000) {
    t.form = 0;
    if (std::fabs(st) >= 0.1 && std::fabs(st) < 10000) {
      t.form = 1;
      t.precision = std::max({DecimalsNeeded(st, st), DecimalsNeeded(lo, st), DecimalsNeeded(hi, st)});
    }
  } else {
    t.form = 2;
    t.precision = 2;
  }
  // A step small against the lower limit needs more digits, or neighbouring labels would read
  // alike. For low 1000 and step 0.5 the ratio is 0.0005, which raises the precision from 1 to 2.
  if (std::fabs(lo) > 1e-30 && t.form > 0 && st != 0) {
    double ratio = std::fabs(st / lo);
    if (t.form == 2 && ratio < 0.01) ++t.precision;
    if (ratio < 0.001) ++t.precision;
    if (ratio < 0.0001) ++t.precision;
  }
  return t;
}

std::string AxisCaptionText(const AxisRecord& axis) {
  std::string caption = axis.caption.text;
  if (caption.empty()) return caption;
  if (axis.unitMode == kUnitNone || CaptionNamesUnit(caption)) return caption;
  // The scale goes either here or, when tickSuffixMode is 0, behind the tick numbers through
  // SetTickSuffix. With scale "m" and unit "V" the caption "Voltage" becomes "Voltage  (mV)" here,
  // or "Voltage  (V)" when the ticks carry the "m".
  const bool onCaption = Plots().gGraphInfo.tickSuffixMode != 0;
  std::string scale = onCaption ? axis.unitScale : "";
  if (axis.unitName[0] == '\0' && scale.empty()) return caption;
  return caption + "  (" + scale + axis.unitName + ")";
}

// Returns the labelled positions with their values. minimumDistance is in page units, and 0 labels
// each step.
std::vector<AxisTick> AxisLabelTicks(const AxisRecord& axis, double pageUnitsPerWorld, int minimumDistance) {
  std::vector<AxisTick> out;
  const double low = axis.low, high = axis.high, step = axis.step;
  if (!(step > 0) || !(high > low)) return out;
  // Grows until neighbouring labels are far enough apart: a step of 20 page units with a minimum
  // of 50 gives stride 3, labelling 0, 3, 6 and 9. The cap ends the search for hopelessly small
  // steps.
  int stride = 1;
  if (minimumDistance > 0 && pageUnitsPerWorld > 0) {
    while (stride * step * pageUnitsPerWorld < minimumDistance && stride < 10000) ++stride;
  }
  // No more labels than the axis has page units (the whole page when the
  // scale is not given): a step too small for its range gives none.
  const double steps = (high - low) / step;
  const double pageSpan = pageUnitsPerWorld > 0 ? std::min((high - low) * pageUnitsPerWorld, 1.0 * kPageWidth) : kPageWidth;
  if (!std::isfinite(steps) || !(steps / stride <= std::max(pageSpan, 1.0))) return out;
  const long count = std::lround(steps);
  bool snapped = false;
  for (long i = 0; i <= count + 1; i += stride) {
    double pos = low + i * step;
    // A position up to a tenth of a step beyond the end is taken as the end itself and moved on to
    // it; anything further stops the loop.
    if (pos > high + 0.1 * step) break;
    if (pos > high) pos = high;
    if (axis.logFlag != 0 && axis.logStart > 1 && i > 0 && !snapped) {
      pos = std::floor(pos);
      snapped = true;
      if (pos <= low) continue;
    }
    out.push_back(AxisTickAt(axis, pos));
  }
  return out;
}

AxisTick AxisTickAt(const AxisRecord& axis, double position) {
  AxisTick t;
  t.position = position;
  if (axis.logFlag != 0) {
    t.value = std::pow(10.0, position);
    // logFlag -1 marks an axis of negative values, so position 2 is labelled -100.
    if (axis.logFlag == -1) t.value = -t.value;
  } else {
    const double f = AxisLabelFactor(axis);
    t.value = position / f;
    // Adding steps to a negative low can miss zero by a rounding error: -0.6 + 3 * 0.2 is about
    // 1.1e-16, which should read 0.
    if (std::fabs(t.value) < 1e-9 * std::fabs(axis.step / f)) t.value = 0.0;
  }
  return t;
}

namespace {

// tickSuffix is shared state; both label routines empty it again after their last number.
void SetTickSuffix(const AxisRecord& axis) {
  if (Plots().gGraphInfo.tickSuffixMode == 0 && axis.unitMode != kUnitNone && axis.logFlag == 0)
    CopyField(Plots().gGraphInfo.tickSuffix, axis.unitScale);
  else
    Plots().gGraphInfo.tickSuffix[0] = '\0';
}

}  // namespace

// Labels the axis below the current plot and then draws its caption. An empty range makes units
// infinite, but AxisLabelTicks then returns nothing to place.
void DrawXAxisLabels(const AxisRecord& axis) {
  const int plot = std::clamp(Plots().gGraphInfo.currentPlot, 0, kMaxPlots - 1);
  const PlotRecord& p = Plots().gPlots[plot];
  SetTickSuffix(axis);
  SetTextColourCode(Plots().gGraphInfo.roleColours[kRoleText]);
  TickFormat tf = TickLabelFormat(axis);
  const int cw = CharWidthPage();
  const int ch = CharHeightPage();
  // The spacing to keep between labels, in characters: wider for form 2 and for a logarithmic axis
  // starting inside a decade, slightly wider for a suffix.
  int widths = 4;
  bool wholeDecadeStart = std::fabs(axis.low - std::round(axis.low)) < 1e-9;
  if ((axis.logFlag != 0 && !wholeDecadeStart) || tf.form == 2)
    widths = 9;
  else if (axis.logFlag == 0 && Plots().gGraphInfo.tickSuffix[0] != '\0')
    widths = 5;
  double units = (p.right - p.left) / (axis.high - axis.low);
  int y = p.bottom + qv::CheckedInt(ch * (tf.form == 2 ? 1.4 : 1.2));
  for (const AxisTick& t : AxisLabelTicks(axis, units, widths * cw)) {
    int x = p.left + CoordinateOf((t.position - axis.low) * units + 0.5);
    DrawTickNumber(x, y, t.value, tf.form, tf.precision, 1, 1);
  }
  Plots().gGraphInfo.tickSuffix[0] = '\0';
  DrawXAxisCaption(axis);
}

// Labels the axis to the left of the current plot and, from the widest number drawn, sets where
// the left axis caption goes. Call it before DrawYAxisCaption.
void DrawYAxisLabels(const AxisRecord& axis) {
  const int plot = std::clamp(Plots().gGraphInfo.currentPlot, 0, kMaxPlots - 1);
  const PlotRecord& p = Plots().gPlots[plot];
  SetTickSuffix(axis);
  SetTextColourCode(Plots().gGraphInfo.roleColours[kRoleText]);
  TickFormat tf = TickLabelFormat(axis);
  const int cw = CharWidthPage();
  const int ch = CharHeightPage();
  double units = (p.bottom - p.top) / (axis.high - axis.low);
  std::vector<AxisTick> ticks = AxisLabelTicks(axis, units, 0);
  // Ticks too close for a label each: the two limits are labelled, whether
  // or not they fall on a step.
  if (axis.step * units < 2 * ch && ticks.size() > 2) ticks = {AxisTickAt(axis, axis.low), AxisTickAt(axis, axis.high)};
  int x = p.left - cw / 2;
  int widest = 0;
  // Stacked plots: the end labels next to a neighbouring plot move inside
  // their own plot's height, so they do not print over the neighbour's.
  bool plotAbove = false, plotBelow = false;
  for (int q = 0; q < Plots().gGraphInfo.plotCount && q < kMaxPlots; ++q) {
    const PlotRecord& o = Plots().gPlots[q];
    // Plots side by side share no horizontal extent and do not matter here.
    if (q == plot || o.right <= p.left || o.left >= p.right) continue;
    if (o.bottom <= p.top && p.top - o.bottom < 2 * ch) plotAbove = true;
    if (o.top >= p.bottom && o.top - p.bottom < 2 * ch) plotBelow = true;
  }
  for (const AxisTick& t : ticks) {
    int y = p.bottom - CoordinateOf((t.position - axis.low) * units + 0.5);
    int vertical = 1;
    if (plotAbove && y - p.top < ch / 2) {
      vertical = 2;  // hanging below the top end
    } else if (plotBelow && p.bottom - y < ch / 2) {
      vertical = 0;  // standing on the bottom end
    } else {
      // Ordinary labels move down by a quarter of a character to sit level with their tick.
      y += ch / 4;
    }
    widest = std::max(widest, DrawTickNumber(x, y, t.value, tf.form, tf.precision, 2, vertical));
  }
  Plots().gGraphInfo.tickSuffix[0] = '\0';
  // Stored in the left axis of the plot itself, since the axis parameter is constant.
  Plots().gPlots[plot].leftAxis.caption.x = x - widest - 3 * cw;
}

void DrawXAxisCaption(const AxisRecord& axis) {
  const int plot = std::clamp(Plots().gGraphInfo.currentPlot, 0, kMaxPlots - 1);
  const PlotRecord& p = Plots().gPlots[plot];
  std::string text = AxisCaptionText(axis);
  if (text.empty() || !axis.caption.shown) return;
  SetTextColourCode(Plots().gGraphInfo.roleColours[kRoleText]);
  SetTextAlignment(1, 1);
  DrawTextAt((p.left + p.right) / 2, p.bottom + 3 * CharHeightPage(), text);
}

void DrawYAxisCaption(const AxisRecord& axis) {
  const int plot = std::clamp(Plots().gGraphInfo.currentPlot, 0, kMaxPlots - 1);
  const PlotRecord& p = Plots().gPlots[plot];
  std::string text = AxisCaptionText(axis);
  if (text.empty() || !axis.caption.shown) return;
  // A caption x of 0 means no position is set, so a fixed distance of 8 characters is used.
  int x = axis.caption.x != 0 ? axis.caption.x : p.left - 8 * CharWidthPage();
  // Keeps the turned text at least one character height from the page's left edge.
  x = std::max(x, CharHeightPage());
  SetTextColourCode(Plots().gGraphInfo.roleColours[kRoleText]);
  SetFontVertical(true);
  // Turned text: centred along the axis, its base line towards the plot.
  SetTextAlignment(1, 0);
  DrawTextAt(x, (p.top + p.bottom) / 2, text);
  // Font direction and alignment outlast this call, so both are set back for the text drawn next.
  SetFontVertical(false);
  SetTextAlignment(0, 1);
}

}  // namespace qv::viewer
