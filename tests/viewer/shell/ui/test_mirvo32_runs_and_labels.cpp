// mirvo32's main window on stepped ngspice runs of a resistive divider
// (R2 stepped through 1k, 2k and 3k): the runs of one raw file grouped in
// the Monte Carlo format, the runs of a run list stepped through with the
// File > Runs commands, and user labels placed, moved and edited with the
// mouse. Screenshots for review.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <unistd.h>
#include <wx/listbox.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/message_box.h"
#include "common/program_start.h"
#include "common/text_lines.h"
#include "tests/support/command_table_walk.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/x_input.h"
#include "tests/viewer/shell/ui/dialog_driver.h"
#include "viewer/data/data_store.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/label_editing.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/ui/wx_label_dialogs.h"
#include "viewer/plot/ui/wx_selection_dialogs.h"
#include "viewer/shell/ui/viewer_frame.h"
#include "viewer/shell/viewer_command_ids.h"
#include "viewer/shell/viewer_command_table.h"
#include "viewer/shell/viewer_startup.h"

namespace qv::viewer {
namespace {

namespace fs = std::filesystem;

using qvtest::DialogDriver;

// Types the text into the dialog's field and presses OK.
void EnterText(wxDialog& d, int id, const std::string& text) {
  auto* edit = dynamic_cast<wxTextCtrl*>(d.FindWindow(id));
  ASSERT_NE(edit, nullptr);
  edit->SetValue(wxString::FromUTF8(text));
  wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
  wxWindow* button = d.FindWindow(wxID_OK);
  ok.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(ok);
}

// The divider's netlist with R2 as given; a stepped deck steps R2 through
// 1k, 2k and 3k, each step a plot of its own in one data file.
std::string Divider(const std::string& r2, bool stepped) {
  std::string deck = "Divider with R2 = " + r2 +
                     "\n"
                     "V1 IN 0 DC 0\n"
                     "R1 IN OUT 1K\n"
                     "R2 OUT 0 " +
                     r2 + "\n";
  if (stepped) deck += ".STEP R2 LIST 1K 2K 3K\n";
  deck += ".DC V1 0 5 0.25\n.PROBE\n";
  return deck + "#AUTOPLOT DC 1 V(OUT)\n.END\n";
}

class Mirvo32RunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (FindProgram("ngspice").empty()) GTEST_SKIP() << "ngspice is not installed";
    std::string pattern = (fs::temp_directory_path() / "qv_runs_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "config");
    const char* old = std::getenv("XDG_CONFIG_HOME");
    hadConfig_ = old != nullptr;
    if (old) oldConfig_ = old;
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    state_.emplace();
  }
  void TearDown() override {
    if (frame_) frame_->Destroy();
    qvtest::PumpUntil([this] { return !frame_; }, 2000);
    ViewerShutdown();
    state_.reset();
    if (dir_.empty()) return;
    if (hadConfig_)
      ::setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // Simulates the netlist through the engine adapter; its listing's path.
  fs::path Simulate(const std::string& name, const std::string& netlist) {
    std::ofstream(dir_ / (name + ".CIR")) << netlist;
    StartOptions options;
    options.workingDir = dir_.string();
    options.stdoutPath = (dir_ / "engine.log").string();
    options.stderrPath = options.stdoutPath;
    const RunResult r =
        RunProgramAndWait({std::string(QV_BIN_DIR) + "/qvxspice", (dir_ / (name + ".CIR")).string(), "-QVS"}, options);
    std::string log;
    ReadFileText((dir_ / "engine.log").string(), log);
    EXPECT_EQ(r.exitCode, 0) << log;
    return dir_ / (name + ".OUT");
  }
  void OpenWindow(const fs::path& listing) {
    frame_ = new ViewerFrame();
    frame_->SetSize(1100, 760);
    frame_->Show();
    qvtest::PumpEvents(150);
    ASSERT_EQ(frame_->StartUp("\"" + listing.string() + "\""), 1);
    qvtest::PumpEvents(300);
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> out;
    for (int i = 0; i < Plots().gTraceCount; ++i) out.push_back(Plots().gTraces[i]->label);
    return out;
  }
  // V(OUT) at the end of the sweep (V1 = 5 V) of each trace.
  std::vector<double> Ends() const {
    std::vector<double> out;
    for (int i = 0; i < Plots().gTraceCount; ++i) {
      std::vector<double> v;
      ReadDataVector(Plots().gTraces[i]->yVector, &v);
      out.push_back(v.empty() ? -1 : v.back());
    }
    return out;
  }
  static void ExpectEnds(const std::vector<double>& ends, const std::vector<double>& r2) {
    ASSERT_EQ(ends.size(), r2.size());
    for (std::size_t i = 0; i < r2.size(); ++i) EXPECT_NEAR(ends[i], 5 * r2[i] / (1e3 + r2[i]), 1e-6) << i;
  }
  std::string Shot(const std::string& name) {
    qvtest::PumpEvents(300);
    return qvtest::SaveStackedScreenshot({frame_->Toolbar(), frame_->Canvas(), frame_->GetStatusBar()}, name);
  }
  // A mouse event on the plot window at a device point.
  void Mouse(wxEventType type, int x, int y, bool leftDown) {
    wxMouseEvent e(type);
    e.SetPosition(wxPoint(x, y));
    e.SetLeftDown(leftDown);
    e.SetEventObject(frame_->Canvas());
    frame_->Canvas()->GetEventHandler()->ProcessEvent(e);
    qvtest::PumpEvents(30);
  }

  std::optional<ScopedViewerState> state_;
  fs::path dir_;
  std::string oldConfig_;
  bool hadConfig_ = false;
  wxWeakRef<ViewerFrame> frame_;
  ScopedScriptedMessages boxes_;
};

TEST_F(Mirvo32RunsTest, SweepsOfOneRawFileAreGroupedAsMonteCarloRuns) {
  OpenWindow(Simulate("stepped", Divider("1K", true)));
  ASSERT_FALSE(HasFailure());
  // The three sweeps are runs of one variable, plotted together.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)", "V(OUT)@2", "V(OUT)@3"}));
  ExpectEnds(Ends(), {1e3, 2e3, 3e3});
  EXPECT_FALSE(Shot("mirvo32_runs_stepped").empty());

  ASSERT_TRUE(ViewerMenuItemState(kCmdMonteCarlo).enabled);
  ASSERT_TRUE(frame_->RunCommand(kCmdMonteCarlo));
  EXPECT_TRUE(ViewerMenuItemState(kCmdMonteCarlo).checked);
  EXPECT_EQ(Labels()[0], "V(OUT)x3");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Plots().gTraces[i]->colourCode, 16) << i;
  EXPECT_FALSE(Shot("mirvo32_runs_monte_carlo").empty());
  ASSERT_TRUE(frame_->RunCommand(kCmdMonteCarlo));
  EXPECT_EQ(Labels()[0], "V(OUT)");
  // Undo Transform takes the grouping back too.
  EXPECT_FALSE(ViewerMenuItemState(kCmdUndoTransform).enabled);
  ASSERT_TRUE(frame_->RunCommand(kCmdMonteCarlo));
  ASSERT_TRUE(ViewerMenuItemState(kCmdUndoTransform).enabled);
  ASSERT_TRUE(frame_->RunCommand(kCmdUndoTransform));
  EXPECT_FALSE(ViewerMenuItemState(kCmdMonteCarlo).checked);
  EXPECT_EQ(Labels()[0], "V(OUT)");
}

// A stepped transient run with a Fourier table: the listing names each
// step's value, and the legend of every run's trace says it, as the
// Fourier plot of the same runs does.
TEST_F(Mirvo32RunsTest, SteppedRunsAreNamedByTheSteppedValueTheListingHolds) {
  const std::string deck =
      "Stepped RC\n"
      "V1 IN 0 SIN(0 1 1K)\n"
      "R1 IN OUT 1K\n"
      "R2 OUT 0 1K\n"
      "C1 OUT 0 100N\n"
      ".STEP R2 LIST 500 1K 2K\n"
      ".TRAN 10U 2M\n"
      ".FOUR 1K V(OUT)\n"
      ".PROBE\n"
      "#AUTOPLOT TRAN 1 V(OUT)\n"
      ".END\n";
  const fs::path listing = Simulate("stepped_four", deck);
  std::string text;
  ReadFileText(listing.string(), text);
  ASSERT_NE(text.find("**RunInfo: STEP R2=500"), std::string::npos) << text;
  OpenWindow(listing);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)@STEP R2=500", "V(OUT)@STEP R2=1000", "V(OUT)@STEP R2=2000"}));
  EXPECT_FALSE(Shot("mirvo32_runs_stepped_named").empty());
}

