/*
 * Moves the launch dialog's contents between gLauncherState, the recent list and the view, and
 * turns button ids into project opens. Filling runs from the settings file to memory and from
 * there to the controls. A command that starts nothing runs that path again, so the dialog shows
 * the job status as the file then holds it.
 */
#include "launcher/launch_dialog_model.h"

#include "common/find_file.h"
#include "common/message_box.h"
#include "launcher/launcher_ids.h"
#include "launcher/launcher_settings.h"
#include "launcher/launcher_state.h"
#include "launcher/project_opens.h"
#include "launcher/recent_projects.h"

namespace qv::launcher {

bool UseCompactLaunchLayout(int screenHeight) { return screenHeight < kFullLaunchLayoutHeight; }

void LaunchDialogInit(LaunchDialogView& view) {
  // The order matters: reading rebuilds the recent list from the file and would discard a project
  // pushed before it.
  ReadJobStatus();
  PushRecentProject();
  const LauncherState& s = gLauncherState;
  // A stored number that is neither work type, say 7, checks the schematic button.
  view.CheckWorkType(s.workType == kWorkCircuit ? kWorkCircuit : kWorkSchematic);
  view.EnableLastProject(!s.lastFile.empty());
  FillLaunchDialog(view);
  view.FocusControl(s.lastFile.empty() ? kIdNewCircuit : kIdOpenLastProject);
}

void FillLaunchDialog(LaunchDialogView& view) {
  view.ShowLastTitle(FormatMessage(kLauncherTextBuffer, "Title: %s", gLauncherState.lastTitle.c_str()));
  std::vector<std::string> texts;
  RecentProject project;
  // Stops at the first slot without a project, so an entry behind a gap would not be listed.
  for (int slot = 0; slot < kRecentProjectSlots && GetRecentProject(slot, project) > 0; ++slot)
    texts.push_back(project.display);
  gLauncherState.recentShown = static_cast<int>(texts.size());
  view.ShowRecentProjects(texts, texts.empty() ? -1 : 0);
}

void StoreWorkType(LaunchDialogView& view) {
  gLauncherState.workType = view.CheckedWorkType() == kWorkCircuit ? kWorkCircuit : kWorkSchematic;
  WriteWorkType();
}

void SelectRecentProject(LaunchDialogView& view) {
  const int slot = view.SelectedRecentProject();
  RecentProject project;
  if (GetRecentProject(slot, project) == 0) return;
  LauncherState& s = gLauncherState;
  // Paths are compared ignoring case; picking the last project again leaves its title and the work
  // type alone.
  if (EqualsNoCase(project.path, s.lastFile)) return;
  s.lastFile = project.path;
  s.lastTitle = project.title;
  view.ShowLastTitle(FormatMessage(kLauncherTextBuffer, "Title: %s", s.lastTitle.c_str()));
  WorkTypeFromRecent(slot);
  view.CheckWorkType(s.workType);
}

bool RunLaunchCommand(int id, LaunchDialogView& view, FileChooser& chooser) {
  int started = 0;
  switch (id) {
    case kIdNewCircuit: started = NewProject(chooser); break;
    case kIdOpenLastProject: started = OpenLastProject(); break;
    case kIdOpenSavedSchematic: started = OpenSavedSchematic(chooser); break;
    case kIdOpenSavedCircuit: started = OpenSavedCircuitFile(chooser); break;
    case kIdOpenExampleProject: started = OpenExampleProject(view.SelectedExample()); break;
    // An id that opens no project returns before the refill, so the dialog keeps its contents.
    default: return false;
  }
  // Only 1 counts as started; 0 or -1 leads to the refill.
  if (started == 1) return true;
  LaunchDialogInit(view);
  return false;
}

}  // namespace qv::launcher
