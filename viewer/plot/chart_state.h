// What the transform views (FFT, eye) and the histogram keep while they are
// shown: the trace list the FFT view took away, the parts its spectra show,
// the eye's period and range, and the histogram's pooled values and
// statistics. One object lives in the viewer's plot state.
#pragma once

#include <vector>

#include "viewer/plot/complex_part_dialogs.h"

namespace qv::viewer {

struct DataVector;
struct TraceRecord;

struct EyeSettings {
  double period = 0.0;
  double delay = 0.0;
  double dataMin = 0.0;
  double dataMax = 0.0;
};

struct HistogramInfo {
  double dataMin = 0.0;
  double dataMax = 0.0;
  int sampleCount = 0;
  double binStart = 0.0;
  double binEnd = 0.0;
  double mean = 0.0;
  double standardDeviation = 0.0;
  double binSize = 0.0;
  int binCount = 0;
  double yield = 100.0;
  double acceptMin = 0.0;
  double acceptMax = 0.0;
  DataVector* sourceVector = nullptr;
  DataVector* countVector = nullptr;
};

struct ChartState {
  // The trace list the FFT view set aside (owned: freed with the state or
  // when the plots are reset).
  TraceRecord** savedTraces = nullptr;
  int savedTraceCount = 0;
  int savedTraceCapacity = 0;
  // Which parts of each spectrum become traces (ComplexPart codes).
  int fftParts[kComplexPartButtons] = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  // Set only while the FFT view is being built.
  bool fftLayoutBusy = false;
  EyeSettings eye{};
  // The X variable in use when the eye view was made, for the way back.
  DataVector* eyeSavedXVariable = nullptr;
  HistogramInfo histogram{};
  // Every value the histogram pooled; lives until the next histogram.
  std::vector<double> histogramPool;
};

}  // namespace qv::viewer