// Plot > Probe (F3) with All Cases on the first run's entry, all typed
// through the X server: every run's trace is named by the stepped value the
// listing holds, as the auto plot names it, in transient and in AC data
// (where the complex V(OUT) takes the parts its dialog offers).
TEST_F(Mirvo32RunsTest, ProbeAllCasesNamesTheRunsByTheSteppedValue) {
  ASSERT_TRUE(qvtest::XInputPresent());
  struct Case {
    const char* name;
    const char* analysis;
    const char* entry;  // the first run's entry in the probe's list
  };
  const Case cases[] = {
      {"probe_tran", ".TRAN 10U 2M\n.FOUR 1K V(OUT)\n#AUTOPLOT TRAN 1 V(OUT)\n", " V(OUT)@STEP R2=500"},
      {"probe_ac", ".AC DEC 10 10 100K\n.PRINT AC VDB(OUT)\n#AUTOPLOT AC 1 VDB(OUT)\n", " V(OUT)@STEP R2=500"},
  };
  const std::vector<std::string> runs = {"@STEP R2=500", "@STEP R2=1000", "@STEP R2=2000"};
  for (const Case& c : cases) {
    const std::string deck = std::string("Stepped RC\nV1 IN 0 SIN(0 1 1K) AC 1\nR1 IN OUT 1K\nR2 OUT 0 1K\n") +
                             "C1 OUT 0 100N\n.STEP R2 LIST 500 1K 2K\n" + c.analysis + ".PROBE\n.END\n";
    OpenWindow(Simulate(c.name, deck));
    ASSERT_FALSE(HasFailure()) << c.name;
    const std::string window = qvtest::FrameXWindow(frame_);
    ASSERT_FALSE(window.empty()) << c.name;
    frame_->Canvas()->SetFocus();
    qvtest::PumpEvents(100);
    // The plot on show is cleared first.
    boxes_->QueueAnswer(BoxAnswer::Yes);
    // Where the entry sits is read off the list once the dialog is up.
    std::atomic<int> entry{-2};
    DialogDriver look(kPlotVariablesDialogName, [&](wxDialog& d) {
      auto* list = dynamic_cast<wxListBox*>(d.FindWindow(kVarList));
      entry = list ? list->FindString(c.entry) : -1;
    });
    const std::string title = "^SELECT PROBE PLOT VARIABLES$";
    qvtest::InputThread input;
    input.Start([&] {
      // A dialog before the list (which data to take: the listing's tables
      // are data too) or after All Cases (which parts of a complex
      // variable) is taken as it opens.
      auto accept = [](const std::string& titleRegex, int timeoutMs) {
        const std::string w = qvtest::WaitForWindow(titleRegex, timeoutMs, ::getpid());
        if (w.empty()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        qvtest::PressKeys(w, {"Return"});
      };
      qvtest::PressKeys(window, {"F3"});
      std::string dialog;
      for (int i = 0; i < 50 && dialog.empty(); ++i) {
        accept("^Select Analysis/Data Source$", 100);
        dialog = qvtest::WaitForWindow(title, 100, ::getpid());
      }
      for (int i = 0; i < 100 && entry == -2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (dialog.empty() || entry < 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      // Down first: a list without a cursor row takes the first Down to
      // set one.
      std::vector<std::string> keys = {"Down", "Home"};
      keys.insert(keys.end(), static_cast<std::size_t>(entry.load()), "Down");
      keys.push_back("alt+s");
      qvtest::PressKeys(dialog, keys);
      accept("^Complex Variable .* Plot Options$", 1500);
      // Back in the list dialog, OK has the focus.
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      qvtest::PressKeys(dialog, {"Return"});
      qvtest::WaitForWindowGone(title, 5000);
    });
    // Should the keys go astray, the dialogs are cancelled instead of waited for.
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) d->EndModal(wxID_CANCEL);
    });
    stop.StartOnce(40000);
    ASSERT_TRUE(input.Finish(45000)) << c.name;
    EXPECT_GE(entry, 0) << c.name << ": no entry" << c.entry << " (last box: " << boxes_->LastText() << ")";
    const std::vector<std::string> labels = Labels();
    ASSERT_EQ(labels.size(), runs.size()) << c.name;
    const std::string base = labels[0].substr(0, labels[0].find('@'));
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(labels[i], base + runs[i]) << c.name;
    EXPECT_FALSE(Shot(std::string("mirvo32_") + c.name + "_all_cases").empty());
    frame_->Destroy();
    qvtest::PumpUntil([this] { return !frame_; }, 2000);
    ViewerShutdown();
    state_.reset();
    state_.emplace();
  }
}

