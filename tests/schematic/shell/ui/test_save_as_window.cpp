// Save As through the toolkit's save dialog with a name typed without its
// extension while the schematic of that name is there: the editor asks
// before replacing it (the toolkit asks only about the name typed), No
// brings the dialog back and leaves the file alone (no backup made of it
// either), Yes replaces it and the document takes its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/atomic_file.h"
#include "common/message_box.h"
#include "common/text_lines.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/ui/main_frame.h"
#include "schematic/shell/ui/schematic_app.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/shell/shell_fixture.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/save_dialog_steps.h"
#include "tests/support/x_input.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const std::string& path) {
  std::string text;
  qv::ReadFileText(path, text);
  return text;
}

class SaveAsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { UseGalderHome(env_, folder_.path(), kBinDir, "[Orlenta]\nAutoClose=1\n"); }
  void TearDown() override {
    if (run_.frame) {
      Doc().gModifiedCount = 0;
      run_.frame->CloseWithoutQuestion();
      qvtest::PumpEvents(100);
    }
    EndSchematicRun(run_);
  }

  ScopedSchematicState state_;
  qvtest::TempFolder folder_;
  ScopedEnvironment env_;
  qv::ScopedScriptedMessages messages_;
  SchematicRun run_;
};

TEST_F(SaveAsWindowTest, ANameTypedWithoutItsExtensionAsksBeforeReplacingTheSchematicWithIt) {
  if (!qvtest::XInputPresent()) GTEST_SKIP() << "no display input (xdotool)";
  run_ = StartSchematicEditor("");
  ASSERT_NE(run_.frame, nullptr);
  MainFrame* frame = run_.frame;
  qvtest::PumpUntil([&] { return frame->IsShown(); }, 2000);
  const std::string kept = folder_ / "keep.sch";
  const std::string backup = folder_ / "keep.bks";
  ASSERT_TRUE(qv::WriteFileAtomically(kept, "old"));
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "Yes" : "No");
    qvtest::SaveDialogRun run;
    qvtest::InputThread input;
    input.Start([&] { run = qvtest::TypeNameInSaveDialog("^Save Schematic As$", folder_ / "keep", replace); });
    wxCommandEvent saveAs(wxEVT_MENU, kCmdSaveAs);
    saveAs.SetEventObject(frame);
    frame->ProcessWindowEvent(saveAs);
    ASSERT_TRUE(input.Finish(40000));
    qvtest::PumpEvents(200);
    EXPECT_TRUE(run.dialogShown);
    EXPECT_TRUE(run.asked) << "replaced unasked";
    EXPECT_FALSE(fs::exists(folder_ / "keep"));
    if (replace) {
      EXPECT_NE(Contents(kept), "old");
      EXPECT_EQ(std::string(Doc().gSchematicPath), kept);
    } else {
      EXPECT_TRUE(run.shownAgain);
      EXPECT_EQ(Contents(kept), "old");
      EXPECT_FALSE(fs::exists(backup));
    }
  }
}

}  // namespace
