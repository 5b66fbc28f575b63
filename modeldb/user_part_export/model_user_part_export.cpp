#include "modeldb/user_part_export/model_user_part_export.h"

#include <cstdio>

#include "modeldb/browser_document.h"
#include "modeldb/browser_messages.h"
#include "modeldb/model_database.h"
#include "modeldb/model_text_save.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"

namespace {

// Makes the database folder count as the suite's own symbol folder while
// the symbol is looked up, so that an index built for its library stays in
// memory; the library in use before is put back afterwards.
class DatabaseLibraryScope {
 public:
  explicit DatabaseLibraryScope(const std::string& libraryPath) {
    std::snprintf(suiteFolder_, sizeof suiteFolder_, "%s", Session().gSuiteSymbolsFolder);
    std::string folder = libraryPath.substr(0, libraryPath.find_last_of('/') + 1);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::snprintf(Session().gSuiteSymbolsFolder, sizeof Session().gSuiteSymbolsFolder, "%s",
                  folder.empty() ? "." : folder.c_str());
    DetachSymbolLibrary();
    SetSymbolLibraryPath(libraryPath.c_str(), nullptr);
  }
  ~DatabaseLibraryScope() {
    CloseSymbolLibrary();
    RestoreSymbolLibraryState();
    std::snprintf(Session().gSuiteSymbolsFolder, sizeof Session().gSuiteSymbolsFolder, "%s", suiteFolder_);
  }
  DatabaseLibraryScope(const DatabaseLibraryScope&) = delete;
  DatabaseLibraryScope& operator=(const DatabaseLibraryScope&) = delete;

 private:
  char suiteFolder_[sizeof Session().gSuiteSymbolsFolder];
};

}  // namespace

std::string DatabaseSymbolLibraryPath(const std::string& databaseFolder) {
  const bool named = ReadAllModelsIndex(databaseFolder) > 0 && !gModelDatabase.allModels.symbolLibraryName.empty();
  return DatabaseSetFolder(databaseFolder) +
         (named ? gModelDatabase.allModels.symbolLibraryName : std::string(kDatabaseSymbolLibrary));
}

std::string ProposedUserPartName(const std::string& modelName) { return SafeModelFileName(modelName) + ".MDB.QVP"; }

bool LoadModelSymbol(const std::string& libraryPath, const std::string& symbolName, const std::string& modelName,
                     SymbolValue* symbol) {
  DatabaseLibraryScope scope(libraryPath);
  // OpenSymbolLibrary names a library file it cannot open itself.
  if (!OpenSymbolLibrary()) return false;
  const int position = FindSymbolInIndex(symbolName.c_str());
  if (position < 0) {
    mdb::ErrorBox(0, "Cannot find symbol %s for model %s", symbolName.c_str(), modelName.c_str());
    return false;
  }
  symbol->Reset();
  if (!CopySymbolAtIndex(position, symbolName.c_str(), symbol->get())) {
    mdb::ErrorBox(0, "Cannot load symbol %s from library file:\n%s", symbolName.c_str(), libraryPath.c_str());
    return false;
  }
  std::snprintf((*symbol)->value, sizeof(*symbol)->value, "%s", modelName.c_str());
  return true;
}

bool MakeModelUserPart(const SpiceLibDoc& doc, UserPart* part) {
  const ExportModel& model = doc.exportModel;
  if (model.index == -2) {
    mdb::InfoBox("The model cannot be exported");
    return false;
  }
  if (model.index < 0) {
    mdb::InfoBox("No model selected");
    return false;
  }
  *part = UserPart{};
  if (!LoadModelSymbol(DatabaseSymbolLibraryPath(doc.databaseFolder), model.symbolName, model.modelName,
                       &part->symbol)) {
    mdb::InfoBox("Cannot get schematic symbol %s for selected model", model.symbolName.c_str());
    return false;
  }
  // The part number is the model name: a database part number names a
  // maker's product, the part is placed by its model.
  part->partNumber = model.modelName;
  part->description = model.description;
  part->symbolName = model.symbolName;
  part->modelName = model.modelName;
  part->spiceDevice = model.deviceLetter;
  part->deviceType = model.deviceType;
  part->embedded = true;
  part->hasModelText = true;
  part->modelText = doc.shownText;
  return true;
}

bool ExportModelAsUserPart(SpiceLibDoc& doc, const std::function<std::string(const std::string&)>& askPath) {
  if (doc.exportModel.index == -2) {
    mdb::InfoBox("The model cannot be exported");
    return false;
  }
  if (doc.exportModel.index < 0) {
    mdb::InfoBox("No model selected");
    return false;
  }
  const std::string path = askPath ? askPath(ProposedUserPartName(doc.exportModel.modelName)) : std::string();
  if (path.empty()) return false;
  UserPart part;
  if (!MakeModelUserPart(doc, &part)) return false;
  part.path = path;
  // One write of the whole file, replacing any old one only when complete:
  // a failure leaves no part file without its model text.
  if (!WriteUserPartFile(part, path)) return false;
  mdb::InfoBox("Model %s successfully saved to user part file:\n%s", part.modelName.c_str(), path.c_str());
  doc.modified = false;
  return true;
}
