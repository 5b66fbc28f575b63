// mirvo32's cursors and Measure dialogs on the RC example's run: the cursors
// are placed by mouse clicks on the plot window, their readout window lists
// the values and differences, and a measurement is set up in its dialog as
// a user would. Screenshots are kept for review.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/program_start.h"
#include "tests/common/golden_file.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/x_input.h"
#include "tests/viewer/shell/ui/mirvo32_window_fixture.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/cursors.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/ui/wx_cursor_dialogs.h"
#include "viewer/plot/ui/wx_selection_dialogs.h"
#include "viewer/shell/ui/viewer_frame.h"

namespace qv::viewer {
namespace {

namespace fs = std::filesystem;

using testing::DialogDriver;
using testing::PressButton;

void Type(wxDialog& d, int id, const char* text) {
  auto* box = dynamic_cast<wxTextCtrl*>(d.FindWindow(id));
  ASSERT_NE(box, nullptr) << id;
  box->SetValue(text);
  box->MarkDirty();
}

class Mirvo32CursorTest : public testing::Mirvo32WindowFixture {
 protected:
  // The RC example simulated; the window opened on its listing.
  void OpenRcExample() {
    const fs::path schematic = dir_ / "rc_lowpass.sch";
    fs::copy_file(std::string(QV_SOURCE_DIR) + "/resources/examples/rc_lowpass.sch", schematic);
    StartOptions options;
    options.workingDir = dir_.string();
    options.stdoutPath = (dir_ / "engine.log").string();
    options.stderrPath = options.stdoutPath;
    ASSERT_EQ(RunProgramAndWait({std::string(QV_BIN_DIR) + "/qvnetlist", schematic.string()}, options).exitCode, 0);
    ASSERT_EQ(
        RunProgramAndWait({std::string(QV_BIN_DIR) + "/qvxspice", (dir_ / "rc_lowpass.CIR").string(), "-QVS"}, options)
            .exitCode,
        0)
        << qvtest::ReadWholeFile(dir_ / "engine.log");
    OpenFrame();
    ASSERT_EQ(frame_->StartUp("\"" + (dir_ / "rc_lowpass.OUT").string() + "\""), 1);
    qvtest::PumpEvents(300);
  }

