// mirvo32's main window on real data: the listing of an engine run opens with
// its #AUTOPLOT plots (transient at start, AC through Auto Plot and the
// analysis dialog), raw, Touchstone and CSV files open from the command
// line, the dialogs are driven as a user would, and screenshots are kept
// for review. The last test runs the program itself and ends it with the
// suite's simulation broadcast.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <atomic>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <optional>
#include <sstream>
#include <thread>

#include "common/message_box.h"
#include "common/program_start.h"
#include "common/suite_bus.h"
#include "tests/common/golden_file.h"
#include "tests/common/temp_folder.h"
#include "tests/common/ui/icon_sheet.h"
#include "tests/support/x_input.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/program_process.h"
#include "tests/viewer/shell/ui/dialog_driver.h"
#include "viewer/data/autoplot.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/data_store.h"
#include "viewer/data/expr_scanner.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/message_pump.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"
#include "viewer/plot/ui/wx_selection_dialogs.h"
#include "viewer/shell/ui/tabulate_dialog.h"
#include "viewer/shell/ui/tabulate_dialog.h"
#include "viewer/shell/ui/view_status_dialog.h"
#include "viewer/shell/ui/viewer_app.h"
#include "viewer/shell/ui/viewer_frame.h"
#include "viewer/shell/ui/viewer_menu_bar.h"
#include "viewer/shell/ui/viewer_toolbar_icons.h"
#include "viewer/shell/viewer_commands.h"
#include "viewer/shell/viewer_config.h"
#include "viewer/shell/viewer_startup.h"

namespace qv::viewer {
namespace {

namespace fs = std::filesystem;

// An RC low-pass with a transient and an AC analysis and the #AUTOPLOT
// lines the schematic editor writes for them.
constexpr const char* kDeck =
    "RC Low-pass Filter\n"
    "* 1k and 1u: a corner at 159 Hz\n"
    "\n"
    "V1 IN 0 PULSE(0 1 0 1U 1U 10M 20M) AC 1\n"
    "R1 IN OUT 1K\n"
    "C1 OUT 0 1U\n"
    "\n"
    ".TRAN 20U 5M\n"
    ".AC DEC 20 1 100K\n"
    ".PROBE\n"
    "#AUTOPLOT TRAN  XAXIS=(0,0.005,0.001)\n"
    "#AUTOPLOT  TRAN 1 V(OUT) V(IN)  ;response\n"
    "#AUTOPLOT AC  XLOG XAXIS=(1,100K)\n"
    "#AUTOPLOT  AC 1 YLABEL=\"Gain\" \n"
    "#AUTOPLOT  AC 1 VDB(OUT)  ;gain\n"
    "#AUTOPLOT  AC 2 VP(OUT)  ;phase\n"
    ".END\n";

using qvtest::DialogDriver;

void Click(wxDialog& d, int id) {
  wxCommandEvent e(wxEVT_BUTTON, id);
  wxWindow* button = d.FindWindow(id);
  e.SetEventObject(button);
  (button ? button : &d)->GetEventHandler()->ProcessEvent(e);
}

void ChooseRadio(wxDialog& d, int id) {
  auto* radio = dynamic_cast<wxRadioButton*>(d.FindWindow(id));
  ASSERT_NE(radio, nullptr);
  radio->SetValue(true);
  wxCommandEvent e(wxEVT_RADIOBUTTON, id);
  e.SetEventObject(radio);
  radio->GetEventHandler()->ProcessEvent(e);
}

// Selects the entries of the variable list that read name and presses Add.
void PickVariables(wxDialog& d, const std::vector<std::string>& names) {
  auto* list = dynamic_cast<wxListBox*>(d.FindWindow(kVarList));
  ASSERT_NE(list, nullptr);
  for (const std::string& n : names) {
    const int at = list->FindString(" " + n);
    ASSERT_NE(at, wxNOT_FOUND) << n;
    list->SetSelection(at);
  }
  Click(d, kVarAdd);
}

class Mirvo32WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qv_mirvo32_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "config");
    const char* old = std::getenv("XDG_CONFIG_HOME");
    hadConfig_ = old != nullptr;
    if (old) oldConfig_ = old;
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    Restart();
  }
  void TearDown() override {
    CloseFrame();
    state_.reset();
    if (hadConfig_)
      ::setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // The program ends and starts again: fresh state.
  void Restart() {
    state_.reset();
    state_.emplace();
  }
  ViewerFrame* OpenFrame() {
    frame_ = new ViewerFrame();
    frame_->SetSize(1100, 760);
    frame_->Show();
    qvtest::PumpEvents(150);
    return frame_.get();
  }
  void CloseFrame() {
    if (frame_) frame_->Destroy();
    qvtest::PumpUntil([this] { return !frame_; }, 2000);
  }
  // Runs the engine adapter on the deck; the listing's path.
  std::string Simulate() {
    const fs::path deck = dir_ / "rc_filter.CIR";
    std::ofstream(deck) << kDeck;
    StartOptions options;
    options.workingDir = dir_.string();
    options.stdoutPath = (dir_ / "engine.log").string();
    options.stderrPath = options.stdoutPath;
    RunResult r = RunProgramAndWait({std::string(QV_BIN_DIR) + "/qvxspice", deck.string(), "-QVS"}, options);
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0) << qvtest::ReadWholeFile(dir_ / "engine.log") << qvtest::ReadWholeFile(dir_ / "rc_filter.OUT");
    return (dir_ / "rc_filter.OUT").string();
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> out;
    for (int i = 0; i < Plots().gTraceCount; ++i) out.push_back(Plots().gTraces[i]->label);
    return out;
  }
  std::vector<int> PlotsInUse() const {
    std::vector<int> out;
    for (int i = 0; i < Plots().gTraceCount; ++i) out.push_back(Plots().gTraces[i]->plotIndex);
    return out;
  }
  // The window as a user sees it below its menu bar: tool bar, plots and
  // status bar, each captured from its own window and stacked.
  std::string Shot(const std::string& name) {
    return qvtest::SaveStackedScreenshot({frame_->Toolbar(), frame_->Canvas(), frame_->GetStatusBar()}, name);
  }

  std::optional<ScopedViewerState> state_;
  fs::path dir_;
  std::string oldConfig_;
  bool hadConfig_ = false;
  wxWeakRef<ViewerFrame> frame_;
  ScopedScriptedMessages boxes_;
};

