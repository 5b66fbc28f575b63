/*
 * Keeps the state behind the symbol choice dialog: the library list, the symbols of the open
 * library, the searches and the chosen symbol. SelectSymbolDialog opens a model, hands it to the
 * installed runner and turns the answer into a result. The symbol rows mirror the library open in
 * Session(), which picking a library and searching both change, so the rows are listed again after
 * a switch. A symbol counts as chosen only once it has loaded.
 */
#include "schematic/shell/select_symbol_model.h"

#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "common/ascii_text.h"
#include "schematic/drawing/symbol_preview.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_folders.h"
#include "schematic/model/symbol_library.h"

namespace {

SelectSymbolRunner gRunner = nullptr;

std::string EntryText(const SymbolIndexEntry& e) { return e.value[0] ? e.value : e.name; }

// The ".sym" files of a folder.
void AddLibraries(const std::string& folder, std::vector<std::string>* names) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name.size() <= 4 || !qv::EqualsNoCase(name.substr(name.size() - 4), ".sym")) continue;
    // Some file systems report no entry type, so DT_UNKNOWN has to pass or their libraries would
    // be missing from the list.
    if (entry->d_type != DT_REG && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
    bool known = false;
    // A name present in both folders is listed once, whatever its case.
    for (const std::string& n : *names) known = known || qv::EqualsNoCase(n, name);
    if (!known) names->push_back(name);
  }
  ::closedir(dir);
}

// Upper-cases the text up to the first comma or blank: "lm358, dual" gives "LM358". A leading
// blank gives an empty string.
std::string UpperCut(const std::string& text, std::size_t length) {
  std::string s = text.substr(0, length);
  s = s.substr(0, s.find(','));
  s = s.substr(0, s.find(' '));
  return qv::Upper(s);
}

// Whether the description holds the text as a word of its own (the exact
// match rule): at the start or after a blank or tab, and at the end or
// before a blank, comma, full stop, slash or hyphen; after a tab anything
// may follow.
bool WordInDescription(const std::string& description, const std::string& text) {
  // OPAMP in DUAL OPAMP is found at 5 and ends at 10, the size, so it matches; OP is found at 5
  // too, but an A follows, so it does not.
  std::size_t at = description.find(text);
  if (at == std::string::npos) return false;
  const char before = at == 0 ? ' ' : description[at - 1];
  if (before == '\t') return true;
  if (before != ' ') return false;
  const std::size_t end = at + text.size();
  return end == description.size() || std::strchr(" ,./-", description[end]) != nullptr;
}

}  // namespace

SelectSymbolModel::SelectSymbolModel() = default;

// The preview was handed the record held by chosen_, so it is cleared before that member is
// destroyed.
SelectSymbolModel::~SelectSymbolModel() { ClearSymbolPreview(); }

std::string SelectSymbolModel::SymbolsLabel() const {
  char text[64];
  std::snprintf(text, sizeof text, "Symbols in library (%d):", static_cast<int>(symbolRows_.size()));
  return text;
}

