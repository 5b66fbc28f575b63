// The current data file of the viewer and the names derived from it: its
// folder, the binary data file beside it, and the bases of the format,
// history and run-list files. Each data file named takes the next entry of
// the PROBE source table, so vectors of an earlier file can still be loaded
// later.
#pragma once

#include <string>

#include "viewer/data/data_file_kind.h"

namespace qv::viewer {

// The system temporary folder ($TMPDIR, else /tmp), without a trailing slash.
std::string SystemTempFolder();

// Names the data file (".out" added when the name has no extension) and its
// siblings; kKindFromExtension: decided by the extension (".LOG" is an
// LTspice log, whose data is in <base>.RAW).
void SetDataFileNames(const std::string& name, DataFileKind kind);
// The file beside a data file (a full path as the names above are made)
// with the same base name and this extension.
std::string DataFileSibling(const std::string& dataFileName, const std::string& extension);
// "%s - %s%s": program title, base name and extension of the data file.
std::string DataFileCaption(const std::string& programTitle);
void ResetDataFileNames();

// The names above as they stand, to be put back when a file named after
// them could not be read: the names go on naming the data shown.
struct DataFileNames {
  std::string dataFileName, dataFolder, waveformDataName, formatBase, historyBase, runListFile;
  DataFileKind kind = kKindListing;
  int probeSourceCount = 0;
  int currentProbeSource = 0;
};
DataFileNames CurrentDataFileNames();
void RestoreDataFileNames(const DataFileNames& names);
void InitDataFileNames();
// Clears data classes 1, 0, 2 and 3 in that order and the current run label.
void ClearLoadedDataClasses();

}  // namespace qv::viewer
