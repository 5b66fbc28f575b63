#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/message_box.h"
#include "common/program_start.h"
#include "tests/viewer/plot/scripted_selection_ui.h"
#include "viewer/data/autoplot.h"
#include "viewer/data/data_file_loading.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/data_store.h"
#include "viewer/data/expr_scanner.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/autoplot_plots.h"
#include "viewer/plot/plot_format_files.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/shell/recent_files.h"
#include "viewer/plot/trace_list.h"
#include "viewer/shell/view_status.h"
#include "viewer/shell/viewer_command_table.h"
#include "viewer/shell/viewer_commands.h"
#include "viewer/shell/viewer_config.h"
#include "viewer/shell/viewer_startup.h"

namespace qv::viewer {
namespace {

namespace fs = std::filesystem;

// Takes the place of the main window. Captions are kept in order, so a test can check the latest
// one with back() and also that none has been set yet.
class RecordingWindow : public ViewerWindow {
 public:
  void SetCaption(const std::string& caption) override { captions.push_back(caption); }
  void RestorePlacement() override { ++placements; }
  std::vector<std::string> captions;
  int placements = 0;
};

// A start of the viewer with its own configuration folder; everything it
// sets up is shut down again.
class ViewerStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cwd_ = fs::current_path();
    // The process id and the test name keep test processes that run side by side out of each
    // other's files.
    dir_ = fs::temp_directory_path() / ("qv_viewer_start_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "config");
    const char* old = std::getenv("XDG_CONFIG_HOME");
    oldConfig_ = old ? old : "";
    // Kept apart from the value, because a variable set to an empty string and one not set at all
    // both leave oldConfig_ empty, yet TearDown() must restore them differently.
    hadConfig_ = old != nullptr;
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    // The window goes in before the first state is built, and the one it displaces is kept so that
    // TearDown() can put it back.
    previousWindow_ = SetViewerWindow(&window_);
    Restart();
  }
  void TearDown() override {
    // The state ends first, while the recording window and the test's configuration folder are
    // still in place.
    state_.reset();
    SetViewerWindow(previousWindow_);
    // A start may leave the process in another working folder. It is put back before the temporary
    // folder is deleted, so the process never stands in a removed one.
    fs::current_path(cwd_);
    if (hadConfig_)
      ::setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(dir_);
  }
  // The program ends and starts again: fresh state.
  void Restart() {
    // The old state is gone before the new one is built, so two scoped states never exist at once.
    state_.reset();
    state_.emplace();
  }
  // A copy of a fixture in the test's folder.
  std::string Fixture(const std::string& relative, const std::string& name) {
    const fs::path to = dir_ / name;
    // Overwriting lets a test ask for the same file twice. A missing fixture makes copy_file
    // throw, which fails the test at this point.
    fs::copy_file(fs::path(QV_TEST_DATA_DIR) / relative, to, fs::copy_options::overwrite_existing);
    return to.string();
  }
  // Labels come in trace order, so comparing the result checks the order as well as the set of
  // traces.
  std::vector<std::string> Labels() const {
    std::vector<std::string> out;
    for (int i = 0; i < Plots().gTraceCount; ++i) out.push_back(Plots().gTraces[i]->label);
    return out;
  }

