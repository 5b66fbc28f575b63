/*
 * Builds the three modal dialogs and connects them to the logic through runner functions. Each
 * runner creates its dialog on the stack, calls Load to fill the controls from the state, shows
 * it, and calls Store only after OK, so a cancelled dialog leaves the caller's state as it was.
 * Load must come before the user types, since it also clears the controls' modified flags that
 * Store reports. InstallObjectDialogs registers the runners.
 */
#include "schematic/model/ui/object_dialogs.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/ui/wx_text_limit.h"
#include "schematic/model/text_objects.h"

namespace {

// Control ids of the dialogs' resources.
constexpr int kTextEditId = 100;
// The three radio buttons take this id and the two after it: 149, 150 and 151.
constexpr int kUseAutoId = 149;
// Both arrays are indexed by field number and must keep the order of kFields in title_block.cpp.
// The ids do not rise with the field number, so look them up here instead of computing them.
constexpr int kTitleFieldIds[kTitleFieldCount] = {101, 110, 102, 108, 104, 105, 106, 107, 109, 103};
const char* const kTitleFieldLabels[kTitleFieldCount] = {"Title:", "Subtitle:", "File:",    "Page:",    "Number:",
                                                         "Rev:",   "Drawn by:", "Created:", "Revised:", "Size:"};

wxSizer* OkCancel(wxDialog* dialog) { return dialog->CreateSeparatedButtonSizer(wxOK | wxCANCEL); }

// Cancel and the close box both give 0. It never gives the negative answer that
// EditTitleBlockDialog takes as a failure to make the dialog.
int Run(wxDialog& dialog) { return dialog.ShowModal() == wxID_OK ? 1 : 0; }

}  // namespace

