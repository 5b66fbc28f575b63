// Complex arithmetic of the post-processor.
//
// AC vectors store each point as a (real, imaginary) pair of doubles. These
// helpers follow the conventions the plots and measurements rely on: angles
// in radians for the evaluator, degrees for the derived phase vectors, and
// fixed floors so that log and phase of a zero point stay finite where the
// viewer expects it.
#pragma once

namespace qv::viewer {

struct ComplexValue {
  double re = 0.0;
  double im = 0.0;
};

// op is one of '+', '-', '*', '/'; any other character gives a. Division by
// zero is left to the floating-point rules (infinity or not-a-number).
ComplexValue ComplexArith(ComplexValue a, char op, ComplexValue b);
double ComplexAbs(ComplexValue z);
// atan2(im, re) in radians; 0 for a magnitude below 1e-20.
double ComplexArg(ComplexValue z);
ComplexValue ComplexExp(ComplexValue z);
// (ln|z|, angle); a zero magnitude gives (100, 0), a real z keeps im 0.
ComplexValue ComplexLog(ComplexValue z);
// (log10|z|, angle in radians), same rules as ComplexLog.
ComplexValue ComplexLog10(ComplexValue z);
ComplexValue ComplexSqrt(ComplexValue z);

// Magnitude for part vectors: 0 below 1e-37.
double PartMagnitude(ComplexValue z);
// Phase in degrees for part vectors: 0 for a magnitude below 1e-30.
double PartPhaseDegrees(ComplexValue z);
// Keeps a phase sequence continuous: offset carries the multiples of 360
// added so far; previous is the unwrapped phase of the point before.
double UnwrapPhase(double phase, double previous, double* offset);
// In place: magnitudes become real parts and phases (degrees) imaginary parts.
void MagPhaseToComplex(double* magnitudes, double* phases, long n);

}  // namespace qv::viewer
