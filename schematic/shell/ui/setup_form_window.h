// The window of a simulation set-up form: built from the form's list of
// controls, it hands the model every click and keeps its controls behind
// SetupControls.
#pragma once

#include <map>

#include <wx/dialog.h>

#include "schematic/shell/setup_form.h"

class SetupFormWindow : public wxDialog, public SetupControls {
 public:
  // Builds the controls and fills them (the model's Open).
  SetupFormWindow(wxWindow* owner, SetupDialogModel& model);

  // What the OK button does: the model stores; true when the dialog may end.
  bool PressOk();

  std::string Text(int id) const override;
  void SetText(int id, const std::string& text) override;
  bool IsModified(int id) const override;
  void SetModified(int id, bool modified) override;
  bool Checked(int id) const override;
  void SetChecked(int id, bool checked) override;
  bool IsEnabled(int id) const override;
  void Enable(int id, bool enabled) override;
  void Focus(int id) override;
  void SetLabel(int id, const std::string& label) override;
  void SetItems(int id, const std::vector<std::string>& items) override;
  int Selection(int id) const override;
  void Select(int id, int index) override;
  void* Window() override { return this; }
  void Redraw(int id) override;

 private:
  void Build();
  wxWindow* Control(int id) const;
  SetupDialogModel& model_;
  std::map<int, wxWindow*> controls_;
};

// The program's runner: the window shown modally.
int RunSetupFormWindow(void* owner, SetupDialogModel& model);
// Makes the set-up dialogs use it.
void InstallSetupDialogs();
