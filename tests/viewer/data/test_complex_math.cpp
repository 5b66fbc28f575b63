/*
 * Checks the viewer's complex arithmetic against worked values: the one-argument functions run
 * through one table, the four operators are checked part by part, and the rest covers the cut-off
 * for tiny values, phase unwrapping and the in-place polar conversion. The tests share no state.
 */
#include "viewer/data/complex_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace qv::viewer {
namespace {

// The plain function pointer lets square root, logarithms and exponential share one loop; what
// labels a failure.
struct ComplexCase {
  const char* what;
  ComplexValue (*fn)(ComplexValue);
  ComplexValue in;
  ComplexValue out;
};

TEST(ComplexMath, SquareRootAndLogTable) {
  // Both square roots are valid, so the table pins which sign comes back: (0,-2) gives (-1,1), yet
  // (-3,-4) gives (1,-2).
  const ComplexCase cases[] = {
      {"sqrt(1,-1) takes the root with negative real part", ComplexSqrt, {1, -1}, {-1.0987, 0.4551}},
      {"sqrt(-1,0)", ComplexSqrt, {-1, 0}, {0, 1}},
      {"sqrt(0,-2)", ComplexSqrt, {0, -2}, {-1, 1}},
      {"sqrt(0,2)", ComplexSqrt, {0, 2}, {1, 1}},
      {"sqrt(0,0)", ComplexSqrt, {0, 0}, {0, 0}},
      {"sqrt(4,0)", ComplexSqrt, {4, 0}, {2, 0}},
      {"sqrt(3,4)", ComplexSqrt, {3, 4}, {2, 1}},
      {"sqrt(-3,4)", ComplexSqrt, {-3, 4}, {1, 2}},
      {"sqrt(-3,-4)", ComplexSqrt, {-3, -4}, {1, -2}},
      {"log(-1,0) keeps imaginary 0", ComplexLog, {-1, 0}, {0, 0}},
      {"log(0,0) is the fixed 100", ComplexLog, {0, 0}, {100, 0}},
      {"log10(0,10)", ComplexLog10, {0, 10}, {1, 1.5708}},
      {"log10(0,0)", ComplexLog10, {0, 0}, {100, 0}},
      {"exp(0,pi)", ComplexExp, {0, 3.141592653589793}, {-1, 0}},
  };
  for (const auto& c : cases) {
    const ComplexValue r = c.fn(c.in);
    // The tolerance covers expected values rounded to four decimals, such as 1.5708 for pi/2.
    EXPECT_NEAR(r.re, c.out.re, 1e-4) << c.what;
    EXPECT_NEAR(r.im, c.out.im, 1e-4) << c.what;
  }
}

TEST(ComplexMath, ArithmeticByParts) {
  const ComplexValue a{1, 2};
  const ComplexValue b{3, -4};
  auto expect = [](ComplexValue r, double re, double im) {
    EXPECT_DOUBLE_EQ(r.re, re);
    EXPECT_DOUBLE_EQ(r.im, im);
  };
  expect(ComplexArith(a, '+', b), 4, -2);
  expect(ComplexArith(a, '-', b), -2, 6);
  expect(ComplexArith(a, '*', b), 11, 2);
  // (1+2i)(3+4i) / 25 = (-5+10i) / 25.
  expect(ComplexArith(a, '/', b), -0.2, 0.4);
  // Division by zero is not guarded: the floating-point result comes out.
  const ComplexValue z = ComplexArith(a, '/', ComplexValue{0, 0});
  // True for an infinity and for NaN alike, so either outcome passes.
  EXPECT_FALSE(std::isfinite(z.re));
}

TEST(ComplexMath, PhaseAndMagnitudeFloors) {
  EXPECT_EQ(PartMagnitude({1e-38, 0}), 0.0);
  EXPECT_DOUBLE_EQ(PartMagnitude({3, 4}), 5.0);
  // Without the cut-off, equal parts would give 45 degrees here.
  EXPECT_EQ(PartPhaseDegrees({1e-31, 1e-31}), 0.0);
  EXPECT_DOUBLE_EQ(PartPhaseDegrees({0, 1}), 90.0);
  EXPECT_EQ(ComplexArg({1e-21, 1e-21}), 0.0);
}

TEST(ComplexMath, UnwrapPhaseKeepsTheSequenceContinuous) {
  struct Case {
    std::vector<double> raw;
    std::vector<double> unwrapped;
  };
  const Case cases[] = {
      {{170, -175}, {170, 185}},
      {{-170, 175}, {-170, -185}},
      {{10, 100, -170, 100}, {10, 100, 190, 100}},
      {{0, 170, 10, -150, 10}, {0, 170, 10, -150, 10}},  // steps below 180 stay
      {{90, -90, 90, -90}, {90, -90, 90, -90}},  // steps of exactly 180 stay
      {{170, -175, -100, 10, 120, -160}, {170, 185, 260, 370, 480, 560}},
  };
  for (const auto& c : cases) {
    double previous = 0.0;
    double offset = 0.0;
    for (std::size_t i = 0; i < c.raw.size(); ++i) {
      // The unwrapped result is fed back as previous, and offset carries whole turns between
      // calls: after 170, raw -175 is a step of -345, so 360 is added and 185 results.
      previous = UnwrapPhase(c.raw[i], previous, &offset);
      EXPECT_DOUBLE_EQ(previous, c.unwrapped[i]) << "point " << i;
    }
  }
}

TEST(ComplexMath, MagnitudeAndPhaseBecomeRealAndImaginary) {
  double m[] = {10, 2};
  double p[] = {90, 180};
  // Phases are in degrees and both arrays are overwritten: 10 at 90 degrees becomes 0 in m and 10
  // in p.
  MagPhaseToComplex(m, p, 2);
  EXPECT_NEAR(m[0], 0, 1e-12);
  EXPECT_NEAR(p[0], 10, 1e-12);
  EXPECT_NEAR(m[1], -2, 1e-12);
  EXPECT_NEAR(p[1], 0, 1e-12);
}

}  // namespace
}  // namespace qv::viewer
