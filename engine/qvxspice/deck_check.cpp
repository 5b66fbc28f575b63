/*
 * Judges netlist statements one at a time and describes each finding as text, an empty string
 * standing for no fault. StatementFault picks the check by keyword: parts are held against a table
 * of least word counts and a bracket check, .DC, .AC and .TRAN against rules for their numbers. A
 * value given as an expression is accepted unread by the analysis checks, so rules that compare
 * numbers apply only where the numbers are known. ParameterUseCheck instead keeps state across
 * statements: Statement must see the whole deck before Faults is asked, because a parameter may be
 * defined after its use.
 */
#include "engine/qvxspice/deck_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/ascii_text.h"
#include "engine/qvxspice/deck_words.h"
#include "engine/qvxspice/parameter_sweep.h"

namespace qv {

namespace {

// What a word of an analysis stands for.
enum class WordKind { kNumber, kExpression, kOther };

// A number's unit is letters: "0.%" is no number, though SPICE would read
// its 0 and pass over the rest.
bool HasOnlyNumberCharacters(const std::string& word) {
  // Letters pass because a number may carry an exponent, a scale suffix or a unit. The cast
  // matters: a plain char may be negative, and std::isalnum is undefined for such a value.
  return std::all_of(word.begin(), word.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-';
  });
}

// The number is tried first; a word that is none counts as an expression as soon as it holds a
// curly bracket or a single quote. Value holds the word's number only when kNumber is returned.
WordKind ReadWord(const std::string& word, double& value) {
  if (HasOnlyNumberCharacters(word) && ParseDeckNumber(word, value)) return WordKind::kNumber;
  if (word.find_first_of("{}'") != std::string::npos) return WordKind::kExpression;
  return WordKind::kOther;
}

// The magnitude is compared, so a huge negative value is refused like a positive one. The word is
// quoted as written, since the number alone may not be recognised in the netlist.
std::string AbsurdField(const char* statement, const std::string& word, double value) {
  if (std::fabs(value) < kMostAnalysisValue) return std::string();
  return std::string(statement) + "'s value " + word + " lies beyond what an analysis can use" +
         (std::fabs(value) >= 9.9e299 ? " (it is the mark of a field left empty)" : "");
}

}  // namespace

