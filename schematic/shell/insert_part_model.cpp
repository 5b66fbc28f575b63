/*
 * Keeps the choice behind the Insert Part dialog and turns it into a symbol attached to a part. A
 * choice comes from a list row, a typed name or one of the source dialogs, and is held as a kind
 * in state_, display texts in choice_ and a record. That record is either chosen_, a pointer to
 * one kept elsewhere, or working_, the model's own copy, and chosen_ wins when set. Open comes
 * first, then the selections, then Accept, which settles typed names and enters the symbol in the
 * symbol table. Finish comes last and attaches chosen_ or puts the remembered choice back.
 */
#include "schematic/shell/insert_part_model.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <utility>

#include "schematic/drawing/symbol_preview.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/library_links.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_library_save.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/symbol_text.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/user_part_file.h"
#include "schematic/model/user_part_symbol.h"
#include "schematic/shell/hierarchy_commands.h"
#include "schematic/shell/logic_symbol_dialog.h"
#include "schematic/shell/select_symbol_model.h"
#include "schematic/simulation/common_part_models.h"
#include "schematic/simulation/database_part_selection.h"
#include "common/regular_file.h"

namespace {

// Null until SetInsertPartRunner is called; InsertPartDialog then returns 0 without building a
// model.
InsertPartRunner gRunner = nullptr;

// The static inside the function is built at the first call, so a chooser can be set whatever the
// order in which files are initialised.
std::function<std::string(void*)>& UserPartChooser() {
  static std::function<std::string(void*)> chooser;
  return chooser;
}

// The text a library entry is listed and matched by: its value, else its name.
std::string EntryText(const SymbolIndexEntry& e) { return e.value[0] ? e.value : e.name; }

// "1k" with the description "Resistor" gives "1k  ;Resistor". The text must stay at the front,
// because EditName and Accept compare the beginning of a row with the typed name.
std::string Row(const std::string& text, const char* description) {
  return description && description[0] ? text + "  ;" + description : text;
}

// The table kind a choice is interned with.
int TableKind(int state) {
  switch (state) {
    case kChoiceCommon: return kSourceShared;
    case kChoiceDatabase: return kSourceDatabase;
    // Hierarchy blocks, logic symbols and user part files are interned as library symbols too.
    default: return kSourceLibrary;
  }
}

// The default library's entry a typed name stands for: the entry of that
// value, else the symbol of that name (the suite's library gives most symbols
// a value, "1k" for R, so typing R finds R); -1 for none.
int EntryNamed(const std::string& name) {
  if (name.empty() || !OpenDefaultSymbolLibrary() || !Session().gSymbolIndex) return -1;
  // All values are tried before any name, so a value that matches at position 5 beats a name that
  // matches at position 2.
  for (int i = 0; i < Session().gSymbolLibrary.count; ++i)
    if (strcasecmp(EntryText(Session().gSymbolIndex[i]).c_str(), name.c_str()) == 0) return i;
  for (int i = 0; i < Session().gSymbolLibrary.count; ++i)
    if (strcasecmp(Session().gSymbolIndex[i].name, name.c_str()) == 0) return i;
  return -1;
}

// Circuit and kept entries are listed whatever their inUse mark; entries of other kinds need it.
bool Listed(const SymbolUseEntry& e) {
  return e.symbol && (e.sourceKind == kSourceCircuit || e.sourceKind == kSourceKept || e.inUse);
}

}  // namespace

// A source left empty switches its choice off, since the model tests each one before calling it.
// The user part chooser is copied here, so one set later is seen from the next dialog on.
InsertPartSources EditorInsertPartSources() {
  InsertPartSources sources;
  sources.databaseModel = [](void* owner, SymbolRecord* symbol) { return SelectDatabaseModel(owner, symbol); };
  sources.databaseModelNamed = [](const std::string& name, SymbolRecord* symbol) {
    return TakeDatabaseModelNamed(name, symbol);
  };
  sources.commonModelLink = [](const std::string& name, char letter) { return DatabaseModelLinkFor(name, letter); };
  if (UserPartChooser()) sources.userPartFile = UserPartChooser();
  sources.logicSymbol = [](void* owner) { return ChooseLogicSymbol(owner); };
  sources.hierarchyBlock = [](void* owner, SymbolRecord* symbol) { return InsertHierarchyPartDialog(owner, symbol); };
  if (SelectSymbolDialogInstalled())
    sources.partSymbol = [](void* owner, SymbolRecord* symbol) {
      return SelectSymbolDialog(owner, "Select Part Symbol", symbol);
    };
  return sources;
}

