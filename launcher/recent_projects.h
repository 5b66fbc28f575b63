// The ten recent projects of the launch dialog: slot 0 is the most recent,
// the list has no gaps, and the last project the editors recorded goes on
// top each time the dialog is filled.
#pragma once

#include <string>

namespace qv::launcher {

struct RecentProject {
  std::string display;  // ShortDisplayPath of the path
  std::string title;
  std::string path;
};

// The slot's entry; the result is the display text's length, 0 for an empty
// slot or one outside the list.
int GetRecentProject(int slot, RecentProject& project);
// Puts the last project (LastFile with LastTitle) on top of the list: nothing
// without one or when it is on top already; an older entry of it goes; the
// tenth entry drops out of a full list.
void PushRecentProject();
// The work type follows the slot's file (schematic for ".sch" and ".hsc"),
// and LastPath becomes its folder.
void WorkTypeFromRecent(int slot);

}  // namespace qv::launcher
