/*
 * Finds the examples folder through SuiteExamplesFolder and lists the schematics directly in a
 * folder, in an order that does not depend on the file system.
 */
#include "launcher/examples.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/ascii_text.h"
#include "common/examples_folder.h"
#include "launcher/project_paths.h"

namespace qv::launcher {

std::string FindExamplesFolder(const std::string& programFolder) { return SuiteExamplesFolder(programFolder); }

std::vector<std::string> ListExampleProjects(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  if (folder.empty()) return files;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, which ends the loop: an entry whose type cannot be read is skipped and
    // the listing goes on.
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc)) continue;
    const std::string path = it->path().string();
    if (HasExtensionNoCase(path, ".sch")) files.push_back(path);
  }
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    const std::string la = Lower(std::filesystem::path(a).filename().string());
    const std::string lb = Lower(std::filesystem::path(b).filename().string());
    // Names differing only in case, such as A.sch and a.sch, fall back to the full path, so their
    // order is fixed.
    return la != lb ? la < lb : a < b;
  });
  return files;
}

}  // namespace qv::launcher
