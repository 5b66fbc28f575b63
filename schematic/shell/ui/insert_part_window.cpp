/*
 * Shows the Insert Part dialog as a view over an InsertPartModel, which holds the choice. The
 * list, button and name handlers pass the user's action to the model and then call ShowModel,
 * which writes the model's state back into the controls. While code fills the controls, updating_
 * is set, so that events raised by the filling are not taken for the user's. The dialog ends with
 * OK only when the model's Accept agrees; the caller then finds the result in the model.
 */
#include "schematic/shell/ui/insert_part_window.h"

#include <string>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/ui/wx_draw_target.h"
#include "common/ui/wx_text_limit.h"
#include "schematic/drawing/symbol_preview.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/user_part_dialogs.h"

namespace {

// Index i must mean the same field here, in kFieldLabels and in the texts array of ShowModel.
constexpr int kFieldIds[4] = {110, 111, 112, 113};
constexpr const char* kFieldLabels[4] = {"Name:", "Model link:", "Info:", "Source:"};
// Parallel to kKindLabels; ShowModel compares these ids with the model's KindButton() to set the
// radio buttons.
constexpr int kKindIds[4] = {kKindSymbol, kKindLibraryModel, kKindUserPart, kKindOther};
constexpr const char* kKindLabels[4] = {"Symbol", "Library model", "User part", "Other"};

wxString FromText(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

// The untyped owner must really be a wxWindow or null, as the cast checks nothing.
int RunInsertPartWindow(void* owner, InsertPartModel& model) {
  InsertPartWindow window(static_cast<wxWindow*>(owner), model);
  return window.ShowModal() == wxID_OK ? 1 : 0;
}

// The Open User Part dialog, whose list of files stands beside the drawn
// preview of the one selected (a native file dialog has no room for it).
std::string ChooseUserPartFile(void* owner) {
  // The dialog's own result is not looked at: the path starts empty and stays so unless the dialog
  // fills it in.
  std::string path;
  OpenUserPartDialog(owner, nullptr, nullptr, kUserPartOpenInsert, &path);
  return path;
}

}  // namespace

// Keeps the model by reference, so the model must outlive the window. The controls are built
// first, then the handlers bound, then the model's state shown.
InsertPartWindow::InsertPartWindow(wxWindow* owner, InsertPartModel& model)
    : wxDialog(owner, wxID_ANY, "Insert Part", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      model_(model) {
  SetName("INSERT_PART_DLG");
  const int gap = FromDIP(8);
  auto* top = new wxBoxSizer(wxHORIZONTAL);

  auto* lists = new wxBoxSizer(wxVERTICAL);
  lists->Add(new wxStaticText(this, wxID_ANY, "Part name:"), 0);
  name_ = new wxTextCtrl(this, kNameField, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(260, -1)));
  qv::LimitTextLength(name_, 79);
  lists->Add(name_, 0, wxEXPAND | wxBOTTOM, gap);
  lists->Add(new wxStaticText(this, wxID_ANY, "Common part symbols:"), 0);
  common_ = new wxListBox(this, kCommonList, wxDefaultPosition, FromDIP(wxSize(260, 220)));
  lists->Add(common_, 1, wxEXPAND | wxBOTTOM, gap);
  lists->Add(new wxStaticText(this, wxID_ANY, "Parts in use:"), 0);
  inUse_ = new wxListBox(this, kInUseList, wxDefaultPosition, FromDIP(wxSize(260, 120)));
  lists->Add(inUse_, 0, wxEXPAND);
  top->Add(lists, 0, wxEXPAND | wxALL, gap);

  auto* right = new wxBoxSizer(wxVERTICAL);
  preview_ = new wxPanel(this, kPreview, wxDefaultPosition, FromDIP(wxSize(300, 200)), wxBORDER_SUNKEN);
  // Tells the toolkit not to erase the background before OnPaintPreview draws, which would
  // flicker.
  preview_->SetBackgroundStyle(wxBG_STYLE_PAINT);
  right->Add(preview_, 0, wxEXPAND | wxBOTTOM, gap);
  auto* grid = new wxFlexGridSizer(2, FromDIP(4), gap);
  grid->AddGrowableCol(1);
  for (int i = 0; i < 4; ++i) {
    grid->Add(new wxStaticText(this, wxID_ANY, kFieldLabels[i]), 0, wxALIGN_CENTER_VERTICAL);
    // Read-only, as these show the model's choice and get their text from ShowModel.
    fields_[i] =
        new wxTextCtrl(this, kFieldIds[i], wxEmptyString, wxDefaultPosition, FromDIP(wxSize(240, -1)), wxTE_READONLY);
    grid->Add(fields_[i], 1, wxEXPAND);
  }
  right->Add(grid, 0, wxEXPAND | wxBOTTOM, gap);
  auto* kinds = new wxBoxSizer(wxHORIZONTAL);
  for (int i = 0; i < 4; ++i) {
    kinds_[i] =
        new wxRadioButton(this, kKindIds[i], kKindLabels[i], wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
    kinds_[i]->Disable();  // they show what was chosen; the buttons choose
    kinds->Add(kinds_[i], 0, wxRIGHT, gap);
  }
  right->Add(kinds, 0, wxBOTTOM, gap);

  const InsertPartSources& sources = model_.Sources();
  struct SourceButton {
    int id;
    const char* text;
    bool offered;
  };
  // A source that is not set in the model converts to false, and its button is greyed below.
  const SourceButton buttons[] = {
      {kPartSymbol, "Part Symbol", static_cast<bool>(sources.partSymbol)},
      {kDatabasePart, "Model Library Part", static_cast<bool>(sources.databaseModel)},
      {kHierarchyBlock, "Hierarchy Block", static_cast<bool>(sources.hierarchyBlock)},
      {kLogicSymbol, "Digital U Element", static_cast<bool>(sources.logicSymbol)},
      {kUserPart, "User Part", static_cast<bool>(sources.userPartFile)},
  };
  auto* sourceGrid = new wxGridSizer(2, FromDIP(4), gap);
  for (const SourceButton& b : buttons) {
    auto* button = new wxButton(this, b.id, b.text);
    button->Enable(b.offered);
    sourceGrid->Add(button, 0, wxEXPAND);
  }
  right->Add(sourceGrid, 0, wxEXPAND | wxBOTTOM, gap);
  auto* actions = new wxBoxSizer(wxHORIZONTAL);
  actions->AddStretchSpacer();
  auto* insert = new wxButton(this, wxID_OK, "Insert");
  // Enter in the name field inserts what was typed.
  insert->SetDefault();
  actions->Add(insert, 0, wxRIGHT, gap);
  actions->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);
  right->AddStretchSpacer();
  right->Add(actions, 0, wxEXPAND);
  top->Add(right, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, gap);
  SetSizerAndFit(top);

  common_->Bind(wxEVT_LISTBOX, &InsertPartWindow::OnCommon, this);
  common_->Bind(wxEVT_LISTBOX_DCLICK, &InsertPartWindow::OnCommon, this);
  common_->Bind(wxEVT_LEFT_UP, &InsertPartWindow::OnCommonClick, this);
  inUse_->Bind(wxEVT_LISTBOX, &InsertPartWindow::OnInUse, this);
  inUse_->Bind(wxEVT_LISTBOX_DCLICK, &InsertPartWindow::OnInUse, this);
  // Binds the whole id range 104 to 108, which holds the five source buttons. A new source button
  // needs an id inside this range and a case in OnButton, or a click on it does nothing.
  Bind(wxEVT_BUTTON, &InsertPartWindow::OnButton, this, kPartSymbol, kUserPart);
  Bind(wxEVT_BUTTON, &InsertPartWindow::OnInsert, this, wxID_OK);
  name_->Bind(wxEVT_TEXT, &InsertPartWindow::OnName, this);
  preview_->Bind(wxEVT_PAINT, &InsertPartWindow::OnPaintPreview, this);

  // The common rows are filled in once here, as ShowModel only moves their selection; the parts in
  // use are refilled on each ShowModel.
  updating_ = true;
  for (const std::string& row : model_.CommonRows()) common_->Append(FromText(row));
  updating_ = false;
  ShowModel();
  // A part offered again shows selected in "Parts in use"; the keys still
  // go to the name field, where typing a name picks a part.
  name_->SetFocus();
  CentreOnParent();
}

// Looks the id up in kFieldIds; an id that is not there gives an empty string.
wxString InsertPartWindow::Field(int id) const {
  for (int i = 0; i < 4; ++i)
    if (kFieldIds[i] == id) return fields_[i]->GetValue();
  return {};
}

void InsertPartWindow::ShowModel() {
  updating_ = true;
  inUse_->Clear();
  for (const std::string& row : model_.InUseRows()) inUse_->Append(FromText(row));
  // A row outside the list, such as -1, leaves the freshly filled list without a selection.
  if (model_.InUseRow() >= 0 && model_.InUseRow() < static_cast<int>(inUse_->GetCount()))
    inUse_->SetSelection(model_.InUseRow());
  if (model_.CommonRow() >= 0 && model_.CommonRow() < static_cast<int>(common_->GetCount())) {
    common_->SetSelection(model_.CommonRow());
  } else if (common_->GetSelection() != wxNOT_FOUND) {
    // This list is not refilled, so an old selection stays until it is cleared here.
    common_->SetSelection(wxNOT_FOUND);
  }
  // Written only when the text differs, so that the caret does not jump while the user types;
  // ChangeValue also sends no text event, which would lead back into OnName.
  if (name_->GetValue() != FromText(model_.TypedName())) name_->ChangeValue(FromText(model_.TypedName()));
  const InsertPartChoice& c = model_.Choice();
  const std::string* texts[4] = {&c.name, &c.modelLink, &c.info, &c.source};
  for (int i = 0; i < 4; ++i) fields_[i]->ChangeValue(FromText(*texts[i]));
  for (int i = 0; i < 4; ++i) kinds_[i]->SetValue(kKindIds[i] == model_.KindButton());
  updating_ = false;
  // The preview is drawn only in its paint handler, so a new choice has to ask for a repaint.
  preview_->Refresh();
}

void InsertPartWindow::OnCommon(wxCommandEvent& event) {
  // An event without a row, as when a selection is cleared, must not reach the model as an index.
  if (updating_ || event.GetSelection() == wxNOT_FOUND) return;
  model_.SelectCommon(event.GetSelection());
  ShowModel();
  // A double click selects the row first and then tries to accept it; if Accept refuses, the
  // dialog stays open with the row shown.
  if (event.GetEventType() == wxEVT_LISTBOX_DCLICK && model_.Accept()) EndModal(wxID_OK);
}

void InsertPartWindow::OnCommonClick(wxMouseEvent& event) {
  event.Skip();
  const int row = common_->HitTest(event.GetPosition());
  // After the list's own handling: a click on another row has changed the
  // selection by then, and only a click on the selected row is left here.
  CallAfter([this, row] {
    if (row == wxNOT_FOUND || row != common_->GetSelection()) return;
    // The typed name is compared before and after, so that a click which leaves it as it was does
    // not rebuild the lists and fields.
    const std::string typed = model_.TypedName();
    model_.ClickCommon(row);
    if (model_.TypedName() != typed) ShowModel();
  });
}

void InsertPartWindow::OnInUse(wxCommandEvent& event) {
  if (updating_ || event.GetSelection() == wxNOT_FOUND) return;
  model_.SelectInUse(event.GetSelection());
  ShowModel();
  // ShowModel has just cleared and refilled this list; the focus is set on it so that the arrow
  // keys go on from the selected row.
  inUse_->SetFocus();
  if (event.GetEventType() == wxEVT_LISTBOX_DCLICK && model_.Accept()) EndModal(wxID_OK);
}

void InsertPartWindow::OnButton(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kPartSymbol: model_.ChoosePartSymbol(this); break;
    case kDatabasePart: model_.ChooseDatabaseModel(this); break;
    case kHierarchyBlock: model_.ChooseHierarchyBlock(this); break;
    case kLogicSymbol: model_.ChooseLogicSymbol(this); break;
    case kUserPart: model_.ChooseUserPart(this); break;
    default: return;
  }
  ShowModel();
  // With the focus on Insert, the next Enter or Space accepts the part just brought in.
  if (wxWindow* insert = FindWindow(wxID_OK)) insert->SetFocus();
}

// Runs on each change of the text: the model gets the full name, and ShowModel brings the lists,
// fields and preview in line with it.
void InsertPartWindow::OnName(wxCommandEvent&) {
  if (updating_) return;
  model_.EditName(name_->GetValue().utf8_string());
  ShowModel();
}

// The event is not skipped, so after a refusal wxDialog's own OK handling does not close the
// window.
void InsertPartWindow::OnInsert(wxCommandEvent&) {
  if (model_.Accept()) EndModal(wxID_OK);
}

void InsertPartWindow::OnPaintPreview(wxPaintEvent&) {
  // A paint handler has to create a wxPaintDC, even to draw nothing, or the toolkit may keep
  // sending paint events.
  wxPaintDC dc(preview_);
  const wxSize size = preview_->GetClientSize();
  qv::WxDrawTarget target(dc, {qv::DeviceKind::Screen, false, true});
  PaintSymbolPreview(&target, size.x, size.y, 0);
}

void InstallInsertPartWindow() {
  SetInsertPartRunner(RunInsertPartWindow);
  SetUserPartFileChooser(ChooseUserPartFile);
}
