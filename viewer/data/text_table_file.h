// Text and CSV column files (.TXT, .ASC, .CSV): an optional block of caption
// lines, then tables of a line of column names followed by rows of numbers.
// Each table's columns become vectors of data class 1, the first column the
// X vector of the others.
#pragma once

#include <string>

namespace qv::viewer {

constexpr int kMaxTextColumns = 33;

// The value of a digital state field, read by its first character: "0"
// 0.01, "1" 5.01, "F" 2.01, "R" 3.01, "Z" 6.01, anything else 1.01.
double DigitalStateValue(const char* field);

// Reads the file; the number of vectors added. The caption lines (title, X
// label, Y label, fourth text) of a file that is not ".CSV" come back in the
// four texts (empty when the file has none).
int ReadTextDataFile(const std::string& path, std::string* title, std::string* xLabel, std::string* yLabel,
                     std::string* fourthText);

// Reads the current data file; with takeTexts its caption lines become the
// data-file texts.
int LoadTextDataFile(bool takeTexts);

}  // namespace qv::viewer
