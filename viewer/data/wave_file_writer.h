// Writing a curve as an audio wave file: 8-bit mono PCM, the curve
// resampled at the wave sample rate and scaled so that its largest
// deviation from its mean fills the byte range.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv::viewer {

// The X range a curve is written over.
struct WaveSpan {
  double start = 0.0;
  double end = 0.0;
  double Length() const { return end - start; }
};

// The whole curve from its first to its last X; when the X axis has limits
// of the user's, only the part of the curve inside them. A curve that does
// not start at 0 lasts from its first X, not from 0.
WaveSpan CurveWaveSpan(double firstX, double lastX, bool axisLimited, double axisMin, double axisMax);

// Samples for a span at rate samples per second: the length times the rate
// plus one, truncated (0 for an empty or reversed span).
long WaveSampleCount(const WaveSpan& span, int rate);

// The unsigned bytes of the samples: the mean becomes 127 and the largest
// deviation 255 or 0; a constant curve is all 127.
std::vector<std::uint8_t> WaveSampleBytes(const std::vector<double>& samples);

// Writes bytes as a mono 8-bit PCM wave file at rate samples per second.
// False after a warning box ("Cannot open output wavefile", "Cannot write
// output wavefile").
bool WriteWaveBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, int rate);

// Resamples the curve (X, Y) of n points onto count equidistant points over
// the span and writes them with WriteWaveBytes. False after a warning box
// ("Error interpolating trace data" or a writing failure).
bool WriteCurveWaveFile(const std::string& path, const double* X, const double* Y, long n, const WaveSpan& span,
                        long count, int rate);

}  // namespace qv::viewer