  std::optional<ScopedViewerState> state_;
  fs::path dir_;
  fs::path cwd_;
  std::string oldConfig_;
  bool hadConfig_ = false;
  RecordingWindow window_;
  ViewerWindow* previousWindow_ = nullptr;
  // Lives as long as the fixture, not the state: boxes shown before a Restart() stay in the list
  // until Clear() is called.
  ScopedScriptedMessages boxes_;
  testing::ScriptedSelectionUi selection_;
};

TEST_F(ViewerStartupTest, CommandLineOptionsAndFileNames) {
  // Covers an option in capitals, surplus blanks and a quoted name with a space. The name has no
  // extension, so the listing gets .out and the waveform data .SAV, while run.LOG below keeps its
  // own extension and is paired with .RAW.
  ParseCommandLine("  -QVS  \"" + dir_.string() + "/my data\" -x");
  EXPECT_TRUE(Session().gStartedBySuite);
  EXPECT_FALSE(Session().gBatchMode);
  EXPECT_EQ(Data().gDataFileName, dir_.string() + "/my data.out");
  EXPECT_EQ(Data().gWaveformDataName, dir_.string() + "/my data.SAV");
  // The caption names the file once it has been read, not before.
  EXPECT_EQ(window_.captions, std::vector<std::string>{});
  EXPECT_TRUE(boxes_->Shown().empty());  // "-x" is ignored without a message

  Restart();
  // With two file names the first one wins, and a box tells that something was ignored.
  ParseCommandLine("-SHOWMAX -batch run.LOG second.out");
  EXPECT_TRUE(Session().gShowMaximized);
  EXPECT_TRUE(Session().gBatchMode);
  EXPECT_EQ(fs::path(Data().gWaveformDataName).filename(), "run.RAW");
  EXPECT_EQ(boxes_->LastText(), "Invalid command line option(s) ignored");
  EXPECT_EQ(fs::path(Data().gDataFileName).filename(), "run.LOG");

  std::string version;
  // The number is the version in hundredths: 8.78 gives 878.
  EXPECT_EQ(VersionText(&version), 878);
  EXPECT_EQ(version, "8.78  Win32");
}

TEST_F(ViewerStartupTest, NoDataFileLeavesAnEmptyViewer) {
  // The result tells how the start went: 0 for a viewer without data, 1 for an opened file, and -1
  // for a batch run, with or without a file.
  EXPECT_EQ(ViewerStartup(""), 0);
  EXPECT_EQ(window_.placements, 1);
  // gProgramFolder ends in a slash and current_path() does not, hence the one added here.
  EXPECT_EQ(fs::current_path().string() + "/", Session().gProgramFolder);
  Restart();
  EXPECT_EQ(ViewerStartup("-batch"), -1);
}

TEST_F(ViewerStartupTest, TheEngineListingOpensWithItsAutoplot) {
  const std::string out = Fixture("engine/rc_lowpass.OUT", "rc_lowpass.OUT");
  // The returned path is not needed: only the listing is named on the command line, and the binary
  // data beside it is found by its base name.
  Fixture("engine/rc_lowpass.RAW", "rc_lowpass.RAW");
  EXPECT_EQ(ViewerStartup("-qvs \"" + out + "\""), 1);
  EXPECT_EQ(Data().gCurrentAnalysis, kAnalysisTransient);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)", "V(IN)"}));
  EXPECT_EQ(Plots().gGraphInfo.plotCount, 1);
  EXPECT_EQ(Plots().gPlotScreen.plotScreenReady, 1);
  EXPECT_DOUBLE_EQ(Plots().gGraphInfo.bottomAxis.high, 0.005);
  EXPECT_EQ(Plots().gGraphInfo.bottomAxis.divisions, 5);
  EXPECT_EQ(Plots().gGraphInfo.captions[0], "RC Low-pass Filter");
  EXPECT_EQ(window_.captions.back(), "Orlenta - rc_lowpass.OUT");
  // The autoplot settles which analysis to show, so the user is not asked to choose one.
  EXPECT_TRUE(selection_.analysisChoices.empty());

  const ViewStatusInfo status = FillViewStatusDialog();
  EXPECT_EQ(status.warningLines, 1);
  EXPECT_EQ(status.traces, 2);
  EXPECT_GT(status.saveVectors[1], 0);  // transient vectors of the binary data
  // Index 1 is the transient analysis, so the longest trace has as many points as the transient
  // data.
  EXPECT_EQ(status.longestTrace, status.points[1]);

  // A batch run reads the file, runs its directives and ends.
  ViewerShutdown();
  Restart();
  EXPECT_EQ(ViewerStartup("-batch \"" + out + "\""), -1);
  // The data is still in the store after the start returned -1, so that result does not mean that
  // reading failed.
  EXPECT_GT(Data().gDataClasses[kSimulationDataClass].vectorCount, 0);
}

