/*
 * Measures one curve given as parallel X and Y arrays, each function walking the points in index
 * order and looking at neighbouring pairs. The area, mean and RMS share one trapezoid sum, while
 * the delay, frequency and width share the inclusive crossing tests and the interpolation of X at
 * a level. No state is kept between calls, and only the normalizing and offset functions write to
 * the caller's array. A search without a result returns an empty optional, so the caller can tell
 * it from a measured 0.
 */
#include "viewer/data/measure_algorithms.h"

#include <algorithm>
#include <cmath>

#include "viewer/data/interpolation.h"
#include "viewer/data/measure_settings.h"

namespace qv::viewer {

namespace {

// Anything at or above the unset marker counts as not given, so a limit or level need not equal it
// exactly.
bool Set(double v) { return v < kMeasureUnset; }

// The extremes start from here, not from the unset value, so values beyond
// it are never found.
constexpr double kExtremeStart = 9.99e29;

// With both ends inclusive, a flat pair lying on the level is rising and falling at once.
bool Rising(double y0, double y1, double level) { return y0 <= level && level <= y1; }
bool Falling(double y0, double y1, double level) { return y0 >= level && level >= y1; }

// X where Y passes level between points i-1 and i.
double CrossingX(const double* x, const double* y, std::size_t i, double level) {
  // X and Y change places in the call, because X is wanted at a known Y: Y going 0 to 2 over X 10
  // to 20 passes level 1 at 15. i must be at least 1.
  return InterpolateLinear(y[i - 1], x[i - 1], y[i], x[i], level);
}

// A crossing of the edge asked for (0 any: falling tried first).
bool EdgeCrossing(const double* x, const double* y, std::size_t i, double level, int edge, double* at) {
  const bool found = (edge <= 0 && Falling(y[i - 1], y[i], level)) || (edge >= 0 && Rising(y[i - 1], y[i], level));
  // Without a crossing the target keeps its earlier value, so callers must test the result first.
  if (found) *at = CrossingX(x, y, i, level);
  return found;
}

struct Trapezoid {
  std::size_t points = 0;
  double integral = 0.0;
  double firstX = 0.0;
  double lastX = 0.0;
  double firstY = 0.0;
};

Trapezoid TrapezoidIn(const MeasureCurve& c, double minimum, double maximum, bool squared) {
  Trapezoid t;
  std::size_t previous = 0;
  for (std::size_t i = 0; i < c.n; ++i) {
    if (!InMeasureWindow(minimum, maximum, c.x[i])) continue;
    if (t.points == 0) {
      t.firstX = c.x[i];
      t.firstY = c.y[i];
    } else {
      // The samples are squared before the trapezoid is formed: Y 0 then 2 over one X unit adds (0
      // + 4) / 2 = 2.
      const double a = squared ? c.y[previous] * c.y[previous] : c.y[previous];
      const double b = squared ? c.y[i] * c.y[i] : c.y[i];
      // The pair is the last two points inside the window, so nothing is added for the stretch
      // between a limit and the nearest point. X running backwards subtracts area.
      t.integral += (a + b) / 2 * (c.x[i] - c.x[previous]);
    }
    t.lastX = c.x[i];
    previous = i;
    ++t.points;
  }
  return t;
}

}  // namespace

bool InMeasureWindow(double minimum, double maximum, double x) {
  if (Set(minimum) && x < minimum) return false;
  if (Set(maximum) && x > maximum) return false;
  return true;
}

void NormalizeValues(double* values, std::size_t count) {
  if (count == 0) return;
  const auto [lo, hi] = std::minmax_element(values, values + count);
  // Both numbers are copied out before the loop, since lo and hi point into the array being
  // overwritten. Values 2, 4, 6 become 0, 0.5, 1.
  const double min = *lo, span = *hi - *lo;
  for (std::size_t i = 0; i < count; ++i) values[i] = span < 1e-29 ? 0.0 : (values[i] - min) / span;
}

void OffsetValues(double* values, std::size_t count, int sign) {
  if (count == 0) return;
  // Held as a copy, because the loop changes the very element it came from. With a negative sign,
  // 1 and 3 become -2 and 0.
  const double base = sign < 0 ? *std::max_element(values, values + count) : *std::min_element(values, values + count);
  for (std::size_t i = 0; i < count; ++i) values[i] -= base;
}

double MeasureAreaOf(const MeasureCurve& c, double minimum, double maximum) {
  return TrapezoidIn(c, minimum, maximum, false).integral;
}

std::optional<double> MeasureMeanOf(const MeasureCurve& c, double minimum, double maximum) {
  const Trapezoid t = TrapezoidIn(c, minimum, maximum, false);
  if (t.points == 0) return std::nullopt;
  // A zero X span, as with a single point, would divide by zero below.
  if (t.lastX == t.firstX) return t.firstY;
  return t.integral / (t.lastX - t.firstX);
}

std::optional<double> MeasureRmsOf(const MeasureCurve& c, double minimum, double maximum) {
  const Trapezoid t = TrapezoidIn(c, minimum, maximum, true);
  if (t.points == 0) return std::nullopt;
  // firstY is stored unsquared even for the squared sum, so its absolute value is already the RMS
  // of one point.
  if (t.lastX == t.firstX) return std::fabs(t.firstY);
  return std::sqrt(t.integral / (t.lastX - t.firstX));
}

std::optional<double> MeasureExtremeOf(const MeasureCurve& c, double minimum, double maximum, bool maximumSought,
                                       bool xPosition) {
  double best = maximumSought ? -kExtremeStart : kExtremeStart;
  // The index c.n means nothing found yet; it remains when the window is empty or no value beats
  // the starting extreme.
  std::size_t at = c.n;
  for (std::size_t i = 0; i < c.n; ++i) {
    if (!InMeasureWindow(minimum, maximum, c.x[i])) continue;
    if (maximumSought ? c.y[i] > best : c.y[i] < best) {
      best = c.y[i];
      at = i;
    }
  }
  if (at == c.n) return std::nullopt;
  return xPosition ? c.x[at] : best;
}

std::optional<double> MeasureValueOf(const MeasureCurve& c, double xValue, double acceptMin, double acceptMax) {
  // One point forms no interval to interpolate in, so X must match exactly.
  if (c.n == 1) {
    if (c.x[0] == xValue && InMeasureWindow(acceptMin, acceptMax, c.y[0])) return c.y[0];
    return std::nullopt;
  }
  for (std::size_t i = 1; i < c.n; ++i) {
    if (!Rising(c.x[i - 1], c.x[i], xValue) && !Falling(c.x[i - 1], c.x[i], xValue)) continue;
    const double y = InterpolateLinear(c.x[i - 1], c.y[i - 1], c.x[i], c.y[i], xValue);
    // A Y outside the accept range does not end the search: where X runs back over xValue, a later
    // interval may still give an accepted one.
    if (InMeasureWindow(acceptMin, acceptMax, y)) return y;
  }
  return std::nullopt;
}

std::optional<double> MeasureDeltaOf(const MeasureCurve& c, double x1, double x2) {
  std::optional<double> y1, y2;
  for (std::size_t i = 1; i < c.n; ++i) {
    // Each X keeps its first match, in either order or in the same interval. If one lies outside
    // the curve, there is no result.
    const auto holds = [&](double x) { return Rising(c.x[i - 1], c.x[i], x) || Falling(c.x[i - 1], c.x[i], x); };
    if (!y1 && holds(x1)) y1 = InterpolateLinear(c.x[i - 1], c.y[i - 1], c.x[i], c.y[i], x1);
    if (!y2 && holds(x2)) y2 = InterpolateLinear(c.x[i - 1], c.y[i - 1], c.x[i], c.y[i], x2);
    if (y1 && y2) return *y2 - *y1;
  }
  return std::nullopt;
}

std::optional<double> MeasureDelayOf(const MeasureCurve& c, const DelayRequest& r) {
  bool haveFirst = false;
  bool haveSecond = false;
  double t1 = 0.0, t2 = 0.0;
  for (std::size_t i = 1; i < c.n; ++i) {
    if (!InMeasureWindow(r.minimum, r.maximum, c.x[i])) continue;
    bool firstHere = false;
    if (!haveFirst) {
      haveFirst = firstHere = EdgeCrossing(c.x, c.y, i, r.level1, r.edge1, &t1);
    }
    // The second crossing may share the first one's interval, except for the same waveform and
    // level, where that interval could return the first crossing again as a delay of 0.
    if (!haveFirst || haveSecond || (firstHere && r.sameCrossing)) continue;
    haveSecond = EdgeCrossing(c.x, r.y2, i, r.level2, r.edge2, &t2);
    if (!haveSecond) continue;
    if (t2 - t1 >= 0) return t2 - t1;
    // Within a shared interval the second crossing can come before the first, say 3.2 against 3.6.
    // It is dropped and the search goes on with t1 unchanged.
    haveSecond = false;
  }
  return std::nullopt;
}

FreqResult MeasureFreqOf(const MeasureCurve& c, double level, double minimum, double maximum) {
  FreqResult result;
  if (c.n < 2) return result;
  if (!Set(level)) {
    double lo = kExtremeStart, hi = -kExtremeStart;
    for (std::size_t i = 0; i < c.n; ++i) {
      if (!InMeasureWindow(minimum, maximum, c.x[i])) continue;
      lo = std::min(lo, c.y[i]);
      hi = std::max(hi, c.y[i]);
    }
    // An empty window also ends here as flat: lo and hi still hold their starting values, so the
    // difference is negative.
    if (hi - lo < 1e-30) {
      result.flat = true;
      return result;
    }
    level = (lo + hi) / 2;
  }
  bool started = false;
  double start = 0.0;
  double last = 0.0;
  int halves = 0;
  int periods = 0;
  double sum = 0.0;
  for (std::size_t i = 1; i < c.n; ++i) {
    if (!InMeasureWindow(minimum, maximum, c.x[i])) continue;
    if (!Rising(c.y[i - 1], c.y[i], level) && !Falling(c.y[i - 1], c.y[i], level)) continue;
    const double t = CrossingX(c.x, c.y, i, level);
    if (!started) {
      started = true;
      start = last = t;
      continue;
    }
    // A sample lying exactly on the level ends one interval and starts the
    // next: it is one crossing, not two.
    if (t <= start || t <= last) continue;
    last = t;
    // Two crossings after the start complete a period. Crossings at 1, 2, 3, 4, 5 give two periods
    // with a sum of 4, hence 0.5; a trailing half period is not counted.
    if (++halves % 2 != 0) continue;
    ++periods;
    sum += t - start;
    start = t;
  }
  if (periods > 0 && sum > 0) result.value = periods / sum;
  return result;
}

std::optional<double> MeasureWidthOf(const MeasureCurve& c, double level, int levelMode, double minimum,
                                     double maximum) {
  if (c.n < 2) return std::nullopt;
  // 1 waits for a rising start and a falling end, -1 for the reverse, and 0 lets the curve decide
  // below.
  int polarity = levelMode == kLevelHigh ? 1 : levelMode == kLevelLow ? -1 : 0;
  bool haveStart = false;
  double start = 0.0;
  std::size_t startInterval = 0;
  if (polarity == 0) {
    std::size_t first = c.n;
    for (std::size_t i = 0; i < c.n && polarity == 0; ++i) {
      if (!InMeasureWindow(minimum, maximum, c.x[i])) continue;
      if (first == c.n) first = i;
      // The first point off the level decides: from below, the next crossing must rise, so a high
      // pulse follows.
      if (c.y[i] < level) polarity = 1;
      if (c.y[i] > level) polarity = -1;
    }
    if (polarity == 0) return std::nullopt;
    // A curve that begins on the level starts its pulse there.
    if (first < c.n && c.y[first] == level) {
      haveStart = true;
      start = c.x[first];
      // The pulse is already running, so the side the curve leaves to is the pulse itself. With
      // level 1, Y 1, 0, 2 at X 0, 1, 2 is a low pulse ending at 1.5, width 1.5.
      polarity = -polarity;
    }
  }
  const double* x = c.x;
  const double* y = c.y;
  for (std::size_t i = 1; i < c.n; ++i) {
    if (!InMeasureWindow(minimum, maximum, x[i])) continue;
    if (!haveStart) {
      if (polarity > 0 ? Rising(y[i - 1], y[i], level) : Falling(y[i - 1], y[i], level)) {
        haveStart = true;
        start = CrossingX(x, y, i, level);
        startInterval = i;
      }
      continue;
    }
    // The end is sought after the starting interval. A start set before the loop leaves
    // startInterval at 0, so no interval is skipped.
    if (i == startInterval) continue;
    if (polarity > 0 ? Falling(y[i - 1], y[i], level) : Rising(y[i - 1], y[i], level)) {
      const double end = CrossingX(x, y, i, level);
      // A peak just touching the level, Y 0, 1, 0 at level 1, starts and ends at the same X; such
      // a zero width is passed over.
      if (end > start) return end - start;
    }
  }
  return std::nullopt;
}

}  // namespace qv::viewer
