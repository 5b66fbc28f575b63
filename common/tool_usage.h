// The usage answer shared by the command-line tools.
//
// "--help" or "-h" as the first argument asks for the usage: it goes to
// standard output and the tool ends with success, before any other argument
// is read (a tool that took the switch for a file or folder name would read
// or write files called "--help"). A wrong command line prints the same
// usage on standard error and ends with exit code 2.
#pragma once

namespace qv {

inline constexpr int kToolUsageError = 2;

// True when argv[1] is "--help" or "-h".
bool AsksForHelp(int argc, const char* const* argv);

// Prints usage on standard output; returns 0.
int ShowToolHelp(const char* usage);

// Prints usage on standard error; returns kToolUsageError.
int ToolUsageError(const char* usage);

}  // namespace qv
