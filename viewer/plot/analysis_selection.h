// The analysis and data class the plot commands work on.
#pragma once

namespace qv::viewer {

// -1 none, else an AnalysisKind.
extern int gCurrentAnalysis;
// 0 simulation data, 1 listing tables.
extern int gCurrentDataClass;

void ResetAnalysisSelection();

}  // namespace qv::viewer
