// The transform views and the histogram on real data, rendered into PNGs
// for review: the spectrum of a sine transient that ngspice computed, the
// eye of a pseudo-random bit stream through an RC low-pass, and a histogram
// of a measurement over many runs with its Gaussian fit. The numbers the
// pictures show are checked here.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "../plot_fixture.h"
#include "../scripted_number_fields.h"
#include "common/program_start.h"
#include "tests/common/golden_file.h"
#include "tests/support/gui_test_support.h"
#include "viewer/data/raw_file.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/eye_view.h"
#include "viewer/plot/fft_view.h"
#include "viewer/plot/histogram_fit.h"
#include "viewer/plot/histogram_view.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"
#include "viewer/plot/ui/wx_number_fields_dialog.h"
#include "viewer/plot/ui/wx_plot_view.h"

namespace qv::viewer {
namespace {

namespace fs = std::filesystem;

// A PRBS-7 sequence (x^7 + x^6 + 1) as a PWL source of 1 us bits with
// 100 ns edges.
std::string PrbsSource(int bits) {
  std::string pwl = "V1 IN 0 PWL(0 0";
  unsigned state = 0x7f;
  int level = 0;
  char point[96];
  for (int i = 0; i < bits; ++i) {
    const int bit = ((state >> 6) ^ (state >> 5)) & 1;
    state = ((state << 1) | bit) & 0x7f;
    const double t = i * 1e-6;
    if (bit != level) {
      std::snprintf(point, sizeof point, " %.9g %d %.9g %d", t, level, t + 100e-9, bit);
      pwl += point;
      level = bit;
    }
  }
  std::snprintf(point, sizeof point, " %.9g %d)\n", bits * 1e-6, level);
  return pwl + point;
}

class ChartPictureTest : public testing::PlotTest {
 protected:
  void SetUp() override {
    testing::PlotTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "qv_chart_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
    testing::PlotTest::TearDown();
  }

  void Simulate(const std::string& name, const std::string& deck) {
    if (FindProgram("ngspice").empty()) GTEST_SKIP() << "ngspice is not installed";
    std::ofstream(dir_ + "/" + name + ".cir") << deck;
    StartOptions options;
    options.workingDir = dir_;
    options.stdoutPath = dir_ + "/" + name + ".log";
    options.stderrPath = dir_ + "/" + name + ".log";
    RunResult r = RunProgramAndWait({"ngspice", "-b", "-r", name + ".raw", name + ".cir"}, options);
    const std::string log = qvtest::ReadWholeFile(dir_ + "/" + name + ".log");
    ASSERT_TRUE(r.started && (r.exitCode == 0 || r.exitCode == 1)) << log;
    ASSERT_GT(ReadSpice3Raw(dir_ + "/" + name + ".raw", false).code, 0) << log;
  }

  void Plot(const std::vector<std::string>& names) {
    Data().gCurrentAnalysis = kAnalysisTransient;
    for (const std::string& n : names) ASSERT_GE(Load({n}), 1) << n;
    for (int i = 0; i < Plots().gTraceCount; ++i) AssignTraceStyle(i, false);
    ASSERT_EQ(PlotSetup(), 1);
  }

  static std::vector<double> Values(DataVector* v) {
    std::vector<double> out;
    ReadDataVector(v, &out);
    return out;
  }

  void SavePicture(const std::string& name) {
    wxBitmap bitmap;
    ASSERT_TRUE(RenderPlotsToBitmap(&bitmap, 1280, 800, kDeviceScreen));
    EXPECT_FALSE(qvtest::SaveBitmap(bitmap, name).empty());
  }

