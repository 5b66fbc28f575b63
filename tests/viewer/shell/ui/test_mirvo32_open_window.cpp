// File > Open through the toolkit's file dialog, of a file the viewer
// cannot read: the caption goes on naming the file whose plots it shows.
#include <gtest/gtest.h>

#include <wx/listbox.h>

#include <unistd.h>

#include <filesystem>

#include "tests/support/x_input.h"
#include "tests/viewer/shell/ui/mirvo32_window_fixture.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/ui/wx_selection_dialogs.h"
#include "viewer/shell/viewer_command_ids.h"

namespace qv::viewer {
namespace {

namespace fs = std::filesystem;

class Mirvo32OpenTest : public testing::Mirvo32WindowFixture {};

TEST_F(Mirvo32OpenTest, AFileThatCannotBeReadLeavesTheCaptionOnTheFileShown) {
  if (!qvtest::XInputPresent()) GTEST_SKIP() << "no display input (xdotool)";
  const fs::path schematic = dir_ / "rc_lowpass.sch";
  fs::copy_file(fs::path(QV_SOURCE_DIR) / "resources/examples/rc_lowpass.sch", schematic);
  ShowRcOutput();
  ASSERT_FALSE(HasFailure());
  const wxString caption = frame_->GetTitle();
  ASSERT_NE(caption.Find("rc_lowpass.RAW"), wxNOT_FOUND) << caption;
  const int traces = Plots().gTraceCount;

  // "Do you want to clear plot?" is answered No: the plots stay.
  boxes_->QueueAnswer(BoxAnswer::No);
  qvtest::InputThread input;
  input.Start([&] {
    const std::string dialog = qvtest::WaitForWindow("^Open Data File$", 10000, ::getpid());
    if (dialog.empty()) return;
    qvtest::PressKeys(dialog, {"ctrl+l"});
    qvtest::TypeText(schematic.string());
    qvtest::PressKeys(dialog, {"Return"});
  });
  frame_->RunCommand(kCmdOpen);
  ASSERT_TRUE(input.Finish(20000));
  qvtest::PumpEvents(300);
  EXPECT_EQ(boxes_->LastText(), "Unknown SPICE output file type");
  EXPECT_EQ(frame_->GetTitle(), caption);
  EXPECT_EQ(Plots().gTraceCount, traces);
  EXPECT_EQ(fs::path(Data().gDataFileName).filename(), "rc_lowpass.RAW");
}

}  // namespace
}  // namespace qv::viewer
