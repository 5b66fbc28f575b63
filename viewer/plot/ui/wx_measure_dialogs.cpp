/*
 * Builds a measurement's set-up dialog from a MeasureForm, leaving out the controls the form does
 * not ask for, and writes the answers back on OK. Text fields go through fields_, with
 * ShowMeasureForm filling them and ReadMeasureForm checking and reading them. Choices and radio
 * buttons are set and read here directly. The form is held by reference, and its settings receive
 * the choices only after the text fields have been accepted.
 */
#include "viewer/plot/ui/wx_measure_dialogs.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/ui/wx_text_limit.h"
#include "viewer/plot/ui/wx_field_dialog.h"

namespace qv::viewer {

namespace {

// Edge setting for each position of an edge choice, the inverse of ChoiceOfEdge, so the two must
// change together and keep the order of kEdgeTexts.
constexpr int kEdgeOfChoice[] = {0, 1, -1};

// Only the sign counts: 0 gives position 0, a positive edge position 1 and a negative one position
// 2, which kEdgeOfChoice turns back into 0, 1 and -1.
int ChoiceOfEdge(int edge) { return edge > 0 ? 1 : edge < 0 ? 2 : 0; }

class MeasureDialog : public wxDialog {
 public:
  MeasureDialog(wxWindow* owner, MeasureForm& form)
      : wxDialog(owner, wxID_ANY, wxString::FromUTF8(form.title.c_str()), wxDefaultPosition, wxDefaultSize,
                 wxDEFAULT_DIALOG_STYLE, form.resource),
        form_(form),
        fields_(this) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    AddText(grid, "Spec name:", kMeasureName);
    AddText(grid, form.yCaption, kMeasureYVariable);
    // A null caption means the measurement has no such field, so neither label nor edit is made.
    if (form.xCaption) AddText(grid, form.xCaption, kMeasureXVariable);
    if (form.value1Caption) {
      grid->Add(new wxStaticText(this, wxID_ANY, form.value1Caption), 0, wxALIGN_CENTER_VERTICAL);
      auto* values = new wxBoxSizer(wxHORIZONTAL);
      values->Add(new wxTextCtrl(this, kMeasureValue1, "", wxDefaultPosition, wxSize(110, -1)));
      // value2Caption serves only as a flag here: its text is not shown, and the second edit sits
      // beside the first under value1Caption. Without value1Caption it is not looked at.
      if (form.value2Caption)
        values->Add(new wxTextCtrl(this, kMeasureValue2, "", wxDefaultPosition, wxSize(110, -1)), 0, wxLEFT, 6);
      grid->Add(values);
    }
    if (form.valueMode) {
      grid->Add(new wxStaticText(this, wxID_ANY, "Values:"), 0, wxALIGN_CENTER_VERTICAL);
      valueMode_ = new wxChoice(this, kMeasureValueMode);
      for (const char* text : kValueModeTexts) valueMode_->Append(text);
      valueMode_->SetSelection(form.settings.valueMode);
      grid->Add(valueMode_);
    }
    if (form.edges) {
      grid->Add(new wxStaticText(this, wxID_ANY, "Edges:"), 0, wxALIGN_CENTER_VERTICAL);
      auto* edges = new wxBoxSizer(wxHORIZONTAL);
      edge1_ = new wxChoice(this, kMeasureEdge1);
      edge2_ = new wxChoice(this, kMeasureEdge2);
      for (wxChoice* c : {edge1_, edge2_}) {
        for (const char* text : kEdgeTexts) c->Append(text);
        edges->Add(c, 0, wxRIGHT, 6);
      }
      edge1_->SetSelection(ChoiceOfEdge(form.settings.edge1));
      edge2_->SetSelection(ChoiceOfEdge(form.settings.edge2));
      grid->Add(edges);
    }
    top->Add(grid, 0, wxALL, 10);
    if (form.levelModes) {
      auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, "Mode:");
      const char* names[] = {"Auto", "High", "Low"};
      for (int i = 0; i < 3; ++i) {
        levels_[i] = new wxRadioButton(box->GetStaticBox(), kMeasureValue2 + i, names[i], wxDefaultPosition,
                                       wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        box->Add(levels_[i], 0, wxALL, 4);
      }
      // Clamping keeps the index inside levels_ for an out-of-range setting: 5 selects Low and -1
      // selects Auto.
      levels_[std::clamp(form.settings.levelMode, 0, 2)]->SetValue(true);
      top->Add(box, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
    }
    if (form.rangeCaption) {
      auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, form.rangeCaption);
      box->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, "Min:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
      box->Add(new wxTextCtrl(box->GetStaticBox(), kMeasureMinimum, "", wxDefaultPosition, wxSize(110, -1)));
      box->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, "Max:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
      box->Add(new wxTextCtrl(box->GetStaticBox(), kMeasureMaximum, "", wxDefaultPosition, wxSize(110, -1)));
      top->Add(box, 0, wxALL | wxEXPAND, 10);
    }
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 10);
    SetSizerAndFit(top);
    // Has to follow the building of the controls, since the edits are created empty and get their
    // contents here.
    ShowMeasureForm(fields_, form_);
    // Bound for wxID_OK alone, so Cancel keeps wxDialog's default handling and OnOk does not run.
    Bind(wxEVT_BUTTON, &MeasureDialog::OnOk, this, wxID_OK);
  }

 private:
  void AddText(wxFlexGridSizer* grid, const char* caption, int id) {
    grid->Add(new wxStaticText(this, wxID_ANY, caption), 0, wxALIGN_CENTER_VERTICAL);
    auto* text = new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(230, -1));
    qv::LimitTextLength(text, static_cast<unsigned long>(kMeasureNameChars));
    grid->Add(text, 1, wxEXPAND);
  }

  // When a field is refused, bad carries the id of the control to focus; the bell sounds and the
  // dialog stays open for correction. The choices are copied only past this check.
  void OnOk(wxCommandEvent&) {
    int bad = 0;
    if (!ReadMeasureForm(fields_, form_, &bad)) {
      if (wxWindow* w = FindWindow(bad)) w->SetFocus();
      wxBell();
      return;
    }
    if (valueMode_) form_.settings.valueMode = valueMode_->GetSelection();
    // GetSelection returns -1 when nothing is chosen, and max turns that into position 0, edge 0.
    // Position 2 gives edge -1.
    if (edge1_) form_.settings.edge1 = kEdgeOfChoice[std::max(0, edge1_->GetSelection())];
    if (edge2_) form_.settings.edge2 = kEdgeOfChoice[std::max(0, edge2_->GetSelection())];
    for (int i = 0; i < 3; ++i) {
      // The entries are null when the form has no level modes, and levelMode then keeps its value.
      if (levels_[i] && levels_[i]->GetValue()) form_.settings.levelMode = i;
    }
    EndModal(wxID_OK);
  }

  MeasureForm& form_;
  WxFieldDialog fields_;
  // These pointers stay null when the form leaves the control out, which is how OnOk knows to
  // leave the matching setting alone.
  wxChoice* valueMode_ = nullptr;
  wxChoice* edge1_ = nullptr;
  wxChoice* edge2_ = nullptr;
  wxRadioButton* levels_[3] = {};
};

}  // namespace

bool WxMeasureDialogUi::RunMeasureDialog(MeasureForm& form) {
  MeasureDialog dialog(owner_, form);
  return dialog.ShowModal() == wxID_OK;
}

}  // namespace qv::viewer
