// Run Simulation and Plot Data from galder32's Simulation menu under the
// display: the suite's engine runs for real on an RC low-pass drawn on the
// page, and Plot Data starts the viewer on the engine's listing. With the
// toolkit's real message boxes and keys typed through the display: a run
// that goes on for many seconds shows in the status bar, F9 again says so
// and starts no second engine, and quitting asks whether to stop it; a
// schematic whose simulation set-up could not be read asks before Ctrl+S
// replaces it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/statusbr.h>

#include "common/message_box.h"
#include "common/program_start.h"
#include "common/text_lines.h"
#include "common/ui/wx_message_ui.h"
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
#include "schematic/simulation/simulation_watch.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/library_circuit.h"
#include "tests/schematic/simulation/run_fixture.h"
#include "tests/support/foreign_windows.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/x_input.h"

namespace {

using qvtest::CaptureScreen;
using qvtest::EndWindowProgram;
using qvtest::ForeignWindow;
using qvtest::SaveForeignScreenshot;
using qvtest::WindowsTitled;

constexpr const char* kWarningBox = "^Quorvane Schematic - Warning$";

// The toolkit's own message boxes, with the texts they were asked to show.
class RecordedWxMessages : public qv::MessageUi {
 public:
  qv::BoxAnswer Show(const qv::BoxRequest& request) override {
    texts.push_back(request.text);
    return real_.Show(request);
  }
  void RequestQuit(int exitCode) override { real_.RequestQuit(exitCode); }
  std::vector<std::string> texts;

 private:
  qv::WxMessageUi real_;
};

void Text(const char* line, int x, int y) {
  TextRecord* t = NewTextObject();
  std::snprintf(t->text, sizeof t->text, "%s", line);
  t->x = x;
  t->y = y;
  t->owner = Doc().gCurrentCircuit;
}

// V1 (a source of the symbol and value given) -- R1 1k -- OUT -- C1 1u to
// ground, with the text commands given.
bool DrawRc(const char* source, const char* value, const std::vector<const char*>& commands) {
  bool ok = PlaceLibraryPart(source, "V1", value, 240, 400) && PlaceLibraryPart("R", "R1", "1K", 400, 320) &&
            PlaceLibraryPart("CV", "C1", "1U", 480, 400) && PlaceLibraryPart("GND", "0", nullptr, 240, 480) &&
            PlaceLibraryPart("GND", "0", nullptr, 480, 480);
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
  int y = 560;
  for (const char* command : commands) {
    Text(command, 240, y);
    y += 16;
  }
  return ok;
}

// V1 pulse -- R1 1k -- OUT -- C1 1u to ground, with a 5 ms transient.
bool DrawRcLowPass() { return DrawRc("VPULSE", "PULSE(0 1 0 1U 1U 10M 20M)", {".TRAN 10U 5M", ".PROBE"}); }

// The RC with two thousand diodes from OUT to ground (an included file),
// swept at a hundred thousand points: a run of many seconds that writes
// little.
bool DrawLongRun(const std::string& folder) {
  std::ofstream diodes(folder + "/diodes.inc");
  for (int i = 0; i < 2000; ++i) diodes << "DP" << i << " OUT 0 DX\n";
  diodes << ".MODEL DX D (IS=1N)\n";
  diodes.close();
  return DrawRc("V", "1", {".INC diodes.inc", ".DC V1 0 1 10U"});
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

class RunningSimulationWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!qvtest::XInputPresent()) GTEST_SKIP() << "no display input (xdotool)";
    for (auto [name, value] : {std::pair<const char*, std::string>{"XDG_CONFIG_HOME", folder_ / "config"},
                               {"XDG_DATA_HOME", folder_ / "data"},
                               {"HOME", folder_ / "home"},
                               {"QV_BIN_DIR", QV_BIN_DIR},
                               {"QV_BUS_DIR", folder_ / "bus"},
                               {"QV_NO_VIEWER", "1"}})
      env_.push_back(std::make_unique<qvtest::ScopedEnv>(name, value));
    std::filesystem::create_directories(folder_ / "my project");
    folder_.Write("config/quorvane/QUORVANE.INI", "[Quorvane]\nProjectFolder=" + folder_ / "my project" +
                                                       "\n[Schematic]\nWindowShowMode=1\nWindowShowPos=20 20 1020 740\n");
    previousUi_ = qv::SetMessageUi(&boxes_);
    // The ends of the engines reach the event loop.
    qv::SetUiThreadPoster([](std::function<void()> task) {
      if (wxTheApp) wxTheApp->CallAfter(std::move(task));
    });
  }
  void TearDown() override {
    StopRunningSimulations(5000);
    qvtest::PumpEvents(200);
    if (run_.frame) {
      Doc().gModifiedCount = 0;
      run_.frame->CloseWithoutQuestion();
      qvtest::PumpEvents(100);
    }
    EndSchematicRun(run_);
    qv::SetUiThreadPoster(nullptr);
    if (previousUi_) qv::SetMessageUi(previousUi_);
    FreePartList();
  }
  // The frame's X window, once it shows the title.
  std::string FrameWindow(const std::string& title) {
    const std::string window = qvtest::WaitForWindow(title, 10000);
    if (!window.empty()) qvtest::WaitForKeyboard(window, 5000);
    return window;
  }
  std::string StatusMode() { return run_.frame->GetStatusBar()->GetStatusText(3).ToStdString(); }

  ScopedSchematicState state_;
  qvtest::TempFolder folder_;
  std::vector<std::unique_ptr<qvtest::ScopedEnv>> env_;
  RecordedWxMessages boxes_;
  qv::MessageUi* previousUi_ = nullptr;
  SchematicRun run_;
};