// With Auto Recall Last on, the last session's format is laid over the
// file's own autoplot, without a word.
TEST_F(ViewerStartupTest, AutoRecallLastLaysTheLastSessionOverTheAutoplot) {
  const std::string out = Fixture("engine/rc_lowpass.OUT", "rc_lowpass.OUT");
  Fixture("engine/rc_lowpass.RAW", "rc_lowpass.RAW");
  ASSERT_EQ(ViewerStartup("-qvs \"" + out + "\""), 1);
  // Both starts give the same two traces. The changed caption is what tells the recalled format
  // from the file's plain autoplot.
  std::snprintf(Plots().gPlots[0].leftAxis.caption.text, 64, "Filter response");
  // Saved while the plots still exist, since the shutdown and Restart() below do away with them.
  ASSERT_EQ(SaveLastSessionFormat(), 1);
  ViewerShutdown();
  Restart();
  // Set after Restart(), because a value set before it would vanish with the old state.
  Session().gAutoRecallFormat = 1;
  boxes_->Clear();
  EXPECT_EQ(ViewerStartup("-qvs \"" + out + "\""), 1);
  EXPECT_TRUE(boxes_->Shown().empty()) << boxes_->LastText();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)", "V(IN)"}));
  EXPECT_EQ(Plots().gPlotScreen.plotScreenReady, 1);
  EXPECT_STREQ(Plots().gPlots[0].leftAxis.caption.text, "Filter response");
}

TEST_F(ViewerStartupTest, SecondFileAddedOrRefused) {
  const std::string out = Fixture("engine/rc_lowpass.OUT", "rc_lowpass.OUT");
  Fixture("engine/rc_lowpass.RAW", "rc_lowpass.RAW");
  const std::string csv = Fixture("viewer/text/titled.csv", "titled.csv");
  ASSERT_EQ(ViewerStartup("\"" + out + "\""), 1);
  // "Do you want to clear plot?" No: the new data joins the old.
  boxes_->QueueAnswer(BoxAnswer::No);
  // The result is 1 when the file joins the old data and 2 when the old data is cleared for it, as
  // further down. This call also announces the end of reading, which plain OpenDataFile() does
  // not.
  EXPECT_EQ(OpenDataFileAndReport(csv, kKindFromExtension, false), 1);
  EXPECT_EQ(boxes_->Shown()[0].text, "Do you want to clear plot?");
  EXPECT_EQ(boxes_->LastText(), "Finished reading file:\n" + csv);
  // Still the two traces of the listing: data that joins is loaded but not plotted.
  EXPECT_EQ(Plots().gTraceCount, 2);
  EXPECT_EQ(Data().gDataFileKind, kKindListing);  // the first file's kind stays

  // With the table of data source files full, a file that would join the
  // old data is refused.
  Data().gProbeSourceCount = kMaxProbeSources;
  boxes_->Clear();
  boxes_->QueueAnswer(BoxAnswer::No);
  EXPECT_EQ(OpenDataFile(csv, kKindFromExtension, false), 0);
  EXPECT_NE(boxes_->LastText().find("Clear the old data to open it."), std::string::npos);
  EXPECT_EQ(Data().gProbeSourceCount, kMaxProbeSources);
  // Clearing the old data empties the table, and the file opens.
  boxes_->Clear();
  boxes_->QueueAnswer(BoxAnswer::Yes);
  // Two questions come in turn: the first Yes clears the plot, the second the old data.
  boxes_->QueueAnswer(BoxAnswer::Yes);
  EXPECT_EQ(OpenDataFile(csv, kKindFromExtension, false), 2);
  EXPECT_EQ(Data().gProbeSourceCount, 1);
  EXPECT_GT(Plots().gTraceCount, 0);
}