void SetUserPartFileChooser(std::function<std::string(void* owner)> chooser) { UserPartChooser() = std::move(chooser); }

InsertPartModel::InsertPartModel(InsertPartSources sources) : sources_(std::move(sources)) {}

// The preview belongs to the view and not to the model, so it is cleared here too for a model
// dropped without Finish.
InsertPartModel::~InsertPartModel() { ClearSymbolPreview(); }

int InsertPartModel::KindButton() const {
  if (state_ == kChoiceDatabase) return kKindLibraryModel;
  if (state_ == kChoiceHierarchy || state_ == kChoiceOther) return kKindUserPart;
  return kKindSymbol;
}

const SymbolRecord* InsertPartModel::PreviewSymbol() const { return View().gSymbolPreview.part.symbol; }

// Wipes choice_, working_ and chosen_, so callers run it before they store a new choice. The flags
// spare only the row numbers, and the typed texts are left to the caller.
void InsertPartModel::Reset(bool keepCommon, bool keepInUse) {
  if (!keepCommon) commonRow_ = -1;
  if (!keepInUse) inUseRow_ = -1;
  choice_ = InsertPartChoice{};
  state_ = kChoiceNone;
  chosen_ = nullptr;
  working_.Reset();
  typedRowShown_ = false;
  ResetSymbolPreview();
}

// Common rows match the library index one to one, so a row number serves as a library position.
// The in-use list skips entries and needs inUseIndexes_: with entry 1 of 0 to 2 unlisted it holds
// 0 and 2, and row 1 means entry 2.
void InsertPartModel::FillLists() {
  commonRows_.clear();
  if (OpenDefaultSymbolLibrary() && Session().gSymbolIndex) {
    for (int i = 0; i < Session().gSymbolLibrary.count; ++i) {
      const SymbolIndexEntry& e = Session().gSymbolIndex[i];
      commonRows_.push_back(Row(EntryText(e), e.description));
    }
  }
  inUseRows_.clear();
  inUseIndexes_.clear();
  for (int i = 0; i < Doc().gSymbolsInUse.count && Doc().gSymbolsInUse.entries; ++i) {
    const SymbolUseEntry& e = Doc().gSymbolsInUse.entries[i];
    if (!Listed(e)) continue;
    inUseRows_.push_back(Row(e.name, e.symbol->description));
    inUseIndexes_.push_back(i);
  }
}

int InsertPartModel::InUseRowToIndex(int row) const {
  return row >= 0 && row < static_cast<int>(inUseIndexes_.size()) ? inUseIndexes_[row] : -1;
}

void InsertPartModel::Open() {
  const InsertPartChoice& last = Session().gLastInsertPartChoice;
  Reset(false, false);
  SymbolRecord* remembered = nullptr;
  if (last.state != kChoiceNone) remembered = SymbolTableFindByKey(last.key, last.name.c_str());
  SymbolTableMarkUsed();
  FillLists();
  if (remembered) {
    // Whatever source the last choice came from, its symbol is in the table by now, so it comes
    // back as a part in use.
    choice_ = last;
    choice_.source = "Parts in use";
    state_ = kChoiceInUse;
    chosen_ = remembered;
    // The row stays -1 when the entry is not listed; Accept still succeeds, because chosen_ is
    // already set.
    for (int row = 0; row < static_cast<int>(inUseIndexes_.size()); ++row)
      if (Doc().gSymbolsInUse.entries[inUseIndexes_[row]].key == last.key) inUseRow_ = row;
  }
  typedName_.clear();
  lastTypedName_.clear();
  ShowChoice();
}

