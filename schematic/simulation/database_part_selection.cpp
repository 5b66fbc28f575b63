/*
 * Turns a choice in the model database into a schematic symbol that carries the model's name,
 * description and link. A category fills the library list, a library fills the model list, and a
 * chosen row loads details and a preview symbol into the session's selection state, from which
 * TakeSelectedModel fills the caller's symbol. The dialog route and the by-name route both read
 * the all-models index, then the main index, then put the database's symbol library in place of
 * the user's. Preview symbols load only from that library, so the user's one comes back last.
 */
#include "schematic/simulation/database_part_selection.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/ascii_text.h"
#include "common/program_start.h"
#include "modeldb/model_database.h"
#include "modeldb/model_database_folder.h"
#include "modeldb/model_scramble.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/text_utils.h"
#include "schematic/simulation/model_selection.h"

namespace {

constexpr const char* kAllModels = "ALL MODELS";
constexpr const char* kAllLibraries = "ALL LIBRARIES";
constexpr std::size_t kMaxFindText = 63;
constexpr std::size_t kMaxTypedName = 31;

ModelSelectDialogRunner gDialogRunner = nullptr;

// The all-models row is recognised by its position of -1; real categories carry their index in the
// main index there.
bool AllModelsView() {
  const ModelSelectionState& s = Session().gModelSelection;
  return s.categoryRow >= 0 && s.categoryRow < static_cast<int>(s.categories.size()) &&
         s.categories[static_cast<std::size_t>(s.categoryRow)].position < 0;
}

// Pointer and position are reset together, so a second call frees nothing and TakeSelectedModel,
// which tests both, sees that no symbol is loaded.
void FreePreviewSymbol() {
  if (Session().gModelSelection.symbol) SymbolFree(Session().gModelSelection.symbol);
  Session().gModelSelection.symbol = nullptr;
  Session().gModelSelection.symbolPosition = -1;
}

// Empties what is shown but leaves modelName, the name typed or chosen, to the callers.
// TakeSelectedModel compares the two names to tell whether the shown model is the wanted one.
void ClearShownModel() {
  ModelSelectionState& s = Session().gModelSelection;
  s.libraryName.clear();
  s.partNumber.clear();
  s.description.clear();
  s.symbolName.clear();
  s.classText.clear();
  s.deviceText.clear();
  s.shownModelName.clear();
  s.shownLibrary = s.shownIndex = -1;
  s.linkForm = 0;
  s.linkPosition = -1;
  FreePreviewSymbol();
}

// The database symbol library made current; the user's stashed.
bool OpenDatabaseSymbolLibrary() {
  DetachSymbolLibrary();
  const std::string path = DatabaseSetFolder(EditorModelDatabaseFolder()) + gModelDatabase.allModels.symbolLibraryName;
  SetSymbolLibraryPath(path.c_str(), nullptr);
  if (OpenSymbolLibrary()) return true;
  // On failure the user's library is brought back here, so RestoreUserSymbolLibrary belongs only
  // after a true return.
  ReturnToStashedSymbolLibrary();
  return false;
}

// Counterpart of a successful OpenDatabaseSymbolLibrary: the database's library is closed before
// the stashed one becomes current again.
void RestoreUserSymbolLibrary() {
  CloseSymbolLibrary();
  ReturnToStashedSymbolLibrary();
}

// Fills the list from one library. Skipped models make row numbers and model indexes differ, so
// rowToIndex keeps the index for each row: when model 1 of 0, 1 and 2 is skipped, row 1 maps to
// index 2.
int FillLibraryModelList(int library) {
  ModelSelectionState& s = Session().gModelSelection;
  s.modelRows.clear();
  s.rowToIndex.clear();
  const int result = OpenDatabaseLibrary(library);
  if (result == 0) {
    ErrorBox(0, "Cannot open model library %s index %d", gModelDatabase.mdxPath.c_str(), library);
  } else if (result < 0) {
    ErrorBox(0, "Model index file %s\n\nNot supported format version", gModelDatabase.mdxPath.c_str());
  }
  // A library that cannot be used leaves one blank row. rowToIndex stays empty, so
  // ShowSelectedModelInfo refuses that row.
  if (result != 1) {
    s.modelRows.emplace_back();
    return 0;
  }
  for (std::size_t i = 0; i < gModelDatabase.models.size(); ++i) {
    const ModelIndexEntry& m = gModelDatabase.models[i];
    if (m.listed == 0 || m.symbolName == "*") continue;
    s.modelRows.push_back(m.modelName);
    s.rowToIndex.push_back(static_cast<int>(i));
  }
  return 1;
}

// Rows match the all-models entries one to one, so a row number is the entry's index and
// rowToIndex stays empty.
void FillAllModelsList() {
  ModelSelectionState& s = Session().gModelSelection;
  s.modelRows.clear();
  s.rowToIndex.clear();
  for (const ModelNameEntry& e : gModelDatabase.allModels.entries) s.modelRows.push_back(e.modelName);
}

// Loads the shown model's symbol from the database symbol library.
bool LoadShownSymbol(const ModelIndexEntry& entry) {
  ModelSelectionState& s = Session().gModelSelection;
  FreePreviewSymbol();
  const int position = FindSymbolInIndex(entry.symbolName.c_str());
  if (position < 0) {
    ErrorBox(0, "Cannot find model %s symbol %s", entry.modelName.c_str(), entry.symbolName.c_str());
    return false;
  }
  SymbolRecord* symbol = SymbolNew();
  // The new symbol belongs to this function until it is stored in the state at the end, so a
  // failed copy has to be freed here.
  if (!symbol || !CopySymbolAtIndex(position, entry.symbolName.c_str(), symbol)) {
    if (symbol) SymbolFree(symbol);
    ErrorBox(0, "Cannot open/read symbol library file:\n%s", Session().gSymbolLibrary.fullPath);
    return false;
  }
  // A subcircuit whose symbol takes the subcircuit's own pin names.
  if (entry.modelId == 0 && entry.pinNameFlag && ReadModelAt(s.shownIndex) == 0) {
    const std::vector<std::string>& names = gModelDatabase.record.pinNames;
    // Runs to the smaller of the two counts: with 5 pins and 3 names, the last two pins keep the
    // names from the symbol library.
    for (int i = 0; i < symbol->pinCount && i < static_cast<int>(names.size()); ++i)
      std::snprintf(symbol->pins[i].name, sizeof symbol->pins[i].name, "%s", names[static_cast<std::size_t>(i)].c_str());
  }
  s.symbol = symbol;
  s.symbolPosition = position;
  return true;
}

}  // namespace

