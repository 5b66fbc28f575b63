/*
 * Defines the launcher's two shared objects and resets them together.
 */
#include "launcher/launcher_state.h"

#include <filesystem>

namespace qv::launcher {

LauncherState gLauncherState;
RecentList gRecentProjects(kRecentProjectSlots, kLauncherTextChars);

void ResetLauncherState() {
  gLauncherState = LauncherState{};
  gRecentProjects.Clear();
}

void SetWorkingFolder(const std::string& folder) {
  // With an error code the check does not throw, and a failed check keeps the old folder.
  std::error_code ec;
  if (!folder.empty() && std::filesystem::is_directory(folder, ec)) gLauncherState.workingFolder = folder;
}

}  // namespace qv::launcher
