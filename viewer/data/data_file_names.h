// The current data file of the viewer and the names derived from it: its
// folder, the binary data file beside it, and the bases of the format,
// history and run-list files. Each data file named takes the next entry of
// the PROBE source table, so vectors of an earlier file can still be loaded
// later.
#pragma once

#include <string>

namespace qv::viewer {

// Kind 9 stands for an LTspice log, whose data is in <base>.RAW.
constexpr int kLtspiceLogKind = 9;

// The system temporary folder ($TMPDIR, else /tmp), without a trailing slash.
std::string SystemTempFolder();

// Names the data file (".out" added when the name has no extension) and its
// siblings; kind -1: decided by the extension (".LOG" is an LTspice log).
void SetDataFileNames(const std::string& name, int kind);
// "%s - %s%s": program title, base name and extension of the data file.
std::string DataFileCaption(const std::string& programTitle);
void ResetDataFileNames();
void InitDataFileNames();
// Clears data classes 1, 0, 2 and 3 in that order and the current run label.
void ClearLoadedDataClasses();

}  // namespace qv::viewer
