// The Select Symbol dialog's rules: the symbol libraries of the symbols
// folder, the symbols of the chosen library with the selected one's preview,
// and finding a symbol by name, value or description across all libraries.
// Insert Part's "Part Symbol" button and the symbol dialogs choose symbols
// with it.
//
// The window (ui/select_symbol_window.cpp) only moves values between its
// controls and a SelectSymbolModel.
#pragma once

#include <string>
#include <vector>

#include "schematic/model/symbol_value.h"

class SelectSymbolModel {
 public:
  SelectSymbolModel();
  ~SelectSymbolModel();
  SelectSymbolModel(const SelectSymbolModel&) = delete;
  SelectSymbolModel& operator=(const SelectSymbolModel&) = delete;

  // The dialog opens: the libraries are listed, and the library chosen at
  // the last OK is current again with its symbols listed.
  void Open();
  const std::vector<std::string>& Libraries() const { return libraries_; }
  int LibraryRow() const { return libraryRow_; }
  // The current library's file ("" when none).
  const std::string& LibraryPath() const { return libraryPath_; }
  const std::vector<std::string>& SymbolRows() const { return symbolRows_; }
  // "Symbols in library (%d):".
  std::string SymbolsLabel() const;
  int SymbolRow() const { return symbolRow_; }
  // The name field and the description of the symbol read last.
  const std::string& Name() const { return name_; }
  const std::string& Description() const { return description_; }
  // The symbol read last (null before any).
  const SymbolRecord* Chosen() const { return hasChosen_ ? chosen_.get() : nullptr; }

  // A library row chosen: the library is opened and its symbols listed.
  void SelectLibrary(int row);
  // Another library chosen by its path (the Browse button's library), which
  // is then current: the list loses its selection.
  void UseCurrentLibrary();
  // A symbol row chosen: the symbol is read and shown.
  void SelectSymbol(int row);
  // The find text changed: the first symbol row whose value (or name)
  // begins with it (31 characters, cut at a comma and a blank, upper case)
  // is selected; nothing is read.
  void EditFindText(const std::string& text);
  // Find (next false) and Find Next: the current library first, then every
  // other library of the list; a match becomes the selected symbol.
  void Find(const std::string& text, bool next);
  bool exactMatch = false;
  bool namesOnly = false;
  // The name field as the user left it.
  void SetName(const std::string& name) { name_ = name; }

  // The dialog closed: on OK the chosen symbol is copied into symbol and the
  // library kept for the next use; 1 then, else 0.
  int Finish(bool ok, SymbolRecord* symbol);

 private:
  void ListSymbols();
  bool OpenRow(int row);
  int FindInLibrary(bool next, const std::string& text) const;

  std::vector<std::string> libraries_;
  int libraryRow_ = -1;
  std::string libraryPath_;
  std::vector<std::string> symbolRows_;
  int symbolRow_ = -1;
  std::string name_;
  std::string description_;
  SymbolValue chosen_;
  bool hasChosen_ = false;
  std::string lastFindText_;
  int matchPosition_ = -1;
  int matchLibraryRow_ = -1;
};

// The window layer's runner: shows the dialog with the caption over the
// model; 1 after OK, 0 after Cancel, -1 when it cannot be shown.
using SelectSymbolRunner = int (*)(void* owner, const char* caption, SelectSymbolModel& model);
void SetSelectSymbolRunner(SelectSymbolRunner runner);
bool SelectSymbolDialogInstalled();
// Select Symbol: 1 when OK was pressed (the chosen symbol, when there is
// one, copied into symbol), 0 on Cancel, -1 when the dialog cannot be shown.
int SelectSymbolDialog(void* owner, const char* caption, SymbolRecord* symbol);
