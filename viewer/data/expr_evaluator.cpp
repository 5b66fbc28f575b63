/*
 * Turns an expression text into a stored vector: the text is split into name and body, scanned
 * once into tokens, and the tokens are parsed again for each point. The point number, the X
 * values, the loaded variables and the memory of the running functions are shared through
 * Data().gExpr, so evaluations cannot overlap. A failed fetch leaves its code there, and the point
 * loop looks at it after each parse. Points must be visited in rising order from 0, because the
 * running functions build on the point before.
 */
#include "viewer/data/expr_evaluator.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "viewer/data/complex_evaluator.h"
#include "viewer/data/data_store.h"
#include "viewer/data/expr_parser.h"
#include "viewer/data/expr_scanner.h"
#include "viewer/data/status_message.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_memory.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int kResultNameChars = 55;
// Points between two updates of the progress text.
constexpr long kProgressStep = 50;

// The infinity only lets the parser finish the current point; it is the error code that makes
// EvaluateExpression stop. An infinity from a division leaves the code at 0, so that point is
// kept.
double FetchFailed(int code) {
  Data().gExpr.errorCode = code;
  return kInfinity;
}

// The arithmetic that EvalRealExpression hands to RunExprParser. Operands come from the shared
// current point, so the same token list gives a new value at each point.
struct RealSemantics {
  using Value = double;
  static constexpr bool kPowerAllowed = true;
  bool overflow = false;

  double Number(double v) { return v; }
  double Variable(const ExprToken& t) { return ExprVariableValue(t.vector); }
  double Binary(char op, double l, double r) {
    switch (op) {
      case '+': return l + r;
      case '-': return l - r;
      case '*': return l * r;
      // Any zero divisor gives plus infinity, whatever the numerator: 1/0, -1/0 and 0/0 come out
      // alike, and no NaN arises from 0/0.
      case '/': return r == 0.0 ? kInfinity : l / r;
      default: return std::pow(l, r);
    }
  }
  double Negate(double v) { return -v; }
  double Function(const ExprToken& f, double x) { return ApplyRealFunction(f.function, f.slot, x); }
  void ReportOverflow() {
    overflow = true;
    ErrorBox(0, "Expression parser stack overflow processing:\n%s", Data().gExpr.text.c_str());
  }
  void ReportInvalidState(unsigned state, int token) {
    ErrorBox(0, "Expression invalid state - stack=%u token=%d processing:\n%s", state, token, Data().gExpr.text.c_str());
  }
};

// Must run before the first point of an evaluation: a DIFF flag left over from an earlier
// expression would make EvaluateExpression overwrite the first value of one without DIFF.
void ResetRunningFunctions() {
  Data().gExpr.diffPreviousX = 0.0;
  Data().gExpr.diffPreviousValue = 0.0;
  Data().gExpr.diffFirstPoint = false;
  for (IntegralSlot& s : Data().gExpr.slots) s = IntegralSlot{};
}

// The match is one-sided: a wanted AC kind also takes noise and distortion vectors, while a wanted
// noise kind takes noise vectors only.
bool KindMatches(int vectorKind, int wanted) {
  return vectorKind == wanted || (wanted == kAnalysisAc && (vectorKind == kAnalysisNoise || vectorKind == kAnalysisDistortion));
}

// Shared first steps of an evaluation and a syntax check: resets the scanner
// state and splits off the result name. False for a text that is too long.
bool PrepareExpression(const std::string& text, DataVector* xVector, bool report, std::string* name,
                       std::string* body) {
  // The reset comes before the X vector is stored, so that the caller's choice is what the scan
  // finds.
  ResetExpressionState();
  Data().gExpr.xVector = xVector;
  if (text.size() > static_cast<std::size_t>(kMaxExprTextChars)) {
    if (report) ErrorBox(0, "Expression too long");
    return false;
  }
  MakeExpressionResultName(text, name);
  *body = ExpressionBody(text);
  return true;
}

