#include "schematic/simulation/model_selection.h"

#include <cstring>

#include "modeldb/model_database.h"
#include "schematic/simulation/database_part_selection.h"

int ReadModelSelection() {
  ModelSelectionRecord record;
  if (!ReadModelSelectionFile(&record)) return -1;
  if (record.libraryPosition < 0 || record.modelPosition < 0) return -1;
  if (EnsureMainIndex(EditorModelDatabaseFolder()) != 1) return -1;
  if (OpenDatabaseLibrary(record.libraryPosition) != 1) return -1;
  if (record.modelPosition >= static_cast<int>(gModelDatabase.models.size())) return -1;
  if (gModelDatabase.models[static_cast<std::size_t>(record.modelPosition)].modelName != record.modelName) return -1;
  const std::vector<ModelNameEntry>& all = gModelDatabase.allModels.entries;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].libraryPosition == record.libraryPosition && all[i].modelName == record.modelName)
      return static_cast<int>(i);
  return -1;
}
