#include "common/write_failure.h"

#include <cerrno>
#include <cstring>

#include "common/regular_file.h"

namespace qv {

std::string WriteFailureReason(int error, bool fileRefused) {
  if (fileRefused && error == EACCES) return "The file is read-only.";
  return OpenFailureReason(error);
}

std::string WriteFailureMessage(const std::string& what, const std::string& path, const std::string& reason) {
  return WithWriteFailureReason(what + ":\n" + path, reason);
}

std::string WithWriteFailureReason(const std::string& message, const std::string& reason) {
  return reason.empty() ? message : message + "\n\n" + reason;
}

}  // namespace qv
