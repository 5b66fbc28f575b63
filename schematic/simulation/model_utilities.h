// Tools > Model Utilities: opening a model file in the circuit text editor,
// encrypting a model file, and the table of model definitions (QVPMODEL.DEF)
// that tells the model import which SPICE element a ".MODEL" type makes.
#pragma once

#include <string>
#include <vector>

// One row of the MODEL section of QVPMODEL.DEF.
struct ModelDefinitionRow {
  std::string type;    // the ".MODEL" type keyword (at most 15 characters)
  std::string device;  // the device text (at most 15 characters)
  int field2 = 0;
  int modelId = 0;  // index into the element letter table
  int field5 = 0;
  int field6 = 0;
  int field7 = 0;
  std::string field9;  // at most 3 characters
};

constexpr const char* kModelDefinitionsFile = "QVPMODEL.DEF";
constexpr int kMaxModelDefinitions = 100;

// The rows of the MODEL section of a definitions file's lines (at most 100);
// lines with fewer than nine fields are skipped.
std::vector<ModelDefinitionRow> ParseModelDefinitions(const std::vector<std::string>& lines);
// The definitions file: QVPMODEL.DEF in the program folder, else the one
// delivered in the suite's model folder.
std::string ModelDefinitionsPath();
// Reads the definitions once per program run: 1 when the table holds rows,
// 0 after a message.
int LoadModelDefinitions();
// Forgets the table (the next LoadModelDefinitions reads the file again).
void ResetModelDefinitions();
// The model id of the first row whose type equals type ignoring case, with
// its device text; -1 and an empty text when no row has it. (Model id 0 is
// the subcircuit's: an unknown type must not pass for one.)
int LookupModelDefinition(const std::string& type, std::string* device);

// Open Model File (256): chooses a model file and opens it in the circuit
// text editor.
void OpenModelLibraryInEditor(void* owner);
// Encrypt Model File (258): the notice, the model file, the encrypted file.
void EncryptModelFileCommand(void* owner);
