#include "common/picture_store.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace qv {

namespace fs = std::filesystem;

std::string MakeTemporaryPicturePath(const char* ext) {
  std::error_code error;
  fs::path folder = fs::temp_directory_path(error);
  if (error || folder.empty()) folder = ".";
  std::string name = (folder / "qvpXXXXXX").string() + "." + ext;
  const int suffix = static_cast<int>(std::string(ext).size()) + 1;
  const int fd = mkstemps(name.data(), suffix);
  if (fd < 0) return std::string();
  close(fd);
  return name;
}

bool MovePictureIntoPlace(const std::string& temporary, const std::string& path) {
  std::error_code error;
  // The temporary file is private to its maker; the picture gets the
  // permissions of the file it replaces, or those a new file gets.
  const fs::file_status existing = fs::status(path, error);
  fs::perms perms = fs::perms::none;
  if (!error && fs::exists(existing)) {
    perms = existing.permissions();
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    perms = static_cast<fs::perms>(0666 & ~mask);
  }
  error.clear();
  fs::permissions(temporary, perms, error);
  error.clear();
  fs::rename(temporary, path, error);
  if (!error) return true;
  error.clear();
  fs::copy_file(temporary, path, fs::copy_options::overwrite_existing, error);
  if (!error && fs::file_size(path, error) == fs::file_size(temporary) && !error) return true;
  fs::remove(path, error);
  return false;
}

bool StorePictureBytes(const std::vector<std::uint8_t>& bytes, const char* ext, const std::string& path) {
  if (bytes.empty()) return false;
  const std::string temporary = MakeTemporaryPicturePath(ext);
  if (temporary.empty()) return false;
  bool ok = false;
  if (std::FILE* f = std::fopen(temporary.c_str(), "wb")) {
    ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
  }
  ok = ok && MovePictureIntoPlace(temporary, path);
  std::error_code ignored;
  fs::remove(temporary, ignored);
  return ok;
}

}  // namespace qv
