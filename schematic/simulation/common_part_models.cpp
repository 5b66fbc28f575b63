#include "schematic/simulation/common_part_models.h"

#include <strings.h>

#include <cctype>
#include <cstdio>

#include "modeldb/model_database.h"
#include "schematic/simulation/database_part_selection.h"

std::string DatabaseModelLinkFor(const std::string& name, char letter) {
  const std::string folder = EditorModelDatabaseFolder();
  if (name.empty() || ReadAllModelsIndex(folder) <= 0) return std::string();
  for (const ModelNameEntry& e : gModelDatabase.allModels.entries) {
    if (strcasecmp(e.modelName.c_str(), name.c_str()) != 0) continue;
    if (EnsureMainIndex(folder) <= 0 || e.libraryPosition < 0 ||
        e.libraryPosition >= static_cast<int>(gModelDatabase.libraries.size()))
      return std::string();
    if (letter != 0) {
      // A model of another device (a diode's name on a transistor) is no
      // model for this part.
      if (OpenDatabaseLibrary(e.libraryPosition) != 1 || e.modelPosition < 0 ||
          e.modelPosition >= static_cast<int>(gModelDatabase.models.size()))
        continue;
      const char own = ModelElementLetter(gModelDatabase.models[static_cast<std::size_t>(e.modelPosition)].modelId);
      if (std::toupper(static_cast<unsigned char>(own)) != std::toupper(static_cast<unsigned char>(letter))) continue;
    }
    const std::string& library = gModelDatabase.libraries[static_cast<std::size_t>(e.libraryPosition)].libraryName;
    char link[256];
    if (e.linkForm == 2)
      std::snprintf(link, sizeof link, "%s %s   %d", library.c_str(), e.modelName.c_str(), e.modelPosition);
    else
      std::snprintf(link, sizeof link, "%s %s", library.c_str(), e.modelName.c_str());
    return link;
  }
  return std::string();
}
