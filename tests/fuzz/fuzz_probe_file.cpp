// PROBE data files (.DAT, .SAV): binary sections of counts and samples.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qvfuzz::LoadViewerDataFile("fuzz.dat", qv::viewer::kKindProbe, data, size);
  return 0;
}
