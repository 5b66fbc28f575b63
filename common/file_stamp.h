// What tells one version of a file from another: the file itself (a file
// replaced by a rename is another file), its size and its modification time.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;

  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file path names now (exists false when there is none).
FileStamp StampOf(const std::string& path);

}  // namespace qv
