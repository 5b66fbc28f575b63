// Run Simulation and Plot Data from galder32's Simulation menu under the
// display: the suite's engine runs for real on an RC low-pass drawn on the
// page, and Plot Data starts the viewer on the engine's listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include <wx/frame.h>

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/recent_files.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/wires.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/ui/main_frame.h"
#include "schematic/shell/ui/schematic_app.h"
#include "schematic/simulation/simulation_runs.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/library_circuit.h"
#include "tests/schematic/simulation/run_fixture.h"
#include "tests/support/gui_test_support.h"

namespace {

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

}  // namespace
