// The launcher's dialogs under a display: the launch dialog with its recent
// and example projects in both layouts, an example opened with a click, and
// the apps and help dialogs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "launcher/examples.h"
#include "launcher/launcher_commands.h"
#include "launcher/launcher_ids.h"
#include "launcher/ui/apps_dialog.h"
#include "launcher/ui/help_dialog.h"
#include "launcher/ui/launch_dialog.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/support/command_table_walk.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/x_input.h"

namespace qv::launcher {
namespace {

using qvtest::Args;

// The same folder feeds the state, the list handed to the dialog and the paths expected from a
// start.
const std::string kExamples = std::string(QV_TEST_DATA_DIR) + "/launcher/examples";

// Sets up a configuration with one last project and three recent ones, and gives the tests the
// means to open the real dialog, find its controls and click them.
class LaunchDialogTest : public qvtest::LauncherFixture {
 protected:
  // The last project is not among the numbered entries, so the dialog lists four in all. The
  // second numbered path is long enough to be shown shortened.
  void SetUp() override {
    WriteIni(
        "[JobStatus]\n"
        "WorkType=0\n"
        "LastPath=/home/designer/projects/audio/\n"
        "LastFile=/home/designer/projects/audio/headphone_amp.sch\n"
        "LastTitle=Headphone amplifier, class AB output stage\n"
        "LastFile1=/home/designer/projects/filters/sallen_key_lowpass.sch\n"
        "LastTitle1=Sallen-Key low-pass, 1 kHz\n"
        "LastFile2=/home/designer/projects/power/buck_converter_12V_to_3V3_with_soft_start_and_current_limit.sch\n"
        "LastTitle2=Buck converter\n"
        "LastFile3=/home/designer/projects/rf/lna_2g4.cir\n"
        "LastTitle3=2.4 GHz LNA netlist\n");
    gLauncherState.examplesPath = kExamples;
  }

  // The caller owns the dialog, which is shown without a modal loop. The events are pumped so that
  // the window is on the screen before a test takes a picture or clicks.
  std::unique_ptr<LaunchDialog> MakeDialog(bool compact) {
    auto dialog = std::make_unique<LaunchDialog>(nullptr, compact, ListExampleProjects(kExamples));
    dialog->Show();
    dialog->Raise();
    qvtest::PumpEvents(250);
    return dialog;
  }

  template <typename T>
  T* Control(wxWindow* dialog, int id) {
    // The result is null both when no control has the id and when it is of another class, so the
    // class asked for is part of the check.
    return dynamic_cast<T*>(dialog->FindWindow(id));
  }

