/*
 * Arithmetic, elementary functions and phase handling on (real, imaginary) pairs. The functions
 * keep no state; UnwrapPhase leaves its running offset with the caller, who must pass the points
 * in order. Zero and near-zero magnitudes are caught before a logarithm or angle is taken.
 */
#include "viewer/data/complex_math.h"

#include <cmath>

namespace qv::viewer {

namespace {
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;
}  // namespace

ComplexValue ComplexArith(ComplexValue a, char op, ComplexValue b) {
  switch (op) {
    case '+':
      return {a.re + b.re, a.im + b.im};
    case '-':
      return {a.re - b.re, a.im - b.im};
    case '*':
      return {a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im};
    case '/': {
      // Multiplies by the conjugate of b and divides by its squared magnitude: (1,2)/(3,4) has m =
      // 25 and gives (0.44, 0.08).
      const double m = b.re * b.re + b.im * b.im;
      return {(a.im * b.im + a.re * b.re) / m, (a.im * b.re - a.re * b.im) / m};
    }
    default:
      return a;
  }
}

double ComplexAbs(ComplexValue z) { return std::sqrt(z.re * z.re + z.im * z.im); }

double ComplexArg(ComplexValue z) {
  if (ComplexAbs(z) < 1e-20) return 0.0;
  return std::atan2(z.im, z.re);
}

ComplexValue ComplexExp(ComplexValue z) {
  const double e = std::exp(z.re);
  return {e * std::cos(z.im), e * std::sin(z.im)};
}

ComplexValue ComplexLog(ComplexValue z) {
  const double r = ComplexAbs(z);
  if (r == 0.0) return {100.0, 0.0};
  // A negative real number keeps a zero imaginary part: the evaluator treats
  // log of a real value as the log of its magnitude.
  return {std::log(r), z.im == 0.0 ? 0.0 : std::atan2(z.im, z.re)};
}

ComplexValue ComplexLog10(ComplexValue z) {
  const double r = ComplexAbs(z);
  if (r == 0.0) return {100.0, 0.0};
  return {std::log10(r), z.im == 0.0 ? 0.0 : std::atan2(z.im, z.re)};
}

// The result squares back to z but is not always the principal root. For 3-4i, r is 5 and f is 2,
// which gives (-2, 1).
ComplexValue ComplexSqrt(ComplexValue z) {
  const double re = z.re;
  const double im = z.im;
  const double r = ComplexAbs(z);
  if (re == 0.0) {
    if (im == 0.0) return {0.0, 0.0};
    if (im > 0.0) {
      const double e = std::sqrt(im / 2.0);
      return {e, e};
    }
    const double e = std::sqrt(-im / 2.0);
    return {-e, e};
  }
  if (re > 0.0) {
    if (im == 0.0) return {std::sqrt(re), 0.0};
    const double f = std::sqrt((re + r) / 2.0);
    if (im > 0.0) return {f, im / (2.0 * f)};
    return {-f, im / (-2.0 * f)};
  }
  if (im == 0.0) return {0.0, std::sqrt(-re)};
  // Uses r - re for a negative re, as the branch above uses r + re for a positive one, so the sum
  // never cancels. For -3+4i, f is 2 and the root is (1, 2).
  const double f = std::sqrt((r - re) / 2.0);
  if (im > 0.0) return {im / (2.0 * f), f};
  return {im / (-2.0 * f), -f};
}

double PartMagnitude(ComplexValue z) {
  const double m = ComplexAbs(z);
  return m < 1e-37 ? 0.0 : m;
}

double PartPhaseDegrees(ComplexValue z) {
  if (ComplexAbs(z) < 1e-30) return 0.0;
  return std::atan2(z.im, z.re) * kDegreesPerRadian;
}

double UnwrapPhase(double phase, double previous, double* offset) {
  // previous - *offset is the raw phase of the point before. From 170 to -170, d is -340, the
  // offset becomes 360 and the result is 190. Raw phases within +-180 differ by at most 360, so
  // one correction per point is enough.
  const double d = phase - (previous - *offset);
  if (std::fabs(d) > 180.0) {
    *offset += d > 0.0 ? -360.0 : 360.0;
  }
  return phase + *offset;
}

void MagPhaseToComplex(double* magnitudes, double* phases, long n) {
  for (long i = 0; i < n; ++i) {
    // Both inputs are read before either array is written, since the results replace them.
    const double m = magnitudes[i];
    const double p = phases[i] * kRadiansPerDegree;
    magnitudes[i] = m * std::cos(p);
    phases[i] = m * std::sin(p);
  }
}

}  // namespace qv::viewer
