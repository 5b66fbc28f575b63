/*
 * Turns the text of one expression into a token list in the shared viewer state and resolves its
 * names on the way. BuildTokenList upper-cases a copy into gScan, ScanToken reads it from gPos
 * onwards, and AppendToken stores the results in gTokens, which RewindTokens and NextToken then
 * walk for the parser. Looking up a vector has side effects: it can load data, register the vector
 * and change the point count, X vector and data class in gExpr. A caller therefore resets the
 * state and sets the context before building, and reads tokens only after that.
 */
#include "viewer/data/expr_scanner.h"

#include <cctype>
#include <cstring>

#include "common/find_file.h"
#include "common/spice_number.h"
#include "viewer/data/analysis_kind.h"
#include "viewer/data/complex_parts.h"
#include "viewer/data/data_store.h"
#include "viewer/data/probe_file.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/user_parameters.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {

namespace {

// Tried in this order: the first name that is a prefix of the text decides,
// so COSH comes before COS and LOG10 before LOG.
constexpr const char* kFunctionNames[] = {
    "ABS",  "ACOS", "ASIN", "ATAN",  "COSH", "COS", "EXP", "LOG10", "LOG", "POW10",
    "ROUND", "SINH", "SIN", "SQRT",  "SQR",  "TANH", "TAN", "TRUNC", "DIFF", "S",
    "AVG",  "RMS",  "DB",   "M",     "P",    "R",   "IMG", "JCMPLX", "URAMP",
};

// The cast matters because isalpha and isdigit are undefined for negative values, which a plain
// char above 127 can have.
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool AppendToken(const ExprToken& token) {
  // The end token takes a place too, so an expression has room for 63 tokens of its own.
  if (Data().gTokenCount >= kMaxExprTokens) {
    if (!Data().gExpr.checkMode)
      ErrorBox(0, "Expression too complex (more than %d terms) processing:\n%s", kMaxExprTokens, Data().gExpr.text.c_str());
    return false;
  }
  Data().gTokens[Data().gTokenCount++] = token;
  return true;
}

// Setting the count to 0 is enough: old entries stay in gTokens, but NextToken and TokenAt do not
// go past the count.
void ClearTokens() {
  Data().gTokenCount = 0;
  Data().gTokenRead = 0;
}

// Advances the shared gPos past the number. A sign in front is not part of it: -5 scans as a minus
// and a 5, and the grammar joins them. A second point ends the number, so 1.2.3 gives 1.2 and .3,
// which no grammar rule accepts side by side.
int ScanNumber(ExprToken* token) {
  const std::string& scan = Data().gScan;
  std::size_t& pos = Data().gPos;
  const std::size_t start = pos;
  bool point = false;
  while (pos < scan.size() && (IsDigit(scan[pos]) || (scan[pos] == '.' && !point))) {
    if (scan[pos] == '.') point = true;
    ++pos;
  }
  if (pos < scan.size() && scan[pos] == 'E') {
    ++pos;
    if (pos < scan.size() && (scan[pos] == '+' || scan[pos] == '-')) ++pos;
    // At most three exponent digits are taken; a fourth would start a new number token.
    for (int digits = 0; digits < 3 && pos < scan.size() && IsDigit(scan[pos]); ++digits) ++pos;
  }
  while (pos < scan.size() && IsLetter(scan[pos])) ++pos;  // scale suffix: K, MEG, U ...
  const std::string text = scan.substr(start, pos - start);
  if (!ParseNumberToken(text, &token->value)) {
    if (!Data().gExpr.checkMode) ErrorBox(0, "Bad constant %s in expression:\n%s", text.c_str(), Data().gExpr.text.c_str());
    return kTokError;
  }
  return kTokNumber;
}

// 1 function, 0 no function, kTokError when the slots are used up.
int MatchFunctionName(ExprToken* token) {
  const std::string& scan = Data().gScan;
  std::size_t& pos = Data().gPos;
  for (const char* name : kFunctionNames) {
    const std::size_t n = std::strlen(name);
    if (scan.compare(pos, n, name) != 0) continue;
    // Only a name followed at once by "(" is a call: SINE( and SIN ( are not.
    if (pos + n >= scan.size() || scan[pos + n] != '(') return 0;
    std::snprintf(token->function, sizeof token->function, "%s", name);
    token->slot = -1;
    if (!std::strcmp(name, "S") || !std::strcmp(name, "AVG") || !std::strcmp(name, "RMS")) {
      // Each call in the text gets its own slot, so S(A)+S(B) keeps two separate sums. The number
      // travels in the token, so every pass over the list finds the same slot again.
      token->slot = AllocateIntegralSlot();
      if (token->slot < 0) {
        InfoBox("Error parsing expression:\n%s\nNumber of integral (S,AVG,RMS) function calls exceed limit",
                Data().gExpr.text.c_str());
        return kTokError;
      }
    }
    if (!std::strcmp(name, "JCMPLX")) Data().gExpr.complex = true;
    // Stops in front of the "(", which the next scan returns as a token of its own, as rule 16
    // needs.
    pos += n;
    return 1;
  }
  return 0;
}

// A name runs to a blank, an operator or the end, at most 32 characters. A
// "(" opens a part that the next ")" closes (V(OUT), I(R1)); a ")" that
// closes nothing ends the name, and so does a ":" outside brackets, which
// separates two names. A "," belongs to the name (V(A,B)).
std::string ScanName() {
  const std::string& scan = Data().gScan;
  std::size_t& pos = Data().gPos;
  const std::size_t start = pos;
  int depth = 0;
  while (pos < scan.size() && pos - start < static_cast<std::size_t>(kMaxExprNameChars)) {
    const char c = scan[pos];
    if (c == ' ' || c == '+' || c == '-' || c == '*' || c == '/' || c == '^') break;
    if (c == ':' && depth == 0) break;
    if (c == '(') ++depth;
    if (c == ')') {
      // In (A+B) the name B ends here, leaving the ")" to be scanned as a token.
      if (depth == 0) break;
      --depth;
    }
    ++pos;
  }
  return scan.substr(start, pos - start);
}

// V(a,b) becomes ( V(a) - V(b) ): the four tokens up to the last are
// appended here, and the ")" is returned for the caller to append.
int ExpandDifferentialVoltage(const std::string& name, ExprToken* token) {
  if (name.size() < 4 || !StartsWithNoCase(name, "V(") || name.back() != ')') return 0;
  const std::size_t comma = name.find(',');
  if (comma == std::string::npos) return 0;
  // For V(A,B) the comma is at index 3, which gives V(A) and, from the text behind the comma,
  // V(B).
  const std::string first = name.substr(0, comma) + ")";
  const std::string second = "V(" + name.substr(comma + 1);
  DataVector* a = FindExpressionVariable(first);
  DataVector* b = a ? FindExpressionVariable(second) : nullptr;
  // No error yet: the caller still tries the name as a user parameter and as a constant.
  if (!a || !b) return 0;
  if (a->complexFlag || b->complexFlag) Data().gExpr.complex = true;
  // The brackets keep the difference together: 2*V(A,B) must become 2*(V(A)-V(B)), not
  // 2*V(A)-V(B).
  ExprToken open, left, minus, right;
  open.kind = kTokOpen;
  left.kind = kTokVariable;
  left.vector = a;
  minus.kind = kTokMinus;
  right.kind = kTokVariable;
  right.vector = b;
  if (!AppendToken(open) || !AppendToken(left) || !AppendToken(minus) || !AppendToken(right)) return kTokError;
  *token = ExprToken{};
  return kTokClose;
}

// Returns the kind and fills in the other fields; BuildTokenList stores the kind. The order of the
// lookups decides which meaning wins: function call, vector, voltage difference, user parameter,
// constant. A vector or parameter named K thus hides the built-in K.
int ScanToken(ExprToken* token) {
  const std::string& scan = Data().gScan;
  std::size_t& pos = Data().gPos;
  *token = ExprToken{};
  while (pos < scan.size() && scan[pos] == ' ') ++pos;
  if (pos >= scan.size()) return kTokEnd;
  const char c = scan[pos];
  if (IsDigit(c) || c == '.') return ScanNumber(token);
  if (IsLetter(c)) {
    const int f = MatchFunctionName(token);
    if (f == kTokError) return kTokError;
    if (f == 1) return kTokFunction;
    const std::string name = ScanName();
    if (DataVector* v = FindExpressionVariable(name)) {
      token->vector = v;
      if (v->complexFlag) Data().gExpr.complex = true;
      return kTokVariable;
    }
    const int expanded = ExpandDifferentialVoltage(name, token);
    if (expanded) return expanded;
    double value = 0.0;
    if (FindUserParameter(name.c_str(), &value)) {
      token->value = value;
      return kTokNumber;
    }
    for (const BuiltinConstant& k : kBuiltinConstants) {
      if (EqualsNoCase(name, k.name)) {
        token->value = k.value;
        return kTokNumber;
      }
    }
    // For runs from 2 upwards the name is refused without a message.
    if ((Data().gExpr.runInUse == 0 || Data().gExpr.runInUse == 1) && !Data().gExpr.checkMode)
      InfoBox("Bad variable or function name %s in expression:\n%s\nAnalysis/data type selected: %s", name.c_str(),
              Data().gExpr.text.c_str(), AnalysisKindName(Data().gExpr.analysisKind));
    return kTokError;
  }
  ++pos;
  switch (c) {
    case '(': return kTokOpen;
    case ')': return kTokClose;
    case '*': return kTokTimes;
    case '+': return kTokPlus;
    case '-': return kTokMinus;
    case '/': return kTokDivide;
    case ':': return kTokColon;
    case '^': return kTokPower;
    default: return kTokError;
  }
}

// Loads the values of a vector that is still in its PROBE data file.
bool LoadVector(DataVector* v) {
  if (v->Loaded()) return true;
  char display[96];
  if (Data().gExpr.runInUse >= 2) {
    std::snprintf(display, sizeof display, "%s@%d", v->name, Data().gExpr.runInUse);
  } else {
    std::snprintf(display, sizeof display, "%s", v->name);
  }
  return ReadProbeVector(v, display) == 1;
}

}  // namespace

