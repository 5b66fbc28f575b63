/*
 * Lets the user pick a model through lists, a name search and a preview. The controls hold no
 * selection of their own: a handler passes the user's action to the selection functions, which
 * work on the session's gModelSelection, and ShowState then copies that state back into the
 * controls. While it does so, updating_ keeps the handlers from taking the program's changes for
 * the user's. RunDialog is the entry, installed as the runner for model selection.
 */
#include "schematic/drawing/ui/database_select_dialog.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "common/ui/wx_draw_target.h"
#include "common/ui/wx_text_limit.h"
#include "schematic/drawing/symbol_preview.h"
#include "schematic/model/schematic_state.h"
#include "schematic/simulation/database_part_selection.h"

namespace qv::schematic {

namespace {

// Expects UTF-8; wxWidgets gives an empty string for bytes that are not valid UTF-8, so such a
// text shows as blank.
wxString FromText(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

wxTextCtrl* InfoField(wxWindow* parent) {
  return new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
}

// The constructor only builds empty controls, so the selection is initialised before ShowState
// reads it. The preview is freed once the modal loop has ended, when no more painting needs it.
// Any answer other than OK counts as a cancel.
int RunDialog(void* owner) {
  DatabaseSelectDialog dialog(static_cast<wxWindow*>(owner));
  InitModelSelectDialog();
  dialog.ShowState();
  const int answer = dialog.ShowModal();
  ClearSymbolPreview();
  return answer == wxID_OK ? 1 : 0;
}

}  // namespace

void InstallDatabaseSelectDialog() { SetModelSelectDialogRunner(RunDialog); }

DatabaseSelectDialog::DatabaseSelectDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Select Quorvane Model Libraries Part", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  auto* lists = new wxBoxSizer(wxVERTICAL);
  lists->Add(new wxStaticText(this, wxID_ANY, "Categories:"), 0, wxTOP, 4);
  categories_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(220, 90)));
  lists->Add(categories_, 0, wxEXPAND);
  lists->Add(new wxStaticText(this, wxID_ANY, "Libraries in category:"), 0, wxTOP, 4);
  libraries_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(220, 90)));
  lists->Add(libraries_, 0, wxEXPAND);
  lists->Add(new wxStaticText(this, wxID_ANY, "Library models:"), 0, wxTOP, 4);
  models_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(220, 200)));
  lists->Add(models_, 1, wxEXPAND);
  top->Add(lists, 0, wxEXPAND | wxALL, 8);

  auto* right = new wxBoxSizer(wxVERTICAL);
  auto* find = new wxBoxSizer(wxHORIZONTAL);
  find->Add(new wxStaticText(this, wxID_ANY, "Model:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  model_ = new wxTextCtrl(this, wxID_ANY);
  qv::LimitTextLength(model_, 63);
  find->Add(model_, 1, wxRIGHT, 4);
  auto* findButton = new wxButton(this, wxID_ANY, "Find");
  auto* exactButton = new wxButton(this, wxID_ANY, "Find Exact");
  findNext_ = new wxButton(this, wxID_ANY, "Find Next");
  // Stays off until a search has succeeded; Find enables it.
  findNext_->Disable();
  find->Add(findButton, 0, wxRIGHT, 2);
  find->Add(exactButton, 0, wxRIGHT, 2);
  find->Add(findNext_, 0);
  right->Add(find, 0, wxEXPAND | wxBOTTOM, 6);
  preview_ = new wxPanel(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(320, 200)), wxBORDER_SUNKEN);
  // Tells wxWidgets that the paint handler covers the whole background, so it is not erased first
  // and does not flicker. PaintSymbolPreview clears the area to white.
  preview_->SetBackgroundStyle(wxBG_STYLE_PAINT);
  right->Add(preview_, 1, wxEXPAND | wxBOTTOM, 6);
  auto* info = new wxFlexGridSizer(2, 4, 6);
  info->AddGrowableCol(1);
  // Takes the member pointer by reference and sets it, since the fields exist only once their row
  // is built. Each call fills the two cells of one grid row, of which the second grows with the
  // dialog.
  const auto row = [&](const char* label, wxTextCtrl*& field) {
    info->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    field = InfoField(this);
    info->Add(field, 1, wxEXPAND);
  };
  row("Library:", library_);
  row("Part #:", part_);
  row("Class:", class_);
  row("Description:", description_);
  row("SPICE device type:", device_);
  row("Symbol:", symbol_);
  right->Add(info, 0, wxEXPAND);
  auto* buttons = new wxStdDialogButtonSizer;
  buttons->AddButton(new wxButton(this, wxID_OK, "OK"));
  buttons->AddButton(new wxButton(this, wxID_CANCEL, "Cancel"));
  buttons->Realize();
  right->Add(buttons, 0, wxALIGN_RIGHT | wxTOP, 8);
  top->Add(right, 1, wxEXPAND | wxALL, 8);
  SetSizerAndFit(top);

  categories_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) {
    if (updating_) return;
    OnModelCategorySelected(e.GetSelection());
    ShowState();
  });
  libraries_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) {
    if (updating_) return;
    OnModelLibrarySelected(e.GetSelection());
    ShowState();
  });
  models_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) {
    if (updating_) return;
    TakeSelectedModelRow(e.GetSelection());
    ShowState();
  });
  // The row is taken again here, so the state matches the row double-clicked before the dialog
  // closes with OK.
  models_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& e) {
    TakeSelectedModelRow(e.GetSelection());
    ShowState();
    EndModal(wxID_OK);
  });
  // Typing moves only the highlight in the model list. The lists are not refilled for each key,
  // and the information and preview stay as they are until the next ShowState.
  model_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    if (updating_) return;
    OnModelNameEdited(model_->GetValue().ToStdString(wxConvUTF8));
    updating_ = true;
    // A row outside the list, such as -1, leaves the present highlight where it is.
    if (Session().gModelSelection.modelRow >= 0 && Session().gModelSelection.modelRow < static_cast<int>(models_->GetCount()))
      models_->SetSelection(Session().gModelSelection.modelRow);
    updating_ = false;
  });
  findButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Find(0); });
  exactButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Find(1); });
  findNext_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Find(-1); });
  preview_->Bind(wxEVT_PAINT, &DatabaseSelectDialog::OnPaintPreview, this);
  // The preview state is shared with other dialogs, so it starts blank here until ShowInfo sets a
  // symbol.
  ResetSymbolPreview();
}

