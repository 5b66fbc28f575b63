// A program of the suite started on a pipe (or a device) in place of its
// file: open would wait for the pipe's writer for good, where no signal
// ends the wait, and the program would show no window. Each one shows at
// once that it cannot open the file, leaves the pipe as it was, and a
// session end (SIGTERM) ends it within a second.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "tests/common/decoder_tools.h"
#include "tests/common/temp_folder.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/program_process.h"
#include "tests/support/x_input.h"

namespace {

namespace fs = std::filesystem;

struct NamedPipeCase {
  const char* program;
  const char* file;     // the pipe's name
  const char* refusal;  // the title of the box that says the file cannot be opened
};

void PrintTo(const NamedPipeCase& c, std::ostream* os) { *os << c.program; }

class NamedPipeStartTest : public ::testing::TestWithParam<NamedPipeCase> {
 protected:
  void SetUp() override {
    if (!qvtest::XInputPresent()) GTEST_SKIP() << "no display input (xdotool)";
    home_.emplace(folder_.path());
  }
  void TearDown() override { home_.reset(); }
  std::string Output() { return qvtest::ReadWholeFile(folder_ / "program.out"); }

  qvtest::TempFolder folder_;
  std::optional<qvtest::ProgramHome> home_;
};

TEST_P(NamedPipeStartTest, APipeGivenAsTheFileIsRefusedAtOnceAndASignalEndsTheProgram) {
  const NamedPipeCase& c = GetParam();
  const std::string pipe = folder_ / c.file;
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  qvtest::ProgramProcess program;
  ASSERT_TRUE(program.Start({std::string(QV_BIN_DIR) + "/" + c.program, pipe}, folder_ / "program.out"));
  const std::string box = qvtest::WaitForWindow(c.refusal, 20000, program.pid());
  EXPECT_FALSE(box.empty()) << c.program << " did not say that it cannot open the pipe\n" << Output();
  qvtest::PumpEvents(300);

  const auto sent = std::chrono::steady_clock::now();
  program.End(1000);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent).count();
  EXPECT_EQ(program.pid(), -1) << c.program << " still ran a second after SIGTERM\n" << Output();
  EXPECT_LE(ms, 1000);
  struct stat st;
  ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

INSTANTIATE_TEST_SUITE_P(EveryProgramThatOpensAFile, NamedPipeStartTest,
                         ::testing::Values(NamedPipeCase{"galder32", "waits.sch", "^Quorvane Schematic$"},
                                           NamedPipeCase{"mirvo32", "waits.OUT", " - Error$"},
                                           NamedPipeCase{"pelrot32", "waits.cir", " - Error$"},
                                           NamedPipeCase{"falbrune", "waits.txt", "^Quorvane File Browser$"}),
                         [](const ::testing::TestParamInfo<NamedPipeCase>& info) {
                           return std::string(info.param.program);
                         });

}  // namespace
