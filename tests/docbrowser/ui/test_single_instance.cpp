// One browser window per file across processes: the real program started
// several times under the display, with a bus folder of the test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "common/suite_bus.h"
#include "docbrowser/open_elsewhere.h"
#include "tests/docbrowser/browser_test_fixture.h"
#include "tests/docbrowser/ui/browser_window_data.h"

extern char** environ;

namespace qv::docbrowser {
namespace {

const std::string kProgram = std::string(QV_BIN_DIR) + "/falbrune";

class BrowserSingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    busDir_ = folder_.File("bus");
    std::filesystem::create_directories(folder_.File("cfg"));
    // This process asks the browsers too, through the same folder.
    setenv("QV_BUS_DIR", busDir_.c_str(), 1);
    fileA_ = folder_.Write("a.out", ReadFileBytes(kListing));
    fileB_ = folder_.Write("b.out", "Circuit: another listing\n");
  }
  void TearDown() override {
    for (pid_t pid : started_) {
      if (Running(pid)) kill(pid, SIGTERM);
      int status = 0;
      waitpid(pid, &status, 0);
    }
    unsetenv("QV_BUS_DIR");
  }

  // Starts the browser with one argument in the given folder.
  pid_t Start(const std::string& arg, const std::string& cwd = std::string()) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      bool ours = false;
      for (const char* key : {"QV_BUS_DIR=", "XDG_CONFIG_HOME=", "ASAN_OPTIONS="}) ours |= entry.rfind(key, 0) == 0;
      if (!ours) env.push_back(entry);
    }
    env.push_back("QV_BUS_DIR=" + busDir_);
    env.push_back("XDG_CONFIG_HOME=" + folder_.File("cfg"));
    // In sanitizer builds the toolkit's libraries leave allocations behind
    // at exit; the exit status here is about the browser, not about them.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = kProgram;
    std::string argument = arg;
    char* argv[] = {program.data(), argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0) << "cannot start " << program;
    if (rc == 0) started_.push_back(pid);
    return rc == 0 ? pid : -1;
  }

  bool Running(pid_t pid) {
    if (exited_.count(pid)) return false;
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      exited_[pid] = status;
      return false;
    }
    return r == 0;
  }

  // Waits until done() or the time is up.
  bool WaitFor(const std::function<bool()>& done, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
  }

  int Endpoints() {
    int n = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(busDir_, ec)) {
      if (e.path().filename().string().rfind("falbrune.", 0) == 0) ++n;
    }
    return n;
  }

  // Whether a running browser shows the file, asked as a second browser asks.
  bool Shown(const std::string& file) {
    SuiteBus asker;
    std::optional<std::string> answer =
        asker.Request("falbrune", "BrisvelOpenMessage", OpenRequestText(file), 2000);
    return answer && *answer == "1";
  }

  TempFolder folder_;
  std::string busDir_, fileA_, fileB_;
  std::vector<pid_t> started_;
  std::map<pid_t, int> exited_;
};

TEST_F(BrowserSingleInstanceTest, SecondBrowserOnTheSameFileLeavesOneWindowOnAnotherFileOpensItsOwn) {
  ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram;
  pid_t first = Start(fileA_);
  ASSERT_TRUE(WaitFor([&] { return Endpoints() == 1 || !Running(first); }, 20000));
  ASSERT_TRUE(Running(first)) << "the first browser ended";
  EXPECT_TRUE(Shown(fileA_));
  EXPECT_FALSE(Shown(fileB_));

  // The same file, named as it is and relative to its folder: the running
  // browser claims it and the new process ends at once, successfully.
  for (const auto& [arg, cwd] : {std::pair<std::string, std::string>{fileA_, ""}, {"a.out", folder_.path()}}) {
    pid_t again = Start(arg, cwd);
    ASSERT_TRUE(WaitFor([&] { return !Running(again); }, 10000)) << "a second window stayed for " << arg;
    ASSERT_TRUE(exited_.count(again));
    EXPECT_TRUE(WIFEXITED(exited_[again]) && WEXITSTATUS(exited_[again]) == 0) << exited_[again];
    EXPECT_TRUE(Running(first));
    EXPECT_EQ(Endpoints(), 1);
  }

  // Another file: a browser of its own.
  pid_t other = Start(fileB_);
  ASSERT_TRUE(WaitFor([&] { return Endpoints() == 2 || !Running(other); }, 20000));
  // A browser that shows its file has gone past the hand-off to the first.
  EXPECT_TRUE(WaitFor([&] { return Shown(fileB_) || !Running(other); }, 20000));
  EXPECT_TRUE(Running(other));
  EXPECT_TRUE(Running(first));
  EXPECT_TRUE(Shown(fileA_));
  EXPECT_TRUE(Shown(fileB_));
  EXPECT_FALSE(Shown(folder_.File("c.out")));
}

}  // namespace
}  // namespace qv::docbrowser
