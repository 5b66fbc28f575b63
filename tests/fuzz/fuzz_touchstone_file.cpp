// Touchstone files: the port count comes from the extension, so the same
// bytes are read as a one- to four-port file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (int ports = 1; ports <= 4; ++ports) {
    qvfuzz::LoadViewerDataFile("fuzz.s" + std::to_string(ports) + "p", qv::viewer::kKindTouchstone, data, size);
  }
  return 0;
}
