// Text and CSV column files (.TXT, .ASC, .CSV): an optional block of caption
// lines, then tables of a line of column names followed by rows of numbers.
// Each table's columns become vectors of data class 1, the first column the
// X vector of the others.
#pragma once

#include <string>

#include "viewer/data/data_read.h"

namespace qv::viewer {

constexpr int kMaxTextColumns = 33;

// The value of a digital state field, read by its first character: "0"
// 0.01, "1" 5.01, "F" 2.01, "R" 3.01, "Z" 6.01, anything else 1.01.
double DigitalStateValue(const char* field);

// Reads the file; the code is the number of vectors added. takeTexts: the
// caption lines (title, X label, Y label, fourth text) of a file that is not
// ".CSV" come back as the texts (empty when the file has none) when the
// file gave data.
DataRead ReadTextDataFile(const std::string& path, bool takeTexts);

}  // namespace qv::viewer
