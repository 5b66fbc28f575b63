// Raw data files as engines write them: ASCII, binary and UTF-16 text.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qvfuzz::LoadViewerDataFile("fuzz.raw", qv::viewer::kKindRaw, data, size);
  return 0;
}
