/*
 * Looks for a document in two folders in turn and falls back to a path that need not exist, so a
 * returned path is no proof of a file.
 */
#include "common/suite_documents.h"

#include <filesystem>

#include "common/find_file.h"

namespace qv {

std::string SuiteDocumentPath(const std::string& programFolder, std::string_view name) {
  if (std::string found = FindFileNoCase(programFolder, name); !found.empty()) return found;
  if (programFolder.empty()) return std::string(name);
  const std::filesystem::path programs(programFolder);
  // Folds the ".." by text alone: "/opt/q/bin" gives "/opt/q/share/doc/quorvane".
  const std::filesystem::path installed = (programs / ".." / "share" / "doc" / "quorvane").lexically_normal();
  if (std::string found = FindFileNoCase(installed.string(), name); !found.empty()) return found;
  return (programs / std::string(name)).string();
}

}  // namespace qv
