// Audio wave files: imported as a vector of data class 1, and the first
// trace written as one.
#pragma once

#include <string>

#include "viewer/data/data_read.h"

namespace qv::viewer {

// Reads a wave data file into data class 1; the code is the number of
// samples read (0 on failure).
DataRead ReadWaveFile(const std::string& path);

}  // namespace qv::viewer