// Drops the optional LIN before each sweep, which leaves four fields per sweep. "LIN V1 0 5 1 LIN
// V2 0 3 1" loses its first word at i = 0; the second LIN has then moved to index 4, where the
// next round finds it, and eight fields remain. A LIN at another position stays and is refused by
// DcFault.
std::vector<std::string> DcFieldsWithoutLin(const std::string& rest) {
  std::vector<std::string> f = SplitDeckFields(rest);
  for (std::size_t i = 0; i < f.size(); i += 4) {
    if (EqualsNoCase(f[i], "LIN")) f.erase(f.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return f;
}

namespace {

std::string DcFault(const std::string& rest) {
  const std::vector<std::string> f = DcFieldsWithoutLin(rest);
  // The keywords are looked for before the fields are counted: "DEC V1 1 10 5" has five fields and
  // would otherwise get the less helpful message about a missing name, start, stop or step.
  for (const std::string& w : f) {
    if (EqualsNoCase(w, "LIN") || EqualsNoCase(w, "DEC") || EqualsNoCase(w, "OCT") || EqualsNoCase(w, "LIST")) {
      return "ngspice sweeps a source or the temperature in linear steps only: give a name, a start, a stop and a "
             "step for each sweep";
    }
  }
  if (f.empty() || f.size() % 4 != 0) return ".DC needs a name, a start, a stop and a step for each sweep";
  if (f.size() > 8) return ".DC takes two sweeps at most";
  // Two sweeps are nested, so their counts multiply: 6 points of one and 4 of the other make 24
  // runs. A sweep that holds an expression leaves the factor at 1. A double takes the product of
  // huge counts without integer overflow.
  double points = 1;
  for (std::size_t i = 0; i < f.size(); i += 4) {
    double values[3];
    const std::string fault = DcSweepFault(f[i], f[i + 1], f[i + 2], f[i + 3], false, values);
    if (!fault.empty()) return fault;
    for (int v = 0; v < 3; ++v) {
      const std::string absurd = AbsurdField(".DC", f[i + 1 + static_cast<std::size_t>(v)], values[v]);
      if (!absurd.empty()) return absurd;
    }
    // An expression's sweep is counted by ngspice.
    double ignored = 0;
    if (ReadWord(f[i + 1], ignored) == WordKind::kNumber && ReadWord(f[i + 2], ignored) == WordKind::kNumber &&
        ReadWord(f[i + 3], ignored) == WordKind::kNumber) {
      points *= LinearSweepPoints(values[0], values[1], values[2]);
    }
  }
  if (points > static_cast<double>(kMaxSourceSweepPoints)) {
    return ".DC would run more than " + std::to_string(kMaxSourceSweepPoints) + " points";
  }
  return std::string();
}

// Checks run from form to meaning: the sweep word and field count, then whether each value is
// readable, then its size, and last how the values relate. Fields after the stop frequency are not
// looked at.
std::string AcFault(const std::string& rest) {
  const std::vector<std::string> f = SplitDeckFields(rest);
  const std::string sweep = f.empty() ? std::string() : Upper(f[0]);
  if (f.size() < 4 || (sweep != "DEC" && sweep != "OCT" && sweep != "LIN")) {
    return ".AC needs a sweep (DEC, OCT or LIN), its points, a start and a stop frequency";
  }
  double points = 0, start = 0, stop = 0;
  const WordKind kinds[] = {ReadWord(f[1], points), ReadWord(f[2], start), ReadWord(f[3], stop)};
  for (WordKind k : kinds) {
    if (k == WordKind::kOther) return ".AC needs numbers for its points and its start and stop frequencies";
  }
  // Tested before the frequencies are compared, so a count below 1 is reported even when a
  // frequency is an expression.
  if (kinds[0] == WordKind::kNumber && points < 1) return ".AC needs at least one point, not " + f[1];
  const double values[] = {points, start, stop};
  for (int v = 0; v < 3; ++v) {
    const std::string absurd = kinds[v] == WordKind::kNumber ? AbsurdField(".AC", f[1 + static_cast<std::size_t>(v)], values[v]) : std::string();
    if (!absurd.empty()) return absurd;
  }
  // With a frequency that only ngspice can evaluate, neither the order of the two nor the number
  // of points can be judged.
  if (kinds[1] != WordKind::kNumber || kinds[2] != WordKind::kNumber) return std::string();
  // A linear sweep may start at 0, but DEC and OCT multiply their way up from the start and would
  // never leave it. A negative start is refused for all three.
  if (start < 0 || (start == 0 && sweep != "LIN")) {
    return ".AC's start frequency " + f[2] + " must be above 0" + (sweep == "LIN" ? "" : " for a " + sweep + " sweep");
  }
  if (stop < start) return ".AC's stop frequency " + f[3] + " is below its start frequency " + f[2];
  if (kinds[0] == WordKind::kNumber) {
    // The points are the total for LIN but a count per decade or octave for the others: DEC 10
    // from 1 to 1000 spans three decades, so about 30 frequencies. A stop equal to the start has
    // passed the test above.
    const double count = sweep == "LIN" ? std::floor(points) : RatioSweepPoints(points, start, stop, sweep == "DEC" ? 10 : 2);
    if (count > static_cast<double>(kMaxSourceSweepPoints)) {
      return ".AC would run more than " + std::to_string(kMaxSourceSweepPoints) + " frequencies";
    }
  }
  return std::string();
}

// The times are read by position: step, stop, data out delay, step ceiling. UIC is therefore taken
// out first, wherever it stands, and fields after the fourth are ignored.
std::string TranFault(const std::string& rest) {
  std::vector<std::string> f = SplitDeckFields(rest);
  f.erase(std::remove_if(f.begin(), f.end(), [](const std::string& w) { return EqualsNoCase(w, "UIC"); }), f.end());
  if (f.size() < 2) return ".TRAN needs a step time and a stop time";
  double t[4] = {0, 0, 0, 0};
  // Marks the times given as plain numbers. Each rule below asks it first, so an expression such
  // as {tstop} is neither compared nor reported.
  bool known[4] = {false, false, false, false};
  for (std::size_t i = 0; i < f.size() && i < 4; ++i) {
    const WordKind k = ReadWord(f[i], t[i]);
    if (k == WordKind::kOther) return ".TRAN needs numbers for its times, not " + f[i];
    known[i] = k == WordKind::kNumber;
  }
  for (std::size_t i = 0; i < f.size() && i < 4; ++i) {
    const std::string absurd = known[i] ? AbsurdField(".TRAN", f[i], t[i]) : std::string();
    if (!absurd.empty()) return absurd;
  }
  if (known[0] && t[0] <= 0) return ".TRAN's step time " + f[0] + " must be above 0";
  if (known[1] && t[1] <= 0) return ".TRAN's stop time " + f[1] + " must be above 0";
  if (f.size() > 2 && known[2] && t[2] < 0) return ".TRAN's data out delay " + f[2] + " must not be below 0";
  // The delay must be strictly below the stop time: "1u 1m 1m" is refused, as no stretch of time
  // would be left to put out.
  if (f.size() > 2 && known[1] && known[2] && t[2] >= t[1]) {
    return ".TRAN's data out delay " + f[2] + " must lie below its stop time " + f[1];
  }
  // A step ceiling of 0 is ngspice's own choice of it.
  if (f.size() > 3 && known[3] && t[3] < 0) return ".TRAN's step ceiling " + f[3] + " must not be below 0";
  return std::string();
}

// What an element of each kind needs: its least number of words (the name
// included) and what they are, for the message.
struct ElementNeeds {
  // Upper case, to match the raised first letter of the statement.
  char letter;
  // A lower limit, not an exact count: optional values and parameters may follow.
  std::size_t words;
  const char* kind;
  const char* needs;
};

// The search stops at the first entry of a letter, so a letter should stand here once. A letter
// without an entry, such as A, skips the word count and gets the bracket check alone.
constexpr ElementNeeds kElementNeeds[] = {
    {'R', 4, "resistor", "two nodes and a value"},
    {'C', 4, "capacitor", "two nodes and a value"},
    {'L', 4, "inductor", "two nodes and a value"},
    {'D', 4, "diode", "two nodes and a model"},
    {'Q', 5, "transistor", "three nodes and a model"},
    {'J', 5, "JFET", "three nodes and a model"},
    {'Z', 5, "MESFET", "three nodes and a model"},
    // A VDMOS has three nodes, the other MOSFETs four.
    {'M', 5, "MOSFET", "three or four nodes and a model"},
    {'E', 5, "controlled source", "two nodes and its control"},
    {'F', 5, "controlled source", "two nodes and its control"},
    {'G', 5, "controlled source", "two nodes and its control"},
    {'H', 5, "controlled source", "two nodes and its control"},
    {'B', 5, "behavioural source", "two nodes and V= or I= with its expression"},
    {'K', 4, "coupling", "two inductors and a coupling factor"},
    {'T', 5, "transmission line", "four nodes and its impedance and delay"},
    {'S', 6, "switch", "four nodes and a model"},
    {'W', 5, "switch", "two nodes, a controlling source and a model"},
    {'V', 3, "source", "two nodes"},
    {'I', 3, "source", "two nodes"},
    {'X', 2, "subcircuit call", "the name of its subcircuit"},
};

// The words of a source's value that cannot be a node name.
bool IsSourceValueWord(std::string_view word) {
  // These count only with their bracket directly behind them, since a bare SIN could be a node's
  // name. A number is not treated as a value either: in "V1 out 5" the 5 may be the second node,
  // so that line passes.
  static const char* const kFunctions[] = {"SIN", "PULSE", "PWL", "EXP", "SFFM", "AM", "TRNOISE", "TRRANDOM"};
  const std::string w = Upper(word);
  if (w == "DC" || w == "AC") return true;
  for (const char* f : kFunctions) {
    const std::size_t n = std::char_traits<char>::length(f);
    if (w.compare(0, n, f) == 0 && w.size() > n && w[n] == '(') return true;
  }
  return false;
}

// A linear E or G source names two nodes, two control nodes and its gain;
// one word short, ngspice reads a control node as the gain. The other forms
// (VALUE, TABLE, POLY, LAPLACE ...) have a keyword or brackets.
bool LinearControlledSourceLacksGain(std::string_view body, const std::vector<std::string_view>& f) {
  // Five words are the name, two nodes and two control nodes: "E1 out 0 in 0" lacks its gain,
  // while "E1 out 0 in 0 10" has six words and is left alone. F and H are excluded because one
  // controlling source takes the place of the two control nodes, which makes five words complete
  // for them.
  const char letter = AsciiUpper(body[0]);
  if ((letter != 'E' && letter != 'G') || f.size() != 5) return false;
  if (body.find_first_of("(){}='\"") != std::string_view::npos) return false;
  static const char* const kForms[] = {"VALUE", "TABLE", "POLY", "LAPLACE", "FREQ", "CHEBYSHEV", "VOL", "CUR",
                                       "AND", "NAND", "OR", "NOR"};
  // Starts after the name and the two output nodes, so that an output node that happens to be
  // called OR does not pass for a keyword.
  for (std::size_t i = 3; i < f.size(); ++i) {
    if (std::any_of(std::begin(kForms), std::end(kForms), [&](const char* k) { return EqualsNoCase(f[i], k); })) return false;
  }
  return true;
}

// The first word whose round or curly bracket does not close; "" when every
// one closes. Quoted text and a comment (after ';', or after " $") are not
// looked at.
std::string UnclosedWord(std::string_view text) {
  // Most parts have no bracket at all.
  if (std::none_of(text.begin(), text.end(), [](char c) { return c == '(' || c == ')' || c == '{' || c == '}'; })) {
    return std::string();
  }
  // Holds the closing character each open bracket waits for, innermost last. A closer must equal
  // the last entry: in "({)}" the round one arrives while a curly one is due, and ")" is returned.
  std::vector<char> open;
  std::size_t openedAt = 0;
  char quote = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      // Only the same kind of quote ends quoted text. A quote that never ends hides the rest of
      // the line, brackets included.
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';' || (c == '$' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t'))) {
      break;  // a comment
    } else if (c == '(' || c == '{') {
      // Set only when nothing else is open, so it points at the outermost bracket of the current
      // group. In "f(a) g(b {c}" it moves on from the bracket of f to that of g, the one left
      // open.
      if (open.empty()) openedAt = i;
      open.push_back(c == '(' ? ')' : '}');
    } else if (c == ')' || c == '}') {
      if (open.empty() || open.back() != c) return std::string(1, c);
      open.pop_back();
    }
  }
  if (open.empty()) return std::string();
  // Goes back to the start of the word holding the bracket and returns everything from there on,
  // so "V1 a 0 PULSE(0 5" yields "PULSE(0 5".
  std::size_t begin = openedAt;
  while (begin > 0 && text[begin - 1] != ' ' && text[begin - 1] != '\t') --begin;
  return std::string(TrimRightSpace(text.substr(begin)));
}

// Names that ngspice's brace expressions know without a .PARAM.
bool IsBuiltInName(const std::string& lower) {
  // The list is lower case and compared exactly, so the caller has to lower the name first.
  static const char* const kNames[] = {"pi",    "e",      "true", "false", "yes",   "no",   "kelvin", "echarge",
                                       "c",     "boltz",  "planck", "temper", "temp", "hertz", "time",  "gmin",
                                       "vt"};
  return std::any_of(std::begin(kNames), std::end(kNames), [&lower](const char* n) { return lower == n; });
}

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// A dot may continue a name but not start one, which keeps "x1.r" a single name.
bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

// The names an expression (without its braces) uses as values: not the
// names of functions it calls, not the scale suffix or unit of a number.
std::vector<std::string> ExpressionNames(std::string_view e) {
  // Scans without judging the grammar: "2*rload + 4.7k" gives rload alone, as the k is consumed
  // with its number. A name used twice is listed twice.
  std::vector<std::string> names;
  std::size_t i = 0;
  while (i < e.size()) {
    const char c = e[i];
    if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && i + 1 < e.size() && std::isdigit(static_cast<unsigned char>(e[i + 1])))) {
      while (i < e.size() && (std::isdigit(static_cast<unsigned char>(e[i])) || e[i] == '.')) ++i;
      // The sign of an exponent belongs to the number, so "1e-3" is consumed whole.
      if (i + 1 < e.size() && (e[i] == 'e' || e[i] == 'E') &&
          (std::isdigit(static_cast<unsigned char>(e[i + 1])) || e[i + 1] == '+' || e[i + 1] == '-')) {
        i += 2;
        while (i < e.size() && std::isdigit(static_cast<unsigned char>(e[i]))) ++i;
      }
      while (i < e.size() && std::isalpha(static_cast<unsigned char>(e[i]))) ++i;
      continue;
    }
    if (!IsNameStart(c)) {
      ++i;
      continue;
    }
    const std::size_t begin = i;
    while (i < e.size() && IsNamePart(e[i])) ++i;
    std::size_t after = i;
    while (after < e.size() && (e[after] == ' ' || e[after] == '\t')) ++after;
    if (after < e.size() && e[after] == '(') {
      // A function; the nodes and sources that V() and I() name are no
      // parameters.
      const std::string_view called = e.substr(begin, i - begin);
      // The skip runs to the first closing bracket. For other functions the scan resumes right
      // after the name, so their arguments are still searched: "max(a, v(out))" gives a, but
      // neither max nor out.
      if (EqualsNoCase(called, "V") || EqualsNoCase(called, "I")) {
        const std::size_t close = e.find(')', after);
        i = close == std::string_view::npos ? e.size() : close + 1;
      }
      continue;
    }
    names.emplace_back(e.substr(begin, i - begin));
  }
  return names;
}