  std::string dir_;
};

TEST_F(ChartPictureTest, SpectrumOfASineTransient) {
  // 1 V at 1 kHz for ten whole periods: the tone falls on bin 10.
  Simulate("sine",
           "Sine into a load\n"
           "V1 IN 0 SIN(0 1 1k)\n"
           "R1 IN OUT 1k\n"
           "R2 OUT 0 1k\n"
           ".tran 10u 10m 0 10u\n"
           ".end\n");
  Plot({"V(IN)", "V(OUT)"});
  int parts[kComplexPartButtons] = {};
  parts[kPartMagnitude] = 1;
  ASSERT_EQ(FftPlot(parts, 0, 0), 1);
  ASSERT_EQ(Plots().gTraceCount, 2);
  // A sine of amplitude a shows a / 2 at its frequency (the spectrum holds
  // the positive-frequency half of the two-sided transform).
  const double amplitudes[] = {1.0, 0.5};
  for (int i = 0; i < 2; ++i) {
    std::vector<double> y = Values(Plots().gTraces[i]->yVector);
    std::vector<double> f = Values(Plots().gTraces[i]->xVector);
    std::size_t peak = std::max_element(y.begin(), y.end()) - y.begin();
    EXPECT_NEAR(f[peak], 1000.0, 1e-6) << i;
    EXPECT_NEAR(y[peak], amplitudes[i] / 2, 0.01 * amplitudes[i]) << i;
    // Away from the tone the spectrum is near zero.
    EXPECT_LT(y[peak + 5], 0.01 * amplitudes[i]) << i;
  }
  EXPECT_STREQ(Plots().gTraces[0]->yVector->name, "VMFFT(IN)");
  // Two spectra share the plot: curves, so neither hides the other behind
  // its spectral lines.
  EXPECT_EQ(Plots().gTraces[0]->marker, 0);
  Plots().gGraphInfo.captions[0] = "FFT of a 1 kHz sine (1 V at IN, 0.5 V at OUT)";
  // Only the first 5 kHz, where the tone is.
  AxisRecord& x = Plots().gGraphInfo.bottomAxis;
  x.limitsSet = 1;
  x.low = 0;
  x.high = 5000;
  x.step = 1000;
  x.divisions = 5;
  SavePicture("chart_fft_sine");
}

TEST_F(ChartPictureTest, EyeOfAPseudoRandomBitStream) {
  Simulate("prbs", "PRBS through an RC low-pass\n" + PrbsSource(127) +
                       "R1 IN OUT 1k\n"
                       "C1 OUT 0 200p\n"
                       ".tran 10n 127u 0 10n\n"
                       ".end\n");
  Plot({"V(OUT)"});
  Plots().gCharts.eye.dataMin = 2e-6;  // after the first bits settle
  Plots().gCharts.eye.dataMax = 127e-6;
  ASSERT_EQ(EyeDiagram(2e-6, 0.0), 1);
  ASSERT_TRUE(Plots().gPlotScreen.eyeShown);
  const TraceRecord& t = *Plots().gTraces[0];
  std::vector<double> x = Values(t.xVector);
  std::vector<double> y = Values(t.yVector);
  ASSERT_EQ(x.size(), y.size());
  // Two bit times side by side; the eye is open at each bit's middle
  // (+-0.5 us): every sample there is a clear one or a clear zero.
  int inside = 0, ones = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (std::fabs(x[i]) >= kEyeOffPlot) continue;
    EXPECT_GE(x[i], -1e-6 - 1e-12);
    EXPECT_LE(x[i], 1e-6 + 1e-12);
    if (std::fabs(std::fabs(x[i]) - 0.5e-6) > 0.05e-6) continue;
    ++inside;
    if (y[i] > 0.5) ++ones;
    EXPECT_TRUE(y[i] < 0.2 || y[i] > 0.8) << x[i] << " " << y[i];
  }
  EXPECT_GT(inside, 100);
  EXPECT_GT(ones, inside / 4);
  EXPECT_LT(ones, 3 * inside / 4);
  const AxisRecord& axis = Plots().gGraphInfo.bottomAxis;
  EXPECT_STREQ(axis.caption.text, "TIME EYE SWEEP");
  EXPECT_STREQ(axis.unitName, "s");
  EXPECT_EQ(Plots().gGraphInfo.headings[4], "Period=2u");
  Plots().gGraphInfo.captions[0] = "Eye of a PRBS-7 stream, 1 us bits, RC 200 ns";
  SavePicture("chart_eye_prbs");

