#include "modeldb/model_database_set.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/atomic_file.h"
#include "common/find_file.h"
#include "common/write_failure.h"

namespace {

constexpr char kGenerationPrefix[] = "SET";
// The link made beside CURRENT and renamed over it.
constexpr char kNewLink[] = ".CURRENT.new";

std::string WithSlash(std::string folder) {
  if (folder.empty()) folder = ".";
  if (folder.back() != '/') folder += '/';
  return folder;
}

// The number of a generation folder's name ("SET00012": 12); -1 for other
// names.
long GenerationNumber(const std::string& name) {
  const std::size_t prefix = sizeof kGenerationPrefix - 1;
  if (name.size() <= prefix || name.size() > prefix + 9 || name.compare(0, prefix, kGenerationPrefix) != 0) return -1;
  long number = 0;
  for (std::size_t i = prefix; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    number = number * 10 + (name[i] - '0');
  }
  return number;
}

std::string GenerationName(long number) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%05ld", kGenerationPrefix, number);
  return name;
}

// The generation folder CURRENT names (a plain name in folder); empty when
// there is none.
std::string CurrentGeneration(const std::string& folder) {
  char target[PATH_MAX];
  const ssize_t n = ::readlink((folder + kCurrentModelSetLink).c_str(), target, sizeof target - 1);
  if (n <= 0) return std::string();
  const std::string name(target, static_cast<std::size_t>(n));
  if (name.find('/') != std::string::npos || name == "." || name == "..") return std::string();
  return name;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  errno = error;
  return ok;
}

// Writes one file of the new generation and syncs it.
bool WriteSetFile(const std::string& path, std::string_view data) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  errno = error;
  return ok;
}

void RemoveTree(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

// After the switch: the generations that no reader can have resolved any
// more (all but the new one and the one before it), and the files of a set
// that lay in the folder itself before it had generations.
void RemoveOldSets(const std::string& folder, long current, const std::vector<ModelSetFile>& files) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const long number = GenerationNumber(entry.path().filename().string());
    if (number >= 0 && number != current && number != current - 1 && entry.is_directory(error)) {
      RemoveTree(entry.path().string());
    }
  }
  for (const ModelSetFile& file : files) {
    const std::string flat = qv::FindFileNoCase(folder, file.name);
    struct stat st {};
    if (!flat.empty() && ::lstat(flat.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(flat.c_str());
  }
}

}  // namespace

std::string ModelDatabaseSetFolder(const std::string& folder) {
  const std::string base = WithSlash(folder);
  const std::string generation = CurrentGeneration(base);
  return generation.empty() ? base : base + generation + "/";
}

bool WriteModelDatabaseSet(const std::string& folderPath, const std::vector<ModelSetFile>& files, std::string* failed,
                           std::string* reason) {
  const std::string folder = WithSlash(folderPath);
  const auto fail = [&](const std::string& path, int error) {
    if (failed) *failed = path;
    if (reason) *reason = qv::WriteFailureReason(error);
    return false;
  };
  // One build at a time replaces the set.
  qv::FolderLock lock(folder);
  if (!lock.locked()) return fail(folder, errno);

  const long current = GenerationNumber(CurrentGeneration(folder));
  const long next = current < 0 ? 1 : current + 1;
  const std::string generation = folder + GenerationName(next);
  // A folder of that name is what a build killed before its switch left.
  RemoveTree(generation);
  if (::mkdir(generation.c_str(), 0755) != 0) return fail(generation, errno);
  for (const ModelSetFile& file : files) {
    const std::string path = generation + "/" + file.name;
    if (!WriteSetFile(path, file.data)) {
      const int error = errno;
      RemoveTree(generation);
      return fail(path, error);
    }
  }
  if (!SyncFolder(generation)) {
    const int error = errno;
    RemoveTree(generation);
    return fail(generation, error);
  }
  // The switch: a new link renamed over CURRENT.
  const std::string link = folder + kNewLink;
  ::unlink(link.c_str());
  if (::symlink(GenerationName(next).c_str(), link.c_str()) != 0 ||
      ::rename(link.c_str(), (folder + kCurrentModelSetLink).c_str()) != 0) {
    const int error = errno;
    ::unlink(link.c_str());
    RemoveTree(generation);
    return fail(folder + kCurrentModelSetLink, error);
  }
  SyncFolder(folder);
  RemoveOldSets(folder, next, files);
  return true;
}
