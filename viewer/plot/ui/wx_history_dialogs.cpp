/*
 * Builds the two trace history dialogs over model objects and runs them modally. Each window fills
 * its controls from its model when built, and its handlers copy the typed text back before the
 * model acts on it, so what is enabled, listed or added is decided by the model. The models are
 * held by reference and must outlive their windows. The Run methods at the end create a window,
 * show it, destroy it and reduce the outcome to whether it ended with wxID_OK.
 */
#include "common/ui/wx_text_limit.h"
#include "viewer/plot/ui/wx_history_dialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>

namespace qv::viewer {

namespace {

// Model strings are UTF-8; FromUTF8 gives an empty wxString when the bytes are not valid UTF-8.
wxString Wx(const std::string& s) { return wxString::FromUTF8(s); }
std::string Std(const wxString& s) { return std::string(s.utf8_str()); }

// EndModal may only be called while the modal loop runs, so a window shown with Show() gets its
// return code set and is hidden instead. Neither branch destroys the window; that is left to
// whoever created it.
void FinishDialog(wxDialog* d, int code) {
  if (d->IsModal()) {
    d->EndModal(code);
  } else {
    d->SetReturnCode(code);
    d->Hide();
  }
}

// Adds two cells, label then edit, so the sizer has to be a two-column grid for the pairs to line
// up.
wxTextCtrl* LabelledEdit(wxWindow* parent, wxSizer* sizer, int id, const char* label, const std::string& text,
                         int maxLength) {
  sizer->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
  auto* edit = new wxTextCtrl(parent, id, Wx(text), wxDefaultPosition, wxSize(320, -1));
  qv::LimitTextLength(edit, maxLength);
  sizer->Add(edit, 1, wxEXPAND);
  return edit;
}

// --- Options ----------------------------------------------------------------

class HistoryOptionsWindow : public wxDialog {
 public:
  HistoryOptionsWindow(wxWindow* owner, HistoryOptionsDialog& model)
      : wxDialog(owner, wxID_ANY, Wx(model.Title())), model_(model) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    list_ = new wxListBox(this, 101, wxDefaultPosition, wxSize(420, 180));
    for (const std::string& item : model_.ListItems()) list_->Append(Wx(item));
    top->Add(list_, 1, wxEXPAND | wxALL, 8);
    clear_ = new wxButton(this, 106, "Clear history");
    clear_->Enable(model_.ClearEnabled());
    top->Add(clear_, 0, wxLEFT | wxRIGHT, 8);
    auto* edits = new wxFlexGridSizer(2, 6, 6);
    edits->AddGrowableCol(1);
    description_ = LabelledEdit(this, edits, 107, "Description", model_.description, kHistoryDescriptionChars);
    tracesId_ = LabelledEdit(this, edits, 108, "Traces ID", model_.tracesId, kHistoryShortLabelChars);
    top->Add(edits, 0, wxEXPAND | wxALL, 8);
    autoSave_ = new wxCheckBox(this, 109, "Auto save");
    keepOut_ = new wxCheckBox(this, 110, "Keep .OUT");
    autoSave_->SetValue(model_.autoSave);
    keepOut_->SetValue(model_.keepOut);
    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    checks->Add(autoSave_, 0, wxRIGHT, 12);
    checks->Add(keepOut_);
    top->Add(checks, 0, wxLEFT | wxRIGHT, 8);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    description_->SetFocus();

    // Clearing acts on the model at once, and nothing in this window undoes it on Cancel. When the
    // model returns false the list stays as it was.
    clear_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      if (!model_.Clear()) return;
      list_->Clear();
      clear_->Enable(false);
      // The button just pressed is now disabled, so the focus moves to OK to keep the keyboard
      // usable.
      if (wxWindow* ok = FindWindow(wxID_OK)) ok->SetFocus();
    });
    // Cancel is skipped on to wxDialog's own handling, which closes the window without copying any
    // control into the model. OK is not skipped, because FinishDialog already closes the window.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
      if (e.GetId() != wxID_OK) {
        e.Skip();
        return;
      }
      model_.description = Std(description_->GetValue());
      model_.tracesId = Std(tracesId_->GetValue());
      model_.autoSave = autoSave_->GetValue();
      model_.keepOut = keepOut_->GetValue();
      FinishDialog(this, wxID_OK);
    });
  }

 private:
  HistoryOptionsDialog& model_;
  wxListBox* list_ = nullptr;
  wxButton* clear_ = nullptr;
  wxTextCtrl* description_ = nullptr;
  wxTextCtrl* tracesId_ = nullptr;
  wxCheckBox* autoSave_ = nullptr;
  wxCheckBox* keepOut_ = nullptr;
};

// --- Add --------------------------------------------------------------------

