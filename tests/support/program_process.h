// A program of the suite started by a window test as a process of its own
// on the same display, and ended as a session end ends it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/gui_test_support.h"

extern char** environ;

namespace qvtest {

class ProgramProcess {
 public:
  ProgramProcess() = default;
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;
  // One that is still running when the test ends is killed.
  ~ProgramProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // Starts args (args[0] a full path) with its output and errors in
  // outputPath.
  bool Start(const std::vector<std::string>& args, const std::string& outputPath) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) pid_ = -1;
    return rc == 0;
  }
  pid_t pid() const { return pid_; }
  // It was waited for by the caller: nothing is left to end.
  void Forget() { pid_ = -1; }
  // Asks it to end as the desktop would (SIGTERM; SIGHUP as a terminal that
  // went away) and waits, serving this process's events meanwhile; its exit
  // status, or -1 when it did not end by itself in time or a signal killed
  // it.
  int End(int timeoutMs, int signal = SIGTERM) {
    kill(pid_, signal);
    int status = 0;
    const bool ended = PumpUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, timeoutMs);
    if (!ended) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
};

// The folders a program a test starts keeps its home, settings, data, cache
// and suite bus in, made inside the test's own folder for as long as this
// lives; the environment is given back at the end.
class ProgramHome {
 public:
  explicit ProgramHome(const std::filesystem::path& folder) {
    for (const char* name : kNames) {
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
      const std::filesystem::path path = folder / name;
      std::filesystem::create_directories(path);
      std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
      setenv(name, path.c_str(), 1);
    }
  }
  ~ProgramHome() {
    for (const char* name : kNames) unsetenv(name);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  ProgramHome(const ProgramHome&) = delete;
  ProgramHome& operator=(const ProgramHome&) = delete;

 private:
  static constexpr const char* kNames[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "QV_BUS_DIR"};
  std::vector<std::pair<std::string, std::string>> saved_;
};

}  // namespace qvtest
