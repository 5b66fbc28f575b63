/*
 * Passes the shared recent list on to the launch dialog and copies the last project, or a slot's
 * work type and folder, between that list and gLauncherState.
 */
#include "launcher/recent_projects.h"

#include "launcher/launcher_state.h"
#include "launcher/project_paths.h"

namespace qv::launcher {

int GetRecentProject(int slot, RecentProject& project) {
  const RecentEntry& e = gRecentProjects.At(slot);
  project.path = e.path;
  project.title = e.title;
  project.display = ShortDisplayPath(e.path);
  return static_cast<int>(project.display.size());
}

void PushRecentProject() { gRecentProjects.Push(gLauncherState.lastFile, gLauncherState.lastTitle); }

void WorkTypeFromRecent(int slot) {
  const std::string& path = gRecentProjects.At(slot).path;
  // Only work type and folder follow the slot; lastFile stays as it was.
  gLauncherState.workType = WorkTypeOfPath(path);
  gLauncherState.lastPath = FolderOfPath(path);
}

}  // namespace qv::launcher