TEST_F(Mirvo32WindowTest, EngineRunOpensWithItsAutoplotPlots) {
  if (FindProgram("ngspice").empty()) GTEST_SKIP() << "ngspice is not installed";
  const std::string out = Simulate();
  ASSERT_FALSE(HasFailure());
  OpenFrame();
  ASSERT_EQ(frame_->StartUp("\"" + out + "\""), 1);
  EXPECT_EQ(frame_->GetTitle(), "Orlenta - rc_filter.OUT");
  // The first analysis the set-up asks for is shown without a question.
  EXPECT_EQ(Data().gCurrentAnalysis, kAnalysisTransient);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)", "V(IN)"}));
  EXPECT_EQ(Plots().gGraphInfo.plotCount, 1);
  EXPECT_DOUBLE_EQ(Plots().gGraphInfo.bottomAxis.high, 0.005);
  EXPECT_TRUE(boxes_->Shown().empty()) << boxes_->LastText();
  EXPECT_TRUE(frame_->Toolbar()->GetToolEnabled(kCmdAutoPlot));
  EXPECT_TRUE(frame_->Toolbar()->GetToolEnabled(kCmdZoomArea));
  EXPECT_FALSE(Shot("mirvo32_rc_transient").empty());

  // The Status dialog counts what was read and what is plotted.
  std::string traces, title;
  DialogDriver status(kViewStatusDialogName, [&](wxDialog& d) {
    traces = std::string(d.FindWindow(129)->GetLabel().utf8_str());
    title = std::string(d.FindWindow(130)->GetLabel().utf8_str());
    Click(d, wxID_OK);
  });
  ASSERT_TRUE(frame_->RunCommand(kCmdStatus));
  EXPECT_EQ(traces, "2");
  EXPECT_EQ(title, "RC Low-pass Filter");

  // Auto Plot asks which analysis; the AC plots come as the set-up says.
  bool acOffered = false;
  DialogDriver driver(kAnalysisDialogName, [&](wxDialog& d) {
    EXPECT_EQ(d.GetTitle(), "Select Autoplot Analysis/Data Source");
    acOffered = d.FindWindow(104)->IsEnabled() && d.FindWindow(103)->IsEnabled();
    EXPECT_FALSE(d.FindWindow(102)->IsEnabled());  // no DC sweep
    EXPECT_FALSE(qvtest::SaveWindowScreenshot(&d, "mirvo32_analysis_dialog").empty());
    ChooseRadio(d, 104);
    Click(d, wxID_OK);
  });
  ASSERT_TRUE(frame_->RunCommand(kCmdAutoPlot));
  EXPECT_TRUE(driver.Done());
  EXPECT_TRUE(acOffered);
  EXPECT_EQ(Data().gCurrentAnalysis, kAnalysisAc);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"VDB(OUT)", "VP(OUT)"}));
  EXPECT_EQ(PlotsInUse(), (std::vector<int>{0, 1}));
  EXPECT_STREQ(Plots().gPlots[0].leftAxis.caption.text, "Gain");
  EXPECT_EQ(Plots().gGraphInfo.bottomAxis.logFlag, 1);
  // The corner of a 1k, 1u low-pass: -3 dB at 159 Hz, -20 dB a decade later.
  ASSERT_EQ(LoadTraceData(0, 0, 0, false), 1);
  auto dbAt = [](double f) {
    const auto& x = Plots().gTraceCache.x;
    const auto& y = Plots().gTraceCache.y;
    for (int i = 1; i < Plots().gTraceCache.count; ++i)
      if (x[i - 1] <= f && x[i] >= f)
        return y[i - 1] + (y[i] - y[i - 1]) * std::log(f / x[i - 1]) / std::log(x[i] / x[i - 1]);
    return 1e9;
  };
  EXPECT_NEAR(dbAt(159.15), -3.01, 0.1);
  EXPECT_NEAR(dbAt(1591.5), -20.04, 0.1);
  EXPECT_TRUE(boxes_->Shown().empty()) << boxes_->LastText();
  EXPECT_FALSE(Shot("mirvo32_rc_ac").empty());

  // Tabulate asks for a name and collects what ngspice printed for it: the
  // temperature of its analyses.
  DialogDriver tabulate(kTabulateDialogName, [&](wxDialog& d) {
    EXPECT_EQ(d.GetTitle(), "Tabulate Variable");
    dynamic_cast<wxTextCtrl*>(d.FindWindow(101))->SetValue("temp");
    EXPECT_FALSE(qvtest::SaveWindowScreenshot(&d, "mirvo32_tabulate_dialog").empty());
    Click(d, wxID_OK);
  });
  ASSERT_TRUE(frame_->RunCommand(kCmdTabulate));
  EXPECT_EQ(boxes_->LastText(), "TABULATE TEMP: 1 data points found");
  std::vector<double> temps;
  ASSERT_GT(ReadDataVector(FindDataVector("TEMP", kListingDataClass, -1, -1, -1, 1), &temps), 0);
  EXPECT_EQ(temps, std::vector<double>{27});
}

