/*
 * Gives the viewer's data code plain int results for block transfers, counted strings, path
 * building and file copies, with 0 for a failure in most cases.
 */
#include "viewer/data/data_file_helpers.h"

#include <bit>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/byte_codec.h"
#include "common/find_file.h"
#include "common/szdd.h"

namespace qv::viewer {

int ReadDoubles(double* buffer, int n, std::FILE* stream) {
  if (n <= 0) return 0;
  // The bytes go between file and memory unconverted, which is right only on a little-endian
  // machine.
  static_assert(std::endian::native == std::endian::little, "the files store little-endian doubles");
  // A short read counts as a failure, though the buffer may be partly filled and the stream has
  // moved.
  if (std::fread(buffer, sizeof(double), static_cast<std::size_t>(n), stream) != static_cast<std::size_t>(n)) {
    return 0;
  }
  return n;
}

int WriteDoubles(const double* buffer, int n, std::FILE* stream) {
  if (n <= 0) return 0;
  if (std::fwrite(buffer, sizeof(double), static_cast<std::size_t>(n), stream) != static_cast<std::size_t>(n)) {
    return 0;
  }
  return n;
}

int ReadCountedString(std::FILE* stream, std::string* text, int max) {
  text->clear();
  // A negative max becomes 0, since cast directly it would turn into a huge limit.
  CountedString cs = ReadCountedString32(stream, max < 0 ? 0 : static_cast<std::size_t>(max));
  switch (cs.result) {
    case CountedStringResult::ReadError: return -1;
    case CountedStringResult::Empty: return cs.length;
    case CountedStringResult::TooLong: return 0;
    case CountedStringResult::Ok: break;
  }
  *text = cs.text;
  return cs.length;
}

int WriteCountedString(std::FILE* stream, const std::string& text) {
  return WriteCountedString32(stream, text) ? 1 : 0;
}

void ChangeFileExtension(std::string* path, const std::string& extension) {
  *path = ReplaceExtension(*path, extension);
}

int MakeFullPath(const std::string& name, std::string* path) {
  std::error_code ec;
  std::filesystem::path full = name.empty() ? std::filesystem::path() : std::filesystem::absolute(name, ec);
  std::string text = full.lexically_normal().string();
  // 259 characters is the longest path accepted; the last place of the buffer is for the NUL.
  if (name.empty() || ec || text.size() >= kMaxViewerPath) {
    *path = name;
    return 0;
  }
  *path = text;
  return 1;
}

int CopyFileExpanded(const std::string& source, const std::string& destination) {
  return CopyFileExpanding(source, destination) == ExpandCopyResult::Ok ? 1 : 0;
}

}  // namespace qv::viewer
