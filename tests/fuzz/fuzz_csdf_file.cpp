// CSDF data files, as the file's own kind and as an HSPICE transient file.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qvfuzz::LoadViewerDataFile("fuzz.csd", qv::viewer::kKindCsdf, data, size);
  qvfuzz::LoadViewerDataFile("fuzz.tr0", qv::viewer::kKindHspice, data, size);
  return 0;
}
