// The file type filters of the editor's Open dialogs.
#pragma once

#include <string>
#include <vector>

namespace qv::texteditor {

struct FileFilter {
  std::string label;                  // "SPICE circuit files (*.cir)"
  std::vector<std::string> patterns;  // "*.cir"
};

// File Open: circuits first, then netlists, command files, models,
// libraries, text and all files.
const std::vector<FileFilter>& OpenFileFilters();
// Open Model File: libraries, model files, all files.
const std::vector<FileFilter>& ModelFileFilters();

// The filters as a file dialog's wildcard text ("label|patterns|..."). The
// files often come from Windows in upper case, and the dialogs here match
// names with case, so each pattern is given in lower and upper case too.
std::string DialogWildcard(const std::vector<FileFilter>& filters);

}  // namespace qv::texteditor
