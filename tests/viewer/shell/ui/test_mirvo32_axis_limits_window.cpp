// Axis > Limits typed into through the display: an OK the checks refuse
// keeps every box the user typed into, so the next OK applies all of them.
#include <gtest/gtest.h>

#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <filesystem>
#include <thread>

#include "tests/support/x_input.h"
#include "tests/viewer/shell/ui/mirvo32_window_fixture.h"
#include "viewer/plot/axis_dialogs.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/ui/wx_selection_dialogs.h"
#include "viewer/shell/viewer_command_ids.h"

namespace qv::viewer {
namespace {

namespace fs = std::filesystem;

class Mirvo32AxisLimitsTest : public testing::Mirvo32WindowFixture {};

TEST_F(Mirvo32AxisLimitsTest, ASecondOkAppliesEveryBoxTypedSinceTheDialogOpened) {
  if (!qvtest::XInputPresent()) GTEST_SKIP() << "no display input (xdotool)";
  ShowRcOutput();
  ASSERT_FALSE(HasFailure());
  const AxisRecord before = Plots().gPlots[0].leftAxis;

  const int low = AxisLimitsControl(1, 2);
  // The cursor starts in Y1's low limit, as a click into it puts it there.
  // OK is clicked where it is on the screen.
  std::atomic<int> okX{-1}, okY{-1};
  testing::DialogDriver focus("Axis Limits", [&](wxDialog& d) {
    if (wxWindow* w = d.FindWindow(low)) w->SetFocus();
    if (wxWindow* ok = d.FindWindow(wxID_OK)) {
      const wxPoint centre = ok->ClientToScreen(wxPoint(ok->GetClientSize().x / 2, ok->GetClientSize().y / 2));
      okY = centre.y;
      okX = centre.x;
    }
  });
  qvtest::InputThread input;
  input.Start([&] {
    const std::string window = qvtest::WaitForWindow("^Axis Limits$", 10000, ::getpid());
    if (window.empty()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    qvtest::PressKeys(window, {"ctrl+a", "BackSpace", "Tab", "ctrl+a"});
    qvtest::TypeText("40");
    qvtest::PressKeys(window, {"Tab", "ctrl+a"});
    qvtest::TypeText("25");
    auto clickOk = [&] {
      qvtest::Xdo({"mousemove", std::to_string(okX.load()), std::to_string(okY.load()), "click", "1"});
    };
    for (int i = 0; i < 50 && okX < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    clickOk();
    // Refused: the dialog stays with the cursor back in the low limit.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    qvtest::PressKeys(window, {"ctrl+a", "minus"});
    qvtest::TypeText("160");
    clickOk();
  });
  // Should the keys go astray, the dialog is cancelled instead of waiting.
  wxTimer stop;
  stop.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
    if (auto* d = dynamic_cast<wxDialog*>(wxWindow::FindWindowByLabel("Axis Limits")); d && d->IsModal())
      d->EndModal(wxID_CANCEL);
  });
  stop.StartOnce(30000);
  ASSERT_TRUE(frame_->RunCommand(kCmdAxisLimits));
  ASSERT_TRUE(input.Finish(20000));
  EXPECT_TRUE(focus.Done());
  EXPECT_EQ(boxes_->LastText(), "Invalid Y1 axis limits specified");
  EXPECT_TRUE(qvtest::WaitForWindowGone("^Axis Limits$", 3000));
  const AxisRecord& y = Plots().gPlots[0].leftAxis;
  EXPECT_EQ(y.limitsSet, 1);
  EXPECT_DOUBLE_EQ(y.low, -160);
  EXPECT_DOUBLE_EQ(y.high, 40);
  EXPECT_DOUBLE_EQ(y.step, 25);
  EXPECT_NE(before.high, 40);
}

}  // namespace
}  // namespace qv::viewer
