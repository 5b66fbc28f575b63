// What ngspice printed during a run, sorted for the listing.
//
// ngspice reports in several voices ("Warning: ...", "warning, ...",
// "Error on line 5 or its substitute:", "Error: ...", "doAnalyses: ..."),
// spreads one message over several lines and sometimes starts a message in
// the middle of a progress line. The listing wants one "Warning: " or
// "*ERROR*: " line per message, so each is gathered into one line here,
// repeats are counted once, and everything else is kept as the run's log.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/qvxspice/engine_message.h"

namespace qv {

struct NgspiceOutput {
  std::vector<EngineMessage> messages;
  std::vector<std::string> logLines;  // stdout first, then stderr; without the resource statistics
  bool markerSeen = false;            // a line held the marker asked for
};

// Longest message or log line the listing gets: the viewer reads listing
// lines of up to 255 characters.
constexpr std::size_t kMaxListingLineLength = 240;

// Never more different messages than this: a run that complains of every
// device of a huge netlist gets a count of the rest.
constexpr std::size_t kMaxNgspiceMessages = 200;

NgspiceOutput ReadNgspiceOutput(std::string_view standardOutput, std::string_view standardError);

// The same from the files ngspice's output went to, read a line at a time
// (a missing file reads as empty); marker, when not empty, is looked for in
// every line of standard output.
NgspiceOutput ReadNgspiceOutputFiles(const std::string& standardOutputPath, const std::string& standardErrorPath,
                                     std::string_view marker = {});

// The same, with standard output read only up to the line that holds
// marker: what ngspice printed after it belongs to other work of the same
// process.
NgspiceOutput ReadNgspiceOutputFilesUpTo(const std::string& standardOutputPath,
                                         const std::string& standardErrorPath, std::string_view marker);

}  // namespace qv
