// Writing the first trace of the plots as an audio wave file.
#pragma once

#include <string>

namespace qv::viewer {

// Samples above this many ask the user before the file is written.
inline constexpr long kWaveSamplesWithoutAsking = 10000000;

// Writes trace 0 as an 8-bit mono wave file at the configured wave sample
// rate, over the part of it inside the bottom axis's own limits when the
// user set them, else over the whole trace. 0 when there is no trace, its
// data does not load or the user declines a very large file; else 1, also
// after a failure that was reported in a warning box.
int WriteTraceWaveFile(const std::string& path);

}  // namespace qv::viewer