// The preview symbol is freed first, because overwriting the state would lose the pointer to it.
void ResetModelSelectionState() {
  FreePreviewSymbol();
  Session().gModelSelection = ModelSelectionState();
}

std::string EditorModelDatabaseFolder() {
  // The scramble text of this installation, read once with the first use.
  static const bool settingLoaded = (LoadModelScrambleSetting(), true);
  (void)settingLoaded;
  return ModelDatabaseFolder();
}

// Until a runner is installed, SelectDatabaseModel behaves as if the dialog could not be shown.
void SetModelSelectDialogRunner(ModelSelectDialogRunner runner) { gDialogRunner = runner; }

// Needs the main index loaded, since the categories are its entries at category level. The row
// limit of 64 includes the all-models row, which leaves room for 63 categories.
void InitModelCategoryList() {
  ModelSelectionState& s = Session().gModelSelection;
  s.categories.clear();
  s.categories.push_back({kAllModels, -1});
  for (std::size_t i = 0; i < gModelDatabase.libraries.size() && s.categories.size() < kMaxCategoryRows; ++i)
    if (gModelDatabase.libraries[i].level == kLevelCategory)
      s.categories.push_back({gModelDatabase.libraries[i].description, static_cast<int>(i)});
  s.categoryRow = 0;
  s.libraryRow = 0;
}