TEST_F(RunningSimulationWindowTest, LongRunShowsInTheStatusBarRefusesASecondEngineAndIsStoppedAtQuit) {
  run_ = StartSchematicEditor("");
  ASSERT_TRUE(run_.started);
  MainFrame* frame = run_.frame;
  qvtest::PumpUntil([&] { return frame->IsShown(); }, 2000);
  ASSERT_TRUE(DrawLongRun(folder_ / "my project")) << "the default symbols were not found";
  const std::string window = FrameWindow("untitled\\.sch");
  ASSERT_FALSE(window.empty());
  EXPECT_EQ(StatusMode(), " Edit");

  qvtest::PressKeys(window, {"F9"});
  ASSERT_TRUE(qvtest::PumpUntil([] { return RunningSimulationCount() == 1; }, 15000))
      << ::testing::PrintToString(boxes_.texts);
  qvtest::PumpEvents(300);
  EXPECT_EQ(StatusMode(), " Simulating...");
  EXPECT_TRUE(boxes_.texts.empty()) << ::testing::PrintToString(boxes_.texts);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(frame, "galder_simulation_running").empty());

  // F9 again: the box says a run goes on; No lets it go on alone.
  {
    qvtest::InputThread input;
    std::string box;
    input.Start([&] {
      box = qvtest::WaitForWindow(kWarningBox, 10000);
      if (!box.empty()) qvtest::PressKeys(box, {"alt+n"});
    });
    qvtest::PressKeys(window, {"F9"});
    EXPECT_TRUE(input.Finish(20000));
    ASSERT_FALSE(box.empty()) << "no box for the second F9";
  }
  qvtest::PumpUntil([&] { return !boxes_.texts.empty(); }, 2000);
  ASSERT_EQ(boxes_.texts.size(), 1u);
  EXPECT_EQ(boxes_.texts[0], "A simulation of this schematic is still running.\n\nDo you want to stop it?");
  EXPECT_EQ(RunningSimulationCount(), 1);
  ASSERT_EQ(Session().gRunningSimulations.size(), 1u);
  const std::shared_ptr<EngineWatch> watch = Session().gRunningSimulations[0].watch;

  // The close box asks: Cancel keeps the window and the run.
  boxes_.texts.clear();
  {
    qvtest::InputThread input;
    input.Start([&] {
      const std::string box = qvtest::WaitForWindow(kWarningBox, 10000);
      if (!box.empty()) qvtest::PressKeys(box, {"Escape"});
    });
    ASSERT_TRUE(qvtest::CloseLikeWindowManager(window));
    EXPECT_TRUE(input.Finish(20000));
  }
  qvtest::PumpEvents(300);
  ASSERT_EQ(boxes_.texts.size(), 1u) << ::testing::PrintToString(boxes_.texts);
  EXPECT_EQ(boxes_.texts[0].rfind("A simulation of this schematic is still running.\n\nDo you want to stop it before", 0),
            0u);
  EXPECT_TRUE(frame->IsShown());
  EXPECT_FALSE(watch->ended.load());

  // Yes stops the engine before the editor goes (the drawing is left
  // unsaved: no save question).
  boxes_.texts.clear();
  Doc().gModifiedCount = 0;
  bool destroyed = false;
  frame->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == frame) destroyed = true;
    e.Skip();
  });
  {
    qvtest::InputThread input;
    input.Start([&] {
      const std::string box = qvtest::WaitForWindow(kWarningBox, 10000);
      if (!box.empty()) qvtest::PressKeys(box, {"alt+y"});
    });
    ASSERT_TRUE(qvtest::CloseLikeWindowManager(window));
    EXPECT_TRUE(input.Finish(30000));
  }
  qvtest::PumpUntil([&] { return destroyed; }, 5000);
  EXPECT_TRUE(destroyed);
  if (destroyed) run_.frame = nullptr;
  EXPECT_TRUE(watch->ended.load());
  EXPECT_TRUE(watch->cancelled);
  EXPECT_EQ(boxes_.texts.size(), 1u) << ::testing::PrintToString(boxes_.texts);
  qvtest::PumpEvents(300);
  EXPECT_EQ(RunningSimulationCount(), 0);
}

