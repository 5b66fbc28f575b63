/*
 * Takes the launcher from its arguments to the choice of its first window, and stores the job
 * status at the end.
 */
#include "launcher/launcher_startup.h"

#include "common/command_line_token.h"
#include "common/program_start.h"
#include "launcher/launcher_command_line.h"
#include "launcher/launcher_settings.h"
#include "launcher/launcher_state.h"
#include "launcher/program_starts.h"

namespace qv::launcher {

LauncherWindow StartLauncher(const std::vector<std::string>& args) {
  // Has to come before the parser, whose results a later reset would erase.
  ResetLauncherState();
  ParseLauncherCommandLine(JoinCommandLineArguments(args));
  gLauncherState.programFolder = SuiteProgramFolder();
  if (gLauncherState.programFolder.back() != '/') gLauncherState.programFolder += '/';
  OpenSuiteIni();
  ReadLauncherSettings();
  // When the file's program does not start, the switches still choose the window, help before apps
  // if both are given.
  if (gLauncherState.commandLineKind != kNoCommandLineFile && OpenCommandLineFile() == 1) return LauncherWindow::kNone;
  if (gLauncherState.helpSwitch) return LauncherWindow::kHelpDialog;
  if (gLauncherState.appsSwitch) return LauncherWindow::kAppsDialog;
  return LauncherWindow::kLaunchDialog;
}

void StoreJobStatus() {
  WriteWorkType();
  WriteRecentProjects();
}

}  // namespace qv::launcher
