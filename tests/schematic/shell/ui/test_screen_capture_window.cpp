// Screen Capture in galder32's window, answered with the display's
// keyboard: the capture is taken once the windows under the closed options
// dialog have painted again, so it shows the editor, not the dialog.
#include <gtest/gtest.h>

#include <wx/image.h>

#include <string>

#include "common/message_box.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/bitmap_option_dialogs.h"
#include "schematic/shell/picture_export.h"
#include "tests/common/decoder_tools.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/shell/shell_fixture.h"
#include "tests/schematic/shell/ui/editor_window.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/x_input.h"

namespace {

// The share of the pixels of box (screen coordinates) that differ between
// two pictures of the screen placed at origin a and origin b.
double DifferingShare(const wxImage& a, wxPoint originA, const wxImage& b, wxPoint originB, const wxRect& box) {
  long differing = 0, all = 0;
  for (int y = box.y; y < box.GetBottom(); ++y)
    for (int x = box.x; x < box.GetRight(); ++x) {
      const int ax = x - originA.x, ay = y - originA.y, bx = x - originB.x, by = y - originB.y;
      if (ax < 0 || ay < 0 || ax >= a.GetWidth() || ay >= a.GetHeight()) continue;
      if (bx < 0 || by < 0 || bx >= b.GetWidth() || by >= b.GetHeight()) continue;
      ++all;
      const int d = std::abs(a.GetRed(ax, ay) - b.GetRed(bx, by)) + std::abs(a.GetGreen(ax, ay) - b.GetGreen(bx, by)) +
                    std::abs(a.GetBlue(ax, ay) - b.GetBlue(bx, by));
      if (d > 24) ++differing;
    }
  return all ? static_cast<double>(differing) / all : 1.0;
}

TEST(ScreenCaptureWindow, TheCaptureShowsTheWindowsUnderTheClosedOptionsDialog) {
  if (!qvtest::XInputPresent()) GTEST_SKIP() << "no xdotool";
  const std::string missing = qvtest::MissingDecoders({"import"});
  if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
  ScopedSchematicState state;
  qvtest::TempFolder folder;
  ScopedEnvironment env;
  UseGalderHome(env, folder.path(), QV_BIN_DIR, "");
  env.Set("QV_BUS_DIR", folder / "bus");
  qv::ScopedScriptedMessages messages;
  SchematicRun run;
  MainFrame* frame = ShowEditorWindow(run);
  ASSERT_NE(frame, nullptr);

  // The editor's window, 24 bits: the options dialog opens over it.
  CaptureOptions().area = CaptureArea::kMainWindow;
  CaptureOptions().bits = 24;
  const std::string captured = folder / "capture.bmp";
  qvtest::WindowBox dialog;
  qvtest::InputThread input;
  input.Start([&] {
    const std::string window = qvtest::WaitForWindow("^Screen Capture Bitmap Options$", 10000);
    if (window.empty()) return;
    dialog = qvtest::WindowGeometry(window);
    qvtest::PressKeys(window, {"Return"});  // OK
  });
  const bool asked = AskCaptureOptions(frame);
  ASSERT_TRUE(input.Finish(10000));
  ASSERT_TRUE(asked) << "the options dialog did not end with OK";
  ASSERT_GT(dialog.width, 0);
  const wxRect windowBox = frame->GetScreenRect();
  ASSERT_TRUE(ExportPicture(frame, PictureSource::kScreen, PictureFormat::kBmp, captured)) << messages->LastText();

  // The screen as it shows now, all painted, read by a program of its own.
  qvtest::PumpEvents(300);
  const std::string now = folder / "screen.png";
  qvtest::RunDecoder("import", {"-window", "root", now}, folder / "import.txt");
  wxImage capture(captured, wxBITMAP_TYPE_BMP), screen(now, wxBITMAP_TYPE_PNG);
  ASSERT_TRUE(capture.IsOk());
  ASSERT_TRUE(screen.IsOk());
  qvtest::SaveBitmap(wxBitmap(capture), "screen_capture_of_the_editor");
  const wxRect underDialog = wxRect(dialog.x, dialog.y, dialog.width, dialog.height).Intersect(windowBox);
  ASSERT_FALSE(underDialog.IsEmpty());
  EXPECT_LT(DifferingShare(capture, windowBox.GetTopLeft(), screen, wxPoint(0, 0), underDialog), 0.02)
      << "the capture shows what the options dialog covered, not the editor";

  Doc().gModifiedCount = 0;
  frame->CloseWithoutQuestion();
  qvtest::PumpEvents(100);
  EndSchematicRun(run);
}

}  // namespace
