/*
 * Asks for one line of text in a modal dialog and hands it back through a runner registered with
 * the model code. The constructor fills the field from the given text, OnOk checks and stores what
 * was typed, and the runner copies the stored text to the caller's string only after OK.
 */
#include "schematic/shell/ui/input_text_window.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/ui/wx_text_limit.h"
#include "schematic/model/input_text_dialog.h"

namespace {

constexpr int kFieldId = 100;
constexpr int kPromptId = 101;

}  // namespace

InputTextWindow::InputTextWindow(wxWindow* owner, const std::string& caption, const char* prompt,
                                 const std::string& text)
    : wxDialog(owner, wxID_ANY, wxString::FromUTF8(caption), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      caption_(caption),
      text_(text) {
  SetName("INPUT_TEXT_DLG");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  auto* label = new wxStaticText(this, kPromptId, prompt ? wxString::FromUTF8(prompt) : wxString("Enter text:"));
  field_ = new wxTextCtrl(this, kFieldId, wxString::FromUTF8(text), wxDefaultPosition, FromDIP(wxSize(320, -1)));
  qv::LimitTextLength(field_, kInputTextLength);
  sizer->Add(label, 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(10));
  sizer->Add(field_, 0, wxEXPAND | wxALL, FromDIP(10));
  sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));
  SetSizerAndFit(sizer);
  Bind(wxEVT_BUTTON, &InputTextWindow::OnOk, this, wxID_OK);
  field_->SetFocus();
  if (CurrentInputTextStart() == InputTextStart::kCaretAtEnd) {
    // The toolkit selects a field's text when it takes the focus; this
    // field leaves the caret after the text instead, so that the next key
    // goes on with what was typed: once now, and once the dialog is up.
    field_->SetInsertionPointEnd();
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
      event.Skip();
      // CallAfter puts the move off until the events of showing are handled, since a focus change
      // among them could select the text again.
      if (event.IsShown()) CallAfter([this] { field_->SetInsertionPointEnd(); });
    });
  }
}

void InputTextWindow::OnOk(wxCommandEvent&) {
  // An unedited field skips both the check and the copy, so OK then returns the starting text
  // unchanged, even one the check would refuse.
  if (field_->IsModified()) {
    std::string typed = field_->GetValue().ToStdString(wxConvUTF8);
    if (!InputTextAcceptable(caption_.c_str(), typed)) return;  // stays open
    text_ = typed;
  }
  EndModal(wxID_OK);
}

void InstallInputTextDialog() {
  // Returns 1 with *text replaced after OK, otherwise 0 with *text untouched; text must not be
  // null, but caption and prompt may be.
  SetInputTextDialogRunner([](const char* caption, const char* prompt, std::string* text) {
    wxWindow* owner = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    InputTextWindow dialog(owner, caption ? caption : "", prompt, *text);
    if (dialog.ShowModal() != wxID_OK) return 0;
    *text = dialog.Text();
    return 1;
  });
}