// Reads an expression (without its braces) by the grammar of ngspice's
// brace expressions: values, names, calls, brackets, unary and binary
// operators and a ? b : c. It judges only what it can read: a character it
// does not know (a string, a vector of ngspice's own) leaves the expression
// to ngspice.
class ExpressionReader {
 public:
  explicit ExpressionReader(std::string_view e) : e_(e) {}

  // Reads the first token, then a whole expression, and what is left over is a fault: "a b" stops
  // at b. The text returned is a predicate that the caller puts after its own subject. The reader
  // is used up afterwards, so each expression needs a new one.
  std::string Fault() {
    Next();
    if (kind_ == kEnd) return "is empty";
    Expression();
    // Has priority over a fault: a character that cannot be read may be what made the grammar
    // fail. One lying beyond the first fault is not reached and does not hide it.
    if (unknown_) return std::string();
    if (fault_.empty() && kind_ != kEnd) fault_ = "has " + Shown() + " where an operator or the end belongs";
    return fault_;
  }

 private:
  enum Kind { kEnd, kValue, kName, kOperator, kOpen, kClose, kComma, kQuestion, kColon, kUnknown };

  // Moves to the next token, which then lies between begin_ and at_. Each parsing method starts
  // with its first token already loaded and leaves the one after its last loaded.
  void Next() {
    while (at_ < e_.size() && (e_[at_] == ' ' || e_[at_] == '\t')) ++at_;
    begin_ = at_;
    if (at_ >= e_.size()) {
      kind_ = kEnd;
      return;
    }
    const char c = e_[at_];
    const auto isDigit = [](char d) { return std::isdigit(static_cast<unsigned char>(d)) != 0; };
    if (isDigit(c) || (c == '.' && at_ + 1 < e_.size() && isDigit(e_[at_ + 1]))) {
      while (at_ < e_.size() && (isDigit(e_[at_]) || e_[at_] == '.')) ++at_;
      // The e is an exponent only when a digit follows, with or without a sign. In "2e+x" it is
      // read as a suffix instead, the + stays an operator and x a name.
      if (at_ + 1 < e_.size() && (e_[at_] == 'e' || e_[at_] == 'E') &&
          (isDigit(e_[at_ + 1]) || ((e_[at_ + 1] == '+' || e_[at_ + 1] == '-') && at_ + 2 < e_.size() && isDigit(e_[at_ + 2])))) {
        at_ += 2;
        while (at_ < e_.size() && isDigit(e_[at_])) ++at_;
      }
      // A scale suffix or unit, and what SPICE reads past it ("2k5").
      while (at_ < e_.size() && std::isalnum(static_cast<unsigned char>(e_[at_]))) ++at_;
      kind_ = kValue;
    } else if (IsNameStart(c)) {
      while (at_ < e_.size() && IsNamePart(e_[at_])) ++at_;
      kind_ = kName;
    } else if (c == '(') {
      ++at_, kind_ = kOpen;
    } else if (c == ')') {
      ++at_, kind_ = kClose;
    } else if (c == ',') {
      ++at_, kind_ = kComma;
    } else if (c == '?') {
      ++at_, kind_ = kQuestion;
    } else if (c == ':') {
      ++at_, kind_ = kColon;
    } else if (std::string_view("+-*/^%<>=!&|").find(c) != std::string_view::npos) {
      // The pairs are tried before single characters. Otherwise "a<=b" would be split into < and
      // =, and the = refused where a value belongs.
      static const char* const kTwo[] = {"**", "==", "!=", "<=", ">=", "&&", "||"};
      const std::string_view two = e_.substr(at_, 2);
      at_ += std::any_of(std::begin(kTwo), std::end(kTwo), [&two](const char* t) { return two == t; }) ? 2 : 1;
      kind_ = kOperator;
    } else {
      // The position does not advance here, so the parsing methods must stop through Failed()
      // rather than read on.
      kind_ = kUnknown;
      unknown_ = true;
    }
  }
  std::string_view Token() const { return e_.substr(begin_, at_ - begin_); }
  std::string Shown() const { return kind_ == kEnd ? std::string("the end") : "\"" + std::string(Token()) + "\""; }
  bool Failed() const { return unknown_ || !fault_.empty(); }
  void Fail(const std::string& why) {
    // The first fault is kept, since later ones may merely follow from it.
    if (fault_.empty()) fault_ = why;
  }