  // A left click on the plot window at a fraction of the first plot's width
  // and height, as the mouse sends it.
  void ClickPlot(double across, double down, bool ctrl = false) {
    const PlotRecord& p = Plots().gPlots[0];
    const DevicePoint d = PageToDevice(p.left + static_cast<int>((p.right - p.left) * across),
                                       p.top + static_cast<int>((p.bottom - p.top) * down));
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
      wxMouseEvent e(type);
      e.SetPosition(wxPoint(d.x, d.y));
      e.SetControlDown(ctrl);
      e.SetEventObject(frame_->Canvas());
      frame_->Canvas()->GetEventHandler()->ProcessEvent(e);
    }
    qvtest::PumpEvents(50);
  }
};

TEST_F(Mirvo32CursorTest, TwoCursorsClickedOntoTheRcTracesShowTheirValuesAndDifferences) {
  if (FindProgram("ngspice").empty()) GTEST_SKIP() << "ngspice is not installed";
  OpenRcExample();
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(frame_->RunCommand(kCmdCursor1));
  EXPECT_EQ(Plots().gPlotScreen.mouseMode, 1);
  ASSERT_NE(frame_->CursorReadoutWindow(), nullptr);
  // Cursor 1 on V(IN) at 30% of the time axis; cursor 2 on V(OUT) at 60%.
  ClickPlot(0.3, 0.5);
  ASSERT_TRUE(frame_->RunCommand(kCmdCursor2));
  ASSERT_TRUE(frame_->RunCommand(kCmdNextTrace));
  ClickPlot(0.6, 0.5);
  ASSERT_TRUE(frame_->RunCommand(kCmdDeltaX));
  ASSERT_TRUE(frame_->RunCommand(kCmdDeltaY));
  ASSERT_TRUE(frame_->RunCommand(kCmdFrequency));
  const CursorBlock& b = Plots().gCursors;
  EXPECT_EQ(b.cursors[0].label, "V(IN)");
  EXPECT_EQ(b.cursors[1].label, "V(OUT)");
  EXPECT_NEAR(b.cursors[0].x, 1.5e-3, 0.05e-3);
  EXPECT_NEAR(b.cursors[1].x, 3.0e-3, 0.05e-3);
  // V(OUT) is the step response 1 - exp(-t / 1 ms) at the point taken.
  EXPECT_NEAR(b.cursors[1].y, 1 - std::exp(-b.cursors[1].x / 1e-3), 1e-3);
  const std::vector<std::string> lines = CursorReadoutLines();
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[0], " Cursor 1 (+):");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], " Cursor 2 (x):");
  EXPECT_EQ(lines[lines.size() - 3].rfind(" X2-X1=1.5", 0), 0u) << lines[lines.size() - 3];
  EXPECT_EQ(lines.back().rfind(" FREQ=", 0), 0u) << lines.back();
  EXPECT_EQ(Plots().gGraphInfo.cursors[0].shown, 1);
  EXPECT_EQ(Plots().gGraphInfo.cursors[1].shown, 1);
  EXPECT_TRUE(boxes_->Shown().empty()) << boxes_->LastText();
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(frame_->Canvas(), "mirvo32_cursors_plot").empty());
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(frame_->CursorReadoutWindow(), "mirvo32_cursors_readout").empty());

  // Cursor 2 fixed at X = 2 ms in the position dialog; cursor 1 drawn as a
  // cross hair.
  DialogDriver position(kCursorPositionDialogName, [](wxDialog& d) {
    auto* fixX = dynamic_cast<wxRadioButton*>(d.FindWindow(102));
    ASSERT_NE(fixX, nullptr);
    fixX->SetValue(true);
    wxCommandEvent e(wxEVT_RADIOBUTTON, 102);
    e.SetEventObject(fixX);
    fixX->GetEventHandler()->ProcessEvent(e);
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(d.FindWindow(112))->GetValue(), "5m");
    Type(d, 113, "2m");
    EXPECT_FALSE(qvtest::SaveWindowScreenshot(&d, "mirvo32_cursor_position_dialog").empty());
    PressButton(d, wxID_OK);
  });
  ASSERT_TRUE(frame_->RunCommand(kCmdCursorPosition));
  EXPECT_TRUE(position.Done());
  EXPECT_EQ(b.cursors[1].mode, kCursorFixX);
  EXPECT_DOUBLE_EQ(b.cursors[1].x, 2e-3);
  EXPECT_NEAR(b.cursors[1].y, 1 - std::exp(-2.0), 1e-3);
  DialogDriver shape(kCursorShapeDialogName, [](wxDialog& d) {
    auto* crossHair = dynamic_cast<wxRadioButton*>(d.FindWindow(105));
    ASSERT_NE(crossHair, nullptr);
    crossHair->SetValue(true);
    PressButton(d, wxID_OK);
  });
  ASSERT_TRUE(frame_->RunCommand(kCmdCursorShape));
  EXPECT_EQ(b.cursors[0].shape, 4);
  EXPECT_EQ(Plots().gGraphInfo.cursors[0].shape, 4);
  EXPECT_TRUE(boxes_->Shown().empty()) << boxes_->LastText();
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(frame_->Canvas(), "mirvo32_cursors_fixed_and_cross_hair").empty());

  // Clear takes the marks and the readout window away.
  ASSERT_TRUE(frame_->RunCommand(kCmdClearCursors));
  qvtest::PumpEvents(50);
  EXPECT_EQ(frame_->CursorReadoutWindow(), nullptr);
  EXPECT_EQ(Plots().gPlotScreen.mouseMode, 0);
}

// The readout window's close box closes only the window: the cursors stay,
// Alt+1 then hides the first cursor, and the next one placed shows the
// readout again, above the main window's status bar. The close comes through
// the display as the window manager sends it.
TEST_F(Mirvo32CursorTest, ReadoutClosedByItsCloseBoxComesBackWithTheNextCursor) {
  if (FindProgram("ngspice").empty()) GTEST_SKIP() << "ngspice is not installed";
  if (!qvtest::XInputPresent()) GTEST_SKIP() << "no display input (xdotool)";
  OpenRcExample();
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(frame_->RunCommand(kCmdCursor1));
  ClickPlot(0.3, 0.5);
  wxWindow* readout = frame_->CursorReadoutWindow();
  ASSERT_NE(readout, nullptr);
  const wxStatusBar* status = frame_->GetStatusBar();
  ASSERT_NE(status, nullptr);
  EXPECT_LE(readout->GetScreenRect().GetBottom(), status->GetScreenRect().GetTop());

  const std::string closeBox = qvtest::WaitForWindow("^Cursors$", 5000, ::getpid());
  ASSERT_FALSE(closeBox.empty());
  ASSERT_TRUE(qvtest::CloseLikeWindowManager(closeBox));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return frame_->CursorReadoutWindow() == nullptr; }, 5000));
  EXPECT_EQ(Plots().gCursors.cursors[0].shown, 1);
  EXPECT_EQ(Plots().gPlotScreen.mouseMode, 1);

  // Cursor 1 Show/select (Alt+1) on the active cursor hides it.
  ASSERT_TRUE(frame_->RunCommand(kCmdCursor1));
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !CursorActive(0); }, 5000));
  ASSERT_TRUE(frame_->RunCommand(kCmdCursor1));
  ClickPlot(0.6, 0.5);
  ASSERT_NE(frame_->CursorReadoutWindow(), nullptr);
  EXPECT_EQ(CursorReadoutLines().front(), " Cursor 1:");
  EXPECT_TRUE(boxes_->Shown().empty()) << boxes_->LastText();
}

