/*
 * Translates the file paths of a part between the form stored in its file and a path usable here.
 * Storing shortens a path below the parts folder to a tag; resolving expands the tag, then tests
 * whether the file exists and falls back to other places. Both directions read the parts folder
 * from the session, and resolving also reads the last user part folder, which must be set
 * beforehand.
 */
#include "schematic/model/user_part_paths.h"

#include <strings.h>

#include <cstring>

#include "schematic/model/file_paths.h"
#include "schematic/model/schematic_state.h"

namespace {

constexpr char kPartsTag[] = "[Parts]";
constexpr std::size_t kPartsTagLength = sizeof kPartsTag - 1;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string FileNameOf(const std::string& path) {
  std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool Readable(const std::string& path) { return !path.empty() && FileExists(path.c_str()); }

}  // namespace

std::string UserPartFolderOf(const std::string& path) {
  std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string MakePartsRelativePath(const std::string& path) {
  std::string folder = Session().gPartsFolder;
  while (!folder.empty() && IsSeparator(folder.back())) folder.pop_back();
  // A path no longer than the folder cannot lie below it; this also keeps the index
  // path[folder.size()] inside the string.
  if (folder.empty() || path.size() <= folder.size()) return path;
  if (strncasecmp(path.c_str(), folder.c_str(), folder.size()) != 0) return path;
  // Only a whole folder name: "/data/parts2/x" is not below "/data/parts".
  if (!IsSeparator(path[folder.size()])) return path;
  // The rest keeps its leading separator: with the folder "/data/parts/", "/data/parts/lib/a.lib"
  // becomes "[Parts]/lib/a.lib".
  return kPartsTag + path.substr(folder.size());
}

std::string ResolveUserPartPath(const std::string& path) {
  if (path.empty()) return path;
  if (strncasecmp(path.c_str(), "[Symbols]", 9) == 0 && path.size() > 9 && IsSeparator(path[9])) return path;
  std::string resolved = path;
  const bool inParts = path.compare(0, kPartsTagLength, kPartsTag) == 0 && path.size() > kPartsTagLength &&
                       IsSeparator(path[kPartsTagLength]);
  if (inParts) {
    // Files written on Windows separate their folders with backslashes.
    std::string rest = path.substr(kPartsTagLength + 1);
    for (char& c : rest)
      if (c == '\\') c = '/';
    resolved = std::string(Session().gPartsFolder) + "/" + rest;
  }
  if (Readable(resolved)) return resolved;
  const std::string name = FileNameOf(resolved);
  // A tagged path is not searched for elsewhere; if its file is missing, just the bare name is
  // returned.
  if (!inParts) {
    const std::string& last = Session().gLastUserPartFolder;
    // No slash is added here, since UserPartFolderOf leaves one at the end of the folder.
    if (!last.empty() && Readable(last + name)) return last + name;
    std::string parts = Session().gPartsFolder;
    if (!parts.empty() && Readable(parts + "/" + name)) return parts + "/" + name;
  }
  return name;
}
