// mirvo32 zooms into a rectangle dragged over the plot window (drawn over
// the copy of the picture) and scrolls; its plots go to every picture file
// format, each read back by a decoder that is not ours. Screenshots of the
// drag and the zoomed plot for review.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/prntbase.h>
#include <wx/statusbr.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "tests/common/decoder_tools.h"
#include "tests/support/menu_command_recorder.h"
#include "tests/support/x_input.h"
#include "tests/viewer/shell/ui/mirvo32_window_fixture.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/status_bar_texts.h"
#include "viewer/plot/ui/wx_selection_dialogs.h"
#include "viewer/shell/plot_pictures.h"
#include "viewer/shell/ui/wx_export_dialogs.h"
#include "viewer/shell/viewer_command_ids.h"

namespace qv::viewer {
namespace {

namespace fs = std::filesystem;

class Mirvo32ZoomPictureTest : public testing::Mirvo32WindowFixture {
 protected:
  // The viewer on the RC low-pass with V(OUT) probed.
  void ShowOutput() { ShowRcOutput(); }
  void Mouse(wxEventType type, wxPoint at, bool left) {
    wxMouseEvent e(type);
    e.SetPosition(at);
    e.SetLeftDown(left);
    e.SetEventObject(frame_->Canvas());
    frame_->Canvas()->GetEventHandler()->ProcessEvent(e);
  }
};

TEST_F(Mirvo32ZoomPictureTest, ARectangleDraggedOverThePlotZoomsAndTheXAxisThenScrolls) {
  ShowOutput();
  const AxisRecord before = Plots().gGraphInfo.bottomAxis;
  ASSERT_TRUE(frame_->RunCommand(kCmdZoomArea));
  EXPECT_EQ(Plots().gPlotScreen.mouseMode, 2);
  const wxSize size = frame_->Canvas()->GetClientSize();
  const wxPoint from(size.x * 3 / 10, size.y / 4), to(size.x * 6 / 10, size.y * 6 / 10);
  Mouse(wxEVT_LEFT_DOWN, from, true);
  Mouse(wxEVT_MOTION, to, true);
  qvtest::PumpEvents(150);
  EXPECT_FALSE(Shot("mirvo32_zoom_drag").empty());
  Mouse(wxEVT_LEFT_UP, to, false);
  qvtest::PumpEvents(300);
  const AxisRecord& x = Plots().gGraphInfo.bottomAxis;
  ASSERT_EQ(x.limitsSet, 1) << boxes_->LastText();
  EXPECT_GE(x.low, before.low);
  EXPECT_LT(x.high - x.low, (before.high - before.low) * 0.6);
  EXPECT_EQ(Plots().gPlots[0].leftAxis.limitsSet, 1);
  EXPECT_EQ(Plots().gPlotScreen.mouseMode, 0);
  EXPECT_EQ(StatusBarText(1), "Zoom area");
  EXPECT_FALSE(Shot("mirvo32_zoomed").empty());

  // View > Scroll > Right moves the zoomed view by a tick step.
  const double low = x.low, step = x.step;
  ASSERT_TRUE(frame_->RunCommand(212));
  EXPECT_NEAR(x.low, low + step, 1e-12 * std::abs(step));
  ASSERT_TRUE(frame_->RunCommand(kCmdZoomAll));
  EXPECT_EQ(x.limitsSet, 0);
  EXPECT_EQ(StatusBarText(1), "All");
}

// "+" of the main keyboard (Shift with "=") starts Zoom Area as the keypad's
// does, typed through the display; the zoomed plot's status bar part shows
// "Zoom area" whole.
TEST_F(Mirvo32ZoomPictureTest, PlusOfTheMainKeyboardZoomsAndTheStatusBarShowsZoomAreaWhole) {
  if (!qvtest::XInputPresent()) GTEST_SKIP() << "no display input (xdotool)";
  ShowOutput();
  const std::string window = qvtest::WaitForWindow("rc_lowpass", 5000, ::getpid());
  ASSERT_FALSE(window.empty());
  for (const char* key : {"plus", "KP_Add"}) {
    frame_->Canvas()->SetFocus();
    qvtest::PumpEvents(100);
    qvtest::PressKeys(window, {key});
    EXPECT_TRUE(qvtest::PumpUntil([] { return Plots().gPlotScreen.mouseMode == 2; }, 3000)) << key;
    qvtest::PressKeys(window, {"Escape"});
    EXPECT_TRUE(qvtest::PumpUntil([] { return Plots().gPlotScreen.mouseMode == 0; }, 3000)) << key;
  }

  ASSERT_TRUE(frame_->RunCommand(kCmdZoomArea));
  const wxSize size = frame_->Canvas()->GetClientSize();
  const wxPoint from(size.x * 3 / 10, size.y / 4), to(size.x * 6 / 10, size.y * 6 / 10);
  Mouse(wxEVT_LEFT_DOWN, from, true);
  Mouse(wxEVT_MOTION, to, true);
  Mouse(wxEVT_LEFT_UP, to, false);
  qvtest::PumpEvents(300);
  wxStatusBar* bar = frame_->GetStatusBar();
  ASSERT_EQ(bar->GetStatusText(1), "Zoom area");
  bar->Refresh();
  bar->Update();
  qvtest::PumpEvents(200);
  EXPECT_FALSE(bar->GetField(1).IsEllipsized());
  wxRect field;
  ASSERT_TRUE(bar->GetFieldRect(1, field));
  EXPECT_GE(field.width, bar->GetTextExtent("Zoom area").x + 2 * bar->GetBorderX());
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(bar, "mirvo32_zoom_status").empty());
}

// While the plots are drawn (the drawing lets events through) a key brings
// no command: "+" typed then leaves the plot as it is, and works once the
// drawing is done.
TEST_F(Mirvo32ZoomPictureTest, AKeyRunsNothingWhileThePlotsAreDrawn) {
  if (!qvtest::XInputPresent()) GTEST_SKIP() << "no display input (xdotool)";
  ShowOutput();
  const std::string window = qvtest::WaitForWindow("rc_lowpass", 5000, ::getpid());
  ASSERT_FALSE(window.empty());
  frame_->Canvas()->SetFocus();
  qvtest::PumpEvents(100);
  Plots().gRender.busy = true;  // as inside a draw's message pump
  {
    qvtest::MenuCommandRecorder commands;
    commands.Stop(false);
    for (const char* key : {"plus", "KP_Add"}) {
      qvtest::PressKeys(window, {key});
      EXPECT_EQ(commands.WaitForCommands(500), std::vector<int>{}) << key;
      EXPECT_EQ(Plots().gPlotScreen.mouseMode, 0) << key;
    }
  }
  Plots().gRender.busy = false;
  qvtest::PressKeys(window, {"plus"});
  EXPECT_TRUE(qvtest::PumpUntil([] { return Plots().gPlotScreen.mouseMode == 2; }, 3000));
  qvtest::PressKeys(window, {"Escape"});
  EXPECT_TRUE(qvtest::PumpUntil([] { return Plots().gPlotScreen.mouseMode == 0; }, 3000));
}

// Every picture format of the plots, as a decoder that is not ours reads
// it (ImageMagick names the bitmap file of the 40-byte header BMP3).
TEST_F(Mirvo32ZoomPictureTest, EveryPictureFormatDecodes) {
  if (const std::string missing = qvtest::MissingDecoders({"identify", "pdfinfo", "wmf2svg", "emf2svg-conv"});
      !missing.empty())
    GTEST_SKIP() << missing;
  ShowOutput();
  Session().gBitmapPicture = {.width = 480, .height = 360, .monochrome = false, .type = 0, .bits = 8};
  struct Case {
    PlotPicture format;
    bool capture;
    const char* name;
    const char* identified;  // ImageMagick's format and size; null: not a raster file
  };
  const Case cases[] = {
      {PlotPicture::kJpeg, false, "plot.jpg", "JPEG 480 360"}, {PlotPicture::kPng, false, "plot.png", "PNG 480 360"},
      {PlotPicture::kGif, false, "plot.gif", "GIF 480 360"},   {PlotPicture::kTiff, false, "plot.tiff", "TIFF 480 360"},
      {PlotPicture::kBmp, false, "plot.bmp", "BMP3 480 360"},   {PlotPicture::kPdf, false, "plot.pdf", nullptr},
      {PlotPicture::kWmf, false, "plot.wmf", nullptr},         {PlotPicture::kEmf, false, "plot.emf", nullptr},
      {PlotPicture::kPng, true, "capture.png", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir_ / c.name).string();
    ASSERT_TRUE(ExportPlotPicture(c.format, c.capture, path)) << boxes_->LastText();
    if (c.identified) {
      EXPECT_EQ(qvtest::RunDecoder("identify", {"-format", "%m %w %h", path}, path + ".id"), c.identified);
    } else if (c.format == PlotPicture::kPdf) {
      const std::string info = qvtest::RunDecoder("pdfinfo", {path}, path + ".info");
      const std::size_t pages = info.find("Pages:");
      ASSERT_NE(pages, std::string::npos) << info;
      EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1) << info;
    } else if (c.format == PlotPicture::kWmf || c.format == PlotPicture::kEmf) {
      const std::string svg = qvtest::MetafileAsSvg(path, c.format == PlotPicture::kEmf, path + ".svg");
      EXPECT_NE(svg.find("V(OUT)"), std::string::npos);
    } else {
      // The capture is the plot window as it shows.
      const wxSize size = frame_->Canvas()->GetClientSize();
      EXPECT_EQ(qvtest::RunDecoder("identify", {"-format", "%w %h", path}, path + ".id"),
                std::to_string(size.x) + " " + std::to_string(size.y));
    }
  }
}

