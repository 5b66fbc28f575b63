// The Select Symbol dialog (SELECT_SYMBOL_DLG): the libraries of the symbols
// folder, the chosen library's symbols with the selected one's preview, and
// Find / Find Next across the libraries, over a SelectSymbolModel.
#pragma once

#include <wx/dialog.h>

#include "schematic/shell/select_symbol_model.h"

class wxCheckBox;
class wxListBox;
class wxPanel;
class wxStaticText;
class wxTextCtrl;

class SelectSymbolWindow : public wxDialog {
 public:
  SelectSymbolWindow(wxWindow* owner, const char* caption, SelectSymbolModel& model);

  enum {
    kNameField = 101,
    kSymbolList = 102,
    kLibraryList = 103,
    kDescription = 104,
    kLibraryPath = 105,
    kFindText = 106,
    kPreview = 107,
    kBrowse = 120,
    kFind = 122,
    kExactMatch = 123,
    kFindNext = 124,
    kNamesOnly = 126,
  };
  wxListBox* Libraries() const { return libraries_; }
  wxListBox* Symbols() const { return symbols_; }
  wxPanel* Preview() const { return preview_; }

 private:
  void ShowModel();
  void OnLibrary(wxCommandEvent& event);
  void OnSymbol(wxCommandEvent& event);
  void OnBrowse(wxCommandEvent& event);
  void OnFind(wxCommandEvent& event);
  void OnFindText(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);
  void OnPaintPreview(wxPaintEvent& event);

  SelectSymbolModel& model_;
  wxTextCtrl* name_ = nullptr;
  wxListBox* libraries_ = nullptr;
  wxTextCtrl* path_ = nullptr;
  wxStaticText* symbolsLabel_ = nullptr;
  wxListBox* symbols_ = nullptr;
  wxTextCtrl* description_ = nullptr;
  wxTextCtrl* find_ = nullptr;
  wxCheckBox* exact_ = nullptr;
  wxCheckBox* namesOnly_ = nullptr;
  wxPanel* preview_ = nullptr;
  bool updating_ = false;
};

// Makes SelectSymbolDialog show this window.
void InstallSelectSymbolWindow();