void InsertPartModel::ShowChoice() {
  const SymbolRecord* preview = nullptr;
  if (chosen_) {
    // The preview gets the copy, while chosen_ goes on pointing at the original for Accept.
    working_ = SymbolValue(*chosen_);
    preview = working_.get();
  } else if (state_ == kChoiceInUse) {
    // SelectInUse leaves chosen_ null, so the record is looked up by its key alone.
    preview = SymbolTableFindByKey(choice_.key, nullptr);
  } else if (working_->name[0] != '\0' || working_->commandCount > 0) {
    preview = working_.get();
  }
  SetSymbolPreview(preview);
}

bool InsertPartModel::LoadCommonSymbol(int position) {
  if (!OpenDefaultSymbolLibrary() || !Session().gSymbolIndex || position < 0 ||
      position >= Session().gSymbolLibrary.count)
    return false;
  const SymbolIndexEntry& e = Session().gSymbolIndex[position];
  choice_.name = EntryText(e);
  choice_.symbolName = e.name;
  if (inUseRow_ >= 0) {
    state_ = kChoiceInUse;
    return true;
  }
  SymbolRecord* symbol = LoadSymbolAtIndex(-1, e.name, -1);
  if (!symbol) {
    // The callers ignore the result and go by state_, which they set to kChoiceNone before the
    // call; a failed load therefore leaves nothing selected.
    ErrorBox(0, "Cannot load symbol %s from file:\n%s", choice_.symbolName.c_str(), Session().gSymbolLibrary.name);
    return false;
  }
  chosen_ = symbol;
  state_ = kChoiceCommon;
  choice_.info = symbol->description;
  if (!symbol->modelLibrary && symbol->value[0] != '\0' && sources_.commonModelLink) {
    // The common symbols name their models by value; the part links to the
    // database's model of that name as a Model Library Part does. The
    // library's cached symbol stays as it is: the choice is a copy.
    const char letter = symbol->deviceLetter[0] ? symbol->deviceLetter[0] : symbol->name[0];
    const std::string link = sources_.commonModelLink(symbol->value, letter);
    if (!link.empty()) {
      working_ = SymbolValue(*symbol);
      // The test above found modelLibrary null, so no earlier string is lost here.
      working_->modelLibrary = DuplicateString(link.c_str());
      working_->modelLinkKind = kLinkDatabaseModel;
      // From here working_ is the choice. With chosen_ still set, ShowChoice would copy the
      // unlinked symbol over it and Accept would intern that one.
      chosen_ = nullptr;
    }
  }
  const SymbolRecord* taken = chosen_ ? chosen_ : working_.get();
  choice_.modelLink = taken->modelLibrary ? taken->modelLibrary : "";
  choice_.source = "Common part symbol";
  return true;
}

void InsertPartModel::SelectCommon(int row) {
  inUseRow_ = -1;
  Reset(true, false);
  commonRow_ = row;
  LoadCommonSymbol(row);
  typedName_ = choice_.name;
  // Forgetting the last search lets the same name, typed again after a click, select its row
  // again.
  lastTypedName_.clear();
  ShowChoice();
}

// A click on the row that typing highlighted makes it a real selection: Reset clears
// typedRowShown_, and Accept then takes the row instead of the typed text.
void InsertPartModel::ClickCommon(int row) {
  if (row == commonRow_ && typedRowShown_) SelectCommon(row);
}

void InsertPartModel::SelectInUse(int row) {
  commonRow_ = -1;
  // Accept prefers typed text to an in-use row, so text left here would override the click.
  typedName_.clear();
  Reset(false, true);
  inUseRow_ = row;
  const int index = InUseRowToIndex(row);
  if (index >= 0) {
    const SymbolUseEntry& e = Doc().gSymbolsInUse.entries[index];
    state_ = kChoiceInUse;
    choice_.name = e.name;
    choice_.symbolName = e.symbol->name;
    choice_.key = e.key;
    choice_.info = e.symbol->description;
    choice_.modelLink = e.symbol->modelLibrary ? e.symbol->modelLibrary : "";
    choice_.source = "Parts in use";
  }
  ShowChoice();
}

