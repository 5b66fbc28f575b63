// A session end (SIGTERM) while a program of the suite shows a modal
// dialog: the dialog is cancelled and the program ends the usual way, with
// status 0, instead of being killed by the signal. A program that writes
// its document only when the user saves it has nobody to ask at that time:
// its file stays as it was on disk, and no question holds the end up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "tests/common/decoder_tools.h"
#include "tests/common/temp_folder.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/program_process.h"
#include "tests/support/x_input.h"

namespace {

namespace fs = std::filesystem;

struct SessionEndCase {
  const char* program;
  std::string document;  // the file the program opens
  const char* title;     // a word of its window's title once the file is open
  const char* dialog;    // the title of the modal dialog left open
  // What the user does in the program's window to bring up that dialog.
  std::function<void(const std::string&)> openDialog;
};

void PrintTo(const SessionEndCase& c, std::ostream* os) { *os << c.program; }

// Text typed into the document, then the window closed as its close box
// does: the program asks whether to save the change (which also shows
// that the document was changed).
std::function<void(const std::string&)> EditThenClose(const std::string& text) {
  return [text](const std::string& window) {
    qvtest::PressKeys(window, {"ctrl+End"});
    qvtest::TypeText(text);
    qvtest::CloseLikeWindowManager(window);
  };
}

class SessionEndWindowTest : public ::testing::TestWithParam<SessionEndCase> {
 protected:
  void SetUp() override {
    const std::string missing = qvtest::MissingDecoders({"xdotool"});
    if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
    // The program keeps its settings in the test's folder.
    home_.emplace(folder_.path());
  }
  void TearDown() override { home_.reset(); }

  qvtest::TempFolder folder_;
  std::optional<qvtest::ProgramHome> home_;
};

TEST_P(SessionEndWindowTest, EndsCleanlyWithADialogOpenAndLeavesTheFileAsItWas) {
  const SessionEndCase& c = GetParam();
  const std::string document = folder_ / fs::path(c.document).filename().string();
  fs::copy_file(c.document, document);
  const std::string before = qvtest::ReadWholeFile(document);
  const std::string output = folder_ / "program.out";

  qvtest::ProgramProcess program;
  ASSERT_TRUE(program.Start({std::string(QV_BIN_DIR) + "/" + c.program, document}, output));
  const std::string window = qvtest::WaitForReadyWindow(program.pid(), c.title, 30000);
  ASSERT_FALSE(window.empty()) << c.program << " showed no window\n" << qvtest::ReadWholeFile(output);
  // A program that has just shown its window may miss the first keys: they
  // are given again until the dialog comes.
  std::string dialog;
  for (int attempt = 0; attempt < 3 && dialog.empty(); ++attempt) {
    c.openDialog(window);
    dialog = qvtest::WaitForWindow(c.dialog, 8000, program.pid());
  }
  ASSERT_FALSE(dialog.empty()) << c.program << " did not show " << c.dialog << "\n" << qvtest::ReadWholeFile(output);

  EXPECT_EQ(program.End(30000), 0) << c.program << " did not end well\n" << qvtest::ReadWholeFile(output);
  EXPECT_EQ(qvtest::ReadWholeFile(document), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EveryProgram, SessionEndWindowTest,
    ::testing::Values(
        // The editor's own question about the changed circuit is the dialog.
        SessionEndCase{"pelrot32", std::string(QV_TEST_DATA_DIR) + "/texteditor/rc_filter.cir", "rc_filter",
                       "^Quorvane Editor$", EditThenClose("* typed but never saved\n")},
        SessionEndCase{"falbrune", std::string(QV_TEST_DATA_DIR) + "/docbrowser/diffamp_errors.OUT",
                       "diffamp_errors", "^Quorvane File Browser$", EditThenClose("typed but never saved\n")},
        // Tools > Find model.
        SessionEndCase{"quintabe", std::string(QV_TEST_DATA_DIR) + "/modeldb/sample/sample.txt",
                       "Model Database - sample", "^Find Model$",
                       [](const std::string& window) { qvtest::PressKeys(window, {"Escape", "ctrl+f"}); }}),
    [](const ::testing::TestParamInfo<SessionEndCase>& info) { return std::string(info.param.program); });
// clang-format on

}  // namespace
