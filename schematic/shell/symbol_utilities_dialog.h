// Tools > Symbol Utilities: the current library's symbols and the symbols
// in use side by side; the selected one is shown, edited, saved into a
// library, deleted from the symbols in use, or a new one is made.
//
// A library symbol is never edited in the library's own record: the dialog
// works on a copy, which joins the symbols in use when it is edited, and
// the library changes only when a symbol is saved into it.
#pragma once

#include <vector>

#include "schematic/model/symbol_value.h"
#include "schematic/shell/setup_form.h"

enum SymbolUtilityControl {
  kUtilLibraryList = 102,
  kUtilInUseList = 103,
  kUtilOpen = 104,
  kUtilLibraryName = 105,
  kUtilDefault = 106,
  kUtilEdit = 107,
  kUtilSave = 108,
  kUtilDelete = 109,
  kUtilNew = 110,
  kUtilPreview = 111,
  kUtilSelected = 112,
};

class SymbolUtilitiesModel : public SetupDialogModel {
 public:
  SymbolUtilitiesModel();
  const FormLayout& Layout() const override;
  void Open(SetupControls& c) override;
  void Command(SetupControls& c, int id, FormEvent event) override;
  bool Ok(SetupControls&) override { return true; }
  bool Opened() const { return opened_; }

  // The selected symbol: an entry's record of the symbols in use, or the
  // dialog's copy of a library symbol; null when none.
  const SymbolRecord* Selected() const;
  // The symbols-in-use entries the list shows, by row.
  const std::vector<int>& InUseEntries() const { return inUse_; }

 private:
  SymbolRecord* SelectedRecord();
  void ShowLibrary(SetupControls& c);
  void FillInUseList(SetupControls& c);
  void ShowSelected(SetupControls& c);
  void ShowButtons(SetupControls& c);
  void SelectInUse(SetupControls& c, int row);
  void SelectLibrarySymbol(SetupControls& c, int row);
  void DeleteSymbol(SetupControls& c);
  void EditSymbol(SetupControls& c);
  void NewSymbol(SetupControls& c);
  // Selects the entry of the symbols in use that holds symbol.
  void SelectEntryOf(SetupControls& c, const SymbolRecord* symbol);

  std::vector<int> inUse_;
  int libraryRow_ = -1;
  int inUseRow_ = -1;
  // The library symbol shown and edited: always the dialog's own copy.
  SymbolValue libraryCopy_;
  char description_[64] = {};
  bool opened_ = false;
};

// Tools > Symbol Utilities (254): 0 when no library could be opened, else
// 1 (0 after its message when the dialog cannot be shown).
int SymbolUtilitiesDialog(void* owner);
