#include "common/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "common/regular_file.h"
#include "common/write_failure.h"

namespace qv {
namespace {

constexpr int kTemporaryNameTries = 8;
constexpr std::size_t kRandomPartLength = 6;  // the XXXXXX of mkostemp

std::string BaseName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TemporaryPrefix(const std::string& target) { return "." + BaseName(target) + "."; }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The process's umask, read without changing it (umask() would change it
// for every thread for a moment).
unsigned ReadUmask() {
  unsigned mask = 022;
  if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, "Umask:", 6) == 0) {
        mask = static_cast<unsigned>(std::strtoul(line + 6, nullptr, 8));
        break;
      }
    std::fclose(f);
  }
  return mask & 0777;
}

unsigned CurrentUmask() {
  static const unsigned mask = ReadUmask();
  return mask;
}

// A regular file that exists and may not be written: errno says why.
bool RefusesWriting(const std::string& target, const struct stat& st) {
  if (::access(target.c_str(), W_OK) != 0) return true;
  // The superuser passes every access check; a file without a single write
  // bit was made read-only on purpose and is refused all the same.
  if ((st.st_mode & 0222) == 0) {
    errno = EACCES;
    return true;
  }
  return false;
}

// Removes the temporary files an earlier write of target left when its
// program was killed. One being written now is held by its writer and stays.
void RemoveStaleTemporaries(const std::string& folder, const std::string& target) {
  const std::string prefix = TemporaryPrefix(target);
  RemoveUnheldFiles(folder, [&](const std::string& name) {
    return name.size() == prefix.size() + kRandomPartLength && name.compare(0, prefix.size(), prefix) == 0;
  });
}

// Makes and locks a fresh temporary file; -1 with errno set when none could
// be made.
int MakeLockedTemporary(const std::string& folder, const std::string& target, std::string* path) {
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    std::string name = folder + "/" + TemporaryPrefix(target) + "XXXXXX";
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    if (HoldNewFile(fd, name)) {
      *path = name;
      return fd;
    }
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

// A name for a temporary second name of target's new contents, of the
// shape RemoveStaleTemporaries takes for a killed write's left-over.
std::string TemporaryLinkName(const std::string& folder, const std::string& target, int attempt) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  struct timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  unsigned long long seed = static_cast<unsigned long long>(now.tv_nsec) * 2654435761ULL ^
                            static_cast<unsigned long long>(::getpid()) << 20 ^ static_cast<unsigned long long>(attempt);
  std::string name = folder + "/" + TemporaryPrefix(target);
  for (std::size_t i = 0; i < kRandomPartLength; ++i) {
    name += kLetters[seed % (sizeof kLetters - 1)];
    seed = seed / (sizeof kLetters - 1) + 0x9E3779B97F4A7C15ULL * (i + 1);
  }
  return name;
}

bool CopyDescriptor(int from, int to) {
  for (;;) {
    ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
    if (n == 0) return true;
    if (n > 0) continue;
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    break;  // not offered here: the plain way below
  }
  std::vector<char> block(1 << 16);
  for (;;) {
    ssize_t n = ::read(from, block.data(), block.size());
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(to, block.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += w;
    }
  }
}

}  // namespace

bool HoldNewFile(int fd, const std::string& path) {
  // On a file system without locks the file stays unheld; nobody can take
  // it for a left-over one there either, as that takes its lock.
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  struct stat held, named;
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(held, named);
}

void RemoveUnheldFiles(const std::string& folder, const std::function<bool(const std::string& name)>& matches) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const struct dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!matches(name)) continue;
    const std::string path = folder + "/" + name;
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held, named;
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(path.c_str(), &named) == 0 && SameFile(held, named))
      ::unlink(path.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool MakeFolders(const std::string& folder) {
  struct stat st;
  if (folder.empty()) return false;
  if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  std::string parent = FolderOf(folder);
  if (parent != folder && parent != "." && !MakeFolders(parent)) return false;
  if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  return false;
}

std::string WriteTarget(const std::string& path) {
  std::string current = path;
  // A bounded number of hops: a link loop must not hang a save.
  for (int hop = 0; hop < 16; ++hop) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::vector<char> buffer(static_cast<std::size_t>(PATH_MAX) + 1);
    ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size() - 1);
    if (n <= 0) return current;
    std::string target(buffer.data(), static_cast<std::size_t>(n));
    current = target.front() == '/' ? target : FolderOf(current) + "/" + target;
  }
  return current;
}

