/*
 * Replaces the transient traces by the parts of their spectra and puts them back later. FftCommand
 * and AutoplotFft choose the parts and the traces, and both end in FftPlot, which computes the
 * spectra into the chart data class, saves the trace list and builds new traces. ExitFftView
 * reverses this from the saved list. The fftShown flag and the current analysis kind change
 * together, and the menu tests at the top depend on both.
 */
#include "viewer/plot/fft_view.h"

#include <new>
#include <vector>

#include "viewer/data/autoplot.h"
#include "viewer/data/complex_parts.h"
#include "viewer/data/data_store.h"
#include "viewer/data/fft_vectors.h"
#include "viewer/data/status_message.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/autoplot_layout.h"
#include "viewer/plot/autoplot_plots.h"
#include "viewer/plot/eye_view.h"
#include "viewer/plot/message_pump.h"
#include "viewer/plot/monte_carlo_format.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/saved_traces.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {

namespace {

constexpr int kDigitalQuantity = 9;
// Spectra shorter than this are drawn as lines from the axis, one per bin.
constexpr int kSpectralLinePoints = 4000;

bool PlotOnShow() { return Plots().gGraphInfo.plotCount > 0 && Plots().gPlotScreen.plotScreenReady != 0; }

// The class index is checked against the class count first, so -1 or a class that does not exist
// yet simply gives false.
bool ClassHasKind(int dataClass, int kind) {
  return dataClass >= 0 && dataClass < Data().gDataClassCount && Data().gDataClasses[dataClass].kindCounts[kind] > 0;
}

// The number of traces in each plot.
std::vector<int> TracesPerPlot() {
  std::vector<int> count(kMaxPlots, 0);
  for (int i = 0; i < Plots().gTraceCount; ++i) {
    const int plot = Plots().gTraces[i]->plotIndex;
    if (plot >= 0 && plot < kMaxPlots) ++count[plot];
  }
  return count;
}

// A trace takes part only when it can be seen: not hidden, and drawn with a line or a marker.
// Digital signals are left out.
bool Transformable(const TraceRecord& t) {
  return t.state != kTraceHidden && (t.lineType != 0 || t.marker != 0) && t.yVector &&
         t.yVector->quantityKind != kDigitalQuantity;
}

}  // namespace

bool FftCommandEnabled() {
  // The view itself sets the analysis to AC, so without the second test the command could not be
  // used to leave it.
  return PlotOnShow() && (Data().gCurrentAnalysis == kAnalysisTransient || Plots().gPlotScreen.fftShown);
}

bool EyeCommandEnabled() {
  // While the FFT view is shown the analysis is AC, which keeps the eye command disabled until
  // that view is left.
  return PlotOnShow() && (Data().gCurrentAnalysis == kAnalysisTransient || Plots().gPlotScreen.eyeShown);
}

bool UndoTransformEnabled() {
  const PlotScreenState& s = Plots().gPlotScreen;
  return s.fftShown || s.eyeShown || s.monteCarloFormat;
}

void FftCommand() {
  if (Plots().gPlotScreen.fftShown) {
    ExitFftView();
    return;
  }
  const int kind = Data().gCurrentAnalysis;
  if (kind != kAnalysisTransient && kind != kAnalysisOther) {
    ErrorBox(0, "FFT available only for TRANSIENT analysis data");
    return;
  }
  int* parts = Plots().gCharts.fftParts;
  for (int i = 0; i < kComplexPartButtons; ++i) parts[i] = i == kPartMagnitude ? 1 : 0;
  if (!ComplexPlotOptions(parts, "FFTPLOT")) return;
  const AxisRecord& x = Plots().gGraphInfo.bottomAxis;
  // Equal bounds mean no window, so without fixed axis limits the whole range is transformed.
  double start = 0.0, end = 0.0;
  if (x.limitsSet) {
    start = x.low;
    end = x.high;
  }
  FftPlot(parts, start, end);
  Data().gActiveAutoplotUsedUp = true;
}