// A noise analysis run by ngspice: the auto plot's ONOISE and INOISE, as
// the set-up writes them, plot the output and input noise densities.
TEST_F(Mirvo32RunsTest, AutoplotOfNoiseFindsNgspicesSpectra) {
  const std::string deck =
      "Noise of a divider\n"
      "V1 IN 0 DC 0 AC 1\n"
      "R1 IN OUT 1K\n"
      "R2 OUT 0 1K\n"
      "C1 OUT 0 100N\n"
      ".NOISE V(OUT) V1 DEC 10 10 100K\n"
      ".PROBE\n"
      "#AUTOPLOT NOISE ONOISE INOISE\n"
      ".END\n";
  OpenWindow(Simulate("noise", deck));
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(ONOISE_SPECTRUM)", "V(INOISE_SPECTRUM)"}));
  // Each is the one it names: at 10 Hz the divider halves, so the noise
  // at its input is twice that at its output (sqrt(4kT 500 ohms)).
  ASSERT_EQ(Plots().gTraceCount, 2);
  std::vector<double> out, in;
  ASSERT_GT(ReadDataVector(Plots().gTraces[0]->yVector, &out), 0);
  ASSERT_GT(ReadDataVector(Plots().gTraces[1]->yVector, &in), 0);
  EXPECT_NEAR(out[0], 2.878e-9, 0.03e-9);
  EXPECT_NEAR(in[0] / out[0], 2.0, 0.01);
}

