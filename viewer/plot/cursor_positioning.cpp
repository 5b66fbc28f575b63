/*
 * Finds where a cursor belongs on a curve, working only on the spans and indices it is given and
 * keeping no state. VisibleSpan comes first and yields the index range that the searches stay
 * within. Each search then returns a point index with its coordinates, and CursorLevel returns a Y
 * level that can in turn be looked up with FindCursorValue.
 */
#include "viewer/plot/cursor_positioning.h"

#include <algorithm>
#include <cmath>

#include "viewer/data/interpolation.h"

namespace qv::viewer {

namespace {

int Count(const CursorSpan& s) { return s.last - s.first + 1; }

// The index k steps from i within the span, wrapping.
int Step(const CursorSpan& s, int i, int k) {
  // The span must not be empty, as n is the divisor. For a span 2..6, one step back from 2 gives r
  // = -1, then 4, so index 6.
  const int n = Count(s);
  int r = (i - s.first + k) % n;
  if (r < 0) r += n;
  return s.first + r;
}

// Both orders are tested, so rising and falling segments count alike, ends included.
bool Encloses(double a, double b, double v) { return (a <= v && v <= b) || (b <= v && v <= a); }

}  // namespace

CursorSpan VisibleSpan(std::span<const double> x, std::span<const double> y, double xLow, double xHigh,
                       double yLow, double yHigh) {
  CursorSpan s{x, y, 0, -1};
  const int n = static_cast<int>(std::min(x.size(), y.size()));
  const double ex = std::fabs(xHigh - xLow) * 1e-6;
  const double ey = std::fabs(yHigh - yLow) * 1e-6;
  int first = -1;
  for (int i = 0; i < n && first < 0; ++i) {
    if (x[i] >= xLow - ex && x[i] <= xHigh + ex && y[i] >= yLow - ey && y[i] <= yHigh + ey) first = i;
  }
  if (first < 0) return s;
  int last = first;
  // The scan does not stop at the first point past the right edge, and Y is not tested, so points
  // between first and last can lie outside the window.
  for (int i = first; i < n; ++i) {
    if (x[i] <= xHigh + ex) last = i;
  }
  s.first = first;
  s.last = last;
  return s;
}

std::optional<CursorHit> FindCursorValue(const CursorSpan& s, double value, bool byY, int from, int direction) {
  if (Count(s) < 2) return std::nullopt;
  const std::span<const double> a = byY ? s.y : s.x;
  const std::span<const double> b = byY ? s.x : s.y;
  const int segments = Count(s) - 1;
  // The segment to look at first: after the current point going right,
  // before it going left.
  int start = s.first;
  if (direction > 0) start = from + 1;
  if (direction < 0) start = from - 1;
  for (int k = 0; k < segments; ++k) {
    int i = direction < 0 ? start - k : start + k;
    // Wrap within the segments first..last-1.
    int r = (i - s.first) % segments;
    // The remainder of a negative number is negative in C++. With span 2..6 there are 4 segments;
    // going left from 2 gives start 1, r = -1, then 3, so the search begins at segment 5.
    if (r < 0) r += segments;
    i = s.first + r;
    if (!Encloses(a[i], a[i + 1], value)) continue;
    // For points (0,0) and (1,10) and a fixed Y of 4 the hit is point 0 with x 0.4 and y 4.
    const double other = InterpolateLinear(a[i], b[i], a[i + 1], b[i + 1], value);
    CursorHit hit{i, byY ? other : value, byY ? value : other};
    return hit;
  }
  return std::nullopt;
}

CursorHit FindCursorExtreme(const CursorSpan& s, bool maximum) {
  CursorHit hit;
  if (Count(s) < 1) return hit;
  float best = static_cast<float>(s.y[s.first]);
  hit.point = s.first;
  for (int i = s.first + 1; i <= s.last; ++i) {
    const float v = static_cast<float>(s.y[i]);
    if (maximum ? v > best : v < best) {
      best = v;
      hit.point = i;
    }
  }
  hit.x = s.x[hit.point];
  hit.y = s.y[hit.point];
  return hit;
}

CursorHit FindCursorTurn(const CursorSpan& s, bool peak, int from, int direction) {
  const int n = Count(s);
  const int walk = direction < 0 ? -1 : 1;
  // Starting one step outside the span makes the first step of the walk land on an end point.
  const int start = direction == 0 || from < s.first || from > s.last ? s.first - walk : from;
  const std::span<const double> y = s.y;
  // A turn needs a neighbour on either side inside the span; the walk wraps
  // from one end to the other.
  for (int k = 1; k <= n; ++k) {
    const int a = Step(s, start, walk * k);
    if (a == s.first || a == s.last) continue;
    const double in = y[a] - y[a - 1];
    const double out = y[a + 1] - y[a];
    // Both slopes must be strictly nonzero, so a flat top such as 1, 2, 2, 1 is not a peak.
    if (peak ? (in > 0 && out < 0) : (in < 0 && out > 0)) return CursorHit{a, s.x[a], y[a]};
  }
  return FindCursorExtreme(s, peak);
}

CursorHit FindCursorMaxSlope(const CursorSpan& s) {
  CursorHit hit;
  if (Count(s) < 1) return hit;
  hit.point = s.first;
  // Any slope beats -1, so a flat trace yields its first point.
  float best = -1.0f;
  for (int i = s.first; i < s.last; ++i) {
    const double dx = s.x[i + 1] - s.x[i];
    // A vertical segment counts as slope 1e30, which avoids dividing by zero and outranks ordinary
    // slopes.
    const float slope = std::fabs(dx) < 1e-30 ? 1e30f : static_cast<float>(std::fabs((s.y[i + 1] - s.y[i]) / dx));
    if (slope > best) {
      best = slope;
      hit.point = i;
    }
  }
  hit.x = s.x[hit.point];
  hit.y = s.y[hit.point];
  return hit;
}

std::optional<double> CursorLevel(const CursorSpan& s, bool rms) {
  if (Count(s) < 2) return std::nullopt;
  const std::span<const double> x = s.x;
  const std::span<const double> y = s.y;
  const double span = x[s.last] - x[s.first];
  if (span == 0) return std::nullopt;
  double sum = 0;
  for (int i = s.first + 1; i <= s.last; ++i) {
    const double a = rms ? y[i - 1] * y[i - 1] : y[i - 1];
    const double b = rms ? y[i] * y[i] : y[i];
    // Trapezoid rule; for RMS the squares are averaged, not the values. Y going from 0 to 2 over X
    // 0..1 gives a mean of 1 and an RMS of sqrt(4 / 2), about 1.414. With falling X both sum and
    // span are negative and the signs cancel.
    sum += (a + b) / 2 * (x[i] - x[i - 1]);
  }
  const double level = sum / span;
  return rms ? std::sqrt(std::fabs(level)) : level;
}

}  // namespace qv::viewer
