// The window of Tools > User Part > Import Model ("User Part Import Model"):
// the model file's definitions, the chosen one's name, device and type, the
// link and symbol options and the part name.
#pragma once

#include <wx/dialog.h>

#include "schematic/simulation/model_import.h"

class wxCheckBox;
class wxListBox;
class wxRadioButton;
class wxTextCtrl;

class PartImportWindow : public wxDialog {
 public:
  PartImportWindow(wxWindow* owner, const PartImportRequest& request);
  // The options as the controls hold them.
  PartImportOptions Options() const;

 private:
  void ShowSelection(int row);
  void OnSelect(wxCommandEvent& event);
  void OnCreate(wxCommandEvent& event);

  const PartImportRequest& request_;
  wxListBox* models_;
  wxTextCtrl* name_;
  wxTextCtrl* device_;
  wxTextCtrl* type_;
  wxRadioButton* copy_;
  wxRadioButton* link_;
  wxCheckBox* entireFile_;
  wxCheckBox* defaultSymbol_;
  wxTextCtrl* partName_;
  wxListBox* nodes_;
  wxCheckBox* usePinNames_;
};

int RunPartImportWindow(void* owner, PartImportRequest& request);
// Makes Import Model use this window.
void InstallPartImportDialog();
