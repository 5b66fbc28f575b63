// The browser's help: its manual, kept in the program folder as the other
// programs keep theirs, opened by the desktop's document viewer.
#pragma once

#include <string>

namespace qv::docbrowser {

// The manual's file name in the program folder.
inline constexpr const char* kBrowserManualName = "falbrune.pdf";

// The manual's path in folder (a name found in any letter case there).
std::string BrowserManualPath(const std::string& folder);
// Help Topics and F1: opens the manual of the program folder; a manual that
// is missing or that nothing opens is said in a box. False when it could
// not be started.
bool OpenBrowserHelp();

}  // namespace qv::docbrowser
