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

// Last: its macros (None, Status, True) would rename what the other headers
// declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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
  // Both the process and the title: xdotool's search takes either by
  // default.
  if (pid > 0) args.insert(args.end(), {"--all", "--pid", std::to_string(pid)});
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

std::string WaitForReadyWindow(int pid, const std::string& titleRegex, int timeoutMs) {
  const std::string window = WaitForWindow(titleRegex, timeoutMs, pid);
  if (window.empty()) return window;
  Xdo({"windowraise", window});
  Xdo({"windowfocus", "--sync", window});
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

bool CloseLikeWindowManager(const std::string& window) {
  // A connection of its own, as the window manager is another client.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(std::stoul(window));
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event) != 0;
  XFlush(display);
  XCloseDisplay(display);
  return sent;
}

std::vector<unsigned char> CaptureScreenArea(int x, int y, int width, int height) {
  std::vector<unsigned char> rgb;
  if (width <= 0 || height <= 0) return rgb;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return rgb;
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image) {
    rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        const unsigned long pixel = XGetPixel(image, column, row);
        rgb.push_back(static_cast<unsigned char>((pixel & image->red_mask) >> __builtin_ctzl(image->red_mask)));
        rgb.push_back(static_cast<unsigned char>((pixel & image->green_mask) >> __builtin_ctzl(image->green_mask)));
        rgb.push_back(static_cast<unsigned char>((pixel & image->blue_mask) >> __builtin_ctzl(image->blue_mask)));
      }
    }
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return rgb;
}

bool WindowManagerRuns() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  bool found = false;
  if (check != None) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type, &format,
                           &items, &after, &data) == Success) {
      found = items > 0;
      if (data) XFree(data);
    }
  }
  XCloseDisplay(display);
  return found;
}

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
