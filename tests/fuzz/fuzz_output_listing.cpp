// Simulator output listings: the suite engine's, XSPICE's and an LTspice
// log (whose data would be a .RAW beside it; there is none).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qvfuzz::LoadViewerDataFile("fuzz.out", qv::viewer::kKindListing, data, size);
  qvfuzz::LoadViewerDataFile("fuzz.out", qv::viewer::kKindXspiceListing, data, size);
  qvfuzz::LoadViewerDataFile("fuzz.log", qv::viewer::kKindLtspiceLog, data, size);
  return 0;
}