// Another data file opened over the old one, with the plots and the old
// data cleared: what lasts as long as the program (settings, start-up
// facts, recent files) stays; the data store and the plots hold the new
// file alone.
TEST_F(ViewerStartupTest, AnotherFileKeepsTheSessionAndReplacesDataAndPlots) {
  const std::string out = Fixture("engine/rc_lowpass.OUT", "rc_lowpass.OUT");
  Fixture("engine/rc_lowpass.RAW", "rc_lowpass.RAW");
  const std::string csv = Fixture("viewer/text/titled.csv", "titled.csv");
  ASSERT_EQ(ViewerStartup("-qvs \"" + out + "\""), 1);
  ASSERT_EQ(Labels(), (std::vector<std::string>{"V(OUT)", "V(IN)"}));
  ASSERT_NE(FindDataVector("V(OUT)", kSimulationDataClass, -1, -1, -1, 0), nullptr);
  ASSERT_FALSE(Data().gListingInfo.title.empty());
  // Settings changed while the first file is open.
  Session().gCalculatorCommand = "galculator";
  // Auto Close is on after a start, as MenuStatesFollowTheData shows, so 0 is a changed value that
  // a reset would undo.
  Session().gAutoCloseOption = 0;
  Session().gViewerConfig.displayMode = 2;
  Session().gViewerConfig.lastUserExpressions = {"V(OUT)*2"};
  Session().gComplexPartFlags[3] = 1;
  AddRecentFile("/data/earlier.out");
  // Copies, not references, so the later comparison is with the values from before the second
  // file.
  const std::string programFolder = Session().gProgramFolder;
  const std::string iniPath = Session().gSuiteIniPath;

  boxes_->QueueAnswer(BoxAnswer::Yes);  // "Do you want to clear plot?"
  boxes_->QueueAnswer(BoxAnswer::Yes);  // "Clear old data?"
  ASSERT_EQ(OpenDataFile(csv, kKindFromExtension, false), 2);
  // Must hold before Shown()[1] is read. It also proves that neither the start nor the opening
  // showed a further box.
  ASSERT_EQ(boxes_->Shown().size(), 2u) << boxes_->LastText();
  EXPECT_EQ(boxes_->Shown()[1].text, "Clear old data?");

  // The session stays.
  EXPECT_TRUE(Session().gStartedBySuite);
  EXPECT_EQ(Session().gProgramFolder, programFolder);
  EXPECT_EQ(Session().gSuiteIniPath, iniPath);
  EXPECT_EQ(Session().gCalculatorCommand, "galculator");
  EXPECT_EQ(Session().gAutoCloseOption, 0);
  EXPECT_EQ(Session().gViewerConfig.displayMode, 2);
  EXPECT_EQ(Session().gViewerConfig.lastUserExpressions, (std::vector<std::string>{"V(OUT)*2"}));
  EXPECT_EQ(Session().gComplexPartFlags[3], 1);
  // Still first in the list although another file was opened since: OpenDataFile() itself does not
  // add to the recent files.
  EXPECT_EQ(GetRecentFile(0), "/data/earlier.out");
  EXPECT_EQ(window_.captions.back(), "Orlenta - titled.csv");

  // The data store holds the table file alone: the listing's vectors, its
  // texts and its data file entry are gone.
  EXPECT_EQ(Data().gDataFileName, csv);
  EXPECT_EQ(Data().gDataFileKind, kKindText);
  // The table's vectors go into the listing class, so the simulation class must be empty after the
  // clearing.
  EXPECT_EQ(Data().gDataClasses[kSimulationDataClass].vectorCount, 0);
  EXPECT_EQ(FindDataVector("V(OUT)", -1, -1, -1, -1, 0), nullptr);
  EXPECT_NE(FindDataVector("Gain", kListingDataClass, -1, -1, -1, 0), nullptr);
  EXPECT_EQ(Data().gProbeSourceCount, 1);
  EXPECT_TRUE(Data().gListingInfo.title.empty());
  EXPECT_EQ(Data().gCurrentRunIndex, -1);

  // The plots show the new file's trace only.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Gain"}));
  ASSERT_EQ(Plots().gTraceCount, 1);
  EXPECT_EQ(Plots().gTraces[0]->yVector->dataClass, kListingDataClass);
  EXPECT_EQ(Plots().gGraphInfo.plotCount, 1);
  EXPECT_EQ(Plots().gGraphInfo.captions[0], "");  // the listing's title went with it
}

