// The suite engine's binary data file (<base>.SAV) in its three layouts:
// the current one (version 300 and later), version 2.00 and version 1.00.
//
// Opening a file reads only the X values of every data block; every other
// variable is registered in data class 0 without values, with the position
// of its block, and is read from the file the first time anything reads it.
#pragma once

#include <cstdint>
#include <string>

#include "viewer/data/data_read.h"

namespace qv::viewer {

struct DataVector;

// Layout constants of the current format.
constexpr std::size_t kProbeHeaderTextSize = 24;
constexpr std::size_t kProbeHeaderSize = 312;
constexpr std::size_t kProbeBlockNameSize = 32;
constexpr std::size_t kProbeNameSize = 64;
constexpr int kProbeCurrentVersion = 300;
// Digital states read as their state plus this offset (0 reads 0.001).
constexpr double kDigitalStateOffset = 0.001;

// The PROBE data file whose vectors are being read, with its layout.
struct ProbeSourceState {
  std::string fileName;
  int version = 0;
  int nameLength = 0;
  int valueSize = 8;
};

// The code is the number of X vectors added (0: no data).
DataRead ReadProbeDataFile(const std::string& path);
// Loads the values of a vector registered without them; 1 on success, 0 on
// failure (the vector stays not loaded). displayName names it in messages.
int ReadProbeVector(DataVector* vector, const char* displayName);
// Adds a class-0 vector without values for a variable of the block at
// blockPosition of the current PROBE source file.
DataVector* AddLazyProbeVector(int analysisKind, const char* name, int points, DataVector* xVector,
                               std::int64_t blockPosition);

}  // namespace qv::viewer
