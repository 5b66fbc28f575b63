// The FFT view: spectra of the traces shown replace them, the old traces
// come back on the way out, and what may not be transformed is left out.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "plot_fixture.h"
#include "scripted_selection_ui.h"
#include "viewer/data/autoplot.h"
#include "viewer/data/variable_names.h"
#include "viewer/plot/autoplot_plots.h"
#include "viewer/plot/fft_view.h"
#include "viewer/plot/plot_data_range.h"
#include "viewer/plot/saved_traces.h"

namespace qv::viewer {
namespace {

class FftViewTest : public testing::PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    Data().gCurrentAnalysis = kAnalysisTransient;
  }
  // amplitude * sin(2 pi f t) over n points from 0 to span.
  void AddSine(const std::string& name, double amplitude, double frequency, int n, double span) {
    std::vector<double> t(n), y(n);
    for (int i = 0; i < n; ++i) {
      t[i] = span * i / (n - 1);
      y[i] = amplitude * std::sin(2 * std::numbers::pi * frequency * t[i]);
    }
    AddReal(name, y, AddReal("TIME", t));
  }
  // The frequency of the largest value of trace i, and that value.
  static std::pair<double, double> Peak(int i) {
    std::vector<double> y, x;
    ReadDataVector(Plots().gTraces[i]->yVector, &y);
    ReadDataVector(Plots().gTraces[i]->xVector, &x);
    std::size_t at = std::max_element(y.begin(), y.end()) - y.begin();
    return {x[at], y[at]};
  }
  int Parts(std::initializer_list<int> codes) {
    int parts[kComplexPartButtons] = {};
    for (int c : codes) parts[c] = 1;
    return FftPlot(parts, 0, 0);
  }
};

TEST_F(FftViewTest, SpectrumShowsTheSineAtItsFrequencyAndHalfItsAmplitude) {
  // 1 kHz for 10 ms: exactly ten periods, so the tone falls on bin 10.
  AddSine("V(OUT)", 2.0, 1000.0, 1000, 10e-3);
  ASSERT_EQ(Load({"V(OUT)"}), 1);
  AssignTraceStyle(0, false);
  ASSERT_EQ(Parts({kPartMagnitude, kPartDb}), 1);

  EXPECT_TRUE(Plots().gPlotScreen.fftShown);
  EXPECT_EQ(Data().gCurrentAnalysis, kAnalysisAc);
  ASSERT_EQ(Plots().gTraceCount, 2);
  // Parts in code order: dB first, then magnitude; 1024 samples give 512 bins.
  const TraceRecord& db = *Plots().gTraces[0];
  const TraceRecord& m = *Plots().gTraces[1];
  EXPECT_EQ(m.yVector->points, 512);
  auto [f, level] = Peak(1);
  EXPECT_NEAR(f, 1000.0, 1e-6);
  EXPECT_NEAR(level, 1.0, 0.02);
  auto [fdb, leveldb] = Peak(0);
  EXPECT_NEAR(fdb, 1000.0, 1e-6);
  EXPECT_NEAR(leveldb, 0.0, 0.2);
  // Short spectra are spectral lines: dB ones from the axis bottom, others
  // from zero.
  EXPECT_EQ(db.lineType, 0);
  EXPECT_EQ(db.marker, 11);
  EXPECT_EQ(m.marker, 9);
  EXPECT_EQ(Plots().gGraphInfo.labelTraceMode, 0);
  EXPECT_TRUE(Plots().gPlotScreen.plotScreenReady);
  EXPECT_STREQ(Plots().gGraphInfo.bottomAxis.unitName, "Hz");

  // The way back: the transient trace as it was, the chart data gone.
  ExitFftView();
  EXPECT_FALSE(Plots().gPlotScreen.fftShown);
  EXPECT_FALSE(TraceListSaved());
  EXPECT_EQ(Data().gCurrentAnalysis, kAnalysisTransient);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)"}));
  EXPECT_EQ(Data().gDataClasses[kChartDataClass].vectorCount, 0);
}

