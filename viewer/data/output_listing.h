// The simulator's text output listing (<base>.OUT) and the data it leads to.
//
// Reading a listing recognises the engine that wrote it, takes the header
// texts for the plot captions, counts warning and error lines, notes the
// dot-commands that change how data is shown, runs the "#" directives the
// netlist carried into it, loads the engine's data file (<base>.SAV or
// <base>.RAW, found in any letter case) and the tables printed in the
// listing itself, and then runs the directives that need the data. What a
// listing asks of the rest of the program goes through DataReadActions.
#pragma once

#include <cstdio>
#include <string>

#include "viewer/data/data_read.h"
#include "viewer/data/data_read_actions.h"

namespace qv::viewer {

// The listing being read (for #TABULATE); null outside a listing load.
std::FILE* CurrentListingStream();

// Reads a listing of any engine and its data, with the actions for its
// directives and plot requests; code 1 when vectors were added, else 0
// (after offering to browse the listing, which the actions then do).
DataRead ReadSpiceListing(const std::string& path, DataReadActions& actions);
// The entry for a file the user opens as an XSPICE or SPICE3 listing; code 1
// when the file opened.
DataRead ReadXspiceListing(const std::string& path, DataReadActions& actions);

// Splits the suite engine's banner into the version, date and time texts of
// the listing information.
void ParseListingBanner(const std::string& banner);

// Scans an XSPICE or SPICE3 listing (banner already in the listing
// information), hands its "#" lines to the actions and tells where its data
// is: 0 none, 1 a raw file, 2 a PROBE file, plus 10 when .PRINT tables
// follow.
int ScanXspiceListing(std::FILE* listing, DataReadActions& actions);

// One line of the listing cut to limit characters (a longer line is read to
// its end all the same), without its line end and trailing blanks; the
// length, or -1 at the end of the file or once the load running is to stop.
int ReadListingLine(std::FILE* listing, std::string* line, std::size_t limit);

}  // namespace qv::viewer
