/*
 * Derives one real vector from a complex one, point by point. MakeComplexPartVector loads the
 * source if needed, reads its values, computes the part, and adds the result to the data store
 * under a given or standard name. Phase, group delay and GV share one unwrapping pass, and the
 * last two are then differentiated over X. The AC functions at the end only fill in arguments.
 */
#include "viewer/data/complex_parts.h"

#include <cmath>
#include <new>
#include <numbers>
#include <string>
#include <vector>

#include "viewer/data/complex_math.h"
#include "viewer/data/data_store.h"
#include "viewer/data/interpolation.h"
#include "viewer/data/probe_file.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {

namespace {

// Keeps the logarithms finite: PartMagnitude turns tiny values into 0, and a 0 then plots as
// 20*log10(1e-100) = -2000 dB.
constexpr double kMagnitudeFloor = 1e-100;
constexpr double kNoDelayLimit = 1e-29;
// GV where the delay vanishes.
constexpr double kNoDelayValue = 1e29;

// X values of the result: the given X vector's, else the source's.
bool ReadXValues(DataVector* x, std::size_t n, std::vector<double>* values) {
  if (!x || ReadDataVector(x, values) <= 0) return false;
  // A short X vector repeats its last value, as the evaluator does.
  const double last = values->back();
  // The resize also cuts a longer X vector, so the result has exactly n values.
  values->resize(n, last);
  return true;
}

}  // namespace

DataVector* MakeComplexPartVector(DataVector* source, const char* loadName, int part, int dataClass,
                                  int analysisKind, const char* resultName, DataVector* xVector) {
  if (part < 0 || !source) return nullptr;
  // Values are read from the data file only when the vector is not in memory yet.
  if (!source->Loaded() && ReadProbeVector(source, loadName ? loadName : source->name) != 1) return nullptr;
  if (source->points <= 0) return nullptr;

  const std::size_t n = static_cast<std::size_t>(source->points);
  std::vector<double> re, im, out;
  try {
    re.resize(n);
    im.resize(n);
    out.resize(n);
  } catch (const std::bad_alloc&) {
    ErrorBox(0, "Cannot allocate memory for complex data arrays");
    return nullptr;
  }
  int points = 0;
  if (source->complexFlag) {
    points = ReadComplexDataVector(source, re.data(), im.data());
  } else {
    // A real vector is its own real part; reading it as pairs would run past
    // its values.
    points = ReadDataVector(source, re.data());
  }
  if (points <= 0) return nullptr;

  DataVector* x = xVector ? xVector : source->xVector;
  std::vector<double> X;
  // Only these parts use X values, so the others still work when the X vector cannot be read.
  const bool needsX = part == kPartGroupDelay || part == kPartGv || part == kPartIntegratedNoise;
  if (needsX && !ReadXValues(x, static_cast<std::size_t>(points), &X)) return nullptr;

  double previous = 0.0;
  double offset = 0.0;
  double noiseSum = 0.0;
  for (int i = 0; i < points; ++i) {
    const ComplexValue z{re[i], im[i]};
    const double m = PartMagnitude(z);
    switch (part) {
      case kPartDb: out[i] = 20.0 * std::log10(std::max(m, kMagnitudeFloor)); break;
      case kPartDbm: out[i] = 10.0 * std::log10(std::max(m, kMagnitudeFloor) / 0.001); break;
      case kPartDbmv: {
        // Treats m as a peak value: m = 1 gives 0.5/50 = 0.01, which is 10 over 0.001, so the
        // result is 10.
        const double rms = std::max(m, kMagnitudeFloor) / std::sqrt(2.0);
        out[i] = 10.0 * std::log10((rms * rms / 50.0) / 0.001);
        break;
      }
      case kPartPhase:
      case kPartGroupDelay:
      case kPartGv:
        // previous and offset carry over from point to point, so the points must be taken in
        // order. The first point passes unchanged because its phase is within +-180.
        previous = UnwrapPhase(PartPhaseDegrees(z), previous, &offset);
        out[i] = previous;
        break;
      case kPartAngle: out[i] = PartPhaseDegrees(z); break;
      case kPartMagnitude: out[i] = m; break;
      case kPartReal: out[i] = z.re; break;
      case kPartImaginary: out[i] = z.im; break;
      case kPartIntegratedNoise:
        if (i > 0) {
          const double mp = PartMagnitude({re[i - 1], im[i - 1]});
          // Trapezoidal integral of the squared magnitude. Magnitudes 2 and 4 at X = 10 and 11 add
          // (4+16)/2*1 = 10, and the output is its square root, 3.16. The first point is 0.
          noiseSum += (mp * mp + m * m) / 2.0 * (X[i] - X[i - 1]);
        }
        out[i] = std::sqrt(noiseSum);
        break;
      default: out[i] = m; break;
    }
  }
  if (part == kPartGroupDelay || part == kPartGv) {
    // Group delay: -d(phase)/d(omega), the phase in radians.
    for (int i = 0; i < points; ++i) out[i] *= std::numbers::pi / 180.0;
    std::vector<double> slope(static_cast<std::size_t>(points));
    ComputeSlope(X.data(), out.data(), slope.data(), points);
    for (int i = 0; i < points; ++i) {
      // The slope is per unit of X, and dividing by 2*pi makes it per radian. A phase falling 36
      // degrees over 1000 Hz gives 0.1/1000 = 1e-4 s.
      const double delay = slope[i] * -0.5 / std::numbers::pi;
      // GV is the reciprocal of the delay, 1e4 for a delay of 1e-4; the limit avoids a division by
      // zero where the phase is flat.
      out[i] = part == kPartGroupDelay ? delay : (std::fabs(delay) > kNoDelayLimit ? 1.0 / delay : kNoDelayValue);
    }
  }

  std::string name;
  if (resultName && *resultName) {
    name = resultName;
  } else if (!MakeAcPartName(source->name, part, &name)) {
    return nullptr;
  }
  const int quantityKind = VariableQuantityKind(analysisKind, name);
  // For this quantity kind of a Fourier analysis, an A as the second letter of the name becomes P.
  // The kind was worked out from the name before this change.
  if (analysisKind == kAnalysisFourier && quantityKind == 5 && name.size() > 1 && name[1] == 'A') name[1] = 'P';
  DataVector* v = AddDataVector(out.data(), points, name.c_str(), dataClass, analysisKind, quantityKind, 0, x, -1, -1);
  // The part stays attached to the run its source came from.
  if (v) v->runInfoIndex = source->runInfoIndex;
  return v;
}

DataVector* MakeAcPartVector(DataVector* source, const char* loadName, int part, int dataClass) {
  return MakeComplexPartVector(source, loadName, part, dataClass, kAnalysisAc, nullptr, nullptr);
}

DataVector* MakeAcPartVectorClass0(DataVector* source, const char* loadName, int part) {
  if (part < 0) return nullptr;
  return MakeAcPartVector(source, loadName, part, kSimulationDataClass);
}

}  // namespace qv::viewer
