// The windows of the text object, text box and title block dialogs. They
// move texts between their controls and the plain dialog states of
// text_dialogs.h and title_block.h; the rules of what is read back stay in
// the logic.
#pragma once

#include <wx/dialog.h>

#include "schematic/model/text_dialogs.h"
#include "schematic/model/title_block.h"

class wxRadioButton;
class wxTextCtrl;

// EDIT_TEXTOBJ_DLG "Text Object": one line of at most 255 characters.
class TextObjectDialog : public wxDialog {
 public:
  explicit TextObjectDialog(wxWindow* owner);
  void Load(const TextObjectDialogState& state);
  void Store(TextObjectDialogState* state) const;

 private:
  wxTextCtrl* text_;
};

// EDIT_TEXTBOX_DLG "Text Box": the lines and how the netlist uses them.
class TextBoxDialog : public wxDialog {
 public:
  explicit TextBoxDialog(wxWindow* owner);
  void Load(const TextBoxDialogState& state);
  void Store(TextBoxDialogState* state) const;

 private:
  wxTextCtrl* lines_;
  wxRadioButton* use_[3];
};

// EDIT_TITLEBLK_DLG "Edit Title Block": the ten fields.
class TitleBlockDialog : public wxDialog {
 public:
  explicit TitleBlockDialog(wxWindow* owner);
  void Load(const TitleBlockDialogState& state);
  void Store(TitleBlockDialogState* state) const;

 private:
  wxTextCtrl* fields_[kTitleFieldCount];
};

// The runners of the three dialogs (owner is a wxWindow* or null).
int RunTextObjectDialog(void* owner, TextObjectDialogState* state);
int RunTextBoxDialog(void* owner, TextBoxDialogState* state);
int RunTitleBlockDialog(void* owner, TitleBlockDialogState* state);
// Makes Edit > Text and Edit > Title Block use these windows.
void InstallObjectDialogs();
