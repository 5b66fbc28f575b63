/*
 * Checks how command line text becomes a file, a kind and two switches, and which program or
 * window follows. The first test gives raw lines to ParseLauncherCommandLine and reads the result
 * from gLauncherState. The others pass argument lists to StartLauncher and compare the returned
 * window and the recorded starts, so no real program is needed.
 */
#include "launcher/launcher_command_line.h"

#include "launcher/launcher_startup.h"
#include "tests/launcher/launcher_fixture.h"

namespace {

using namespace qv::launcher;
using qvtest::Args;

class LauncherCommandLine : public qvtest::LauncherFixture {};

TEST_F(LauncherCommandLine, FileKindsAndSwitches) {
  struct Case {
    const char* line;
    const char* file;
    int kind;
    bool help, apps;
  };
  // The first name with a known extension wins, in either case: "notes.txt top.hsc b.cir" gives
  // b.cir. Switches match by prefix but heed case, so -helpme counts as -help and -HELP does not.
  const Case cases[] = {
      {"", "", kNoCommandLineFile, false, false},
      {"amp.sch", "amp.sch", kCommandLineSchematic, false, false},
      {"NET.CIR", "NET.CIR", kCommandLineCircuit, false, false},
      {"/runs/amp.Out", "/runs/amp.Out", kCommandLineOutput, false, false},
      {"\"/my projects/amp.sch\"", "/my projects/amp.sch", kCommandLineSchematic, false, false},
      {"a.sch b.cir", "a.sch", kCommandLineSchematic, false, false},
      {"notes.txt", "", kNoCommandLineFile, false, false},
      {"notes.txt top.hsc b.cir", "b.cir", kCommandLineCircuit, false, false},
      {"-help", "", kNoCommandLineFile, true, false},
      {"-helpme -appsx", "", kNoCommandLineFile, true, true},
      {"-apps -x c.out", "c.out", kCommandLineOutput, false, true},
      {"-HELP", "", kNoCommandLineFile, false, false},
      {"sch", "", kNoCommandLineFile, false, false},
  };
  for (const Case& c : cases) {
    // The parser's results live in global state, so a switch set by one row could otherwise show
    // up in the next.
    ResetLauncherState();
    ParseLauncherCommandLine(c.line);
    EXPECT_EQ(gLauncherState.commandLineFile, c.file) << c.line;
    EXPECT_EQ(gLauncherState.commandLineKind, c.kind) << c.line;
    EXPECT_EQ(gLauncherState.helpSwitch, c.help) << c.line;
    EXPECT_EQ(gLauncherState.appsSwitch, c.apps) << c.line;
  }
}

TEST_F(LauncherCommandLine, FileGoesStraightToItsProgram) {
  struct Case {
    Args args;
    LauncherWindow window;
    std::vector<Args> started;
  };
  // kNone goes with a started program; a second file is ignored, and a path with a space stays one
  // argument.
  const Case cases[] = {
      {{"/w/amp.sch", "/w/net.cir"}, LauncherWindow::kNone, {{"galder32", "/w/amp.sch"}}},
      {{"/w/net.cir"}, LauncherWindow::kNone, {{"pelrot32", "-qvs", "/w/net.cir"}}},
      {{"/w/my run.OUT"}, LauncherWindow::kNone, {{"mirvo32", "/w/my run.OUT"}}},
      {{"/w/notes.txt"}, LauncherWindow::kLaunchDialog, {}},
      {{"-help"}, LauncherWindow::kHelpDialog, {}},
      {{"-apps"}, LauncherWindow::kAppsDialog, {}},
      {{}, LauncherWindow::kLaunchDialog, {}},
  };
  for (const Case& c : cases) {
    // Started() lists everything recorded since the last clear, so each row needs an empty record.
    starts_->Clear();
    EXPECT_EQ(StartLauncher(c.args), c.window) << c.args.size();
    EXPECT_EQ(Started(), c.started);
  }
  EXPECT_TRUE(boxes_->Shown().empty());
}

TEST_F(LauncherCommandLine, FileThatCannotStartLeadsToTheLaunchDialog) {
  // The recorder now reports each start as failed, which sends the launcher to its dialog after a
  // message naming the file.
  starts_->SetAnswer(false);
  EXPECT_EQ(StartLauncher({"/w/amp.sch"}), LauncherWindow::kLaunchDialog);
  EXPECT_EQ(boxes_->LastText(), "Cannot open file:\n\n/w/amp.sch");
  EXPECT_EQ(boxes_->Shown().back().caption, "Quorvane");
}

TEST_F(LauncherCommandLine, StartFindsConfigurationInTheProgramFolder) {
  // This file replaces the configuration path set by the fixture. Started() gives the suite
  // program a command maps to, so galder32d.exe is expected as galder32.
  temp_.Write("bin/quorvane.ini", "[Quorvane]\nSchematicCommand=/opt/qv/galder32d.exe\n");
  EXPECT_EQ(StartLauncher({"/w/amp.sch"}), LauncherWindow::kNone);
  EXPECT_EQ(gLauncherState.configPath, temp_.path() + "/bin/quorvane.ini");
  EXPECT_EQ(gLauncherState.programFolder, temp_.path() + "/bin/");
  EXPECT_EQ(Started(), (std::vector<Args>{{"galder32", "/w/amp.sch"}}));
}

}  // namespace
