// Tools > Model Utilities > Search Model Library File: one ".MODEL" or
// ".SUBCKT" definition of a model library file, with the comment lines in
// front of it, opened in a new editor window.
#pragma once

#include <string>

#include "texteditor/tool_commands.h"

namespace qv::texteditor {

enum ModelSearchType { kSearchDevice = 0, kSearchSubcircuit = 1, kSearchEither = 2 };

// What the search keeps for the process: the last library and name.
struct ModelSearchState {
  std::string libraryPath;
  std::string modelName;
  int modelType = kSearchEither;
};
ModelSearchState& SearchState();

// The lines are read whole, however long, trailing blanks removed. A definition starts at a line whose first token
// is ".MODEL" (types 0 and 2) or ".SUBCKT" (types 1 and 2) and whose second
// is the name, ignoring case; the comment lines just before it come along
// (at most 19: the buffer empties at its twentieth). A device model runs on
// over '*' and '+' lines; a subcircuit to the ".ENDS" that names it or none.
struct ExtractedModel {
  bool found = false;
  std::string text;  // each line followed by "\n"
};
// Shows "Cannot open library file %s" or "Model %s not found" when there is
// nothing to show.
ExtractedModel ExtractLibraryModel(const std::string& libraryPath, const std::string& name, int type);

// The extract file's name: the model name cut at 64 characters, trailing
// blanks removed, every character but letters, digits, '_' and '-' made '_',
// followed by ".MOD".
std::string ExtractFileName(const std::string& modelName);

// Writes the extract into a temporary folder of its own (so no file of the
// user is ever overwritten or deleted), opens it as a document, and removes
// the file and the folder again. False after a message.
bool OpenExtractedModel(EditorHost& host, const std::string& modelName, const std::string& text);

// The dialog's OK: a non-empty name is searched in the remembered library and
// a found definition opened. True when a window was opened.
bool SearchAndOpenModel(EditorHost& host);

}  // namespace qv::texteditor
