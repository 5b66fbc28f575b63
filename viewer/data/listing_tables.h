// The result tables printed inside an output listing (.PRINT, .FOUR and .FRA
// tables), read into data class 1.
#pragma once

#include <cstdio>

namespace qv::viewer {

// Every table of a suite-engine listing; the number of vectors added.
int ReadListingTables(std::FILE* listing);
// Every .PRINT table of an XSPICE or SPICE3 listing; the number of vectors
// added.
int ReadXspiceTables(std::FILE* listing);

}  // namespace qv::viewer
