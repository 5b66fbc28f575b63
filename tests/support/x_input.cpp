#include "tests/support/x_input.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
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

// The display as these helpers look at it: one connection of their own,
// opened once and kept (a connection for each look, many a second while a
// step waits, would keep a loaded display server busy opening and closing
// them), on which a window that goes away while it is looked at is no
// fault: Xlib's default answer to that error ends the process. Errors of
// every other connection (the toolkit's) still go to the handler that was
// there before. One look at a time.
class QuietDisplay {
 public:
  QuietDisplay() : lock_(Mutex()), display_(Shared()) {
    if (!display_) return;
    Previous() = XSetErrorHandler(&Handle);
  }
  ~QuietDisplay() {
    if (!display_) return;
    XSync(display_, False);
    XSetErrorHandler(Previous());
  }
  QuietDisplay(const QuietDisplay&) = delete;
  QuietDisplay& operator=(const QuietDisplay&) = delete;
  Display* get() const { return display_; }

 private:
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static Display* Shared() {
    static Display* const display = XOpenDisplay(nullptr);
    return display;
  }
  static XErrorHandler& Previous() {
    static XErrorHandler handler = nullptr;
    return handler;
  }
  static int Handle(Display* display, XErrorEvent* error) {
    if (display == Shared() || !Previous()) return 0;
    return Previous()(display, error);
  }

  std::lock_guard<std::mutex> lock_;
  Display* display_;
};

std::optional<Window> WindowId(const std::string& window) {
  try {
    return static_cast<Window>(std::stoul(window));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool Viewable(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// A window that is transient for target among the viewable windows at and
// below window (a window manager puts each top-level window into a frame).
bool TransientBelow(Display* display, Window window, Window target) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return false;
  bool found = false;
  for (unsigned int i = 0; i < count && !found; ++i) {
    if (!Viewable(display, children[i])) continue;
    Window owner = 0;
    found = (XGetTransientForHint(display, children[i], &owner) != 0 && owner == target) ||
            TransientBelow(display, children[i], target);
  }
  if (children) XFree(children);
  return found;
}

bool Visible(const std::string& window) {
  const std::optional<Window> id = WindowId(window);
  QuietDisplay display;
  return id && display.get() && Viewable(display.get(), *id);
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

namespace {

// The keys, to whichever window has the keyboard.
void TypeKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> args{"key", "--clearmodifiers", "--delay", "60"};
  args.insert(args.end(), keys.begin(), keys.end());
  Xdo(args);
}

}  // namespace

void PressKeys(const std::string& window, const std::vector<std::string>& keys) {
  Xdo({"windowfocus", "--sync", window});
  TypeKeys(keys);
}

bool PressKeysWhileFocused(const std::string& window, const std::vector<std::string>& keys) {
  if (FocusedWindow() != window) return false;
  TypeKeys(keys);
  return true;
}

std::string FocusedWindow() {
  QuietDisplay display;
  if (!display.get()) return std::string();
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display.get(), &focus, &revert);
  // The toolkit gives the focus to a small window inside its top-level
  // window; the top-level window is the one that carries a class.
  const Atom windowClass = XInternAtom(display.get(), "WM_CLASS", False);
  while (focus != None && focus != PointerRoot) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(display.get(), focus, windowClass, 0, 0, False, AnyPropertyType, &type,
                                         &format, &items, &after, &data) == Success;
    if (data) XFree(data);
    if (!read) return std::string();
    if (type != None) return std::to_string(focus);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display.get(), focus, &root, &parent, &children, &count) == 0) return std::string();
    if (children) XFree(children);
    if (parent == root) return std::string();
    focus = parent;
  }
  return std::string();
}

bool WaitForKeyboard(const std::string& window, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  // Since when the window has had the keyboard without a break, when it was
  // last given it and when it was last looked at.
  std::optional<Clock::time_point> since, asked, looked;
  return WaitUntil(
      [&] {
        const Clock::time_point now = Clock::now();
        if (looked && now - *looked < std::chrono::milliseconds(40)) return false;
        looked = now;
        // A window not shown now (not yet, or not for a moment) can be given
        // no keyboard: it is waited for, as a step that gave up here would
        // leave the dialog without its keys.
        if (!Visible(window)) {
          since.reset();
          return false;
        }
        if (FocusedWindow() != window) {
          since.reset();
          // Without --sync: a window that goes away meanwhile is seen on the
          // next look.
          // Asked again only after a while, as the server and the window
          // manager take their time.
          if (!asked || now - *asked >= std::chrono::milliseconds(250)) {
            Xdo({"windowfocus", window});
            asked = now;
          }
          return false;
        }
        if (!since) since = now;
        return now - *since >= std::chrono::milliseconds(200);
      },
      timeoutMs);
}

bool HasVisibleTransient(const std::string& window) {
  const std::optional<Window> id = WindowId(window);
  QuietDisplay display;
  return id && display.get() && TransientBelow(display.get(), DefaultRootWindow(display.get()), *id);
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
