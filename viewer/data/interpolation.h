// Linear interpolation, resampling and slopes of sampled curves.
//
// Curves are plain arrays with rising X values. InterpolateAt remembers where
// its last search ended, so a sweep of rising query points costs amortised
// constant time per point; a caller that starts a new sweep resets it first.
#pragma once

namespace qv::viewer {

// The slope of a vertical segment (equal X, different Y).
inline constexpr double kVerticalSlope = 1e29;

double InterpolateLinear(double x1, double y1, double x2, double y2, double x);

void ResetInterpolationIndex();
// Y at x on the curve (X, Y) of count points, extrapolated along the first or
// last segment outside the curve.
double InterpolateAt(double x, const double* X, const double* Y, long count);

// Resamples the curve of n points onto m points from start to end (the whole
// X range when start is not below end) with the given step (<= 0: evenly
// spread). Returns 1, or 0 when m <= 0 or n <= 0.
int ResampleVector(long n, const double* X, const double* Y, double start, double end,
                   double step, long m, double* Xout, double* Yout);

// Slope at every point: the mean of the segments on either side, the one
// segment at the ends, kVerticalSlope where either segment is vertical.
void ComputeSlope(const double* X, const double* Y, double* S, long n);

}  // namespace qv::viewer
