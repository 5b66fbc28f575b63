/*
 * Picks the database folder from the override, the installed path and, where compiled in, the
 * source tree, in that order, afresh on each call.
 */
#include "modeldb/model_database_folder.h"

#include <sys/stat.h>

#include "common/program_start.h"

std::string gModelDatabaseFolder;

namespace {

bool IsFolder(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string ModelDatabaseFolder() {
  // The override is not tested for existence, so a wrong one is returned as it is.
  if (!gModelDatabaseFolder.empty()) return WithSlash(gModelDatabaseFolder);
  const std::string installed = qv::SuiteProgramFolder() + "/../share/quorvane/models";
  if (IsFolder(installed)) return WithSlash(installed);
#ifdef QV_SOURCE_MODELS_DIR
  return WithSlash(QV_SOURCE_MODELS_DIR);
#else
  // Without a source folder, the installed path is returned even though it was not found.
  return WithSlash(installed);
#endif
}

std::string DefaultStatisticsPath() { return ModelDatabaseFolder() + "STATSDEFAULT.TXT"; }