// Expects working_ filled after a Reset. The symbol's name stands in only when nameOrValue is set
// and the value is empty: an unvalued "NPN" is named "NPN" by ChoosePartSymbol, but gets an empty
// name from the other buttons.
void InsertPartModel::TakeButtonSymbol(int state, const char* defaultSource, bool withModelLink, bool nameOrValue) {
  const SymbolRecord* s = working_.get();
  state_ = state;
  choice_.name = s->value[0] || !nameOrValue ? s->value : s->name;
  choice_.symbolName = s->name;
  choice_.info = s->description;
  if (withModelLink && s->modelLibrary) choice_.modelLink = s->modelLibrary;
  // The symbol's own library path wins over the default text.
  choice_.source = s->sourceLibraryPath && s->sourceLibraryPath[0] ? s->sourceLibraryPath : defaultSource;
  typedName_.clear();
  ShowChoice();
}

void InsertPartModel::ChoosePartSymbol(void* owner) {
  if (!sources_.partSymbol) return;
  // The dialog fills a local record, so a cancel leaves the choice made before untouched; the
  // other buttons that fill a record do the same.
  SymbolValue delivered;
  if (sources_.partSymbol(owner, delivered.get()) <= 0) return;
  Reset(false, false);
  working_ = delivered;
  TakeButtonSymbol(kChoiceLibrary, "", true, true);
}

void InsertPartModel::ChooseDatabaseModel(void* owner) {
  if (!sources_.databaseModel) return;
  SymbolValue delivered;
  if (sources_.databaseModel(owner, delivered.get()) < 1) return;
  Reset(false, false);
  working_ = delivered;
  // Without withModelLink only the link text in choice_ stays empty; the record keeps its own
  // link.
  TakeButtonSymbol(kChoiceDatabase, "Quorvane model library", false, false);
}

void InsertPartModel::ChooseHierarchyBlock(void* owner) {
  if (!sources_.hierarchyBlock) return;
  SymbolValue delivered;
  if (sources_.hierarchyBlock(owner, delivered.get()) <= 0) return;
  Reset(false, false);
  working_ = delivered;
  TakeButtonSymbol(kChoiceHierarchy, "Hierarchy schematic block", true, false);
}

void InsertPartModel::ChooseLogicSymbol(void* owner) {
  if (!sources_.logicSymbol) return;
  SymbolRecord* symbol = sources_.logicSymbol(owner);
  if (!symbol) return;
  Reset(false, false);
  typedName_.clear();
  // This source hands over a pointer instead of filling a record, so the symbol goes into chosen_
  // and ShowChoice makes the working copy.
  chosen_ = symbol;
  state_ = kChoiceOther;
  choice_.name = symbol->name;
  choice_.symbolName = symbol->name;
  choice_.info = symbol->description;
  choice_.source = "Digital U element";
  ShowChoice();
}

void InsertPartModel::ChooseUserPart(void* owner) {
  if (!sources_.userPartFile) return;
  const std::string path = sources_.userPartFile(owner);
  if (!path.empty()) TakeUserPartFile(path);
}

bool InsertPartModel::TakeSymbolLibraryFile(const std::string& path) {
  // The library's first symbol stands for the part; failures show nothing.
  std::FILE* file = qv::OpenRegularStream(path, "rb");
  if (!file) return false;
  char name[32];
  char description[64];
  SymbolValue symbol;
  int read = 0;
  if (ReadFirstSymbolHeader(file, name, description)) {
    // ReadSymbolText takes its stream from the session, so this file is put there for the call and
    // the library's stream is put back afterwards.
    std::FILE* previous = Session().gSymbolFile;
    Session().gSymbolFile = file;
    read = ReadSymbolText(symbol.get(), name, description);
    Session().gSymbolFile = previous;
  }
  std::fclose(file);
  if (read != 1) return false;
  if (symbol->value[0] == '\0') {
    char title[kMaxPath];
    GetFileTitle(path.c_str(), title, sizeof title);
    std::string value = title;
    // The value is the title up to its first blank: "BC547 rev2" gives "BC547", and a title
    // without a blank is taken whole.
    std::snprintf(symbol->value, sizeof symbol->value, "%s", value.substr(0, value.find(' ')).c_str());
  }
  char statement[kMaxPath];
  const int kind = GetModelStatement(path.c_str(), statement, sizeof statement);
  // The links read from the file give way to one made for this path. They are set to null after
  // the free, so a file without a model leaves no dangling pointers.
  MemFree(symbol->modelLibrary);
  MemFree(symbol->sourceLibraryPath);
  symbol->modelLibrary = symbol->sourceLibraryPath = nullptr;
  if (kind > 0) {
    symbol->modelLibrary = DuplicateString(statement);
    // A second copy, because each of the two fields is freed on its own.
    symbol->sourceLibraryPath = DuplicateString(statement);
    symbol->modelLinkKind = kind == 1 ? kLinkLibraryFile : kLinkIncludeFile;
  } else {
    InfoBox("This part does not have a simulation model");
  }
  Reset(false, false);
  working_ = symbol;
  TakeButtonSymbol(kChoiceOther, "User part file", true, false);
  // TakeButtonSymbol has just shown the model statement as the source when there is one; the
  // chosen file replaces it.
  choice_.source = path;
  return true;
}