// The libraries of a category are the main index entries that follow it, up to the next category
// or the row limit. With categories at 0 and 4, choosing the first lists entries 1 to 3.
void OnModelCategorySelected(int row) {
  ModelSelectionState& s = Session().gModelSelection;
  if (row < 0 || row >= static_cast<int>(s.categories.size())) return;
  s.categoryRow = row;
  s.libraries.clear();
  const int category = s.categories[static_cast<std::size_t>(row)].position;
  if (category < 0) {
    s.libraries.push_back({kAllLibraries, -1});
  } else {
    for (std::size_t i = static_cast<std::size_t>(category) + 1;
         i < gModelDatabase.libraries.size() && gModelDatabase.libraries[i].level != kLevelCategory &&
         s.libraries.size() < kMaxLibraryRows;
         ++i) {
      const MainIndexEntry& e = gModelDatabase.libraries[i];
      s.libraries.push_back({e.level == kLevelSubLibrary ? " -" + e.description : e.description, static_cast<int>(i)});
    }
    // A category with nothing beneath it is offered as its own library, so row 0 exists for the
    // selection that follows.
    if (s.libraries.empty())
      s.libraries.push_back({gModelDatabase.libraries[static_cast<std::size_t>(category)].description, category});
  }
  OnModelLibrarySelected(0);
}

void OnModelLibrarySelected(int row) {
  ModelSelectionState& s = Session().gModelSelection;
  if (row < 0 || row >= static_cast<int>(s.libraries.size())) return;
  s.libraryRow = row;
  // The old row number belonged to the list being replaced, so no row is selected until one is
  // taken from the new list.
  s.modelRow = -1;
  const int library = s.libraries[static_cast<std::size_t>(row)].position;
  if (library < 0) {
    FillAllModelsList();
  } else {
    FillLibraryModelList(library);
  }
}

void InitModelSelectDialog() {
  ModelSelectionState& s = Session().gModelSelection;
  ClearShownModel();
  InitModelCategoryList();
  OnModelCategorySelected(0);
  // The handed-off position can serve as a row because category 0 has just put up the all-models
  // list, where rows and entries match.
  if (s.handOffPosition >= 0 && s.handOffPosition < static_cast<int>(s.modelRows.size())) {
    s.modelName = gModelDatabase.allModels.entries[static_cast<std::size_t>(s.handOffPosition)].modelName;
    s.modelRow = s.handOffPosition;
    ShowSelectedModelInfo(s.handOffPosition);
  }
}