DatabaseSelectDialog::~DatabaseSelectDialog() = default;

// mode is 0 for Find, 1 for Find Exact and -1 for Find Next. When nothing is found the controls
// stay unchanged. After a hit the focus goes to OK, so that Enter accepts the model.
void DatabaseSelectDialog::Find(int mode) {
  wxBusyCursor busy;
  if (FindModelByName(model_->GetValue().ToStdString(wxConvUTF8), mode)) {
    findNext_->Enable();
    ShowState();
    FindWindow(wxID_OK)->SetFocus();
  }
}

void DatabaseSelectDialog::ShowState() {
  const ModelSelectionState& s = Session().gModelSelection;
  updating_ = true;
  categories_->Clear();
  for (const ModelCategoryEntry& c : s.categories) categories_->Append(FromText(c.description));
  // The row is checked against the entries just appended; one out of range leaves the list without
  // a selection.
  if (s.categoryRow >= 0 && s.categoryRow < static_cast<int>(s.categories.size())) categories_->SetSelection(s.categoryRow);
  libraries_->Clear();
  for (const ModelCategoryEntry& l : s.libraries) libraries_->Append(FromText(l.description));
  if (s.libraryRow >= 0 && s.libraryRow < static_cast<int>(s.libraries.size())) libraries_->SetSelection(s.libraryRow);
  FillModels();
  // ChangeValue sends no text event, unlike SetValue. Comparing first leaves the caret in place
  // when the text is already right.
  if (model_->GetValue() != FromText(s.modelName)) model_->ChangeValue(FromText(s.modelName));
  updating_ = false;
  ShowInfo();
}

// Replaces the rows in one call. The list is unsorted, so a list row is also the index into
// modelRows, and the selected row is scrolled into view.
void DatabaseSelectDialog::FillModels() {
  const ModelSelectionState& s = Session().gModelSelection;
  wxArrayString rows;
  for (const std::string& r : s.modelRows) rows.Add(FromText(r));
  models_->Set(rows);
  if (s.modelRow >= 0 && s.modelRow < static_cast<int>(s.modelRows.size())) {
    models_->SetSelection(s.modelRow);
    models_->EnsureVisible(s.modelRow);
  }
}

void DatabaseSelectDialog::ShowInfo() {
  const ModelSelectionState& s = Session().gModelSelection;
  library_->ChangeValue(FromText(s.libraryName));
  part_->ChangeValue(FromText(s.partNumber));
  class_->ChangeValue(FromText(s.classText));
  description_->ChangeValue(FromText(s.description));
  device_->ChangeValue(FromText(s.deviceText));
  symbol_->ChangeValue(FromText(s.symbolName));
  // The preview takes its own copy, and a null symbol blanks it. Refresh only requests a paint, so
  // the copy must be set by the time OnPaintPreview runs.
  SetSymbolPreview(s.symbol);
  preview_->Refresh();
}

// The client size is read at each paint, so the symbol is scaled to the panel's present size. The
// final 0 leaves out the region box, axes and grid dots.
void DatabaseSelectDialog::OnPaintPreview(wxPaintEvent&) {
  wxPaintDC dc(preview_);
  const wxSize size = preview_->GetClientSize();
  qv::WxDrawTarget target(dc, {qv::DeviceKind::Screen, false, true});
  PaintSymbolPreview(&target, size.x, size.y, 0);
}

}  // namespace qv::schematic
