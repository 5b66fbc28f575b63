// A Touchstone 2-port (a series R-L-C between the ports) on the Smith and
// polar charts of the viewer's window, saved as screenshots for review. The
// values the pictures show are checked here.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/message_box.h"
#include "tests/support/gui_test_support.h"
#include "viewer/data/data_store.h"
#include "viewer/data/plot_variable_request.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/special_charts.h"
#include "viewer/plot/trace_list.h"
#include "viewer/shell/data_file_opening.h"
#include "viewer/shell/ui/viewer_frame.h"
#include "viewer/shell/viewer_startup.h"

namespace qv::viewer {
namespace {

namespace fs = std::filesystem;

class Mirvo32ChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qv_charts_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "config");
    const char* old = std::getenv("XDG_CONFIG_HOME");
    hadConfig_ = old != nullptr;
    if (old) oldConfig_ = old;
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    state_.emplace();
    frame_ = new ViewerFrame();
    frame_->SetSize(1100, 760);
    frame_->Show();
    qvtest::PumpEvents(150);
    frame_->StartUp("");
    NameDataFile(std::string(QV_TEST_DATA_DIR) + "/viewer/touchstone/series_rlc.s2p", kKindFromExtension);
    ASSERT_GT(LoadNamedDataFile(kKindFromExtension, false), 0);
  }
  void TearDown() override {
    if (frame_) frame_->Destroy();
    qvtest::PumpUntil([this] { return !frame_; }, 2000);
    state_.reset();
    if (hadConfig_)
      ::setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // A fresh plot of the variable as a complex trace.
  void LoadComplex(const char* name) {
    ClearAllPlots();
    ResetPlotState();
    PlotVariableRequest r;
    InitPlotVariableRequest(&r);
    std::snprintf(r.variableName, sizeof r.variableName, "%s", name);
    r.plotIndex = 0;
    Data().gCurrentDataClass = kSimulationDataClass;
    Data().gCurrentAnalysis = kAnalysisAc;
    Plots().gComplexTraces = true;
    ASSERT_EQ(LoadPlotVariables(&r, 1, kSimulationDataClass), 1) << boxes_->LastText();
    Plots().gComplexTraces = false;
    FreePlotVariableRequest(&r);
  }
  static std::vector<double> Values(DataVector* v) {
    std::vector<double> out;
    ReadDataVector(v, &out);
    return out;
  }
  // The index of the point nearest the real axis: the resonance.
  static std::size_t Resonance(const std::vector<double>& imaginary) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < imaginary.size(); ++i)
      if (std::fabs(imaginary[i]) < std::fabs(imaginary[best])) best = i;
    return best;
  }

  fs::path dir_;
  bool hadConfig_ = false;
  std::string oldConfig_;
  std::optional<ScopedViewerState> state_;
  wxWeakRef<ViewerFrame> frame_;
  ScopedScriptedMessages boxes_;
};

TEST_F(Mirvo32ChartTest, SeriesResonatorOnSmithAndPolarCharts) {
  // S11 on the Smith chart: at resonance port 1 sees 25 + 50 ohm, that is
  // 1.5 normalised, and the curve is a circle through the open end.
  LoadComplex("S11");
  ASSERT_EQ(ConvertTracesToSmith(0), 1);
  ASSERT_EQ(SmithPlot(), 1);
  const TraceRecord& s11 = *Plots().gTraces[0];
  const std::vector<double> re = Values(s11.xVector), im = Values(s11.yVector);
  ASSERT_EQ(re.size(), 49u);
  const std::size_t f0 = Resonance(im);
  EXPECT_NEAR(Values(s11.thirdVector)[f0], 5e6, 0.3e6);
  const SmithReading at = SmithValues(re[f0], im[f0]);
  EXPECT_NEAR(at.resistance, 1.5, 0.02);
  EXPECT_NEAR(at.vswr, 1.5, 0.02);
  for (std::size_t i = 0; i < re.size(); ++i) EXPECT_NEAR(SmithValues(re[i], im[i]).resistance, 1.5, 1e-4) << i;
  Plots().gGraphInfo.captions[0] = "S11 of a series R-L-C (25 ohm, 1 uH, 1 nF), 1 to 25 MHz";
  RefreshPlotScreen();
  qvtest::PumpEvents(300);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(frame_->Canvas(), "mirvo32_smith_s11").empty());

  // S21 on the polar chart: 2 / (z + 2) peaks at 0.8 at resonance, so the
  // scale runs to 0.8 in steps of 0.2.
  LoadComplex("S21");
  ASSERT_EQ(ConvertTracesToPolar(0), 1);
  ASSERT_EQ(PolarPlot(), 1);
  const AxisRecord& x = Plots().gGraphInfo.bottomAxis;
  EXPECT_NEAR(x.high, 0.8, 1e-9);
  EXPECT_NEAR(Plots().gPlots[0].leftAxis.low, -0.8, 1e-9);
  EXPECT_DOUBLE_EQ(x.step, 0.2);
  const std::vector<double> re21 = Values(Plots().gTraces[0]->xVector);
  EXPECT_NEAR(*std::max_element(re21.begin(), re21.end()), 0.8, 0.01);
  Plots().gGraphInfo.captions[0] = "S21 of a series R-L-C (25 ohm, 1 uH, 1 nF), 1 to 25 MHz";
  RefreshPlotScreen();
  qvtest::PumpEvents(300);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(frame_->Canvas(), "mirvo32_polar_s21").empty());
}

}  // namespace
}  // namespace qv::viewer