  // Both branches are read by this same method, so "a ? b : c ? d : e" nests to the right without
  // brackets.
  void Expression() {
    Binary();
    if (Failed() || kind_ != kQuestion) return;
    Next();
    Expression();
    if (Failed()) return;
    if (kind_ != kColon) return Fail("has a ? without its :");
    Next();
    Expression();
  }
  // No precedence is needed: nothing is calculated, and values alternating with operators are well
  // formed however they are grouped.
  void Binary() {
    Unary();
    while (!Failed() && kind_ == kOperator) {
      const std::string op(Token());
      if (op == "!") return Fail("has ! where an operator belongs");
      Next();
      // Caught here so that the message can name the operator: "a +" lacks a value after +. In "a
      // + * b" the second operator is left to Primary, which refuses it.
      if (kind_ == kEnd || kind_ == kClose || kind_ == kComma || kind_ == kColon || kind_ == kQuestion) {
        return Fail("lacks a value after " + op);
      }
      Unary();
    }
  }
  void Unary() {
    while (kind_ == kOperator && (Token() == "-" || Token() == "+" || Token() == "!")) Next();
    Primary();
  }
  void Primary() {
    if (Failed()) return;
    if (kind_ == kValue) return Next();
    // A name is a call when an opening bracket is the next token. An empty argument list is
    // accepted, and each argument is a full expression that may hold a ? of its own.
    if (kind_ == kName) {
      Next();
      if (kind_ != kOpen) return;
      Next();
      if (kind_ == kClose) return Next();
      for (;;) {
        Expression();
        if (Failed()) return;
        if (kind_ == kClose) return Next();
        if (kind_ != kComma) return Fail("has " + Shown() + " where a , or ) belongs");
        Next();
      }
    }
    if (kind_ == kOpen) {
      Next();
      Expression();
      if (Failed()) return;
      if (kind_ != kClose) return Fail("has a ( that does not close");
      return Next();
    }
    if (kind_ == kEnd) return Fail("lacks a value at its end");
    Fail("has " + Shown() + " where a value belongs");
  }

