// The kinds of data file the viewer reads, as the Open dialog's filters
// number them.
#pragma once

#include <string>

namespace qv::viewer {

enum DataFileKind : int {
  kKindFromExtension = -1,  // decided by the file's extension
  kKindListing = 0,
  kKindText = 1,
  kKindRaw = 2,
  kKindCsdf = 3,
  kKindHspice = 4,
  kKindProbe = 5,
  kKindComplexText = 6,
  kKindWave = 7,
  kKindXspiceListing = 8,
  kKindLtspiceLog = 9,  // its data is in <base>.RAW
  kKindTouchstone = 10,
};

// The kind of a data file from its extension (any case); kinds 6 and 8 are
// only chosen in the open dialog. ".CSV" files are column tables.
DataFileKind DataFileKindOf(const std::string& path);

}  // namespace qv::viewer
