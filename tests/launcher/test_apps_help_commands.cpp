#include "launcher/apps_help_commands.h"

#include "common/program_start.h"

#include "launcher/file_chooser.h"
#include "launcher/launcher_ids.h"
#include "tests/launcher/launcher_fixture.h"

namespace {

using namespace qv::launcher;
using qvtest::Args;

class AppsHelpCommands : public qvtest::LauncherFixture {};

TEST_F(AppsHelpCommands, AppsStartTheSuitesPrograms) {
  struct Case {
    int id;
    Args started;
    int result;
    bool endsLauncher;
  };
  const Case cases[] = {
      {kIdAppSchematicEditor, {"galder32", "-showMax"}, 1, true},
      {kIdAppCircuitEditor, {"pelrot32", "-qvs", "-showMax"}, 1, true},
      {kIdAppViewer, {"mirvo32", "-showMax"}, 1, false},
      {kIdAppModelDatabase, {"quintabe", "-showmax"}, 1, false},
      {kIdAppFlatNetlist, {}, kKeepDialogOpen, false},
      {kIdCloseDialog, {}, 1, false},
  };
  for (const Case& c : cases) {
    starts_->Clear();
    gLauncherState.appsStarted = false;
    EXPECT_EQ(AppsDialogCommand(c.id), c.result) << c.id;
    EXPECT_EQ(Started(), c.started.empty() ? std::vector<Args>{} : std::vector<Args>{c.started}) << c.id;
    EXPECT_EQ(gLauncherState.appsStarted, c.endsLauncher) << c.id;
  }
  // A program that does not start keeps the dialog open.
  starts_->SetAnswer(false);
  EXPECT_EQ(AppsDialogCommand(kIdAppSchematicEditor), kKeepDialogOpen);
  EXPECT_FALSE(gLauncherState.appsStarted);
  EXPECT_EQ(boxes_->LastText(), "Command: Galder32.exe -showMax failed.\nError code 2");
}

TEST_F(AppsHelpCommands, HelpDocumentsOpenFromTheProgramFolder) {
  ScriptedFileChooser chooser;
  const std::string guide = temp_.Write("bin/usersguide.PDF", "%PDF");
  const std::string readme = temp_.Write("bin/readme.htm", "<html>");
  EXPECT_EQ(HelpDialogCommand(kIdHelpUsersGuide, chooser), kKeepDialogOpen);
  EXPECT_EQ(HelpDialogCommand(kIdHelpReadme, chooser), kKeepDialogOpen);
  EXPECT_EQ(Started(), (std::vector<Args>{{"xdg-open", guide}, {"xdg-open", readme}}));
  EXPECT_TRUE(boxes_->Shown().empty());

  // Missing documents say which file they wanted.
  EXPECT_EQ(HelpDialogCommand(kIdHelpSimulatorReference, chooser), kKeepDialogOpen);
  EXPECT_EQ(boxes_->LastText(),
            "Command failed. Cannot open PDF file:\n" + temp_.path() +
                "/bin/simref.pdf\n\nAdobe Reader must be installed to access PDF help manuals");
  HelpDialogCommand(kIdHelpSupport, chooser);
  EXPECT_EQ(boxes_->LastText(), "Command failed. Cannot open link:\n\n" + temp_.path() + "/bin/support.htm");
  HelpDialogCommand(kIdHelpExampleList, chooser);
  EXPECT_EQ(boxes_->LastText(), "Command failed. Cannot open file:\n\n" + temp_.path() + "/bin/examples.txt");
  EXPECT_EQ(starts_->Calls().size(), 2u);
}

// The desktop's handler starts but no program opens the manual (no PDF
// viewer installed): the failure is told with the command that failed.
TEST_F(AppsHelpCommands, ManualThatNoProgramOpensSaysWhichCommandFailed) {
  const std::string guide = temp_.Write("bin/UsersGuide.pdf", "%PDF");
  ScriptedFileChooser chooser;
  qv::SetUiThreadPoster([](std::function<void()> task) { task(); });
  EXPECT_EQ(HelpDialogCommand(kIdHelpUsersGuide, chooser), kKeepDialogOpen);
  ASSERT_EQ(starts_->Calls().size(), 1u);
  EXPECT_TRUE(boxes_->Shown().empty());
  ASSERT_TRUE(starts_->Calls()[0].onEnd);
  qv::RunResult end;
  end.started = true;
  end.exitCode = 3;  // xdg-open: no program for the file
  starts_->Calls()[0].onEnd(end);
  qv::SetUiThreadPoster(nullptr);
  ASSERT_EQ(boxes_->Shown().size(), 1u);
  EXPECT_EQ(boxes_->Shown()[0].caption, "Error Quorvane");
  EXPECT_EQ(boxes_->LastText(),
            "Command failed:\nxdg-open \"" + guide + "\"\n\nNo program that opens this kind of file is installed.");
}

// Where the desktop's handler opens nothing (no HTML viewer; text handed
// to a terminal editor without a terminal), the readme and the examples list
// open in the suite's document browser: the list as text, the readme as its
// text without the markup. Where the browser cannot start either, the
// handler's failure is told.
TEST_F(AppsHelpCommands, HelpTextsOpenInTheDocumentBrowserWhereTheDesktopOpensNothing) {
  const qvtest::ScopedEnv cache("XDG_CACHE_HOME", temp_.path() + "/cache");
  const std::string list = temp_.Write("bin/examples.txt", "rc_lowpass.sch  an RC low-pass\n");
  const std::string readme =
      temp_.Write("bin/readme.htm",
                  "<!DOCTYPE html><html><head><title>Readme</title><style>p{}</style></head><body>"
                  "<h1>Quorvane Readme</h1><p>Draw the circuit,\n  simulate it &amp; look.</p>"
                  "<ul><li>galder32 &gt; schematic</li><li>mirvo32</li></ul></body></html>");
  ScriptedFileChooser chooser;
  qv::SetUiThreadPoster([](std::function<void()> task) { task(); });
  qv::RunResult noProgram;
  noProgram.started = true;
  noProgram.exitCode = 3;

  EXPECT_EQ(HelpDialogCommand(kIdHelpExampleList, chooser), kKeepDialogOpen);
  ASSERT_EQ(starts_->Calls().size(), 1u);
  // Copied out: the end starts the browser, which the recording appends.
  auto listEnd = starts_->Calls()[0].onEnd;
  listEnd(noProgram);
  EXPECT_EQ(HelpDialogCommand(kIdHelpReadme, chooser), kKeepDialogOpen);
  ASSERT_EQ(starts_->Calls().size(), 3u);
  auto readmeEnd = starts_->Calls()[2].onEnd;
  readmeEnd(noProgram);
  const std::string readmeText = temp_.path() + "/cache/quorvane/readme.txt";
  EXPECT_EQ(Started(), (std::vector<Args>{{"xdg-open", list},
                                          {"falbrune", "-t", list},
                                          {"xdg-open", readme},
                                          {"falbrune", "-t", readmeText}}));
  EXPECT_EQ(temp_.Read("cache/quorvane/readme.txt"),
            "Quorvane Readme\n\nDraw the circuit, simulate it & look.\n\n- galder32 > schematic\n- mirvo32\n");
  EXPECT_TRUE(boxes_->Shown().empty()) << boxes_->LastText();

  // A handler that worked leaves the browser out.
  starts_->Clear();
  EXPECT_EQ(HelpDialogCommand(kIdHelpExampleList, chooser), kKeepDialogOpen);
  qv::RunResult opened;
  opened.started = true;
  opened.exitCode = 0;
  starts_->Calls()[0].onEnd(opened);
  EXPECT_EQ(starts_->Calls().size(), 1u);

  // Neither the handler nor the browser: the handler's failure is told.
  starts_->Clear();
  EXPECT_EQ(HelpDialogCommand(kIdHelpExampleList, chooser), kKeepDialogOpen);
  starts_->SetAnswer(false);
  auto failedEnd = starts_->Calls()[0].onEnd;
  failedEnd(noProgram);
  qv::SetUiThreadPoster(nullptr);
  EXPECT_EQ(boxes_->LastText(),
            "Command failed:\nxdg-open \"" + list + "\"\n\nNo program that opens this kind of file is installed.");
}

TEST_F(AppsHelpCommands, ConfiguredPdfViewerComesFirst) {
  const std::string guide = temp_.Write("bin/UsersGuide.pdf", "%PDF");
  ScriptedFileChooser chooser;
  gLauncherState.pdfViewCommand = "\"/opt/pdf/view\"";
  HelpDialogCommand(kIdHelpUsersGuide, chooser);
  EXPECT_EQ(Started(), (std::vector<Args>{{"view", guide}}));

  // A viewer that does not start: a warning, then the desktop's application
  // is tried.
  starts_->Clear();
  starts_->SetAnswer(false);
  gLauncherState.pdfViewCommand = "\"/opt/nothing/here\"";
  EXPECT_EQ(HelpDialogCommand(kIdHelpUsersGuide, chooser), kKeepDialogOpen);
  EXPECT_EQ(Started(), (std::vector<Args>{{"here", guide}, {"xdg-open", guide}}));
  ASSERT_EQ(boxes_->Shown().size(), 2u);
  EXPECT_EQ(boxes_->Shown()[0].caption, "Warning Quorvane");
  EXPECT_EQ(boxes_->Shown()[0].text, "PDF view command failed:\n\"/opt/nothing/here\" \"" + guide + "\"");
  EXPECT_EQ(boxes_->Shown()[1].caption, "Error Quorvane");
}

TEST_F(AppsHelpCommands, ExampleFromHelpEndsTheLauncher) {
  ScriptedFileChooser chooser;
  gLauncherState.examplesPath = "/ex";
  chooser.QueueCancel();
  EXPECT_EQ(HelpDialogCommand(kIdHelpOpenExample, chooser), kKeepDialogOpen);
  EXPECT_FALSE(gLauncherState.helpStarted);
  chooser.QueueChoice("/ex/rc.sch");
  EXPECT_EQ(HelpDialogCommand(kIdHelpOpenExample, chooser), 1);
  EXPECT_TRUE(gLauncherState.helpStarted);
  EXPECT_EQ(Started(), (std::vector<Args>{{"galder32", "-qvs", "-showMax", "/ex/rc.sch"}}));
  EXPECT_EQ(HelpDialogCommand(kIdCloseDialog, chooser), 1);
}

}  // namespace
