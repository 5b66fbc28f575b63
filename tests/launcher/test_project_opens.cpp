/*
 * Checks which program each way of opening a project starts, with what arguments, and what it
 * leaves in gLauncherState. A scripted chooser stands in for the file dialog, and the fixture
 * records program starts and message boxes instead of showing them. A test queues the chooser's
 * answer, calls the open function, and then compares Started(), the boxes and the state. The
 * file's extension, the work type and the maximise setting together decide the command line.
 */
#include "launcher/project_opens.h"

#include "launcher/file_chooser.h"
#include "launcher/launcher_ids.h"
#include "launcher/launcher_settings.h"
#include "launcher/program_starts.h"
#include "tests/launcher/launcher_fixture.h"

namespace {

using namespace qv::launcher;
using qvtest::Args;

class ProjectOpens : public qvtest::LauncherFixture {
 protected:
  // Answers are queued before the call that uses them, and the requests it received pile up in
  // Requests() in call order.
  ScriptedFileChooser chooser_;
};

TEST_F(ProjectOpens, NewProjectStartsTheEditorOfTheChosenKind) {
  const std::string w = temp_.path() + "/w";
  temp_.Write("w/existing.cir", "");
  // One round of New Project: the work type before, the name picked in the dialog, and the start,
  // work type and default extension expected from it.
  struct Case {
    int workType;
    std::string chosen;
    Args started;
    int workTypeAfter;
    const char* defaultExtension;
  };
  // A name without an extension gets that of the work type, so "amp" becomes "amp.sch" and "net"
  // becomes "net.cir". An extension that is already there is kept and wins over the work type:
  // "amp.sch" picked under kWorkCircuit starts the schematic editor and switches the type to
  // kWorkSchematic.
  const Case cases[] = {
      {kWorkSchematic, w + "/amp", {"galder32", "-qvs", "-showMax", w + "/amp.sch"}, kWorkSchematic, "sch"},
      {kWorkSchematic, w + "/top.HSC", {"galder32", "-qvs", "-showMax", w + "/top.HSC"}, kWorkSchematic, "sch"},
      {kWorkCircuit, w + "/net", {"pelrot32", "-qvs", "-showmax", w + "/net.cir"}, kWorkCircuit, "cir"},
      {kWorkCircuit, w + "/amp.sch", {"galder32", "-qvs", "-showMax", w + "/amp.sch"}, kWorkSchematic, "cir"},
      {kWorkSchematic, w + "/existing.cir", {"pelrot32", "-qvs", "-showmax", w + "/existing.cir"}, kWorkCircuit,
       "sch"},
  };
  for (const Case& c : cases) {
    // Earlier starts are dropped, so that Calls()[0] below is the start of this round.
    starts_->Clear();
    gLauncherState.workType = c.workType;
    // The old title is planted to show that a new project clears it.
    gLauncherState.lastTitle = "old title";
    gLauncherState.projectFolder = w;
    chooser_.QueueChoice(c.chosen);
    EXPECT_EQ(NewProject(chooser_), 1) << c.chosen;
    EXPECT_EQ(Started(), std::vector<Args>{c.started});
    EXPECT_EQ(starts_->Calls()[0].options.workingDir, w + "/");
    EXPECT_EQ(gLauncherState.lastFile, c.started.back());
    EXPECT_EQ(gLauncherState.lastPath, w + "/");
    EXPECT_EQ(gLauncherState.lastTitle, "");
    EXPECT_EQ(gLauncherState.workType, c.workTypeAfter);
    // The work type that follows from the file is also written to the configuration, not just held
    // in memory.
    EXPECT_EQ(IniValue("JobStatus", "WorkType"), std::to_string(c.workTypeAfter));
    // The requests are not cleared between rounds, so the newest one is at the back.
    const OpenFileRequest& r = chooser_.Requests().back();
    EXPECT_EQ(r.title, "Open New Project");
    // From the second round on lastPath is the same folder with a slash at its end; the value
    // without the slash shows that projectFolder is the one used.
    EXPECT_EQ(r.initialFolder, w);
    EXPECT_FALSE(r.fileMustExist);
    // The default extension follows the work type before the choice, so it can differ from the
    // extension of the file picked.
    EXPECT_EQ(r.defaultExtension, c.defaultExtension);
  }
  EXPECT_EQ(chooser_.Requests()[0].filters.size(), 2u);
  // Request 2 is the first one made under kWorkCircuit, and its third filter covers both kinds of
  // file.
  EXPECT_EQ(chooser_.Requests()[2].filters[2].patterns, "*.cir;*.sch");
}

TEST_F(ProjectOpens, NewProjectCancelAndDialogFailure) {
  chooser_.QueueCancel();
  // A cancel gives 0 and is silent: no start and no box.
  EXPECT_EQ(NewProject(chooser_), 0);
  EXPECT_TRUE(Started().empty());
  EXPECT_TRUE(boxes_->Shown().empty());

  gLauncherState.workType = kWorkCircuit;
  chooser_.QueueFailure(0x3002);
  // A dialog that fails does not stop New Project. The error is shown, then the editor of the work
  // type is started without a file, and the result is 1 as for a normal start.
  EXPECT_EQ(NewProject(chooser_), 1);
  EXPECT_EQ(boxes_->LastText(), "Open error:\nGetOpenFileName error 0x3002");
  EXPECT_EQ(boxes_->Shown().back().caption, "Error Quorvane");
  EXPECT_EQ(Started(), (std::vector<Args>{{"pelrot32", "-qvs", "-showmax"}}));
}

// StartMaximizedSchematic decides the schematic editor's "-showMax" on the
// starts that ask it; the example starts and a failed New Circuit dialog
// start it maximised whatever the setting; a configured program of another
// maker gets no switch it would not know.
TEST_F(ProjectOpens, MaximisedStartsTellTheProgram) {
  // With the setting at 0 the first two starts below lose "-showMax", while the example and the
  // failed dialog keep it.
  gLauncherState.startMaximizedSchematic = 0;
  gLauncherState.workType = kWorkSchematic;
  gLauncherState.examplesPath = "/ex";
  chooser_.QueueChoice("/w/amp.sch");
  EXPECT_EQ(OpenSavedSchematic(chooser_), 1);
  gLauncherState.lastFile = "/w/amp.sch";
  EXPECT_EQ(OpenLastProject(), 1);
  chooser_.QueueChoice("/ex/rc.sch");
  EXPECT_EQ(OpenExample(chooser_), 1);
  chooser_.QueueFailure(0x3002);
  EXPECT_EQ(NewProject(chooser_), 1);
  gLauncherState.startMaximizedSchematic = 1;
  // The setting is back at 1 here, so the missing switch in the last start can only come from the
  // program's name.
  gLauncherState.schematicProgram = "/opt/other/schem.exe";
  chooser_.QueueChoice("/w/amp.sch");
  EXPECT_EQ(OpenSavedSchematic(chooser_), 1);
  EXPECT_EQ(Started(), (std::vector<Args>{{"galder32", "-qvs", "/w/amp.sch"},
                                          {"galder32", "-qvs", "/w/amp.sch"},
                                          {"galder32", "-qvs", "-showMax", "/ex/rc.sch"},
                                          {"galder32", "-qvs", "-showMax"},
                                          {"schem.exe", "-qvs", "/w/amp.sch"}}));
}

TEST_F(ProjectOpens, LastProjectAsSpiceTextOpensTheSchematicsNetlist) {
  // Only this schematic exists on disk; the paths under /w/gone do not.
  const std::string sch = temp_.Write("w/Amp.sch", "");
  struct Case {
    int workType;
    std::string lastFile;
    Args started;
  };
  // Under kWorkCircuit a schematic's extension is replaced by ".CIR" when no netlist is found, so
  // "top.hsc" becomes "top.CIR". A file that is not a schematic, such as "net.ckt", is opened
  // under its own name.
  const Case cases[] = {
      {kWorkSchematic, sch, {"galder32", "-qvs", "-showMax", sch}},
      {kWorkCircuit, "/w/gone/Amp.sch", {"pelrot32", "-qvs", "-showmax", "/w/gone/Amp.CIR"}},
      {kWorkCircuit, "/w/gone/top.hsc", {"pelrot32", "-qvs", "-showmax", "/w/gone/top.CIR"}},
      {kWorkCircuit, "/w/gone/net.ckt", {"pelrot32", "-qvs", "-showmax", "/w/gone/net.ckt"}},
  };
  for (const Case& c : cases) {
    starts_->Clear();
    gLauncherState.workType = c.workType;
    gLauncherState.lastFile = c.lastFile;
    EXPECT_EQ(OpenLastProject(), 1);
    EXPECT_EQ(Started(), std::vector<Args>{c.started}) << c.lastFile;
  }
  // A netlist the engine wrote in lower case is the one opened.
  const std::string netlist = temp_.Write("w/amp.cir", "");
  starts_->Clear();
  // The work type is still kWorkCircuit from the last round of the loop. "Amp.sch" now leads to
  // "amp.cir", so the search ignores case in the name as well as in the extension.
  gLauncherState.lastFile = sch;
  gLauncherState.lastPath = temp_.path() + "/w/";
  OpenLastProject();
  EXPECT_EQ(Started(), (std::vector<Args>{{"pelrot32", "-qvs", "-showmax", netlist}}));
  EXPECT_EQ(starts_->Calls()[0].options.workingDir, temp_.path() + "/w/");
}

TEST_F(ProjectOpens, SavedFilesAndExamples) {
  gLauncherState.examplesPath = "/ex";
  gLauncherState.lastPath = "/w/";
  chooser_.QueueChoice("/w/amp.sch");
  EXPECT_EQ(OpenSavedSchematic(chooser_), 1);
  chooser_.QueueChoice("/w/filter.sp");
  EXPECT_EQ(OpenSavedCircuitFile(chooser_), 1);
  chooser_.QueueChoice("/ex/rc.sch");
  EXPECT_EQ(OpenExample(chooser_), 1);
  chooser_.QueueChoice("/ex/opamp.cir");
  EXPECT_EQ(OpenExample(chooser_), 1);
  EXPECT_EQ(Started(), (std::vector<Args>{{"galder32", "-qvs", "-showMax", "/w/amp.sch"},
                                          {"pelrot32", "-qvs", "-showmax", "/w/filter.sp"},
                                          {"galder32", "-qvs", "-showMax", "/ex/rc.sch"},
                                          {"pelrot32", "-qvs", "-showmax", "/ex/opamp.cir"}}));
  const auto& r = chooser_.Requests();
  EXPECT_EQ(r[0].title, "Open Saved Schematic");
  // Nothing had been opened when this request was made, so the folder is the lastPath set at the
  // top, slash included.
  EXPECT_EQ(r[0].initialFolder, "/w/");
  EXPECT_EQ(r[1].title, "Open Saved Circuit File");
  EXPECT_EQ(r[1].filters[0].patterns, "*.cir;*.ckt;*.sp;*.cdl");
  EXPECT_EQ(r[2].title, "Open Example");
  // The example dialog starts in examplesPath although lastPath is set.
  EXPECT_EQ(r[2].initialFolder, "/ex");
  EXPECT_EQ(r[2].defaultExtension, "");
  EXPECT_EQ(r[2].filters.size(), 4u);
  // The last example opened was a .cir file, and it leaves its own work type and path behind as
  // any other project does.
  EXPECT_EQ(gLauncherState.workType, kWorkCircuit);
  EXPECT_EQ(gLauncherState.lastFile, "/ex/opamp.cir");
}

TEST_F(ProjectOpens, OutputFileGoesToTheViewerAndFailuresAreReported) {
  chooser_.QueueChoice("/w/run.OUT");
  // An output file goes to the viewer and becomes the last file, yet the result is 0. A caller
  // cannot read that 0 as "nothing was started".
  EXPECT_EQ(ChooseProjectFile(chooser_, "Open Saved Circuit File", "", kChooseCircuit), 0);
  EXPECT_EQ(Started(), (std::vector<Args>{{"mirvo32", "-showMax", "/w/run.OUT"}}));
  EXPECT_EQ(gLauncherState.lastFile, "/w/run.OUT");

  chooser_.QueueFailure(0xFFFF);
  // Unlike New Project, a failed dialog ends the matter here: the box has another caption, the
  // result is 0 and no editor starts.
  EXPECT_EQ(OpenSavedSchematic(chooser_), 0);
  EXPECT_EQ(boxes_->Shown().back().caption, "Open error");
  EXPECT_EQ(boxes_->LastText(), "GetOpenFileName error 0xffff");
  EXPECT_EQ(boxes_->Shown().back().icon, qv::BoxIcon::Error);
  // The one call is the viewer's start from above.
  EXPECT_EQ(starts_->Calls().size(), 1u);
}

TEST_F(ProjectOpens, ProgramThatCannotStartSaysWhich) {
  // Every start from here on is refused with error code 2.
  starts_->SetAnswer(false, 2);
  EXPECT_EQ(OpenExampleProject("/ex/rc.sch"), 0);
  // The message gives the program as it is configured, "Galder32.exe", with the path in quotes,
  // whereas Started() lists a bare "galder32".
  EXPECT_EQ(boxes_->LastText(), "Command: Galder32.exe -qvs -showMax \"/ex/rc.sch\" failed.\nError code 2");
  EXPECT_EQ(boxes_->Shown().back().caption, "Error Quorvane");
}

TEST_F(ProjectOpens, ExampleFromTheListStartsTheSchematicEditor) {
  const std::string example = std::string(QV_TEST_DATA_DIR) + "/launcher/examples/rc_lowpass.sch";
  qvtest::RecordingLaunchView view;
  // The path in the view is the entry picked in the example list, so the chooser has no answer
  // queued and is not needed.
  view.example_ = example;
  EXPECT_TRUE(RunLaunchCommand(kIdOpenExampleProject, view, chooser_));
  EXPECT_EQ(Started(), (std::vector<Args>{{"galder32", "-qvs", "-showMax", example}}));
  EXPECT_EQ(starts_->Calls()[0].options.workingDir, std::string(QV_TEST_DATA_DIR) + "/launcher/examples/");
  EXPECT_EQ(gLauncherState.workType, kWorkSchematic);
}

TEST_F(ProjectOpens, FailedOrCancelledOpenFillsTheDialogAgain) {
  // There are no numbered recent keys, so the list can only hold the last project itself.
  WriteIni("[JobStatus]\nWorkType=1\nLastFile=/w/net.cir\nLastTitle=Filter\n");
  qvtest::RecordingLaunchView view;
  // This value differs from the file on purpose: after the cancel the state is read from the
  // configuration again and the picked path is gone.
  gLauncherState.lastFile = "/picked/in/dialog.sch";
  chooser_.QueueCancel();
  EXPECT_FALSE(RunLaunchCommand(kIdNewCircuit, view, chooser_));
  EXPECT_EQ(gLauncherState.lastFile, "/w/net.cir");
  EXPECT_EQ(view.recent_, (Args{"/w/net.cir"}));
  EXPECT_EQ(view.workType_, kWorkCircuit);
  EXPECT_TRUE(view.lastProjectEnabled_);
  EXPECT_EQ(view.focus_, kIdOpenLastProject);

  // A refused start takes the same way as a cancel: the result is false and the view is filled
  // again, with the entry listed once.
  starts_->SetAnswer(false);
  EXPECT_FALSE(RunLaunchCommand(kIdOpenLastProject, view, chooser_));
  EXPECT_EQ(view.recent_, (Args{"/w/net.cir"}));
  starts_->SetAnswer(true);
  // The refilled state is complete enough for the same command to succeed on the next try.
  EXPECT_TRUE(RunLaunchCommand(kIdOpenLastProject, view, chooser_));
}

}  // namespace
