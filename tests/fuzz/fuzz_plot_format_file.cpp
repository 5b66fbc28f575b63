// Plot format files (.F00 to .F99): laid over plots on show, in both recall
// modes, with every recall option on; what a recall took is drawn.
#include <cstddef>
#include <cstdint>

#include "common/recording_target.h"
#include "tests/fuzz/fuzz_support.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_format_files.h"
#include "viewer/plot/plot_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv::viewer;
  const std::string path = qvfuzz::WriteFuzzFile("fuzz.F01", data, size);
  for (int mode : {kRecallOntoAnalysis, kRecallAtStartUp}) {
    qvfuzz::WithPlotsShown([&] {
      for (int i = 0; i < kRecallOptionsUsed; ++i) Session().gRecallOptions.words[i] = 1;
      // What a recall took is drawn as the Recall command would.
      if (ReadFormatFile(path, mode) && PlotSetup()) {
        qv::RecordingTarget target(qv::DeviceInfo{qv::DeviceKind::Bitmap, 400, 300, 96, 96, false});
        RenderPlots(target, {0, 0, 400, 300}, kDeviceBitmapExport);
      }
    });
  }
  return 0;
}
