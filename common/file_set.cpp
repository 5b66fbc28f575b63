#include "common/file_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "common/atomic_file.h"
#include "common/write_failure.h"

namespace qv {
namespace {

std::string BaseName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Beside(const std::string& target, const char* suffix) {
  return FolderOf(target) + "/." + BaseName(target) + suffix;
}

std::string CommitRecordPath(const std::string& firstTarget) { return Beside(firstTarget, ".commit"); }
std::string NewFilePath(const std::string& target) { return Beside(target, ".new"); }

void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool ReadWhole(const std::string& path, std::string* text) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char block[4096];
  ssize_t n;
  text->clear();
  while ((n = ::read(fd, block, sizeof block)) != 0) {
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    text->append(block, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

// The record holds a NUL after every path: new file, then the file it
// replaces, for each file of the set.
std::vector<std::pair<std::string, std::string>> ParseCommitRecord(const std::string& record) {
  std::vector<std::string> paths;
  for (std::size_t at = 0; at < record.size();) {
    std::size_t end = record.find('\0', at);
    if (end == std::string::npos) break;  // written whole or not at all: no torn tail
    paths.push_back(record.substr(at, end - at));
    at = end + 1;
  }
  std::vector<std::pair<std::string, std::string>> renames;
  for (std::size_t i = 0; i + 1 < paths.size(); i += 2) renames.emplace_back(paths[i], paths[i + 1]);
  return renames;
}

// Carries out the renames of a committed set and removes its record. A new
// file that is gone was renamed already.
void ResolveLocked(const std::string& record) {
  std::string text;
  if (!ReadWhole(record, &text)) return;
  std::vector<std::string> folders;
  for (const auto& [fresh, target] : ParseCommitRecord(text)) {
    // Only a set's own new file goes over the file it stands beside: a
    // record from elsewhere moves nothing else.
    if (fresh != NewFilePath(target)) continue;
    if (::rename(fresh.c_str(), target.c_str()) == 0) folders.push_back(FolderOf(target));
  }
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  for (const std::string& folder : folders) SyncFolder(folder);
  ::unlink(record.c_str());
  SyncFolder(FolderOf(record));
}

// The locks of the set's folders, taken in one order so that two writers
// of overlapping sets never wait for each other in a ring.
std::vector<std::unique_ptr<FolderLock>> LockFolders(std::vector<std::string> folders) {
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  std::vector<std::unique_ptr<FolderLock>> locks;
  for (const std::string& folder : folders) locks.push_back(std::make_unique<FolderLock>(folder));
  return locks;
}

}  // namespace

void ResolveFileSet(const std::string& firstPath) {
  const std::string target = WriteTarget(firstPath);
  const std::string record = CommitRecordPath(target);
  if (::access(record.c_str(), F_OK) != 0) return;
  FolderLock lock(FolderOf(target));
  ResolveLocked(record);
}

bool WriteFileSetAtomically(const std::vector<FileSetEntry>& files, std::string* failed, std::string* reason) {
  if (files.empty()) return true;
  std::vector<std::string> targets, folders;
  for (const FileSetEntry& file : files) {
    targets.push_back(WriteTarget(file.path));
    folders.push_back(FolderOf(targets.back()));
  }
  const auto locks = LockFolders(folders);
  const std::string record = CommitRecordPath(targets[0]);
  ResolveLocked(record);

  std::vector<std::unique_ptr<FileReplacement>> outs;
  std::vector<std::string> fresh(files.size());
  const auto fail = [&](std::size_t i, const std::string& why) {
    for (const std::string& path : fresh)
      if (!path.empty()) ::unlink(path.c_str());
    if (failed) *failed = files[i].path;
    if (reason) *reason = why;
    return false;
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    outs.push_back(std::make_unique<FileReplacement>(files[i].path, WriteSafety::Durable, Folders::kMade));
    FileReplacement& out = *outs.back();
    if (!out.open()) return fail(i, out.FailureText());
    errno = 0;
    const bool written = files[i].write(out.stream());
    const int error = errno;
    if (!written || !out.Finish())
      return fail(i, out.failure() == WriteFailure::kNone ? WriteFailureReason(error ? error : EIO) : out.FailureText());
    if (out.temporaryPath().empty()) continue;  // a device or pipe took the data as it came
    // The finished file gets the set's own name for it: the replacement's
    // name is removed with the replacement, and a lone write of the same
    // file takes files of that name for its own left-overs.
    const std::string path = NewFilePath(targets[i]);
    ::unlink(path.c_str());
    if (::link(out.temporaryPath().c_str(), path.c_str()) != 0 &&
        ::rename(out.temporaryPath().c_str(), path.c_str()) != 0)
      return fail(i, WriteFailureReason(errno));
    fresh[i] = path;
  }
  for (const std::string& folder : folders) SyncFolder(folder);

  std::string text;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (fresh[i].empty()) continue;
    text += fresh[i];
    text += '\0';
    text += targets[i];
    text += '\0';
  }
  std::string why;
  if (!WriteFileAtomically(record, text, WriteSafety::Durable, &why)) return fail(0, why);
  // Committed: from here on the new set stands, whoever finishes the renames.
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (fresh[i].empty() || ::rename(fresh[i].c_str(), targets[i].c_str()) == 0) continue;
    const int error = errno;
    if (failed) *failed = files[i].path;
    if (reason) *reason = WriteFailureReason(error);
    return false;  // the record stays, so the next reader or writer tries again
  }
  for (const std::string& folder : folders) SyncFolder(folder);
  ::unlink(record.c_str());
  return true;
}

}  // namespace qv
