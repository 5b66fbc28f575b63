// The real expression evaluator and the entry point that turns an
// expression into a new vector of the data store.
//
// EvaluateExpression scans the expression once (expr_scanner.h) and runs the
// table-driven parser (expr_parser.h) once for every point of the data,
// with the complex evaluator when complex data is involved. The result is a
// new vector named after the expression ("VOUT2=V(OUT)^2" gives VOUT2,
// anything else "{text}"), with the expression's X vector.
#pragma once

#include <string>

namespace qv::viewer {

struct DataVector;

// ERROR# codes of an evaluation; any of them ends it.
enum ExprErrorCode {
  kExprOk = 0,
  kExprComplexNoMemoryReal = 1,
  kExprComplexNoMemoryImag = 2,
  kExprComplexNoPoints = 3,
  kExprComplexNotRegistered = 4,
  kExprNoMemoryValues = 5,
  kExprNoMemoryImag = 6,
  kExprNoPoints = 7,
  kExprNotRegistered = 8,
  kExprNoMemoryX = 9,
  kExprXNoPoints = 10,
};

// Runs the parser over the token list for the current point: the value of
// the expression, with *resultFlag 1; 0 and *resultFlag 0 after an error.
double EvalRealExpression(int* resultFlag);

// The new vector, or null (the reason was shown). xVector: the X values of
// the result, or null to take them from the expression's vectors.
DataVector* EvaluateExpression(const std::string& text, DataVector* xVector);
// 1 when every name of the expression resolves against the loaded data;
// nothing is loaded, evaluated or reported.
int CheckExpressionSyntax(const std::string& text);
// For an expression of constants only: the first real vector without X
// values of the class, kind and run in use becomes the X vector. 1 when found.
int FindExpressionXVector();
// The result name of an expression text (see EvaluateExpression); its length.
int MakeExpressionResultName(const std::string& text, std::string* name);
// The expression proper: the text after the first "=" of a named
// expression, else all of it, without leading blanks.
std::string ExpressionBody(const std::string& text);

// Values at the current point; a point beyond a vector's end gives its last
// value. A failed fetch sets gExpr.errorCode and gives +infinity.
double ExprVariableValue(const DataVector* vector);
double CurrentXValue();

// Reads a registered variable's values on first use: real parts, and the
// imaginary parts of a complex vector. 0, or the failure as the real
// evaluator's code (5 real values, 6 imaginary values, 7 no points).
struct ExprVariable;
int LoadExprVariableValues(ExprVariable* variable);

// The running functions of the current point (their memory starts anew at
// point 0 of every evaluation).
double Derivative(double x);
double RunningIntegral(int slot, double x);
double RunningAverage(int slot, double x);
double RunningRms(int slot, double x);

// The real function of that name (ABS, SQRT, ROUND ...) applied to x; the
// running ones use the slot.
double ApplyRealFunction(const char* name, int slot, double x);

}  // namespace qv::viewer