// Check mode is cleared as well, so it has to be set after this call.
void ResetExpressionState() {
  const int dataClass = Data().gExpr.dataClass;
  const int kind = Data().gExpr.analysisKind;
  const int run = Data().gExpr.runInUse;
  Data().gExpr = ExpressionState{};
  Data().gExpr.dataClass = dataClass;
  Data().gExpr.analysisKind = kind;
  Data().gExpr.runInUse = run;
  ClearTokens();
}

// Must run before BuildTokenList, which resolves names in this context. A lookup can change the
// data class to the listing's, and a reset keeps that change, so set the class again for a new
// expression.
void SetExpressionContext(int dataClass, int analysisKind, int runInUse) {
  Data().gExpr.dataClass = dataClass;
  Data().gExpr.analysisKind = analysisKind;
  Data().gExpr.runInUse = runInUse;
}

// Counts only, so ")(" also gives 0; wrong order is left to the parser.
int CheckParentheses(const std::string& text) {
  int balance = 0;
  for (char c : text) {
    if (c == '(') ++balance;
    if (c == ')') --balance;
  }
  return balance;
}

int BuildTokenList(const std::string& text) {
  Data().gExpr.text = text;
  // Only the scanned copy is cut; messages show the full text.
  Data().gScan = text.substr(0, kMaxExprTextChars);
  for (char& c : Data().gScan) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Tabs scan as blanks.
  for (char& c : Data().gScan)
    if (c == '\t') c = ' ';
  Data().gPos = 0;
  ClearTokens();
  // Tested before any name is looked up, so a mismatch registers and loads nothing.
  if (CheckParentheses(Data().gScan) != 0) {
    if (!Data().gExpr.checkMode) InfoBox("Mismatched parenthesis error found in expression:\n%s", Data().gExpr.text.c_str());
    return 0;
  }
  Data().gExpr.slotCount = 0;
  for (;;) {
    ExprToken token;
    const int kind = ScanToken(&token);
    if (kind == kTokError) {
      ClearTokens();
      return 0;
    }
    token.kind = kind;
    if (!AppendToken(token)) {
      ClearTokens();
      return 0;
    }
    // The end token is stored and counted: V(OUT)*2 returns 4 and an empty text 1, so 0 is free to
    // mean failure.
    if (kind == kTokEnd) return Data().gTokenCount;
  }
}

