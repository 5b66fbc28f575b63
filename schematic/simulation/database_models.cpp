/*
 * Adapts C-string arguments to the database module's own overload of IncludeDatabaseModel, turning
 * null into an empty string and settling which folder is read.
 */
#include "schematic/simulation/database_models.h"

#include <string>

#include "common/find_file.h"
#include "modeldb/database_model_text.h"
#include "modeldb/model_database.h"
#include "modeldb/model_database_set.h"
#include "schematic/simulation/database_part_selection.h"

int IncludeDatabaseModel(const char* databaseFolder, const char* letter, const char* modelName,
                         const char* libraryFile, int modelPosition, std::FILE* out, int fullText) {
  std::string folder = databaseFolder ? databaseFolder : "";
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // A folder counts only when the main index is found for it; otherwise the editor's own database
  // folder silently takes its place.
  if (folder.empty() || qv::FindFileNoCase(ModelDatabaseSetFolder(folder), kMainIndexFileName).empty())
    folder = EditorModelDatabaseFolder();
  return IncludeDatabaseModel(folder, std::string(letter ? letter : ""), std::string(modelName ? modelName : ""),
                              std::string(libraryFile ? libraryFile : ""), modelPosition, out, fullText);
}