// Resolves a row to a library and a model index, opens that library and copies the entry into the
// state. In the all-models view library, index and link form come from the name entry; in a
// library view the index comes from rowToIndex and the link form is 1. Every early return comes
// before ClearShownModel, so a failed lookup leaves the previously shown model in place.
int ShowSelectedModelInfo(int row) {
  ModelSelectionState& s = Session().gModelSelection;
  int library = -1, index = -1, form = 1, linkPosition = -1;
  if (AllModelsView()) {
    if (row < 0 || row >= static_cast<int>(gModelDatabase.allModels.entries.size())) return 0;
    const ModelNameEntry& e = gModelDatabase.allModels.entries[static_cast<std::size_t>(row)];
    library = e.libraryPosition;
    const int opened = OpenDatabaseLibrary(library);
    if (opened == 0 || opened == 2) {
      ErrorBox(0, "Cannot open model library %s index %d", gModelDatabase.mdxPath.c_str(), library);
      return 0;
    }
    if (opened < 0) {
      ErrorBox(0, "Model index file %s\n\nNot supported format version", gModelDatabase.mdxPath.c_str());
      return 0;
    }
    index = e.modelPosition;
    form = e.linkForm;
    linkPosition = e.modelPosition;
  } else {
    if (row < 0 || row >= static_cast<int>(s.rowToIndex.size())) return 0;
    library = s.libraries[static_cast<std::size_t>(s.libraryRow)].position;
    if (OpenDatabaseLibrary(library) != 1) return 0;
    index = s.rowToIndex[static_cast<std::size_t>(row)];
  }
  // A position from the all-models index was read apart from the library just opened, so it is
  // checked against that library's model count before use.
  if (index < 0 || index >= static_cast<int>(gModelDatabase.models.size())) {
    ErrorBox(0, "Invalid library database index %d", index);
    return 0;
  }
  ClearShownModel();
  const ModelIndexEntry& m = gModelDatabase.models[static_cast<std::size_t>(index)];
  s.shownLibrary = library;
  // Must be set before LoadShownSymbol, which reads the pin names of a subcircuit through this
  // index.
  s.shownIndex = index;
  s.linkForm = form;
  s.linkPosition = linkPosition;
  s.shownModelName = m.modelName;
  s.libraryName = gModelDatabase.libraries[static_cast<std::size_t>(library)].libraryName;
  s.partNumber = m.partNumber;
  s.classText = m.subclassName.empty() ? m.className : m.className + "/" + m.subclassName;
  s.description = m.description;
  const char letter = ModelElementLetter(m.modelId);
  s.deviceText = m.modelType.empty() ? std::string(1, letter) : std::string(1, letter) + "  (" + m.modelType + ")";
  s.symbolName = m.symbolName;
  // A model without a loadable symbol still counts as shown; TakeSelectedModel later refuses it
  // because no symbol is held.
  LoadShownSymbol(m);
  return 1;
}

// The name is stored before the model is shown, so it stays chosen even when showing fails. The
// difference from shownModelName then makes TakeSelectedModel look the name up again.
int TakeSelectedModelRow(int row) {
  ModelSelectionState& s = Session().gModelSelection;
  if (row < 0 || row >= static_cast<int>(s.modelRows.size())) return 0;
  s.modelRow = row;
  s.modelName = s.modelRows[static_cast<std::size_t>(row)];
  return ShowSelectedModelInfo(row);
}

// Searches the all-models entries, whichever list is showing. A negative mode continues after the
// last hit: after a hit at 7 it starts at 8, and after a miss or a hit on the last entry it starts
// at 0. The typed text is cut to 63 characters and upper-cased, while the names are compared as
// stored.
int FindModelByName(const std::string& typed, int mode) {
  ModelSelectionState& s = Session().gModelSelection;
  if (typed.empty()) return 0;
  const std::string text = qv::Upper(typed.substr(0, kMaxFindText));
  int start = 0;
  if (mode < 0) {
    const int entries = static_cast<int>(gModelDatabase.allModels.entries.size());
    start = s.lastHit >= 0 && s.lastHit + 1 < entries ? s.lastHit + 1 : 0;
  } else {
    s.findMode = mode;
  }
  const std::vector<ModelNameEntry>& all = gModelDatabase.allModels.entries;
  for (int i = start; i < static_cast<int>(all.size()); ++i) {
    const std::string& name = all[static_cast<std::size_t>(i)].modelName;
    if (s.findMode == 1 ? name == text : name.find(text) != std::string::npos) {
      s.lastHit = i;
      // An entry number is a valid row only in the all-models list, so that list is put up before
      // the row is taken.
      if (!AllModelsView()) OnModelCategorySelected(0);
      return TakeSelectedModelRow(i);
    }
  }
  InfoBox("%s not found", text.c_str());
  s.lastHit = -1;
  return 0;
}

