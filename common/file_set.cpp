#include "common/file_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>

#include "common/atomic_file.h"
#include "common/regular_file.h"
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

bool ReadWhole(const std::string& path, std::string* text) {
  int fd = OpenRegularFile(path);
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

// Carries out the renames (and removals) of a committed set and removes its
// record. A new file that is gone was renamed already.
void ResolveLocked(const std::string& record) {
  std::string text;
  if (!ReadWhole(record, &text)) return;
  std::vector<std::string> folders;
  for (const auto& [fresh, target] : ParseCommitRecord(text)) {
    if (fresh.empty()) {
      // A file the new set has not: only one beside the record goes.
      if (FolderOf(target) == FolderOf(record) && ::unlink(target.c_str()) == 0) folders.push_back(FolderOf(target));
      continue;
    }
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

FileSetReplacement::FileSetReplacement(std::string firstPath) : firstPath_(std::move(firstPath)) {}

FileReplacement& FileSetReplacement::Add(const std::string& path, WriteSafety safety, Folders folders) {
  files_.emplace_back(path, std::make_unique<FileReplacement>(path, safety, folders));
  return *files_.back().second;
}

FileReplacement& FileSetReplacement::Adopt(const std::string& path, std::unique_ptr<FileReplacement> file) {
  files_.emplace_back(path, std::move(file));
  return *files_.back().second;
}

void FileSetReplacement::Remove(const std::string& path) { removed_.push_back(path); }

bool FileSetReplacement::Failed(const std::string& path, const std::string& why) {
  failedPath_ = path;
  reason_ = why;
  return false;
}

bool FileSetReplacement::Failed(const FileReplacement& file, int error) {
  std::string path;
  for (const auto& [name, replacement] : files_)
    if (replacement.get() == &file) path = name;
  return Failed(path, file.failure() == WriteFailure::kNone ? WriteFailureReason(error ? error : EIO) : file.FailureText());
}

bool FileSetReplacement::Fill(FileReplacement& file, const std::function<bool(int fd)>& fill) {
  errno = 0;
  // Nothing is buffered in the stream yet, so fill's writes to its
  // descriptor are the whole contents.
  const bool filled = file.open() && std::fflush(file.stream()) == 0 && fill(::fileno(file.stream()));
  return filled || Failed(file, errno);
}

bool FileSetReplacement::Commit() {
  if (files_.empty() ? firstPath_.empty() || removed_.empty() : !files_.front().second) return true;  // nothing, or committed
  bool durable = false;
  for (auto& [path, file] : files_) {
    errno = 0;
    if (!file->Finish()) return Failed(*file, errno);
    durable = durable || file->durable();
  }
  const std::string first = WriteTarget(firstPath_.empty() ? files_.front().first : firstPath_);
  const std::string record = CommitRecordPath(first);
  std::vector<std::string> folders{FolderOf(first)};
  for (const auto& [path, file] : files_) folders.push_back(FolderOf(file->target()));
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  const auto locks = LockFolders(folders);
  // A set an earlier writer committed goes in place first, so that its
  // renames never carry this set's new files.
  ResolveLocked(record);

  std::vector<std::string> fresh(files_.size());
  const auto fail = [&](const std::string& path, const std::string& why) {
    for (const std::string& made : fresh)
      if (!made.empty()) ::unlink(made.c_str());
    return Failed(path, why);
  };
  for (std::size_t i = 0; i < files_.size(); ++i) {
    const FileReplacement& file = *files_[i].second;
    if (file.temporaryPath().empty()) continue;  // a device or pipe took the data as it came
    // The finished file gets the set's own name for it: the replacement's
    // name is removed with the replacement, and a lone write of the same
    // file takes files of that name for its own left-overs.
    const std::string path = NewFilePath(file.target());
    ::unlink(path.c_str());
    if (::link(file.temporaryPath().c_str(), path.c_str()) != 0 &&
        ::rename(file.temporaryPath().c_str(), path.c_str()) != 0)
      return fail(files_[i].first, WriteFailureReason(errno));
    fresh[i] = path;
  }
  if (durable)
    for (const std::string& folder : folders) SyncFolder(folder);

  std::string text;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (fresh[i].empty()) continue;
    text += fresh[i];
    text += '\0';
    text += files_[i].second->target();
    text += '\0';
  }
  for (const std::string& path : removed_) {
    text += '\0';
    text += WriteTarget(path);
    text += '\0';
  }
  FileReplacement commit(record, durable ? WriteSafety::Durable : WriteSafety::Replaced, Folders::kMade);
  if (!commit.Write(text) || !commit.Commit()) {
    // A disk with room for the new files and not for the record as well
    // still takes the set: it goes in place by its renames alone, as every
    // file of it is whole, and only a kill between two of them could part
    // it there.
    if (commit.error() != ENOSPC && commit.error() != EDQUOT)
      return fail(firstPath_.empty() ? files_.front().first : firstPath_, commit.FailureText());
  }
  // Committed: from here on the new set stands, whoever finishes the renames.
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (fresh[i].empty() || ::rename(fresh[i].c_str(), files_[i].second->target().c_str()) == 0) continue;
    return Failed(files_[i].first, WriteFailureReason(errno));  // the record stays: the next reader or writer tries again
  }
  for (const std::string& path : removed_) {
    const std::string target = WriteTarget(path);
    if (FolderOf(target) == FolderOf(record)) ::unlink(target.c_str());
  }
  if (durable)
    for (const std::string& folder : folders) SyncFolder(folder);
  ::unlink(record.c_str());
  // The replacements' own names for the files go now, not with the set.
  for (auto& [path, file] : files_) file.reset();
  return true;
}

namespace {

constexpr long long kWriteBehindStep = 1 << 20;

ssize_t WriteToSink(void* cookie, const char* data, std::size_t size) {
  auto* sink = static_cast<ReplacementStream::Sink*>(cookie);
  if (sink->error) return -1;
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::write(sink->fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      sink->error = n < 0 ? errno : ENOSPC;
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  sink->written += static_cast<long long>(size);
  if (sink->writeBehind && sink->written - sink->sent >= kWriteBehindStep) {
    // Starts the writing out only; a file that cannot (a pipe) is synced
    // at its end alone.
    if (::sync_file_range(sink->fd, sink->sent, sink->written - sink->sent, SYNC_FILE_RANGE_WRITE) != 0)
      sink->writeBehind = false;
    sink->sent = sink->written;
  }
  return static_cast<ssize_t>(size);
}

}  // namespace

ReplacementStream::ReplacementStream(FileReplacement& file) {
  // The replacement's own stream holds nothing yet: what goes to its
  // descriptor is the whole contents (as FileSetReplacement::Fill writes).
  if (!file.open() || std::fflush(file.stream()) != 0) {
    sink_.error = errno ? errno : EIO;
    return;
  }
  sink_.fd = ::fileno(file.stream());
  sink_.writeBehind = file.durable() && !file.temporaryPath().empty();
  stream_ = ::fopencookie(&sink_, "w", cookie_io_functions_t{nullptr, WriteToSink, nullptr, nullptr});
  if (!stream_) {
    sink_.error = errno ? errno : ENOMEM;
    return;
  }
  std::setvbuf(stream_, nullptr, _IOFBF, 1 << 16);
}

ReplacementStream::~ReplacementStream() { Close(); }

bool ReplacementStream::Close() {
  if (stream_) {
    const bool flushed = std::fflush(stream_) == 0;
    std::fclose(stream_);
    stream_ = nullptr;
    if (!flushed && !sink_.error) sink_.error = EIO;
  }
  return sink_.error == 0;
}

bool WriteFileSetAtomically(const std::vector<FileSetEntry>& files, std::string* failed, std::string* reason) {
  FileSetReplacement set;
  bool written = true;
  for (const FileSetEntry& entry : files) {
    FileReplacement& file = set.Add(entry.path, WriteSafety::Durable, Folders::kMade);
    written = set.Fill(file, [&](int) {
      errno = 0;
      return entry.write(file.stream());
    });
    if (!written) break;
  }
  if (written && set.Commit()) return true;
  if (failed) *failed = set.failedPath();
  if (reason) *reason = set.reason();
  return false;
}

bool WriteFileSetAtomically(const std::vector<FileContents>& files, std::string* failed, std::string* reason) {
  std::vector<FileSetEntry> entries;
  for (const FileContents& file : files)
    entries.push_back({file.path, [&file](std::FILE* out) {
                         return std::fwrite(file.data.data(), 1, file.data.size(), out) == file.data.size();
                       }});
  return WriteFileSetAtomically(entries, failed, reason);
}

}  // namespace qv
