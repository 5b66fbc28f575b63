/*
 * Finds existing files whose names may differ from the given ones in ASCII case. FindFileNoCase
 * does the search in one folder, trying the exact name before it scans the entries.
 * FindSiblingNoCase changes the extension and asks it about the same folder, and FindPathNoCase
 * calls it for one part of a path after another.
 */
#include "common/find_file.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "common/ascii_text.h"

namespace qv {
namespace {

// lstat does not follow links, so a link counts as existing even when its target is gone.
bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string Join(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  if (folder.back() == '/') return folder + std::string(name);
  return folder + "/" + std::string(name);
}

}  // namespace

std::string FindFileNoCase(const std::string& folder, std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::string();
  std::string exact = Join(folder, name);
  if (Exists(exact)) return exact;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return std::string();
  std::vector<std::string> matches;
  while (const dirent* e = ::readdir(dir)) {
    if (EqualsNoCase(e->d_name, name)) matches.emplace_back(e->d_name);
  }
  ::closedir(dir);
  if (matches.empty()) return std::string();
  // readdir promises no order, so the smallest name makes the choice repeatable: of Test.raw and
  // TEST.RAW, TEST.RAW wins.
  return Join(folder, *std::min_element(matches.begin(), matches.end()));
}

std::string ReplaceExtension(std::string_view path, std::string_view newExtension) {
  std::size_t slash = path.rfind('/');
  std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  std::size_t dot = path.rfind('.');
  std::string out(path);
  // A dot in a folder name or at the start of the file name begins no extension: with RAW,
  // a.b/test becomes a.b/test.RAW and .cir becomes .cir.RAW.
  if (dot != std::string_view::npos && dot > nameStart) out.resize(dot);
  if (!newExtension.empty() && newExtension.front() == '.') newExtension.remove_prefix(1);
  out += '.';
  out += newExtension;
  return out;
}

std::string FindSiblingNoCase(const std::string& path, std::string_view newExtension) {
  std::string sibling = ReplaceExtension(path, newExtension);
  std::size_t slash = sibling.rfind('/');
  if (slash == std::string::npos) return FindFileNoCase("", sibling);
  // For a file directly under the root the slash is at 0, and cutting there would give "", the
  // current folder.
  return FindFileNoCase(slash == 0 ? "/" : sibling.substr(0, slash), sibling.substr(slash + 1));
}

std::string FindPathNoCase(const std::string& path) {
  if (path.empty()) return std::string();
  if (Exists(path)) return path;
  std::string found = path.front() == '/' ? "/" : "";
  std::size_t pos = 0;
  while (pos < path.size()) {
    std::size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    std::string_view part(path.data() + pos, next - pos);
    pos = next + 1;
    if (part.empty() || part == ".") continue;
    // Joined as written, since it has no case to match.
    if (part == "..") {
      found = Join(found, part);
      continue;
    }
    std::string step = FindFileNoCase(found, part);
    if (step.empty()) return std::string();
    found = step;
  }
  return found;
}

}  // namespace qv
