// An 80 MB binary raw file (2,000,001 points of time and four signals), or
// an ASCII one of 500,001 points, made by ngspice in a folder of the
// caller's; it is never committed.
#pragma once

#include <string>

namespace qvtest {

// The path of the file, or empty (with ngspice's output in *log) when it
// could not be made.
std::string MakeBigRawFile(const std::string& folder, std::string* log, bool ascii = false);

}  // namespace qvtest
