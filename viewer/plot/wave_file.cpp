#include "viewer/plot/wave_file.h"

namespace qv::viewer {

// Audio import arrives with the audio commands; until then a wave file
// loads nothing.
int ReadWaveFile(const std::string&) { return 0; }

}  // namespace qv::viewer
