// The Save Symbol dialog (SYMBOL_SAVE_DLG): the library file to save a
// symbol into and, optionally, the model library the library should name.
//
// The window (ui/symbol_save_dlg.cpp) only moves texts between its
// controls and a SymbolSaveDialogState and calls the functions below for
// its buttons; tests drive the same functions without a window.
#pragma once

#include <functional>
#include <string>

#include "schematic/model/symbol_records.h"

// Control identifiers of the dialog.
enum SymbolSaveDialogControl {
  kSymbolSavePathEdit = 1002,
  kSymbolSavePathBrowse = 1003,
  kSymbolSaveModelEdit = 1004,
  kSymbolSaveModelBrowse = 1005,
  kSymbolSaveLinkBox = 1006,
};

struct SymbolSaveDialogState {
  std::string libraryPath;   // edit 1002
  std::string modelLibrary;  // edit 1004
  bool linkChecked = false;  // box 1006
};

// Shows the dialog over state; 1 Save, 0 Cancel or the close box, -1 when
// it could not be shown. The program installs the window; tests install a
// script; without one the dialog is cancelled.
using SymbolSaveDialogRunner = std::function<int(void* owner, SymbolSaveDialogState* state)>;
SymbolSaveDialogRunner SetSymbolSaveDialogRunner(SymbolSaveDialogRunner runner);

// Opening: the kept texts, the box checked when a model library is kept.
SymbolSaveDialogState SymbolSaveDialogOpen();
// Browse 1003: a library file; the model library edit and the box follow
// the chosen library's own ".LIB" line. On cancel the kept path is emptied
// and the edit keeps its text.
void SymbolSaveBrowseLibrary(void* owner, SymbolSaveDialogState* state);
// Browse 1005: a model library file; the box is checked.
void SymbolSaveBrowseModel(void* owner, SymbolSaveDialogState* state);
// Save: the texts (at most 256 characters each) become the kept ones;
// answers the link flag.
bool SymbolSaveDialogAccept(const SymbolSaveDialogState& state);

// The whole command: proposes "<name>.SYM" for a first save (a leading X
// dropped), shows the dialog, saves (SaveSymbolToLibrary) and, when the box
// was checked and the save succeeded, writes the model library statement.
// Answers what the save answered; 0 on Cancel.
int SaveSymbolDialog(void* owner, const SymbolRecord* symbol, const char* description);
