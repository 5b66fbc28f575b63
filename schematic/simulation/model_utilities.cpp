#include "schematic/simulation/model_utilities.h"

#include <strings.h>

#include <cstdlib>

#include "common/find_file.h"
#include "common/model_encryption_command.h"
#include "common/program_start.h"
#include "common/text_lines.h"
#include "modeldb/model_database_folder.h"
#include "schematic/model/library_file_dialogs.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_state.h"

namespace {

struct ModelDefinitionTable {
  std::vector<ModelDefinitionRow> rows;
  bool loaded = false;
};
ModelDefinitionTable gModelDefinitions;

std::vector<std::string> SplitFields(const std::string& line, const char* separators) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    i = line.find_first_not_of(separators, i);
    if (i == std::string::npos) break;
    std::size_t end = line.find_first_of(separators, i);
    if (end == std::string::npos) end = line.size();
    fields.push_back(line.substr(i, end - i));
    i = end;
  }
  return fields;
}

std::string Cut(const std::string& text, std::size_t length) { return text.substr(0, length); }

// The last paths of the open dialogs, remembered for the program run.
std::string gLastModelFile;

void ReportDialogFailure(const FileDialogResult& chosen) {
  ErrorBox(0, "Open error:\nGetOpenFileName error 0x%lx", chosen.errorCode);
}

// Encrypt Model File's dialogs in the schematic editor.
class SchematicEncryptionDialogs : public qv::ModelEncryptionDialogs {
 public:
  explicit SchematicEncryptionDialogs(void* owner) : owner_(owner) {}
  bool AskNotice(const std::string& text) override { return AskQuestionBox(10, "%s", text.c_str()) == 1; }
  std::string ChooseModelFile(const std::string& lastPath) override {
    FileDialogRequest request;
    request.title = "Encrypt SPICE Model File";
    request.initialPath = lastPath;
    request.filters = {{"SPICE model files (*.txt,*.lib,*.mod,*.sp,*.sub,*.inc)", "*.txt;*.lib;*.mod;*.sp;*.sub;*.inc"},
                       {"All files (*.*)", "*.*"}};
    request.defaultExtension = "LIB";
    request.fileMustExist = true;
    const FileDialogResult chosen = ShowOpenFileDialog(owner_, request);
    if (chosen.outcome == FileDialogResult::kFailed) ReportDialogFailure(chosen);
    return chosen.outcome == FileDialogResult::kChosen ? chosen.path : std::string();
  }
  std::string ChooseEncryptedFile(const std::string& proposed) override {
    FileDialogRequest request;
    request.title = "Save Encrypted Model As";
    request.initialPath = proposed;
    request.filters = {{"Quorvane encrypted model files (*.mod,*.lib)", "*.mod;*.lib"}, {"All files (*.*)", "*.*"}};
    request.defaultExtension = "LIB";
    const SchematicFileChoice chosen = ShowSchematicFileDialog(owner_, request, true);
    if (chosen.outcome == FileDialogResult::kFailed)
      ErrorBox(0, "Open error:\nGetOpenFileName error 0x%lx", chosen.errorCode);
    return chosen.outcome == FileDialogResult::kChosen ? chosen.path : std::string();
  }

 private:
  void* owner_;
};

qv::ModelEncryptionState& EncryptionState() {
  static qv::ModelEncryptionState state;
  return state;
}

}  // namespace

std::vector<ModelDefinitionRow> ParseModelDefinitions(const std::vector<std::string>& lines) {
  std::vector<ModelDefinitionRow> rows;
  std::size_t i = 0;
  // The section: the first "[...MODEL...]" line.
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] != '[') continue;
    const std::size_t close = line.find(']');
    if (close != std::string::npos && line.substr(1, close - 1) == "MODEL") break;
  }
  for (++i; i < lines.size() && static_cast<int>(rows.size()) < kMaxModelDefinitions; ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] == '*') continue;
    if (line[0] == '[') break;
    const std::vector<std::string> f = SplitFields(line, " \t,=\r");
    if (f.size() < 9) continue;
    ModelDefinitionRow row;
    row.type = Cut(f[0], 15);
    row.field2 = std::atoi(f[1].c_str());
    row.device = Cut(f[2], 15);
    row.modelId = std::atoi(f[3].c_str());
    row.field5 = std::atoi(f[4].c_str());
    row.field6 = std::atoi(f[5].c_str());
    row.field7 = std::atoi(f[6].c_str());
    if (row.field6 < row.field7) row.field6 = row.field7 + 1;
    row.field9 = Cut(f[8], 3);
    rows.push_back(row);
  }
  return rows;
}

std::string ModelDefinitionsPath() {
  std::string path = qv::FindFileNoCase(Session().gProgramFolder, kModelDefinitionsFile);
  if (path.empty()) path = qv::FindFileNoCase(ModelDatabaseFolder(), kModelDefinitionsFile);
  return path.empty() ? std::string(Session().gProgramFolder) + kModelDefinitionsFile : path;
}

int LoadModelDefinitions() {
  if (gModelDefinitions.loaded) return 1;
  ResetModelDefinitions();
  const std::string path = ModelDefinitionsPath();
  std::vector<std::string> lines;
  if (!qv::ReadTextLines(path, lines)) {
    InfoBox("Cannot open model definitions file:\n%s", path.c_str());
    return 0;
  }
  gModelDefinitions.rows = ParseModelDefinitions(lines);
  if (gModelDefinitions.rows.empty()) {
    InfoBox("ERROR: no model definitions found in file:\n%s", path.c_str());
    return 0;
  }
  gModelDefinitions.loaded = true;
  return 1;
}

void ResetModelDefinitions() { gModelDefinitions = ModelDefinitionTable(); }

int LookupModelDefinition(const std::string& type, std::string* device) {
  for (const ModelDefinitionRow& row : gModelDefinitions.rows) {
    if (strcasecmp(row.type.c_str(), type.c_str()) != 0) continue;
    if (device) *device = row.device;
    return row.modelId;
  }
  if (device) device->clear();
  return -1;
}

void OpenModelLibraryInEditor(void* owner) {
  FileDialogRequest request;
  request.title = "Open SPICE Model File";
  request.initialPath = gLastModelFile;
  request.filters = {{"Model library files (*.lib)", "*.lib"},
                     {"SPICE model files (*.txt,*.mod,*.sp,*.sub,*.inc)", "*.txt;*.mod;*.sp;*.sub;*.inc"},
                     {"All files (*.*)", "*.*"}};
  request.defaultExtension = "LIB";
  request.fileMustExist = true;
  const FileDialogResult chosen = ShowOpenFileDialog(owner, request);
  if (chosen.outcome == FileDialogResult::kFailed) ReportDialogFailure(chosen);
  if (chosen.outcome != FileDialogResult::kChosen || chosen.path.empty()) return;
  gLastModelFile = chosen.path;
  // The file is an argument of its own: no quoting, whatever its name holds.
  if (!qv::StartCommandText(Session().gEditFileCommand, {chosen.path})) {
    const std::string shown = qv::CommandDisplayText(Session().gEditFileCommand, {chosen.path});
    ErrorBox(0, "Command: %s failed.\nError code %d", shown.c_str(), qv::LastStartError());
  }
}

void EncryptModelFileCommand(void* owner) {
  SchematicEncryptionDialogs dialogs(owner);
  qv::RunModelEncryption(EncryptionState(), dialogs, qv::ModelKeyFilePath());
}
