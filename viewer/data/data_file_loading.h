// Loading a data file, whatever its kind, into the data store.
//
// LoadDataFile takes the file, its kind and the actions its readers need,
// and gives back what was read; the program keeps that in its state with
// StoreDataFileLoad, in one place.
#pragma once

#include <string>

#include "viewer/data/data_file_kind.h"
#include "viewer/data/data_read.h"
#include "viewer/data/data_read_actions.h"

namespace qv::viewer {

struct DataFileLoad {
  // The reader's code when the store holds more vectors afterwards, else 0.
  int result = 0;
  // The kind the file was read as.
  DataFileKind kind = kKindListing;
  // What the reader gave back (its code even when nothing was added).
  DataRead read;
  // The wave file whose samples were read; empty for any other load.
  std::string audioFileName;
  // The user stopped the load: it added nothing, and nothing of it is kept.
  bool cancelled = false;
};

// Reads path (a full path as SetDataFileNames makes it; empty: nothing is
// read and the result is 0) with the reader of its kind (kKindFromExtension:
// from the extension; an LTspice log's data is read from <base>.RAW).
// takeTexts keeps the header and caption texts of the file.
DataFileLoad LoadDataFile(const std::string& path, DataFileKind kind, bool takeTexts, DataReadActions& actions);

// Keeps a load in the data store's state: the data file kind, the audio
// file, the caption texts and the header texts of the listing information,
// and a PROBE file's result.
void StoreDataFileLoad(const DataFileLoad& load);

}  // namespace qv::viewer
