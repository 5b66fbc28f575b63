// The measurements on the points of one run: plain functions over X and Y
// arrays cut to their common length, so every rule can be checked on a few
// hand-made points. A result without a value (nothing in the window, no
// crossing found) is an empty optional.
//
// A crossing of level L between points i-1 and i is rising when
// Y[i-1] <= L <= Y[i] and falling when Y[i-1] >= L >= Y[i] (ends
// inclusive); its X is X interpolated linearly over Y at L.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace qv::viewer {

// x inside [minimum, maximum]; an unset end (9.99e299) does not limit.
bool InMeasureWindow(double minimum, double maximum, double x);
// Relative values: (v - min) / (max - min), all 0 when the span is below
// 1e-29.
void NormalizeValues(double* values, std::size_t count);
// Offset values: the minimum subtracted (sign >= 0) or the maximum (sign < 0).
void OffsetValues(double* values, std::size_t count, int sign);

struct MeasureCurve {
  const double* x = nullptr;
  const double* y = nullptr;
  std::size_t n = 0;
};

// The trapezoid area over the points in the window; 0 with fewer than two.
double MeasureAreaOf(const MeasureCurve& c, double minimum, double maximum);
// Area / X span of the points in the window (a single point: its Y, |Y| for
// RMS); no value when no point lies in the window.
std::optional<double> MeasureMeanOf(const MeasureCurve& c, double minimum, double maximum);
std::optional<double> MeasureRmsOf(const MeasureCurve& c, double minimum, double maximum);
// The extreme Y in the window (the first of equal ones), or its X.
std::optional<double> MeasureExtremeOf(const MeasureCurve& c, double minimum, double maximum, bool maximumSought,
                                       bool xPosition);
// Y at xValue: the first interpolated Y inside the accept range.
std::optional<double> MeasureValueOf(const MeasureCurve& c, double xValue, double acceptMin, double acceptMax);
// Y at x2 minus Y at x1.
std::optional<double> MeasureDeltaOf(const MeasureCurve& c, double x1, double x2);

struct DelayRequest {
  const double* y2 = nullptr;  // the second waveform, on the first one's X
  double level1 = 0.0;
  double level2 = 0.0;
  int edge1 = 0;  // 0 any, 1 rising, -1 falling
  int edge2 = 0;
  double minimum = 9.99e299;
  double maximum = 9.99e299;
  // The same waveform and level: the second crossing is sought after the
  // interval of the first.
  bool sameCrossing = false;
};
std::optional<double> MeasureDelayOf(const MeasureCurve& c, const DelayRequest& r);

struct FreqResult {
  bool flat = false;  // no level given and the curve has no span
  std::optional<double> value;
};
// level unset: the midpoint of the Y range in the window.
FreqResult MeasureFreqOf(const MeasureCurve& c, double level, double minimum, double maximum);
// levelMode 0 auto, 1 high pulse, 2 low pulse.
std::optional<double> MeasureWidthOf(const MeasureCurve& c, double level, int levelMode, double minimum,
                                     double maximum);

}  // namespace qv::viewer
