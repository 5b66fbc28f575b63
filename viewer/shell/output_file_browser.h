// Showing a listing in the suite's document browser (the BrowseFileCommand
// of QUORVANE.INI), started with the file as its own argument.
#pragma once

#include <string>

namespace qv::viewer {

// Starts the document browser on file; false after "Command: %s failed.\n
// Error code %d" when it cannot be started.
bool BrowseFile(const std::string& file);

// The Browse Output File command: the current data file, when one is loaded.
void BrowseOutputFile();

}  // namespace qv::viewer
