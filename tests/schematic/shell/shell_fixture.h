// The editor shell without windows: a fresh schematic state (one page with
// its top-level circuit, scripted message boxes) and recording windows
// installed.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "schematic/shell/shell_listeners.h"
#include "schematic/shell/shell_windows.h"
#include "tests/schematic/schematic_fixture.h"

// Records what the logic asks of the windows.
class RecordingShellWindows : public ShellWindows {
 public:
  struct Bar {
    int maximum = -1;
    int position = -1;
    bool redraw = false;
    int setCount = 0;
  };
  void InvalidateSheet() override { ++invalidations; }
  void SetStatusPart(int part, const std::string& text) override {
    parts[part] = text;
    partTexts.emplace_back(part, text);
  }
  void ShowStatusMessageWindow(const std::string& text) override { messageShows.push_back(text); }
  void CloseStatusMessageWindow() override { ++messageCloses; }
  void SetScrollBar(int axis, int maximum, int position, bool redraw) override {
    bars[axis] = {maximum, position, redraw, bars[axis].setCount + 1};
  }
  void SetScrollPosition(int axis, int position) override { bars[axis].position = position; }
  void SetSheetCursor(SheetCursor c) override { cursor = c; }
  void StartEdgeScrollTimer() override {
    timerRunning = true;
    ++timerStarts;
  }
  void StopEdgeScrollTimer() override { timerRunning = false; }
  bool PointerPosition(int* x, int* y) override {
    *x = pointerX;
    *y = pointerY;
    return true;
  }
  bool ShowContextMenu(int x, int y) override {
    contextMenus.push_back({x, y});
    return true;
  }
  bool MainWindowPlacement(WindowPlacement* p) override {
    if (!placementReadable) return false;
    *p = placement;
    return true;
  }
  void SetMainWindowRect(int l, int t, int r, int b) override { placedRect = {l, t, r, b}; }
  void PostCloseMainWindow() override { ++closeRequests; }

  int invalidations = 0;
  std::map<int, std::string> parts;
  // Every text each part was given, in order.
  std::vector<std::pair<int, std::string>> partTexts;
  std::vector<std::string> messageShows;
  int messageCloses = 0;
  Bar bars[2];
  SheetCursor cursor = SheetCursor::Arrow;
  bool timerRunning = false;
  int timerStarts = 0;
  int pointerX = 0, pointerY = 0;
  std::vector<std::pair<int, int>> contextMenus;
  bool placementReadable = true;
  WindowPlacement placement;
  std::vector<int> placedRect;
  int closeRequests = 0;
};

// Sets environment entries (and keeps the current folder) for a test's
// scope; everything is put back at the end.
class ScopedEnvironment {
 public:
  ScopedEnvironment();
  ~ScopedEnvironment();
  void Set(const std::string& name, const std::string& value);

 private:
  std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_;
  std::string folder_;
};

// A home of its own for a galder32 started by a test: config, data and home
// folders under folder, a project folder, the programs of binDir, and a
// QUORVANE.INI of iniLines that places the window at 20,20 - 1020,740.
void UseGalderHome(ScopedEnvironment& env, const std::string& folder, const std::string& binDir,
                   const std::string& iniLines);

// The label and text tools ask for their text first: the text input answers
// "N1", the text object "note" and the text box "box", each with OK.
// Cleared again (the dialogs then cannot be shown) by the second.
void ScriptToolTexts();
void ClearScriptedToolTexts();

class ShellFixture : public SchematicFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A view of the sheet: the drawing area in device units at a zoom level
  // (applied as a paint would apply it), with the view origin at x0, y0.
  void SetView(int deviceWidth, int deviceHeight, int zoomLevel = 4, int x0 = 0, int y0 = 0);

  RecordingShellWindows windows_;
  ShellWindows* previousWindows_ = nullptr;
  ScreenListener* previousScreen_ = nullptr;
};