TextObjectDialog::TextObjectDialog(wxWindow* owner) : wxDialog(owner, wxID_ANY, "Text Object") {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(this, wxID_ANY, "Enter/edit text:"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
  text_ = new wxTextCtrl(this, kTextEditId, "", wxDefaultPosition, wxSize(420, -1));
  qv::LimitTextLength(text_, kTextObjectLength);
  sizer->Add(text_, 0, wxALL | wxEXPAND, 10);
  sizer->Add(OkCancel(this), 0, wxALL | wxEXPAND, 10);
  SetSizerAndFit(sizer);
  text_->SetFocus();
}

// ChangeValue sends no text event and leaves the control marked unmodified, so IsModified in Store
// reflects the user's edits alone.
void TextObjectDialog::Load(const TextObjectDialogState& state) { text_->ChangeValue(wxString::FromUTF8(state.text)); }

void TextObjectDialog::Store(TextObjectDialogState* state) const {
  state->modified = text_->IsModified();
  state->text = text_->GetValue().ToStdString(wxConvUTF8);
}

TextBoxDialog::TextBoxDialog(wxWindow* owner) : wxDialog(owner, wxID_ANY, "Text Box") {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  lines_ = new wxTextCtrl(this, kTextEditId, "", wxDefaultPosition, wxSize(460, 240),
                          wxTE_MULTILINE | wxTE_DONTWRAP | wxHSCROLL);
  // Multi-line controls take no length limit here; the lines read back are
  // held to the box's limit.
  sizer->Add(lines_, 1, wxALL | wxEXPAND, 10);
  auto* use = new wxBoxSizer(wxHORIZONTAL);
  use->Add(new wxStaticText(this, wxID_ANY, "Netlist:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  const char* labels[3] = {"Auto", "Always all lines", "Never"};
  for (int i = 0; i < 3; ++i) {
    // wxRB_GROUP on the first button starts a group that the next two join, so choosing one
    // releases the others.
    use_[i] = new wxRadioButton(this, kUseAutoId + i, labels[i], wxDefaultPosition, wxDefaultSize,
                                i == 0 ? wxRB_GROUP : 0);
    use->Add(use_[i], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
  }
  sizer->Add(use, 0, wxLEFT | wxRIGHT, 10);
  sizer->Add(OkCancel(this), 0, wxALL | wxEXPAND, 10);
  SetSizerAndFit(sizer);
  lines_->SetFocus();
}

void TextBoxDialog::Load(const TextBoxDialogState& state) {
  // The control keeps line feeds only.
  wxString text = wxString::FromUTF8(state.text);
  // Store turns the line ends back: "a\r\nb" is shown as "a\nb" and returned as "a\r\nb".
  text.Replace("\r\n", "\n");
  lines_->ChangeValue(text);
  // A value outside 0 to 2 selects Auto, which keeps the index within use_.
  int use = state.netlistUse >= 0 && state.netlistUse <= 2 ? state.netlistUse : 0;
  use_[use]->SetValue(true);
}

void TextBoxDialog::Store(TextBoxDialogState* state) const {
  state->modified = lines_->IsModified();
  wxString text = lines_->GetValue();
  text.Replace("\n", "\r\n");
  state->text = text.ToStdString(wxConvUTF8);
  // The button's index is the stored value: 0 Auto, 1 Always all lines, 2 Never.
  for (int i = 0; i < 3; ++i)
    if (use_[i]->GetValue()) state->netlistUse = i;
}

TitleBlockDialog::TitleBlockDialog(wxWindow* owner) : wxDialog(owner, wxID_ANY, "Edit Title Block") {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  auto* grid = new wxFlexGridSizer(2, 6, 8);
  // Column 1 holds the edit controls; they take the extra width while the labels keep theirs.
  grid->AddGrowableCol(1);
  for (int i = 0; i < kTitleFieldCount; ++i) {
    grid->Add(new wxStaticText(this, wxID_ANY, kTitleFieldLabels[i]), 0, wxALIGN_CENTER_VERTICAL);
    fields_[i] = new wxTextCtrl(this, kTitleFieldIds[i], "", wxDefaultPosition, wxSize(380, -1));
    // TitleFieldReadLimit counts the terminator, hence the minus 1: the revision field's 12
    // becomes 11, the same length EditTitleBlockDialog cuts to when it reads the text back.
    qv::LimitTextLength(fields_[i], static_cast<unsigned long>(TitleFieldReadLimit(i) - 1));
    grid->Add(fields_[i], 1, wxEXPAND);
  }
  sizer->Add(grid, 1, wxALL | wxEXPAND, 10);
  sizer->Add(OkCancel(this), 0, wxALL | wxEXPAND, 10);
  SetSizerAndFit(sizer);
  fields_[0]->SetFocus();
}

void TitleBlockDialog::Load(const TitleBlockDialogState& state) {
  for (int i = 0; i < kTitleFieldCount; ++i) fields_[i]->ChangeValue(wxString::FromUTF8(state.fields[i]));
}

// Texts are returned for unchanged fields too; EditTitleBlockDialog looks at changed to decide
// which of them to write.
void TitleBlockDialog::Store(TitleBlockDialogState* state) const {
  for (int i = 0; i < kTitleFieldCount; ++i) {
    state->changed[i] = fields_[i]->IsModified();
    state->fields[i] = fields_[i]->GetValue().ToStdString(wxConvUTF8);
  }
}

int RunTextObjectDialog(void* owner, TextObjectDialogState* state) {
  // owner must have been a wxWindow* when it became a void*, because the cast back adjusts
  // nothing. Null gives a dialog without a parent.
  TextObjectDialog dialog(static_cast<wxWindow*>(owner));
  dialog.Load(*state);
  int result = Run(dialog);
  if (result) dialog.Store(state);
  return result;
}

int RunTextBoxDialog(void* owner, TextBoxDialogState* state) {
  TextBoxDialog dialog(static_cast<wxWindow*>(owner));
  dialog.Load(*state);
  int result = Run(dialog);
  // Store reads the live controls, so it has to run before dialog goes out of scope; ShowModal
  // only hides the window.
  if (result) dialog.Store(state);
  return result;
}

// Called by EditTitleBlockDialog, which fills state first and, on a result of 1, applies the read
// limits and marks the document changed.
int RunTitleBlockDialog(void* owner, TitleBlockDialogState* state) {
  TitleBlockDialog dialog(static_cast<wxWindow*>(owner));
  dialog.Load(*state);
  int result = Run(dialog);
  if (result) dialog.Store(state);
  return result;
}

// Call this before the title block dialog is first opened: without a runner, EditTitleBlockDialog
// only shows the failure box and returns 0.
void InstallObjectDialogs() {
  SetTextDialogRunners(RunTextObjectDialog, RunTextBoxDialog);
  SetTitleBlockDialogRunner(RunTitleBlockDialog);
}
