// Where a cursor goes on the points of its trace: the search rules of the
// positioning modes (a fixed X or Y, extremes, peaks and troughs, the
// steepest segment, the RMS and mean levels) as plain functions over the
// visible part of a curve, so each rule can be checked on a few points.
#pragma once

#include <optional>
#include <span>

namespace qv::viewer {

enum CursorMode : int {
  kCursorFree = -1,
  kCursorTrack = 0,
  kCursorFixX = 1,
  kCursorFixY = 2,
  kCursorMaximum = 3,
  kCursorMinimum = 4,
  kCursorPeak = 5,
  kCursorTrough = 6,
  kCursorMaxSlope = 7,
  kCursorRms = 8,
  kCursorMean = 9,
};

// The visible points of a curve: first and last index inside [first, last].
struct CursorSpan {
  std::span<const double> x;
  std::span<const double> y;
  int first = 0;
  int last = -1;
};

// The visible part of a curve in the window xLow..xHigh, yLow..yHigh: the
// first point inside both (within a millionth of each span) and the last
// point whose X does not pass the right edge; first > last when none.
CursorSpan VisibleSpan(std::span<const double> x, std::span<const double> y, double xLow, double xHigh,
                       double yLow, double yHigh);

// A point found by a search, with the values there (interpolated for the
// fixed modes).
struct CursorHit {
  int point = -1;
  double x = 0.0;
  double y = 0.0;
};

// Fixed X (byY false) or fixed Y: the first segment [i, i+1] enclosing the
// value, searched from `from` in the direction (0: from the first point),
// wrapping within the span. direction > 0 starts after `from`, < 0 before.
std::optional<CursorHit> FindCursorValue(const CursorSpan& s, double value, bool byY, int from, int direction);
// The largest or smallest Y (single precision, the first wins ties).
CursorHit FindCursorExtreme(const CursorSpan& s, bool maximum);
// The next peak or trough from `from` in the direction (0: from the first
// point forward), wrapping; the extreme when there is none.
CursorHit FindCursorTurn(const CursorSpan& s, bool peak, int from, int direction);
// The first point of the steepest segment.
CursorHit FindCursorMaxSlope(const CursorSpan& s);
// The RMS or mean level of the span; none when its X span is 0.
std::optional<double> CursorLevel(const CursorSpan& s, bool rms);

}  // namespace qv::viewer
