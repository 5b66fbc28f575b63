// The four texts a data file can carry for the plot captions: a title, the
// X and Y axis labels and a fourth line (text tables, Touchstone files and
// complex text tables give them; listings and raw files fill the listing
// information instead).
#pragma once

#include <string>

namespace qv::viewer {

struct DataFileTexts {
  std::string title;       // at most 125 characters
  std::string xLabel;      // at most 59
  std::string yLabel;      // at most 59
  std::string fourthText;  // at most 125
};

}  // namespace qv::viewer
