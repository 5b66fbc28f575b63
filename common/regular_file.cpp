#include "common/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qv {
namespace {

int OpenRegular(const std::string& path, int access) {
  // O_NONBLOCK keeps open from waiting for a pipe's writer or a device; a
  // regular file ignores it, and it is taken off again before any read.
  const int fd = ::open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  const bool known = ::fstat(fd, &st) == 0;
  if (!known || !S_ISREG(st.st_mode)) {
    const int error = known ? kNotRegularFile : errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace

int OpenRegularFile(const std::string& path) { return OpenRegular(path, O_RDONLY); }

std::FILE* OpenRegularStream(const std::string& path, const char* mode) {
  const bool update = std::strchr(mode, '+') != nullptr;
  const int fd = OpenRegular(path, update ? O_RDWR : O_RDONLY);
  if (fd < 0) return nullptr;
  std::FILE* stream = ::fdopen(fd, mode);
  if (!stream) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return stream;
}

std::string OpenFailureReason(int error) {
  if (error == kNotRegularFile) return "It is not a regular file.";
  return std::string(std::strerror(error ? error : EIO)) + ".";
}

}  // namespace qv
