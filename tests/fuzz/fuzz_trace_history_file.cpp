// Trace history files (.W00 upward): the header scan and the read of the
// vectors into the history data class.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_support.h"
#include "viewer/plot/trace_history.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv::viewer;
  const std::string path = qvfuzz::WriteFuzzFile("fuzz.W00", data, size);
  qvfuzz::WithPlotsShown([&] {
    HistoryHeader header;
    ReadHistoryHeader(path, &header);
    ReadTraceHistoryFile(path);
  });
  return 0;
}