bool InsertPartModel::TakeUserPartFile(const std::string& path) {
  // The ending is compared without regard to case, and a path that is only ".sym" does not count.
  if (path.size() > 4 && strcasecmp(path.c_str() + path.size() - 4, ".sym") == 0) return TakeSymbolLibraryFile(path);
  UserPart part;
  if (!ReadUserPartFile(path, UserPartPaths::kResolve, &part)) return false;
  SymbolValue symbol;
  if (!MakeUserPartSymbol(&part, symbol.get())) return false;
  if (part.modelFile.empty() && !part.hasModelText) InfoBox("This part does not have a simulation model");
  Reset(false, false);
  working_ = symbol;
  // The source is the file chosen, whatever library its symbol came from.
  TakeButtonSymbol(kChoiceOther, "User part file", true, false);
  choice_.source = path;
  return true;
}

void InsertPartModel::EditName(const std::string& text) {
  typedName_ = text;
  // The search key is the first 31 characters, cut at a comma or blank and put in capitals:
  // "1n4148,x" becomes "1N4148". Typing on after the cut leaves the key the same, so the selection
  // is not redone.
  std::string name = text.substr(0, 31);
  name = name.substr(0, name.find(','));
  name = name.substr(0, name.find(' '));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name == lastTypedName_) return;
  lastTypedName_ = name;
  if (name.empty()) return;
  // The row Insert would take for the name is the one shown: typing V shows
  // the voltage source, not the first value that begins with a V.
  const int named = EntryNamed(name);
  if (named >= 0 && named < static_cast<int>(commonRows_.size())) {
    ShowTypedRow(named);
    return;
  }
  // Otherwise the first row that begins with the key is shown. Without a match the earlier row
  // stays highlighted, which is why Accept compares the beginning again before it takes that row.
  for (int row = 0; row < static_cast<int>(commonRows_.size()); ++row) {
    if (strncasecmp(commonRows_[row].c_str(), name.c_str(), name.size()) == 0) {
      ShowTypedRow(row);
      return;
    }
  }
}

void InsertPartModel::ShowTypedRow(int row) {
  // Spares a reload of the symbol when further typing leads to the same row.
  if (row == commonRow_ && typedRowShown_) return;
  // The row selected is shown as a click on it shows it (its fields and
  // its symbol in the preview); Insert still takes what the name names.
  const std::string typed = typedName_;
  const std::string last = lastTypedName_;
  SelectCommon(row);
  typedName_ = typed;
  lastTypedName_ = last;
  // Set last, because the Reset inside SelectCommon clears it.
  typedRowShown_ = true;
}

bool InsertPartModel::TakeTypedElsewhere(const std::string& name) {
  // A name the user sees in "Parts in use" is that part.
  for (int row = 0; row < static_cast<int>(inUseIndexes_.size()); ++row) {
    const SymbolUseEntry& e = Doc().gSymbolsInUse.entries[inUseIndexes_[row]];
    if (strcasecmp(e.name, name.c_str()) != 0 && strcasecmp(e.symbol->name, name.c_str()) != 0) continue;
    // SelectInUse empties the typed text, so it is saved here and put back.
    const std::string typed = typedName_;
    SelectInUse(row);
    typedName_ = typed;
    return true;
  }
  // Else a model of the database, as "Model Library Part" would take it.
  if (!sources_.databaseModelNamed) return false;
  SymbolValue delivered;
  if (sources_.databaseModelNamed(name, delivered.get()) != 1) return false;
  Reset(false, false);
  working_ = delivered;
  TakeButtonSymbol(kChoiceDatabase, "Quorvane model library", false, false);
  return true;
}

