// #AUTOPLOT set-ups: the plots a listing asks for.
//
// The netlist carries "#AUTOPLOT" lines that name the variables to plot
// first, the plot each goes into, axis limits, logarithmic axes, captions
// and the chart wanted (Smith chart, histogram, FFT). Every statement of a
// listing or script is parsed into the working set-up, where they
// accumulate; opening a file, loading runs, a script and the Auto Plot
// command copy it into the active set-up, which the plot filling reads.
#pragma once

#include <string>

#include "viewer/data/analysis_kind.h"
#include "viewer/data/plot_variable_request.h"

namespace qv::viewer {

inline constexpr int kAutoplotAxes = 9;  // the X axis, then the Y axes of plots 1..8
inline constexpr int kAutoplotPlotCount = kAutoplotAxes - 1;  // the plots a statement names
inline constexpr int kAutoplotLabelSize = 64;
inline constexpr int kAutoplotWordSize = 512;
inline constexpr int kAutoplotNameChars = 63;
inline constexpr int kAutoplotPartFlags = 10;

enum AutoplotChartKind : int { kAutoplotPlots = 0, kAutoplotSmith = 1, kAutoplotHistogram = 2 };

// One axis as a set-up asks for it; all zero when nothing was asked.
struct AxisOption {
  int log = 0;
  int limitsSet = 0;
  double minimum = 0.0;
  double maximum = 0.0;
  double tickStep = 0.0;
  int tickCount = 0;
  char label[kAutoplotLabelSize] = {};  // Y records: the plot's title
};

// The options given with one analysis word.
struct AutoplotAnalysisOptions {
  int useCount = 0;
  AxisOption axes[kAutoplotAxes];
};

struct AutoplotVariable {
  int analysisKind = -1;  // -1: given without an analysis word, valid for every kind
  PlotVariableRequest request;
  AutoplotVariable* next = nullptr;
};

struct AutoplotSetup {
  int statementCount = 0;
  AutoplotAnalysisOptions analysis[kAnalysisKindSlots];
  int chartKind = kAutoplotPlots;
  AutoplotVariable* head = nullptr;
  AutoplotVariable* tail = nullptr;
  int variableCount = 0;
  int kindVariableCounts[kAnalysisKindSlots] = {};
  // The X variable of each kind (empty name: each trace keeps its own X).
  PlotVariableRequest xRequests[kAnalysisKindSlots];
  int fftFlags[kAnalysisKindSlots] = {};
  int fftPartFlags[kAutoplotPartFlags] = {};
  // Options given without an analysis word; in the active set-up they are
  // the effective options of the current analysis.
  AxisOption global[kAutoplotAxes];
  // The analysis and chart kind of the last autoplot (working set-up only).
  int lastAnalysis = -1;
  int lastChartKind = -1;
};

// Parses one statement (upper-cased, and as written: labels keep their
// letter case) into the working set-up.
void ParseAutoplotStatement(const char* upperLine, const char* line);

// Splits a statement into its words as the parser sees them: blanks, commas
// and tabs separate; brackets, braces and quotes keep words together; a ";"
// that starts a word begins a comment. Each word is (start, length) into the
// line; word 0 is the directive's own name.
struct AutoplotWord {
  int start = 0;
  int length = 0;
};
int SplitAutoplotWords(const char* line, AutoplotWord* words, int maxWords);

// Reads "XAXIS=(min,max[,tick])" into option; false (after its message)
// when the option is dropped.
bool ParseAxisLimitsOption(const char* text, AxisOption* option);

// The name an expression's result vector gets: the text before its "="
// (at most 55 characters), a bracketed name as it is, else "{" + the text
// + "}" shortened with "..".
std::string AutoplotExpressionName(const std::string& expression);

// Empties the working set-up; the Free form also frees its variable list.
void ClearAutoplotSetup();
void FreeAutoplotSetup();
// Copies the working set-up into the active one; the number of variables
// (0: the working list is empty and nothing was copied).
int CommitAutoplotSetup();
void ClearActiveAutoplot();
void FreeActiveAutoplot();
// Clears the nine global option records of the active set-up.
void ClearActiveAxisOptions();
// Lays the working set-up's options for the current analysis over the
// active global records; 0 when there is nothing to apply.
int ApplyAutoplotAxisOptions();

}  // namespace qv::viewer
