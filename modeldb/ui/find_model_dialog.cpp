/*
 * Asks for a search text and match rules, then hands them to the document together with the kind
 * of search wanted. RunFindModel fills the dialog from the document's last FindState and reads
 * State and Action back after it closes. Find, Find Next and Find All all end the dialog with
 * wxID_OK, so only the stored action tells them apart. The document is left untouched on Cancel.
 */
#include "common/ui/wx_text_limit.h"
#include "modeldb/ui/find_model_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace qv::modeldb {

namespace {

// Numbered above wxID_HIGHEST so that they cannot collide with the stock wx identifiers.
constexpr int kIdFindNext = wxID_HIGHEST + 1;
constexpr int kIdFindAll = wxID_HIGHEST + 2;
constexpr int kMaxSearchText = 64;

}  // namespace

FindModelDialog::FindModelDialog(wxWindow* parent, const FindState& state, bool libraryHasModels)
    : wxDialog(parent, wxID_ANY, "Find Model"), state_(state) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(new wxStaticText(this, wxID_ANY, "Search name or text:"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
  text_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(state.text.c_str()));
  qv::LimitTextLength(text_, kMaxSearchText);
  top->Add(text_, 0, wxEXPAND | wxALL, 10);
  auto* body = new wxBoxSizer(wxHORIZONTAL);
  auto* left = new wxBoxSizer(wxVERTICAL);
  exact_ = new wxCheckBox(this, wxID_ANY, "Exact match");
  inLibrary_ = new wxCheckBox(this, wxID_ANY, "In selected library");
  left->Add(exact_, 0, wxBOTTOM, 6);
  left->Add(inLibrary_, 0, wxBOTTOM, 6);
  body->Add(left, 0, wxLEFT | wxRIGHT, 10);
  auto* match = new wxStaticBoxSizer(wxVERTICAL, this, "Match");
  // The four match boxes are children of the static box, not of the dialog, as wx expects of
  // controls placed inside one.
  partNumber_ = new wxCheckBox(match->GetStaticBox(), wxID_ANY, "Part number");
  modelName_ = new wxCheckBox(match->GetStaticBox(), wxID_ANY, "Model name");
  deviceType_ = new wxCheckBox(match->GetStaticBox(), wxID_ANY, "Device type");
  description_ = new wxCheckBox(match->GetStaticBox(), wxID_ANY, "Description text");
  for (wxCheckBox* box : {partNumber_, modelName_, deviceType_, description_}) match->Add(box, 0, wxALL, 3);
  body->Add(match, 1, wxRIGHT, 10);
  top->Add(body, 0, wxEXPAND);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* find = new wxButton(this, wxID_OK, "Find");
  buttons->Add(find, 0, wxALL, 5);
  buttons->Add(new wxButton(this, kIdFindNext, "Find Next"), 0, wxALL, 5);
  buttons->Add(new wxButton(this, kIdFindAll, "Find All"), 0, wxALL, 5);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 5);
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
  SetSizerAndFit(top);
  find->SetDefault();

  exact_->SetValue(state.exactMatch);
  // The tick is dropped when there is no library to search, even if the last search had it set.
  inLibrary_->SetValue(state.inSelectedLibrary && libraryHasModels);
  inLibrary_->Enable(libraryHasModels);
  partNumber_->SetValue(state.partNumber);
  modelName_->SetValue(state.modelName);
  deviceType_->SetValue(state.deviceType);
  description_->SetValue(state.description);
  text_->SetFocus();
  text_->SelectAll();

  // These handlers do not skip the event, so the dialog's default OK handling does not run and End
  // alone closes it. Cancel has no handler here and keeps the default.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { End(SpiceLibDoc::FindAction::Find); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { End(SpiceLibDoc::FindAction::FindNext); }, kIdFindNext);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { End(SpiceLibDoc::FindAction::FindAll); }, kIdFindAll);
}

void FindModelDialog::End(SpiceLibDoc::FindAction action) {
  action_ = action;
  EndModal(wxID_OK);
}

// Starts from the state passed in, so a FindState field without a control comes back unchanged.
// The text is converted to UTF-8, matching the conversion in the constructor.
FindState FindModelDialog::State() const {
  FindState s = state_;
  s.text = text_->GetValue().ToStdString(wxConvUTF8);
  s.exactMatch = exact_->GetValue();
  s.inSelectedLibrary = inLibrary_->IsEnabled() && inLibrary_->GetValue();
  s.partNumber = partNumber_->GetValue();
  s.modelName = modelName_->GetValue();
  s.deviceType = deviceType_->GetValue();
  s.description = description_->GetValue();
  return s;
}

void RunFindModel(wxWindow* parent, SpiceLibDoc& doc) {
  FindModelDialog dialog(parent, doc.find, doc.modelCount > 0);
  // The dialog is a local object, so its controls still exist after ShowModal returns and State
  // can read them below.
  if (dialog.ShowModal() != wxID_OK) return;
  // Created after the dialog has closed, so the busy cursor covers just the search and is restored
  // on return.
  wxBusyCursor busy;
  doc.OnFindModel(dialog.State(), dialog.Action());
}

}  // namespace qv::modeldb
