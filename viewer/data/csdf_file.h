// CSDF text data files (.CSD, .CSDF, and HSPICE results such as .tr0, .sw0,
// .ac0 written in that form): blocks of a header, node names and data
// points, each block read into data class 0.
#pragma once

#include <string>

#include "viewer/data/data_read.h"

namespace qv::viewer {

// Reads every data block; the code is the number of vectors added.
// takeTexts: source, title, subtitle, date, time and temperature of the
// first block come back for the listing information.
DataRead ReadCsdfFile(const std::string& path, bool takeTexts);

}  // namespace qv::viewer