// The enhanced metafile form in its window: choosing inches converts the
// shown sides at once, and Reset All puts back 15 x 10.5 cm in colour
// without closing.
TEST_F(Mirvo32ZoomPictureTest, TheMetafileFormConvertsItsUnitsAndResetsAll) {
  OpenFrame();
  Session().gViewerConfig.emfMetaFileW = 20000;
  Session().gViewerConfig.emfMetaFileMono = 1;
  std::vector<std::string> shown;
  testing::DialogDriver driver(kOptionsFormDialogName, [&](wxDialog& d) {
    wxRadioBox* units = nullptr;
    std::vector<wxTextCtrl*> sides;
    wxButton* reset = nullptr;
    for (wxWindow* child : d.GetChildren()) {
      if (auto* r = dynamic_cast<wxRadioBox*>(child)) units = r;
      if (auto* t = dynamic_cast<wxTextCtrl*>(child)) sides.push_back(t);
      if (auto* b = dynamic_cast<wxButton*>(child); b && b->GetLabel() == "Reset All") reset = b;
    }
    ASSERT_TRUE(units && reset && sides.size() == 2u);
    auto text = [&] { return std::string(sides[0]->GetValue().utf8_str()) + " x " + std::string(sides[1]->GetValue().utf8_str()); };
    shown.push_back(text());
    units->SetSelection(1);
    wxCommandEvent chosen(wxEVT_RADIOBOX, units->GetId());
    chosen.SetInt(1);
    chosen.SetEventObject(units);
    units->GetEventHandler()->ProcessEvent(chosen);
    shown.push_back(text());
    qvtest::PumpEvents(100);
    EXPECT_FALSE(qvtest::SaveWindowScreenshot(&d, "mirvo32_emf_options_inches").empty());
    wxCommandEvent press(wxEVT_BUTTON, reset->GetId());
    press.SetEventObject(reset);
    reset->GetEventHandler()->ProcessEvent(press);
    shown.push_back(text());
    EXPECT_EQ(units->GetSelection(), 0);
    testing::PressButton(d, wxID_OK);
  });
  ASSERT_TRUE(AskEmfOptions());
  EXPECT_EQ(shown, (std::vector<std::string>{"20 x 10.5", "7.87 x 4.13", "15 x 10.5"}));
  EXPECT_EQ(Session().gViewerConfig.emfMetaFileMode, 0);
  EXPECT_EQ(Session().gViewerConfig.emfMetaFileW, 15000);
  EXPECT_EQ(Session().gViewerConfig.emfMetaFileMono, 0);
}

}  // namespace
}  // namespace qv::viewer
