// Complex data text files: a header of caption lines, then blocks of a name
// line (X name, then pairs of column names) and rows of numbers. Each pair
// of columns becomes a complex AC vector of class 0; pairs whose first name
// carries a DB, P, M or A prefix (or none) hold magnitude and phase in
// degrees, others real and imaginary parts.
#pragma once

#include <string>

#include "viewer/data/data_read.h"

namespace qv::viewer {

// Imports the file into class 0; the code is the number of complex vectors
// made. takeTexts: when something was imported, the header lines come back
// as the texts (title, X-axis caption, Y-axis caption, subtitle).
DataRead ImportComplexTextFile(const std::string& fileName, bool takeTexts);

}  // namespace qv::viewer
