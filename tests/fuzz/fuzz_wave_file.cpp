// Audio wave files, loaded as data files into a fresh viewer state.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qvfuzz::LoadViewerDataFile("fuzz.wav", qv::viewer::kKindWave, data, size);
  return 0;
}