// Typed text is cut to 31 characters, then at the first comma or blank, and upper-cased, so "abc1,
// x" becomes "ABC1". When no row starts with it, the name is still kept and the selected row does
// not move.
void OnModelNameEdited(const std::string& typed) {
  ModelSelectionState& s = Session().gModelSelection;
  std::string text = typed.substr(0, kMaxTypedName);
  const std::size_t cut = text.find_first_of(", ");
  if (cut != std::string::npos) text.resize(cut);
  text = qv::Upper(text);
  // An unchanged name returns early, so a field refilled with the chosen name does not move the
  // selection to an earlier row with the same beginning.
  if (text.empty() || text == s.modelName) return;
  s.modelName = text;
  for (std::size_t row = 0; row < s.modelRows.size(); ++row) {
    if (s.modelRows[row].compare(0, text.size(), text) == 0) {
      s.modelRow = static_cast<int>(row);
      return;
    }
  }
}

int TakeSelectedModel(SymbolRecord* symbol) {
  ModelSelectionState& s = Session().gModelSelection;
  // A typed name is taken only as the model it names: the shown model when
  // it is that one, else the list's model of exactly that name, shown first;
  // never the typed text over another model's symbol and description.
  if (!s.modelName.empty() && strcasecmp(s.modelName.c_str(), s.shownModelName.c_str()) != 0) {
    int row = -1;
    for (std::size_t i = 0; i < s.modelRows.size(); ++i)
      if (strcasecmp(s.modelRows[i].c_str(), s.modelName.c_str()) == 0) {
        row = static_cast<int>(i);
        break;
      }
    if (row < 0 || !TakeSelectedModelRow(row)) {
      // Drops the model shown before, so that a later attempt cannot take its symbol under the
      // name that failed.
      ClearShownModel();
      if (row < 0) InfoBox("%s not found", s.modelName.c_str());
      return 0;
    }
  }
  if (s.symbolPosition < 0 || !s.symbol) {
    // A filled part number means that a model is shown but its symbol did not load, which earns a
    // different message from having no model at all.
    if (!s.partNumber.empty()) {
      InfoBox("Cannot find part %s symbol", s.partNumber.c_str());
    } else {
      InfoBox("No model selected");
    }
    return 0;
  }
  // The copy comes first because the assignments below replace the value, description, source
  // library and link it brought along. The preview symbol itself stays with the selection state.
  if (!SymbolCopy(s.symbol, symbol)) return 0;
  std::snprintf(symbol->value, sizeof symbol->value, "%s", s.shownModelName.c_str());
  std::snprintf(symbol->description, sizeof symbol->description, "%s", s.description.c_str());
  MemFree(symbol->sourceLibraryPath);
  symbol->sourceLibraryPath = DuplicateString(s.libraryName.c_str());
  symbol->modelLinkKind = 2;
  MemFree(symbol->modelLibrary);
  symbol->modelLibrary = nullptr;
  char link[256] = "";
  // Form 1 links by library and model name; form 2 adds the model's position, as in "LIB NAME
  // 12". Any other form leaves modelLibrary null.
  if (s.linkForm == 1) {
    std::snprintf(link, sizeof link, "%s %s", s.libraryName.c_str(), s.shownModelName.c_str());
  } else if (s.linkForm == 2) {
    std::snprintf(link, sizeof link, "%s %s   %d", s.libraryName.c_str(), s.shownModelName.c_str(), s.linkPosition);
  }
  if (link[0]) symbol->modelLibrary = DuplicateString(link);
  s.modelName = s.shownModelName;
  return 1;
}

