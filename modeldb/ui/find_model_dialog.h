// The Find Model dialog: a search text, the match rules, and Find, Find
// Next or Find All.
#pragma once

#include <wx/dialog.h>

#include "modeldb/browser_document.h"

class wxTextCtrl;
class wxCheckBox;

namespace qv::modeldb {

class FindModelDialog : public wxDialog {
 public:
  // libraryHasModels enables "In selected library".
  FindModelDialog(wxWindow* parent, const FindState& state, bool libraryHasModels);
  FindState State() const;
  SpiceLibDoc::FindAction Action() const { return action_; }

 private:
  void End(SpiceLibDoc::FindAction action);

  wxTextCtrl* text_ = nullptr;
  wxCheckBox* exact_ = nullptr;
  wxCheckBox* inLibrary_ = nullptr;
  wxCheckBox* partNumber_ = nullptr;
  wxCheckBox* modelName_ = nullptr;
  wxCheckBox* deviceType_ = nullptr;
  wxCheckBox* description_ = nullptr;
  SpiceLibDoc::FindAction action_ = SpiceLibDoc::FindAction::Find;
  FindState state_;
};

// Runs the dialog and the search it asks for.
void RunFindModel(wxWindow* parent, SpiceLibDoc& doc);

}  // namespace qv::modeldb