class HistoryAddWindow : public wxDialog {
 public:
  HistoryAddWindow(wxWindow* owner, HistoryAddDialog& model)
      : wxDialog(owner, wxID_ANY, "Add Old History Traces"), model_(model) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    list_ = new wxListBox(this, 101, wxDefaultPosition, wxSize(420, 180), 0, nullptr, wxLB_EXTENDED);
    for (const std::string& item : model_.ListItems()) list_->Append(Wx(item));
    // SetSelection sends no wxEVT_LISTBOX, so the model is not told of this row; ShowModel below
    // shows the state the model started with.
    if (!model_.ListItems().empty()) list_->SetSelection(0);
    top->Add(list_, 1, wxEXPAND | wxALL, 8);
    auto* edits = new wxFlexGridSizer(2, 6, 6);
    edits->AddGrowableCol(1);
    description_ = LabelledEdit(this, edits, 102, "Selected description", "", kHistoryDescriptionChars);
    tracesId_ = LabelledEdit(this, edits, 103, "Traces ID", "", kHistoryShortLabelChars);
    top->Add(edits, 0, wxEXPAND | wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    addSelection_ = new wxButton(this, 104, "Add selection");
    addAll_ = new wxButton(this, 105, "Add all");
    clear_ = new wxButton(this, 106, "Clear history");
    for (wxButton* b : {addSelection_, addAll_, clear_}) buttons->Add(b, 0, wxRIGHT, 6);
    top->Add(buttons, 0, wxLEFT | wxRIGHT, 8);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    ShowModel();

    // The order matters: TakeEdits saves the text typed under the old selection before
    // SelectionChanged runs, and ShowModel then overwrites both fields. Taken after
    // SelectionChanged, that text would go into the model as if typed for the new selection.
    list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
      TakeEdits();
      wxArrayInt chosen;
      list_->GetSelections(chosen);
      model_.SelectionChanged(std::vector<int>(chosen.begin(), chosen.end()));
      RefreshItems();
      ShowModel();
    });
    // This button, Add all and OK end with the same wxID_OK, so the caller's result does not tell
    // them apart; the difference lies in the model method called before closing.
    addSelection_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      TakeEdits();
      model_.AddSelection();
      FinishDialog(this, wxID_OK);
    });
    addAll_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      TakeEdits();
      model_.AddAll();
      FinishDialog(this, wxID_OK);
    });
    // The window stays open after clearing, so ShowModel has to read the texts and enabled states
    // from the model again.
    clear_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      if (!model_.Clear()) return;
      list_->Clear();
      ShowModel();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
      if (e.GetId() != wxID_OK) {
        e.Skip();
        return;
      }
      TakeEdits();
      model_.Ok();
      FinishDialog(this, wxID_OK);
    });
  }

 private:
  // While the edits are disabled their contents do not count, and the model's texts are left
  // alone.
  void TakeEdits() {
    if (!model_.EditsEnabled()) return;
    model_.description = Std(description_->GetValue());
    model_.tracesId = Std(tracesId_->GetValue());
  }
  // Rewrites just the rows whose text differs, so the selection survives, which clearing and
  // refilling the list would drop. With four rows and a new text for the second, only index 1 is
  // set. The smaller of the two counts bounds the loop.
  void RefreshItems() {
    const std::vector<std::string> items = model_.ListItems();
    for (std::size_t i = 0; i < items.size() && i < list_->GetCount(); ++i)
      if (list_->GetString(static_cast<unsigned>(i)) != Wx(items[i]))
        list_->SetString(static_cast<unsigned>(i), Wx(items[i]));
  }
  void ShowModel() {
    description_->ChangeValue(Wx(model_.description));
    tracesId_->ChangeValue(Wx(model_.tracesId));
    description_->Enable(model_.EditsEnabled());
    tracesId_->Enable(model_.EditsEnabled());
    addSelection_->Enable(model_.AddSelectionEnabled());
    addAll_->Enable(model_.AddAllEnabled());
    clear_->Enable(model_.ClearEnabled());
  }
  HistoryAddDialog& model_;
  wxListBox* list_ = nullptr;
  wxTextCtrl* description_ = nullptr;
  wxTextCtrl* tracesId_ = nullptr;
  wxButton* addSelection_ = nullptr;
  wxButton* addAll_ = nullptr;
  wxButton* clear_ = nullptr;
};

// Takes ownership: the window must come from new and is deleted once its modal loop has ended.
bool RunModal(wxDialog* window) {
  std::unique_ptr<wxDialog> owned(window);
  return owned->ShowModal() == wxID_OK;
}

}  // namespace

wxDialog* CreateHistoryOptionsWindow(wxWindow* owner, HistoryOptionsDialog& model) {
  return new HistoryOptionsWindow(owner, model);
}
wxDialog* CreateHistoryAddWindow(wxWindow* owner, HistoryAddDialog& model) {
  return new HistoryAddWindow(owner, model);
}

bool WxTraceHistoryUi::RunHistoryOptions(HistoryOptionsDialog& dialog) {
  return RunModal(CreateHistoryOptionsWindow(owner_, dialog));
}
bool WxTraceHistoryUi::RunHistoryAdd(HistoryAddDialog& dialog) {
  return RunModal(CreateHistoryAddWindow(owner_, dialog));
}

}  // namespace qv::viewer
