// The "#AUTOPLOT" directive lines of the autoplot set-ups. The engine copies
// them into its output listing, where the waveform viewer runs them to draw
// its first graphs: per enabled set-up an option line, an X label line and
// one line per enabled trace with its plot number, axis options and
// variables.
#pragma once

#include <cstdio>
#include <string>

struct SchematicDocument;

// Writes the lines of every enabled set-up in use.
void WriteAutoplotLines(std::FILE* netlist);
void WriteAutoplotLines(SchematicDocument& document, std::FILE* netlist);
// "DC", "TRAN", ... for analyses 1 to 7, "" otherwise; "SMITHCHART",
// "HISTOGRAM", "FFT" for chart kinds 1 to 3, "" otherwise.
const char* AutoplotAnalysisWord(int analysis);
const char* AutoplotChartWord(int chartKind);
// A trace line of the dialog as the viewer reads it: its variables split
// as the viewer splits them (blanks, commas and tabs outside brackets and
// quotes), and each that is an expression (an operator outside its
// brackets: V(A)-V(B), NAME=V(A)*2) put in the braces the viewer computes
// an expression in; names and words already in braces stay as they are.
std::string AutoplotVariableLine(const std::string& line);
