// Replacing a file so that readers see either the old or the new contents.
//
// Every file the programs write goes this one way: the new contents go to a
// temporary file in the same folder, which is flushed and then renamed over
// the old file. The old file is never opened for writing, so a full disk, a
// failed write or a killed program leaves it whole. A folder lock
// serialises writers that read, change and replace the same file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Durable: the new contents are on disk when the call returns (the file and
// the rename are synced, which can take tens of milliseconds). Replaced:
// readers see the old or the new contents, never a mixture, but a system
// crash soon after may lose the new ones; for files that are made again
// anyway, such as a simulator listing.
enum class WriteSafety { Durable, Replaced };

// Whether a write makes the missing folders of its path (0700), as the
// programs' own files want, or fails there, as a path the user chose does.
enum class Folders { kExisting, kMade };

// Why a write did not happen.
enum class WriteFailure {
  kNone,
  kReadOnly,      // the file is there and may not be written
  kCannotCreate,  // no temporary file could be made beside it
  kWriteFailed,   // writing, flushing or renaming failed (a full disk)
};

// The new version of one file while it is being written. The temporary
// file is named ".<file name>.XXXXXX" beside the file and locked while this
// object holds it; unlocked ones of that name are what a killed write left,
// and they are removed when the file is written next.
//
// A file that is there and not writable is refused: one whose permissions
// deny this user, and one without any write permission bit, which even the
// superuser does not replace (a file marked read-only stays as it is).
// A path that names something other than a regular file (a device, a
// pipe) is refused: it cannot be renamed over, and writing into it would
// wait for a reader or lose the data. The new file
// keeps the permission bits of the one it replaces; a new one gets 0666
// less the umask. A symbolic link is followed, so the link stays.
class FileReplacement {
 public:
  explicit FileReplacement(const std::string& path, WriteSafety safety = WriteSafety::Durable,
                           Folders folders = Folders::kExisting);
  ~FileReplacement();  // without Commit the temporary file goes
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // The temporary file is there to take the new contents.
  bool open() const { return stream_ != nullptr; }
  // Its stream; null when !open().
  std::FILE* stream() const { return stream_; }
  // Its name, for encoders that write a file by name (they replace its
  // contents; the name stays the one to commit).
  const std::string& temporaryPath() const { return temporary_; }
  // The file the data replaces (the target of a symbolic link).
  const std::string& target() const { return target_; }
  // Whether the new contents are synced to the disk before they stand.
  bool durable() const { return durable_; }

  // Begins the new contents with what the file holds now, for writers that
  // add to its end. A file that is not there yet adds nothing.
  bool KeepOldContents();
  bool Write(const void* data, std::size_t size);
  bool Write(std::string_view data) { return Write(data.data(), data.size()); }
  // Flushes and (when durable) syncs the new contents and renames them over
  // the file. false when anything failed, here or before (a failed Write or
  // KeepOldContents, or an error of the stream): the old file is then
  // unchanged. The stream stays open until Commit, whatever failed.
  bool Commit();
  // The first half of Commit: flushes, syncs (when durable) and closes the
  // new contents, leaving only the rename. A writer of several files that
  // belong together finishes them all before it commits the first, so a
  // full disk stops it while every old file is still in place.
  bool Finish();

  WriteFailure failure() const { return failure_; }
  // The system's error number of the failure (EACCES for a refused file).
  int error() const { return error_; }
  // Why the write failed, as a sentence for a message.
  std::string FailureText() const;

 private:
  void Fail(WriteFailure failure, int error);
  void Abandon();

  std::string target_;
  std::string temporary_;
  std::FILE* stream_ = nullptr;
  int lockFd_ = -1;          // keeps the temporary file's lock until it is renamed
  bool durable_ = true;
  bool finished_ = false;
  unsigned mode_ = 0644;
  WriteFailure failure_ = WriteFailure::kNone;
  int error_ = 0;
};

// Writes data to path through a FileReplacement that makes missing folders.
// On failure path is unchanged, no temporary file remains and reason (when
// given) says why.
bool WriteFileAtomically(const std::string& path, std::string_view data,
                         WriteSafety safety = WriteSafety::Durable, std::string* reason = nullptr);

// The same for contents too large to hold in memory: fill writes them into
// the temporary file (a descriptor open for writing) and answers false when
// it could not.
bool WriteFileAtomicallyWith(const std::string& path, const std::function<bool(int fd)>& fill,
                             WriteSafety safety = WriteSafety::Durable, std::string* reason = nullptr);

// Files written as one set (a database whose files refer to each other),
// from contents in memory: the set's commit record way of file_set.h, so
// that a failed write leaves the whole set old and a killed one the old set
// or the new one. The folders are made as WriteFileAtomically makes them.
// On failure, *failed (when given) is the path whose write failed and
// reason says why.
struct FileContents {
  std::string path;
  std::string_view data;
};
bool WriteFileSetAtomically(const std::vector<FileContents>& files, std::string* failed = nullptr,
                            std::string* reason = nullptr);

// Copies the file at source to destination through a FileReplacement.
bool CopyFileAtomically(const std::string& source, const std::string& destination, std::string* reason = nullptr);

// Keeps the file at source as backup, replacing the old backup as a write
// of it would, for a file that is about to be replaced by a new one (every
// writer here puts a new file in place; none writes into the old one).
// Where source is a plain file in backup's folder, backup becomes a second
// name of source's contents (a hard link, renamed over the old backup), so
// nothing is copied, and nothing but the folder synced: the contents were on
// the disk already. Elsewhere, and where the folder takes no second name,
// the contents are copied as CopyFileAtomically copies them.
bool KeepBackupOf(const std::string& source, const std::string& backup, std::string* reason = nullptr);

// Work files are held by the program that uses them (an exclusive advisory
// lock on the file, kept while it is open and let go however the program
// ends), so that a file nobody holds is known to be one a killed program
// left behind.
// Holds a file just made through fd; false when it was removed before it
// was held (another program took it for a left-over one): the maker then
// makes another.
bool HoldNewFile(int fd, const std::string& path);
// Removes the regular files of folder whose names match and that nobody
// holds.
void RemoveUnheldFiles(const std::string& folder, const std::function<bool(const std::string& name)>& matches);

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

// Makes the names in folder durable (its renames and new links); a folder
// that cannot be opened is left as it is.
void SyncFolder(const std::string& folder);

// Creates folder and its missing parents with mode 0700; true when it exists
// afterwards.
bool MakeFolders(const std::string& folder);

// The file a write of path reaches: path itself, or the target of the
// symbolic link(s) path names.
std::string WriteTarget(const std::string& path);

}  // namespace qv
