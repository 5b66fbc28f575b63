// Numbers as the viewer writes them in fields, labels and tables:
// engineering notation with "f" "p" "n" "u" "m" below one and "K" "E6" "E9"
// "E12" above (megahertz read "E6", never "MEG"), left-aligned, in the C
// locale. The unset value 9.99e299 (either sign) writes "*".
#pragma once

#include <string>

namespace qv::viewer {

constexpr double kUnsetValue = 9.99e299;

// digits below 0: the default precision of %G; else that many significant
// digits.
std::string FormatEngineering(double value, int digits);

}  // namespace qv::viewer
