// Run Simulation and Plot Data from galder32's Simulation menu under the
// display: the suite's engine runs for real on an RC low-pass drawn on the
// page, and Plot Data starts the viewer on the engine's listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include <wx/frame.h>

#include "common/text_lines.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/recent_files.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/wires.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/ui/main_frame.h"
#include "schematic/shell/ui/schematic_app.h"
#include "schematic/simulation/simulation_runs.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/library_circuit.h"
#include "tests/schematic/simulation/run_fixture.h"
#include "tests/support/foreign_windows.h"
#include "tests/support/gui_test_support.h"

namespace {

using qvtest::CaptureScreen;
using qvtest::EndWindowProgram;
using qvtest::ForeignWindow;
using qvtest::SaveForeignScreenshot;
using qvtest::WindowsTitled;

void Text(const char* line, int x, int y) {
  TextRecord* t = NewTextObject();
  std::snprintf(t->text, sizeof t->text, "%s", line);
  t->x = x;
  t->y = y;
  t->owner = Doc().gCurrentCircuit;
}

// V1 pulse -- R1 1k -- OUT -- C1 1u to ground, with a 5 ms transient.
bool DrawRcLowPass() {
  bool ok = PlaceLibraryPart("VPULSE", "V1", "PULSE(0 1 0 1U 1U 10M 20M)", 240, 400) &&
            PlaceLibraryPart("R", "R1", "1K", 400, 320) && PlaceLibraryPart("CV", "C1", "1U", 480, 400) &&
            PlaceLibraryPart("GND", "0", nullptr, 240, 480) && PlaceLibraryPart("GND", "0", nullptr, 480, 480);
  AddWireBetween(240, 320, 240, 368);
  AddWireBetween(240, 320, 368, 320);
  AddWireBetween(432, 320, 480, 320);
  AddWireBetween(480, 320, 480, 376);
  AddWireBetween(240, 432, 240, 480);
  AddWireBetween(480, 424, 480, 480);
  NodeLabelRecord* label = NewNodeLabel();
  std::strcpy(label->name, "OUT");
  label->x = 440;
  label->y = 316;
  label->width = 24;
  label->owner = Doc().gCurrentCircuit;
  Text("RC low-pass", 240, 240);
  Text(".TRAN 10U 5M", 240, 560);
  Text(".PROBE", 240, 576);
  return ok;
}

void Command(wxFrame* frame, int id) {
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(frame);
  frame->ProcessWindowEvent(event);
}

class RunSimulationWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto [name, value] : {std::pair<const char*, std::string>{"XDG_CONFIG_HOME", folder_ / "config"},
                               {"XDG_DATA_HOME", folder_ / "data"},
                               {"HOME", folder_ / "home"},
                               {"QV_BIN_DIR", QV_BIN_DIR},
                               {"QV_BUS_DIR", folder_ / "bus"}})
      env_.push_back(std::make_unique<qvtest::ScopedEnv>(name, value));
    std::filesystem::create_directories(folder_ / "my project");
    folder_.Write("config/quorvane/QUORVANE.INI", "[Quorvane]\nProjectFolder=" + folder_ / "my project" +
                                                       "\n[Schematic]\nWindowShowMode=1\nWindowShowPos=20 20 1020 740\n");
    previous_ = qv::SetProgramStarter(&runner_);
  }
  void TearDown() override {
    if (run_.frame) {
      Doc().gModifiedCount = 0;
      run_.frame->CloseWithoutQuestion();
      qvtest::PumpEvents(100);
    }
    EndSchematicRun(run_);
    qv::SetProgramStarter(previous_);
    FreePartList();
  }

  ScopedSchematicState state_;
  qvtest::TempFolder folder_;
  std::vector<std::unique_ptr<qvtest::ScopedEnv>> env_;
  qv::ScopedScriptedMessages messages_;
  EngineRunner runner_;
  qv::ProgramStarter* previous_ = nullptr;
  SchematicRun run_;
};

// Run Simulation from the menu, then Plot Data: the engine's files appear
// beside the netlist and the viewer is started on the listing.
void RunThenPlot(MainFrame* frame, EngineRunner& runner, const qv::ScriptedMessageUi& boxes, const std::string& base) {
  Command(frame, kCmdRunSimulation);
  qvtest::PumpEvents(200);
  for (const qv::BoxRequest& box : boxes.Shown()) ADD_FAILURE() << box.text;
  ASSERT_EQ(runner.CallsOf("qvxspice").size(), 1u);
  EXPECT_EQ(runner.LastExitCode(), 0);
  for (const char* ext : {".CIR", ".MAP", ".OUT", ".RAW"}) EXPECT_TRUE(FileExists((base + ext).c_str())) << ext;

  runner.Clear();
  Command(frame, kCmdPlotData);
  ASSERT_EQ(runner.Calls().size(), 1u);
  EXPECT_EQ(runner.Calls()[0].program, "mirvo32");
  EXPECT_EQ(std::vector<std::string>(runner.Calls()[0].argv.begin() + 1, runner.Calls()[0].argv.end()),
            (std::vector<std::string>{base + ".OUT", "-showMax"}));
}

