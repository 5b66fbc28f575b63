// The windows of the editor's model utilities: the library file chooser and
// "Find Library Model" of Search Model Library File, and the file choosers
// of Encrypt Model File.
#pragma once

#include <wx/dialog.h>

#include "texteditor/model_search.h"

class wxRadioButton;
class wxTextCtrl;

namespace qv::texteditor {

// Dialog 136 "Find Library Model": the name and the kind of definition.
class CFindModelDlg : public wxDialog {
 public:
  CFindModelDlg(wxWindow* owner, EditorHost& host);

 private:
  void OnOK(wxCommandEvent& event);

  EditorHost& host_;
  wxTextCtrl* name_;
  wxRadioButton* device_;
  wxRadioButton* subcircuit_;
  wxRadioButton* unknown_;
};

// Search Model Library File (32814).
void SearchModelLibrary(wxWindow* owner, EditorHost& host);
// Encrypt Model File (32837).
void EncryptModelFile(wxWindow* owner);

}  // namespace qv::texteditor