// The RC example carries a transient and an AC graph. Opening its results
// shows the first analysis its set-up asks for; Auto Plot is the way to the
// other one and offers both.
TEST_F(Mirvo32WindowTest, TheRcExampleShowsItsTransientGraphAndAutoPlotReachesItsAcGraph) {
  if (FindProgram("ngspice").empty()) GTEST_SKIP() << "ngspice is not installed";
  const fs::path schematic = dir_ / "rc_lowpass.sch";
  fs::copy_file(std::string(QV_SOURCE_DIR) + "/resources/examples/rc_lowpass.sch", schematic);
  StartOptions options;
  options.workingDir = dir_.string();
  options.stdoutPath = (dir_ / "engine.log").string();
  options.stderrPath = options.stdoutPath;
  ASSERT_EQ(RunProgramAndWait({std::string(QV_BIN_DIR) + "/qvnetlist", schematic.string()}, options).exitCode, 0)
      << qvtest::ReadWholeFile(dir_ / "engine.log");
  ASSERT_EQ(RunProgramAndWait({std::string(QV_BIN_DIR) + "/qvxspice", (dir_ / "rc_lowpass.CIR").string(), "-QVS"},
                              options)
                .exitCode,
            0)
      << qvtest::ReadWholeFile(dir_ / "engine.log") << qvtest::ReadWholeFile(dir_ / "rc_lowpass.OUT");
  OpenFrame();
  ASSERT_EQ(frame_->StartUp("\"" + (dir_ / "rc_lowpass.OUT").string() + "\""), 1);
  EXPECT_EQ(Data().gCurrentAnalysis, kAnalysisTransient);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(IN)", "V(OUT)"}));
  EXPECT_STREQ(Plots().gPlots[0].leftAxis.caption.text, "Volts");

  bool bothOffered = false;
  DialogDriver driver(kAnalysisDialogName, [&](wxDialog& d) {
    bothOffered = d.FindWindow(103)->IsEnabled() && d.FindWindow(104)->IsEnabled();
    ChooseRadio(d, 104);
    Click(d, wxID_OK);
  });
  ASSERT_TRUE(frame_->RunCommand(kCmdAutoPlot));
  EXPECT_TRUE(driver.Done());
  EXPECT_TRUE(bothOffered);
  EXPECT_EQ(Data().gCurrentAnalysis, kAnalysisAc);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"VDB(OUT)"}));
  EXPECT_STREQ(Plots().gPlots[0].leftAxis.caption.text, "Gain (dB)");
  EXPECT_STREQ(Plots().gGraphInfo.bottomAxis.caption.text, "Frequency");
  EXPECT_EQ(Plots().gGraphInfo.bottomAxis.logFlag, 1);
  EXPECT_TRUE(boxes_->Shown().empty()) << boxes_->LastText();
  EXPECT_FALSE(Shot("mirvo32_rc_example_ac").empty());
}