TEST_F(ViewerStartupTest, MenuStatesFollowTheData) {
  ASSERT_EQ(ViewerStartup(""), 0);
  // The plus turns the command ids into plain ints, so that they share one list with the number
  // 265.
  for (int id : {+kCmdAutoPlot, +kCmdProbe, +kCmdTabulate, +kCmdRecallFormat, 265})
    EXPECT_FALSE(ViewerMenuItemState(id).enabled) << id;
  EXPECT_TRUE(ViewerMenuItemState(kCmdOpen).enabled);
  EXPECT_TRUE(ViewerMenuItemState(kCmdJpeg).enabled);  // pictures of the screen stay
  EXPECT_FALSE(ViewerMenuItemState(kCmdPrint).enabled);
  EXPECT_TRUE(ViewerMenuItemState(kCmdAutoClose).checked);
  EXPECT_TRUE(ViewerMenuItemState(kCmdBlackBackground).checked);

  // Label modes toggle; another label mode takes over.
  ToggleMouseMode(MouseModeOfCommand(kCmdAddLabel));
  EXPECT_TRUE(ViewerMenuItemState(kCmdAddLabel).checked);
  ToggleMouseMode(MouseModeOfCommand(kCmdAddLabel));
  EXPECT_EQ(Plots().gPlotScreen.mouseMode, kMouseIdle);
  ToggleMouseMode(MouseModeOfCommand(kCmdMoveLabel));
  ToggleMouseMode(MouseModeOfCommand(kCmdAddLabel));
  EXPECT_EQ(Plots().gPlotScreen.mouseMode, kMouseAddLabel);
  // True means there was a mode to leave, so the second call, already idle, gives false.
  EXPECT_TRUE(LeaveMouseMode());
  EXPECT_FALSE(LeaveMouseMode());

  // Quitting needs both a nonzero message and Auto Close switched on. The three calls cover both
  // on, the message at 0, and the option at 0.
  EXPECT_TRUE(QuitOnSimulationMessage(1));
  EXPECT_FALSE(QuitOnSimulationMessage(0));
  Session().gAutoCloseOption = 0;
  EXPECT_FALSE(QuitOnSimulationMessage(1));
}

TEST_F(ViewerStartupTest, ProbeAsksAndLaysOutWhatWasPicked) {
  const std::string out = Fixture("engine/rc_lowpass.OUT", "rc_lowpass.OUT");
  Fixture("engine/rc_lowpass.RAW", "rc_lowpass.RAW");
  ASSERT_EQ(ViewerStartup("\"" + out + "\""), 1);
  // Plays the user in the dialog that ProbeCommand() opens: picks one current and returns true to
  // accept.
  selection_.onPlotVariables = [](PlotVariablesDialog& d) {
    testing::SelectEntries(d, {"I(V1)"});
    return true;
  };
  boxes_->QueueAnswer(BoxAnswer::Yes);
  ProbeCommand();
  ASSERT_FALSE(boxes_->Shown().empty());
  EXPECT_EQ(boxes_->Shown()[0].caption, "PROBE");
  EXPECT_EQ(boxes_->Shown()[0].text, " Clear current plot data? ");
  EXPECT_EQ(Labels(), (std::vector<std::string>{"I(V1)"}));
  EXPECT_EQ(Plots().gGraphInfo.plotCount, 1);
  // Probing marks the file's autoplot as used up. AutoplotCommand() below clears the mark and
  // brings back the two voltage traces in place of the probed one.
  EXPECT_TRUE(Data().gActiveAutoplotUsedUp);
  // Auto Plot commits the set-up anew and plots what it asks for.
  AutoplotCommand();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)", "V(IN)"}));
  EXPECT_FALSE(Data().gActiveAutoplotUsedUp);
}