void RewindTokens() { Data().gTokenRead = 0; }

const ExprToken* NextToken() {
  if (Data().gTokenRead >= Data().gTokenCount) return nullptr;
  return &Data().gTokens[Data().gTokenRead++];
}

const ExprToken* TokenAt(int index) {
  return index >= 0 && index < Data().gTokenCount ? &Data().gTokens[index] : nullptr;
}

int AllocateIntegralSlot() {
  if (Data().gExpr.slotCount >= kMaxIntegralSlots) return -1;
  return Data().gExpr.slotCount++;
}

bool ParseNumberToken(const std::string& text, double* value) {
  std::string copy = text;
  *value = 0.0;
  return ParseSpiceNumber(copy.data(), value, true) >= 0;
}

// Compares addresses, not names. The result points into a std::vector, so registering another
// variable can invalidate it.
ExprVariable* FindRegisteredVariable(const DataVector* vector) {
  for (ExprVariable& v : Data().gExpr.variables)
    if (v.vector == vector) return &v;
  return nullptr;
}

DataVector* FindExpressionVariable(const std::string& name) {
  if (static_cast<int>(Data().gExpr.variables.size()) >= kMaxExprVariables) {
    InfoBox("Expression error: number of variables exceeds maximum");
    return nullptr;
  }
  DataVector* v = FindDataVector(name.c_str(), Data().gExpr.dataClass, Data().gExpr.analysisKind, -1, -1, Data().gExpr.runInUse);
  if (!v && Data().gExpr.dataClass == kSimulationDataClass) {
    // Names found only in the listing's tables switch the whole expression
    // (and its result) to that class.
    v = FindDataVector(name.c_str(), kListingDataClass, Data().gExpr.analysisKind, -1, -1, Data().gExpr.runInUse);
    // Later names are then looked up in the listing class at once.
    if (v) Data().gExpr.dataClass = kListingDataClass;
  }
  if (!v && Data().gExpr.analysisKind == kAnalysisAc) {
    // VDB(OUT), VP(OUT) ... of a complex V(OUT): the part is derived once
    // and stays in the store.
    std::string base;
    const int part = SplitAcPartName(name, &base);
    DataVector* source = FindDataVector(base.c_str(), Data().gExpr.dataClass, Data().gExpr.analysisKind, -1, 1, Data().gExpr.runInUse);
    if (source) {
      // Check mode returns the source itself, so no derived vector is added to the store.
      if (Data().gExpr.checkMode) return source;
      v = MakeAcPartVectorClass0(source, base.c_str(), part);
    }
  }
  if (Data().gExpr.checkMode || !v) return v;

  // Loading comes before registration, so a vector whose data cannot be read never enters the
  // table.
  if (v->dataClass == kSimulationDataClass && !LoadVector(v)) return nullptr;
  // A repeated name ends here, so a vector has one entry and its point-count warning appears once.
  if (ExprVariable* known = FindRegisteredVariable(v)) {
    (void)known;
    return v;
  }
  if (v->points < Data().gExpr.pointCount) {
    WarningBox("Expression: %s\nVariable %s has fewer data points", Data().gExpr.text.c_str(), v->name);
  } else if (v->points > Data().gExpr.pointCount && Data().gExpr.pointCount > 0) {
    WarningBox("Expression: %s\ncontains variables with different number of data points", Data().gExpr.text.c_str());
  }
  // With vectors of 100, 80 and 120 points, the second warns and leaves the count at 100, the
  // third warns and raises it to 120. The first never warns, as the count is still 0.
  if (v->points > Data().gExpr.pointCount) Data().gExpr.pointCount = v->points;
  if (!Data().gExpr.xVector && v->xVector) {
    DataVector* x = v->xVector;
    if (!x->Loaded() && !LoadVector(x)) x = nullptr;
    // If the X data cannot be loaded this stays null, and the next new variable with an X vector
    // is tried.
    Data().gExpr.xVector = x;
  }
  ExprVariable entry;
  entry.vector = v;
  entry.points = v->points;
  Data().gExpr.variables.push_back(std::move(entry));
  // The first variable with a non-zero index decides; later ones do not replace it.
  if (Data().gExpr.runInfoIndex == 0 && v->runInfoIndex != 0) Data().gExpr.runInfoIndex = v->runInfoIndex;
  return v;
}

}  // namespace qv::viewer
