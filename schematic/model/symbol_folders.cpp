/*
 * Finds the folders and files that symbols are read from. A folder set in the session wins over
 * the computed default, and SymbolsFolderFile lets the user's files hide the suite's files of the
 * same name. The remaining functions locate the box symbol library and recognise paths that lie in
 * the suite's folders or use the "[Symbols]" prefix.
 */
#include "schematic/model/symbol_folders.h"

#include <strings.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "common/atomic_file.h"
#include "common/find_file.h"
#include "common/program_start.h"
#include "modeldb/model_database_folder.h"
#include "modeldb/model_database_set.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/schematic_state.h"

namespace {

bool IsFolder(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The size test keeps the root folder "/" from becoming empty.
std::string WithoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

std::string SuiteSymbolsFolder() {
  if (Session().gSuiteSymbolsFolder[0] != '\0') return WithoutTrailingSlash(Session().gSuiteSymbolsFolder);
  std::string installed = qv::SuiteProgramFolder() + "/../share/quorvane/symbols";
  if (IsFolder(installed)) return installed;
#ifdef QV_SOURCE_SYMBOLS_DIR
  return QV_SOURCE_SYMBOLS_DIR;
#else
  return installed;
#endif
}

std::string UserSymbolsFolder() {
  if (Session().gUserSymbolsFolder[0] != '\0') return WithoutTrailingSlash(Session().gUserSymbolsFolder);
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, as it would depend on the working directory; HOME is used
  // next, then "/tmp".
  if (data && data[0] == '/') return WithoutTrailingSlash(data) + "/quorvane/symbols";
  const char* home = std::getenv("HOME");
  return std::string(home && home[0] ? home : "/tmp") + "/.local/share/quorvane/symbols";
}

std::string SymbolsFolderFile(const std::string& fileName) {
  std::string user = UserSymbolsFolder();
  std::string found = qv::FindFileNoCase(user, fileName);
  if (!found.empty()) return found;
  found = qv::FindFileNoCase(SuiteSymbolsFolder(), fileName);
  if (!found.empty()) return found;
  // A file found in neither folder still gets a path in the user's folder, so a result does not
  // prove that the file exists.
  return user + "/" + fileName;
}

std::string SuiteBoxSymbolLibrary() {
  // The symbol library is one of the files of the database's set.
  const std::string folder = ModelDatabaseSetFolder(ModelDatabaseFolder());
  const std::string found = qv::FindFileNoCase(folder, kBoxSymbolLibrary);
  return found.empty() ? folder + kBoxSymbolLibrary : found;
}

int InSuiteSymbolsFolder(const std::string& path) {
  char folder[PATH_MAX];
  char suite[PATH_MAX];
  // Both sides are resolved by realpath, so links and ".." do not hide a match. A folder that does
  // not exist cannot be resolved: for the path itself the answer is 0, and a suite folder is
  // passed over.
  if (!::realpath(qv::FolderOf(path).c_str(), folder)) return 0;
  for (const std::string& own : {SuiteSymbolsFolder(), ModelDatabaseFolder(), ModelDatabaseSetFolder(ModelDatabaseFolder())})
    if (::realpath(own.c_str(), suite) && std::strcmp(folder, suite) == 0) return 1;
  return 0;
}

int IsSymbolsFolderName(const char* path, std::string* fileOut) {
  if (!path || strncasecmp(path, "[Symbols]", 9) != 0) return 0;
  // The prefix has 9 characters, so index 9 holds the separator, or the terminator when nothing
  // follows, and the file name starts at 10: "[symbols]/amp.sym" gives "amp.sym".
  if (path[9] != '\\' && path[9] != '/') return 0;
  if (fileOut) *fileOut = path + 10;
  return 1;
}
