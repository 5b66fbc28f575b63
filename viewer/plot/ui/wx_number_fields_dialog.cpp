/*
 * Shows a dialog of labelled number fields laid out from a model's rows, one label and one edit
 * per row. The model fills the fields through fields_ once the controls exist, and its optional
 * accept callback decides whether OK may close the window. The model is held by reference and must
 * outlive the window.
 */
#include "viewer/plot/ui/wx_number_fields_dialog.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "viewer/plot/ui/wx_field_dialog.h"

namespace qv::viewer {

namespace {

class NumberFieldsWindow : public wxDialog {
 public:
  NumberFieldsWindow(wxWindow* owner, NumberFieldsDialog& model)
      : wxDialog(owner, wxID_ANY, wxString::FromUTF8(model.title), wxDefaultPosition, wxDefaultSize,
                 wxDEFAULT_DIALOG_STYLE, kNumberFieldsDialogName),
        model_(model),
        fields_(this) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    for (const NumberFieldRow& row : model_.rows) {
      grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(row.label)), 0,
                wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
      // The row's control id is given to the edit, so ids must be unique for lookups by id, such
      // as the focus one below, to find the right field.
      grid->Add(new wxTextCtrl(this, row.field.controlId, "", wxDefaultPosition, wxSize(130, -1)));
    }
    top->Add(grid, 0, wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    model_.ShowAll(fields_);
    if (wxWindow* w = FindWindow(model_.focusControl)) w->SetFocus();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
      if (e.GetId() != wxID_OK) {
        e.Skip();
        return;
      }
      // The dialog stays open until its check lets it close.
      if (model_.accept && !model_.accept(model_, fields_)) return;
      // Reached when accept is empty or returned true. EndModal is valid only in a modal loop, so
      // a window shown with Show() is hidden instead.
      if (IsModal()) {
        EndModal(wxID_OK);
      } else {
        SetReturnCode(wxID_OK);
        Hide();
      }
    });
  }

 private:
  NumberFieldsDialog& model_;
  WxFieldDialog fields_;
};

}  // namespace

wxDialog* CreateNumberFieldsWindow(wxWindow* owner, NumberFieldsDialog& model) {
  return new NumberFieldsWindow(owner, model);
}

bool WxNumberFieldsUi::RunNumberFields(NumberFieldsDialog& dialog) {
  NumberFieldsWindow window(owner_, dialog);
  return window.ShowModal() == wxID_OK;
}

}  // namespace qv::viewer
