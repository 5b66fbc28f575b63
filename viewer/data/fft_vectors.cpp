/*
 * Turns a sampled real curve into a stored frequency axis and complex spectrum. Samples and X
 * values are read from the store, cut to the window, interpolated onto a power-of-two grid, passed
 * through FftReal and scaled by the point count. The FREQ vector is stored first because the
 * spectrum refers to it as its X vector. MakeFftPartVectors runs this over a whole transient
 * vector and derives magnitude and angle vectors from the result.
 */
#include "viewer/data/fft_vectors.h"

#include <new>
#include <string>
#include <vector>

#include "viewer/data/complex_parts.h"
#include "viewer/data/data_store.h"
#include "viewer/data/expr_scanner.h"
#include "viewer/data/fft.h"
#include "viewer/data/interpolation.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_memory.h"

namespace qv::viewer {

DataVector* ComputeFftVector(DataVector* vector, int dataClass, double windowStart, double windowEnd) {
  if (!vector || vector->complexFlag || !vector->xVector) return nullptr;
  std::vector<double> y, x;
  try {
    if (ReadDataVector(vector, &y) <= 0 || ReadDataVector(vector->xVector, &x) <= 0) return nullptr;
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory(0);
    return nullptr;
  }
  // Vectors of unequal length are cut to the shorter, so every index used has both an X and a Y.
  const long count = static_cast<long>(std::min(y.size(), x.size()));

  long first = 0;
  long last = count - 1;
  double shift = 0.0;
  if (windowEnd > windowStart) {
    for (first = 0; first < count && x[first] < windowStart; ++first) {
    }
    // A window that starts beyond the last point falls back to the curve's first point.
    if (first == count) first = 0;
    for (last = first; last < count && x[last] <= windowEnd; ++last) {
    }
    // The search stops on the first point past windowEnd, and that point stays in the range: X =
    // 0, 1, 2, 3 with window 0.5 to 1.5 keeps indices 1 and 2.
    if (last == count) last = count - 1;
    shift = x[first];  // the window's times start at 0
  }
  const long kept = last - first + 1;
  const long n = FftSizeForCount(kept, Data().gFftMaxSampleSizeN2);
  // The extent is divided by n, not n - 1, so the end point is not sampled and counts as the start
  // of the next period: extent 8 with n = 8 samples offsets 0 to 7.
  const double dt = ((x[last] - shift) - (x[first] - shift)) / static_cast<double>(n);
  // A single point or a window without extent has no spectrum.
  if (kept < 2 || n < 2 || !(dt > 0.0)) return nullptr;

  std::vector<double> samples, re, im;
  try {
    samples.resize(static_cast<std::size_t>(n));
    re.resize(static_cast<std::size_t>(n / 2));
    im.resize(static_cast<std::size_t>(n / 2));
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory(0);
    return nullptr;
  }
  const double* X = x.data() + first;
  const double* Y = y.data() + first;
  ResetInterpolationIndex();
  samples[0] = Y[0];
  for (long k = 1; k < n; ++k) samples[k] = InterpolateAt(X[0] + static_cast<double>(k) * dt, X, Y, kept);
  if (!FftReal(samples.data(), n, re.data(), im.data())) return nullptr;

  const long half = n / 2;
  std::vector<double> freq(static_cast<std::size_t>(half));
  // Bin spacing is the reciprocal of the extent: n = 8 and dt = 0.125 give 0, 1, 2 and 3.
  for (long k = 0; k < half; ++k) freq[k] = static_cast<double>(k) / (static_cast<double>(n) * dt);
  DataVector* freqVector = AddDataVector(freq.data(), static_cast<int>(half), "FREQ", dataClass, kAnalysisAc, 0, 0,
                                         nullptr, -1, -1);
  if (!freqVector) return nullptr;

  // Value k is j X(k) / n: the spectrum keeps the sign convention of a
  // transform of the samples as imaginary parts, so a cosine of amplitude a
  // is stored as (0, a/2). Bin 0 is halved (im[0] holds X(n/2), not the
  // imaginary part of X(0), which is 0).
  std::vector<double> spectrum(2 * static_cast<std::size_t>(half));
  const double dn = static_cast<double>(n);
  spectrum[0] = 0.0;
  spectrum[1] = 0.5 * re[0] / dn;
  for (long k = 1; k < half; ++k) {
    spectrum[2 * k] = -im[k] / dn;
    spectrum[2 * k + 1] = re[k] / dn;
  }
  const std::string name = MakeFftVectorName(vector->name);
  return AddDataVector(spectrum.data(), static_cast<int>(half), name.c_str(), dataClass, kAnalysisAc,
                       VariableQuantityKind(kAnalysisAc, name), 1, freqVector, -1, -1);
}

DataVector* MakeFftPartVectors(const char* name) {
  DataVector* v = FindDataVector(name, Data().gExpr.dataClass, kAnalysisTransient, -1, 0, Data().gExpr.runInUse);
  if (!v) return nullptr;
  // Equal window bounds select the whole curve.
  DataVector* spectrum = ComputeFftVector(v, kSimulationDataClass, 0.0, 0.0);
  if (!spectrum) return nullptr;
  MakeComplexPartVector(spectrum, spectrum->name, kPartMagnitude, kSimulationDataClass, kAnalysisFourier, nullptr,
                        nullptr);
  MakeComplexPartVector(spectrum, spectrum->name, kPartAngle, kSimulationDataClass, kAnalysisFourier, nullptr,
                        nullptr);
  return spectrum;
}

}  // namespace qv::viewer
