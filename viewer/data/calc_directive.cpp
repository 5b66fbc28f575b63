/*
 * Turns directive lines into a list of expression statements and later evaluates that list into
 * data vectors. ParseCalcStatement splits a line and passes each statement word to
 * AddCalcStatement, which separates any part request, strips braces, drops duplicates and keeps
 * per-slot counts in the shared CalcState. EvaluateCalcStatements walks the slots that have a
 * count, sets the current analysis, class and run before each evaluation, then restores them and
 * empties the state. Lines must therefore be parsed before the evaluation, and a second evaluation
 * finds nothing to do.
 */
#include "viewer/data/calc_directive.h"

#include "viewer/data/analysis_kind.h"
#include "viewer/data/complex_parts.h"
#include "viewer/data/data_store.h"
#include "viewer/data/directive_words.h"
#include "viewer/data/directives.h"
#include "viewer/data/expr_evaluator.h"
#include "viewer/data/expr_scanner.h"
#include "viewer/data/fft_vectors.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_data_state.h"

namespace qv::viewer {

namespace {

// NAME={expr} -> NAME=expr, {expr} -> expr (up to the first "}").
std::string WithoutBraces(const std::string& text) {
  const std::size_t eq = text.find('=');
  const std::size_t open = text.find('{');
  if (open == std::string::npos) return text;
  // Braces are removed only when they open the text or directly follow the first "=". P={A*B}
  // becomes P=A*B, while P=2*{A} is returned unchanged.
  if (open == 0 || (eq != std::string::npos && open == eq + 1)) {
    std::size_t close = text.find('}', open);
    std::string inner = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    return open == 0 ? inner : text.substr(0, eq + 1) + inner;
  }
  return text;
}

// The class that holds vectors of the kind: 0, else 1, else -1.
int ClassWithKind(int kind) {
  // Class 0 wins when both classes hold the kind. The bound on gDataClassCount keeps the loop off
  // classes that do not exist yet.
  for (int c = 0; c <= kListingDataClass && c < Data().gDataClassCount; ++c) {
    if (kind >= 0 && kind < kAnalysisKindSlots && Data().gDataClasses[c].kindCounts[kind] > 0) return c;
  }
  return -1;
}

DataVector* EvaluateOne(const CalcStatement& s, int slot, DataVector* xVector) {
  if (slot == kCalcFftSlot) return MakeFftPartVectors(s.text.c_str());
  DataVector* v = EvaluateExpression(s.text, xVector);
  // The part is derived from the finished result and stored as a vector of its own under AC. The
  // caller still gets the expression's vector, not the part.
  if (v && s.part >= 0)
    MakeComplexPartVector(v, nullptr, s.part, kSimulationDataClass, kAnalysisAc, s.partName.c_str(), nullptr);
  return v;
}

}  // namespace

int ParseCalcPart(const std::string& word, std::string* expression, std::string* partName) {
  *expression = word;
  partName->clear();
  const std::size_t open = word.find('[');
  const std::size_t close = word.rfind(']');
  // At least one character is needed between the brackets. On this and every other -1 return,
  // expression still holds the whole word and partName is empty.
  if (open == std::string::npos || close == std::string::npos || close <= open + 1) return -1;
  const std::size_t eq = word.find('=');
  const std::string inner = word.substr(open + 1, close - open - 1);
  // The position of "=" tells the forms apart: before the bracket it names the part vector, inside
  // it names the expression's result.
  if (eq != std::string::npos && eq < open) {
    // NAME=PART[expression]
    const int part = AcPartOfBracketName(word.substr(eq + 1));
    if (part < 0) return -1;
    *expression = inner;
    *partName = word.substr(0, eq);
  } else if (eq != std::string::npos) {
    // PART[NAME=expression]
    const int part = AcPartOfBracketName(word);
    if (part < 0) return -1;
    *expression = inner;
    std::string name = inner.substr(0, inner.find('='));
    // In PART[{NAME=expr}] the brace belongs to the expression, so it is taken off the name here.
    // WithoutBraces removes it from the expression later.
    if (!name.empty() && name[0] == '{') name.erase(0, 1);
    MakeAcPartName(name, part, partName);
  } else {
    // PART[expression]
    const int part = AcPartOfBracketName(word);
    if (part < 0) return -1;
    *expression = inner;
    *partName = word;
  }
  if (partName->size() > kMaxVectorName) partName->resize(kMaxVectorName);
  return AcPartOfBracketName(eq != std::string::npos && eq < open ? word.substr(eq + 1) : word);
}

int AddCalcStatement(const std::string& word, int slot) {
  CalcState& calc = Data().gCalc;
  for (const CalcStatement& s : calc.statements) {
    // Compares the word as written. The second check below works on the parsed form, so A={B+C}
    // after A=B+C is also found to be a duplicate. Both compare within one slot only, so the same
    // text may stand once without an analysis and once with one.
    if (s.slot == slot && (s.text == word || s.partName == word)) return -1;
  }
  CalcStatement s;
  s.slot = slot;
  std::string expression;
  s.part = ParseCalcPart(word, &expression, &s.partName);
  s.text = WithoutBraces(s.part >= 0 ? expression : word);
  if (s.part < 0) s.partName.clear();
  for (const CalcStatement& other : calc.statements) {
    if (other.slot == slot && other.text == s.text && other.part == s.part && other.partName == s.partName) return -1;
  }
  if (slot >= 0) {
    ++calc.counts[slot];
  } else if (s.part < 0) {
    // Without an analysis the statement counts for all seven slots, FFT included. With a part it
    // counts for OTHER and AC only, and EvaluateCalcStatements applies the same rule when it
    // selects statements.
    for (int& c : calc.counts) ++c;
  } else {
    ++calc.counts[0];
    ++calc.counts[kAnalysisAc];
  }
  calc.statements.push_back(std::move(s));
  return 1;
}

void ParseCalcStatement(const char* line) {
  std::string text = line ? line : "";
  // For a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text
  // is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  std::vector<std::string> words = DirectiveWords(text, false);
  int slot = -1;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    // Only the first word after the directive can name the analysis; further on, the same word is
    // taken as a statement.
    if (i == 1) {
      if (w == "FFT") {
        slot = kCalcFftSlot;
        continue;
      }
      const int kind = AnalysisKindFromWord(w.c_str(), 0);
      // A Fourier analysis has no slot: the line is ignored.
      if (kind == kAnalysisFourier) return;
      if (kind >= 0) {
        slot = kind;
        continue;
      }
    }
    // The X name is kept per slot, not per statement. The last X= given for a slot applies to all
    // its statements, including those of earlier lines.
    if (w.rfind("X=", 0) == 0) {
      std::string name = w.substr(2);
      if (!name.empty() && name.front() == '{') name.erase(0, 1);
      if (!name.empty() && name.back() == '}') name.pop_back();
      if (slot >= 0) {
        Data().gCalc.xNames[slot] = name;
      } else {
        // Slot 0 (OTHER) is left out: it gets an X name only when the line names that analysis.
        for (int s = 1; s < kCalcSlots; ++s) Data().gCalc.xNames[s] = name;
      }
      continue;
    }
    AddCalcStatement(w, slot);
  }
}

