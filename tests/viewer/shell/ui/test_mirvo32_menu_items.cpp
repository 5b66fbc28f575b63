// mirvo32's check items chosen with the X server's pointer through the real
// menus, on the RC example's transient run: the toolkit flips a check item
// before the viewer hears of the click, and each command must still switch
// what it marks exactly once, its item showing that state when the menu
// opens again. The items that choose one of several (the display colours,
// the rendering, the default font) mark the one chosen.
#include <gtest/gtest.h>

#include <wx/textctrl.h>

#include <filesystem>
#include <string>

#include "tests/support/command_table_walk.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/real_menus.h"
#include "tests/viewer/shell/ui/mirvo32_window_fixture.h"
#include "viewer/plot/eye_view.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/ui/wx_number_fields_dialog.h"
#include "viewer/plot/ui/wx_selection_dialogs.h"
#include "viewer/shell/ui/viewer_frame.h"
#include "viewer/shell/viewer_command_ids.h"
#include "viewer/shell/viewer_command_table.h"

namespace qv::viewer {
namespace {

namespace fs = std::filesystem;

using testing::DialogDriver;
using testing::PressButton;

class Mirvo32MenuItemsTest : public testing::Mirvo32WindowFixture {
 protected:
  void OpenRcRun() {
    const fs::path out = dir_ / "rc_lowpass.OUT";
    fs::copy_file(fs::path(QV_TEST_DATA_DIR) / "engine/rc_lowpass.OUT", out);
    fs::copy_file(fs::path(QV_TEST_DATA_DIR) / "engine/rc_lowpass.RAW", dir_ / "rc_lowpass.RAW");
    OpenFrame();
    ASSERT_EQ(frame_->StartUp("\"" + out.string() + "\""), 1);
    ASSERT_TRUE(Plots().gPlotScreen.plotScreenReady);
    frame_->Raise();
    qvtest::PumpEvents(100);
  }
  // What the command's check rule reads from the viewer's state.
  static bool Marked(int id) {
    const qv::Command* command = FindViewerCommand(id);
    return command && command->checked && command->checked();
  }
  // Clicks the item, which must show the mark of the state before, and the
  // state must then be `after`.
  void ExpectSwitch(int id, bool after, const char* when) {
    const qvtest::ShownMenuItem item = qvtest::ChooseMenuItem(frame_, id);
    ASSERT_TRUE(item.chosen) << id << " " << when;
    qvtest::PumpUntil([&] { return !frame_->Busy(); }, 5000);
    EXPECT_EQ(item.checked, !after) << id << " " << when << ": the mark before the click";
    EXPECT_EQ(Marked(id), after) << id << " " << when;
  }
  // What the item shows when its menu opens.
  void ExpectMark(int id, bool checked, const char* when) {
    const qvtest::ShownMenuItem item = qvtest::ShowMenuItem(frame_, id);
    EXPECT_TRUE(item.shown) << id << " " << when;
    EXPECT_EQ(item.checked, checked) << id << " " << when;
  }
};

TEST_F(Mirvo32MenuItemsTest, EachClickOnACheckItemSwitchesItOnce) {
  ASSERT_TRUE(qvtest::RealMenusAvailable());
  OpenRcRun();
  ASSERT_FALSE(HasFailure());
  const int toggles[] = {kCmdTraceLabel, kCmdAutoRecall, kCmdTransparentLabels, kCmdAutoClose,
                         kCmdAddLabel,   kCmdDeleteLabel, kCmdEditLabel,        kCmdMoveLabel,
                         kCmdCursor1,    kCmdCursor2,    kCmdDeltaX,           kCmdDeltaY,
                         kCmdSlope,      kCmdRatioX,     kCmdRatioY,           kCmdFrequency};
  for (int id : toggles) {
    const bool before = Marked(id);
    ExpectSwitch(id, !before, "first click");
    ExpectSwitch(id, before, "second click");
  }

  // The transforms ask for their set-up when they start, and end at the
  // second click.
  DialogDriver fftParts(kComplexOptionsDialogName, [](wxDialog& d) { PressButton(d, wxID_OK); });
  ExpectSwitch(kCmdFft, true, "FFT on");
  EXPECT_TRUE(fftParts.Done());
  ExpectSwitch(kCmdFft, false, "FFT off");
  DialogDriver eyeSetup(kNumberFieldsDialogName, [](wxDialog& d) {
    auto* period = dynamic_cast<wxTextCtrl*>(d.FindWindow(kEyePeriod));
    ASSERT_NE(period, nullptr);
    period->SetValue("1m");
    period->MarkDirty();
    PressButton(d, wxID_OK);
  });
  ExpectSwitch(kCmdEye, true, "eye on");
  EXPECT_TRUE(eyeSetup.Done());
  ExpectSwitch(kCmdEye, false, "eye off");
  ExpectMark(kCmdEye, false, "eye off");
}

TEST_F(Mirvo32MenuItemsTest, ItemsOfAChoiceMarkTheOneChosen) {
  OpenRcRun();
  ASSERT_FALSE(HasFailure());
  // Each choice with the item that carried the mark before it.
  const std::pair<int, int> choices[] = {
      {kCmdWhiteBackground, kCmdBlackBackground}, {kCmdMonochrome, kCmdWhiteBackground},
      {kCmdFileColour, kCmdMonochrome},           {kCmdFileMono, kCmdFileColour},
      {kCmdFileMono, kCmdFileMono},               {kCmdBlackBackground, kCmdFileMono},
      {kCmdRenderBitmap, kCmdRenderDirect},       {kCmdRenderDirect, kCmdRenderBitmap},
      {kCmdDefaultFont, kCmdDefaultFont},
  };
  for (const auto& [id, before] : choices) {
    const qvtest::ShownMenuItem item = qvtest::ChooseMenuItem(frame_, id);
    ASSERT_TRUE(item.chosen) << id;
    EXPECT_EQ(item.checked, before == id) << id;
    EXPECT_TRUE(Marked(id)) << id;
    ExpectMark(id, true, "chosen");
    if (before != id) ExpectMark(before, false, "another chosen");
  }
}

// The command table through the real window, on the RC example's run: the
// menu bar holds every place of its layout with the table's text and kind,
// each menu opens under the pointer, and every key of a command that may run
// now, the second keys no menu shows among them, typed through the X server
// into the plot, brings its command. The commands are kept from running.
TEST_F(Mirvo32MenuItemsTest, MenusAndKeysAreTheCommandTables) {
  ASSERT_TRUE(qvtest::RealMenusAvailable());
  OpenRcRun();
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(qvtest::MenuBarFaults(frame_, ViewerCommands(), ViewerMenuBar()), std::vector<std::string>{});
  std::vector<qv::Command> runnable;
  for (const qv::Command& c : ViewerCommands().commands())
    if (!c.keys.empty() && ViewerCommandAvailable(c.id)) runnable.push_back(c);
  EXPECT_GT(runnable.size(), 20u);
  const std::string window = qvtest::FrameXWindow(frame_);
  ASSERT_FALSE(window.empty());
  const qvtest::KeyWalk walk = qvtest::WalkKeys(frame_, window, frame_->Canvas(), qv::CommandTable(runnable));
  EXPECT_EQ(walk.faults, std::vector<std::string>{});
  // Each menu opens by its own Alt letter (no two share one, and no command
  // key takes one).
  EXPECT_EQ(qvtest::MenuMnemonicFaults(frame_, window), std::vector<std::string>{});
  EXPECT_TRUE(Plots().gPlotScreen.plotScreenReady);
}

}  // namespace
}  // namespace qv::viewer