// A two-port RC low-pass in Touchstone form (S21 = 1 / (1 + j f / fc)).
std::string WriteTouchstone(const fs::path& path) {
  std::ofstream out(path);
  out << "! RC low-pass, fc = 10 MHz\n# MHZ S MA R 50\n";
  for (int i = 0; i <= 40; ++i) {
    const double f = std::pow(10.0, 0.0 + i * 0.075);
    const std::complex<double> s21 = 1.0 / std::complex<double>(1.0, f / 10.0);
    const std::complex<double> s11 = 1.0 - s21;
    auto ma = [](std::complex<double> z) {
      char text[64];
      std::snprintf(text, sizeof text, "%.6f %.4f", std::abs(z), std::arg(z) * 180 / std::numbers::pi);
      return std::string(text);
    };
    out << f << " " << ma(s11) << " " << ma(s21) << " " << ma(s21) << " " << ma(s11) << "\n";
  }
  return path.string();
}

TEST_F(Mirvo32WindowTest, RawTouchstoneAndCsvFilesOpenFromTheCommandLine) {
  // A raw file holds no plot set-up: the viewer says so, and the probe
  // picks what to plot.
  const fs::path raw = dir_ / "rc_lowpass.RAW";
  fs::copy_file(fs::path(QV_TEST_DATA_DIR) / "engine/rc_lowpass.RAW", raw);
  OpenFrame();
  ASSERT_EQ(frame_->StartUp("\"" + raw.string() + "\""), 1);
  EXPECT_EQ(frame_->GetTitle(), "Orlenta - rc_lowpass.RAW");
  EXPECT_EQ(boxes_->LastText(), "No auto plot data available - use Probe option");
  EXPECT_EQ(Data().gCurrentAnalysis, kAnalysisTransient);
  DialogDriver probe(kPlotVariablesDialogName, [](wxDialog& d) {
    EXPECT_EQ(d.GetTitle(), "SELECT PROBE PLOT VARIABLES");
    PickVariables(d, {"V(OUT)"});
    EXPECT_FALSE(qvtest::SaveWindowScreenshot(&d, "mirvo32_probe_dialog").empty());
    Click(d, wxID_OK);
  });
  ASSERT_TRUE(frame_->RunCommand(kCmdProbe));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)"}));
  EXPECT_EQ(Plots().gPlotScreen.plotScreenReady, 1);
  EXPECT_FALSE(Shot("mirvo32_raw_probe").empty());
  CloseFrame();
  ViewerShutdown();
  Restart();

  // A Touchstone file: its S-parameters are complex, so the probe asks
  // which parts to plot.
  const std::string s2p = WriteTouchstone(dir_ / "lowpass.s2p");
  boxes_->Clear();
  OpenFrame();
  ASSERT_EQ(frame_->StartUp("\"" + s2p + "\""), 1);
  EXPECT_EQ(frame_->GetTitle(), "Orlenta - lowpass.s2p");
  EXPECT_EQ(Data().gCurrentAnalysis, kAnalysisAc);
  EXPECT_EQ(Data().gDataClasses[kSimulationDataClass].kindCounts[kAnalysisAc], 5);
  DialogDriver parts(kComplexOptionsDialogName, [](wxDialog& d) {
    EXPECT_EQ(d.GetTitle(), "Complex Variable S21 Plot Options");
    for (int id = 102; id <= 111; ++id) dynamic_cast<wxCheckBox*>(d.FindWindow(id))->SetValue(id == 102 || id == 103);
    EXPECT_FALSE(qvtest::SaveWindowScreenshot(&d, "mirvo32_complex_parts_dialog").empty());
    Click(d, wxID_OK);
  });
  DialogDriver touchstoneProbe(kPlotVariablesDialogName, [](wxDialog& d) {
    PickVariables(d, {"S21"});
    Click(d, wxID_OK);
  });
  ASSERT_TRUE(frame_->RunCommand(kCmdProbe));
  EXPECT_TRUE(parts.Done());
  EXPECT_EQ(Labels(), (std::vector<std::string>{"DB[S21]", "P[S21]"}));
  EXPECT_EQ(PlotsInUse(), (std::vector<int>{0, 1}));
  EXPECT_EQ(Plots().gGraphInfo.bottomAxis.logFlag, 1);
  EXPECT_FALSE(Shot("mirvo32_touchstone").empty());
  CloseFrame();
  ViewerShutdown();
  Restart();

  // A CSV table is plotted as it stands.
  const fs::path csv = dir_ / "titled.csv";
  fs::copy_file(fs::path(QV_TEST_DATA_DIR) / "viewer/text/titled.csv", csv);
  boxes_->Clear();
  OpenFrame();
  ASSERT_EQ(frame_->StartUp("\"" + csv.string() + "\""), 1);
  EXPECT_EQ(frame_->GetTitle(), "Orlenta - titled.csv");
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Gain"}));
  EXPECT_EQ(Plots().gPlotScreen.plotScreenReady, 1);
  EXPECT_TRUE(boxes_->Shown().empty()) << boxes_->LastText();
  EXPECT_FALSE(Shot("mirvo32_csv").empty());
}

