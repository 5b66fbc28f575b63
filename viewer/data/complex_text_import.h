// Complex data text files: a header of caption lines, then blocks of a name
// line (X name, then pairs of column names) and rows of numbers. Each pair
// of columns becomes a complex AC vector of class 0; pairs whose first name
// carries a DB, P, M or A prefix (or none) hold magnitude and phase in
// degrees, others real and imaginary parts.
#pragma once

#include <string>

namespace qv::viewer {

// The header lines: title, X-axis caption, Y-axis caption, subtitle.
struct ComplexTextHeader {
  std::string title;     // at most 126 characters
  std::string xCaption;  // at most 60
  std::string yCaption;  // at most 60
  std::string subtitle;  // at most 126
  bool hasXCaption = false;
  bool hasYCaption = false;
};

// Imports the file into class 0; the number of complex vectors made. When
// takeCaptions is set and something was imported, *captions receives the
// header for the page and axis captions.
int ImportComplexTextFile(const std::string& fileName, bool takeCaptions, ComplexTextHeader* captions);

}  // namespace qv::viewer
