/*
 * Reads a file's identity, size and modification time through stat, which follows symbolic links,
 * so a link gets its target's stamp.
 */
#include "common/file_stamp.h"

#include <sys/stat.h>

namespace qv {

FileStamp StampOf(const std::string& path) {
  FileStamp stamp;
  struct stat st;
  // Any stat failure, not just a missing file, gives the default stamp, so two such stamps compare
  // equal.
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.device = static_cast<std::uint64_t>(st.st_dev);
  stamp.inode = static_cast<std::uint64_t>(st.st_ino);
  stamp.size = static_cast<std::int64_t>(st.st_size);
  stamp.seconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  stamp.nanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  return stamp;
}

}  // namespace qv
