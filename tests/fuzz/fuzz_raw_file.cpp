// Raw data files as engines write them: ASCII, binary and UTF-16 text.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_support.h"
#include "viewer/data/raw_file.h"

// Small blocks of text, so that short inputs are split between threads at
// row starts as many megabytes are.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qv::viewer::SetRawTextBlockSizes(256, 48);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qvfuzz::LoadViewerDataFile("fuzz.raw", qv::viewer::kKindRaw, data, size);
  return 0;
}