// DIFF has no value at the first point: it is taken from the next one, or
// from the line through the next two at the first point's X. width is 2 for
// complex results (both parts are extrapolated).
void ExtrapolateFirstPoint(std::vector<double>* result, long computed, int width) {
  double* y = result->data();
  // The line needs computed values at points 1 and 2 and three X values; with less, the value of
  // point 1 is copied.
  const bool line = computed > 2 && Data().gExpr.xValues.size() >= 3;
  for (int k = 0; k < width; ++k) {
    const double y1 = y[width + k];
    if (!line) {
      y[k] = y1;
      continue;
    }
    const double* X = Data().gExpr.xValues.data();
    const double y2 = y[2 * width + k];
    // With X = 0, 1, 3 and values 2 and 3 at the last two points, the first becomes 2 + (3 - 2) /
    // (3 - 1) * (0 - 1) = 1.5.
    y[k] = y1 + (y2 - y1) / (X[2] - X[1]) * (X[0] - X[1]);
  }
}

}  // namespace

int LoadExprVariableValues(ExprVariable* e) {
  if (e->realRead) return e->points > 0 ? 0 : kExprNoPoints;
  // Marked as read before the attempt, so a failed read is not repeated at each use. The failure
  // paths set points to 0, and a later call then answers kExprNoPoints rather than the first code.
  e->realRead = true;
  e->imagRead = true;
  if (e->points <= 0) return kExprNoPoints;
  std::vector<double> values;
  try {
    values.resize(static_cast<std::size_t>(e->vector->ValueCount()));
  } catch (const std::bad_alloc&) {
    e->points = 0;
    return kExprNoMemoryValues;
  }
  const int n = ReadDataVector(e->vector, values.data());
  // The count actually read replaces the expected one, since ExprVariableValue clamps its index
  // with it.
  e->points = n;
  if (n <= 0) return kExprNoPoints;
  if (!e->vector->complexFlag) {
    values.resize(static_cast<std::size_t>(n));
    e->real = std::move(values);
    return 0;
  }
  try {
    e->real.resize(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    e->points = 0;
    return kExprNoMemoryValues;
  }
  try {
    e->imag.resize(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    e->points = 0;
    return kExprNoMemoryImag;
  }
  // Complex values arrive interleaved, real part first: point 3 has its parts at indexes 6 and 7.
  for (int i = 0; i < n; ++i) {
    e->real[i] = values[2 * static_cast<std::size_t>(i)];
    e->imag[i] = values[2 * static_cast<std::size_t>(i) + 1];
  }
  return 0;
}

double ExprVariableValue(const DataVector* vector) {
  ExprVariable* e = FindRegisteredVariable(vector);
  if (!e) return FetchFailed(kExprNotRegistered);
  if (const int code = LoadExprVariableValues(e)) return FetchFailed(code);
  // With 3 values, points 3 and 4 both read index 2. The loader has already refused a variable
  // without points, so the index cannot become -1.
  const long i = Data().gExpr.currentPoint < e->points ? Data().gExpr.currentPoint : e->points - 1;
  // In a real expression a complex value counts by its magnitude: 3 + 4i is taken as 5.
  if (vector->complexFlag) return std::sqrt(e->real[i] * e->real[i] + e->imag[i] * e->imag[i]);
  return e->real[i];
}

// Reads the whole X vector at the first call and serves later points from memory. A failed read
// leaves the values empty, so later calls report kExprXNoPoints without trying again.
double CurrentXValue() {
  if (!Data().gExpr.xRead) {
    Data().gExpr.xRead = true;
    if (Data().gExpr.xVector && Data().gExpr.xVector->points > 0) {
      try {
        if (ReadDataVector(Data().gExpr.xVector, &Data().gExpr.xValues) <= 0) Data().gExpr.xValues.clear();
      } catch (const std::bad_alloc&) {
        Data().gExpr.xValues.clear();
        return FetchFailed(kExprNoMemoryX);
      }
    }
  }
  if (Data().gExpr.xValues.empty()) return FetchFailed(kExprXNoPoints);
  const std::size_t i = static_cast<std::size_t>(Data().gExpr.currentPoint);
  return Data().gExpr.xValues[i < Data().gExpr.xValues.size() ? i : Data().gExpr.xValues.size() - 1];
}

// Backward difference against the point before. For X = 0, 1, 3 and x = 0, 2, 8 it gives 0, 2 and
// 3; the 0 is a placeholder, and the flag set here tells EvaluateExpression to replace it.
double Derivative(double x) {
  const double X = CurrentXValue();
  if (Data().gExpr.currentPoint == 0) {
    Data().gExpr.diffPreviousX = X;
    Data().gExpr.diffPreviousValue = x;
    Data().gExpr.diffFirstPoint = true;
    return 0.0;
  }
  // A repeated X has no slope. The remembered pair stays as it was, so the next slope starts from
  // the earlier of the two points.
  if (X == Data().gExpr.diffPreviousX) return kInfinity;
  const double d = (x - Data().gExpr.diffPreviousValue) / (X - Data().gExpr.diffPreviousX);
  Data().gExpr.diffPreviousX = X;
  Data().gExpr.diffPreviousValue = x;
  return d;
}

namespace {
// Trapezoid sum of v over X in a slot; the first point restarts it.
double Accumulate(int slot, double v) {
  if (slot < 0 || slot >= kMaxIntegralSlots) return 0.0;
  IntegralSlot& s = Data().gExpr.slots[slot];
  const double X = CurrentXValue();
  if (Data().gExpr.currentPoint == 0) {
    s.sum = 0.0;
    s.firstX = X;
  } else {
    s.sum += (X - s.previousX) * (v + s.previousValue) / 2.0;
  }
  s.previousX = X;
  s.previousValue = v;
  return s.sum;
}

// Valid only after Accumulate has run for the current point, because that call moves previousX
// forward.
double SpanFromFirst(int slot) {
  if (slot < 0 || slot >= kMaxIntegralSlots) return 0.0;
  return Data().gExpr.slots[slot].previousX - Data().gExpr.slots[slot].firstX;
}
}  // namespace

double RunningIntegral(int slot, double x) { return Accumulate(slot, x); }

// The integral divided by the X span so far: values 1 and 3 at X = 0 and 2 give 4 / 2 = 2. At
// point 0 the span is still zero, so the value itself is the average.
double RunningAverage(int slot, double x) {
  const double sum = Accumulate(slot, x);
  if (Data().gExpr.currentPoint == 0) return x;
  const double span = SpanFromFirst(slot);
  return span == 0.0 ? 0.0 : sum / span;
}

// Integrates the squares: values 1 and 3 at X = 0 and 2 give a sum of 2 * (9 + 1) / 2 = 10, and
// the root of 10 / 2 is about 2.24.
double RunningRms(int slot, double x) {
  const double sum = Accumulate(slot, x * x);
  if (Data().gExpr.currentPoint == 0) return std::fabs(x);
  const double span = SpanFromFirst(slot);
  return span == 0.0 ? 0.0 : std::sqrt(sum / span);
}

// Names must match exactly, in upper case; an unknown one returns x unchanged. Arguments outside a
// function's domain, as in SQRT(-1), give NaN without setting the error code, so the evaluation
// goes on.
double ApplyRealFunction(const char* name, int slot, double x) {
  const std::string_view f(name);
  if (f == "ABS") return std::fabs(x);
  if (f == "ACOS") return std::acos(x);
  if (f == "ASIN") return std::asin(x);
  if (f == "ATAN") return std::atan(x);
  if (f == "COSH") return std::cosh(x);
  if (f == "COS") return std::cos(x);
  if (f == "EXP") return std::exp(x);
  if (f == "LOG10") return std::log10(x);
  if (f == "LOG") return std::log(x);
  if (f == "POW10") return std::pow(10.0, x);
  // Rounded in double rather than through a 32-bit integer, so values
  // beyond 2^31 stay right; ROUND keeps trunc(x + 0.5) (ROUND(-2.5) is -2).
  if (f == "ROUND") return std::trunc(x + 0.5);
  if (f == "TRUNC") return std::trunc(x);
  if (f == "SINH") return std::sinh(x);
  if (f == "SIN") return std::sin(x);
  if (f == "SQRT") return std::sqrt(x);
  if (f == "SQR") return x * x;
  if (f == "TANH") return std::tanh(x);
  if (f == "TAN") return std::tan(x);
  if (f == "URAMP") return x >= 0.0 ? x : 0.0;
  if (f == "DIFF") return Derivative(x);
  if (f == "S") return RunningIntegral(slot, x);
  if (f == "AVG") return RunningAverage(slot, x);
  if (f == "RMS") return RunningRms(slot, x);
  return x;  // DB, M, P, R, IMG, JCMPLX act only on complex values
}

// The caller must have set the current point and rewound the tokens.
double EvalRealExpression(int* resultFlag) {
  RealSemantics sem;
  double value = 0.0;
  *resultFlag = RunExprParser(sem, &value);
  return *resultFlag ? value : 0.0;
}

std::string ExpressionBody(const std::string& text) {
  const std::size_t eq = text.find('=');
  // An "=" in first place names nothing, so "=A" stays whole, while "B= A" gives "A".
  std::string body = (eq != std::string::npos && eq > 0) ? text.substr(eq + 1) : text;
  const std::size_t start = body.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : body.substr(start);
}

// The "=" form is tested first: "VOUT2 =V(OUT)^2" gives "VOUT2", cut to 55 characters and then
// stripped of trailing blanks. A text with "[" that ends in "]" is kept uncut. Others get braces;
// one over 55 characters is shortened to 55 plus "..", 59 with the braces.
int MakeExpressionResultName(const std::string& text, std::string* name) {
  const std::size_t eq = text.find('=');
  if (eq != std::string::npos && eq > 0) {
    *name = text.substr(0, std::min<std::size_t>(eq, kResultNameChars));
    const std::size_t end = name->find_last_not_of(' ');
    name->resize(end == std::string::npos ? 0 : end + 1);
  } else if (text.find('[') != std::string::npos && !text.empty() && text.back() == ']') {
    *name = text;
  } else if (text.size() <= static_cast<std::size_t>(kResultNameChars)) {
    *name = "{" + text + "}";
  } else {
    *name = "{" + text.substr(0, kResultNameChars) + "..}";
  }
  return static_cast<int>(name->size());
}

int FindExpressionXVector() {
  if (Data().gExpr.dataClass < 0 || Data().gExpr.dataClass >= Data().gDataClassCount) return 0;
  for (DataVector* v = Data().gDataClasses[Data().gExpr.dataClass].first; v; v = v->next) {
    if (v->complexFlag || v->xVector || !KindMatches(v->analysisKind, Data().gExpr.analysisKind)) continue;
    if (Data().gExpr.runInUse > 0 && v->run != Data().gExpr.runInUse) continue;
    // Chart data not yet loaded is read once as a test; if that yields nothing the search ends
    // here, without trying later vectors.
    if (v->dataClass == kChartDataClass && !v->Loaded()) {
      std::vector<double> probe;
      if (ReadDataVector(v, &probe) <= 0) return 0;
    }
    Data().gExpr.xVector = v;
    if (Data().gExpr.runInfoIndex == 0) Data().gExpr.runInfoIndex = v->runInfoIndex;
    return 1;
  }
  return 0;
}

DataVector* EvaluateExpression(const std::string& text, DataVector* xVector) {
  std::string name;
  std::string body;
  if (!PrepareExpression(text, xVector, true, &name, &body)) return nullptr;
  const int quantityKind = VariableQuantityKind(Data().gExpr.analysisKind, name);

  if (BuildTokenList(body) == 0) return nullptr;
  // Messages of the evaluation show the whole text, name included.
  Data().gExpr.text = text;
  if (!Data().gExpr.xVector && !FindExpressionXVector()) {
    ErrorBox(0, "Cannot find expression X variable for:\n%s", text.c_str());
    return nullptr;
  }
  // The longer of the two counts wins; shorter vectors then repeat their last value up to the end.
  long points = Data().gExpr.pointCount;
  if (Data().gExpr.xVector && Data().gExpr.xVector->points > points) points = Data().gExpr.xVector->points;

  const bool complex = Data().gExpr.complex;
  std::vector<double> result;
  try {
    result.resize(static_cast<std::size_t>(points) * (complex ? 2 : 1));
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory(0);
    return nullptr;
  }

  const bool progress = points > kProgressStep;
  if (progress) ShowStatusMessage("Calculating expression:\n%s\n%lu points", text.c_str(), static_cast<unsigned long>(points));
  ResetRunningFunctions();
  long computed = 0;
  for (long i = 0; i < points; ++i) {
    Data().gExpr.currentPoint = i;
    // The parse of the previous point has used up the token list, which is built only once.
    RewindTokens();
    if (progress && i % kProgressStep == 0)
      UpdateStatusText("Calculating expression:\n%s\nPoint=%lu of %lu", text.c_str(), static_cast<unsigned long>(i),
                       static_cast<unsigned long>(points));
    int flag = 0;
    if (complex) {
      double re = 0.0, im = 0.0;
      flag = EvalComplexExpression(&re, &im);
      result[2 * i] = re;
      result[2 * i + 1] = im;
    } else {
      result[i] = EvalRealExpression(&flag);
    }
    // Points before the failure are kept: an error at point 7 leaves a vector of 7 points, and one
    // at point 0 gives no vector.
    if (flag == 0 || Data().gExpr.errorCode != 0) {
      InfoBox("Error evaluating expression:\n%s\n\nEQNTYPE=%d ERROR#=%d\n\nAnalysis/data type selected: %s",
              text.c_str(), flag, Data().gExpr.errorCode, AnalysisKindName(Data().gExpr.analysisKind));
      break;
    }
    computed = i + 1;
  }
  if (progress) ReleaseStatusMessage();

  if (computed == 0) return nullptr;
  // The whole expression's first value is replaced, not just its DIFF part. It takes a second
  // point to draw on.
  if (Data().gExpr.diffFirstPoint && computed >= 2) ExtrapolateFirstPoint(&result, computed, complex ? 2 : 1);

  // The run information has to be in place while AddDataVector runs, and is cleared afterwards so
  // that it does not carry over to vectors added later.
  SetCurrentRunInfo(Data().gExpr.dataClass, Data().gExpr.runInfoIndex);
  DataVector* v = AddDataVector(result.data(), static_cast<int>(computed), name.c_str(), Data().gExpr.dataClass,
                                Data().gExpr.analysisKind, quantityKind, complex ? 1 : 0, Data().gExpr.xVector, -1, -1);
  ClearCurrentRunInfo(Data().gExpr.dataClass);
  if (v) v->expressionText = DuplicateString(text.c_str());
  Data().gExpr.variables.clear();
  Data().gExpr.xValues.clear();
  return v;
}

int CheckExpressionSyntax(const std::string& text) {
  std::string name;
  std::string body;
  if (!PrepareExpression(text, nullptr, false, &name, &body)) return 0;
  // Check mode covers the scan alone and is switched off again at once, so a following evaluation
  // does not inherit it. The parser is not run here; a token list that is not empty counts as
  // success.
  Data().gExpr.checkMode = true;
  const int count = BuildTokenList(body);
  Data().gExpr.checkMode = false;
  return count > 0 ? 1 : 0;
}

}  // namespace qv::viewer
