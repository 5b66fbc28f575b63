/*
 * Runs the cursor position and cursor shape dialogs on data owned by the caller. In the first,
 * choosing a mode refills the form and redraws the number fields from it, and OK reads the fixed
 * value back and closes once ApplyCursorPositionForm accepts the form. In the second, the radio
 * buttons are copied to the caller's array by OK or Save. Both write to the caller's data before
 * they close, so a false result does not mean that it is unchanged.
 */
#include "viewer/plot/ui/wx_cursor_dialogs.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "viewer/plot/number_field.h"
#include "viewer/plot/ui/wx_field_dialog.h"

namespace qv::viewer {

namespace {

constexpr int kModeRadio = 101;  // 101..110: modes 0..9
constexpr int kMinimumField = 111;
constexpr int kMaximumField = 112;
constexpr int kValueField = 113;
// Shares 111 with kMinimumField, which does no harm because the two ids belong to different
// dialogs and each is looked up or bound within its own.
constexpr int kSaveButton = 111;

// The index is the mode number kept in the form, so the order must not change.
const char* const kModeTexts[] = {"Track data", "Fix X value", "Fix Y value", "Maximum", "Minimum",
                                  "Peak",       "Trough",      "Max. slope",  "RMS",     "Mean"};
const char* const kShapeTexts[] = {"Small cross", "X", "Vertical bar", "Horizontal bar", "Cross hair"};

class PositionDialog : public wxDialog {
 public:
  PositionDialog(wxWindow* owner, CursorPositionForm& form)
      : wxDialog(owner, wxID_ANY, "Cursor Position", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
                 kCursorPositionDialogName),
        form_(form),
        fields_(this) {
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* modes = new wxStaticBoxSizer(wxVERTICAL, this, "Mode");
    for (int i = 0; i < 10; ++i) {
      auto* r = new wxRadioButton(modes->GetStaticBox(), kModeRadio + i, kModeTexts[i], wxDefaultPosition,
                                  wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
      r->SetValue(i == form.mode);
      r->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { ChooseMode(i); });
      modes->Add(r, 0, wxALL, 2);
    }
    top->Add(modes, 0, wxALL, 8);
    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    for (auto [id, caption] : {std::pair{kMinimumField, "Min. value"}, std::pair{kMaximumField, "Max. value"},
                               std::pair{kValueField, "Fixed value"}}) {
      grid->Add(new wxStaticText(this, wxID_ANY, caption), 0, wxALIGN_CENTER_VERTICAL);
      grid->Add(
          new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(120, -1), id == kValueField ? 0 : wxTE_READONLY));
    }
    right->Add(grid, 0, wxALL, 8);
    right->AddStretchSpacer();
    right->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
    top->Add(right, 1, wxEXPAND);
    SetSizerAndFit(top);
    // Shows the form as the caller filled it; FillCursorPositionForm runs only when a mode is
    // chosen.
    ShowFields();
    Bind(wxEVT_BUTTON, &PositionDialog::OnOk, this, wxID_OK);
  }

 private:
  bool FixMode() const { return form_.mode == kCursorFixX || form_.mode == kCursorFixY; }

  // The form is refilled first because ShowFields goes by what it holds. A fixed value typed but
  // not yet confirmed is replaced.
  void ChooseMode(int mode) {
    FillCursorPositionForm(mode, &form_);
    ShowFields();
  }

  // The numbers mean something in the two fix modes alone; in the others the three boxes are blank
  // and disabled.
  void ShowFields() {
    minimum_.value = form_.minimum;
    maximum_.value = form_.maximum;
    value_.value = form_.value;
    for (NumberField* f : {&minimum_, &maximum_, &value_}) {
      if (FixMode())
        ShowNumberField(fields_, f);
      else
        fields_.SetFieldText(f->controlId, "");
      if (wxWindow* w = FindWindow(f->controlId)) w->Enable(FixMode());
    }
    if (FixMode()) FindWindow(kValueField)->SetFocus();
  }

  // Does not call Skip, so each early return keeps the dialog open. A negative result from
  // ReadNumberField stops before the form is touched, while a refusal by ApplyCursorPositionForm
  // comes after the new value is in it.
  void OnOk(wxCommandEvent&) {
    if (FixMode() && ReadNumberField(fields_, &value_) < 0) return;
    // In the other modes the box is blank, so the value in the form is left alone.
    if (FixMode()) form_.value = value_.value;
    if (!ApplyCursorPositionForm(form_)) return;
    EndModal(wxID_OK);
  }

  CursorPositionForm& form_;
  WxFieldDialog fields_;
  // Working copies that ShowFields loads from the form; value_ is the one read back.
  NumberField minimum_{kMinimumField, 5, 0, 0, 0.0};
  NumberField maximum_{kMaximumField, 5, 0, 0, 0.0};
  NumberField value_{kValueField, 5, 0, 0, 0.0};
};

class ShapeDialog : public wxDialog {
 public:
  ShapeDialog(wxWindow* owner, int shapes[2], bool* save)
      : wxDialog(owner, wxID_ANY, "Cursor Shape", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
                 kCursorShapeDialogName),
        shapes_(shapes),
        save_(save) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (int c = 0; c < 2; ++c) {
      auto* box = new wxStaticBoxSizer(wxVERTICAL, this, c == 0 ? "Cursor 1" : "Cursor 2");
      for (int i = 0; i < 5; ++i) {
        // Ids run on from one cursor to the next: 101 to 105 for cursor 1 and 106 to 110 for
        // cursor 2, just below the Save button's 111.
        radios_[c][i] = new wxRadioButton(box->GetStaticBox(), 101 + 5 * c + i, kShapeTexts[i], wxDefaultPosition,
                                          wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        radios_[c][i]->SetValue(shapes[c] == i);
        box->Add(radios_[c][i], 0, wxALL, 2);
      }
      row->Add(box, 0, wxALL, 8);
    }
    top->Add(row);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, kSaveButton, "Save"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(top);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
          Take();
          EndModal(wxID_OK);
        },
        wxID_OK);
    // Save keeps the shapes for the next start and leaves the dialog open.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
          Take();
          // Take has already written the caller's array, so after Save followed by Cancel the
          // caller sees false, the new shapes and *save set to true.
          SetCursorShapes(shapes_, true);
          *save_ = true;
        },
        kSaveButton);
  }

 private:
  // A cursor with no button chosen keeps its earlier shape.
  void Take() {
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < 5; ++i)
        if (radios_[c][i]->GetValue()) shapes_[c] = i;
  }

  int* shapes_;
  // Set to true by Save and not cleared here, so the caller must pass a valid pointer and give it
  // a starting value.
  bool* save_;
  wxRadioButton* radios_[2][5] = {};
};

}  // namespace

bool WxCursorDialogUi::RunCursorPosition(CursorPositionForm& form) {
  PositionDialog dialog(owner_, form);
  return dialog.ShowModal() == wxID_OK;
}

bool WxCursorDialogUi::RunCursorShape(int shapes[2], bool* save) {
  ShapeDialog dialog(owner_, shapes, save);
  return dialog.ShowModal() == wxID_OK;
}

}  // namespace qv::viewer
