// Audio wave files: RIFF chunks walked by their sizes, the format chunk and
// the samples.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qvfuzz::LoadViewerDataFile("fuzz.wav", qv::viewer::kKindWave, data, size);
  return 0;
}