  // A view, not a copy: the text must outlive the reader.
  std::string_view e_;
  std::size_t at_ = 0;
  std::size_t begin_ = 0;
  Kind kind_ = kEnd;
  bool unknown_ = false;
  std::string fault_;
};

}  // namespace

std::string ExpressionFault(std::string_view expression) { return ExpressionReader(expression).Fault(); }

// Shared rule for one sweep. With numbersOnly an expression is refused too; otherwise it ends the
// check without a fault, as its direction is unknown.
std::string DcSweepFault(const std::string& name, const std::string& start, const std::string& stop,
                         const std::string& step, bool numbersOnly, double (&values)[3]) {
  const std::string* words[] = {&start, &stop, &step};
  bool numbers = true;
  for (int i = 0; i < 3; ++i) {
    const WordKind k = ReadWord(*words[i], values[i]);
    if (k == WordKind::kOther || (numbersOnly && k != WordKind::kNumber)) {
      return ".DC needs numbers for the start, stop and step of " + name;
    }
    numbers = numbers && k == WordKind::kNumber;
  }
  if (!numbers) return std::string();
  // The product is negative when the step points away from the stop: 0 to 5 by -1 gives -5 and is
  // refused, 5 to 0 by -1 gives 5 and passes. Equal start and stop give 0 and pass with any step
  // but 0.
  if (values[2] == 0 || (values[1] - values[0]) * values[2] < 0) {
    return ".DC's step " + step + " does not lead from " + start + " to " + stop;
  }
  return std::string();
}

