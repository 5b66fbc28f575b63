// The "#" post-processor directives that a netlist carries through the
// engine's listing, and viewer scripts of the same statements.
//
// Plot set-ups, captions, parameters and files to write act at once; the
// statements that need the data (#CALC, #MEASURE, #DATA) are kept in order
// of arrival and run after the data is loaded.
#pragma once

#include <string>

namespace qv::viewer {

enum DeferredKind : int {
  kDeferredCalc = 1,
  kDeferredMeasure = 2,
  kDeferredData = 3,
};

constexpr int kDirectiveTextSize = 512;

struct DeferredDirective {
  int kind = 0;
  char text[kDirectiveTextSize] = {};  // upper-cased, tabs made blanks
  DeferredDirective* next = nullptr;
};

// A #SUBTITLE without a quoted text asks for columns of the next listing
// line.
struct SubtitleRequest {
  bool pending = false;
  int firstColumn = 0;
  int lastColumn = 125;
};

// 1 when the line was a directive (also when it was dropped as a
// duplicate), 0 otherwise.
int DispatchDirective(const char* upperLine, const char* line, int length);
// Runs the deferred directives in order and keeps them; how many ran.
int RunDeferredDirectives();
void FreeDeferredDirectives();
DeferredDirective* FindDeferredDirective(const char* text);
DeferredDirective* AppendDeferredDirective();
// Empties the deferred list and every statement list of the directives and
// forgets the pending script (a new data file is opened).
void ClearDirectiveState();

// "DC" 1, "TRAN" 2, "AC" 3, "NOISE" 4, "DISTO" 5, "OTHER" and "ASCII" 0,
// "FOUR..." 7, else -1 (reported when report is non-zero).
int AnalysisKindFromWord(const char* word, int report);

void ParseSubtitleDirective(const char* upperLine, const char* line, int length);
void ParseCommentDirective(const char* line);
void ParseRunscriptDirective(const char* line);

// Runs the pending script; the number of statements recognised.
int RunScriptFile();

}  // namespace qv::viewer
