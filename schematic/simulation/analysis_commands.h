// The simulation set-up as SPICE analysis and output commands: bias point,
// DC sweep, transient with Fourier and frequency response, AC sweep with
// noise and distortion, temperatures, parametric steps, Monte Carlo and
// worst case, saved and printed data, and the "#AUTOPLOT" lines.
#pragma once

#include <cstdio>
#include <string>

#include "schematic/simulation/netlist_engine_options.h"

struct SchematicDocument;

// Words of the AC modifiers the viewer understands, by index: DB, P, M, A,
// R, I, G, GV, DBM, DBMV.
constexpr int kAcModifierCount = 10;
constexpr int kAcModifierMagnitude = 2;  // "M"
// Longest base variable ParseAcOutputVariable gives.
constexpr int kAcBaseVariableChars = 63;

// Writes the commands of gSimSetup after a comment line made of heading.
// 0 when the set-up is not active (nothing written); -1 when a DC, transient
// or AC analysis is asked for but no data are saved or printed; else 1.
int WriteAnalysisCommands(std::FILE* netlist, const char* heading, const NetlistEngineOptions& engine);
int WriteAnalysisCommands(SchematicDocument& document, std::FILE* netlist, const char* heading,
                          const NetlistEngineOptions& engine);
// The same for the engine the session has chosen.
int WriteAnalysisCommands(std::FILE* netlist, const char* heading);
// ".PROBE" lines naming the variables of the enabled autoplot traces (the
// variables an AC graph shows in dB or phase are saved as their plain
// vector); expressions in braces are left out. The number of names.
int WriteAutoplotProbeList(std::FILE* netlist);
int WriteAutoplotProbeList(SchematicDocument& document, std::FILE* netlist);
// VDB(OUT) gives V(OUT) and 0, DB[V(1)/V(2)] gives V(1)/V(2) and 0, a
// variable without a known modifier gives itself and 2 ("M"); -1 for null.
int ParseAcOutputVariable(const char* variable, std::string* base);
// Index of an AC modifier word (exact case; "T" stands for "G"), -1 when it
// is none.
int LookupAcModifier(const std::string& word);
