// A full disk for the tests of writers: a file size limit that stops every
// write past it, the superuser's too (permissions would not), without a
// file system of its own. And the check that a failed write left nothing of
// its own behind.
#pragma once

#include <dirent.h>
#include <sys/resource.h>

#include <csignal>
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
