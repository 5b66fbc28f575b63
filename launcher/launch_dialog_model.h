// What the launch dialog shows and does, without a window: the logic talks
// to the dialog through LaunchDialogView, so tests drive it with a recording
// view and the program with the wx dialog.
#pragma once

#include <string>
#include <vector>

namespace qv::launcher {

class FileChooser;

class LaunchDialogView {
 public:
  virtual ~LaunchDialogView() = default;
  // The "Open As:" radio buttons: kWorkSchematic or kWorkCircuit.
  virtual void CheckWorkType(int workType) = 0;
  virtual int CheckedWorkType() const = 0;
  virtual void EnableLastProject(bool enable) = 0;
  virtual void ShowLastTitle(const std::string& text) = 0;
  // Replaces the recent-project list; selected is -1 for none.
  virtual void ShowRecentProjects(const std::vector<std::string>& texts, int selected) = 0;
  virtual int SelectedRecentProject() const = 0;  // -1 for none
  virtual void FocusControl(int id) = 0;
  // The path of the example picked in the dialog's list; empty for none.
  virtual std::string SelectedExample() const = 0;
};

// Screens lower than this get the compact layout of the launch dialog.
inline constexpr int kFullLaunchLayoutHeight = 700;
bool UseCompactLaunchLayout(int screenHeight);

// Reads the job status, puts the last project on top of the recent list and
// fills the dialog: the work type, Open Last Project (enabled only with a
// last project, and then focused, else New Circuit), the title and the list.
void LaunchDialogInit(LaunchDialogView& view);
// "Title: %s" with LastTitle, and the recent list from slot 0 up to the first
// empty slot, the first entry selected.
void FillLaunchDialog(LaunchDialogView& view);
// The radio buttons changed: the work type follows and is written.
void StoreWorkType(LaunchDialogView& view);
// A recent entry was picked: it becomes the last project (unless it is that
// already) and the work type follows its file.
void SelectRecentProject(LaunchDialogView& view);

// The buttons that open a project (New Circuit, Open Last Project, Open
// Saved Schematic, Open Saved SPICE (text) File, Open Example). True when a
// program started and the dialog is to end; otherwise the dialog has been
// filled again.
bool RunLaunchCommand(int id, LaunchDialogView& view, FileChooser& chooser);

}  // namespace qv::launcher
