// What the model database selection dialog shows and keeps between its
// openings (SchematicSession::gModelSelection); the rules that fill it are in
// schematic/simulation/database_part_selection.h.
#pragma once

#include <string>
#include <vector>

struct SymbolRecord;

struct ModelCategoryEntry {
  std::string description;
  int position = -1;  // main index position; -1 for "ALL MODELS" and "ALL LIBRARIES"
};

struct ModelSelectionState {
  std::vector<ModelCategoryEntry> categories;
  int categoryRow = 0;
  std::vector<ModelCategoryEntry> libraries;  // of the chosen category
  int libraryRow = 0;
  std::vector<std::string> modelRows;  // the texts of the model list
  std::vector<int> rowToIndex;         // a library view's rows: index positions
  int modelRow = -1;
  std::string modelName;  // kept between openings
  // The model shown last.
  std::string libraryName, partNumber, description, symbolName, classText, deviceText;
  std::string shownModelName;
  int shownLibrary = -1;
  int shownIndex = -1;
  int symbolPosition = -1;  // in the database symbol library; -1 no symbol loaded
  SymbolRecord* symbol = nullptr;  // the preview's symbol (owned by the library index)
  int linkForm = 0;
  int linkPosition = -1;  // the model position a link form 2 carries
  int handOffPosition = -1;
  int findMode = 0;  // 0 substring, 1 exact
  int lastHit = -1;
};