// The keyword is compared as it is, so it must come in upper case with its dot. Other keywords
// yield no fault.
std::string AnalysisStatementFault(const std::string& keyword, const std::string& rest) {
  if (keyword == ".DC") return DcFault(rest);
  if (keyword == ".AC") return AcFault(rest);
  if (keyword == ".TRAN") return TranFault(rest);
  return std::string();
}

std::string ElementStatementFault(std::string_view text) {
  const std::string_view body = TrimLeftBlanks(text);
  if (body.empty()) return std::string();
  std::vector<std::string_view> f;
  f.reserve(8);
  SplitDeckFieldViews(body, f);
  const char letter = AsciiUpper(body[0]);
  for (const ElementNeeds& n : kElementNeeds) {
    if (n.letter != letter) continue;
    const std::string part = f.empty() ? std::string() : std::string(f[0]);
    if (f.size() < n.words) return "the " + std::string(n.kind) + " " + part + " needs " + n.needs + ": " + std::string(TrimRightSpace(body));
    if ((letter == 'V' || letter == 'I') && IsSourceValueWord(f[2])) {
      return "the source " + part + " needs two nodes before its value: " + std::string(f[2]) +
             " stands where its second node belongs";
    }
    if (LinearControlledSourceLacksGain(body, f)) {
      return "the controlled source " + part + " needs two nodes, two control nodes and its gain: " +
             std::string(TrimRightSpace(body));
    }
    break;
  }
  // Reached by every letter that passed its own checks, so a short statement is reported for its
  // missing words rather than for a bracket.
  const std::string unclosed = UnclosedWord(body);
  if (!unclosed.empty()) {
    return "a bracket of " + (f.empty() ? std::string() : std::string(f[0])) + " does not close: " + unclosed;
  }
  return std::string();
}