TEST_F(RunSimulationWindowTest, RunSimulationThenPlotDataOnACircuitDrawnOnThePage) {
  run_ = StartSchematicEditor("");
  ASSERT_TRUE(run_.started);
  MainFrame* frame = run_.frame;
  qvtest::PumpUntil([&] { return frame->IsShown(); }, 2000);
  ASSERT_TRUE(DrawRcLowPass()) << "the default symbols were not found";
  const std::string base = folder_ / "my project/untitled";
  ASSERT_EQ(std::string(Doc().gNetlistPath), base + ".CIR");
  RunThenPlot(frame, runner_, messages_.ui(), base);
  if (HasFailure()) std::printf("%s\n", folder_.Read("my project/untitled.OUT").c_str());
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(frame, "galder_after_run_simulation").empty());
}

TEST_F(RunSimulationWindowTest, RunSimulationThenPlotDataOnTheRcExample) {
  const std::string example = std::string(QV_SOURCE_DIR) + "/resources/examples/rc_lowpass.sch";
  ASSERT_TRUE(std::filesystem::exists(example)) << example;
  const std::string path = folder_ / "my project/rc_lowpass.sch";
  std::filesystem::copy_file(example, path);
  run_ = StartSchematicEditor("\"" + path + "\"");
  ASSERT_TRUE(run_.started);
  MainFrame* frame = run_.frame;
  qvtest::PumpUntil([&] { return frame->IsShown(); }, 2000);
  ASSERT_EQ(std::string(Doc().gSchematicPath), path);
  RunThenPlot(frame, runner_, messages_.ui(), folder_ / "my project/rc_lowpass");
  if (HasFailure()) std::printf("%s\n", folder_.Read("my project/rc_lowpass.OUT").c_str());
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(frame, "galder_rc_example_after_run").empty());
}

// The BJT amplifier example through the suite's engine: the bias point file
// it leaves beside the netlist shows as voltages at the nodes and currents at
// the parts once the bias displays are switched on.
TEST_F(RunSimulationWindowTest, BiasVoltagesAndCurrentsOfTheBjtExampleShowOnTheSchematic) {
  const std::string example = std::string(QV_SOURCE_DIR) + "/resources/examples/bjt_ce_amp.sch";
  const std::string path = folder_ / "my project/bjt_ce_amp.sch";
  std::filesystem::copy_file(example, path);
  run_ = StartSchematicEditor("\"" + path + "\"");
  ASSERT_TRUE(run_.started);
  MainFrame* frame = run_.frame;
  qvtest::PumpUntil([&] { return frame->IsShown(); }, 2000);
  Command(frame, kCmdRunSimulation);
  qvtest::PumpEvents(200);
  ASSERT_EQ(runner_.LastExitCode(), 0) << folder_.Read("my project/bjt_ce_amp.OUT");
  ASSERT_TRUE(FileExists((folder_ / "my project/bjt_ce_amp.OPB").c_str()));
  Command(frame, kCmdBiasVoltages);
  Command(frame, kCmdBiasCurrents);
  frame->Refresh();
  qvtest::PumpEvents(300);
  for (const qv::BoxRequest& box : messages_->Shown()) ADD_FAILURE() << box.text;
  EXPECT_EQ(View().gNodeNumbersShown, 2);

  // Each label says a value of the file: the voltage of its node or the
  // first current of its device.
  std::vector<std::string> expected;
  char number[40];
  for (const BiasNodeValue& v : Doc().gBiasNodeValues) {
    FormatEngineering(v.voltage, 4, number);
    expected.push_back(std::string(number) + "V");
  }
  std::string collector;
  for (const BiasDeviceValue& d : Doc().gBiasDeviceValues) {
    FormatEngineering(d.current, 4, number);
    expected.push_back(std::string(number) + "A");
    if (std::string(d.name) == "Q1" && d.runIndex == 0) collector = expected.back();
  }
  ASSERT_FALSE(collector.empty());
  std::vector<std::string> shown;
  for (const BiasLabel& l : Doc().gBiasLabels) {
    shown.push_back(l.text);
    EXPECT_NE(std::find(expected.begin(), expected.end(), l.text), expected.end()) << l.text;
  }
  EXPECT_GE(shown.size(), 8u);  // the nodes besides ground and the rail, and the devices
  EXPECT_NE(std::find(shown.begin(), shown.end(), collector), shown.end()) << "Q1's collector current";
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(frame, "galder_bjt_bias_display").empty());
}

