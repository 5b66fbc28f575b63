// Examples installed where the user cannot write.
//
// An example opened where it is installed would be edited there and its
// runs would write their netlists and results beside it; an installed
// suite's examples folder is not the user's to write. Such an example is
// copied, with the files beside it that it may use (model libraries and
// anything else that is not another example's schematic), into the user's
// project folder, and the copy is opened. A copy that is there already is
// opened as it is, so the user's edits are kept.
#pragma once

#include <functional>
#include <string>

namespace qv::launcher {

// Whether the user may write into a folder; the real check asks the file
// system, tests install their own (root may write anywhere).
using FolderWritableCheck = std::function<bool(const std::string& folder)>;
// Installs check; an empty one restores the real check.
void SetFolderWritableCheck(FolderWritableCheck check);

// The file to open for the example at path: path itself when its folder is
// writable (or it is no file), else its copy in the project folder (gLauncherState's
// ProjectFolder, else the user's home folder). "" after an error box when
// the copy cannot be made.
std::string ExampleToOpen(const std::string& path);

}  // namespace qv::launcher