int FftPlot(const int partFlags[kComplexPartButtons], double windowStart, double windowEnd) {
  // The view shows phase angles: the unwrapped phase of a spectrum means
  // nothing.
  int parts[kComplexPartButtons];
  bool any = false;
  for (int i = 0; i < kComplexPartButtons; ++i) {
    parts[i] = partFlags[i] ? 1 : 0;
    any = any || parts[i];
  }
  if (parts[kPartPhase]) {
    // Phase is turned into angle. When both were asked for, the two flags merge and each trace
    // gets a single angle vector.
    parts[kPartPhase] = 0;
    parts[kPartAngle] = 1;
  }
  if (!any) return 0;

  std::vector<DataVector*> made;
  // The vector each spectrum was made from: its run goes into the label.
  std::vector<const DataVector*> sources;
  try {
    // Room for every part of every trace is taken before any spectrum is computed: 3 traces need 3
    // * kComplexPartButtons places at most. A lack of memory for the lists thus shows before any
    // work is done, and the loop below never has to grow them.
    made.reserve(static_cast<std::size_t>(Plots().gTraceCount) * kComplexPartButtons);
    sources.reserve(made.capacity());
  } catch (const std::bad_alloc&) {
    ErrorBox(0, "Not enough memory for FFT");
    return 0;
  }
  for (int i = 0; i < Plots().gTraceCount; ++i) {
    const TraceRecord& t = *Plots().gTraces[i];
    if (!Transformable(t)) continue;
    ShowStatusMessage("Calculating FFT of %s...", t.label);
    DataVector* spectrum = ComputeFftVector(t.yVector, kChartDataClass, windowStart, windowEnd);
    if (!spectrum) continue;  // a trace without a spectrum is left out
    bool failed = false;
    for (int part = 0; part < kComplexPartButtons && !failed; ++part) {
      if (!parts[part]) continue;
      DataVector* v = MakeAcPartVector(spectrum, spectrum->name, part, kChartDataClass);
      if (v) {
        // The two lists grow together, so sources[i] always belongs to made[i]; the run labels
        // below depend on this.
        made.push_back(v);
        sources.push_back(t.yVector);
      } else
        failed = true;
    }
    // When a part cannot be made the loop ends, but the vectors made so far are kept and still
    // plotted.
    if (failed) break;
    PumpMessages(0);
  }
  CloseStatusWindow();
  if (made.empty()) return 0;

  // The old traces must be set aside before MakeTracesFromVectors replaces them; if that fails
  // they come straight back and the view is not entered.
  SaveTraceList();
  if (!MakeTracesFromVectors(made.data(), static_cast<int>(made.size()))) {
    RestoreTraceList();
    return 0;
  }
  // The spectra of the runs of a series share their names: the labels tell
  // the runs apart as the time traces' labels did.
  for (int i = 0; i < Plots().gTraceCount && i < static_cast<int>(sources.size()); ++i)
    AppendRunSuffix(sources[i], Plots().gTraces[i]);
  ChartState& c = Plots().gCharts;
  // The flag stays set from the layout through PlotSetup and is cleared whatever PlotSetup
  // returns.
  c.fftLayoutBusy = true;
  Data().gCurrentAnalysis = kAnalysisAc;
  Plots().gPlotScreen.fftShown = 1;
  MakePlotTitleLine();
  LayoutPlots();
  // A spectral line runs from its value down to the plot's bottom (or to
  // zero), so it covers the lines of every spectrum drawn before it that
  // lie lower: spectra that share a plot are drawn as curves instead, so
  // that each stays in sight.
  const std::vector<int> perPlot = TracesPerPlot();
  for (int i = 0; i < Plots().gTraceCount; ++i) {
    TraceRecord* t = Plots().gTraces[i];
    const int plot = t->plotIndex;
    // A spectrum of 3999 points alone in its plot gets spectral lines; one of 4000 points, or one
    // of two in a plot, stays a curve.
    if (t->yVector->points >= kSpectralLinePoints || plot < 0 || plot >= kMaxPlots || perPlot[plot] > 1) continue;
    t->lineType = 0;
    t->marker = IsDecibelQuantity(t->yVector->quantityKind) ? 11 : 9;
  }
  Plots().gGraphInfo.labelTraceMode = 0;
  const int result = PlotSetup();
  c.fftLayoutBusy = false;
  return result == 1 ? 1 : 0;
}