// The engine shows a single run's results itself: Run Simulation alone
// brings up the viewer with the autoplot plots, and a failed run its listing.
class RunShowsViewerTest : public RunSimulationWindowTest {
 protected:
  void SetUp() override {
    RunSimulationWindowTest::SetUp();
    viewerOn_ = std::make_unique<qvtest::ScopedEnv>("QV_NO_VIEWER", nullptr);
  }
  void TearDown() override {
    for (const ForeignWindow& w : shown_) EndWindowProgram(w, folder_.path());
    viewerOn_.reset();
    RunSimulationWindowTest::TearDown();
  }
  // Waits for a window whose title starts with titleStart.
  std::vector<ForeignWindow> WaitForWindows(const std::string& titleStart) {
    std::vector<ForeignWindow> found;
    qvtest::PumpUntil(
        [&] {
          found = WindowsTitled(titleStart, folder_.path());
          return !found.empty();
        },
        20000);
    shown_.insert(shown_.end(), found.begin(), found.end());
    return found;
  }
  std::unique_ptr<qvtest::ScopedEnv> viewerOn_;
  std::vector<ForeignWindow> shown_;
};

TEST_F(RunShowsViewerTest, RunSimulationOnTheRcExampleOpensTheViewerWithItsTransientPlot) {
  if (std::getenv("DISPLAY") == nullptr || qv::FindProgram("xwininfo").empty()) GTEST_SKIP() << "no display tools";
  const std::string example = std::string(QV_SOURCE_DIR) + "/resources/examples/rc_lowpass.sch";
  const std::string path = folder_ / "my project/rc_lowpass.sch";
  std::filesystem::copy_file(example, path);
  run_ = StartSchematicEditor("\"" + path + "\"");
  ASSERT_TRUE(run_.started);
  qvtest::PumpUntil([&] { return run_.frame->IsShown(); }, 2000);
  Command(run_.frame, kCmdRunSimulation);
  ASSERT_EQ(runner_.CallsOf("qvxspice").size(), 1u);
  ASSERT_EQ(runner_.LastExitCode(), 0) << folder_.Read("my project/rc_lowpass.OUT");
  // The schematic editor starts no viewer itself.
  EXPECT_TRUE(runner_.CallsOf("mirvo32").empty());
  const std::vector<ForeignWindow> viewers = WaitForWindows("Orlenta - rc_lowpass.OUT");
  ASSERT_FALSE(viewers.empty());
  qvtest::PumpEvents(1500);  // the plots are drawn
  EXPECT_FALSE(SaveForeignScreenshot(CaptureScreen(), viewers[0], "mirvo32_after_run_simulation").empty());
  // The viewer's scratch files live on their descriptors: none is in the
  // project's folder while it shows the run, so none is left there however
  // it ends.
  for (const auto& e : std::filesystem::directory_iterator(folder_ / "my project"))
    EXPECT_NE(e.path().filename().string().rfind("ORW", 0), 0u) << e.path();
}

TEST_F(RunShowsViewerTest, AFailedRunOpensItsListingWithTheError) {
  if (std::getenv("DISPLAY") == nullptr || qv::FindProgram("xwininfo").empty()) GTEST_SKIP() << "no display tools";
  run_ = StartSchematicEditor("");
  ASSERT_TRUE(run_.started);
  qvtest::PumpUntil([&] { return run_.frame->IsShown(); }, 2000);
  ASSERT_TRUE(DrawRcLowPass());
  // Parametric sweeps are beyond the XSPICE engine: the run fails at once.
  Text(".STEP PARAM R 1 2 1", 240, 592);
  Command(run_.frame, kCmdRunSimulation);
  ASSERT_EQ(runner_.CallsOf("qvxspice").size(), 1u);
  EXPECT_EQ(runner_.LastExitCode(), 1);
  const std::string listing = folder_.Read("my project/untitled.OUT");
  EXPECT_NE(listing.find("*ERROR*: "), std::string::npos) << listing;
  // The viewer opens on the listing and, finding no data, shows what it read
  // and offers the listing, which the browser opens at its first error.
  ASSERT_FALSE(WaitForWindows("Orlenta").empty());
  qvtest::PumpEvents(1500);
  const std::vector<ForeignWindow> viewers = WindowsTitled("Orlenta", folder_.path());
  shown_.insert(shown_.end(), viewers.begin(), viewers.end());
  const wxBitmap screen = CaptureScreen();
  for (std::size_t i = 0; i < viewers.size(); ++i) {
    EXPECT_FALSE(SaveForeignScreenshot(screen, viewers[i], "mirvo32_after_failed_run_" + std::to_string(i)).empty());
  }
}

}  // namespace
