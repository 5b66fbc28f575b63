#include "common/windows_path.h"

#include "common/find_file.h"

namespace qv {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool HasDrive(std::string_view p) { return p.size() >= 2 && IsLetter(p[0]) && p[1] == ':'; }

}  // namespace

bool IsWindowsPath(std::string_view path) {
  return HasDrive(path) || path.find('\\') != std::string_view::npos;
}

std::string WindowsPathToLocal(std::string_view stored) {
  if (!IsWindowsPath(stored)) return std::string(stored);
  if (HasDrive(stored)) stored.remove_prefix(2);
  std::string out(stored);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string LocalPathToWindows(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

std::string ResolveStoredPath(std::string_view stored, const std::string& baseFolder) {
  std::string local = WindowsPathToLocal(stored);
  if (local.empty()) return local;
  std::string candidate = local;
  if (local.front() != '/' && !baseFolder.empty())
    candidate = baseFolder.back() == '/' ? baseFolder + local : baseFolder + "/" + local;
  std::string found = FindPathNoCase(candidate);
  if (!found.empty()) return found;
  if (HasDrive(stored) && local.front() == '/') {
    std::size_t slash = local.rfind('/');
    std::string byName = FindFileNoCase(baseFolder, local.substr(slash + 1));
    if (!byName.empty() && slash + 1 < local.size()) return byName;
  }
  return candidate;
}

}  // namespace qv
