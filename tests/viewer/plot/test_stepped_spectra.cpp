// A series of runs (.STEP) of a clipping amplifier through the engine
// adapter and ngspice: the Fourier tables of the listing and the FFT view of
// the transient runs must let the runs be told apart, each with its own
// distortion figure.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/program_start.h"
#include "plot_fixture.h"
#include "tests/common/temp_folder.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/data_read_actions.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/output_listing.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/autoplot_layout.h"
#include "viewer/plot/fft_view.h"

namespace qv::viewer {
namespace {

// A 1 kHz sine into a diode clipper: the larger the series resistor, the
// less the diodes clip, so every run has a distortion of its own.
constexpr const char* kDeck =
    "Stepped clipper\n"
    "V1 IN 0 SIN(0 2 1K)\n"
    "R1 IN OUT {RS}\n"
    "D1 OUT 0 DMOD\n"
    "D2 0 OUT DMOD\n"
    ".MODEL DMOD D\n"
    ".PARAM RS=1K\n"
    ".STEP PARAM RS LIST 100 1K 10K\n"
    ".TRAN 10U 5M\n"
    ".FOUR 1K V(OUT)\n"
    ".PROBE\n"
    ".END\n";

class SteppedSpectraTest : public testing::PlotTest {
 protected:
  void Simulate() {
    std::ofstream(dir_ / "clip.CIR") << kDeck;
    StartOptions options;
    options.workingDir = dir_.path();
    options.stdoutPath = dir_ / "engine.log";
    options.stderrPath = options.stdoutPath;
    const RunResult r = RunProgramAndWait({std::string(QV_BIN_DIR) + "/qvxspice", dir_ / "clip.CIR", "-QVS"}, options);
    ASSERT_EQ(r.exitCode, 0) << dir_.Read("engine.log");
    SetDataFileNames(dir_ / "clip.OUT", kKindFromExtension);
    StoreReadActions actions;
    ASSERT_EQ(ReadSpiceListing(dir_ / "clip.OUT", actions).code, 1) << boxes_->LastText();
  }
  // One request for every run of the name in the class.
  int LoadRuns(const std::string& name, int dataClass) {
    PlotVariableRequest r;
    InitPlotVariableRequest(&r);
    std::snprintf(r.variableName, sizeof r.variableName, "%s", name.c_str());
    const int n = LoadPlotVariables(&r, 1, dataClass);
    FreePlotVariableRequest(&r);
    return n;
  }

  qvtest::TempFolder dir_;
};

TEST_F(SteppedSpectraTest, FourierPlotShowsEachRunsDistortionOnceAndFftLabelsTellTheRunsApart) {
  if (FindProgram("ngspice").empty()) GTEST_SKIP() << "ngspice is not installed";
  Simulate();
  ASSERT_FALSE(HasFailure());
  const ListingInfo& info = Data().gListingInfo;
  EXPECT_EQ(info.harmonicDistortion.rfind("THD=", 0), 0u);
  EXPECT_EQ(info.harmonicDistortion.find("THD=", 1), std::string::npos);
  EXPECT_EQ(info.harmonicDistortion.back(), '%');
  EXPECT_NE(info.harmonicDistortion[info.harmonicDistortion.size() - 2], '%');

  // The Fourier plot: each run's magnitude trace carries its own figure.
  Data().gCurrentAnalysis = kAnalysisFourier;
  Data().gCurrentDataClass = kListingDataClass;
  std::string magnitude;
  MakeAcPartName("V(OUT)", kPartMagnitude, &magnitude);
  ASSERT_EQ(LoadRuns(magnitude, kListingDataClass), 3) << boxes_->LastText();
  MakePlotTitleLine();
  LayoutPlots();
  std::set<std::string> figures;
  for (int i = 0; i < Plots().gTraceCount; ++i) {
    const std::string label = Plots().gTraces[i]->label;
    const std::size_t at = label.find(" THD=");
    ASSERT_NE(at, std::string::npos) << label;
    EXPECT_EQ(label.find("THD=", at + 5), std::string::npos) << label;
    EXPECT_EQ(label.find("%%"), std::string::npos) << label;
    figures.insert(label.substr(at));
  }
  EXPECT_EQ(figures.size(), 3u);
  for (const std::string& h : Plots().gGraphInfo.headings) EXPECT_EQ(h.find("THD=THD="), std::string::npos) << h;
  // Laid out again (a redraw of the same plots), no figure is added twice.
  LayoutPlots();
  for (int i = 0; i < Plots().gTraceCount; ++i)
    EXPECT_EQ(std::string(Plots().gTraces[i]->label).find(" THD=", std::string(Plots().gTraces[i]->label).find(" THD=") + 1),
              std::string::npos);

  // The FFT view of the transient runs: one spectrum per run, each named
  // after its run.
  ClearAllPlots();
  ResetPlotState();
  Data().gCurrentAnalysis = kAnalysisTransient;
  Data().gCurrentDataClass = kSimulationDataClass;
  ASSERT_EQ(LoadRuns("V(OUT)", kSimulationDataClass), 3);
  for (int i = 0; i < Plots().gTraceCount; ++i) AssignTraceStyle(i, false);
  int parts[kComplexPartButtons] = {};
  parts[kPartDb] = 1;
  ASSERT_EQ(FftPlot(parts, 0, 0), 1);
  ASSERT_EQ(Plots().gTraceCount, 3);
  std::set<std::string> labels;
  for (int i = 0; i < Plots().gTraceCount; ++i) labels.insert(Plots().gTraces[i]->label);
  EXPECT_EQ(labels.size(), 3u) << *labels.begin();
}

// One Fourier table alone: its figure is the heading, written once.
TEST_F(SteppedSpectraTest, SingleFourierTableGivesTheHeadingOnce) {
  Data().gListingInfo.harmonicDistortion = "THD=3.9550800E+01%";
  std::vector<double> f{1e3, 2e3, 3e3}, m{1.0, 0.1, 0.3};
  DataVector* x = AddDataVector(f.data(), 3, "FREQ", kListingDataClass, kAnalysisFourier, 0, 0, nullptr, -1, -1);
  ASSERT_NE(AddDataVector(m.data(), 3, "VM(OUT)", kListingDataClass, kAnalysisFourier, 2, 0, x, -1, -1), nullptr);
  Data().gCurrentAnalysis = kAnalysisFourier;
  Data().gCurrentDataClass = kListingDataClass;
  ASSERT_EQ(LoadRuns("VM(OUT)", kListingDataClass), 1);
  MakePlotTitleLine();
  LayoutPlots();
  EXPECT_EQ(Plots().gGraphInfo.headings[3], "THD=3.9550800E+01%");
  EXPECT_STREQ(Plots().gTraces[0]->label, "VM(OUT)");
}

}  // namespace
}  // namespace qv::viewer
