// Reading the data file the program has named into its state: the readers
// get the program's actions (the listing's directives and plot requests go
// into the data store, a listing without data can be browsed, a listing
// with error lines shows the Status dialog), and what they read is kept in
// one place.
#pragma once

#include <string>

#include "viewer/data/data_file_kind.h"
#include "viewer/data/data_read_actions.h"

namespace qv::viewer {

class ProgramReadActions : public StoreReadActions {
 public:
  // The document browser of the suite on the listing.
  void BrowseListing(const std::string& path) override;
  // The main window's Status dialog.
  void ListingHasErrors() override;
};

// Loads the data file named now (SetDataFileNames) and keeps what was
// read; 0 when no file is named. besideOlderData: the file joins data that
// stays loaded, so its texts are not taken and, once it loaded, the first
// file's kind stays. A file that was read is named in the window caption.
// The loader's result.
int LoadNamedDataFile(DataFileKind kind, bool besideOlderData);

}  // namespace qv::viewer
