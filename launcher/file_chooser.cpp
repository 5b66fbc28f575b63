/*
 * Answers file requests from a script in the order queued, and completes typed file names.
 */
#include "launcher/file_chooser.h"

#include <filesystem>

namespace qv::launcher {

FileChoice ScriptedFileChooser::Choose(const OpenFileRequest& request) {
  requests_.push_back(request);
  if (answers_.empty()) return {};
  FileChoice choice = answers_.front();
  answers_.pop_front();
  return choice;
}

std::string ApplyDefaultExtension(const std::string& path, const std::string& defaultExtension) {
  if (path.empty() || defaultExtension.empty()) return path;
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return path;
  const std::size_t sep = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  // A dot counts only after the last slash: with "sch", /a.b/new becomes /a.b/new.sch, while
  // /a/new.cir stays.
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) return path;
  return path + "." + defaultExtension;
}

}  // namespace qv::launcher
