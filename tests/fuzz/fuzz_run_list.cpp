// Run lists (<base>.RUNS) of a multiple simulation: one output file a line,
// read into the viewer's table of runs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/message_box.h"
#include "viewer/data/run_list.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_state.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv::viewer;
  const std::string path = qvfuzz::WriteFuzzFile("fuzz.RUNS", data, size);
  ScopedViewerState state;
  qv::ScopedScriptedMessages boxes;
  Data().gDataFileName = qvfuzz::FuzzFolder() + "/fuzz.OUT";
  Data().gRunListFile = path;
  ResetRunList();
  const int runs = ReadRunList();
  for (int i = 1; i <= runs; ++i) RunLabelOfEntry(i);
  return 0;
}
