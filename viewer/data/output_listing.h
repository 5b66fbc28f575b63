// The simulator's text output listing (<base>.OUT) and the data it leads to.
//
// Reading a listing recognises the engine that wrote it, takes the header
// texts for the plot captions, counts warning and error lines, notes the
// dot-commands that change how data is shown, runs the "#" directives the
// netlist carried into it, loads the engine's data file (<base>.SAV or
// <base>.RAW, found in any letter case) and the tables printed in the
// listing itself, and then runs the directives that need the data.
#pragma once

#include <cstdio>
#include <string>

namespace qv::viewer {

// The listing being read (for #TABULATE); null outside a listing load.
std::FILE* CurrentListingStream();

// Reads a listing of any engine and its data; 1 when vectors were added,
// else 0 (after offering to show the listing in the document browser).
int ReadSpiceListing(const std::string& path);
// The entry for a file the user opens as an XSPICE or SPICE3 listing; 1 when
// the file opened.
int ReadXspiceListing(const std::string& path);

// Splits the suite engine's banner into the version, date and time texts of
// the listing information.
void ParseListingBanner(const std::string& banner);

// Scans an XSPICE or SPICE3 listing (banner already in the listing
// information) and tells where its data is: 0 none, 1 a raw file, 2 a PROBE
// file, plus 10 when .PRINT tables follow.
int ScanXspiceListing(std::FILE* listing);

// One line of the listing cut to limit characters (a longer line is read to
// its end all the same), without its line end and trailing blanks; the
// length, or -1 at the end of the file.
int ReadListingLine(std::FILE* listing, std::string* line, std::size_t limit);

}  // namespace qv::viewer