TEST_F(Mirvo32WindowTest, MenusGreyWhatCannotRunAndEscapeAsksToCancelPlotting) {
  OpenFrame();
  ASSERT_EQ(frame_->StartUp(""), 0);
  wxMenuBar* bar = frame_->GetMenuBar();
  UpdateMenuState(bar, [this](int id) { return frame_->CommandAvailable(id); });
  EXPECT_FALSE(bar->FindItem(kCmdAutoPlot)->IsEnabled());
  EXPECT_FALSE(bar->FindItem(kCmdProbe)->IsEnabled());
  EXPECT_TRUE(bar->FindItem(kCmdOpen)->IsEnabled());
  EXPECT_FALSE(bar->FindItem(kCmdZoomAll)->IsEnabled());
  EXPECT_TRUE(bar->FindItem(kCmdAutoClose)->IsChecked());
  EXPECT_FALSE(frame_->RunCommand(kCmdProbe));
  EXPECT_FALSE(frame_->Toolbar()->GetToolEnabled(kCmdProbe));
  // Add Label starts a placing mode: its button is a push button, not a
  // toggle that would stay down after the label is placed.
  ASSERT_NE(frame_->Toolbar()->FindById(kCmdAddLabel), nullptr);
  EXPECT_EQ(frame_->Toolbar()->FindById(kCmdAddLabel)->GetKind(), wxITEM_NORMAL);

  // Escape while a long draw pumps messages asks whether to cancel.
  boxes_->QueueAnswer(BoxAnswer::Yes);
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = WXK_ESCAPE;
  frame_->Canvas()->GetEventHandler()->QueueEvent(key.Clone());
  PumpMessages(1);
  EXPECT_EQ(boxes_->LastText(), "Cancel plotting in progress?");
  EXPECT_EQ(Plots().gPlotScreen.plottingCancelled, 1);

  // A simulation start closes the viewer only while Auto Close is on.
  Session().gAutoCloseOption = 0;
  OnViewerBusMessage(kMsgSimulation, 1);
  qvtest::PumpEvents(100);
  EXPECT_TRUE(frame_);
  Session().gAutoCloseOption = 1;
  OnViewerBusMessage(kMsgSimulation, 0);
  qvtest::PumpEvents(100);
  EXPECT_TRUE(frame_);
  OnViewerBusMessage(kMsgSimulation, 1);
  EXPECT_TRUE(qvtest::PumpUntil([this] { return !frame_; }, 2000));
}

// The plots are drawn while the event loop runs: no command may change them
// meanwhile, and a close waits until the drawing is done.
TEST_F(Mirvo32WindowTest, DrawingPlotsHoldsCommandsAndClose) {
  OpenFrame();
  ASSERT_EQ(frame_->StartUp(""), 0);
  Plots().gRender.busy = true;  // as inside a draw's message pump
  EXPECT_TRUE(frame_->Busy());
  const int autoClose = Session().gAutoCloseOption;
  EXPECT_FALSE(frame_->RunCommand(kCmdAutoClose));
  EXPECT_EQ(Session().gAutoCloseOption, autoClose);
  frame_->Close();
  qvtest::PumpEvents(100);
  EXPECT_TRUE(frame_);
  Plots().gRender.busy = false;
  wxWakeUpIdle();
  EXPECT_TRUE(qvtest::PumpUntil([this] { return !frame_; }, 2000));
}

TEST_F(Mirvo32WindowTest, ToolbarIcons) {
  std::vector<wxBitmap> icons;
  for (int i = 0; i < kViewerIconCount; ++i) icons.push_back(ViewerToolbarIcon(static_cast<ViewerIcon>(i)));
  EXPECT_FALSE(qvtest::SaveIconSheet(icons, "mirvo32_toolbar_icons").empty());
}

