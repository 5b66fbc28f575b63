// The "#AUTOPLOT" directive lines of the autoplot set-ups. The engine copies
// them into its output listing, where the waveform viewer runs them to draw
// its first graphs: per enabled set-up an option line, an X label line and
// one line per enabled trace with its plot number, axis options and
// variables.
#pragma once

#include <cstdio>

// Writes the lines of every enabled set-up in use.
void WriteAutoplotLines(std::FILE* netlist);
// "DC", "TRAN", ... for analyses 1 to 7, "" otherwise; "SMITHCHART",
// "HISTOGRAM", "FFT" for chart kinds 1 to 3, "" otherwise.
const char* AutoplotAnalysisWord(int analysis);
const char* AutoplotChartWord(int chartKind);
