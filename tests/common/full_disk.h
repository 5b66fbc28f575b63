// A full disk for the tests of writers: a file size limit that stops every
// write past it, the superuser's too (permissions would not), without a
// file system of its own; and, where the test may mount one, a small file
// system of its own that fills up or is read-only, as a real disk is. And
// the check that a failed write left nothing of its own behind.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace qvtest {

// Lowers the largest file this process may write for a scope; a write past
// it fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = SIG_DFL;
};

// A disk of its own with room for a few bytes, for writers that run as
// programs of their own: a file size limit does not reach them, as a
// program starts with every signal at its default and SIGXFSZ ends it. A
// tmpfs mounted in a mount namespace of the test's own, so nobody else
// sees it and it goes when the test ends. Mounting takes the superuser:
// mounted() is false without it.
class SmallDisk {
 public:
  explicit SmallDisk(std::size_t bytes) {
    // The calling thread leaves the machine's mount namespace once; the
    // programs it starts share its new one.
    static thread_local const bool ownNamespace =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!ownNamespace) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "qvtest-disk-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (::mount("tmpfs", pattern.c_str(), "tmpfs", 0, options.c_str()) == 0) {
      path_ = pattern;
    } else {
      ::rmdir(pattern.c_str());
    }
  }
  ~SmallDisk() {
    if (path_.empty()) return;
    ::umount2(path_.c_str(), MNT_DETACH);
    ::rmdir(path_.c_str());
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Nothing more can be written: a file takes what room there is left.
  void Fill() const {
    const int fd = ::open((*this / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::vector<char> block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
  }
  // The disk stays as it is, read-only.
  bool MakeReadOnly() const {
    return mounted() && ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  std::string path_;
};

// The names in folder that begin with a dot: the temporary files of the
// write path (".<name>.XXXXXX"), which no finished write leaves.
inline std::vector<std::string> HiddenFiles(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name != "." && name != ".." && name[0] == '.') names.push_back(name);
    }
    ::closedir(dir);
  }
  return names;
}

}  // namespace qvtest
