/*
 * Checks how the launcher's settings reach the global gLauncherState and, from there, the launch
 * dialog's first state. A test writes INI text with WriteIni, calls ReadLauncherSettings or
 * ReadJobStatus, and then looks at the fields of gLauncherState. Values already in that state act
 * as defaults for a read, so what a test sets before the call matters as much as the file. The
 * other tests cover the choice of the compact layout and the search for the examples folder.
 */
#include "launcher/launcher_settings.h"

#include "launcher/examples.h"
#include "launcher/launch_dialog_model.h"
#include "launcher/launcher_ids.h"
#include "tests/launcher/launcher_fixture.h"

namespace {

using namespace qv::launcher;
using qvtest::Args;

class LauncherSettings : public qvtest::LauncherFixture {};

TEST_F(LauncherSettings, DefaultsWithoutAConfiguration) {
  gLauncherState.examplesPath = "/kept";  // an examples folder is only looked for when none is set
  ReadLauncherSettings();
  EXPECT_EQ(gLauncherState.schematicProgram, "Galder32.exe");
  EXPECT_EQ(gLauncherState.editorProgram, "Pelrot32.exe");
  EXPECT_EQ(gLauncherState.viewerProgram, "Mirvo32.exe");
  EXPECT_EQ(gLauncherState.modelDatabaseProgram, "quintabe.exe");
  EXPECT_EQ(gLauncherState.pdfViewCommand, "");
  EXPECT_EQ(gLauncherState.startMaximizedSchematic, 1);
  EXPECT_EQ(gLauncherState.examplesPath, "/kept");
}

TEST_F(LauncherSettings, QuorvaneKeys) {
  WriteIni(
      "[Quorvane]\r\n"
      "EditFileCommand=C:\\Quorvane\\pelrot32d.exe\r\n"
      "SchematicCommand=\"/opt/quorvane/galder32\"\r\n"
      "PostProcessorCommand=mirvo32d.exe -showmax\r\n"
      "ExamplesPath=/opt/quorvane/examples\r\n"
      "ProjectFolder=/home/d/projects\r\n"
      "StartMaximizedSchematic=0\r\n"
      "PDFViewCommand=/opt/pdf viewer/view\r\n");
  ReadLauncherSettings();
  EXPECT_EQ(gLauncherState.editorProgram, "C:\\Quorvane\\pelrot32d.exe");
  // The quotes around the value in the file are gone after the read, while the command with a
  // switch on the next line keeps its whole text.
  EXPECT_EQ(gLauncherState.schematicProgram, "/opt/quorvane/galder32");
  EXPECT_EQ(gLauncherState.viewerProgram, "mirvo32d.exe -showmax");
  EXPECT_EQ(gLauncherState.examplesPath, "/opt/quorvane/examples");
  EXPECT_EQ(gLauncherState.projectFolder, "/home/d/projects");
  EXPECT_EQ(gLauncherState.startMaximizedSchematic, 0);
  // The reader adds quotes here because the path holds a space and the file gives it without any.
  EXPECT_EQ(gLauncherState.pdfViewCommand, "\"/opt/pdf viewer/view\"");
  // Read again (the current values are the defaults): nothing doubles.
  ReadLauncherSettings();
  EXPECT_EQ(gLauncherState.pdfViewCommand, "\"/opt/pdf viewer/view\"");
}

TEST_F(LauncherSettings, JobStatusKeys) {
  WriteIni("[JobStatus]\nWorkType=1\nProjectPath=/from/job\nLastPath=/w/\nLastFile=/w/net.cir\nLastTitle=Filter\n");
  ReadJobStatus();
  EXPECT_EQ(gLauncherState.workType, 1);
  EXPECT_EQ(gLauncherState.projectFolder, "/from/job");
  EXPECT_EQ(gLauncherState.lastPath, "/w/");
  EXPECT_EQ(gLauncherState.lastFile, "/w/net.cir");
  EXPECT_EQ(gLauncherState.lastTitle, "Filter");

  // ProjectFolder set: ProjectPath is not read. Missing keys: the last
  // project goes, the work type and LastPath stay.
  ResetLauncherState();
  // The configuration path is set again after the reset, before the reads that depend on it.
  gLauncherState.configPath = temp_.path() + "/config/quorvane/QUORVANE.INI";
  WriteIni("[Quorvane]\nProjectFolder=/mine\n[JobStatus]\nProjectPath=/from/job\n");
  // This read has to come before ReadJobStatus, because a projectFolder that is already set is
  // what keeps ProjectPath out.
  ReadLauncherSettings();
  gLauncherState.workType = 1;
  gLauncherState.lastPath = "/kept/";
  // Stale values are planted between the two reads, so that the checks can tell a field that was
  // cleared from one that was kept.
  gLauncherState.lastFile = "/gone.sch";
  gLauncherState.lastTitle = "gone";
  ReadJobStatus();
  EXPECT_EQ(gLauncherState.projectFolder, "/mine");
  EXPECT_EQ(gLauncherState.workType, 1);
  EXPECT_EQ(gLauncherState.lastPath, "/kept/");
  EXPECT_EQ(gLauncherState.lastFile, "");
  EXPECT_EQ(gLauncherState.lastTitle, "");
}

TEST_F(LauncherSettings, DialogWithoutALastProject) {
  qvtest::RecordingLaunchView view;
  LaunchDialogInit(view);
  EXPECT_FALSE(view.lastProjectEnabled_);
  EXPECT_EQ(view.focus_, kIdNewCircuit);
  EXPECT_EQ(view.workType_, kWorkSchematic);
  EXPECT_TRUE(view.recent_.empty());
  EXPECT_EQ(view.selected_, -1);
  EXPECT_EQ(view.title_, "Title: ");

  view.workType_ = kWorkCircuit;
  // The choice goes from the view into the state and into the file in one call, here as "1".
  StoreWorkType(view);
  EXPECT_EQ(gLauncherState.workType, kWorkCircuit);
  EXPECT_EQ(IniValue("JobStatus", "WorkType"), "1");
}

TEST_F(LauncherSettings, CompactLayoutBelow700Pixels) {
  // The limit itself belongs to the full layout: 699 is compact, 700 is not.
  EXPECT_TRUE(UseCompactLaunchLayout(699));
  EXPECT_FALSE(UseCompactLaunchLayout(700));
  EXPECT_TRUE(UseCompactLaunchLayout(480));
}

TEST_F(LauncherSettings, ExamplesFolderAndItsSchematics) {
  // An installed suite keeps its examples in share/quorvane beside bin.
  temp_.Write("share/quorvane/examples/b.sch", "");
  EXPECT_EQ(FindExamplesFolder(temp_.path() + "/bin/"), temp_.path() + "/share/quorvane/examples");
  // From the build folder: the source tree's examples, when they exist.
  const std::string fromSource = FindExamplesFolder(temp_.path() + "/nowhere/bin");
  // Both results are accepted, since the outcome depends on whether the source tree is present
  // where the test runs.
  EXPECT_TRUE(fromSource.empty() || fromSource == std::string(QV_SOURCE_DIR) + "/resources/examples") << fromSource;

  const std::string folder = std::string(QV_TEST_DATA_DIR) + "/launcher/examples";
  Args names;
  // Cutting the folder and its slash leaves the bare file names for the comparison.
  for (const std::string& p : ListExampleProjects(folder)) names.push_back(p.substr(folder.size() + 1));
  // The order ignores case: OPAMP_INVERTING.SCH stands between diode and rc, where a plain byte
  // order would put it first.
  EXPECT_EQ(names, (Args{"bjt_common_emitter.sch", "diode_clipper.sch", "OPAMP_INVERTING.SCH", "rc_lowpass.sch"}));
  EXPECT_TRUE(ListExampleProjects(temp_.path() + "/missing").empty());
  EXPECT_TRUE(ListExampleProjects("").empty());

  WriteIni("[Quorvane]\n");
  // The file names no ExamplesPath, so the read searches from programFolder, which must therefore
  // be set first.
  gLauncherState.programFolder = temp_.path() + "/bin/";
  ReadLauncherSettings();
  EXPECT_EQ(gLauncherState.examplesPath, temp_.path() + "/share/quorvane/examples");
}

}  // namespace
