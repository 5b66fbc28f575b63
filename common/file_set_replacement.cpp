/*
 * Gathers new files under their paths, lets the caller fill them, then finishes all of them before
 * committing any. Fill and Commit leave the failing path and its reason in the set.
 */
#include "common/file_set_replacement.h"

#include <cerrno>
#include <cstdio>

#include "common/write_failure.h"

namespace qv {

FileReplacement& FileSetReplacement::Add(const std::string& path, WriteSafety safety, Folders folders) {
  files_.emplace_back(path, std::make_unique<FileReplacement>(path, safety, folders));
  // The replacement lives on the heap, so this reference stays valid when files_ grows.
  return *files_.back().second;
}

bool FileSetReplacement::Failed(const FileReplacement& file, int error) {
  for (const auto& [path, replacement] : files_) {
    if (replacement.get() != &file) continue;
    failedPath_ = path;
    break;
  }
  // The replacement's own failure text comes first; the errno value serves only when it recorded
  // none.
  reason_ = file.failure() == WriteFailure::kNone ? WriteFailureReason(error) : file.FailureText();
  return false;
}

bool FileSetReplacement::Fill(FileReplacement& file, const std::function<bool(int fd)>& fill) {
  // Cleared so that an error left by an earlier call cannot be given as the reason.
  errno = 0;
  // Nothing is buffered in the stream yet, so fill's writes to its
  // descriptor are the whole contents.
  const bool filled = file.open() && std::fflush(file.stream()) == 0 && fill(::fileno(file.stream()));
  return filled || Failed(file, errno);
}

bool FileSetReplacement::Commit() {
  for (auto& [path, file] : files_) {
    errno = 0;
    if (!file->Finish()) return Failed(*file, errno);
  }
  for (auto& [path, file] : files_) {
    errno = 0;
    if (!file->Commit()) return Failed(*file, errno);
  }
  return true;
}

}  // namespace qv
