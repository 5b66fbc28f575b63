// Files replaced as one set: results that belong together, such as a
// simulator's listing and the data file it names.
//
// Each new file is written beside its old one (FileReplacement); only when
// every one of them is whole are they renamed over the old ones, which
// needs no room on the disk. A set that fails on the way (a full disk)
// leaves every old file as it was and no temporary file. For contents in
// memory, WriteFileSetAtomically (atomic_file.h) does the same in one call.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/atomic_file.h"

namespace qv {

class FileSetReplacement {
 public:
  FileSetReplacement() = default;
  FileSetReplacement(const FileSetReplacement&) = delete;
  FileSetReplacement& operator=(const FileSetReplacement&) = delete;

  // Adds the next file of the set and gives back what its new contents are
  // written to.
  FileReplacement& Add(const std::string& path, WriteSafety safety = WriteSafety::Durable,
                       Folders folders = Folders::kExisting);
  // Writes the new contents of a file of the set through its descriptor;
  // fill answers false when it could not. False, with the file and the
  // system's reason kept, when anything failed.
  bool Fill(FileReplacement& file, const std::function<bool(int fd)>& fill);
  // Finishes every file, then renames each over its old one in the order
  // added. False when a file failed: then no old file was replaced (unless a
  // rename itself failed, which a full disk does not cause).
  bool Commit();

  // The file that failed, and why, in the system's words.
  const std::string& failedPath() const { return failedPath_; }
  const std::string& reason() const { return reason_; }

 private:
  bool Failed(const FileReplacement& file, int error);

  std::vector<std::pair<std::string, std::unique_ptr<FileReplacement>>> files_;
  std::string failedPath_;
  std::string reason_;
};

}  // namespace qv
