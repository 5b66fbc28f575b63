#include "schematic/simulation/common_part_models.h"

#include <strings.h>

#include <cctype>
#include <cstdio>

#include "modeldb/model_database.h"
#include "schematic/simulation/database_part_selection.h"

namespace {

// The model a part's value names: a current-controlled switch's value names
// its controlling source first ("V1 CSW"), its model last; any other part's
// value is its model.
std::string ModelOfValue(const std::string& value, char letter) {
  if (std::toupper(static_cast<unsigned char>(letter)) != 'W') return value;
  std::size_t end = value.find_last_not_of(" \t");
  if (end == std::string::npos) return std::string();
  const std::size_t begin = value.find_last_of(" \t", end);
  const std::size_t start = begin == std::string::npos ? 0 : begin + 1;
  // A value of one word names no source, so it is no switch's model.
  if (value.find_first_not_of(" \t") == start) return std::string();
  return value.substr(start, end + 1 - start);
}

}  // namespace

std::string DatabaseModelLinkFor(const std::string& value, char letter) {
  const std::string name = ModelOfValue(value, letter);
  const std::string folder = EditorModelDatabaseFolder();
  if (name.empty() || ReadAllModelsIndex(folder) <= 0) return std::string();
  // A letter the database's element table lacks (W) finds its model by name
  // alone, as the database's own model search does.
  if (ElementLetterToModelId(letter) < 0) letter = 0;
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
