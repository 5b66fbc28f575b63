// Text tables: white-space columns, CSV, and complex text tables.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qvfuzz::LoadViewerDataFile("fuzz.txt", qv::viewer::kKindText, data, size);
  qvfuzz::LoadViewerDataFile("fuzz.csv", qv::viewer::kKindFromExtension, data, size);
  qvfuzz::LoadViewerDataFile("fuzz.txt", qv::viewer::kKindComplexText, data, size);
  return 0;
}