// A file whose set-up block is cut short reads as read in part: Ctrl+S
// asks before it replaces the file (and with it the set-up the file still
// holds) with the default set-up.
TEST_F(RunningSimulationWindowTest, SaveOfAFileWhoseSetupWasNotReadAsksFirst) {
  const std::string path = folder_ / "my project/clipper.sch";
  std::filesystem::copy_file(std::string(QV_TEST_DATA_DIR) + "/schematic/rc_filter.sch", path);
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 200);
  const std::string cut = folder_.Read("my project/clipper.sch");

  // The read's warning is shown once the window is there; OK closes it.
  {
    qvtest::InputThread input;
    input.Start([&] {
      const std::string box = qvtest::WaitForWindow(kWarningBox, 20000);
      if (!box.empty()) qvtest::PressKeys(box, {"Return"});
    });
    run_ = StartSchematicEditor("\"" + path + "\"");
    qvtest::PumpUntil([&] { return !boxes_.texts.empty(); }, 10000);
    EXPECT_TRUE(input.Finish(30000));
  }
  ASSERT_TRUE(run_.started);
  MainFrame* frame = run_.frame;
  qvtest::PumpUntil([&] { return frame->IsShown(); }, 2000);
  ASSERT_EQ(std::string(Doc().gSchematicPath), path);
  ASSERT_FALSE(boxes_.texts.empty());
  EXPECT_EQ(boxes_.texts.back().rfind("Error number ", 0), 0u) << boxes_.texts.back();
  EXPECT_NE(boxes_.texts.back().find(" reading simulation setup"), std::string::npos) << boxes_.texts.back();
  const int code = Doc().gSchematicReadCode;
  EXPECT_EQ(boxes_.texts.back(), "Error number " + std::to_string(code) + " reading simulation setup");
  EXPECT_GT(Doc().gPartCount, 0);
  const std::string window = FrameWindow("clipper\\.sch");
  ASSERT_FALSE(window.empty());

  // Cancel: the file stays as it is.
  boxes_.texts.clear();
  auto saveAnswering = [&](const char* key) {
    qvtest::InputThread input;
    input.Start([&] {
      const std::string box = qvtest::WaitForWindow(kWarningBox, 10000);
      if (!box.empty()) qvtest::PressKeys(box, {key});
    });
    qvtest::PressKeys(window, {"ctrl+s"});
    EXPECT_TRUE(input.Finish(20000));
    qvtest::PumpEvents(300);
  };
  saveAnswering("Escape");
  ASSERT_EQ(boxes_.texts.size(), 1u) << ::testing::PrintToString(boxes_.texts);
  EXPECT_EQ(boxes_.texts[0], path + " was not read completely (error " + std::to_string(code) +
                                 "): saving replaces it with only what was read.\n\n"
                                 "Save the schematic under another name?");
  EXPECT_EQ(folder_.Read("my project/clipper.sch"), cut);

  // No: the user chose to replace it; saved, the document is the file's.
  boxes_.texts.clear();
  saveAnswering("alt+n");
  ASSERT_EQ(boxes_.texts.size(), 1u) << ::testing::PrintToString(boxes_.texts);
  EXPECT_NE(folder_.Read("my project/clipper.sch"), cut);
  EXPECT_EQ(Doc().gSchematicReadCode, 0);
}

}  // namespace
