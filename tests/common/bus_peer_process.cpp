#include "tests/common/bus_peer_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

#ifndef QV_BIN_DIR
#define QV_BIN_DIR "bin"
#endif

namespace qvtest {

namespace {

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

std::string QvbusPath() {
  return QV_BIN_DIR "/qvbus";
}

BusPeerProcess::~BusPeerProcess() {
  CloseInput();
  if (pid_ > 0 && Wait(2000) == -2) {
    Kill(SIGKILL);
    Wait(2000);
  }
  if (out_ >= 0) close(out_);
}

bool BusPeerProcess::Start(const std::vector<std::string>& args) {
  int inPipe[2], outPipe[2];
  if (pipe2(inPipe, O_CLOEXEC) != 0) return false;
  if (pipe2(outPipe, O_CLOEXEC) != 0) {
    close(inPipe[0]);
    close(inPipe[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  std::string program = QvbusPath();
  std::vector<char*> argv;
  argv.push_back(program.data());
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(inPipe[0]);
  close(outPipe[1]);
  if (rc != 0) {
    pid_ = -1;
    close(inPipe[1]);
    close(outPipe[0]);
    return false;
  }
  in_ = inPipe[1];
  out_ = outPipe[0];
  return true;
}

bool BusPeerProcess::ReadLine(std::string* line, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    std::size_t nl = buffer_.find('\n');
    if (nl != std::string::npos) {
      *line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return true;
    }
    if (out_ < 0) return false;
    pollfd p{out_, POLLIN, 0};
    int n = poll(&p, 1, MsLeft(deadline));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    char buf[1024];
    ssize_t got = read(out_, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      close(out_);
      out_ = -1;
      continue;
    }
    buffer_.append(buf, static_cast<std::size_t>(got));
    output_.append(buf, static_cast<std::size_t>(got));
  }
}

bool BusPeerProcess::WaitForLine(const std::string& prefix, int timeoutMs, std::string* line) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string got;
  while (ReadLine(&got, MsLeft(deadline))) {
    if (got.compare(0, prefix.size(), prefix) == 0) {
      if (line) *line = got;
      return true;
    }
  }
  return false;
}

bool BusPeerProcess::StartListener(const std::vector<std::string>& listenArgs, int timeoutMs) {
  std::vector<std::string> args{"listen"};
  args.insert(args.end(), listenArgs.begin(), listenArgs.end());
  return Start(args) && WaitForLine("ready ", timeoutMs);
}

void BusPeerProcess::CloseInput() {
  if (in_ >= 0) close(in_);
  in_ = -1;
}

bool BusPeerProcess::HasExited(int* exitCode) {
  if (pid_ <= 0) return false;
  if (!exited_) {
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r != pid_) return false;
    exited_ = true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  if (exitCode) *exitCode = exitCode_;
  return true;
}

int BusPeerProcess::Wait(int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  int code = -1;
  while (!HasExited(&code)) {
    if (MsLeft(deadline) == 0) return -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Collect the rest of what it printed.
  std::string ignored;
  while (ReadLine(&ignored, 200)) {
  }
  buffer_.clear();
  return code;
}

void BusPeerProcess::Kill(int sig) {
  if (pid_ > 0 && !exited_) kill(pid_, sig);
}

int RunQvbus(const std::vector<std::string>& args, std::string* output, int timeoutMs) {
  BusPeerProcess p;
  if (!p.Start(args)) return -1;
  p.CloseInput();
  int code = p.Wait(timeoutMs);
  if (output) *output = p.Output();
  return code;
}

}  // namespace qvtest
