// #CALC statements: vectors computed from expressions after the data is loaded.
//
// A line names an optional analysis (or FFT), an optional X variable and any
// number of NAME=expression statements; each is evaluated once per run of
// every analysis it counts for.
#pragma once

#include <string>
#include <vector>

namespace qv::viewer {

// Slots 0..5 are the analysis kinds OTHER..DISTO; FFT runs on transient data.
constexpr int kCalcSlots = 7;
constexpr int kCalcFftSlot = 6;

struct CalcStatement {
  int slot = -1;     // -1: no analysis named
  int part = -1;     // ComplexPart derived from the result, -1 none
  std::string text;  // NAME=expr or a bare expression
  std::string partName;
};

struct CalcState {
  std::vector<CalcStatement> statements;
  int counts[kCalcSlots] = {};
  std::string xNames[kCalcSlots];
};

void ParseCalcStatement(const char* line);
// 1 added, -1 already present.
int AddCalcStatement(const std::string& word, int slot);
// The part code of a PART[...] request (or -1) with the expression to
// evaluate and the name of the part vector.
int ParseCalcPart(const std::string& word, std::string* expression, std::string* partName);
// Evaluates every statement, then empties the list.
void EvaluateCalcStatements();
void ClearCalcStatements();

}  // namespace qv::viewer