std::string StatementFault(const std::string& keyword, const std::string& text, const std::string& rest) {
  if (keyword.empty()) return ElementStatementFault(text);
  if (keyword == ".MODEL") {
    const std::string unclosed = UnclosedWord(rest);
    const std::vector<std::string> f = SplitDeckFields(rest);
    if (!unclosed.empty()) return "a bracket of .MODEL " + (f.empty() ? std::string() : f[0]) + " does not close: " + unclosed;
    return std::string();
  }
  // A DC sweep of a parameter is the adapter's own (parameter_sweep.h).
  if (keyword == ".DC" && DcSweepsParameter(rest)) return std::string();
  return AnalysisStatementFault(keyword, rest);
}

// Gives the statement to use in place of a linear sweep of exactly two points, or "" when the
// sweep is another. "LIN 2 1k 2k" becomes ".ac lin 3 1k 2k", whose frequencies are 1k, 1.5k and
// 2k, so the result has a middle point that was not asked for.
std::string TwoPointAcStatement(const std::string& rest) {
  const std::vector<std::string> f = SplitDeckFields(rest);
  double points = 0;
  if (f.size() < 4 || !EqualsNoCase(f[0], "LIN") || !ParseDeckNumber(f[1], points) || points != 2) return std::string();
  std::string statement = ".ac lin 3";
  for (std::size_t i = 2; i < f.size(); ++i) statement += " " + f[i];
  return statement;
}

// Keeps defined_ lower case, sorted and free of duplicates. Defined searches it by halves, so a
// name appended at the end instead would make lookups miss.
void ParameterUseCheck::Define(const std::string& name) {
  const std::string lower = Lower(name);
  const auto at = std::lower_bound(defined_.begin(), defined_.end(), lower);
  if (at == defined_.end() || *at != lower) defined_.insert(at, lower);
}

bool ParameterUseCheck::Defined(const std::string& lowerName) const {
  return IsBuiltInName(lowerName) || std::binary_search(defined_.begin(), defined_.end(), lowerName);
}

bool ParameterUseCheck::Defines(const std::string& name) const { return Defined(Lower(name)); }

