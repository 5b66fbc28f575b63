// The runs of a multiple or parallel simulation: entry 0 is the current data
// file itself, entries 1..n the files of its run list (<base>.RUNS, one
// output file a line).
#pragma once

#include <string>

namespace qv::viewer {

constexpr int kMaxRunListRuns = 32;
// A run list line is cut at this length.
constexpr int kRunListLineLength = 511;

struct RunListEntry {
  std::string fileName;  // at most 511 characters
  std::string label;     // the run label it was loaded with (31)
  bool loaded = false;
};

// The table holds the current data file alone (a data file was opened).
void ResetRunList();

// Reads the run list file into entries 1..n (a relative name is taken from
// the list's folder); an empty line ends the list. Entries that name the
// same file as before keep their run label and loaded flag. The number of
// runs, 0 (with its message) when there is no list.
int ReadRunList();

// "#%d" of index + 1: the run label a list entry is loaded with.
std::string RunLabelOfEntry(int index);

}  // namespace qv::viewer