TEST_F(FftViewTest, LongSpectraStayCurvesAndPhaseShiftGivesAngles) {
  AddSine("V(A)", 1.0, 50e3, 10000, 1e-3);
  ASSERT_EQ(Load({"V(A)"}), 1);
  AssignTraceStyle(0, false);
  ASSERT_EQ(Parts({kPartPhase}), 1);
  ASSERT_EQ(Plots().gTraceCount, 1);
  const TraceRecord& t = *Plots().gTraces[0];
  EXPECT_EQ(t.yVector->points, 8192);
  EXPECT_NE(t.lineType, 0);
  EXPECT_EQ(t.marker, 0);
  // The wrapped phase angle, never the unwrapped phase.
  std::string expected;
  ASSERT_TRUE(MakeAcPartName("VFFT(A)", kPartAngle, &expected));
  EXPECT_EQ(std::string(t.yVector->name), expected);
}

// Two tones that fall on exact bins: every other bin holds only rounding
// noise, hundreds of dB down. The plot reaches 200 dB below its top, and the
// two spectra sharing it are curves, since a spectral line from the axis
// bottom would cover the lower one.
TEST_F(FftViewTest, DecibelSpectraSharingAPlotScaleToTheirSignalAndStayInSight) {
  std::vector<double> t(1000), a(1000), b(1000);
  for (int i = 0; i < 1000; ++i) {
    t[i] = 10e-3 * i / 999;
    a[i] = std::sin(2 * std::numbers::pi * 1000.0 * t[i]);
    b[i] = 0.01 * std::sin(2 * std::numbers::pi * 3000.0 * t[i]);
  }
  DataVector* time = AddReal("TIME", t);
  AddReal("V(A)", a, time);
  AddReal("V(B)", b, time);
  ASSERT_EQ(Load({"V(A)", "V(B)"}), 2);
  for (int i = 0; i < 2; ++i) AssignTraceStyle(i, false);
  ASSERT_EQ(Parts({kPartDb}), 1);
  ASSERT_EQ(Plots().gTraceCount, 2);
  ASSERT_EQ(Plots().gTraces[0]->plotIndex, Plots().gTraces[1]->plotIndex);
  for (int i = 0; i < 2; ++i) EXPECT_NE(Plots().gTraces[i]->lineType, 0) << i;

  PlotRange range;
  ASSERT_EQ(PlotDataRange(Plots().gTraces[0]->plotIndex, &range), 2);
  EXPECT_NEAR(range.yMax, -6.0, 0.5);  // 1 V peak: 0.5 V a bin
  EXPECT_GE(range.yMin, range.yMax - 200.0);
  EXPECT_LT(range.yMin, -46.0 - 6.0);  // the small tone stays above the bottom
}

TEST_F(FftViewTest, HiddenDigitalAndStylelessTracesAreLeftOut) {
  AddSine("V(A)", 1.0, 1000.0, 200, 10e-3);
  std::vector<double> t = Ramp(200, 10e-3 / 199);
  DataVector* time = AddReal("TIME", t);
  AddReal("V(B)", std::vector<double>(200, 1.0), time);
  AddDataVector(std::vector<double>(200, 1.0).data(), 200, "D(C)", kSimulationDataClass, kAnalysisTransient, 9, 0, time,
                -1, -1);
  AddReal("V(E)", std::vector<double>(200, 1.0), time);
  ASSERT_EQ(Load({"V(A)", "V(B)", "D(C)", "V(E)"}), 4);
  for (int i = 0; i < 4; ++i) AssignTraceStyle(i, false);
  Plots().gTraces[1]->state = kTraceHidden;
  Plots().gTraces[3]->lineType = 0;
  Plots().gTraces[3]->marker = 0;
  ASSERT_EQ(Parts({kPartMagnitude}), 1);
  ASSERT_EQ(Plots().gTraceCount, 1);
  EXPECT_STREQ(Plots().gTraces[0]->yVector->name, "VMFFT(A)");
  // Nothing to show: nothing changes.
  ExitFftView();
  int none[kComplexPartButtons] = {};
  EXPECT_EQ(FftPlot(none, 0, 0), 0);
  EXPECT_FALSE(Plots().gPlotScreen.fftShown);
}

