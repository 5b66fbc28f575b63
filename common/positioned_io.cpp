#include "common/positioned_io.h"

#include <cerrno>
#include <sys/types.h>
#include <unistd.h>

namespace qv {

bool ReadAllAt(int fd, void* data, std::size_t bytes, std::int64_t position) {
  char* p = static_cast<char*>(data);
  while (bytes > 0) {
    ssize_t n = ::pread(fd, p, bytes, static_cast<off_t>(position));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    bytes -= static_cast<std::size_t>(n);
    position += n;
  }
  return true;
}

bool WriteAllAt(int fd, const void* data, std::size_t bytes, std::int64_t position) {
  const char* p = static_cast<const char*>(data);
  while (bytes > 0) {
    ssize_t n = ::pwrite(fd, p, bytes, static_cast<off_t>(position));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    bytes -= static_cast<std::size_t>(n);
    position += n;
  }
  return true;
}

}  // namespace qv
