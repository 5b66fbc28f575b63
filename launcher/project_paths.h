// Names of project files as the launcher judges them: which program a file
// belongs to, and the folder it lives in.
#pragma once

#include <string>
#include <string_view>

namespace qv::launcher {

// True when path ends in extension (".sch"), ignoring case.
bool HasExtensionNoCase(std::string_view path, std::string_view extension);

// kWorkSchematic for ".sch" and ".hsc" files (any case), kWorkCircuit for
// anything else.
int WorkTypeOfPath(std::string_view path);

// The folder part of path with its final separator ('/' or '\'); empty for a
// bare name.
std::string FolderOfPath(std::string_view path);

// The text a recent project is shown with: the path, but a path longer than
// 64 characters that holds a separator becomes "..." followed by its last
// separator and the name after it.
std::string ShortDisplayPath(std::string_view path);

}  // namespace qv::launcher