  UndoTransform();
  EXPECT_FALSE(Plots().gPlotScreen.eyeShown);
  EXPECT_STREQ(Plots().gTraces[0]->xVector->name, "TIME");
}

TEST_F(ChartPictureTest, HistogramOfManyRunsWithItsGaussianFit) {
  // A delay measured over 500 runs: normal around 1.2 us, deviation 50 ns.
  const int runs = 500;
  std::vector<double> run(runs), delay(runs);
  unsigned long long state = 2024;
  auto uniform = [&] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return ((state >> 11) + 0.5) / 9007199254740992.0;
  };
  for (int i = 0; i < runs; i += 2) {
    const double r = std::sqrt(-2 * std::log(uniform()));
    const double a = 2 * std::numbers::pi * uniform();
    run[i] = i + 1;
    run[i + 1] = i + 2;
    delay[i] = 1.2e-6 + 50e-9 * r * std::cos(a);
    delay[i + 1] = 1.2e-6 + 50e-9 * r * std::sin(a);
  }
  DataVector* x = AddDataVector(run.data(), runs, "RUN#", kListingDataClass, kAnalysisOther, 0, 0, nullptr, -1, -1);
  AddDataVector(delay.data(), runs, "TDELAY", kListingDataClass, kAnalysisOther, 0, 0, x, -1, -1);
  Data().gCurrentAnalysis = kAnalysisOther;
  PlotVariableRequest request;
  InitPlotVariableRequest(&request);
  CopyField(request.variableName, std::string("TDELAY"));
  ASSERT_EQ(LoadPlotVariables(&request, 1, kListingDataClass), 1);
  FreePlotVariableRequest(&request);
  ASSERT_EQ(HistogramPlot(), 1);
  ToggleGaussianFit();

  const HistogramInfo& h = Plots().gCharts.histogram;
  EXPECT_EQ(h.sampleCount, runs);
  EXPECT_NEAR(h.mean, 1.2e-6, 6e-9);
  EXPECT_NEAR(h.standardDeviation, 50e-9, 5e-9);
  EXPECT_NEAR(h.binSize, 25e-9, 1e-15);  // half the deviation, a nice number
  ASSERT_EQ(Plots().gTraceCount, 2);
  std::vector<double> counts = Values(Plots().gTraces[0]->yVector);
  std::vector<double> gauss = Values(Plots().gTraces[1]->yVector);
  // The fit peaks where the bars do, as high within a fifth.
  const std::size_t barPeak = std::max_element(counts.begin(), counts.end()) - counts.begin();
  const std::size_t fitPeak = std::max_element(gauss.begin(), gauss.end()) - gauss.begin();
  EXPECT_LE(std::abs(static_cast<long>(barPeak) - static_cast<long>(fitPeak)), 1);
  EXPECT_NEAR(gauss[fitPeak], counts[barPeak], 0.2 * counts[barPeak]);

  // 1.1 us .. 1.3 us (two deviations each side) holds about 95%.
  testing::ScriptedNumberFieldsUi ui;
  ui.typed = {{kYieldAcceptMin, "1.1u"}, {kYieldAcceptMax, "1.3u"}};
  HistogramYieldCommand();
  EXPECT_NEAR(h.yield, 95.4, 2.5);
  Plots().gGraphInfo.captions[0] = "TDELAY over 500 runs with its Gaussian fit";
  SavePicture("chart_histogram_gauss");
}

TEST(NumberFieldsWindow, EyeSetupStaysOpenOnABadPeriod) {
  ScopedViewerState state;
  ScopedScriptedMessages boxes;
  Plots().gCharts.eye = {1e-6, 0.0, 0.0, 127e-6};
  NumberFieldsDialog model = MakeEyeSetupDialog();
  wxDialog* window = CreateNumberFieldsWindow(nullptr, model);
  window->Show();
  qvtest::PumpEvents(100);
  auto* period = dynamic_cast<wxTextCtrl*>(window->FindWindow(kEyePeriod));
  ASSERT_NE(period, nullptr);
  EXPECT_EQ(period->GetValue(), "1u");
  EXPECT_EQ(dynamic_cast<wxTextCtrl*>(window->FindWindow(kEyeDataMax))->GetValue(), "127u");
  qvtest::SaveWindowScreenshot(window, "viewer_eye_setup");

  auto pressOk = [&] {
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(window->FindWindow(wxID_OK));
    window->ProcessWindowEvent(ok);
    qvtest::PumpEvents(20);
  };
  period->SetValue("0");
  period->MarkDirty();
  pressOk();
  EXPECT_EQ(boxes->LastText(), "Invalid period - must be greater than 0");
  EXPECT_TRUE(window->IsShown());

  period->SetValue("2u");
  period->MarkDirty();
  pressOk();
  EXPECT_FALSE(window->IsShown());
  EXPECT_EQ(window->GetReturnCode(), wxID_OK);
  EXPECT_DOUBLE_EQ(Plots().gCharts.eye.period, 2e-6);
  window->Destroy();
}

}  // namespace
}  // namespace qv::viewer
