/*
 * Asks for the search text, the kind of thing to find and the search options, and returns them in
 * a FindOptions. The constructor fills the controls from the caller's options; a change of kind or
 * of the all sheets box then runs UpdateEnabling, which applies the rules of FindEnabling. Find
 * Next closes the dialog when the text is valid for the kind, and ShowFindDialog copies the
 * choices out while the dialog object still exists. After Cancel the caller's options stay
 * untouched.
 */
#include "schematic/shell/ui/find_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "common/ui/wx_text_limit.h"
#include "schematic/model/message_boxes.h"

namespace {

// The kinds in the order of their radio buttons.
constexpr const char* kKindTexts[] = {"Part", "Value", "Label", "Node number", "Text", "Subcircuit"};
// Parallel to kKindTexts: the index in both arrays is the kind stored in FindOptions, so a new
// kind must take the same place in each, and the loops' count of 6 must follow.
constexpr int kKindIds[] = {102, 103, 104, 105, 106, 107};

class FindOptionsDialog : public wxDialog {
 public:
  FindOptionsDialog(wxWindow* owner, const FindDialogContext& context, const FindOptions& options)
      : wxDialog(owner, wxID_ANY, "Find"), context_(context) {
    SetName("FIND_OPTS_DLG");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    text_ = new wxTextCtrl(this, 101, wxString::FromUTF8(options.text));
    qv::LimitTextLength(text_, 127);
    sizer->Add(text_, 0, wxALL | wxEXPAND, 8);
    exact_ = AddBox(sizer, 114, "Exact match only", options.exact);
    auto* kinds = new wxBoxSizer(wxHORIZONTAL);
    for (int k = 0; k < 6; ++k) {
      // wxRB_GROUP on the first button starts the group that the other five join, so choosing one
      // clears the rest.
      kinds_[k] = new wxRadioButton(this, kKindIds[k], kKindTexts[k], wxDefaultPosition, wxDefaultSize,
                                    k == 0 ? wxRB_GROUP : 0);
      kinds_[k]->SetValue(k == options.kind);
      kinds_[k]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateEnabling(); });
      kinds->Add(kinds_[k], 0, wxRIGHT, 6);
    }
    sizer->Add(kinds, 0, wxLEFT | wxRIGHT, 8);
    showCoordinates_ = AddBox(sizer, 112, "Show coordinates", options.showCoordinates);
    findAndSelect_ = AddBox(sizer, 108, "Find and select", options.findAndSelect);
    selectAll_ = AddBox(sizer, 109, "Select all instances", options.selectAll);
    searchSubcircuits_ = AddBox(sizer, 110, "Search subcircuits", options.searchSubcircuits);
    searchAllSheets_ = AddBox(sizer, 111, "Search all sheets", options.searchAllSheets);
    searchAllSheets_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateEnabling(); });
    // Ticked at the start when there is no earlier text to go on with.
    startNew_ = AddBox(sizer, 113, "Start new search", options.text.empty());
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* findNext = new wxButton(this, wxID_OK, "Find Next");
    findNext->SetDefault();
    buttons->Add(findNext, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    sizer->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(sizer);
    Bind(wxEVT_BUTTON, &FindOptionsDialog::OnFindNext, this, wxID_OK);
    // Must follow the creation of the controls, as it reaches through their pointers; it also
    // brings the first display in line with the options passed in.
    UpdateEnabling();
    text_->SetFocus();
  }

  FindOptions Chosen() const {
    FindOptions o;
    o.text = text_->GetValue().ToStdString();
    o.exact = exact_->GetValue();
    o.kind = Kind();
    o.showCoordinates = showCoordinates_->GetValue();
    o.findAndSelect = findAndSelect_->GetValue();
    o.selectAll = selectAll_->GetValue();
    o.searchSubcircuits = searchSubcircuits_->GetValue();
    o.searchAllSheets = searchAllSheets_->GetValue();
    o.startNew = startNew_->GetValue();
    return o;
  }

 private:
  wxCheckBox* AddBox(wxSizer* sizer, int id, const char* text, int checked) {
    auto* box = new wxCheckBox(this, id, text);
    box->SetValue(checked != 0);
    sizer->Add(box, 0, wxLEFT | wxRIGHT | wxTOP, 6);
    return box;
  }

  // Falls back to kFindPart when no button is set.
  int Kind() const {
    for (int k = 0; k < 6; ++k)
      if (kinds_[k]->GetValue()) return k;
    return kFindPart;
  }

  // Setting a check box from code sends no event, so this does not call itself again. A disabled
  // box keeps its tick, and Chosen still reports it.
  void UpdateEnabling() {
    const FindControlStates s = FindEnabling(context_, Kind(), searchAllSheets_->GetValue());
    kinds_[kFindNodeNumber]->Enable(s.nodeNumber);
    // Forcing ticks the box but nothing here unticks it: the tick stays when a later kind no
    // longer forces it.
    if (s.showCoordinatesForced) showCoordinates_->SetValue(true);
    findAndSelect_->Enable(s.findAndSelect);
    selectAll_->Enable(s.selectAll);
    searchSubcircuits_->Enable(s.searchSubcircuits);
    searchAllSheets_->Enable(s.searchAllSheets);
  }

  // Takes the place of the default OK handling: with invalid text the dialog stays open, keeps the
  // entries and puts the focus back in the text field.
  void OnFindNext(wxCommandEvent&) {
    if (!ValidFindText(Kind(), text_->GetValue().ToStdString())) {
      InfoBox("Invalid node number - must be an integer");
      text_->SetFocus();
      return;
    }
    EndModal(wxID_OK);
  }

  FindDialogContext context_;
  wxTextCtrl* text_ = nullptr;
  wxCheckBox* exact_ = nullptr;
  wxRadioButton* kinds_[6] = {};
  wxCheckBox* showCoordinates_ = nullptr;
  wxCheckBox* findAndSelect_ = nullptr;
  wxCheckBox* selectAll_ = nullptr;
  wxCheckBox* searchSubcircuits_ = nullptr;
  wxCheckBox* searchAllSheets_ = nullptr;
  wxCheckBox* startNew_ = nullptr;
};

}  // namespace

int ShowFindDialog(void* owner, const FindDialogContext& context, FindOptions* options) {
  FindOptionsDialog dialog(static_cast<wxWindow*>(owner), context, *options);
  if (dialog.ShowModal() != wxID_OK) return 0;
  // Read after ShowModal has returned; the controls live until the dialog goes out of scope.
  const FindOptions chosen = dialog.Chosen();
  options->text = chosen.text;
  options->exact = chosen.exact;
  options->kind = chosen.kind;
  options->showCoordinates = chosen.showCoordinates;
  options->findAndSelect = chosen.findAndSelect;
  options->selectAll = chosen.selectAll;
  options->searchSubcircuits = chosen.searchSubcircuits;
  options->searchAllSheets = chosen.searchAllSheets;
  options->startNew = chosen.startNew;
  return 1;
}

void InstallFindDialog() { SetFindDialog(&ShowFindDialog); }
