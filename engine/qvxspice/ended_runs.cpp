#include "engine/qvxspice/ended_runs.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

namespace qv {

namespace {

constexpr std::string_view kRunName = "qvxspice-";

}  // namespace

std::string RunNamePrefix() { return std::string(kRunName) + std::to_string(::getpid()) + "-"; }

bool NamesEndedRun(std::string_view name) {
  if (!name.empty() && name[0] == '.') name.remove_prefix(1);
  if (name.substr(0, kRunName.size()) != kRunName) return false;
  name.remove_prefix(kRunName.size());
  long long pid = 0;
  std::size_t digits = 0;
  while (digits < name.size() && digits < 10 && name[digits] >= '0' && name[digits] <= '9') {
    pid = pid * 10 + (name[digits] - '0');
    ++digits;
  }
  if (digits == 0 || digits >= name.size() || name[digits] != '-' || pid <= 0 || pid > 0x7fffffff) return false;
  if (pid == ::getpid()) return false;
  // A process of another user counts as alive (EPERM): its pid may have
  // been taken again, and its folder goes once that one ends too.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void RemoveEndedRunFolders(const std::string& base) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> ended;
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, kRunName.size(), kRunName) != 0 || !NamesEndedRun(name)) continue;
    // Only this user's: a shared /tmp holds the folders of others.
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
    ended.push_back(it->path());
  }
  for (const fs::path& folder : ended) fs::remove_all(folder, ec);
}

}  // namespace qv
