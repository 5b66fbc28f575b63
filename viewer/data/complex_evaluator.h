// The complex expression evaluator: the grammar and tables of the real one
// over (real, imaginary) values. EvaluateExpression uses it when an
// expression names a complex vector or calls JCMPLX. Power is not defined
// here: V(OUT)^2 of AC data is refused.
#pragma once

#include "viewer/data/complex_math.h"

namespace qv::viewer {

struct DataVector;

// Evaluates the token list at the current point; 1 with the value, or 0
// after the error was shown.
int EvalComplexExpression(double* real, double* imaginary);

// A variable's value at the current point (a real vector has imaginary part
// 0; beyond its end the last point). A failed fetch sets ERROR# 1 to 4.
ComplexValue ExprVariableComplexValue(const DataVector* vector);

// The complex function of that name applied to z; names without a complex
// meaning give z unchanged.
ComplexValue ApplyComplexFunction(const char* name, ComplexValue z);

}  // namespace qv::viewer
