/*
 * Supplies the complex-valued operations that the shared expression parser calls while it works
 * through the token list. EvalComplexExpression runs the parser with ComplexSemantics, which
 * fetches variables at the current point and hands arithmetic and functions to the complex math
 * helpers. The expression text, current point and error code are shared through gExpr, and
 * variables must be registered there before evaluation.
 */
#include "viewer/data/complex_evaluator.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "viewer/data/data_store.h"
#include "viewer/data/expr_evaluator.h"
#include "viewer/data/expr_parser.h"
#include "viewer/data/expr_scanner.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Records the error code in the shared state and returns infinity as a placeholder, because the
// parser's callbacks return plain values and have no failure result.
ComplexValue FetchFailed(int code) {
  Data().gExpr.errorCode = code;
  return {kInfinity, 0.0};
}

struct ComplexSemantics {
  using Value = ComplexValue;
  static constexpr bool kPowerAllowed = false;

  ComplexValue Number(double v) { return {v, 0.0}; }
  ComplexValue Variable(const ExprToken& t) { return ExprVariableComplexValue(t.vector); }
  ComplexValue Binary(char op, ComplexValue l, ComplexValue r) { return ComplexArith(l, op, r); }
  // Subtracting from zero keeps a zero imaginary part at +0. The phase of -(1,0) is then +pi; a
  // plain sign change would give -0 and a phase of -pi.
  ComplexValue Negate(ComplexValue z) { return ComplexArith({0.0, 0.0}, '-', z); }
  ComplexValue Function(const ExprToken& f, ComplexValue z) { return ApplyComplexFunction(f.function, z); }
  void ReportOverflow() { ErrorBox(0, "Expression parser stack overflow processing:\n%s", Data().gExpr.text.c_str()); }
  void ReportInvalidState(unsigned state, int token) {
    ErrorBox(0, "Complex expression invalid state - stack=%u token=%d processing:\n%s", state, token,
             Data().gExpr.text.c_str());
  }
};

}  // namespace

ComplexValue ExprVariableComplexValue(const DataVector* vector) {
  ExprVariable* e = FindRegisteredVariable(vector);
  if (!e) return FetchFailed(kExprComplexNotRegistered);
  switch (LoadExprVariableValues(e)) {
    case 0: break;
    case kExprNoMemoryValues: return FetchFailed(kExprComplexNoMemoryReal);
    case kExprNoMemoryImag: return FetchFailed(kExprComplexNoMemoryImag);
    default: return FetchFailed(kExprComplexNoPoints);
  }
  // A vector of 5 points asked for point 7 gives index 4, its last point.
  const long i = Data().gExpr.currentPoint < e->points ? Data().gExpr.currentPoint : e->points - 1;
  return {e->real[i], vector->complexFlag ? e->imag[i] : 0.0};
}

ComplexValue ApplyComplexFunction(const char* name, ComplexValue z) {
  const std::string_view f(name);
  if (f == "M") return {ComplexAbs(z), 0.0};
  if (f == "DB") return {20.0 * std::log10(ComplexAbs(z)), 0.0};  // no floor: a zero gives -infinity
  // In radians, unlike the phase vectors of complex_parts.cpp, which hold degrees.
  if (f == "P") return {ComplexArg(z), 0.0};
  if (f == "R") return {z.re, 0.0};
  if (f == "IMG") return {z.im, 0.0};
  if (f == "EXP") return ComplexExp(z);
  if (f == "SQRT") return ComplexSqrt(z);
  if (f == "SQR") return ComplexArith(z, '*', z);
  if (f == "LOG10") return ComplexLog10(z);
  if (f == "LOG") return ComplexLog(z);
  // Moves the real part to the imaginary axis and drops the argument's own imaginary part, so
  // 1+JCMPLX(2) evaluates to (1,2).
  if (f == "JCMPLX") return {0.0, z.re};
  return z;
}

int EvalComplexExpression(double* real, double* imaginary) {
  ComplexSemantics sem;
  ComplexValue value;
  const int flag = RunExprParser(sem, &value);
  *real = flag ? value.re : 0.0;
  *imaginary = flag ? value.im : 0.0;
  return flag;
}

}  // namespace qv::viewer
