// The dialog that chooses a part from the model library database
// ("Select Quorvane Model Libraries Part"): categories, libraries, models,
// the Model field with Find, Find Exact and Find Next, the shown model's
// information and its symbol's preview.
#pragma once

#include <wx/dialog.h>

class wxListBox;
class wxTextCtrl;
class wxButton;
class wxPanel;

namespace qv::schematic {

class DatabaseSelectDialog : public wxDialog {
 public:
  explicit DatabaseSelectDialog(wxWindow* parent);
  ~DatabaseSelectDialog() override;

  // Moves the state into the controls.
  void ShowState();
  wxListBox* Models() const { return models_; }
  wxTextCtrl* ModelField() const { return model_; }
  wxPanel* Preview() const { return preview_; }

 private:
  void ShowInfo();
  void FillModels();
  void Find(int mode);
  void OnPaintPreview(wxPaintEvent&);

  wxListBox* categories_ = nullptr;
  wxListBox* libraries_ = nullptr;
  wxListBox* models_ = nullptr;
  wxTextCtrl* model_ = nullptr;
  wxButton* findNext_ = nullptr;
  wxPanel* preview_ = nullptr;
  wxTextCtrl* library_ = nullptr;
  wxTextCtrl* part_ = nullptr;
  wxTextCtrl* class_ = nullptr;
  wxTextCtrl* description_ = nullptr;
  wxTextCtrl* device_ = nullptr;
  wxTextCtrl* symbol_ = nullptr;
  bool updating_ = false;
};

// Installs the dialog as SelectDatabaseModel's window (at the editor's
// start).
void InstallDatabaseSelectDialog();

}  // namespace qv::schematic