bool InsertPartModel::Accept() {
  // A common row that was clicked is taken as it stands. In every other state, and for a row shown
  // by typing, text in the name field decides.
  if (state_ != kChoiceCommon || typedRowShown_) {
    // Unlike the search key, this name keeps its blanks and commas, so a whole value such as
    // "SIN(0 1 1k)" can match.
    const std::string name = typedName_.substr(0, 79);
    if (!name.empty()) {
      choice_.name = name;
      // If the library cannot be opened or the load fails, the state stays at none and the method
      // ends with "Nothing selected".
      state_ = kChoiceNone;
      if (OpenDefaultSymbolLibrary() && Session().gSymbolIndex) {
        const int match = EntryNamed(name);
        if (match >= 0) {
          // With an in-use row still set, LoadCommonSymbol would switch the state to in use and
          // load nothing.
          inUseRow_ = -1;
          chosen_ = nullptr;
          LoadCommonSymbol(match);
        } else if (TakeTypedElsewhere(name)) {
        } else if (typedRowShown_ && commonRow_ >= 0 && commonRow_ < static_cast<int>(commonRows_.size()) &&
                   !lastTypedName_.empty() &&
                   strncasecmp(commonRows_[commonRow_].c_str(), lastTypedName_.c_str(), lastTypedName_.size()) == 0) {
          // The beginning of a row's name ("SIN(" of "SIN(0 1 1k)") takes
          // the row it selected: the one the user sees highlighted.
          inUseRow_ = -1;
          chosen_ = nullptr;
          LoadCommonSymbol(commonRow_);
        } else {
          InfoBox("Matching symbol not found for %s", name.c_str());
          return false;
        }
      }
    }
  }
  if (state_ == kChoiceNone) {
    InfoBox("Nothing selected");
    return false;
  }
  choice_.state = state_;
  if (state_ == kChoiceInUse) {
    // Open has already set the record for a remembered part; for a clicked row it is fetched by
    // its table index below.
    if (chosen_) return true;
    const int index = InUseRowToIndex(inUseRow_);
    chosen_ = index >= 0 ? SymbolTableFind(nullptr, index) : nullptr;
    if (!chosen_) {
      InfoBox("Used part %s not found", choice_.name.c_str());
      return false;
    }
    return true;
  }
  const SymbolRecord* symbol = chosen_ ? chosen_ : working_.get();
  int index = -1;
  // chosen_ changes here from the source's record to the table's, which is the one Finish
  // attaches. The entry's key goes into choice_, so that the next Open can find the symbol again.
  chosen_ = SymbolTableIntern(choice_.name.c_str(), symbol, TableKind(state_), &index);
  if (chosen_ && index >= 0)
    choice_.key = Doc().gSymbolsInUse.entries[index].key;
  else
    InfoBox("Part %s not found", choice_.name.c_str());
  return true;
}

int InsertPartModel::Finish(bool ok, PartRecord* part) {
  ClearSymbolPreview();
  InsertPartChoice& last = Session().gLastInsertPartChoice;
  if (!ok || state_ == kChoiceNone) {
    // A cancel goes back to the last accepted choice, so the session's memory of it is unchanged.
    choice_ = last;
    state_ = last.state;
    return 0;
  }
  // Stored before the checks below, so the choice is remembered even when there is no part to
  // attach to.
  last = choice_;
  if (!chosen_ || !part) return 0;
  AttachSymbolToPart(part, chosen_);
  return 1;
}

void SetInsertPartRunner(InsertPartRunner runner) { gRunner = runner; }

// The runner must have had Accept succeed before it answers 1, since Accept sets choice_.state and
// the table's record. Any other answer counts as a cancel, and a negative one also reports that
// the dialog failed.
int InsertPartDialog(void* owner, PartRecord* part) {
  if (!gRunner) return 0;
  InsertPartModel model(EditorInsertPartSources());
  model.Open();
  const int answer = gRunner(owner, model);
  if (answer < 0) ShowDialogFailedBox();
  return model.Finish(answer == 1, part);
}
