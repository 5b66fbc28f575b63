#include "docbrowser/ui/browser_dialogs.h"

#include <ctime>

#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/ui/wx_text_limit.h"
#include "docbrowser/browser_document.h"
#include "docbrowser/date_time_choices.h"
#include "docbrowser/measure_units.h"
#include "docbrowser/tab_stop_list.h"

namespace qv::docbrowser {

void PutMeasurement(wxTextCtrl* field, int twips) {
  std::string text;
  if (MeasurementFieldText(twips, text)) field->ChangeValue(wxString::FromUTF8(text));
}

bool GetMeasurement(wxTextCtrl* field, int& twips, int minimum, int maximum, bool validateUnset) {
  MeasurementFieldResult r = ReadMeasurementField(field->GetValue().ToStdString(wxConvUTF8));
  bool ok = r.ok && (r.twips == kUnsetMeasurement && !validateUnset ? true
                                                                     : ValidateMeasurement(r.twips, minimum, maximum));
  if (!ok) {
    field->SetFocus();
    field->SelectAll();
    return false;
  }
  twips = r.twips;
  return true;
}

std::optional<int> RunNewDocumentDialog(wxWindow* parent) {
  wxArrayString entries;
  for (const char* e : kNewDocumentEntries) entries.Add(e);
  wxSingleChoiceDialog dialog(parent, "New document type:", "New", entries);
  dialog.SetSelection(0);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return dialog.GetSelection();
}

std::optional<std::string> RunDateTimeDialog(wxWindow* parent) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  wxArrayString entries;
  for (const std::string& s : DateTimeChoices(local)) entries.Add(wxString::FromUTF8(s));
  wxSingleChoiceDialog dialog(parent, "Available formats:", "Date and Time", entries);
  dialog.SetSelection(0);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return dialog.GetStringSelection().ToStdString(wxConvUTF8);
}

namespace {

wxTextCtrl* AddField(wxWindow* parent, wxFlexGridSizer* grid, int id, const wxString& label) {
  grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
  auto* field = new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxSize(120, -1));
  qv::LimitTextLength(field, 63);
  grid->Add(field, 0, wxEXPAND);
  return field;
}

class ParagraphDialog : public wxDialog {
 public:
  ParagraphDialog(wxWindow* parent, const ParagraphSelection& current, int wrapMode)
      : wxDialog(parent, wxID_ANY, "Paragraph") {
    auto* grid = new wxFlexGridSizer(2, 8, 8);
    left_ = AddField(this, grid, kIdParaLeft, "&Left:");
    right_ = AddField(this, grid, kIdParaRight, "&Right:");
    first_ = AddField(this, grid, kIdParaFirst, "&First Line:");
    auto* alignLabel = new wxStaticText(this, kIdParaAlignLabel, "&Alignment:");
    grid->Add(alignLabel, 0, wxALIGN_CENTER_VERTICAL);
    wxArrayString aligns;
    aligns.Add("Left");
    aligns.Add("Right");
    aligns.Add("Center");
    align_ = new wxComboBox(this, kIdParaAlign, wxEmptyString, wxDefaultPosition, wxDefaultSize, aligns,
                            wxCB_READONLY);
    grid->Add(align_, 0, wxEXPAND);
    ParagraphFields f = ParagraphFieldsFrom(current);
    PutMeasurement(left_, f.left);
    PutMeasurement(right_, f.right);
    PutMeasurement(first_, f.firstLine);
    if (f.alignEntry >= 0) align_->SetSelection(f.alignEntry);
    if (wrapMode == 0) {
      align_->Disable();
      alignLabel->Disable();
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL | wxEXPAND, 12);
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, &ParagraphDialog::OnOk, this, wxID_OK);
  }

  ParagraphSelection change;

 private:
  void OnOk(wxCommandEvent&) {
    ParagraphFields f;
    if (!GetMeasurement(left_, f.left, -kIndentLimit, kIndentLimit, false)) return;
    if (!GetMeasurement(right_, f.right, -kIndentLimit, kIndentLimit, false)) return;
    if (!GetMeasurement(first_, f.firstLine, -kIndentLimit, kIndentLimit, false)) return;
    f.alignEntry = align_->IsEnabled() ? align_->GetSelection() : -1;
    change = ParagraphChangeFrom(f);
    EndModal(wxID_OK);
  }

  wxTextCtrl* left_;
  wxTextCtrl* right_;
  wxTextCtrl* first_;
  wxComboBox* align_;
};

