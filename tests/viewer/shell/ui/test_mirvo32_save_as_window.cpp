// Save As through the toolkit's save dialog with a name typed without its
// extension while the file with the extension is there: the viewer asks
// before replacing that file (the toolkit asks only about the name typed),
// No brings the dialog back and keeps the file, Yes replaces it.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/atomic_file.h"
#include "common/text_lines.h"
#include "tests/support/save_dialog_steps.h"
#include "tests/support/x_input.h"
#include "tests/viewer/shell/ui/mirvo32_window_fixture.h"
#include "viewer/shell/viewer_command_ids.h"

namespace qv::viewer {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::string text;
  qv::ReadFileText(path.string(), text);
  return text;
}

class Mirvo32SaveAsTest : public testing::Mirvo32WindowFixture {};

TEST_F(Mirvo32SaveAsTest, ANameTypedWithoutItsExtensionAsksBeforeReplacingTheFileWithIt) {
  if (!qvtest::XInputPresent()) GTEST_SKIP() << "no display input (xdotool)";
  ShowRcOutput();
  ASSERT_FALSE(HasFailure());
  struct Case {
    int command;
    const char* dialog;
    const char* written;
  };
  for (const Case& c : {Case{kCmdCsv, "^Save As CSV Text Data File$", "keep.CSV"},
                        Case{kCmdWave, "^Save As Audio Wave File$", "keep.WAV"}}) {
    SCOPED_TRACE(c.written);
    const fs::path kept = dir_ / c.written;
    ASSERT_TRUE(qv::WriteFileAtomically(kept.string(), "old"));
    for (const bool replace : {false, true}) {
      qvtest::SaveDialogRun run;
      qvtest::InputThread input;
      input.Start([&] { run = qvtest::TypeNameInSaveDialog(c.dialog, (dir_ / "keep").string(), replace); });
      frame_->RunCommand(c.command);
      ASSERT_TRUE(input.Finish(40000));
      qvtest::PumpEvents(200);
      EXPECT_TRUE(run.dialogShown);
      EXPECT_TRUE(run.asked) << "replaced unasked";
      EXPECT_FALSE(fs::exists(dir_ / "keep"));
      if (replace) {
        EXPECT_NE(Contents(kept), "old");
      } else {
        EXPECT_TRUE(run.shownAgain);
        EXPECT_EQ(Contents(kept), "old");
      }
    }
  }
}

}  // namespace
}  // namespace qv::viewer
