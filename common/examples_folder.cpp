/*
 * Looks on disk at each call, trying the installed layout first and then a path that may be set at
 * build time.
 */
#include "common/examples_folder.h"

#include <filesystem>
#include <system_error>

namespace qv {

namespace {

// With the error code, a failed lookup gives false instead of throwing.
bool IsFolder(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_directory(p, ec);
}

}  // namespace

std::string SuiteExamplesFolder(const std::string& programFolder) {
  if (!programFolder.empty()) {
    const std::filesystem::path installed =
        (std::filesystem::path(programFolder) / ".." / "share" / "quorvane" / "examples").lexically_normal();
    if (IsFolder(installed)) return installed.string();
  }
#ifdef QV_SOURCE_EXAMPLES_DIR
  if (IsFolder(QV_SOURCE_EXAMPLES_DIR)) return QV_SOURCE_EXAMPLES_DIR;
#endif
  return {};
}

}  // namespace qv
