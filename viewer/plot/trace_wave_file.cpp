/*
 * Turns the curve of trace 0 into audio: the trace is loaded with linear axes into the shared
 * cache, a span and sample count are worked out, and the cache is freed after use.
 */
#include "viewer/plot/trace_wave_file.h"

#include <cmath>

#include "viewer/data/viewer_messages.h"
#include "viewer/data/wave_file_writer.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {

int WriteTraceWaveFile(const std::string& path) {
  if (Plots().gTraceCount < 1) return 0;
  if (!LoadTraceData(0, 0, 0, true)) return 0;
  const TraceCache& cache = Plots().gTraceCache;
  const AxisRecord& axis = Plots().gGraphInfo.bottomAxis;
  // A logarithmic axis keeps its limits in decades.
  const double axisMin = axis.logFlag ? std::pow(10.0, axis.low) : axis.low;
  const double axisMax = axis.logFlag ? std::pow(10.0, axis.high) : axis.high;
  const WaveSpan span = CurveWaveSpan(cache.x.front(), cache.x.back(), axis.limitsSet == 1, axisMin, axisMax);
  const int rate = Session().gViewerConfig.waveFileSampleRate;
  const long count = WaveSampleCount(span, rate);
  // The question shows whole millions, rounded down: 25600000 samples are shown as 25.
  if (count > kWaveSamplesWithoutAsking &&
      AskQuestionBox(1, "Number of data samples required: %d MB\nDo you want to continue?",
                     static_cast<int>(count / 1000000)) != 1) {
    FreeTraceDataCache();
    return 0;
  }
  // x and y may be views into the store, so they are used before the cache is freed.
  WriteCurveWaveFile(path, cache.x.data(), cache.y.data(), cache.count, span, count, rate);
  FreeTraceDataCache();
  return 1;
}

}  // namespace qv::viewer
