/*
 * Checks the commands that run the engine, show its results and open manuals, mail and side files.
 * FakeHost stands in for the editor's windows and the fixture's recording starter for the system,
 * so the tests see which documents were opened and saved and which command lines would have run. A
 * run goes through them in order: the circuit is opened and saved, then the engine starts, and a
 * refusal at either of the first two steps stops it. The engine, programs and circuit come from
 * the global gEditorState.
 */
#include "texteditor/tool_commands.h"

#include "texteditor/suite_settings.h"
#include "tests/texteditor/editor_fixture.h"

namespace {

using namespace qv::texteditor;
using Args = std::vector<std::string>;

// The framework side as the commands see it: which documents were opened and
// saved, with scripted failures.
class FakeHost : public EditorHost {
 public:
  bool OpenDocument(const std::string& path) override {
    // The path is recorded before the scripted answer is given, so a refused open is still listed.
    opened.push_back(path);
    return openWorks;
  }
  bool SaveDocumentIfModified(const std::string& path) override {
    saved.push_back(path);
    return saveWorks;
  }
  std::vector<std::string> opened, saved;
  bool openWorks = true;
  bool saveWorks = true;
};

class ToolCommands : public qvtest::EditorFixture {
 protected:
  // Gives the arguments of one start with the recorded program name in place of argv[0], which
  // keeps the spelling of the command. Asking for a start that never happened throws from at().
  Args Started(std::size_t i) {
    Args argv = starts_->Calls().at(i).argv;
    argv[0] = starts_->Calls().at(i).program;
    return argv;
  }
  FakeHost host_;
};

TEST_F(ToolCommands, RunStartsTheEngineOnTheSavedCircuit) {
  const std::string circuit = UseCircuit("Amp.CIR");
  ASSERT_TRUE(RunSimulation(host_));
  EXPECT_EQ(host_.opened, Args{circuit});
  EXPECT_EQ(host_.saved, Args{circuit});
  EXPECT_EQ(broadcasts_, Args{"QVM_SIMULATION:1"});
  ASSERT_EQ(starts_->Calls().size(), 1u);
  EXPECT_EQ(Started(0), (Args{"qvxspice", circuit, "-QVS"}));
  EXPECT_EQ(starts_->Calls()[0].options.workingDir, temp_.path() + "/");
  EXPECT_TRUE(messages_->Shown().empty());
}

TEST_F(ToolCommands, NothingRunsWhenTheCircuitCannotBeOpenedOrSaved) {
  UseCircuit("a.cir");
  host_.openWorks = false;
  EXPECT_FALSE(RunSimulation(host_));
  host_.openWorks = true;
  host_.saveWorks = false;
  EXPECT_FALSE(RunSimulation(host_));
  EXPECT_FALSE(WriteFlattenedNetlist(host_));
  EXPECT_TRUE(starts_->Calls().empty());
  // The simulation message is not sent either when the circuit could not be opened or saved.
  EXPECT_TRUE(broadcasts_.empty());
}

TEST_F(ToolCommands, CircuitCommandsNeedACircuit) {
  gEditorState.suiteMode = 1;
  EXPECT_FALSE(RunSimulation(host_));
  EXPECT_FALSE(PlotOutputData());
  EXPECT_FALSE(BrowseOutputFile());
  EXPECT_FALSE(OpenCommandsSideFile(host_, ".mis"));
  EXPECT_FALSE(WriteFlattenedNetlist(host_));
  EXPECT_TRUE(starts_->Calls().empty());
  EXPECT_TRUE(host_.opened.empty());
}

TEST_F(ToolCommands, NonDefaultEngineFromTheIniAsksOnceBeforeTheFirstRun) {
  const std::string circuit = UseCircuit("a.cir");
  gEditorState.configPath = temp_.Write("QUORVANE.INI", "[Quorvane]\nSimulatorOption=3\nSimulationCommand=myspice -b\n");
  ReadEditorSettings();
  // After Cancel the flag stays set, so the next run asks again; the run that goes ahead clears
  // it.
  messages_->QueueAnswer(qv::BoxAnswer::Cancel);
  EXPECT_FALSE(RunSimulation(host_));
  EXPECT_EQ(messages_->LastText(), "Simulator selected is Other\nDo you want to run simulation?");
  EXPECT_EQ(messages_->Shown().back().caption, "Quorvane Schematic - Warning");
  EXPECT_TRUE(starts_->Calls().empty());
  EXPECT_EQ(gEditorState.askBeforeFirstRun, 1);

  // OK runs; engine 3 gets the file alone, and no viewer without an output.
  RunSimulation(host_);
  ASSERT_EQ(starts_->Calls().size(), 1u);
  EXPECT_EQ(Started(0), (Args{"myspice", "-b", circuit}));
  EXPECT_EQ(gEditorState.askBeforeFirstRun, 0);
  messages_->Clear();

  // With an output file (written in lower case beside it) the viewer follows.
  const std::string output = temp_.Write("A.OUT", "listing");
  RunSimulation(host_);
  EXPECT_TRUE(messages_->Shown().empty());  // no second question
  // One start from the first run, then the engine and the viewer from this one, so the viewer is
  // at index 2.
  ASSERT_EQ(starts_->Calls().size(), 3u);
  EXPECT_EQ(Started(2), (Args{"mirvo32", output}));
}

TEST_F(ToolCommands, EngineMenuCommands) {
  const std::string circuit = UseCircuit("a.cir");
  gEditorState.ltspiceProgram = "/opt/lt/scad3";
  gEditorState.ltspiceBatchMode = 1;
  SelectEngine(kEngineLtspice);
  // An engine picked in the menu is the user's own choice and brings no question, unlike one read
  // from the INI file.
  EXPECT_EQ(gEditorState.askBeforeFirstRun, 0);
  RunSimulation(host_);
  SelectEngine(kEngineXspice);
  RunSimulation(host_);
  SelectEngine(kEngineSuite);
  RunSimulation(host_);
  ASSERT_EQ(starts_->Calls().size(), 3u);
  // The engine's switches come before the circuit. The other two choices both start the adapter,
  // qvxspice.
  EXPECT_EQ(starts_->Calls()[0].argv, (Args{"/opt/lt/scad3", "-ascii", "-b", circuit, "-QVS"}));
  EXPECT_EQ(Started(1), (Args{"qvxspice", circuit, "-QVS"}));
  EXPECT_EQ(Started(2), (Args{"qvxspice", circuit, "-QVS"}));
  EXPECT_TRUE(messages_->Shown().empty());
}

TEST_F(ToolCommands, PlotBrowseAndToolsStartTheirPrograms) {
  UseCircuit("amp.cir");
  gEditorState.fileBrowserCommand = "falbrune.exe";
  gEditorState.calculatorCommand = "mycalc --small";
  PlotOutputData();
  BrowseOutputFile();
  StartModelLibraryDatabase();
  StartCalculator();
  // The blank in the path must not split it: it arrives as one argument, while "mycalc --small"
  // above is split into program and switch.
  ShowModelFile("/models/op amp.lib");
  ASSERT_EQ(starts_->Calls().size(), 5u);
  EXPECT_EQ(Started(0), (Args{"mirvo32", temp_ / "amp.out"}));
  EXPECT_EQ(Started(1), (Args{"falbrune", temp_ / "amp.out"}));
  EXPECT_EQ(Started(2), (Args{"quintabe"}));
  EXPECT_EQ(Started(3), (Args{"mycalc", "--small"}));
  EXPECT_EQ(Started(4), (Args{"falbrune", "/models/op amp.lib"}));
}

TEST_F(ToolCommands, FailedStartSaysWhichCommand) {
  UseCircuit("amp.cir");
  starts_->SetAnswer(false);
  EXPECT_FALSE(PlotOutputData());
  EXPECT_EQ(messages_->LastText(), "Command: mirvo32d.exe \"" + (temp_ / "amp.out") + "\" failed.\nError code 2");
  EXPECT_EQ(messages_->Shown().back().caption, "Quorvane Editor - Error");
}

TEST_F(ToolCommands, SideFilesAreCreatedAndOpened) {
  UseCircuit("amp.cir");
  // The existing file differs from the circuit's name in case. It must be opened as it is, not
  // joined by a new amp.alt, while the absent .mis file is created.
  temp_.Write("AMP.ALT", "existing");
  EXPECT_TRUE(OpenCommandsSideFile(host_, ".mis"));
  EXPECT_TRUE(OpenCommandsSideFile(host_, ".alt"));
  EXPECT_EQ(host_.opened, (Args{temp_ / "amp.mis", temp_ / "AMP.ALT"}));
  EXPECT_TRUE(std::filesystem::is_regular_file(temp_ / "amp.mis"));
  EXPECT_EQ(temp_.Read("AMP.ALT"), "existing");

  host_.opened.clear();
  // Unlike the side files, a missing .cmd file is not created; the user is sent to the Setup menu.
  EXPECT_FALSE(BrowseSetupCommandsFile(host_));
  EXPECT_EQ(messages_->LastText(), (temp_ / "amp.cmd") + " not found.\n\nSpecify Setup menu options first.");
  temp_.Write("amp.cmd", ".tran 1n 1u");
  EXPECT_TRUE(BrowseSetupCommandsFile(host_));
  EXPECT_EQ(host_.opened, Args{temp_ / "amp.cmd"});
}

TEST_F(ToolCommands, FlatNetlistRunsInTheProjectFolder) {
  const std::string circuit = UseCircuit("amp.cir");
  // The suite has no utility of its own: without one named nothing starts.
  gEditorState.flatNetlistProgram.clear();
  EXPECT_FALSE(WriteFlattenedNetlist(host_));
  EXPECT_TRUE(starts_->Calls().empty());
  // The missing utility is noticed before the circuit is saved.
  EXPECT_TRUE(host_.saved.empty());
  gEditorState.flatNetlistProgram = "gostrel.exe";
  WriteFlattenedNetlist(host_);
  EXPECT_EQ(host_.saved, Args{circuit});
  ASSERT_EQ(starts_->Calls().size(), 1u);
  EXPECT_EQ(starts_->Calls()[0].argv, (Args{"gostrel.exe", circuit}));
  EXPECT_EQ(starts_->Calls()[0].options.workingDir, temp_.path() + "/");
}

TEST_F(ToolCommands, HelpManualsAndSupportPage) {
  gEditorState.programFolder = temp_.path() + "/";
  // Manual 3 is SimRef.pdf in the program folder. A missing file is reported without starting
  // anything, and 5 is outside the known manuals.
  EXPECT_FALSE(OpenHelpManual(3));
  EXPECT_EQ(messages_->LastText(), "Command: " + (temp_ / "SimRef.pdf") +
                                       " failed.\n\nAdobe Reader must be installed to access online manuals");
  EXPECT_FALSE(OpenHelpManual(5));
  EXPECT_EQ(messages_->LastText(), "Invalid help manual option");
  EXPECT_FALSE(OpenSupportServices());
  EXPECT_EQ(messages_->LastText(), "Command failed.\n\nCannot open " + (temp_ / "support.htm"));
  EXPECT_TRUE(starts_->Calls().empty());

  // The lower-case name on disk must satisfy the request for SimRef.pdf.
  const std::string manual = temp_.Write("simref.pdf", "%PDF");
  EXPECT_TRUE(OpenHelpManual(3));
  ASSERT_EQ(starts_->Calls().size(), 1u);
  // Only the last argument is compared, so the test does not depend on which program opens the
  // file.
  EXPECT_EQ(starts_->Calls()[0].argv.back(), manual);
}

TEST_F(ToolCommands, SupportMailLinkIsPercentEncoded) {
  gEditorState.supportAddress = "support@example.org";
  EXPECT_TRUE(SendSupportRequestMail());
  ASSERT_EQ(starts_->Calls().size(), 1u);
  // rfind with position 0 tests for a prefix: the blanks of the subject must be %20, and the body
  // after it is left unchecked.
  EXPECT_EQ(starts_->Calls()[0].argv.back().rfind("mailto:support@example.org?subject=Quorvane%20Support%20Request&body=", 0),
            0u);
  // If no mail program starts, the message gives the address so the user can write by hand.
  starts_->SetAnswer(false);
  EXPECT_FALSE(SendSupportRequestMail());
  EXPECT_EQ(messages_->LastText(),
            "Error opening system e-mail client program.\n\nPlease e-mail the message manually to\n\nsupport@example.org");
}

}  // namespace
