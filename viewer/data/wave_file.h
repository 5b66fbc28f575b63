// Audio wave files read as data: a vector TIME and a vector VAUDIO in the
// listing data class.
#pragma once

#include <string>

#include "viewer/data/data_read.h"

namespace qv::viewer {

// Reads a RIFF WAVE file of mono PCM samples of 8 or 16 bits into the
// listing data class: "TIME" and "VAUDIO", each sample scaled to about
// -1..1. Other formats are described and refused. The code is the number
// of samples read (0 on failure, with a warning box saying why).
DataRead ReadWaveFile(const std::string& path);

}  // namespace qv::viewer