void SelectSymbolModel::Open() {
  libraries_.clear();
  AddLibraries(UserSymbolsFolder(), &libraries_);
  AddLibraries(SuiteSymbolsFolder(), &libraries_);
  std::sort(libraries_.begin(), libraries_.end(),
            [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
  libraryRow_ = -1;
  symbolRow_ = -1;
  name_.clear();
  description_.clear();
  hasChosen_ = false;
  chosen_.Reset();
  matchPosition_ = matchLibraryRow_ = -1;
  libraryPath_.clear();
  symbolRows_.clear();
  // The library kept at the last OK comes back; whatever else is current
  // is closed first so that nothing is lost on the way.
  if (Session().gSavedSymbolLibrary.index && Session().gSavedSymbolLibrary.index != Session().gSymbolIndex) {
    SymbolLibrarySlot kept = Session().gSavedSymbolLibrary;
    Session().gSavedSymbolLibrary.index = nullptr;
    CloseSymbolLibrary();
    Session().gSavedSymbolLibrary = kept;
  }
  // A restored library that matches no listed file still shows its symbols, while libraryRow_
  // stays -1.
  if (RestoreSymbolLibraryState()) {
    std::string file;
    if (IsSymbolsFolderName(Session().gSymbolLibrary.name, &file)) {
      for (int row = 0; row < static_cast<int>(libraries_.size()); ++row)
        if (qv::EqualsNoCase(libraries_[row], file)) libraryRow_ = row;
    }
    ListSymbols();
  }
  ResetSymbolPreview();
}

// Row i is entry i of gSymbolIndex, and SelectSymbol uses the row as the index; skipping or
// sorting rows here would make it load the wrong symbol.
void SelectSymbolModel::ListSymbols() {
  symbolRows_.clear();
  symbolRow_ = -1;
  libraryPath_ = Session().gSymbolLibrary.fullPath;
  for (int i = 0; Session().gSymbolIndex && i < Session().gSymbolLibrary.count; ++i) {
    const SymbolIndexEntry& e = Session().gSymbolIndex[i];
    std::string row = EntryText(e);
    if (e.description[0]) row += std::string("  ;") + e.description;
    symbolRows_.push_back(row);
  }
}

bool SelectSymbolModel::OpenRow(int row) {
  if (row < 0 || row >= static_cast<int>(libraries_.size())) return false;
  const bool opened = OpenSymbolLibraryInFolder(libraries_[row].c_str()) != 0;
  libraryPath_ = Session().gSymbolLibrary.fullPath;
  return opened;
}

void SelectSymbolModel::SelectLibrary(int row) {
  libraryRow_ = row;
  if (OpenRow(row)) {
    ListSymbols();
  } else {
    // The failed row stays selected with an empty list, and a symbol chosen earlier remains
    // chosen.
    symbolRows_.clear();
    symbolRow_ = -1;
  }
}

void SelectSymbolModel::UseCurrentLibrary() {
  libraryRow_ = -1;
  ListSymbols();
}

void SelectSymbolModel::SelectSymbol(int row) {
  if (!Session().gSymbolIndex || row < 0 || row >= Session().gSymbolLibrary.count) return;
  symbolRow_ = row;
  char name[sizeof Session().gSymbolIndex[row].name];
  std::snprintf(name, sizeof name, "%s", Session().gSymbolIndex[row].name);
  CutPartName(name);
  SymbolRecord* symbol = LoadSymbolAtIndex(row, name, -1);
  // On failure only the selected row has moved; the name, description and chosen symbol are still
  // those of the last one loaded.
  if (!symbol) {
    InfoBox("Cannot read/find symbol %s in library file:\n%s", name, Session().gSymbolLibrary.name);
    return;
  }
  name_ = name;
  description_ = Session().gSymbolIndex[row].description;
  chosen_ = SymbolValue(*symbol);
  hasChosen_ = true;
  SetSymbolPreview(chosen_.get());
  // Set for symbols picked by hand too, so a search for the next match goes on from the symbol
  // last loaded.
  matchPosition_ = row;
  matchLibraryRow_ = libraryRow_;
}

void SelectSymbolModel::EditFindText(const std::string& text) {
  const std::string find = UpperCut(text, 31);
  // A change after the comma or blank leaves the cut text equal, so it does not move the selection
  // again.
  if (find == lastFindText_) return;
  lastFindText_ = find;
  if (find.empty()) return;
  for (int i = 0; Session().gSymbolIndex && i < Session().gSymbolLibrary.count; ++i) {
    if (EntryText(Session().gSymbolIndex[i]).rfind(find, 0) == 0) {
      symbolRow_ = i;
      return;
    }
  }
}

int SelectSymbolModel::FindInLibrary(bool next, const std::string& text) const {
  if (text.empty() || !Session().gSymbolIndex) return -1;
  for (int i = next ? matchPosition_ + 1 : 0; i < Session().gSymbolLibrary.count; ++i) {
    const SymbolIndexEntry& e = Session().gSymbolIndex[i];
    const std::string shown = EntryText(e);
    if (exactMatch ? shown == text : shown.find(text) != std::string::npos) return i;
    if (namesOnly) continue;
    const std::string description = qv::Upper(e.description);
    if (exactMatch ? WordInDescription(description, text) : description.find(text) != std::string::npos) return i;
  }
  return -1;
}

void SelectSymbolModel::Find(const std::string& input, bool next) {
  const std::string text = qv::Upper(input.substr(0, 79));
  if (text.empty()) return;
  if (!next) matchPosition_ = matchLibraryRow_ = -1;
  int position = -1;
  int row = -1;
  if (libraryRow_ >= 0) {
    // The stored position counts only in the library it was found in; any other is searched from
    // entry 0.
    position = FindInLibrary(next && matchLibraryRow_ == libraryRow_, text);
    if (position >= 0) row = libraryRow_;
  }
  const int lastRow = next ? matchLibraryRow_ : -1;
  for (int r = 0; position < 0 && r < static_cast<int>(libraries_.size()); ++r) {
    // The selected library was searched above. A next search does not wrap: after a match in row 2
    // of five, selected since, it tries the rest of row 2, then rows 3 and 4.
    if (r == libraryRow_ || r <= lastRow) continue;
    if (!OpenRow(r)) continue;
    position = FindInLibrary(false, text);
    if (position >= 0) row = r;
  }
  if (position < 0) {
    InfoBox("%s not found", text.c_str());
    // The loop may have left another library open, so the selected one is opened and listed again.
    if (libraryRow_ >= 0) SelectLibrary(libraryRow_);
    return;
  }
  if (row != libraryRow_) libraryRow_ = row;
  // The library of the match was the last one opened. Listing resets symbolRow_, so it has to come
  // before SelectSymbol.
  ListSymbols();
  SelectSymbol(position);
}

int SelectSymbolModel::Finish(bool ok, SymbolRecord* symbol) {
  ClearSymbolPreview();
  if (!ok) return 0;
  // OK without a chosen symbol still returns 1 and leaves the caller's record untouched.
  if (hasChosen_ && symbol) {
    SymbolClear(symbol);
    SymbolCopy(chosen_.get(), symbol);
  }
  // The next use opens on this library: it is kept aside, so that the
  // callers' return to the default library does not free it.
  DetachSymbolLibrary();
  return 1;
}

void SetSelectSymbolRunner(SelectSymbolRunner runner) { gRunner = runner; }

bool SelectSymbolDialogInstalled() { return gRunner != nullptr; }

int SelectSymbolDialog(void* owner, const char* caption, SymbolRecord* symbol) {
  if (!gRunner) return -1;
  SelectSymbolModel model;
  model.Open();
  // A negative answer means the dialog failed, 1 is OK, and other values count as cancel and give
  // 0.
  const int answer = gRunner(owner, caption, model);
  if (answer < 0) {
    ShowDialogFailedBox();
    return -1;
  }
  return model.Finish(answer == 1, symbol);
}
