// Replacing a file so that readers see either the old or the new contents.
//
// Several programs of the suite share files (QUORVANE.INI above all). A file
// is never rewritten in place: the new contents go to a unique temporary file
// in the same folder, which is then renamed over the old one. A folder lock
// serialises writers that read, change and replace the same file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qv {

// Durable: the new contents are on disk when the call returns (the file and
// the rename are synced, which can take tens of milliseconds). Replaced:
// readers see the old or the new contents, never a mixture, but a system
// crash soon after may lose the new ones; for files that are made again
// anyway, such as a simulator listing.
enum class WriteSafety { Durable, Replaced };

// Writes data to path through a temporary file and a rename. The file keeps
// the permission bits of the file it replaces (0644 for a new one); a
// symbolic link is followed, so the link stays. Missing folders are created
// (0700). On failure path is unchanged and no temporary file remains.
bool WriteFileAtomically(const std::string& path, std::string_view data,
                         WriteSafety safety = WriteSafety::Durable);

// The same for contents too large to hold in memory: fill writes them into
// the temporary file (a descriptor open for writing) and answers false when
// it could not.
bool WriteFileAtomicallyWith(const std::string& path, const std::function<bool(int fd)>& fill,
                             WriteSafety safety = WriteSafety::Durable);

// Holds an exclusive advisory lock on a folder for the scope's lifetime,
// creating the folder (0700) when it is missing. locked() is false when the
// folder cannot be created or opened; callers then go on without the lock.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool locked() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The folder part of path ("." for a bare name).
std::string FolderOf(const std::string& path);

// Creates folder and its missing parents with mode 0700; true when it exists
// afterwards.
bool MakeFolders(const std::string& folder);

// The file a write of path reaches: path itself, or the target of the
// symbolic link(s) path names.
std::string WriteTarget(const std::string& path);

}  // namespace qv
