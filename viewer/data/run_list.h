// The runs of a multiple or parallel simulation: entry 0 is the current data
// file itself, entries 1..n the files of its run list.
#pragma once

#include <string>

namespace qv::viewer {

constexpr int kMaxRunListRuns = 32;

struct RunListEntry {
  std::string fileName;  // at most 511 characters
  std::string label;     // the run label it was loaded with (31)
  bool loaded = false;
};

// The table holds the current data file alone (a data file was opened).
void ResetRunList();

}  // namespace qv::viewer
