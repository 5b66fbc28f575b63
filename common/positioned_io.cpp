/*
 * Loops pread or pwrite until the whole count is moved; on false, part of it may already have been
 * transferred.
 */
#include "common/positioned_io.h"

#include <cerrno>
#include <sys/types.h>
#include <unistd.h>

namespace qv {
namespace {

// transfer is pread or pwrite.
template <typename Byte, typename Transfer>
bool WholeTransfer(Transfer transfer, int fd, Byte* p, std::size_t bytes, std::int64_t position) {
  while (bytes > 0) {
    ssize_t n = transfer(fd, p, bytes, static_cast<off_t>(position));
    if (n < 0 && errno == EINTR) continue;
    // Zero fails too: a read at the end of the file would otherwise loop forever.
    if (n <= 0) return false;
    // If 60 of 100 bytes at 4096 are moved, 40 remain at 4156.
    p += n;
    bytes -= static_cast<std::size_t>(n);
    position += n;
  }
  return true;
}

}  // namespace

bool ReadAllAt(int fd, void* data, std::size_t bytes, std::int64_t position) {
  return WholeTransfer(::pread, fd, static_cast<char*>(data), bytes, position);
}

bool WriteAllAt(int fd, const void* data, std::size_t bytes, std::int64_t position) {
  return WholeTransfer(::pwrite, fd, static_cast<const char*>(data), bytes, position);
}

}  // namespace qv
