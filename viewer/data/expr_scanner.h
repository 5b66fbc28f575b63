// The expression scanner of the post-processor.
//
// Turns the text of one expression (V(OUT)*V(OUT)/50, S(I(R1)),
// VDB(OUT)-VDB(IN)) into at most 64 tokens and resolves every name while
// doing so: functions, vectors of the data store, #PARAM user parameters and
// built-in constants. Resolving a vector registers it in the expression's
// variable table and collects the point count and the X vector the
// evaluation walks.
//
// All of it is global state serving one expression at a time on the GUI
// thread; the evaluators (expr_evaluator.h, complex_evaluator.h) reset it,
// build the list once and rewind it for every point.
#pragma once

#include <string>
#include <vector>

#include "viewer/data/expr_grammar.h"

namespace qv::viewer {

struct DataVector;

inline constexpr int kMaxExprTokens = 64;
inline constexpr int kMaxExprVariables = 32;
inline constexpr int kMaxIntegralSlots = 32;
inline constexpr int kMaxExprNameChars = 32;
inline constexpr int kMaxExprTextChars = 256;
inline constexpr int kMaxFunctionNameChars = 15;

struct ExprToken {
  int kind = kTokEnd;
  double value = 0.0;               // number
  DataVector* vector = nullptr;     // variable
  char function[kMaxFunctionNameChars + 1] = {};
  int slot = -1;                    // integral slot of S, AVG and RMS
};

// One vector named in the expression, with its values once read.
struct ExprVariable {
  DataVector* vector = nullptr;
  int points = 0;  // when registered; then the number of values read
  bool realRead = false;
  bool imagRead = false;
  std::vector<double> real;
  std::vector<double> imag;
};

// The memory of a running function: S, AVG and RMS each have one slot.
struct IntegralSlot {
  double previousX = 0.0;
  double previousValue = 0.0;
  double sum = 0.0;
  double firstX = 0.0;
};

struct ExpressionState {
  std::string text;        // the expression being processed, for messages
  int pointCount = 0;      // the largest point count seen
  DataVector* xVector = nullptr;
  int runInfoIndex = 0;
  bool complex = false;    // a complex variable or JCMPLX: complex evaluator
  bool checkMode = false;  // resolve names only: no loads, no registration, no messages
  int slotCount = 0;
  // Set by the caller before scanning.
  int dataClass = 0;
  int analysisKind = 0;
  int runInUse = 0;        // 0: no particular run
  std::vector<ExprVariable> variables;

  // Evaluation of the current point (expr_evaluator.cpp).
  long currentPoint = 0;
  int errorCode = 0;       // ERROR# of the evaluation; non-zero ends it
  std::vector<double> xValues;
  bool xRead = false;
  double diffPreviousX = 0.0;
  double diffPreviousValue = 0.0;
  bool diffFirstPoint = false;
  IntegralSlot slots[kMaxIntegralSlots];
};

// Forgets the variables, counts, flags and X vector of the last expression;
// keeps the class, analysis kind and run in use.
void ResetExpressionState();
// The data class, analysis kind and run (0: any) the names are resolved in.
void SetExpressionContext(int dataClass, int analysisKind, int runInUse);

// Builds the token list of text (at most 256 characters, upper-cased for
// scanning); the token count including the end token, or 0 after the error
// was reported (the list is then empty).
int BuildTokenList(const std::string& text);
// Number of "(" minus number of ")".
int CheckParentheses(const std::string& text);
void RewindTokens();
// The token at the read index, advancing it; null past the end.
const ExprToken* NextToken();
const ExprToken* TokenAt(int index);

// The vector of a name, registered in the variable table (check mode: only
// found); null when there is none or it cannot be loaded.
DataVector* FindExpressionVariable(const std::string& name);
// The entry of a registered vector, or null.
ExprVariable* FindRegisteredVariable(const DataVector* vector);
// The next free integral slot, or -1 when all 32 are in use.
int AllocateIntegralSlot();
// Value of a number token text with scale suffixes; false when it is none.
bool ParseNumberToken(const std::string& text, double* value);

struct BuiltinConstant {
  const char* name;
  double value;
};
inline constexpr BuiltinConstant kBuiltinConstants[] = {
    {"PI", 3.141592653589793}, {"Q", 1.6e-19}, {"C", 3e8}, {"EPS0", 8.85e-12}, {"MU0", 1.26e-6}, {"K", 1.38e-23},
};

}  // namespace qv::viewer
