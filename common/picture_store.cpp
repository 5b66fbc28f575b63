#include "common/picture_store.h"

#include <sys/stat.h>

#include "common/atomic_file.h"

namespace qv {

bool StorePictureFile(const std::string& path, const std::function<bool(const std::string& temporary)>& write) {
  FileReplacement out(path);
  if (!out.open()) return false;
  const std::string temporary = out.temporaryPath().empty() ? out.target() : out.temporaryPath();
  if (!write(temporary)) return false;
  // An encoder that claims success but left nothing is a failure too.
  struct stat st;
  if (::stat(temporary.c_str(), &st) != 0 || (S_ISREG(st.st_mode) && st.st_size == 0)) return false;
  return out.Commit();
}

bool StorePictureBytes(const std::vector<std::uint8_t>& bytes, const std::string& path) {
  if (bytes.empty()) return false;
  FileReplacement out(path);
  return out.Write(bytes.data(), bytes.size()) && out.Commit();
}

}  // namespace qv
