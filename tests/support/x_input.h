// Input through the display as a user gives it: xdotool presses keys and
// moves and clicks the mouse through the X server, so the toolkit's own
// windows, dialogs and fields take it as they take a user's (a posted wx
// event or a scripted dialog would skip what the toolkit does).
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace qvtest {

// True when there is a display and xdotool to send input to it.
bool XInputPresent();
// Runs xdotool with args and waits for it; its output, or "" when it
// failed.
std::string Xdo(const std::vector<std::string>& args);
// The first visible window whose title matches titleRegex (of the process
// pid when not 0), waited for up to timeoutMs while serving this process's
// events; "" when none came.
std::string WaitForWindow(const std::string& titleRegex, int timeoutMs, int pid = 0);
// Waits up to timeoutMs, serving this process's events, until no visible
// window's title matches titleRegex.
// The window of process pid once its title matches titleRegex (the program
// has opened its file: keys typed sooner would be lost), raised and given
// the keyboard; "" when it did not show so within timeoutMs.
std::string WaitForReadyWindow(int pid, const std::string& titleRegex, int timeoutMs);
bool WaitForWindowGone(const std::string& titleRegex, int timeoutMs);
// The window's place on the screen and size (x, y, width, height); all 0
// when it cannot be read.
struct WindowBox {
  int x = 0, y = 0, width = 0, height = 0;
};
WindowBox WindowGeometry(const std::string& window);
// Gives the window the keyboard, then presses the keys (xdotool key names
// such as "ctrl+p", "Return", "alt+a").
void PressKeys(const std::string& window, const std::vector<std::string>& keys);
// Presses the keys only when the window has the keyboard: keys that would
// land in another window (the window went away, or a dialog took the focus)
// are not typed. False when they were not.
bool PressKeysWhileFocused(const std::string& window, const std::vector<std::string>& keys);
// The window that has the keyboard (the top-level window around the focus),
// or "" when none has.
std::string FocusedWindow();
// Gives the window the keyboard and waits up to timeoutMs, serving this
// process's events, until it still has it a moment later: a window that has
// just come back from a dialog of its own may lose the focus once more to
// what the toolkit or the window manager does after that dialog closed.
// False when it did not keep it (or was not shown) by then.
bool WaitForKeyboard(const std::string& window, int timeoutMs);
// True when a visible window is transient for the window: a dialog of its
// own (a file chooser, a question) stands over it and takes its keys.
bool HasVisibleTransient(const std::string& window);
// Types text into the window that has the keyboard.
void TypeText(const std::string& text);
// Asks the window to close as a window manager does when its close box is
// clicked: a WM_DELETE_WINDOW message through the display. False when the
// display could not be reached.
bool CloseLikeWindowManager(const std::string& window);
// What the screen shows in a rectangle (screen coordinates), whichever
// program's windows are on top: red, green, blue bytes row by row; empty
// when the display cannot be read.
std::vector<unsigned char> CaptureScreenArea(int x, int y, int width, int height);
// True when a window manager runs on the display.
bool WindowManagerRuns();

// Input given on a thread of its own, for a test whose own thread shows a
// modal window (its event loop runs until the window ends). The steps run
// when Start is called; Finish serves this thread's events until they end.
class InputThread {
 public:
  InputThread() = default;
  InputThread(const InputThread&) = delete;
  InputThread& operator=(const InputThread&) = delete;
  ~InputThread();
  void Start(std::function<void()> steps);
  // True when the steps ended within timeoutMs.
  bool Finish(int timeoutMs);

 private:
  std::thread thread_;
  std::atomic<bool> done_{false};
};

}  // namespace qvtest
