#include "viewer/data/wave_file.h"

namespace qv::viewer {

// Audio import arrives with the audio commands; until then a wave file
// loads nothing.
DataRead ReadWaveFile(const std::string&) { return DataRead(); }

}  // namespace qv::viewer
