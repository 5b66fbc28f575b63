// The one-line text input dialog (INPUT_TEXT_DLG, "Edit Text").
#pragma once

#include <string>

#include <wx/dialog.h>

class wxStaticText;
class wxTextCtrl;

class InputTextWindow : public wxDialog {
 public:
  InputTextWindow(wxWindow* owner, const std::string& caption, const char* prompt, const std::string& text);
  std::string Text() const { return text_; }
  wxTextCtrl* Field() const { return field_; }

 private:
  void OnOk(wxCommandEvent& event);

  std::string caption_;
  std::string text_;
  wxTextCtrl* field_;
};

// Makes ShowInputTextDialog show this dialog, owned by the main window.
void InstallInputTextDialog();
