/*
 * Collects autoplot statements in gAutoplotSetup and copies the result to gActiveAutoplot on
 * request. ParseAutoplotStatement splits a line into words: leading words choose a plot and an
 * analysis, later ones set axis options or the X variable or join the variable list.
 * CommitAutoplotSetup replaces the active set-up with a copy of the variables, X requests, flags
 * and global axis options. ApplyAutoplotAxisOptions then lays the options of the current analysis
 * over the active axes, so it has to come after the commit, which would overwrite them.
 */
#include "viewer/data/autoplot.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/spice_number.h"
#include "viewer/data/data_store.h"
#include "viewer/data/directives.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_memory.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {

namespace {

constexpr int kMaxWords = 256;
constexpr std::size_t kExpressionNameChars = 55;

bool IsDelimiter(char c) { return c == ' ' || c == ',' || c == '\t'; }

// Cuts the text to size - 1 characters and always ends it with a zero; size must be at least 1.
void CopyName(char* field, std::size_t size, const std::string& text) {
  std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

template <std::size_t N>
void CopyName(char (&field)[N], const std::string& text) {
  CopyName(field, N, text);
}

// The leading decimal number of a word (blanks and a sign allowed before
// it); no digits read as 0.
long LeadingNumber(const std::string& word) {
  std::size_t i = 0;
  while (i < word.size() && word[i] == ' ') ++i;
  bool negative = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
  // Digits are taken only while the value is below 100000, so it stays under a million and a long
  // run of digits cannot overflow.
  long value = 0;
  while (i < word.size() && word[i] >= '0' && word[i] <= '9' && value < 100000) value = value * 10 + (word[i++] - '0');
  return negative ? -value : value;
}

bool Begins(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

void FreeVariableList(AutoplotSetup* setup) {
  AutoplotVariable* v = setup->head;
  while (v) {
    // The link is read before the block that holds it is released.
    AutoplotVariable* next = v->next;
    FreePlotVariableRequest(&v->request);
    v->~AutoplotVariable();
    MemFree(v);
    v = next;
  }
  setup->head = setup->tail = nullptr;
  setup->variableCount = 0;
}

// Only releases what the requests hold; ResetSetup has to follow to make the slots fit for use
// again.
void FreeXRequests(AutoplotSetup* setup) {
  for (PlotVariableRequest& r : setup->xRequests) FreePlotVariableRequest(&r);
}

// Empties every field; lists and texts must have been freed or handed on.
void ResetSetup(AutoplotSetup* setup) {
  *setup = AutoplotSetup{};
  for (PlotVariableRequest& r : setup->xRequests) InitPlotVariableRequest(&r);
}

// The record is built in a MemAlloc block, so it must go back through MemFree, after
// FreePlotVariableRequest, and not through delete.
AutoplotVariable* NewVariable() {
  void* block = MemAlloc(sizeof(AutoplotVariable), 0);
  if (!block) return nullptr;
  auto* v = new (block) AutoplotVariable{};
  InitPlotVariableRequest(&v->request);
  return v;
}

void AppendVariable(AutoplotSetup* setup, AutoplotVariable* v) {
  if (setup->tail)
    setup->tail->next = v;
  else
    setup->head = v;
  setup->tail = v;
  ++setup->variableCount;
}

// Null equals only null; an empty text is not the same as none.
bool SameText(const char* a, const char* b) {
  if (!a || !b) return a == b;
  return std::strcmp(a, b) == 0;
}

// The statement being read.
struct StatementState {
  // Counted from 0; -1 means that the statement names no plot and its Y options go to all of them.
  int plot = -1;
  // -1 means no analysis: axis options then go to the global records.
  int analysis = -1;
  // The whole FFT(...) word, kept until the other words have been read.
  std::string fftWord;
};

// Record 0 of an axis array is X; record p + 1 is the Y axis of plot p.
AxisOption* XRecord(const StatementState& s) {
  return s.analysis >= 0 ? &Data().gAutoplotSetup.analysis[s.analysis].axes[0] : &Data().gAutoplotSetup.global[0];
}

// The Y records a keyword writes: the given plot's, or all eight.
std::vector<AxisOption*> YRecords(const StatementState& s) {
  AxisOption* axes = s.analysis >= 0 ? Data().gAutoplotSetup.analysis[s.analysis].axes : Data().gAutoplotSetup.global;
  std::vector<AxisOption*> out;
  if (s.plot >= 0) {
    out.push_back(&axes[s.plot + 1]);
  } else {
    for (int i = 1; i < kAutoplotAxes; ++i) out.push_back(&axes[i]);
  }
  return out;
}

// The count marks an analysis as mentioned; ApplyAutoplotAxisOptions skips one whose count is 0.
// Statements without an analysis count nowhere.
void CountUse(const StatementState& s) {
  if (s.analysis >= 0) ++Data().gAutoplotSetup.analysis[s.analysis].useCount;
}

// The text between the first double quote and the next one (or the end),
// cut to 63 characters.
std::string QuotedLabel(const std::string& word) {
  std::size_t open = word.find('"');
  if (open == std::string::npos) return "";
  std::size_t close = word.find('"', open + 1);
  const std::size_t length = close == std::string::npos ? word.size() - open - 1 : close - open - 1;
  return word.substr(open + 1, std::min<std::size_t>(length, kAutoplotLabelSize - 1));
}

// Only the space character: a tab in a name stays (qv::TrimRightSpace would
// take it).
std::string TrimTrailingSpaceChars(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

char* DuplicateExpression(const std::string& text) { return DuplicateString(text.c_str()); }

// Fills a request from a variable word. True when it names something.
bool ReadVariableWord(const std::string& word, PlotVariableRequest* r, int analysis) {
  const std::size_t brace = word.find('{');
  if (brace == std::string::npos) {
    std::string name;
    // A plain name has its run suffix split off, so the run number is kept apart from the name.
    r->run = SplitRunSuffix(word.c_str(), &name);
    CopyName(r->variableName, name);
    return !name.empty();
  }
  // The bracketed form keeps two names. PEAK=M[{GAIN=V(2)/V(1)}] has the brace at 7, so the head
  // is PEAK=M: the request is named PEAK, the base result GAIN, and the expression is
  // GAIN=V(2)/V(1).
  if (brace >= 1 && word[brace - 1] == '[') {
    // PART[{expr}], PART[{NAME=expr}] and NAME=PART[{expr}]: the expression
    // ends at "}]".
    std::size_t end = word.find("}]", brace);
    std::string expression = word.substr(brace + 1, end == std::string::npos ? std::string::npos : end - brace - 1);
    const std::string head = word.substr(0, brace - 1);  // before "["
    std::size_t equals = head.find('=');
    std::string requestName;
    std::string prefix = head;
    if (equals != std::string::npos) {
      requestName = TrimTrailingSpaceChars(head.substr(0, equals));
      prefix = head.substr(equals + 1);
    }
    int part = AcPartIndex(TrimTrailingSpaceChars(prefix));
    // An unknown part name is read as magnitude rather than refused.
    if (part < 0) part = kPartMagnitude;
    const std::string resultName = AutoplotExpressionName(expression);
    // Without a name in front, one is made from the result and the part; if that gives nothing,
    // the result's own name serves.
    if (requestName.empty()) MakeAcPartName(resultName, part, &requestName);
    if (requestName.empty()) requestName = resultName;
    CopyName(r->variableName, requestName);
    CopyName(r->acBaseName, resultName);
    r->expression = DuplicateExpression(expression);
    r->partCode = part;
    return !expression.empty();
  }
  // The last closing brace is used, so braces inside the expression stay in it. Without one after
  // the opening brace, the expression runs to the end of the word.
  std::size_t end = word.rfind('}');
  if (end == std::string::npos || end < brace) end = word.size();
  const std::string expression = word.substr(brace + 1, end - brace - 1);
  if (brace >= 1 && word[brace - 1] == '=') {
    // NAME={expr}: the vector is named NAME.
    const std::string name = TrimTrailingSpaceChars(word.substr(0, brace - 1));
    CopyName(r->variableName, name);
    // The name is put back in front of the expression: GAIN={V(2)/V(1)} gives the name GAIN and
    // the expression GAIN=V(2)/V(1).
    r->expression = DuplicateExpression(name + "=" + expression);
  } else {
    // A bare {V(1)-V(2)} is named by the whole word, braces included, while the expression goes
    // without them.
    CopyName(r->variableName, word);
    r->expression = DuplicateExpression(expression);
  }
  if (analysis == kAnalysisAc) r->partCode = kPartMagnitude;
  return !expression.empty();
}

// The order of the arguments matters: a fresh request without an expression matches a listed one
// of the same name whatever its expression, but a fresh expression must be equal to the listed
// one.
bool SameVariable(const AutoplotVariable& listed, const AutoplotVariable& fresh) {
  const PlotVariableRequest& a = listed.request;
  const PlotVariableRequest& b = fresh.request;
  if (listed.analysisKind != fresh.analysisKind || a.plotIndex != b.plotIndex || a.partCode != b.partCode) return false;
  if (std::strcmp(a.variableName, b.variableName) != 0) return false;
  return !b.expression || SameText(a.expression, b.expression);
}

// Adds a variable word to the list; false when memory ran out (the rest of
// the statement is dropped).
bool AddVariable(const std::string& word, const StatementState& s) {
  AutoplotVariable* v = NewVariable();
  if (!v) return false;
  v->analysisKind = s.analysis;
  v->request.plotIndex = s.plot;
  // A word that names nothing is dropped without a message, and true lets the statement go on.
  if (!ReadVariableWord(word, &v->request, s.analysis)) {
    FreePlotVariableRequest(&v->request);
    MemFree(v);
    return true;
  }
  // A variable already listed for the same plot, analysis and part is not added again, nor counted
  // again below.
  for (AutoplotVariable* listed = Data().gAutoplotSetup.head; listed; listed = listed->next) {
    if (SameVariable(*listed, *v)) {
      FreePlotVariableRequest(&v->request);
      MemFree(v);
      return true;
    }
  }
  AppendVariable(&Data().gAutoplotSetup, v);
  int* counts = Data().gAutoplotSetup.kindVariableCounts;
  if (s.analysis >= 0) {
    ++counts[s.analysis];
  } else {
    // Without an analysis the variable counts for each of these four kinds, and for noise only
    // when its word contains NOISE.
    for (int kind : {kAnalysisOther, kAnalysisDcSweep, kAnalysisTransient, kAnalysisAc}) ++counts[kind];
    if (word.find("NOISE") != std::string::npos) ++counts[kAnalysisNoise];
  }
  return true;
}

// Builds one request and copies it to the slot of the statement's analysis, or to all the slots
// when none is named. A later X= replaces an earlier one.
void SetXVariable(const std::string& text, const StatementState& s) {
  PlotVariableRequest r;
  InitPlotVariableRequest(&r);
  if (text.find('{') != std::string::npos) {
    ReadVariableWord(text, &r, s.analysis);
    // The part code that the word gave is dropped for an X variable.
    r.partCode = -1;
  } else {
    CopyName(r.variableName, text);
  }
  // An @ in the expression sets the run to -1, as ParseAutoplotStatement does for the listed
  // variables.
  if (r.expression && std::strchr(r.expression, '@')) r.run = -1;
  const int first = s.analysis >= 0 ? s.analysis : 0;
  const int last = s.analysis >= 0 ? s.analysis : kAnalysisKindSlots - 1;
  for (int kind = first; kind <= last; ++kind) {
    PlotVariableRequest& x = Data().gAutoplotSetup.xRequests[kind];
    // The old request is released first, or its expression would leak when the slot is filled
    // again.
    FreePlotVariableRequest(&x);
    InitPlotVariableRequest(&x);
    CopyPlotVariableRequest(&x, &r);
  }
  FreePlotVariableRequest(&r);
}

void SetFftParts(const std::string& word) {
  std::vector<std::string> pieces = SplitFields(word, "(),");
  bool any = false;
  // Piece 0 is skipped, being the FFT keyword; names that are no known part are passed over.
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    int part = AcPartIndex(TrimTrailingSpaceChars(pieces[i]));
    if (part >= 0 && part < kAutoplotPartFlags) {
      Data().gAutoplotSetup.fftPartFlags[part] = 1;
      any = true;
    }
  }
  // At least one part is flagged in the end, so an FFT(...) word without a usable part still means
  // magnitude.
  if (!any) Data().gAutoplotSetup.fftPartFlags[kPartMagnitude] = 1;
}

}  // namespace

// Gives offsets and lengths, not copies, so that the caller can cut the same words from two
// versions of the line. #AUTOPLOT TRAN V(1, 2) gives 0/9, 10/4 and 15/7: the comma and blank
// inside the parentheses do not split. A null line has no words.
int SplitAutoplotWords(const char* line, AutoplotWord* words, int maxWords) {
  if (!line) return 0;
  int count = 0;
  int depth = 0;
  int start = -1;
  const int length = static_cast<int>(std::strlen(line));
  // The terminating zero is visited too, because it ends the last word, even with a bracket still
  // open.
  for (int i = 0; i <= length; ++i) {
    const char c = line[i];
    const bool end = c == '\0';
    if (!end) {
      if (c == '(' || c == '[' || c == '{' || c == '\'') {
        ++depth;
      } else if (c == ')' || c == ']' || c == '}') {
        if (depth > 0) --depth;
      } else if (c == '"') {
        // A quote at depth 0 opens a level and the next one closes it, so XLABEL="Time in s" stays
        // one word.
        depth = depth > 0 ? depth - 1 : 1;
      }
    }
    const bool separator = end || (IsDelimiter(c) && depth == 0);
    if (!separator) {
      if (start < 0) {
        // A comment follows the statement (the schematic editor writes the
        // trace description there).
        if (c == ';' && depth == 0) break;
        start = i;
      }
      continue;
    }
    if (start < 0) continue;
    // A longer word is cut to the limit; the rest of it is passed over and does not start a new
    // word.
    int n = std::min(i - start, kAutoplotWordSize);
    while (n > 0 && line[start + n - 1] == ' ') --n;
    // Words beyond maxWords are dropped, so the array is not overrun.
    if (n > 0 && count < maxWords) words[count++] = AutoplotWord{start, n};
    start = -1;
  }
  return count;
}

// Reads minimum, maximum and an optional tick step. The option is written only after the limits
// have passed, so a false return leaves it as it was; its log flag and label are not touched at
// all.
bool ParseAxisLimitsOption(const char* text, AxisOption* option) {
  const std::string optionText = text ? text : "";
  std::vector<std::string> pieces = SplitFields(optionText, "(), \t");
  double values[3] = {};
  int numbers = 0;
  // Piece 0 is skipped as the keyword; numbers after the third are not read.
  for (std::size_t i = 1; i < pieces.size() && numbers < 3; ++i) {
    std::string piece = pieces[i];
    double value = 0.0;
    if (ParseSpiceNumber(piece.data(), &value, true) < 0) {
      InfoBox("ERROR:\nInvalid #AUTOPLOT axis limits option:\n%s", optionText.c_str());
      return false;
    }
    values[numbers++] = value;
  }
  if (numbers < 2) {
    InfoBox("ERROR:\nInvalid #AUTOPLOT axis limits option:\n%s", optionText.c_str());
    return false;
  }
  const double minimum = values[0];
  const double maximum = values[1];
  // Written as a negation so that a NaN limit is refused as well as equal or reversed ones.
  if (!(minimum < maximum)) {
    InfoBox("ERROR:\nInvalid #AUTOPLOT axis limit values in option:\n%s", optionText.c_str());
    return false;
  }
  // Without a usable tick the range is cut into five steps: 0 to 10 gives a step of 2.
  double step = (maximum - minimum) / 5;
  int count = 5;
  if (numbers == 3) {
    const double tick = values[2];
    // Half is added so that the cast below rounds: 0 to 10 with tick 4 gives 2.5 + 0.5 = 3
    // divisions. The test for tick > 0 comes first and keeps the division from zero.
    const double divisions = tick > 0 ? (maximum - minimum) / tick + 0.5 : 0.0;
    if (tick <= 0 || divisions < 1 || divisions >= 101) {
      // A bad tick only warns: the limits stand, with the five default steps.
      InfoBox("WARNING:\nInvalid #AUTOPLOT axis limits tick value option:\n%s", optionText.c_str());
    } else {
      step = tick;
      count = static_cast<int>(divisions);
    }
  }
  option->limitsSet = 1;
  option->minimum = minimum;
  option->maximum = maximum;
  option->tickStep = step;
  option->tickCount = count;
  return true;
}

// The name comes from the text before the first equals sign, from an expression ending in a
// bracket as it stands, or from the expression in braces: GAIN=V(2)/V(1) gives GAIN, and V(1)-V(2)
// gives {V(1)-V(2)}.
std::string AutoplotExpressionName(const std::string& expression) {
  std::string name;
  std::size_t equals = expression.find('=');
  if (equals != std::string::npos) {
    name = TrimTrailingSpaceChars(expression.substr(0, std::min(equals, kExpressionNameChars)));
  } else if (expression.find('[') != std::string::npos && !expression.empty() && expression.back() == ']') {
    name = expression;
  } else {
    // Over 55 characters the text is cut and closed with two dots: 60 characters give 1 + 55 + 3 =
    // 59, before the overall limit below.
    name = "{" + expression.substr(0, kExpressionNameChars) + (expression.size() > kExpressionNameChars ? "..}" : "}");
  }
  if (name.size() > kAutoplotNameChars) name.resize(kAutoplotNameChars);
  return name;
}

// Keywords are matched in the upper-case line, while labels are cut from the line as written. Word
// 0 is passed over unchecked. Settings add to those of earlier statements until ClearAutoplotSetup
// is called.
void ParseAutoplotStatement(const char* upperLine, const char* line) {
  if (!upperLine) return;
  // The word offsets serve both lines, so a line of another length cannot be used and the
  // upper-case one takes its place.
  if (!line || std::strlen(line) != std::strlen(upperLine)) line = upperLine;
  AutoplotWord words[kMaxWords];
  const int count = SplitAutoplotWords(upperLine, words, kMaxWords);
  if (count < 2) return;
  ++Data().gAutoplotSetup.statementCount;
  StatementState s;
  for (int w = 1; w < count; ++w) {
    const std::string word(upperLine + words[w].start, words[w].length);
    const std::string asWritten(line + words[w].start, words[w].length);
    // A plot number and an analysis may stand in either order, but only among the first two words
    // after the statement name. Plot 2 is stored as 1; a number out of range, or a second one,
    // falls through to the tests below.
    if (w < 3 && s.plot < 0) {
      long n = LeadingNumber(word);
      if (n >= 1 && n <= kAutoplotPlotCount) {
        s.plot = static_cast<int>(n) - 1;
        continue;
      }
    }
    if (w < 3 && s.analysis < 0) {
      int kind = AnalysisKindFromWord(word.c_str(), 0);
      if (kind >= 0) {
        s.analysis = kind;
        continue;
      }
      if (word == "SMITHCHART") {
        Data().gAutoplotSetup.chartKind = kAutoplotSmith;
        s.analysis = kAnalysisAc;
        continue;
      }
      if (word == "HISTOGRAM") {
        Data().gAutoplotSetup.chartKind = kAutoplotHistogram;
        // Unlike the Smith chart and FFT words, this one leaves the analysis open, so the next
        // word may still name it.
        continue;
      }
      if (word == "FFT") {
        s.analysis = kAnalysisAc;
        Data().gAutoplotSetup.fftFlags[kAnalysisAc] = 1;
        Data().gAutoplotSetup.fftPartFlags[kPartMagnitude] = 1;
        continue;
      }
      if (Begins(word, "FFT(")) {
        s.analysis = kAnalysisAc;
        Data().gAutoplotSetup.fftFlags[kAnalysisAc] = 1;
        s.fftWord = word;
        continue;
      }
    }
    if (word == "XLOG") {
      CountUse(s);
      XRecord(s)->log = 1;
    } else if (word == "YLOG") {
      CountUse(s);
      for (AxisOption* y : YRecords(s)) y->log = 1;
    } else if (Begins(word, "X=")) {
      SetXVariable(word.substr(2), s);
    } else if (Begins(word, "XAXIS=")) {
      CountUse(s);
      AxisOption option;
      if (ParseAxisLimitsOption(word.c_str(), &option)) {
        AxisOption* x = XRecord(s);
        // The limit fields are copied one by one, because assigning the whole option would wipe a
        // log flag or label set earlier.
        x->limitsSet = 1;
        x->minimum = option.minimum;
        x->maximum = option.maximum;
        x->tickStep = option.tickStep;
        x->tickCount = option.tickCount;
      }
    } else if (Begins(word, "YAXIS=")) {
      CountUse(s);
      AxisOption option;
      if (ParseAxisLimitsOption(word.c_str(), &option)) {
        for (AxisOption* y : YRecords(s)) {
          y->limitsSet = 1;
          y->minimum = option.minimum;
          y->maximum = option.maximum;
          y->tickStep = option.tickStep;
          y->tickCount = option.tickCount;
        }
      }
    } else if (Begins(word, "XLABEL=") || Begins(word, "YLABEL=")) {
      CountUse(s);
      const std::string label = QuotedLabel(asWritten);
      // The use has been counted already; a missing or empty label keeps the one set before.
      if (label.empty()) continue;
      if (word[0] == 'X') {
        CopyName(XRecord(s)->label, label);
      } else {
        for (AxisOption* y : YRecords(s)) CopyName(y->label, label);
      }
    } else {
      CountUse(s);
      // Any word that is no keyword is taken as a variable. False means that memory ran out, and
      // the words after it are given up.
      if (!AddVariable(word, s)) break;
    }
  }
  if (!s.fftWord.empty()) SetFftParts(s.fftWord);
  // Goes over the whole list, including variables of earlier statements: an @ inside an expression
  // sets the request's run to -1.
  for (AutoplotVariable* v = Data().gAutoplotSetup.head; v; v = v->next)
    if (v->request.expression && std::strchr(v->request.expression, '@')) v->request.run = -1;
}

void ClearAutoplotSetup() {
  // The list is freed here too: the directive state and scripts clear the
  // set-up as often as they like, and a list dropped unfreed would leak.
  FreeVariableList(&Data().gAutoplotSetup);
  FreeXRequests(&Data().gAutoplotSetup);
  // Comes last, since it overwrites the pointers that the two calls before it need for freeing.
  ResetSetup(&Data().gAutoplotSetup);
}

void FreeAutoplotSetup() { ClearAutoplotSetup(); }

// Returns the number of variables now active. With nothing collected it returns 0 and leaves the
// active set-up as it is. The collected set-up is kept either way, and ApplyAutoplotAxisOptions
// reads it later.
int CommitAutoplotSetup() {
  const AutoplotSetup& w = Data().gAutoplotSetup;
  if (w.variableCount == 0 || !w.head) return 0;
  // Frees the old list and leaves empty requests, so the copies below go into clean slots.
  FreeActiveAutoplot();
  AutoplotSetup& a = Data().gActiveAutoplot;
  for (const AutoplotVariable* v = w.head; v; v = v->next) {
    AutoplotVariable* copy = NewVariable();
    // When memory runs out the list stays shorter, and the result counts only the variables
    // copied.
    if (!copy) break;
    copy->analysisKind = v->analysisKind;
    CopyPlotVariableRequest(&copy->request, &v->request);
    AppendVariable(&a, copy);
  }
  std::copy(std::begin(w.kindVariableCounts), std::end(w.kindVariableCounts), a.kindVariableCounts);
  for (int k = 0; k < kAnalysisKindSlots; ++k) CopyPlotVariableRequest(&a.xRequests[k], &w.xRequests[k]);
  std::copy(std::begin(w.fftFlags), std::end(w.fftFlags), a.fftFlags);
  std::copy(std::begin(w.fftPartFlags), std::end(w.fftPartFlags), a.fftPartFlags);
  a.chartKind = w.chartKind;
  // Only the global axis options go over here; those of a single analysis wait for
  // ApplyAutoplotAxisOptions.
  std::copy(std::begin(w.global), std::end(w.global), a.global);
  Data().gActiveAutoplotUsedUp = false;
  return a.variableCount;
}

// Forgets the variable list without freeing it, so the list must have been freed or taken over
// before. FreeActiveAutoplot frees it first.
void ClearActiveAutoplot() {
  FreeXRequests(&Data().gActiveAutoplot);
  ResetSetup(&Data().gActiveAutoplot);
  Data().gActiveAutoplotUsedUp = false;
}

void FreeActiveAutoplot() {
  FreeVariableList(&Data().gActiveAutoplot);
  ClearActiveAutoplot();
}

// Clears the axis options alone; variables, X requests and flags stay active.
void ClearActiveAxisOptions() {
  for (AxisOption& o : Data().gActiveAutoplot.global) o = AxisOption{};
}

// Returns 1 when the current analysis was mentioned in a statement, even if no option was set for
// it, and 0 when nothing was applied.
int ApplyAutoplotAxisOptions() {
  if (Data().gAutoplotSetup.statementCount == 0) return 0;
  const int kind = Data().gCurrentAnalysis;
  // Keeps the index inside the table; -1, which ResetAnalysisSelection sets, ends here.
  if (kind < 0 || kind >= kAnalysisKindSlots) return 0;
  const AutoplotAnalysisOptions& options = Data().gAutoplotSetup.analysis[kind];
  if (options.useCount == 0) return 0;
  for (int i = 0; i < kAutoplotAxes; ++i) {
    const AxisOption& from = options.axes[i];
    AxisOption& to = Data().gActiveAutoplot.global[i];
    // Only what was set is carried over, so a global option stays in force where the analysis
    // gives none: a global YLOG outlives an analysis that sets only limits.
    if (from.log) to.log = from.log;
    if (from.limitsSet) {
      to.limitsSet = from.limitsSet;
      to.minimum = from.minimum;
      to.maximum = from.maximum;
      to.tickStep = from.tickStep;
      to.tickCount = from.tickCount;
    }
    if (from.label[0]) CopyName(to.label, from.label);
  }
  return 1;
}

}  // namespace qv::viewer
