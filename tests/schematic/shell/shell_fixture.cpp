/*
 * Puts the process environment, the shell's windows and the tools' text prompts under a test's
 * control. ShellFixture keeps the listeners it replaces and reinstalls them in reverse order at
 * teardown, while ScopedEnvironment does the same for variables in its destructor. The scripted
 * tool texts are separate: ShellFixture's own SetUp and TearDown leave them alone, so a test that
 * installs them also clears them.
 */
#include "tests/schematic/shell/shell_fixture.h"

#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/zoom.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/input_text_dialog.h"
#include "schematic/model/recent_files.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_dialogs.h"
#include "schematic/shell/edit_commands.h"
#include "schematic/shell/graphics_tools.h"
#include "schematic/shell/move_tools.h"
#include "schematic/simulation/simulation_runs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

ScopedEnvironment::ScopedEnvironment() {
  std::error_code ec;
  folder_ = std::filesystem::current_path(ec).string();
}

ScopedEnvironment::~ScopedEnvironment() {
  // Newest first, so a name set twice ends at its first saved state: unset, then "1", then "2"
  // goes back to "1" and is then unset.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->second.first)
      setenv(it->first.c_str(), it->second.second.c_str(), 1);
    else
      unsetenv(it->first.c_str());
  }
  std::error_code ec;
  if (!folder_.empty()) std::filesystem::current_path(folder_, ec);
}

void ScopedEnvironment::Set(const std::string& name, const std::string& value) {
  const char* old = std::getenv(name.c_str());
  // Saved as a copy before setenv, which may invalidate the pointer from getenv; the flag tells an
  // unset name from an empty value.
  saved_.push_back({name, {old != nullptr, old ? old : ""}});
  setenv(name.c_str(), value.c_str(), 1);
}

// iniLines must be empty or end with a newline, or the [Quorvane] header would be joined to its
// last line.
void UseGalderHome(ScopedEnvironment& env, const std::string& folder, const std::string& binDir,
                   const std::string& iniLines) {
  env.Set("XDG_CONFIG_HOME", folder + "/config");
  env.Set("XDG_DATA_HOME", folder + "/data");
  env.Set("HOME", folder + "/home");
  env.Set("QV_BIN_DIR", binDir);
  std::filesystem::create_directories(folder + "/project");
  std::filesystem::create_directories(folder + "/config/quorvane");
  std::ofstream(folder + "/config/quorvane/QUORVANE.INI")
      << iniLines << "[Quorvane]\nProjectFolder=" << folder << "/project"
      << "\n[Schematic]\nWindowShowMode=1\nWindowShowPos=20 20 1020 740\n";
}

void ScriptToolTexts() {
  SetInputTextDialogRunner([](const char*, const char*, std::string* text) {
    *text = "N1";
    return 1;
  });
  SetTextDialogRunners(
      [](void*, TextObjectDialogState* s) {
        s->text = "note";
        s->modified = true;
        return 1;
      },
      [](void*, TextBoxDialogState* s) {
        s->text = "box";
        s->modified = true;
        return 1;
      });
}

void ClearScriptedToolTexts() {
  SetInputTextDialogRunner(nullptr);
  SetTextDialogRunners(nullptr, nullptr);
}

void ShellFixture::SetUp() {
  SchematicFixture::SetUp();
  previousWindows_ = SetShellWindows(&windows_);
  previousScreen_ = SetScreenListener(ShellScreen());
}

void ShellFixture::TearDown() {
  SetScreenListener(previousScreen_);
  SetShellWindows(previousWindows_);
  SchematicFixture::TearDown();
}

void ShellFixture::SetView(int deviceWidth, int deviceHeight, int zoomLevel, int x0, int y0) {
  SetSheetSize();
  Doc().gZoomLevel = static_cast<std::int16_t>(zoomLevel);
  View().gDrawState.clientWidth = deviceWidth;
  View().gDrawState.clientHeight = deviceHeight;
  View().gDrawState.deviceWidth = deviceWidth;
  View().gDrawState.deviceHeight = deviceHeight;
  // Takes no arguments, so the zoom level and sizes above must already be stored.
  SetZoomLevel();
  View().gViewOrigin = {x0, y0};
  UpdateViewExtents();
}
