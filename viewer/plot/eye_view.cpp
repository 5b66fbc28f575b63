/*
 * Folds the time axis of the shown traces into one period and later undoes it. EyeDisplayCommand
 * toggles the view: it fills the data range from the X axis, runs the set-up dialog, whose accept
 * function writes the shared eye settings, and calls EyeDiagram. That swaps the traces' X vectors
 * for folded copies and remembers the shared X variable, which ExitEyeView needs to put the old
 * times back.
 */
#include "viewer/plot/eye_view.h"

#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "viewer/data/data_store.h"
#include "viewer/data/engineering_format.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/autoplot_layout.h"
#include "viewer/plot/autoplot_plots.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {

namespace {

constexpr const char* kEyeCaption = "TIME EYE SWEEP";
constexpr int kPeriodHeading = 4;
constexpr int kDelayHeading = 5;

// Accepts the dialog only when the fields can be read and pass both checks. The settings are
// written after the last check, so a refused entry leaves them as they were.
bool ReadEyeSetup(NumberFieldsDialog& d, FieldDialog& fields) {
  if (!d.ReadAll(fields)) return false;
  const double period = d.Field(kEyePeriod)->value;
  // The negated comparison also refuses a NaN, which would pass a plain "period <= 0" test.
  if (!(period > 0.0) || std::fabs(period) >= kUnsetValue) {
    InfoBox("Invalid period - must be greater than 0");
    return false;
  }
  if (!(d.Field(kEyeDataMax)->value > d.Field(kEyeDataMin)->value)) {
    InfoBox("Invalid eye plot data range specified");
    return false;
  }
  EyeSettings& eye = Plots().gCharts.eye;
  eye.period = period;
  const double delay = d.Field(kEyeDelay)->value;
  // A delay at or beyond kUnsetValue in size counts as no delay.
  eye.delay = std::fabs(delay) >= kUnsetValue ? 0.0 : delay;
  eye.dataMin = d.Field(kEyeDataMin)->value;
  eye.dataMax = d.Field(kEyeDataMax)->value;
  return true;
}

}  // namespace

double EyeFoldTime(double x, double period, double delay, double dataMin, double dataMax) {
  if (x < dataMin) return -kEyeOffPlot;
  if (x > dataMax) return kEyeOffPlot;
  const double pi = std::numbers::pi;
  // atan(tan()) drops whole periods, so x moves by a multiple of the period into the window that
  // the delay sets. With period 10 and delay 1 the window is -6 to 4: x = 15 gives tan(1.6 pi),
  // atan gives -0.4 pi, adding pi/2 leaves 0.1 pi, which scales to 1, and 1 - 6 = -5, that is 15 -
  // 20.
  return (std::atan(std::tan(pi * (x + delay) / period)) + pi / 2) * period / pi - (period / 2 + delay);
}

NumberFieldsDialog MakeEyeSetupDialog() {
  const EyeSettings& eye = Plots().gCharts.eye;
  NumberFieldsDialog d;
  d.title = "Eye Plot Setup";
  d.rows = {{"Period:", {kEyePeriod, 6, 0, 0, eye.period}},
            {"Delay:", {kEyeDelay, 6, 0, 0, eye.delay}},
            {"Data Range:", {kEyeDataMin, 6, 0, 0, eye.dataMin}},
            {"max", {kEyeDataMax, 6, 0, 0, eye.dataMax}}};
  d.focusControl = kEyePeriod;
  d.accept = ReadEyeSetup;
  return d;
}

void EyeDisplayCommand() {
  if (Plots().gPlotScreen.eyeShown) {
    ExitEyeView();
    return;
  }
  // The range starts as what the X axis shows.
  const AxisRecord& x = Plots().gGraphInfo.bottomAxis;
  EyeSettings& eye = Plots().gCharts.eye;
  eye.dataMin = x.limitsSet ? x.low : x.dataMin;
  eye.dataMax = x.limitsSet ? x.high : x.dataMax;
  NumberFieldsDialog d = MakeEyeSetupDialog();
  if (!RunNumberFieldsDialog(d)) return;
  EyeDiagram(eye.period, eye.delay);
}

