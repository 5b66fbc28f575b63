// galder32 under the display with the suite's real engine, its real message
// boxes and keys typed through the display: a run that goes on for many
// seconds shows in the status bar, F9 again says so and starts no second
// engine, and quitting asks whether to stop it. A schematic whose
// simulation set-up could not be read asks before Ctrl+S replaces it.
#include <gtest/gtest.h>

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
#include "common/ui/wx_message_ui.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/wires.h"
#include "schematic/shell/ui/main_frame.h"
#include "schematic/shell/ui/schematic_app.h"
#include "schematic/simulation/simulation_watch.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/library_circuit.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/x_input.h"

namespace {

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

// V1 -- R1 1k -- OUT, with two thousand diodes from OUT to ground (an
// included file) swept at a hundred thousand points: a run of many seconds
// that writes little.
bool DrawLongRun(const std::string& folder) {
  std::ofstream diodes(folder + "/diodes.inc");
  for (int i = 0; i < 2000; ++i) diodes << "DP" << i << " OUT 0 DX\n";
  diodes << ".MODEL DX D (IS=1N)\n";
  diodes.close();
  bool ok = PlaceLibraryPart("V", "V1", "1", 240, 400) && PlaceLibraryPart("R", "R1", "1K", 400, 320) &&
            PlaceLibraryPart("GND", "0", nullptr, 240, 480) && PlaceLibraryPart("RV", "R2", "1MEG", 480, 400) &&
            PlaceLibraryPart("GND", "0", nullptr, 480, 480);
  AddWireBetween(240, 320, 240, 368);
  AddWireBetween(240, 320, 368, 320);
  AddWireBetween(432, 320, 480, 320);
  AddWireBetween(480, 320, 480, 368);
  AddWireBetween(240, 432, 240, 480);
  AddWireBetween(480, 432, 480, 480);
  NodeLabelRecord* label = NewNodeLabel();
  std::strcpy(label->name, "OUT");
  label->x = 440;
  label->y = 316;
  label->width = 24;
  label->owner = Doc().gCurrentCircuit;
  Text(".INC diodes.inc", 240, 560);
  Text(".DC V1 0 1 10U", 240, 576);
  return ok;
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
