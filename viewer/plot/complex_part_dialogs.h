// The two dialogs that choose parts of a complex variable (magnitude,
// phase, dB ...): COMPLEXOPTS_DLG with a check box per part, and
// COMPLEX1OPT_DLG with one part by radio buttons.
#pragma once

#include <string>

namespace qv::viewer {

inline constexpr int kComplexPartButtons = 10;

// The button text of part code 0..9 (control id 102 + code).
const char* ComplexPartButtonText(int part);

// "Complex Variable %s Plot Options" ("FFT Plot Options" for the name
// "FFTPLOT"), preset from flags; on OK the check states are written back.
// 1 for OK, 0 cancelled.
int ComplexPlotOptions(int flags[kComplexPartButtons], const std::string& name);
// "Complex Variable %s Plot Option": the part chosen, -1 cancelled.
int ChooseComplexPart(int currentPart, const std::string& name);

}  // namespace qv::viewer
