// Showing a listing in the suite's document browser (the BrowseFileCommand
// of QUORVANE.INI), started with the file as its own argument.
#pragma once

#include <string>

namespace qv::viewer {

// The mark of an error line in a simulator listing.
inline constexpr const char* kListingErrorMark = "*ERROR*: ";

// True when a line of file holds kListingErrorMark.
bool FileHoldsErrorLines(const std::string& file);

// Starts the document browser on file, with the flag "-error" when the file
// holds error lines (the browser then opens at the first); false after "Command: %s failed.\n
// Error code %d" when it cannot be started.
bool BrowseFile(const std::string& file);

// The Browse Output File command: the current data file, when one is loaded.
void BrowseOutputFile();

}  // namespace qv::viewer
