/*
 * Turns a toolkit-neutral form into a modal wx dialog, and asks for the file name of an export.
 * The dialog makes one control for each field, in the order of the fields, so the same index finds
 * a control and its field. Values go from controls to fields in ReadControls and back in
 * ShowFields; the form's own callbacks run between the two, so a choice or a reset can alter, grey
 * or free other fields. Accepting is the form's decision too: the dialog closes with OK only when
 * the accept callback agrees or there is none.
 */
#include "viewer/shell/ui/wx_export_dialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <vector>

#include "common/ui/wx_save_dialog.h"
#include "viewer/data/viewer_data_state.h"

namespace qv::viewer {
namespace {

// Works on the caller's form by reference, so the form must outlive the dialog. A radio choice or
// a reset writes to the form at once, so the fields can differ from their first values even when
// the dialog is cancelled.
class OptionsDialog : public wxDialog {
 public:
  OptionsDialog(wxWindow* parent, OptionsForm& form)
      : wxDialog(parent, wxID_ANY, wxString::FromUTF8(form.title), wxDefaultPosition, wxDefaultSize,
                 wxDEFAULT_DIALOG_STYLE, kOptionsFormDialogName),
        form_(form) {
    // Two columns, with 8 pixels between them and 6 between the rows. Each field must add exactly
    // two cells, or all the later rows shift by one column.
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    for (const OptionsField& field : form.fields) {
      wxWindow* control = nullptr;
      switch (field.kind) {
        case OptionsField::kNumber:
          grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(field.label)), 0, wxALIGN_CENTER_VERTICAL);
          control = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(field.text));
          break;
        case OptionsField::kCheck:
          // A check box carries its own label, so an empty cell stands in for the label column.
          grid->AddSpacer(1);
          control = new wxCheckBox(this, wxID_ANY, wxString::FromUTF8(field.label));
          static_cast<wxCheckBox*>(control)->SetValue(field.checked);
          break;
        case OptionsField::kChoice: {
          grid->AddSpacer(1);
          wxArrayString choices;
          for (const std::string& c : field.choices) choices.Add(wxString::FromUTF8(c));
          // The last argument is the number of columns, so the buttons stand one below the other.
          auto* box = new wxRadioBox(this, wxID_ANY, wxString::FromUTF8(field.label), wxDefaultPosition,
                                     wxDefaultSize, choices, 1);
          box->SetSelection(field.choice);
          control = box;
          break;
        }
      }
      grid->Add(control, 1, wxEXPAND);
      control->Enable(field.enabled);
      if (field.kind == OptionsField::kChoice) {
        // Taken before the control is stored, so it is the control's own place: the third field
        // gets index 2.
        const int index = static_cast<int>(controls_.size());
        control->Bind(wxEVT_RADIOBOX, [this, index](wxCommandEvent&) {
          if (!form_.changed) return;
          // All controls are read first; otherwise ShowFields would put old values over text typed
          // since the last read.
          ReadControls();
          form_.changed(form_, index);
          ShowFields();
        });
      }
      controls_.push_back(control);
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxALL | wxEXPAND, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    if (form.reset) {
      auto* reset = new wxButton(this, wxID_ANY, "Reset All");
      // The controls are not read here, so whatever was typed gives way to what the form holds
      // after the reset.
      reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        form_.reset(form_);
        ShowFields();
      });
      buttons->Add(reset, 0, wxALIGN_CENTER_VERTICAL);
    }
    buttons->AddStretchSpacer();
    buttons->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(buttons, 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(top);
    // This handler takes OK over from wxDialog, which would otherwise close the dialog without
    // asking the form.
    Bind(wxEVT_BUTTON, &OptionsDialog::OnOk, this, wxID_OK);
    Focus(form.focus);
  }

 private:
  // A field outside the range, such as -1, leaves the focus where it is.
  void Focus(int field) {
    if (field >= 0 && field < static_cast<int>(controls_.size())) controls_[field]->SetFocus();
  }
  // The casts follow the field's kind, so a callback may change values but not the number, order
  // or kinds of the fields.
  void ReadControls() {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
      OptionsField& field = form_.fields[i];
      if (field.kind == OptionsField::kNumber)
        field.text = std::string(static_cast<wxTextCtrl*>(controls_[i])->GetValue().utf8_str());
      else if (field.kind == OptionsField::kCheck)
        field.checked = static_cast<wxCheckBox*>(controls_[i])->GetValue();
      else
        field.choice = static_cast<wxRadioBox*>(controls_[i])->GetSelection();
    }
  }
  // The fields as the form left them, after a change or a reset.
  void ShowFields() {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
      const OptionsField& field = form_.fields[i];
      // ChangeValue sends no text event, unlike wxTextCtrl::SetValue. Setting the check box and
      // the radio box from code sends none either, so this doesn't call the change handler again.
      if (field.kind == OptionsField::kNumber)
        static_cast<wxTextCtrl*>(controls_[i])->ChangeValue(wxString::FromUTF8(field.text));
      else if (field.kind == OptionsField::kCheck)
        static_cast<wxCheckBox*>(controls_[i])->SetValue(field.checked);
      else
        static_cast<wxRadioBox*>(controls_[i])->SetSelection(field.choice);
      controls_[i]->Enable(field.enabled);
    }
  }
  void OnOk(wxCommandEvent&) {
    ReadControls();
    // On refusal the dialog stays open with the input kept, and the focus goes to the field the
    // form names at that moment.
    if (form_.accept && !form_.accept(form_)) {
      Focus(form_.focus);
      return;
    }
    EndModal(wxID_OK);
  }

  OptionsForm& form_;
  std::vector<wxWindow*> controls_;
};

}  // namespace

bool WxExportDialogUi::ChooseSaveFile(const SaveFileRequest& request, std::string* path) {
  // wx wants text and pattern in turn, parted by bars: two filters give "A|*.a|B|*.b".
  wxString wildcard;
  for (const auto& [text, pattern] : request.filters) {
    if (!wildcard.empty()) wildcard += "|";
    wildcard += wxString::FromUTF8(text) + "|" + wxString::FromUTF8(pattern);
  }
  wxFileDialog dialog(parent_, wxString::FromUTF8(request.title), wxString::FromUTF8(Data().gDataFolder), "", wildcard,
                      wxFD_SAVE);
  const wxString chosen = ChooseFileToSave(dialog, WithDefaultExtension(wxString::FromUTF8(request.defaultExtension)));
  // An empty name means that nothing was chosen; path is then left untouched.
  if (chosen.empty()) return false;
  *path = std::string(chosen.utf8_str());
  return true;
}

bool WxExportDialogUi::RunOptionsForm(OptionsForm& form) {
  OptionsDialog dialog(parent_, form);
  return dialog.ShowModal() == wxID_OK;
}

}  // namespace qv::viewer
