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

#include <atomic>
#include <string>
#include <vector>

#include "engine/qvxspice/deck_files.h"
#include "engine/qvxspice/engine_message.h"

namespace qv {

struct ListingTime {
  int year = 1970, month = 1, day = 1;  // month 1..12
  int hour = 0, minute = 0, second = 0;
};

// The text of an included file the adapter rewrote, shown in the listing's
// deck after the line of the netlist that includes it.
struct ListingInsert {
  std::size_t afterLine = 0;  // counted from 0
  std::string path;           // a file of the run's work folder
};

struct ListingContent {
  std::string engineVersion;  // "ngspice-39"; "" when unknown
  ListingTime started;
  std::string title;  // the netlist's first line
  // The deck the listing shows: the netlist's lines as written, with the
  // inserts; none when netlistPath is "".
  std::string netlistPath;
  std::vector<ListingInsert> inserts;
  std::vector<EngineMessage> messages;
  std::vector<std::string> logLines;  // what ngspice printed; empty when it did not run
  std::vector<std::string> tableLines;  // the .PRINT and .FOUR tables (output_tables.h)
  std::string rawFileName;            // file name of the data file; "" when the run left none
  bool rawBinary = true;
  double elapsedSeconds = 0;
};

// Writes the listing (lines ended by "\n") through the temporary-file-and-
// rename path; false when it cannot be written. Once cancel is set, the deck
// ends after its first megabyte, so that a cancelled run of a huge netlist
// still ends at once.
bool WriteXspiceListing(const std::string& path, const ListingContent& content,
                        const std::atomic<bool>* cancel = nullptr);
// The same into a descriptor the caller owns (a file of a set that is
// replaced together, file_set.h).
bool WriteXspiceListingTo(int fd, const ListingContent& content, const std::atomic<bool>* cancel = nullptr);

// The listing's deck: the netlist's lines, each insert's text after its
// line. False when the netlist cannot be read, or when cancel cut it short
// (after a line that says so).
bool WriteListingDeck(DeckLineWriter& out, const std::string& netlistPath, const std::vector<ListingInsert>& inserts,
                      const std::atomic<bool>* cancel = nullptr);

// The local time now, for ListingContent::started.
ListingTime CurrentListingTime();

}  // namespace qv
