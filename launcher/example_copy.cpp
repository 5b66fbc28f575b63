#include "launcher/example_copy.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/atomic_file.h"
#include "common/write_failure.h"
#include "launcher/launcher_messages.h"
#include "launcher/launcher_state.h"
#include "launcher/project_paths.h"

namespace qv::launcher {

namespace fs = std::filesystem;

namespace {

bool RealFolderWritable(const std::string& folder) { return ::access(folder.c_str(), W_OK) == 0; }

FolderWritableCheck& WritableCheck() {
  static FolderWritableCheck check;
  return check;
}

bool FolderWritable(const std::string& folder) {
  return WritableCheck() ? WritableCheck()(folder) : RealFolderWritable(folder);
}

std::string CopyFolder() {
  if (!gLauncherState.projectFolder.empty()) return gLauncherState.projectFolder;
  const char* home = std::getenv("HOME");
  return home && home[0] ? home : ".";
}

// Copies from to to unless to exists; false on an error, with its reason.
bool CopyIfMissing(const fs::path& from, const fs::path& to, std::string* reason) {
  std::error_code ec;
  if (fs::exists(to, ec)) return true;
  // A new file of the user's (the installed one may be read-only), complete
  // or not there at all.
  return qv::CopyFileAtomically(from.string(), to.string(), reason);
}

}  // namespace

void SetFolderWritableCheck(FolderWritableCheck check) { WritableCheck() = std::move(check); }

std::string ExampleToOpen(const std::string& path) {
  const fs::path example(path);
  const fs::path from = example.parent_path().empty() ? fs::path(".") : example.parent_path();
  // A missing file is left to the program that opens it to report.
  std::error_code missing;
  if (!fs::is_regular_file(example, missing) || FolderWritable(from.string())) return path;
  const fs::path to(CopyFolder());
  std::error_code ec;
  fs::create_directories(to, ec);
  std::string reason;
  if (ec) reason = qv::WriteFailureReason(ec.value());
  const fs::path copy = to / example.filename();
  bool copied = !ec && CopyIfMissing(example, copy, &reason);
  // The files the example may use: everything beside it but the other
  // examples' schematics.
  for (fs::directory_iterator it(from, ec), end; copied && !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file() || it->path().filename() == example.filename()) continue;
    if (HasExtensionNoCase(it->path().filename().string(), ".sch")) continue;
    copied = CopyIfMissing(it->path(), to / it->path().filename(), &reason);
  }
  if (!copied || ec) {
    if (reason.empty() && ec) reason = qv::WriteFailureReason(ec.value());
    ErrorBox(0, "%s",
             qv::WithWriteFailureReason("Cannot copy the example\n" + path + "\ninto the project folder\n" + to.string(),
                                        reason)
                 .c_str());
    return {};
  }
  return copy.string();
}

}  // namespace qv::launcher
