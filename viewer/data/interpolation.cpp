/*
 * Evaluates sampled curves between their points, resamples them and takes slopes. The search
 * position lives in the shared viewer state: ResampleVector resets it before its sweep, and
 * InterpolateAt moves it on with the queries.
 */
#include "viewer/data/interpolation.h"

#include <cmath>

#include "viewer/data/viewer_data_state.h"

namespace qv::viewer {

namespace {
double SegmentSlope(const double* X, const double* Y, long i) {
  const double dx = X[i + 1] - X[i];
  if (dx == 0.0) return Y[i + 1] != Y[i] ? kVerticalSlope : 0.0;
  return (Y[i + 1] - Y[i]) / dx;
}
}  // namespace

double InterpolateLinear(double x1, double y1, double x2, double y2, double x) {
  if (std::fabs(x1 - x) < 1e-50) return y1;
  if (std::fabs(x2 - x) < 1e-50) return y2;
  // Ends that coincide in X have no usable slope, so the later Y is taken instead of dividing by
  // zero.
  if (std::fabs(x2 - x1) < 1e-50) return y2;
  const double h = (y2 - y1) / (x2 - x1);
  return y1 - x1 * h + x * h;
}

void ResetInterpolationIndex() { Data().gInterpolationIndex = 0; }

double InterpolateAt(double x, const double* X, const double* Y, long count) {
  if (count <= 0) return 0.0;
  long& index = Data().gInterpolationIndex;
  long a = index;
  if (a < 0 || a >= count) a = 0;
  if (x == X[a]) {
    index = a;
    return Y[a];
  }
  // A segment needs two points; without this exit the code below would read X[1].
  if (count == 1) {
    index = 0;
    return Y[0];
  }
  // A query just behind the remembered point steps back one; farther back it rescans from the
  // start, as the loop only moves forward.
  if (x < X[a]) {
    if (a > 0 && x >= X[a - 1]) {
      --a;
    } else {
      a = 0;
    }
  }
  double y = 0.0;
  for (;; ++a) {
    if (x == X[a]) {
      y = Y[a];
      break;
    }
    // With X = 0, 1, 3 and x = 2 the scan stops at a = 2 and uses points 1 and 2; below X[0] it
    // uses points 0 and 1.
    if (x < X[a] || a == count - 1) {
      const long lo = a > 0 ? a - 1 : 0;
      const long hi = a > 0 ? a : 1;
      y = InterpolateLinear(X[lo], Y[lo], X[hi], Y[hi], x);
      break;
    }
  }
  index = a < count - 1 ? a : count - 1;
  return y;
}

int ResampleVector(long n, const double* X, const double* Y, double start, double end,
                   double step, long m, double* Xout, double* Yout) {
  if (m <= 0 || n <= 0) return 0;
  if (m == 1) {
    Xout[0] = X[0];
    Yout[0] = Y[0];
    return 1;
  }
  if (X[0] == X[n - 1]) {
    // A curve without X extent: every output point sits at that X. The
    // values are taken point by point while the input lasts and then repeat
    // its last value, so a short input is never read past its end.
    for (long i = 0; i < m; ++i) {
      Xout[i] = X[0];
      Yout[i] = Y[i < n ? i : n - 1];
    }
    return 1;
  }
  const double lo = X[0] < X[n - 1] ? X[0] : X[n - 1];
  const double hi = X[0] < X[n - 1] ? X[n - 1] : X[0];
  double first = lo;
  double last = hi;
  if (start < end) {
    first = start;
    last = end;
  }
  // m points span m - 1 steps: 0 to 10 with m = 5 gives 2.5.
  if (step <= 0.0) step = std::fabs(last - first) / static_cast<double>(m - 1);
  ResetInterpolationIndex();
  double x = first;
  for (long i = 0; i < m; ++i) {
    Xout[i] = x;
    Yout[i] = InterpolateAt(x, X, Y, n);
    x += step;
  }
  return 1;
}

void ComputeSlope(const double* X, const double* Y, double* S, long n) {
  if (n <= 1) {
    if (n == 1) S[0] = 0.0;
    return;
  }
  double previous = SegmentSlope(X, Y, 0);
  S[0] = previous;
  for (long i = 1; i <= n - 2; ++i) {
    const double next = SegmentSlope(X, Y, i);
    // The marker is passed on whole, since averaging would make it unrecognisable; ordinary slopes
    // 2 and 0 give 1.
    S[i] = (previous == kVerticalSlope || next == kVerticalSlope) ? kVerticalSlope : (previous + next) / 2.0;
    previous = next;
  }
  S[n - 1] = previous;
}

}  // namespace qv::viewer
