// The launcher's start: command line, settings, and which window it shows.
#pragma once

#include <string>
#include <vector>

namespace qv::launcher {

enum class LauncherWindow { kNone, kLaunchDialog, kAppsDialog, kHelpDialog };

// Resets the state, reads the command line (the program's arguments without
// its name), finds and reads QUORVANE.INI, and hands a command-line file to
// its program. kNone when that file's program started (the launcher ends);
// otherwise the window to show: the help dialog for "-help", the apps dialog
// for "-apps", else the launch dialog.
LauncherWindow StartLauncher(const std::vector<std::string>& args);

// When the launch dialog ends: the work type and the recent list go to
// QUORVANE.INI.
void StoreJobStatus();

}  // namespace qv::launcher