int EyeDiagram(double period, double delay) {
  const int kind = Data().gCurrentAnalysis;
  if (kind != kAnalysisTransient && kind != kAnalysisOther) {
    ErrorBox(0, "TRANSIENT analysis data needed for eye display");
    return 0;
  }
  if (Plots().gTraceCount == 0 || !(period > 0.0)) return 0;
  ChartState& c = Plots().gCharts;
  c.eyeSavedXVariable = Plots().gXVariable;
  // Each distinct X vector is folded once, and every trace drawn against it
  // gets its folded copy: traces of other runs (or other files) have times
  // of their own.
  std::map<DataVector*, DataVector*> folded;
  double lo = 1e300, hi = -1e300;
  std::vector<double> x;
  for (int i = 0; i < Plots().gTraceCount; ++i) {
    DataVector* source = Plots().gTraces[i]->xVector;
    if (!source || folded.count(source)) continue;
    if (ReadDataVector(source, &x) <= 0) {
      // The null entry keeps an unreadable vector from being tried again for the next trace; its
      // traces keep their own X vector.
      folded[source] = nullptr;
      continue;
    }
    for (double& v : x) {
      v = EyeFoldTime(v, period, delay, c.eye.dataMin, c.eye.dataMax);
      // Samples outside the data range stay in the copy, so that it still matches the Y vector
      // point by point, but they must not stretch the axis range.
      if (std::fabs(v) < kEyeOffPlot) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    }
    folded[source] = AddDataVector(x.data(), static_cast<int>(x.size()), "TEYE", kChartDataClass, kAnalysisTransient, 0,
                                   0, nullptr, -1, -1);
  }
  // The limits start crossed and stay so when no sample fell in the range. No trace has been
  // changed yet, so the old plot stays valid.
  if (lo > hi) {
    InfoBox("No data in eye plot");
    return 0;
  }
  for (int i = 0; i < Plots().gTraceCount; ++i) {
    TraceRecord* t = Plots().gTraces[i];
    auto f = folded.find(t->xVector);
    if (f != folded.end() && f->second) t->xVector = f->second;
  }
  // A shared X variable would put every trace on one trace's times.
  Plots().gXVariable = nullptr;
  // The X vectors have just been replaced, so trace data cached for the old ones must go before
  // the plot is drawn.
  FreeTraceDataCache();

  AxisRecord& bottom = Plots().gGraphInfo.bottomAxis;
  bottom.dataMin = lo;
  bottom.dataMax = hi;
  CopyField(bottom.caption.text, std::string(kEyeCaption));
  // Fixed limits were given in unfolded time and would not fit the folded axis. The range found
  // above takes their place, and rangeSet stays 1 until ExitEyeView clears it.
  bottom.limitsSet = 0;
  bottom.rangeSet = 1;
  Plots().gPlotScreen.eyeShown = 1;
  GraphInfo& g = Plots().gGraphInfo;
  g.labelTraceMode = 0;
  g.plotDirection = 1;
  g.headings[3].clear();
  g.headings[kPeriodHeading] = "Period=" + FormatEngineering(period, 5);
  g.headings[kDelayHeading] = "Delay=" + FormatEngineering(delay, 5);
  return PlotSetup() == 1 ? 1 : 0;
}

void ExitEyeView() {
  ChartState& c = Plots().gCharts;
  if (Plots().gPlotScreen.eyeShown) {
    Plots().gPlotScreen.eyeShown = 0;
    DataVector* x = c.eyeSavedXVariable;
    Plots().gXVariable = x;
    for (int i = 0; i < Plots().gTraceCount; ++i) {
      TraceRecord* t = Plots().gTraces[i];
      // The saved shared X variable wins. Without one each trace returns to the X vector of its Y
      // vector, and a Y vector that has none serves as its own X.
      t->xVector = x ? x : (t->yVector && t->yVector->xVector ? t->yVector->xVector : t->yVector);
    }
    FreeTraceDataCache();
    AxisRecord& bottom = Plots().gGraphInfo.bottomAxis;
    bottom.rangeSet = 0;
    if (Plots().gTraceCount > 0) CopyField(bottom.caption.text, XAxisCaption(*Plots().gTraces[0]));
    c.eyeSavedXVariable = nullptr;
    LoadAutoplotOrSetup(0);
  }
  // The headings are cleared even when no eye view was shown, so a call outside the view does no
  // more than this.
  Plots().gGraphInfo.headings[kPeriodHeading].clear();
  Plots().gGraphInfo.headings[kDelayHeading].clear();
}

}  // namespace qv::viewer