TEST_F(Mirvo32RunsTest, RunListIsSteppedThroughRunByRun) {
  // A multiple simulation: the first run, the later ones listed beside it.
  const fs::path first = Simulate("divider", Divider("1K", false));
  std::ofstream runs(dir_ / "divider.RUNS");
  for (const char* r2 : {"2K", "3K"}) {
    const std::string name = std::string("divider.") + (r2[0] == '2' ? "2" : "3");
    runs << Simulate(name, Divider(r2, false)).string() << "\n";
  }
  runs.close();
  OpenWindow(first);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)"}));
  EXPECT_EQ(ViewerMenuItemState(kCmdAllRuns).text, "");

  // Next run, keeping the first: the second joins the plot under its label.
  boxes_->QueueAnswer(BoxAnswer::No);
  ASSERT_TRUE(frame_->RunCommand(kCmdNextRun));
  EXPECT_EQ(boxes_->LastText(), "Do you want to clear previous runs data?");
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)", "V(OUT)#2"}));
  ExpectEnds(Ends(), {1e3, 2e3});
  EXPECT_EQ(ViewerMenuItemState(kCmdAllRuns).text, "All Runs (2)");
  boxes_->QueueAnswer(BoxAnswer::No);
  ASSERT_TRUE(frame_->RunCommand(kCmdNextRun));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)", "V(OUT)#2", "V(OUT)#3"}));
  ExpectEnds(Ends(), {1e3, 2e3, 3e3});
  EXPECT_FALSE(Shot("mirvo32_runs_list").empty());
  boxes_->QueueAnswer(BoxAnswer::No);
  ASSERT_TRUE(frame_->RunCommand(kCmdNextRun));
  EXPECT_EQ(boxes_->LastText(), "No more multiple/parallel runs available");

  // Each run alone: the old data cleared at every step.
  boxes_->QueueAnswer(BoxAnswer::Yes);
  ASSERT_TRUE(frame_->RunCommand(kCmdPreviousRun));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)#2"}));
  ExpectEnds(Ends(), {2e3});
  boxes_->QueueAnswer(BoxAnswer::Yes);
  ASSERT_TRUE(frame_->RunCommand(kCmdFirstRun));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)"}));
  ExpectEnds(Ends(), {1e3});

  // All runs at once into the plot on show, then grouped.
  boxes_->QueueAnswer(BoxAnswer::No);
  ASSERT_TRUE(frame_->RunCommand(kCmdAllRuns));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)", "V(OUT)#2", "V(OUT)#3"}));
  ASSERT_TRUE(frame_->RunCommand(kCmdMonteCarlo));
  EXPECT_EQ(Labels()[0], "V(OUT)x3");
}

