// Preloaded into a program by a test (LD_PRELOAD): every write of the
// environment is noted in the file $QV_ENVIRONMENT_WRITE_LOG with the other
// threads the process runs at that moment. setenv may move the whole list
// and free the old one, so a write while another thread may read it (a
// library starting up reads its settings there) can crash that reader.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// "<call> <name> threads=<n> [<tid>:<thread name> ...]", one line per write.
void Note(const char* call, const char* name) {
  const char* log = std::getenv("QV_ENVIRONMENT_WRITE_LOG");
  if (!log) return;
  const long self = syscall(SYS_gettid);
  std::string others;
  int threads = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(tasks)) {
      if (entry->d_name[0] == '.') continue;
      ++threads;
      if (std::atol(entry->d_name) == self) continue;
      char comm[64] = "";
      const std::string path = std::string("/proc/self/task/") + entry->d_name + "/comm";
      const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd >= 0) {
        const ssize_t n = read(fd, comm, sizeof comm - 1);
        comm[n > 0 ? n : 0] = '\0';
        close(fd);
      }
      if (char* end = std::strchr(comm, '\n')) *end = '\0';
      others += std::string(" ") + entry->d_name + ":" + comm;
    }
    closedir(tasks);
  }
  const std::string line = std::string(call) + " " + (name ? name : "") + " threads=" + std::to_string(threads) +
                           others + "\n";
  const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (write(fd, line.data(), line.size()) < 0) {
  }
  close(fd);
}

}  // namespace

extern "C" {

int setenv(const char* name, const char* value, int overwrite) {
  Note("setenv", name);
  static const auto real = Real<int (*)(const char*, const char*, int)>("setenv");
  return real(name, value, overwrite);
}

int unsetenv(const char* name) {
  Note("unsetenv", name);
  static const auto real = Real<int (*)(const char*)>("unsetenv");
  return real(name);
}

int putenv(char* entry) {
  Note("putenv", entry);
  static const auto real = Real<int (*)(char*)>("putenv");
  return real(entry);
}

int clearenv() {
  Note("clearenv", nullptr);
  static const auto real = Real<int (*)()>("clearenv");
  return real();
}

}  // extern "C"
