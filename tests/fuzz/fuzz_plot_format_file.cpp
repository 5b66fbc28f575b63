// Plot format files (.F00 to .F99): laid over plots on show, in both recall
// modes, with every recall option on.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_support.h"
#include "viewer/plot/plot_format_files.h"
#include "viewer/plot/plot_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv::viewer;
  const std::string path = qvfuzz::WriteFuzzFile("fuzz.F01", data, size);
  for (int mode : {kRecallOntoAnalysis, kRecallAtStartUp}) {
    qvfuzz::WithPlotsShown([&] {
      for (int i = 0; i < kRecallOptionsUsed; ++i) Session().gRecallOptions.words[i] = 1;
      ReadFormatFile(path, mode);
    });
  }
  return 0;
}
