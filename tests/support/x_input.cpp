#include "tests/support/x_input.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <wx/thread.h>

#include "common/program_start.h"
#include "tests/support/gui_test_support.h"

namespace qvtest {

namespace {

// Each call writes its output into a file of its own: calls come from the
// test's thread and from an InputThread at once.
std::string OutputPath() {
  static std::atomic<int> serial{0};
  return (std::filesystem::temp_directory_path() /
          ("qv-xdo-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".txt"))
      .string();
}

// Waits for a condition that another process changes, in steps of 50 ms,
// serving this thread's events only when it is the one the windows live in.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  if (wxIsMainThread()) return PumpUntil(done, timeoutMs);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace

bool XInputPresent() { return std::getenv("DISPLAY") != nullptr && !qv::FindProgram("xdotool").empty(); }

std::string Xdo(const std::vector<std::string>& args) {
  // Bounded: a step that waits for a window that went away (--sync) must
  // not hold the test for ever.
  std::vector<std::string> argv{"timeout", "20", "xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  qv::StartOptions options;
  options.stdoutPath = OutputPath();
  options.stderrPath = "/dev/null";
  const qv::RunResult run = qv::RunProgramAndWait(argv, options);
  std::string text;
  if (run.started && run.exitCode == 0) {
    std::ifstream in(options.stdoutPath);
    std::stringstream all;
    all << in.rdbuf();
    text = all.str();
  }
  std::error_code ignored;
  std::filesystem::remove(options.stdoutPath, ignored);
  return text;
}

std::string WaitForWindow(const std::string& titleRegex, int timeoutMs, int pid) {
  std::vector<std::string> args{"search", "--onlyvisible"};
  if (pid > 0) args.insert(args.end(), {"--pid", std::to_string(pid)});
  args.insert(args.end(), {"--name", titleRegex});
  std::string window;
  WaitUntil(
      [&] {
        std::istringstream ids(Xdo(args));
        return static_cast<bool>(ids >> window);
      },
      timeoutMs);
  return window;
}

bool WaitForWindowGone(const std::string& titleRegex, int timeoutMs) {
  return WaitUntil([&] { return Xdo({"search", "--onlyvisible", "--name", titleRegex}).empty(); }, timeoutMs);
}

WindowBox WindowGeometry(const std::string& window) {
  WindowBox box;
  const std::string text = Xdo({"getwindowgeometry", "--shell", window});
  std::smatch m;
  auto value = [&](const char* name) {
    return std::regex_search(text, m, std::regex(std::string("\\b") + name + "=(-?\\d+)")) ? std::stoi(m[1]) : 0;
  };
  box.x = value("X");
  box.y = value("Y");
  box.width = value("WIDTH");
  box.height = value("HEIGHT");
  return box;
}

void PressKeys(const std::string& window, const std::vector<std::string>& keys) {
  Xdo({"windowfocus", "--sync", window});
  std::vector<std::string> args{"key", "--clearmodifiers", "--delay", "60"};
  args.insert(args.end(), keys.begin(), keys.end());
  Xdo(args);
}

void TypeText(const std::string& text) { Xdo({"type", "--clearmodifiers", "--delay", "10", text}); }

InputThread::~InputThread() {
  if (thread_.joinable()) thread_.join();
}

void InputThread::Start(std::function<void()> steps) {
  done_ = false;
  thread_ = std::thread([this, steps = std::move(steps)] {
    steps();
    done_ = true;
  });
}

bool InputThread::Finish(int timeoutMs) {
  const bool ended = PumpUntil([this] { return done_.load(); }, timeoutMs);
  if (ended && thread_.joinable()) thread_.join();
  return ended;
}

}  // namespace qvtest
