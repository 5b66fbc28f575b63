// Loading the current data file, whatever its kind, into the data store.
#pragma once

#include <string>

namespace qv::viewer {

enum DataFileKindCode : int {
  kKindListing = 0,
  kKindText = 1,
  kKindRaw = 2,
  kKindCsdf = 3,
  kKindHspice = 4,
  kKindProbe = 5,
  kKindComplexText = 6,
  kKindWave = 7,
  kKindXspiceListing = 8,
  kKindLtspiceLog = 9,
  kKindTouchstone = 10,
};

// The kind of a data file from its extension (any case); kinds 6 and 8 are
// only chosen in the open dialog. ".CSV" files are column tables.
int DataFileKind(const std::string& path);

// Reads the current data file (named with SetDataFileNames) with the reader
// of its kind (-1: from the extension). takeTexts keeps the header texts of
// the file. The reader's result when the store holds vectors afterwards,
// else 0.
int LoadDataFile(int kind, int takeTexts);

// The shell's view status dialog, shown after a listing that has error
// lines so the user sees the counts; null (the start value) shows nothing.
using ListingStatusDialog = void (*)();
void SetListingStatusDialog(ListingStatusDialog show);

}  // namespace qv::viewer
