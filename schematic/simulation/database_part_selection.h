// Parts taken from the model library database: the selection dialog's
// state and rules, the start of the model database program, and the symbol
// with its model link that a chosen model gives.
//
// The dialog (ui/database_select_dialog.cpp) only moves values between its
// controls and ModelSelectionState; every rule lives here so tests drive it
// without a window.
#pragma once

#include <string>
#include <vector>

#include "schematic/model/model_selection_state.h"

struct SymbolRecord;

constexpr int kMaxCategoryRows = 64;
constexpr int kMaxLibraryRows = 128;

void ResetModelSelectionState();

// The database folder the editor reads (the suite's database).
std::string EditorModelDatabaseFolder();

// The dialog runner the window layer installs: shows the dialog modally, 1
// after OK, 0 after Cancel, -1 when it cannot be shown.
using ModelSelectDialogRunner = int (*)(void* owner);
void SetModelSelectDialogRunner(ModelSelectDialogRunner runner);

// The Insert Part dialog's database source: 1 when a model was chosen and
// its symbol copied into symbol (initialised by the caller), else 0.
int SelectDatabaseModel(void* owner, SymbolRecord* symbol);
// The database's model of exactly this name (case ignored) into symbol, as
// the dialog takes a chosen model: 1, or 0 without a message when the
// database cannot be read or has no such model.
int TakeDatabaseModelNamed(const std::string& name, SymbolRecord* symbol);

// The dialog's steps.
void InitModelCategoryList();
// Fills the libraries of the chosen category (row 0 chosen).
void OnModelCategorySelected(int row);
// Fills the model list of the chosen library row.
void OnModelLibrarySelected(int row);
// The dialog opens: lists filled, the handed-off model preselected.
void InitModelSelectDialog();
// A model list row chosen (click or double-click): its name becomes the
// model name and it is shown. 1 when shown.
int TakeSelectedModelRow(int row);
int ShowSelectedModelInfo(int row);
// Find (mode 0 substring, 1 exact) or Find Next (-1: the last mode, after
// the last hit). 1 found.
int FindModelByName(const std::string& text, int mode);
// The Model field changed: the first row starting with the typed name is
// selected; the model shown stays until a row is taken.
void OnModelNameEdited(const std::string& text);
// OK: 1 when the shown model's symbol went into symbol; 0 (after its
// message) otherwise.
int TakeSelectedModel(SymbolRecord* symbol);

// Tools > Model Library Database (255): starts the model database program on
// the schematic's folder. The start result (32 or more: started).
int StartModelDatabaseProgram(void* owner = nullptr);