TEST_F(Mirvo32RunsTest, UserLabelsArePlacedMovedAndEditedWithTheMouse) {
  OpenWindow(Simulate("stepped", Divider("1K", true)));
  ASSERT_FALSE(HasFailure());
  const PlotRecord& p = Plots().gPlots[0];
  const DevicePoint inside = PageToDevice(p.left + (p.right - p.left) / 4, p.top + (p.bottom - p.top) / 5);

  // Labels > Add User Label, then a click where it goes.
  ASSERT_TRUE(frame_->RunCommand(kCmdAddLabel));
  EXPECT_TRUE(ViewerMenuItemState(kCmdAddLabel).checked);
  DialogDriver add(kInputTextDialogName, [](wxDialog& d) {
    EXPECT_EQ(d.GetTitle(), "Add/Edit Label");
    EnterText(d, kLabelTextEdit, "R2 = 3k");
  });
  Mouse(wxEVT_LEFT_DOWN, inside.x, inside.y, true);
  EXPECT_TRUE(add.Done());
  ASSERT_EQ(Plots().gGraphInfo.userLabels.size(), 1u);
  EXPECT_EQ(Plots().gGraphInfo.userLabels[0].text, "R2 = 3k");
  ASSERT_TRUE(frame_->RunCommand(kCmdAddLabel));
  EXPECT_EQ(Plots().gPlotScreen.mouseMode, 0);
  qvtest::PumpEvents(300);

  // Dragged from the idle mode by its text, down and right.
  const int tx = inside.x + 4;
  const int ty = inside.y - 3;
  Mouse(wxEVT_LEFT_DOWN, tx, ty, true);
  Mouse(wxEVT_MOTION, tx + 80, ty + 60, true);
  EXPECT_EQ(Plots().gPlotScreen.mouseMode, 5);
  Mouse(wxEVT_MOTION, tx + 160, ty + 120, true);
  Mouse(wxEVT_LEFT_UP, tx + 160, ty + 120, false);
  EXPECT_EQ(Plots().gPlotScreen.mouseMode, 0);
  qvtest::PumpEvents(300);
  const LabelRecord& l = Plots().gGraphInfo.userLabels[0];
  const PagePoint at = LabelPagePosition(l);
  const DevicePoint moved = PageToDevice(at.x, at.y);
  EXPECT_NEAR(moved.x, tx + 160, 2);
  EXPECT_NEAR(moved.y, ty + 120, 2);

  // A double click on it edits its text.
  DialogDriver edit(kInputTextDialogName, [](wxDialog& d) {
    auto* field = dynamic_cast<wxTextCtrl*>(d.FindWindow(kLabelTextEdit));
    EXPECT_EQ(field->GetValue(), "R2 = 3k");
    EnterText(d, kLabelTextEdit, "R2 = 3k: 3.75 V at 5 V");
  });
  Mouse(wxEVT_LEFT_DCLICK, moved.x + 4, moved.y - 3, false);
  EXPECT_TRUE(edit.Done());
  EXPECT_EQ(Plots().gGraphInfo.userLabels[0].text, "R2 = 3k: 3.75 V at 5 V");

  // Titles and captions.
  DialogDriver titles(kLabelsEditDialogName, [](wxDialog& d) {
    dynamic_cast<wxTextCtrl*>(d.FindWindow(kTitleEdit))->SetValue("Divider, R2 stepped");
    dynamic_cast<wxTextCtrl*>(d.FindWindow(kYCaptionEdit))->SetValue("Output");
    EXPECT_FALSE(qvtest::SaveWindowScreenshot(&d, "mirvo32_labels_titles_dialog").empty());
    EnterText(d, kXCaptionEdit, "Input voltage");
  });
  ASSERT_TRUE(frame_->RunCommand(kCmdTitles));
  EXPECT_TRUE(titles.Done());
  EXPECT_EQ(Plots().gGraphInfo.captions[0], "Divider, R2 stepped");
  EXPECT_STREQ(Plots().gGraphInfo.bottomAxis.caption.text, "Input voltage");
  EXPECT_STREQ(Plots().gPlots[0].leftAxis.caption.text, "Output");
  EXPECT_FALSE(Shot("mirvo32_labels").empty());

  // Labels > Delete User Label, a click on it.
  ASSERT_TRUE(frame_->RunCommand(kCmdDeleteLabel));
  Mouse(wxEVT_LEFT_DOWN, moved.x + 4, moved.y - 3, true);
  EXPECT_TRUE(Plots().gGraphInfo.userLabels.empty());
  EXPECT_EQ(Plots().gPlotScreen.mouseMode, 0);
}

}  // namespace
}  // namespace qv::viewer