FolderLock::FolderLock(const std::string& folder) {
  if (!MakeFolders(folder)) return;
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

FileReplacement::FileReplacement(const std::string& path, WriteSafety safety, Folders folders)
    : target_(WriteTarget(path)), durable_(safety == WriteSafety::Durable) {
  if (path.empty()) {
    Fail(WriteFailure::kCannotCreate, ENOENT);
    return;
  }
  const std::string folder = FolderOf(target_);
  if (folders == Folders::kMade) MakeFolders(folder);
  struct stat st;
  if (::stat(target_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      Fail(WriteFailure::kCannotCreate, EISDIR);
      return;
    }
    // A pipe or a device cannot be renamed over, and opening one to write
    // into it would wait for a reader (a pipe) or pour the data away: the
    // name must be changed.
    if (!S_ISREG(st.st_mode)) {
      Fail(WriteFailure::kCannotCreate, kNotRegularFile);
      return;
    }
    if (RefusesWriting(target_, st)) {
      Fail(WriteFailure::kReadOnly, errno);
      return;
    }
    mode_ = st.st_mode & 07777;
  } else {
    mode_ = 0666 & ~CurrentUmask();
  }
  RemoveStaleTemporaries(folder, target_);
  int fd = MakeLockedTemporary(folder, target_, &temporary_);
  if (fd < 0) {
    Fail(WriteFailure::kCannotCreate, errno);
    return;
  }
  lockFd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  stream_ = ::fdopen(fd, "wb");
  if (!stream_ || lockFd_ < 0) {
    int error = errno;
    if (!stream_) ::close(fd);
    Fail(WriteFailure::kCannotCreate, error);
    Abandon();
  }
}

FileReplacement::~FileReplacement() { Abandon(); }

void FileReplacement::Fail(WriteFailure failure, int error) {
  if (failure_ != WriteFailure::kNone) return;
  failure_ = failure;
  error_ = error;
}

void FileReplacement::Abandon() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

bool FileReplacement::KeepOldContents() {
  if (!stream_ || failure_ != WriteFailure::kNone) return false;
  int old = OpenRegularFile(target_);
  if (old < 0) {
    if (errno == ENOENT) return true;
    Fail(WriteFailure::kWriteFailed, errno);
    return false;
  }
  bool ok = std::fflush(stream_) == 0 && CopyDescriptor(old, ::fileno(stream_));
  int error = errno;
  ::close(old);
  // The stream writes on from the end of what was copied.
  if (ok) ok = std::fseek(stream_, 0, SEEK_END) == 0;
  if (!ok) Fail(WriteFailure::kWriteFailed, error ? error : EIO);
  return ok;
}

bool FileReplacement::Write(const void* data, std::size_t size) {
  if (!stream_ || failure_ != WriteFailure::kNone) return false;
  if (std::fwrite(data, 1, size, stream_) == size) return true;
  Fail(WriteFailure::kWriteFailed, errno ? errno : EIO);
  return false;
}

bool FileReplacement::Finish() {
  if (finished_) return failure_ == WriteFailure::kNone;
  if (!stream_) return false;
  if (failure_ != WriteFailure::kNone) {
    Abandon();
    return false;
  }
  errno = 0;
  bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
  if (ok) ok = ::fchmod(::fileno(stream_), mode_) == 0 && (!durable_ || ::fsync(::fileno(stream_)) == 0);
  int error = errno;
  std::FILE* stream = stream_;
  stream_ = nullptr;
  if (std::fclose(stream) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    Fail(WriteFailure::kWriteFailed, error ? error : EIO);
    Abandon();
    return false;
  }
  finished_ = true;
  return true;
}

bool FileReplacement::Commit() {
  if (!Finish()) return false;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    Fail(WriteFailure::kWriteFailed, errno);
    Abandon();
    return false;
  }
  temporary_.clear();
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
  if (!durable_) return true;
  // Make the rename itself durable; a failure here does not undo the write.
  SyncFolder(FolderOf(target_));
  return true;
}

std::string FileReplacement::FailureText() const {
  if (failure_ == WriteFailure::kNone) return std::string();
  return WriteFailureReason(error_, failure_ == WriteFailure::kReadOnly);
}

bool WriteFileAtomically(const std::string& path, std::string_view data, WriteSafety safety, std::string* reason) {
  FileReplacement out(path, safety, Folders::kMade);
  if (out.Write(data) && out.Commit()) return true;
  if (reason) *reason = out.FailureText();
  return false;
}

bool WriteFileAtomicallyWith(const std::string& path, const std::function<bool(int fd)>& fill,
                             WriteSafety safety, std::string* reason) {
  FileReplacement out(path, safety, Folders::kMade);
  // Nothing is buffered in the stream yet, so fill's writes to its
  // descriptor are the whole contents.
  bool filled = out.open() && std::fflush(out.stream()) == 0 && fill(::fileno(out.stream()));
  const int error = errno;
  if (filled && out.Commit()) return true;
  if (reason) *reason = out.failure() == WriteFailure::kNone ? WriteFailureReason(error) : out.FailureText();
  return false;
}

bool CopyFileAtomically(const std::string& source, const std::string& destination, std::string* reason) {
  int in = OpenRegularFile(source);
  if (in < 0) {
    if (reason) *reason = WriteFailureReason(errno);
    return false;
  }
  FileReplacement out(destination);
  bool copied = out.open() && std::fflush(out.stream()) == 0 && CopyDescriptor(in, ::fileno(out.stream()));
  const int error = errno;
  ::close(in);
  if (copied && out.Commit()) return true;
  if (reason) *reason = out.failure() == WriteFailure::kNone ? WriteFailureReason(error) : out.FailureText();
  return false;
}

bool KeepBackupOf(const std::string& source, const std::string& backup, std::string* reason) {
  const std::string from = WriteTarget(source);
  const std::string target = WriteTarget(backup);
  const std::string folder = FolderOf(target);
  struct stat kept, old;
  const bool oldThere = ::stat(target.c_str(), &old) == 0;
  if (::stat(from.c_str(), &kept) == 0 && S_ISREG(kept.st_mode) && FolderOf(from) == folder) {
    if (oldThere && SameFile(kept, old)) return true;  // the backup is that file already
    // An old backup that a write would refuse (read-only, or not a plain
    // file) is left to the copy below, which refuses it the same way.
    if (!oldThere || (S_ISREG(old.st_mode) && !RefusesWriting(target, old))) {
      RemoveStaleTemporaries(folder, target);
      for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const std::string name = TemporaryLinkName(folder, target, attempt);
        if (::link(from.c_str(), name.c_str()) != 0) {
          if (errno == EEXIST) continue;
          break;  // no second names here (or no room for one): copied below
        }
        if (::rename(name.c_str(), target.c_str()) == 0) {
          SyncFolder(folder);
          return true;
        }
        ::unlink(name.c_str());
        break;
      }
    }
  }
  return CopyFileAtomically(source, backup, reason);
}

}  // namespace qv