// What the screen shows where the main window's status bar is stays the
// same with the readout window shown and hidden: the readout, with the
// frame a window manager gives it and as it grows by a line, stays above
// the status bar. (Run under a window manager by
// cursors_under_window_manager.sh; without one it holds all the more.)
TEST_F(Mirvo32CursorTest, ReadoutLeavesTheStatusBarInSight) {
  if (FindProgram("ngspice").empty()) GTEST_SKIP() << "ngspice is not installed";
  if (std::getenv("QV_TEST_WINDOW_MANAGER")) {
    ASSERT_TRUE(qvtest::WindowManagerRuns());
  }
  OpenRcExample();
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(frame_->RunCommand(kCmdCursor1));
  ClickPlot(0.3, 0.5);
  ASSERT_TRUE(frame_->RunCommand(kCmdCursor2));
  ClickPlot(0.6, 0.5);
  ASSERT_TRUE(frame_->RunCommand(kCmdDeltaX));
  wxWindow* readout = frame_->CursorReadoutWindow();
  ASSERT_NE(readout, nullptr);
  // The window manager frames the readout after it shows.
  qvtest::PumpEvents(1000);
  const wxRect bar = frame_->GetStatusBar()->GetScreenRect();
  const std::vector<unsigned char> shown = qvtest::CaptureScreenArea(bar.x, bar.y, bar.width, bar.height);
  ASSERT_FALSE(shown.empty());
  const std::string screenshot = qvtest::SaveWindowScreenshot(frame_, "mirvo32_cursors_over_status_bar");
  readout->Hide();
  frame_->GetStatusBar()->Refresh();
  qvtest::PumpEvents(500);
  const std::vector<unsigned char> hidden = qvtest::CaptureScreenArea(bar.x, bar.y, bar.width, bar.height);
  EXPECT_TRUE(shown == hidden) << "the Cursors window covers the status bar (" << screenshot << ")";
  readout->Show();
}

TEST_F(Mirvo32CursorTest, ValueMeasurementIsSetUpInItsDialog) {
  if (FindProgram("ngspice").empty()) GTEST_SKIP() << "ngspice is not installed";
  OpenRcExample();
  ASSERT_FALSE(HasFailure());
  DialogDriver analysis(kAnalysisDialogName, [](wxDialog& d) {
    auto* transient = dynamic_cast<wxRadioButton*>(d.FindWindow(103));
    ASSERT_NE(transient, nullptr);
    transient->SetValue(true);
    wxCommandEvent e(wxEVT_RADIOBUTTON, 103);
    e.SetEventObject(transient);
    transient->GetEventHandler()->ProcessEvent(e);
    PressButton(d, wxID_OK);
  });
  DialogDriver value("MEASURE_VALUE_DLG", [](wxDialog& d) {
    Type(d, 101, "VOUT2M");
    Type(d, 102, "V(OUT)");
    Type(d, 104, "2m");
    EXPECT_FALSE(qvtest::SaveWindowScreenshot(&d, "mirvo32_measure_value_dialog").empty());
    PressButton(d, wxID_OK);
  });
  ASSERT_TRUE(frame_->RunCommand(265));
  EXPECT_TRUE(value.Done());
  const std::string report = boxes_->LastText();
  EXPECT_EQ(report.rfind("MEASURE VOUT2M: 1 value found.\n\nVOUT2M = 0.86", 0), 0u) << report;
}

}  // namespace
}  // namespace qv::viewer