void EvaluateCalcStatements() {
  CalcState& calc = Data().gCalc;
  const int savedKind = Data().gCurrentAnalysis;
  const int savedClass = Data().gCurrentDataClass;
  // FFT comes first and OTHER last, so vectors computed by the lower slots of this list do not
  // exist yet when the FFT statements run.
  for (int slot = kCalcFftSlot; slot >= 0; --slot) {
    if (calc.counts[slot] == 0) continue;
    const int kind = slot == kCalcFftSlot ? kAnalysisTransient : slot;
    const int dataClass = ClassWithKind(kind);
    if (dataClass < 0) continue;
    Data().gCurrentAnalysis = kind;
    Data().gCurrentDataClass = dataClass;
    DataVector* xVector = nullptr;
    if (!calc.xNames[slot].empty()) xVector = FindDataVector(calc.xNames[slot].c_str(), dataClass, kind, -1, 0, 1);
    // Read once before the statements run, so vectors they add do not change the number of runs.
    const int runs = Data().gDataClasses[dataClass].highestRun[kind];
    for (const CalcStatement& s : calc.statements) {
      if (s.slot != slot && s.slot != -1) continue;
      // A statement with a part and no slot counts only for AC and OTHER.
      if (s.slot == -1 && s.part >= 0 && slot != 0 && slot != kAnalysisAc) continue;
      // A statement containing "@" is evaluated once, with run 0 as its context, instead of once
      // per run.
      if (s.text.find('@') != std::string::npos) {
        SetExpressionContext(dataClass, kind, 0);
        DataVector* v = EvaluateOne(s, slot, xVector);
        if (v && slot != kCalcFftSlot) v->runInfoIndex = 0;
        continue;
      }
      // One statement finishes all its runs before the next begins. With 3 runs and 2 statements
      // the order is 1,1,1,2,2,2.
      for (int run = 1; run <= runs; ++run) {
        SetExpressionContext(dataClass, kind, run);
        // Later runs use their own copy of the X vector, and fall back to the one found above when
        // the run has no copy.
        DataVector* x = xVector && run > 1 ? FindRunCopy(xVector, run) : xVector;
        EvaluateOne(s, slot, x ? x : xVector);
      }
    }
  }
  // The evaluations moved the expression context and the current analysis and class, so all of
  // them are put back before the list is dropped.
  SetExpressionContext(savedClass, savedKind, 0);
  Data().gCurrentAnalysis = savedKind;
  Data().gCurrentDataClass = savedClass;
  ClearCalcStatements();
}

void ClearCalcStatements() { Data().gCalc = CalcState{}; }

}  // namespace qv::viewer
