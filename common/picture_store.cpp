#include "common/picture_store.h"

#include <sys/stat.h>

#include <cerrno>

#include "common/atomic_file.h"
#include "common/write_failure.h"

namespace qv {

bool StorePictureFile(const std::string& path, const std::function<bool(const std::string& temporary)>& write,
                      std::string* reason) {
  FileReplacement out(path);
  if (!out.open()) {
    if (reason) *reason = out.FailureText();
    return false;
  }
  const std::string temporary = out.temporaryPath().empty() ? out.target() : out.temporaryPath();
  // The encoder writes the file itself: the error its write left is the
  // reason (it is the last call that can fail before it gives up).
  errno = 0;
  const bool written = write(temporary);
  const int error = errno;
  if (!written) {
    if (reason) *reason = error ? WriteFailureReason(error) : std::string();
    return false;
  }
  // An encoder that claims success but left nothing is a failure too.
  struct stat st;
  if (::stat(temporary.c_str(), &st) != 0 || (S_ISREG(st.st_mode) && st.st_size == 0)) {
    if (reason) reason->clear();
    return false;
  }
  if (out.Commit()) return true;
  if (reason) *reason = out.FailureText();
  return false;
}

bool StorePictureBytes(const std::vector<std::uint8_t>& bytes, const std::string& path, std::string* reason) {
  if (reason) reason->clear();
  if (bytes.empty()) return false;
  FileReplacement out(path);
  if (out.Write(bytes.data(), bytes.size()) && out.Commit()) return true;
  if (reason) *reason = out.FailureText();
  return false;
}

}  // namespace qv
