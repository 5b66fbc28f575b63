// Helpers for GUI tests that run inside the harness's wxApp under Xvfb.
#pragma once

#include <functional>
#include <string>
#include <vector>

class wxWindow;
class wxBitmap;
class wxImage;

namespace qvtest {

// Runs the event loop for about `ms` milliseconds.
void PumpEvents(int ms);
// Runs the event loop until `done` answers true or `timeoutMs` passes.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs);
// Folder for screenshots of this build (created on demand).
std::string ScreenshotDir();
// What the window shows on the screen now, read back without running the
// event loop (an empty image when nothing could be read).
wxImage CaptureWindowNow(wxWindow* window);
// Saves what the window shows on screen as <ScreenshotDir>/<name>.png;
// returns the path, or empty when nothing could be captured.
std::string SaveWindowScreenshot(wxWindow* window, const std::string& name);
// Saves the windows one below the other (say tool bar, view, status bar),
// each read from its own window, as <ScreenshotDir>/<name>.png; returns the
// path. A frame's own DC shows only its client area, so this is how a whole
// program window is captured.
std::string SaveStackedScreenshot(const std::vector<wxWindow*>& parts, const std::string& name);
// Saves a bitmap as <ScreenshotDir>/<name>.png; returns the path.
std::string SaveBitmap(const wxBitmap& bitmap, const std::string& name);

}  // namespace qvtest

#ifdef QV_BIN_DIR
// The build's program folder, where window tests start the suite's programs.
inline const std::string kBinDir = QV_BIN_DIR;
#endif
