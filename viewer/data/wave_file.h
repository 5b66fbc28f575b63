// Audio wave files read as data: a vector TIME and one vector per channel
// in the listing data class.
#pragma once

#include <string>

#include "viewer/data/data_read.h"

namespace qv::viewer {

// Reads a RIFF WAVE file of integer PCM (8, 16, 24 or 32 bits) or float
// (32 or 64 bits) samples, one or more channels, into the listing data
// class: "TIME" and "VAUDIO" (mono) or "VAUDIO1", "VAUDIO2", ... (one per
// channel), each sample scaled to about -1..1. The code is the number of
// samples read per channel (0 on failure, with a warning box saying why).
DataRead ReadWaveFile(const std::string& path);

}  // namespace qv::viewer