void ParameterUseCheck::Statement(const std::string& where, std::size_t line, const std::string& keyword,
                                  const std::string& text, bool topLevel) {
  // Most statements of a big netlist are parts of plain values: without an
  // '=' or a '{' nothing below applies, and the words are not split.
  if (keyword != ".FUNC" && text.find('=') == std::string::npos && text.find('{') == std::string::npos) return;
  // Every "name=" defines a name: parameters of .PARAM, .SUBCKT and
  // subcircuit calls, and (taken as names too, which only lets more pass)
  // the instance and model parameters of parts.
  if (text.find('=') != std::string::npos) {
    // Done inside subcircuits as well, so a name defined there counts as defined for the whole
    // deck.
    const std::vector<DeckToken> tokens = SplitDeckTokens(text);
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
      if (tokens[i + 1].text == "=" && !tokens[i].text.empty() && IsNameStart(tokens[i].text[0])) Define(tokens[i].text);
    }
  }
  if (keyword == ".FUNC") {
    // The function's name and its arguments, which its body uses.
    const std::size_t body = text.find_first_of("{=");
    // The 5 is the length of ".FUNC", with which the text must begin. For ".FUNC gain(x) {x*2}"
    // this finds x but not gain, as ExpressionNames leaves out called names; the steps below add
    // gain. The arguments are not confined to their function: x then passes in other statements
    // too.
    for (const std::string& n : ExpressionNames(std::string_view(text).substr(5, body == std::string::npos ? std::string::npos : body - 5)))
      Define(n);
    const std::size_t open = text.find('(');
    if (open != std::string::npos) {
      const std::vector<std::string> f = SplitDeckFields(std::string_view(text).substr(5, open - 5));
      if (!f.empty()) Define(f[0]);
      const std::size_t close = text.find(')', open);
      for (const std::string& n : SplitDeckFields(std::string_view(text).substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1)))
        Define(n);
    }
  }
  // An expression ngspice cannot read stops it without naming the
  // statement ("fatal error in ngspice"). A subcircuit's body is read only
  // where it is called.
  if (topLevel) {
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
      // An expression ends at the first closing brace. Without one the search stops quietly, as
      // open brackets are the concern of UnclosedWord.
      const std::size_t close = text.find('}', open);
      if (close == std::string::npos) break;
      const std::string_view expression = std::string_view(text).substr(open + 1, close - open - 1);
      const std::string fault = ExpressionFault(expression);
      if (!fault.empty()) {
        const std::vector<std::string> words = SplitDeckFields(text);
        // Final at once, unlike an unknown name: no later statement can mend the grammar.
        syntax_.push_back({EngineMessageKind::Error, DeckLocation(where, line) + ": the expression {" + std::string(expression) + "} of " +
                                                         (words.empty() ? std::string() : words[0]) + " " + fault});
      }
      open = close;
    }
  }
  // The expressions of controlled, behavioural and code model sources have
  // variables of their own (s of LAPLACE, x of TABLE, time): they are left
  // to ngspice.
  const std::string_view body = TrimLeftBlanks(text);
  const char letter = body.empty() ? '\0' : AsciiUpper(body[0]);
  const bool ownVariables = keyword.empty() && std::string_view("EFGHBA").find(letter) != std::string_view::npos;
  if (!topLevel || keyword == ".FUNC" || ownVariables || text.find('{') == std::string::npos) return;
  const std::vector<std::string> f = SplitDeckFields(text);
  const std::string statement = f.empty() ? std::string() : f[0];
  for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open);
    if (close == std::string::npos) break;
    const std::string_view expression = std::string_view(text).substr(open + 1, close - open - 1);
    for (const std::string& name : ExpressionNames(expression)) {
      if (!Defined(Lower(name))) {
        // Only a suspicion so far. For "R1 a b {rload}" ahead of ".PARAM rload=1k" the use is
        // noted here and dropped by Faults, which finds rload defined by then.
        open_.push_back({DeckLocation(where, line), statement, name, "{" + std::string(expression) + "}"});
      }
    }
    open = close;
  }
}

// To be called after the last Statement; earlier, parameters defined further down would be
// reported. Syntax faults come first, then unknown names in the order they were used, then those
// of the run statements.
std::vector<EngineMessage> ParameterUseCheck::Faults(const std::vector<DeckStatement>& runStatements) const {
  std::vector<EngineMessage> faults = syntax_;
  for (const Use& u : open_) {
    if (Defined(Lower(u.name))) continue;
    faults.push_back({EngineMessageKind::Error, u.at + ": " + u.statement + " uses the parameter " + u.name +
                                                    ", which no .PARAM defines: " + u.expression});
  }
  for (const DeckStatement& s : runStatements) {
    if (s.keyword != ".STEP" && s.keyword != ".DC") continue;
    const std::vector<std::string> f = SplitDeckFields(s.rest);
    // PARAM is looked for at every position, since a sweep type may precede it, as in ".STEP LIN
    // PARAM R 1 10 1". The word after it is the name checked, so the loop ends one word early.
    for (std::size_t i = 0; i + 1 < f.size(); ++i) {
      if (!EqualsNoCase(f[i], "PARAM") || Defined(Lower(f[i + 1]))) continue;
      faults.push_back({EngineMessageKind::Error, s.at + ": " + s.keyword + " PARAM " + f[i + 1] +
                                                      (s.keyword == ".STEP" ? " steps" : " sweeps") +
                                                      " a parameter that no .PARAM defines"});
    }
  }
  return faults;
}

}  // namespace qv