// Returns 1 only when TakeSelectedModel filled the symbol; a cancelled dialog gives 0 without a
// message. Both indexes have to be loaded before the dialog runs, since its lists are filled from
// them.
int SelectDatabaseModel(void* owner, SymbolRecord* symbol) {
  ModelSelectionState& s = Session().gModelSelection;
  FreePreviewSymbol();
  s.linkForm = 0;
  const std::string folder = EditorModelDatabaseFolder();
  const int all = ReadAllModelsIndex(folder);
  if (all == 0) {
    ErrorBox(0, "Cannot load model libraries MXA index");
    return 0;
  }
  if (all < 0) {
    ErrorBox(0, "Model database MXA index format version not supported");
    return 0;
  }
  const int main = EnsureMainIndex(folder);
  if (main == 0) {
    ErrorBox(0, "Cannot open model library main index");
    return 0;
  }
  if (main < 0) {
    ErrorBox(0, "Model database main index not supported format version %d", gModelDatabase.mainIndexVersion);
    return 0;
  }
  // Kept so that the earlier choice returns when the dialog cannot be shown, or when it ends
  // without a model and leaves the name empty.
  const std::string remembered = s.modelName;
  // From here on the user's symbol library is stashed, so each path below must pass through
  // RestoreUserSymbolLibrary; the checks above can return directly.
  if (!OpenDatabaseSymbolLibrary()) return 0;
  s.handOffPosition = ReadModelSelection();
  const int answer = gDialogRunner ? gDialogRunner(owner) : -1;
  int result = 0;
  // Has to run while the database's symbol library is current, because taking a typed name may
  // load another preview symbol.
  if (answer == 1) result = TakeSelectedModel(symbol);
  FreePreviewSymbol();
  RestoreUserSymbolLibrary();
  if (answer < 0) {
    s.modelName = remembered;
    ShowDialogFailedBox();
    return 0;
  }
  if (result != 1 && s.modelName.empty()) s.modelName = remembered;
  return result;
}

// Follows the dialog's steps without a window: the all-models list is filled, the name is set as
// if typed, and TakeSelectedModel finds its row and shows it.
int TakeDatabaseModelNamed(const std::string& name, SymbolRecord* symbol) {
  ModelSelectionState& s = Session().gModelSelection;
  const std::string folder = EditorModelDatabaseFolder();
  if (name.empty() || ReadAllModelsIndex(folder) <= 0) return 0;
  bool held = false;
  for (const ModelNameEntry& e : gModelDatabase.allModels.entries)
    held = held || strcasecmp(e.modelName.c_str(), name.c_str()) == 0;
  // Only a name the database holds opens the rest of it.
  if (!held || EnsureMainIndex(folder) <= 0 || !OpenDatabaseSymbolLibrary()) return 0;
  FreePreviewSymbol();
  s.linkForm = 0;
  const std::string remembered = s.modelName;
  // With nothing shown, the name cannot match a model left from an earlier choice, so
  // TakeSelectedModel must look it up in the fresh list.
  ClearShownModel();
  InitModelCategoryList();
  OnModelCategorySelected(0);
  s.modelName = qv::Upper(name);
  const int result = TakeSelectedModel(symbol);
  FreePreviewSymbol();
  RestoreUserSymbolLibrary();
  // A successful take leaves the new name as the remembered one; a failed one puts the earlier
  // name back.
  if (result != 1) s.modelName = remembered;
  return result == 1 ? 1 : 0;
}

// A started program gives 33, inside the range the header defines as started. Without a schematic
// folder the -savepath pair is left out.
int StartModelDatabaseProgram(void*) {
  std::vector<std::string> args{"quintabed.exe", "-showmax"};
  if (Doc().gSchematicFolder[0] != '\0') {
    args.push_back("-savepath");
    args.push_back(Doc().gSchematicFolder);
  }
  qv::StartOptions options;
  options.workingDir = Doc().gSchematicFolder;
  if (qv::StartProgram(args, options)) return 33;
  const int code = qv::LastStartError();
  // This text only serves the message; the start itself used the argument list.
  std::string command = "quintabed.exe";
  if (Doc().gSchematicFolder[0] != '\0') command += std::string(" -savepath \"") + Doc().gSchematicFolder + "\"";
  ErrorBox(0, "Command: %s failed.\nError code %d", command.c_str(), code);
  return code;
}