int AutoplotFft() {
  const AutoplotSetup& setup = Data().gActiveAutoplot;
  if (setup.variableCount == 0 || setup.kindVariableCounts[kAnalysisAc] == 0 || setup.fftFlags[kAnalysisAc] != 1)
    return 0;
  Data().gCurrentAnalysis = kAnalysisTransient;
  int dataClass = Data().gCurrentDataClass;
  if (!ClassHasKind(dataClass, kAnalysisTransient)) {
    // The current data class is preferred, then the simulation class, then the listing class; -1
    // means that none of them holds transient data.
    dataClass = ClassHasKind(kSimulationDataClass, kAnalysisTransient) ? kSimulationDataClass
                : ClassHasKind(kListingDataClass, kAnalysisTransient)  ? kListingDataClass
                                                                       : -1;
  }
  if (dataClass < 0) {
    InfoBox("#AUTOPLOT FFT data not available");
    return -1;
  }
  ShowStatusMessage("#AUTOPLOT FFT setup ...");
  std::vector<PlotVariableRequest> requests;
  for (const AutoplotVariable* v = setup.head; v; v = v->next) {
    // The set-up names its variables under the AC kind, though the data loaded for them is
    // transient. The requests are copied so that the match results, reset here, are kept apart
    // from the set-up's own list.
    if (v->analysisKind != kAnalysisAc || !v->request.variableName[0]) continue;
    requests.emplace_back();
    InitPlotVariableRequest(&requests.back());
    CopyPlotVariableRequest(&requests.back(), &v->request);
    requests.back().matchCount = 0;
    requests.back().lastTrace = nullptr;
  }
  const int n = static_cast<int>(requests.size());
  int loaded = n > 0 ? LoadPlotVariables(requests.data(), n, dataClass) : 0;
  // When the simulation class did not supply every request, the listing class is tried too. It
  // becomes the current class only if it added something.
  if (loaded < n && dataClass == kSimulationDataClass && ClassHasKind(kListingDataClass, kAnalysisTransient)) {
    const int more = LoadPlotVariables(requests.data(), n, kListingDataClass);
    if (more > 0) dataClass = kListingDataClass;
    loaded += more;
  }
  for (PlotVariableRequest& r : requests) FreePlotVariableRequest(&r);
  Data().gCurrentDataClass = dataClass;
  CloseStatusWindow();
  if (loaded == 0) {
    InfoBox("#AUTOPLOT FFT data not available");
    return -1;
  }
  // A trace with neither line nor marker would be passed over by Transformable, so every loaded
  // trace gets a line first.
  for (int i = 0; i < Plots().gTraceCount; ++i) Plots().gTraces[i]->lineType = 1;
  int* parts = Plots().gCharts.fftParts;
  for (int i = 0; i < kComplexPartButtons; ++i) parts[i] = setup.fftPartFlags[i] ? 1 : 0;
  if (FftPlot(parts, 0.0, 0.0) != 1) return -1;
  return loaded;
}

void ExitFftView() {
  if (!Plots().gPlotScreen.fftShown) return;
  // The traces must be restored before the chart class is cleared, because the traces on show
  // still point to the spectra stored in it.
  RestoreTraceList();
  ClearDataClass(kChartDataClass);
  Plots().gPlotScreen.fftShown = 0;
  Data().gCurrentAnalysis = kAnalysisTransient;
  LoadAutoplotOrSetup(0);
}

void UndoTransform() {
  const PlotScreenState& s = Plots().gPlotScreen;
  if (s.fftShown)
    ExitFftView();
  else if (!s.eyeShown && s.monteCarloFormat)
    // The runs grouped by variable are shown one by one again.
    ToggleMonteCarloFormat();
  else
    ExitEyeView();
}

}  // namespace qv::viewer
