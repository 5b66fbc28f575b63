/*
 * Judges project files by the text of their paths alone, without looking at the disk.
 */
#include "launcher/project_paths.h"

#include "common/find_file.h"
#include "launcher/launcher_state.h"

namespace qv::launcher {

namespace {
constexpr std::size_t kLongestShownPath = 64;
}  // namespace

bool HasExtensionNoCase(std::string_view path, std::string_view extension) {
  // The length test must come first: for a path shorter than the extension the subtraction would
  // wrap round and substr would throw.
  return path.size() >= extension.size() && EqualsNoCase(path.substr(path.size() - extension.size()), extension);
}

int WorkTypeOfPath(std::string_view path) {
  return HasExtensionNoCase(path, ".sch") || HasExtensionNoCase(path, ".hsc") ? kWorkSchematic : kWorkCircuit;
}

std::string FolderOfPath(std::string_view path) {
  const std::size_t sep = path.find_last_of("/\\");
  // Keeping the separator lets "/amp.sch" give "/" and not an empty folder.
  return sep == std::string_view::npos ? std::string() : std::string(path.substr(0, sep + 1));
}

std::string ShortDisplayPath(std::string_view path) {
  const std::size_t sep = path.find_last_of("/\\");
  if (path.size() <= kLongestShownPath || sep == std::string_view::npos) return std::string(path);
  return "..." + std::string(path.substr(sep));
}

}  // namespace qv::launcher