class TabStopsDialog : public wxDialog {
 public:
  TabStopsDialog(wxWindow* parent, const std::vector<int>& current)
      : wxDialog(parent, wxID_ANY, "Tabs"), tabs_(current) {
    combo_ = new wxComboBox(this, kIdTabCombo, wxEmptyString, wxDefaultPosition, wxSize(160, -1), 0, nullptr,
                            wxCB_SIMPLE | wxTE_PROCESS_ENTER);
    set_ = new wxButton(this, kIdTabSet, "&Set");
    clear_ = new wxButton(this, kIdTabClear, "Clea&r");
    clearAll_ = new wxButton(this, kIdTabClearAll, "Clear &All");
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(set_, 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(clear_, 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(clearAll_, 0, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, "&Tab stop position:"), 0, wxBOTTOM, 4);
    column->Add(combo_, 1, wxEXPAND);
    row->Add(column, 1, wxEXPAND | wxRIGHT, 8);
    row->Add(buttons, 0);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(row, 1, wxALL | wxEXPAND, 12);
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
    SetSizerAndFit(top);
    Refill();
    Bind(wxEVT_BUTTON, &TabStopsDialog::OnSet, this, kIdTabSet);
    Bind(wxEVT_BUTTON, &TabStopsDialog::OnClear, this, kIdTabClear);
    Bind(wxEVT_BUTTON, &TabStopsDialog::OnClearAll, this, kIdTabClearAll);
    Bind(wxEVT_BUTTON, &TabStopsDialog::OnOk, this, wxID_OK);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateButtons(); }, kIdTabCombo);
  }

  const std::vector<int>& stops() const { return tabs_.stops(); }

 private:
  std::string EditText() const { return combo_->GetValue().ToStdString(wxConvUTF8); }

  void Refill() {
    combo_->Clear();
    for (const std::string& t : tabs_.Texts()) combo_->Append(wxString::FromUTF8(t));
    UpdateButtons();
  }

  void AfterButton() {
    combo_->SetFocus();
    combo_->SelectAll();
    UpdateButtons();
  }

  void UpdateButtons() {
    bool hasText = !combo_->GetValue().empty();
    set_->Enable(hasText);
    clear_->Enable(hasText);
    clearAll_->Enable(!tabs_.stops().empty());
    if (wxWindow* ok = FindWindow(wxID_OK)) {
      if (hasText) set_->SetDefault();
      else if (auto* b = dynamic_cast<wxButton*>(ok)) b->SetDefault();
    }
  }

  bool SetPending() {
    TabEditResult r = tabs_.Set(EditText());
    if (r == TabEditResult::kTooMany) combo_->SetValue(wxEmptyString);
    if (r == TabEditResult::kInvalid || r == TabEditResult::kTooMany) return false;
    Refill();
    return true;
  }

  void OnSet(wxCommandEvent&) {
    SetPending();
    AfterButton();
  }
  void OnClear(wxCommandEvent&) {
    int selected = combo_->GetSelection();
    if (selected != wxNOT_FOUND && combo_->GetString(selected) != combo_->GetValue()) selected = wxNOT_FOUND;
    tabs_.Clear(selected, EditText());
    Refill();
    AfterButton();
  }
  void OnClearAll(wxCommandEvent&) {
    tabs_.ClearAll();
    Refill();
    AfterButton();
  }
  void OnOk(wxCommandEvent&) {
    if (!EditText().empty() && !SetPending()) {
      AfterButton();
      return;
    }
    EndModal(wxID_OK);
  }

  TabStopList tabs_;
  wxComboBox* combo_;
  wxButton* set_;
  wxButton* clear_;
  wxButton* clearAll_;
};

class PageMarginsDialog : public wxDialog {
 public:
  PageMarginsDialog(wxWindow* parent, const Rect32& current) : wxDialog(parent, wxID_ANY, "Page Setup") {
    auto* grid = new wxFlexGridSizer(2, 8, 8);
    top_ = AddField(this, grid, kIdMarginTop, "&Top:");
    bottom_ = AddField(this, grid, kIdMarginBottom, "&Bottom:");
    left_ = AddField(this, grid, kIdMarginLeft, "&Left:");
    right_ = AddField(this, grid, kIdMarginRight, "&Right:");
    PutMeasurement(top_, current.top);
    PutMeasurement(bottom_, current.bottom);
    PutMeasurement(left_, current.left);
    PutMeasurement(right_, current.right);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Margins"), 0, wxLEFT | wxTOP, 12);
    top->Add(grid, 0, wxALL | wxEXPAND, 12);
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, &PageMarginsDialog::OnOk, this, wxID_OK);
  }

  Rect32 margins;

 private:
  void OnOk(wxCommandEvent&) {
    Rect32 m;
    if (!GetMeasurement(top_, m.top, -kIndentLimit, kIndentLimit, true)) return;
    if (!GetMeasurement(right_, m.right, -kIndentLimit, kIndentLimit, true)) return;
    if (!GetMeasurement(left_, m.left, -kIndentLimit, kIndentLimit, true)) return;
    if (!GetMeasurement(bottom_, m.bottom, -kIndentLimit, kIndentLimit, true)) return;
    margins = m;
    EndModal(wxID_OK);
  }

  wxTextCtrl* top_;
  wxTextCtrl* bottom_;
  wxTextCtrl* left_;
  wxTextCtrl* right_;
};

}  // namespace

std::optional<ParagraphSelection> RunParagraphDialog(wxWindow* parent, const ParagraphSelection& current,
                                                     int wrapMode) {
  ParagraphDialog dialog(parent, current, wrapMode);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return dialog.change;
}

std::optional<std::vector<int>> RunTabStopsDialog(wxWindow* parent, const std::vector<int>& current) {
  TabStopsDialog dialog(parent, current);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return dialog.stops();
}

std::optional<Rect32> RunPageMarginsDialog(wxWindow* parent, const Rect32& current) {
  PageMarginsDialog dialog(parent, current);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return dialog.margins;
}

}  // namespace qv::docbrowser
