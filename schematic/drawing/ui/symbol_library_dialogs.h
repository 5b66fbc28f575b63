// The windows of the symbol library commands: the toolkit's file dialog for
// their open-file requests, and the Save Symbol dialog (SYMBOL_SAVE_DLG).
#pragma once

#include <wx/dialog.h>

#include "schematic/drawing/symbol_save_dialog.h"
#include "schematic/model/library_file_dialogs.h"

class wxCheckBox;
class wxTextCtrl;

// Shows the toolkit's file dialog for request; owner is a wxWindow* or null.
FileDialogResult ShowWxFileDialog(void* owner, const FileDialogRequest& request);

// "Save Symbol": the library path and the model library with their Browse
// buttons and the link box, over a SymbolSaveDialogState.
class SymbolSaveDlg : public wxDialog {
 public:
  SymbolSaveDlg(wxWindow* parent, const SymbolSaveDialogState& state);
  // The state as the controls show it.
  SymbolSaveDialogState State() const;

 private:
  void ShowState(const SymbolSaveDialogState& state);
  void OnBrowseLibrary(wxCommandEvent& event);
  void OnBrowseModel(wxCommandEvent& event);

  wxTextCtrl* path_ = nullptr;
  wxTextCtrl* model_ = nullptr;
  wxCheckBox* link_ = nullptr;
};

// Makes the symbol library commands use these windows.
void InstallSymbolLibraryDialogs();
