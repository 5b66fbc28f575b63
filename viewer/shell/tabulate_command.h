// The Tabulate menu command: one name asked for and tabulated at once from
// the current data file read as a listing.
#pragma once

#include <string>

namespace qv::viewer {

// Asks for the name; *name holds the last one on entry. 1 OK, 0 cancelled,
// -1 when the dialog could not be shown.
class TabulateNameUi {
 public:
  virtual ~TabulateNameUi() = default;
  virtual int AskName(std::string* name) = 0;
};

// The points found (0 also when cancelled or nothing matched); -1 when the
// file could not be opened or the dialog not shown.
int TabulateCommand(TabulateNameUi& ui);

}  // namespace qv::viewer
