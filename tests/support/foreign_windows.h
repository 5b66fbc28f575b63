// Windows of other programs on the test display (a viewer an engine run
// started, say): found by their title through the X tools, captured from the
// screen and ended through the process that owns them.
#pragma once

#include <string>
#include <vector>

class wxBitmap;

namespace qvtest {

struct ForeignWindow {
  std::string id;
  std::string title;
  int x = 0, y = 0, width = 0, height = 0;
};

// True when the display and the X tools these helpers run are there.
bool ForeignWindowToolsPresent();
// The top-level windows whose title starts with titleStart (folder keeps the
// tools' output).
std::vector<ForeignWindow> WindowsTitled(const std::string& titleStart, const std::string& folder);
// The whole screen, taken once: under GTK 3 a screen DC keeps returning its
// first capture, so every window is cut from one picture.
wxBitmap CaptureScreen();
// The window's part of a screen capture as <ScreenshotDir>/<name>.png.
std::string SaveForeignScreenshot(const wxBitmap& screen, const ForeignWindow& w, const std::string& name);
// Ends the program that owns the window, by its process id.
void EndWindowProgram(const ForeignWindow& w, const std::string& folder);

}  // namespace qvtest
