// The Help menu: manuals through the PDF view command or the desktop, the
// examples folder, the support page, the support mail's link and the About
// box's text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/message_box.h"
#include "common/program_start.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/command_table.h"
#include "schematic/shell/help_menu.h"
#include "tests/common/temp_folder.h"

namespace {

using Args = std::vector<std::string>;

// Each test runs Help commands with the program folder set to bin in a temporary folder. Program
// starts go to a recording starter and message boxes to a scripted one, so no viewer or browser is
// opened. A test writes the files a command is to find, issues the command, and compares the
// recorded calls or the box text. Leaving a file out or calling SetAnswer(false) leads to the
// error paths.
class HelpMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string bin = temp_.path() + "/bin";
    std::snprintf(Session().gProgramFolder, sizeof Session().gProgramFolder, "%s", bin.c_str());
  }
  std::vector<Args> Started() {
    std::vector<Args> out;
    for (const auto& call : starts_->Calls()) {
      Args args{call.program};
      // The program's name takes the place of argv[0], which is skipped, so each recorded call
      // must have at least one argument entry.
      args.insert(args.end(), call.argv.begin() + 1, call.argv.end());
      out.push_back(args);
    }
    return out;
  }

  // Members are built in this order and destroyed in reverse, so the schematic state outlives the
  // folder and the recorders.
  ScopedSchematicState state_;
  qvtest::TempFolder temp_;
  qv::ScopedScriptedMessages boxes_;
  qv::ScopedRecordingStarter starts_;
};

TEST_F(HelpMenu, ManualsOpenOnTheDesktopOrInTheConfiguredViewer) {
  const std::string editor = temp_.Write("bin/helpschematic.pdf", "%PDF");
  const std::string guide = temp_.Write("bin/UsersGuide.pdf", "%PDF");
  // F1 is the editor's own manual.
  const int f1 = SchematicCommands().FindByKey(kKeyF1, 0, false);
  EXPECT_EQ(f1, kCmdHelpEditor);
  HelpCommand(nullptr, f1);
  HelpCommand(nullptr, kCmdHelpGuide);
  EXPECT_EQ(Started(), (std::vector<Args>{{"xdg-open", editor}, {"xdg-open", guide}}));

  starts_->Clear();
  std::snprintf(Session().gPdfViewCommand, sizeof Session().gPdfViewCommand, "\"/opt/pdf/view\"");
  EXPECT_EQ(OpenHelpManual(nullptr, kCmdHelpGuide), 1);
  // The quotes round the configured command are taken off and the program is recorded without its
  // folder. The manual's path follows as its argument.
  EXPECT_EQ(Started(), (std::vector<Args>{{"view", guide}}));

  // A viewer that does not start: a warning, then the desktop; a manual
  // that is not there: the error naming it.
  starts_->Clear();
  // From here every start is reported as failed, the desktop's as well as the viewer's, which is
  // why two boxes are expected below.
  starts_->SetAnswer(false);
  EXPECT_EQ(OpenHelpManual(nullptr, kCmdHelpReference), -1);
  ASSERT_EQ(boxes_->Shown().size(), 2u);
  EXPECT_EQ(boxes_->Shown()[0].text,
            "PDF view command failed:\n\"/opt/pdf/view\" \"" + temp_.path() + "/bin/simref.pdf\"");
  EXPECT_EQ(boxes_->Shown()[1].text, "Command: " + temp_.path() +
                                         "/bin/simref.pdf failed.\n\nPDF Adobe Reader must be installed to access help "
                                         "manuals");
  // The support page is not one of the manuals, so this returns 0 rather than the -1 of a manual
  // that failed to open.
  EXPECT_EQ(OpenHelpManual(nullptr, kCmdHelpSupport), 0);
}

// Help > Examples starts in the folder the setting names, written with or
// without its trailing slash (the suite writes it without), not in its
// parent.
TEST_F(HelpMenu, ExamplesStartInTheConfiguredFolder) {
  std::vector<std::string> starts;
  // The runner stands in for the file dialog and records the folder each request would start in.
  SchematicFileDialogRunner previous =
      SetSchematicFileDialogRunner([&starts](void*, const FileDialogRequest& request, bool) {
        starts.push_back(request.initialPath);
        return SchematicFileChoice{};
      });
  const std::string examples = temp_.path() + "/examples";
  for (const std::string& setting : {examples, examples + "/"}) {
    std::snprintf(Session().gExamplesFolder, sizeof Session().gExamplesFolder, "%s", setting.c_str());
    HelpCommand(nullptr, kCmdHelpExamples);
  }
  // Without the setting (a fresh install), the examples installed beside
  // the programs: <program folder>/../share/quorvane/examples.
  const std::string installed = temp_.path() + "/share/quorvane/examples";
  // Writing a file creates the folder beside bin, so the fallback has an existing place to find.
  temp_.Write("share/quorvane/examples/rc.sch", "");
  Session().gExamplesFolder[0] = '\0';
  HelpCommand(nullptr, kCmdHelpExamples);
  // The runner refers to the local vector, so it has to be replaced before the test returns.
  SetSchematicFileDialogRunner(previous);
  EXPECT_EQ(starts, (std::vector<std::string>{examples + "/", examples + "/", installed + "/"}));
}

TEST_F(HelpMenu, SupportPageAndMail) {
  // The page has not been written yet, so this gives the error box and starts nothing; the two
  // calls counted below come from the later commands.
  HelpCommand(nullptr, kCmdHelpSupport);
  EXPECT_EQ(boxes_->LastText(), "Cannot open default system browser for link:\n\n" + temp_.path() + "/bin/support.htm");
  const std::string page = temp_.Write("bin/support.htm", "<html>");
  HelpCommand(nullptr, kCmdHelpSupport);
  HelpCommand(nullptr, kCmdHelpEmail);
  const std::vector<Args> started = Started();
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0], (Args{"xdg-open", page}));
  // Subject and body are percent-encoded for the link: %20 is a space, %2F a slash, %3A a colon
  // and %0D%0A a line break.
  EXPECT_EQ(started[1], (Args{"xdg-open", std::string("mailto:") + kSupportMailAddress +
                                              "?subject=Quorvane%20Support%20Request&body=Quorvane%20Schematic%"
                                              "20Editor%208.78c%0D%0AProblem%2Fissue%3A%0D%0A%0D%0A"}));
  starts_->SetAnswer(false);
  // When the mail program cannot be started, the result is 0 and the box gives the plain address
  // to write to by hand.
  EXPECT_EQ(OpenMailLink("help@example.org", "s", "b"), 0);
  EXPECT_EQ(boxes_->LastText(),
            "Error opening system default email client program.\n\nPlease email the message manually to\n\n"
            "help@example.org");
}

TEST(HelpMenuText, AboutBoxShowsTheVersion) {
  const AboutBoxText text = MakeAboutBoxText();
  EXPECT_EQ(text.title, "About Quorvane Schematic");
  EXPECT_EQ(text.version, "Quorvane Schematic Editor version 8.78c");
  EXPECT_EQ(text.product, "Product: Quorvane 8.78c");
  AboutBoxText shown;
  // The replaced runner keeps the text it is handed and returns 1, which ShowAboutBox passes on as
  // its own result.
  SetAboutBoxRunner([&](void*, const AboutBoxText& t) {
    shown = t;
    return 1;
  });
  EXPECT_EQ(ShowAboutBox(nullptr), 1);
  EXPECT_EQ(shown.version, text.version);
  // The runner captures locals by reference and must not stay installed after they are gone.
  SetAboutBoxRunner(nullptr);
}

}  // namespace