  // Clicks with the real pointer at the middle of the control: a button at (100, 200) of size 80
  // by 30 is hit at (140, 215). The control must be visible and not covered.
  void Click(wxWindow* button) {
    wxUIActionSimulator sim;
    sim.MouseMove(button->GetScreenRect().GetPosition() + wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
    // The move is handled before the button goes down, so that the click reaches the control under
    // the new position.
    qvtest::PumpEvents(60);
    sim.MouseClick();
    qvtest::PumpEvents(200);
  }
};

TEST_F(LaunchDialogTest, ShowsRecentAndExampleProjects) {
  auto dialog = MakeDialog(false);
  qvtest::SaveWindowScreenshot(dialog.get(), "launcher_launch_dialog");

  auto* recent = Control<wxChoice>(dialog.get(), kIdRecentProjects);
  ASSERT_NE(recent, nullptr);
  // The last project comes first, followed by the three numbered entries.
  ASSERT_EQ(recent->GetCount(), 4u);
  EXPECT_EQ(recent->GetSelection(), 0);
  EXPECT_EQ(recent->GetString(0), "/home/designer/projects/audio/headphone_amp.sch");
  // Entry 2 is LastFile2, since the last project takes position 0. Its path has 93 characters, so
  // just the file name is shown behind the dots.
  EXPECT_EQ(recent->GetString(2), ".../buck_converter_12V_to_3V3_with_soft_start_and_current_limit.sch");
  EXPECT_EQ(Control<wxStaticText>(dialog.get(), kIdLastTitle)->GetLabelText(),
            "Title: Headphone amplifier, class AB output stage");
  EXPECT_TRUE(Control<wxButton>(dialog.get(), kIdOpenLastProject)->IsEnabled());

  auto* examples = Control<wxListBox>(dialog.get(), kIdExampleProjects);
  ASSERT_NE(examples, nullptr);
  ASSERT_EQ(examples->GetCount(), 4u);
  EXPECT_EQ(examples->GetString(0), "bjt_common_emitter.sch");

  // Picking a recent SPICE file switches the work type to SPICE text.
  recent->SetSelection(3);
  // SetSelection sends no event of its own, so the event of a user's pick is built by hand and
  // given to the control.
  wxCommandEvent pick(wxEVT_CHOICE, kIdRecentProjects);
  pick.SetEventObject(recent);
  recent->GetEventHandler()->ProcessEvent(pick);
  EXPECT_EQ(dialog->CheckedWorkType(), kWorkCircuit);
  EXPECT_EQ(Control<wxStaticText>(dialog.get(), kIdLastTitle)->GetLabelText(), "Title: 2.4 GHz LNA netlist");
}

TEST_F(LaunchDialogTest, ClickOnOpenExampleStartsTheSchematicEditor) {
  auto dialog = MakeDialog(false);
  auto* examples = Control<wxListBox>(dialog.get(), kIdExampleProjects);
  // The entry is looked up by its text, so the test does not depend on the order of the examples.
  examples->SetSelection(examples->FindString("rc_lowpass.sch"));
  Click(dialog->FindWindow(kIdOpenExampleProject));
  EXPECT_EQ(Started(), (std::vector<Args>{{"galder32", "-qvs", "-showMax", kExamples + "/rc_lowpass.sch"}}));
  // The start succeeded, so the dialog closed itself with 1; the object is still owned here and
  // can be asked.
  EXPECT_EQ(dialog->GetReturnCode(), 1);
  EXPECT_FALSE(dialog->IsShown());
}

TEST_F(LaunchDialogTest, FailedStartRefillsWithoutRepeatingEntries) {
  auto dialog = MakeDialog(false);
  // Both starts below are refused. Each refusal shows one box and fills the dialog again, which is
  // where entries could pile up.
  starts_->SetAnswer(false);
  for (int i = 0; i < 2; ++i) {
    // The event goes straight to the button's handler, so the pointer plays no part in this test.
    wxCommandEvent click(wxEVT_BUTTON, kIdOpenLastProject);
    dialog->FindWindow(kIdOpenLastProject)->GetEventHandler()->ProcessEvent(click);
  }
  EXPECT_EQ(boxes_->Shown().size(), 2u);
  EXPECT_EQ(Control<wxChoice>(dialog.get(), kIdRecentProjects)->GetCount(), 4u);
  EXPECT_TRUE(dialog->IsShown());
}

TEST_F(LaunchDialogTest, CompactLayoutForLowScreens) {
  auto dialog = MakeDialog(true);
  qvtest::SaveWindowScreenshot(dialog.get(), "launcher_launch_dialog_compact");
  // The compact layout has to fit a screen 480 pixels high.
  EXPECT_LE(dialog->GetSize().y, 480);
  // The examples are a wxChoice here and a wxListBox in the full layout, under the same id; code
  // that looks the control up must know which layout it has.
  auto* examples = Control<wxChoice>(dialog.get(), kIdExampleProjects);
  ASSERT_NE(examples, nullptr);
  EXPECT_EQ(examples->GetCount(), 4u);
  EXPECT_EQ(Control<wxChoice>(dialog.get(), kIdRecentProjects)->GetCount(), 4u);
}

TEST_F(LaunchDialogTest, NoLastProjectAndNoExamples) {
  // The empty file replaces the one from SetUp and must be written before the dialog is made.
  WriteIni("");
  // MakeDialog always hands over the sample examples, so the dialog is built directly with an
  // empty list.
  auto dialog = std::make_unique<LaunchDialog>(nullptr, false, std::vector<std::string>{});
  dialog->Show();
  qvtest::PumpEvents(150);
  EXPECT_FALSE(Control<wxButton>(dialog.get(), kIdOpenLastProject)->IsEnabled());
  EXPECT_FALSE(Control<wxButton>(dialog.get(), kIdOpenExampleProject)->IsEnabled());
  // With no last project to open, the focus goes to New Circuit.
  EXPECT_EQ(wxWindow::FindFocus(), dialog->FindWindow(kIdNewCircuit));
  qvtest::SaveWindowScreenshot(dialog.get(), "launcher_launch_dialog_empty");
}

TEST_F(LaunchDialogTest, AppsAndHelpDialogs) {
  AppsDialog apps(nullptr);
  apps.Show();
  qvtest::PumpEvents(200);
  qvtest::SaveWindowScreenshot(&apps, "launcher_apps_dialog");
  EXPECT_FALSE(apps.FindWindow(kIdAppFlatNetlist)->IsEnabled());
  Click(apps.FindWindow(kIdAppViewer));
  // The viewer is started without a file, so its maximise switch is the sole argument.
  EXPECT_EQ(Started(), (std::vector<Args>{{"mirvo32", "-showMax"}}));
  EXPECT_EQ(apps.GetReturnCode(), 1);
  EXPECT_FALSE(gLauncherState.appsStarted);

  HelpDialog help(nullptr);
  help.Show();
  qvtest::PumpEvents(200);
  qvtest::SaveWindowScreenshot(&help, "launcher_help_dialog");
  wxCommandEvent click(wxEVT_BUTTON, kIdHelpUsersGuide);
  help.FindWindow(kIdHelpUsersGuide)->GetEventHandler()->ProcessEvent(click);
  // The guide does not open here, so an error box is shown. The help dialog stays open with the
  // focus on Close, whereas the apps dialog above ended with 1 after its start.
  EXPECT_EQ(boxes_->Shown().back().caption, "Error Quorvane");
  EXPECT_TRUE(help.IsShown());
  EXPECT_EQ(wxWindow::FindFocus(), help.FindWindow(wxID_CLOSE));
}

// The Open As buttons clicked with the pointer: each click sets the work
// type once, the buttons show it and the settings keep it.
TEST_F(LaunchDialogTest, OpenAsButtonsSetTheWorkTypeOncePerClick) {
  auto dialog = MakeDialog(false);
  auto* circuit = Control<wxRadioButton>(dialog.get(), kIdCircuitWork);
  auto* schematic = Control<wxRadioButton>(dialog.get(), kIdSchematicWork);
  // Both pointers are used without further checks below, so the test stops here if either control
  // is missing or is no radio button.
  ASSERT_TRUE(circuit && schematic);
  // WorkType=0 in the configuration makes schematic the button that is set at first.
  ASSERT_TRUE(schematic->GetValue());
  // The circuit button is clicked twice in a row, since a click on a button that is already set
  // must leave everything as it is.
  const std::pair<wxRadioButton*, int> clicks[] = {
      {circuit, kWorkCircuit}, {circuit, kWorkCircuit}, {schematic, kWorkSchematic}};
  for (const auto& [button, workType] : clicks) {
    Click(button);
    // Waits up to two seconds for the click to take effect. A timeout is not checked here, because
    // the next line reports it with the value found.
    qvtest::PumpUntil([&] { return gLauncherState.workType == workType; }, 2000);
    EXPECT_EQ(gLauncherState.workType, workType);
    EXPECT_TRUE(button->GetValue());
    EXPECT_EQ(dialog->CheckedWorkType(), workType);
    EXPECT_EQ(IniValue("JobStatus", "WorkType"), std::to_string(workType));
  }
}


// Each dialog's command table through the real dialogs: every command has
// its control with the table's text (a radio button for a radio command)
// and state, in both layouts of the launch dialog; the mnemonic of Open
// Example, typed through the X server, opens the example as its click does.
TEST_F(LaunchDialogTest, TheCommandTablesThroughTheRealDialogs) {
  // Compares a dialog with its command table and returns one text per difference, so that a single
  // run names all of them and an empty result means agreement.
  auto controlsFault = [](wxWindow* dialog, const CommandTable& table) {
    std::vector<std::string> faults;
    for (const Command& command : table.commands()) {
      // The close command has no control under its own id. It stands for wxID_EXIT where the
      // dialog has such a button, and for wxID_CLOSE otherwise.
      const int id = command.id != kIdCloseDialog ? command.id : dialog->FindWindow(wxID_EXIT) ? wxID_EXIT : wxID_CLOSE;
      wxWindow* control = dialog->FindWindow(id);
      if (!control) {
        faults.push_back(command.caption + ": no control");
        continue;
      }
      // GetLabel keeps the mnemonic's ampersand, so the letter is compared along with the text;
      // GetLabelText would drop it.
      if (control->GetLabel().utf8_string() != command.caption)
        faults.push_back(command.caption + ": shows \"" + control->GetLabel().utf8_string() + "\"");
      // This catches both directions: a radio command without a radio button, and a radio button
      // for a plain command.
      if ((command.kind == MenuItemKind::Radio) != (dynamic_cast<wxRadioButton*>(control) != nullptr))
        faults.push_back(command.caption + ": of another kind");
      // Open Last Project is left out because its button depends on whether the settings hold a
      // last project.
      if (control->IsEnabled() != table.Enabled(command.id) && command.id != kIdOpenLastProject)
        faults.push_back(command.caption + ": of another state");
    }
    return faults;
  };
  for (const bool compact : {false, true}) {
    auto dialog = MakeDialog(compact);
    EXPECT_EQ(controlsFault(dialog.get(), LaunchDialogCommands()), std::vector<std::string>{}) << compact;
    ASSERT_TRUE(qvtest::XInputPresent());
    // Waits up to ten seconds for a window with this title that belongs to this process, so that a
    // dialog of another running test is not taken for it.
    const std::string window = qvtest::WaitForWindow(dialog->GetTitle().utf8_string(), 10000, ::getpid());
    ASSERT_FALSE(window.empty());
    // Each letter of the dialog brings its own control.
    EXPECT_EQ(qvtest::ControlMnemonicFaults(dialog.get(), window), std::vector<std::string>{}) << compact;
    // Nothing may have been started so far, or the wait after the key press would end at once on
    // an older start.
    EXPECT_TRUE(Started().empty()) << compact;
    // Alt+X is the mnemonic of Open Example, typed as a user would type it.
    qvtest::PressKeys(window, {"alt+x"});
    qvtest::PumpUntil([&] { return !Started().empty(); }, 3000);
    ASSERT_EQ(Started().size(), 1u) << compact;
    EXPECT_EQ(Started()[0][0], "galder32");
    EXPECT_EQ(dialog->GetReturnCode(), 1);
    // The recorder outlives the dialog, and the round for the other layout expects it to be empty.
    starts_->Clear();
  }
  // These two dialogs are checked without being shown, since the comparison reads labels and
  // states and needs no input.
  AppsDialog apps(nullptr);
  EXPECT_EQ(controlsFault(&apps, AppsDialogCommands()), std::vector<std::string>{});
  HelpDialog help(nullptr);
  EXPECT_EQ(controlsFault(&help, HelpDialogCommands()), std::vector<std::string>{});
}

}  // namespace
}  // namespace qv::launcher