// The RC example's listing and data in the test's folder, and a suite bus
// folder of the test's own beside them; the listing's path.
fs::path CopyRcRunAndBus(const fs::path& dir) {
  const fs::path out = dir / "rc_lowpass.OUT";
  fs::copy_file(fs::path(QV_TEST_DATA_DIR) / "engine/rc_lowpass.OUT", out);
  fs::copy_file(fs::path(QV_TEST_DATA_DIR) / "engine/rc_lowpass.RAW", dir / "rc_lowpass.RAW");
  fs::create_directories(dir / "bus");
  fs::permissions(dir / "bus", fs::perms::owner_all);
  return out;
}

// mirvo32 started on a data file; its window once the title names the file
// (the file is loaded then), "" when it did not come.
std::string StartViewerOn(qvtest::ProgramProcess& viewer, const fs::path& file, const fs::path& log) {
  if (!viewer.Start({QV_BIN_DIR "/mirvo32", file.string()}, log.string())) return "";
  return qvtest::WaitForReadyWindow(viewer.pid(), file.filename().string(), 30000);
}

// The program itself: it opens the listing given on its command line, and a
// simulation broadcast of the suite ends it, after it has kept its settings
// and told the others it has ended. Its scratch files beside the data go
// with it, and so do those a viewer that was killed left there; one that
// another viewer holds stays.
TEST_F(Mirvo32WindowTest, ProgramEndsOnASimulationBroadcast) {
  const fs::path out = CopyRcRunAndBus(dir_);
  std::ofstream(dir_ / "ORWk1LL3d.TMP") << "scratch of a killed viewer";
  std::ofstream(dir_ / "ORWbusy00.TMP") << "scratch of a viewer running";
  const int holder = ::open((dir_ / "ORWbusy00.TMP").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  const fs::path busDir = dir_ / "bus";
  std::optional<qvtest::ScopedEnv> bus(std::in_place, "QV_BUS_DIR", busDir.string());

  std::atomic<long> taskDone{0};
  {
    SuiteBus listener;
    listener.SetMessageHandler([&](const BusMessage& m) {
      if (m.name == kMsgTaskDone) taskDone = m.wParam;
    });
    ASSERT_TRUE(listener.Start("qvtest")) << listener.LastError();
    RunResult result;
    std::thread program([&] {
      StartOptions options;
      options.workingDir = dir_.string();
      result = RunProgramAndWait({std::string(QV_BIN_DIR) + "/mirvo32", "-qvs", out.string()}, options);
    });
    // The viewer is up once its bus endpoint is there.
    bool up = false;
    for (int i = 0; i < 400 && !up; ++i) {
      for (const auto& e : fs::directory_iterator(busDir))
        if (e.path().filename().string().rfind("mirvo32.", 0) == 0) up = true;
      if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_TRUE(up);
    // The broadcast comes once the listing is shown.
    EXPECT_FALSE(qvtest::WaitForWindow("rc_lowpass.OUT", 30000).empty());
    EXPECT_EQ(listener.Broadcast(kMsgSimulation, 1), up ? 1 : 0);
    program.join();
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 0);
    for (int i = 0; i < 100 && taskDone == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(taskDone.load(), 300);
    listener.Stop();
  }
  bus.reset();
  ::close(holder);
  std::vector<std::string> scratch;
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.path().filename().string().rfind("ORW", 0) == 0) scratch.push_back(e.path().filename().string());
  EXPECT_EQ(scratch, std::vector<std::string>{"ORWbusy00.TMP"});
  const std::string ini = qvtest::ReadWholeFile(dir_ / "config/quorvane/QUORVANE.INI");
  EXPECT_NE(ini.find("LastSessionFile=" + out.string()), std::string::npos) << ini;
  // Quit by the broadcast: the window placement is not written.
  EXPECT_EQ(ini.find("WindowShowMode"), std::string::npos) << ini;
}

// A session end (SIGTERM) while the page set-up dialog is open: the dialog
// is cancelled and the viewer ends the usual way, with status 0 and its
// settings written.
TEST_F(Mirvo32WindowTest, SessionEndWithADialogOpenEndsCleanly) {
  const fs::path out = CopyRcRunAndBus(dir_);
  const fs::path busDir = dir_ / "bus";
  const qvtest::ScopedEnv bus("QV_BUS_DIR", busDir.string());

  qvtest::ProgramProcess viewer;
  const std::string window = StartViewerOn(viewer, out, dir_ / "mirvo32.out");
  ASSERT_FALSE(window.empty()) << "no window of mirvo32 on its file";
  // File > Page Setup by its keys; a viewer still drawing its first plots
  // may miss them, so they are given again until the dialog comes.
  std::string dialog;
  for (int attempt = 0; attempt < 3 && dialog.empty(); ++attempt) {
    qvtest::PressKeys(window, {"Escape", "alt+f", "u"});
    dialog = qvtest::WaitForWindow("^Page Setup/Print Options$", 8000);
  }
  ASSERT_FALSE(dialog.empty()) << "the page set-up dialog did not open\n" << qvtest::ReadWholeFile(dir_ / "mirvo32.out");

  EXPECT_EQ(viewer.End(30000), 0) << qvtest::ReadWholeFile(dir_ / "mirvo32.out");
  const std::string ini = qvtest::ReadWholeFile(dir_ / "config/quorvane/QUORVANE.INI");
  EXPECT_NE(ini.find("LastSessionFile=" + out.string()), std::string::npos) << ini;
  // Its work files beside the data went with it.
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_NE(e.path().filename().string().rfind("ORW", 0), 0u) << e.path();
}

// A data file whose name holds double quotes and blanks, given as one
// argument (as galder32 gives its listing's name): the viewer opens it as
// named, without a word about the command line.
TEST_F(Mirvo32WindowTest, AnArgumentWithQuotesNamesItsFileWhole) {
  const fs::path out = dir_ / "my \"q\".OUT";
  fs::copy_file(fs::path(QV_TEST_DATA_DIR) / "engine/rc_lowpass.OUT", out);
  fs::copy_file(fs::path(QV_TEST_DATA_DIR) / "engine/rc_lowpass.RAW", dir_ / "my \"q\".RAW");
  fs::create_directories(dir_ / "bus");
  fs::permissions(dir_ / "bus", fs::perms::owner_all);
  const qvtest::ScopedEnv bus("QV_BUS_DIR", (dir_ / "bus").string());

  qvtest::ProgramProcess viewer;
  ASSERT_TRUE(viewer.Start({std::string(QV_BIN_DIR) + "/mirvo32", out.string()}, (dir_ / "mirvo32.out").string()));
  const std::string window = qvtest::WaitForReadyWindow(viewer.pid(), "my \"q\"\\.OUT", 30000);
  EXPECT_FALSE(window.empty()) << "the title never named my \"q\".OUT\n" << qvtest::ReadWholeFile(dir_ / "mirvo32.out");
  qvtest::PumpEvents(500);
  EXPECT_TRUE(qvtest::WaitForWindow("Orlenta - my $", 200, viewer.pid()).empty());
  EXPECT_EQ(viewer.End(30000), 0) << qvtest::ReadWholeFile(dir_ / "mirvo32.out");
}

// A viewer killed while it shows its data (as one whose display went away
// ends, without its exit handlers) leaves no scratch file beside the data.
TEST_F(Mirvo32WindowTest, AKilledViewerLeavesNoScratchFileBesideTheData) {
  const fs::path out = CopyRcRunAndBus(dir_);
  const qvtest::ScopedEnv bus("QV_BUS_DIR", (dir_ / "bus").string());
  qvtest::ProgramProcess viewer;
  ASSERT_TRUE(viewer.Start({std::string(QV_BIN_DIR) + "/mirvo32", out.string()}, (dir_ / "mirvo32.out").string()));
  ASSERT_FALSE(qvtest::WaitForReadyWindow(viewer.pid(), "rc_lowpass.OUT", 30000).empty());
  EXPECT_EQ(viewer.End(30000, SIGKILL), -1);
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_NE(e.path().filename().string().rfind("ORW", 0), 0u) << e.path();
}

// A menu key works for a command that became available after a menu was
// last opened: the File menu looked at while nothing is loaded (the Cursor
// items disabled then), a listing opened through File > Open, and Alt+1
// typed on the keyboard turns Cursor 1 on, which brings up its readout.
TEST_F(Mirvo32WindowTest, AMenuKeyWorksForACommandThatBecameAvailable) {
  const fs::path out = CopyRcRunAndBus(dir_);
  const qvtest::ScopedEnv bus("QV_BUS_DIR", (dir_ / "bus").string());

  qvtest::ProgramProcess viewer;
  ASSERT_TRUE(viewer.Start({std::string(QV_BIN_DIR) + "/mirvo32"}, (dir_ / "mirvo32.out").string()));
  const std::string window = qvtest::WaitForReadyWindow(viewer.pid(), "^Orlenta$", 30000);
  ASSERT_FALSE(window.empty()) << "no window of mirvo32";
  std::string dialog;
  for (int attempt = 0; attempt < 3 && dialog.empty(); ++attempt) {
    qvtest::PressKeys(window, {"alt+f", "Escape", "ctrl+o"});
    dialog = qvtest::WaitForWindow("^Open Data File$", 8000, viewer.pid());
  }
  ASSERT_FALSE(dialog.empty()) << "File > Open showed no dialog\n" << qvtest::ReadWholeFile(dir_ / "mirvo32.out");
  qvtest::PressKeys(dialog, {"ctrl+l"});
  qvtest::TypeText(out.string());
  qvtest::PressKeys(dialog, {"Return"});
  ASSERT_FALSE(qvtest::WaitForReadyWindow(viewer.pid(), "rc_lowpass.OUT", 30000).empty());

  // The title names the file before its plot is drawn, and a key typed
  // while the viewer draws runs nothing: a key that found it drawing is
  // typed again.
  std::string cursors;
  for (int attempt = 0; attempt < 3 && cursors.empty(); ++attempt) {
    qvtest::PressKeys(window, {"alt+1"});
    cursors = qvtest::WaitForWindow("^Cursors$", 8000, viewer.pid());
  }
  EXPECT_FALSE(cursors.empty()) << "Alt+1 did not turn Cursor 1 on";
  EXPECT_EQ(viewer.End(30000), 0) << qvtest::ReadWholeFile(dir_ / "mirvo32.out");
}

// A file that cannot be read, given on the command line or chosen with File
// > Open over a listing on show: while the box that says so is up, and after
// it, the caption names what is shown (nothing, or the listing), not the
// file that failed.
TEST_F(Mirvo32WindowTest, TheCaptionKeepsTheDataShownWhileAFailedOpenIsReported) {
  const fs::path out = CopyRcRunAndBus(dir_);
  const fs::path bad = dir_ / "not_a_listing.OUT";
  std::ofstream(bad) << "this is no output of a simulator\n";
  const qvtest::ScopedEnv bus("QV_BUS_DIR", (dir_ / "bus").string());
  auto title = [](const std::string& window) {
    std::string name = qvtest::Xdo({"getwindowname", window});
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    return name;
  };
  {
    qvtest::ProgramProcess viewer;
    ASSERT_TRUE(viewer.Start({std::string(QV_BIN_DIR) + "/mirvo32", bad.string()}, (dir_ / "mirvo32.out").string()));
    const std::string box = qvtest::WaitForWindow("^Orlenta - Error$", 30000, viewer.pid());
    ASSERT_FALSE(box.empty()) << qvtest::ReadWholeFile(dir_ / "mirvo32.out");
    const std::string main = qvtest::WaitForWindow("^Orlenta", 5000, viewer.pid());
    EXPECT_EQ(qvtest::WaitForWindow("not_a_listing", 200, viewer.pid()), "");
    EXPECT_EQ(title(main), "Orlenta");
    qvtest::PressKeys(box, {"Return"});
    EXPECT_TRUE(qvtest::WaitForWindowGone("^Orlenta - Error$", 5000));
    EXPECT_EQ(title(main), "Orlenta");
    EXPECT_EQ(viewer.End(30000), 0) << qvtest::ReadWholeFile(dir_ / "mirvo32.out");
  }
  qvtest::ProgramProcess viewer;
  const std::string window = StartViewerOn(viewer, out, dir_ / "mirvo32.out");
  ASSERT_FALSE(window.empty()) << "no window of mirvo32 on its file";
  std::string dialog;
  for (int attempt = 0; attempt < 3 && dialog.empty(); ++attempt) {
    qvtest::PressKeys(window, {"Escape", "ctrl+o"});
    dialog = qvtest::WaitForWindow("^Open Data File$", 8000, viewer.pid());
  }
  ASSERT_FALSE(dialog.empty()) << "File > Open showed no dialog\n" << qvtest::ReadWholeFile(dir_ / "mirvo32.out");
  qvtest::PressKeys(dialog, {"ctrl+l"});
  qvtest::TypeText(bad.string());
  qvtest::PressKeys(dialog, {"Return"});
  // The plot stays ("Do you want to clear plot?" No), so the old data too.
  const std::string question = qvtest::WaitForWindow("^Orlenta$", 10000, viewer.pid());
  ASSERT_FALSE(question.empty());
  qvtest::PressKeys(question, {"alt+n"});
  const std::string box = qvtest::WaitForWindow("^Orlenta - Error$", 10000, viewer.pid());
  ASSERT_FALSE(box.empty()) << qvtest::ReadWholeFile(dir_ / "mirvo32.out");
  EXPECT_EQ(title(window), "Orlenta - rc_lowpass.OUT");
  qvtest::PressKeys(box, {"Return"});
  EXPECT_TRUE(qvtest::WaitForWindowGone("^Orlenta - Error$", 5000));
  EXPECT_EQ(title(window), "Orlenta - rc_lowpass.OUT");
  EXPECT_EQ(viewer.End(30000), 0) << qvtest::ReadWholeFile(dir_ / "mirvo32.out");
}

}  // namespace
}  // namespace qv::viewer
