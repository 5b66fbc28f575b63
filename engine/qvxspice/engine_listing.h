// The output listing <title>.OUT of an XSPICE run.
//
// The viewer recognises the engine by the first line that holds "SPICE"
// (here the banner "XSPICE <version> <date> <time>"), takes the title from
// the first line after "Input deck:", runs the deck's "#" directive lines,
// counts "*WARNING: " and "*ERROR*: " lines, loads <title>.RAW when a line
// names a ".RAW" file, and stops reading at "TOTAL ELAPSED TIME:". Warnings
// are written in upper case because the document browser's next-warning
// key looks for "WARNING: " as it stands. The engine's own log goes into
// "* " lines, which the viewer skips, so nothing ngspice prints can pass for
// a directive, a table or a second warning. The tables of .PRINT and .FOUR
// follow the log in the form the viewer's table reader takes.
#pragma once

#include <string>
#include <vector>

#include "engine/qvxspice/engine_message.h"

namespace qv {

struct ListingTime {
  int year = 1970, month = 1, day = 1;  // month 1..12
  int hour = 0, minute = 0, second = 0;
};

struct ListingContent {
  std::string engineVersion;  // "ngspice-39"; "" when unknown
  ListingTime started;
  std::vector<std::string> deckLines;
  std::vector<EngineMessage> messages;
  std::vector<std::string> logLines;  // what ngspice printed; empty when it did not run
  std::vector<std::string> tableLines;  // the .PRINT and .FOUR tables (output_tables.h)
  std::string rawFileName;            // file name of the data file; "" when the run left none
  bool rawBinary = true;
  double elapsedSeconds = 0;
};

// The listing text, lines ended by "\n".
std::string FormatXspiceListing(const ListingContent& content);

// The local time now, for ListingContent::started.
ListingTime CurrentListingTime();

}  // namespace qv