TEST_F(FftViewTest, CommandRefusesAcDataAndTogglesTheView) {
  testing::ScriptedSelectionUi ui;
  Data().gCurrentAnalysis = kAnalysisAc;
  FftCommand();
  EXPECT_EQ(boxes_->LastText(), "FFT available only for TRANSIENT analysis data");
  EXPECT_TRUE(ui.complexTitles.empty());

  Data().gCurrentAnalysis = kAnalysisTransient;
  AddSine("V(OUT)", 1.0, 1000.0, 500, 10e-3);
  ASSERT_EQ(Load({"V(OUT)"}), 1);
  AssignTraceStyle(0, false);
  ASSERT_EQ(PlotSetup(), 1);
  EXPECT_TRUE(FftCommandEnabled());
  EXPECT_FALSE(UndoTransformEnabled());
  // The options offer the magnitude alone.
  std::vector<int> offered;
  ui.onComplexOptions = [&](int* flags) {
    offered.assign(flags, flags + kComplexPartButtons);
    return true;
  };
  FftCommand();
  EXPECT_EQ(ui.complexTitles.back(), "FFT Plot Options");
  EXPECT_EQ(offered, (std::vector<int>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(Plots().gPlotScreen.fftShown);
  EXPECT_TRUE(FftCommandEnabled());
  EXPECT_TRUE(UndoTransformEnabled());
  EXPECT_TRUE(Data().gActiveAutoplotUsedUp);
  // A second FFT command leaves the view.
  FftCommand();
  EXPECT_FALSE(Plots().gPlotScreen.fftShown);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)"}));
}

TEST_F(FftViewTest, AutoplotSetUpBuildsTheViewFromTransientData) {
  AddSine("V(OUT)", 2.0, 1000.0, 1000, 10e-3);
  // Without an FFT set-up the AC autoplot asks for no spectrum.
  Data().gCurrentAnalysis = kAnalysisAc;
  EXPECT_EQ(AutoplotFft(), 0);

  const std::string line = "#AUTOPLOT FFT(DB) V(OUT)";
  ParseAutoplotStatement(line.c_str(), line.c_str());
  ASSERT_GT(CommitAutoplotSetup(), 0);
  Data().gCurrentAnalysis = kAnalysisAc;
  EXPECT_EQ(LoadAutoplotData(), 1);
  ASSERT_TRUE(Plots().gPlotScreen.fftShown);
  ASSERT_EQ(Plots().gTraceCount, 1);
  EXPECT_STREQ(Plots().gTraces[0]->yVector->name, "VDBFFT(OUT)");
  auto [f, level] = Peak(0);
  EXPECT_NEAR(f, 1000.0, 1e-6);
  EXPECT_NEAR(level, 0.0, 0.2);  // 2 V shows as 1 V: 0 dB
  // The transient trace it came from waits for the way back.
  ExitFftView();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)"}));
}

TEST_F(FftViewTest, ResettingThePlotsFreesTheSetAsideTraces) {
  AddSine("V(OUT)", 1.0, 1000.0, 500, 10e-3);
  ASSERT_EQ(Load({"V(OUT)"}), 1);
  AssignTraceStyle(0, false);
  ASSERT_EQ(Parts({kPartMagnitude}), 1);
  ASSERT_TRUE(TraceListSaved());
  ClearAllPlots();
  ResetPlotState();
  EXPECT_FALSE(TraceListSaved());
  EXPECT_FALSE(Plots().gPlotScreen.fftShown);
}

}  // namespace
}  // namespace qv::viewer
