// Choosing the analysis (DC sweep, transient, AC ...) and the data source
// (binary data files, data class 0, or the listing's tables, data class 1)
// that plotting, measuring and exporting work on.
#pragma once

#include <string>

namespace qv::viewer {

inline constexpr int kSelectableKinds = 8;  // OTHER .. FOURIER

enum AnalysisSourceMode : int {
  kSelectInteractive = 0,  // a menu command
  kSelectLoading = 1,      // a data file, runs, a format, an export
  kSelectAutoplot = 2,     // the Auto Plot command
};

// What the SELANALYSIS_DLG dialog shows and returns.
struct AnalysisSourceChoice {
  std::string title;
  bool kindEnabled[kSelectableKinds] = {};
  bool inClass0[kSelectableKinds] = {};  // ".PROBE/binary data"
  bool inClass1[kSelectableKinds] = {};  // ".PRINT/text data"
  int kind = -1;                         // preselected, then the choice
  int dataClass = 0;
};

// The dialog's caption of each kind (radio 101 + kind).
const char* AnalysisKindRadioText(int kind);

// Sets gCurrentAnalysis and gCurrentDataClass. 1 chosen, 0 cancelled or
// nothing to choose, -1 no data at all ("No data available").
int SelectAnalysisSource(int mode);

}  // namespace qv::viewer