TEST_F(ViewerStartupTest, CalculatorAndManualStartWithArgumentLists) {
  ScopedRecordingStarter starter;
  Session().gProgramFolder = "/opt/quorvane/";
  // The command is split at blanks into an argument list, so one string becomes three arguments.
  Session().gCalculatorCommand = "galculator --mode basic";
  CalculatorCommand();
  ASSERT_EQ(starter->Calls().size(), 1u);
  EXPECT_EQ(starter->Calls()[0].argv, (std::vector<std::string>{"galculator", "--mode", "basic"}));

  // The quotes are removed from the argument list but stay in the failure message checked below.
  Session().gViewerConfig.pdfViewCommand = "\"evince\"";
  ShowHelpManual(kCmdHelp);
  ASSERT_EQ(starter->Calls().size(), 2u);
  EXPECT_EQ(starter->Calls()[1].argv, (std::vector<std::string>{"evince", "/opt/quorvane/HelpOrlenta.pdf"}));
  // A PDF viewer that does not start: the desktop opens the manual.
  starter->SetAnswer(false, 2);
  ShowHelpManual(kCmdHelp);
  EXPECT_NE(boxes_->Shown().at(0).text.find("PDF view command failed:\n\"evince\" /opt/quorvane/HelpOrlenta.pdf"),
            std::string::npos);
  EXPECT_EQ(boxes_->LastText(),
            "Command: /opt/quorvane/HelpOrlenta.pdf failed.\n\nPDF Adobe Reader must be installed to access help "
            "manuals");
  // The failing help command made two attempts, the PDF viewer and then the desktop, which takes
  // the calls from 2 to 4. Each failure has its own box: the first is at index 0, the second is
  // the last text.
  ASSERT_EQ(starter->Calls().size(), 4u);
  EXPECT_EQ(starter->Calls()[3].argv.back(), "/opt/quorvane/HelpOrlenta.pdf");
  CalculatorCommand();
  // rfind with position 0 tests only how the text begins, so whatever follows the error code is
  // left open.
  EXPECT_EQ(boxes_->LastText().rfind("Run galculator --mode basic failed; error code 2", 0), 0u) << boxes_->LastText();
}

TEST_F(ViewerStartupTest, MissingCalculatorNamesTheSetting) {
  std::filesystem::path bin = dir_ / "bin";
  std::filesystem::create_directories(bin);
  const char* oldPath = std::getenv("PATH");
  // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
  const std::string savedPath = oldPath ? oldPath : "";
  ::setenv("PATH", bin.c_str(), 1);
  // PATH now holds just the empty bin folder, so neither CALC nor a desktop calculator can be
  // found.
  Session().gCalculatorCommand = "CALC";
  CalculatorCommand();
  EXPECT_EQ(boxes_->LastText(),
            "Run CALC failed; error code 2\n\nNo such program is installed. Set CalculatorCommand in the [Quorvane] "
            "section of QUORVANE.INI to a calculator.");
  // One of the desktop calculators stands for the Windows one.
  {
    // The inner block closes the stream, so the script is fully written before it is looked up.
    std::ofstream script(bin / "xcalc");
    script << "#!/bin/sh\n";
  }
  // A newly written file has no execute permission, and a program search passes over files that
  // cannot be run.
  std::filesystem::permissions(bin / "xcalc", std::filesystem::perms::owner_all);
  // Installed only now: the failure above had to come from a real attempt, while this start is
  // merely recorded. The recorded argument is the full path of the calculator found, not the
  // configured name.
  ScopedRecordingStarter starter;
  CalculatorCommand();
  ASSERT_EQ(starter->Calls().size(), 1u);
  EXPECT_EQ(starter->Calls()[0].argv, (std::vector<std::string>{(bin / "xcalc").string()}));
  ::setenv("PATH", savedPath.c_str(), 1);
}

TEST_F(ViewerStartupTest, DebugLogHeader) {
  // The slash is needed because file names are appended straight to the program folder.
  Session().gProgramFolder = dir_.string() + "/";
  Session().gViewerConfig.debugLogOption = 3;
  WriteDebugLogHeader();
  std::ifstream log(dir_ / kDebugLogName);
  std::string first, second;
  std::getline(log, first);
  std::getline(log, second);
  EXPECT_EQ(first, "Orlenta 8.78  Win32");
  EXPECT_EQ(second, "DEBUG LOG OPTION=3");
  // This folder does not exist, so the log cannot be created, and the option drops from 3 to 0,
  // which turns logging off.
  Session().gProgramFolder = (dir_ / "missing").string() + "/";
  WriteDebugLogHeader();
  EXPECT_EQ(Session().gViewerConfig.debugLogOption, 0);
}

}  // namespace
}  // namespace qv::viewer
