/*
 * Shows the modal symbol picker and keeps it in step with a SelectSymbolModel. The model holds the
 * libraries, rows, name and description; user actions go to it first, and the controls are then
 * refreshed from its answers, by ShowModel when the whole window may have changed. The typed name
 * travels the other way only when the dialog is accepted, by OK or by a double click on a symbol.
 * The preview is painted from state outside this window, so handlers just ask for a repaint. The
 * install function at the end registers the runner that opens the window.
 */
#include "schematic/shell/ui/select_symbol_window.h"

#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/ui/wx_draw_target.h"
#include "common/ui/wx_text_limit.h"
#include "schematic/drawing/symbol_preview.h"
#include "schematic/model/library_file_dialogs.h"

namespace {

wxString FromText(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

// The owner travels as void*, so it must be a wxWindow pointer. The result is 1 for OK and 0 for
// any other way out; the choice itself is left in the model.
int RunSelectSymbolWindow(void* owner, const char* caption, SelectSymbolModel& model) {
  SelectSymbolWindow window(static_cast<wxWindow*>(owner), caption, model);
  return window.ShowModal() == wxID_OK ? 1 : 0;
}

}  // namespace

SelectSymbolWindow::SelectSymbolWindow(wxWindow* owner, const char* caption, SelectSymbolModel& model)
    : wxDialog(owner, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE), model_(model) {
  SetName("SELECT_SYMBOL_DLG");
  const int gap = FromDIP(8);
  auto* top = new wxBoxSizer(wxHORIZONTAL);

  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(new wxStaticText(this, wxID_ANY, "Symbol libraries:"), 0);
  libraries_ = new wxListBox(this, kLibraryList, wxDefaultPosition, FromDIP(wxSize(200, 160)));
  left->Add(libraries_, 0, wxEXPAND | wxBOTTOM, gap);
  left->Add(new wxButton(this, kBrowse, "Browse..."), 0, wxBOTTOM, gap);
  path_ = new wxTextCtrl(this, kLibraryPath, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(200, -1)), wxTE_READONLY);
  left->Add(path_, 0, wxEXPAND | wxBOTTOM, gap);
  left->Add(new wxStaticText(this, wxID_ANY, "Find:"), 0);
  find_ = new wxTextCtrl(this, kFindText, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(200, -1)));
  // Find text and name each take at most 79 characters.
  qv::LimitTextLength(find_, 79);
  left->Add(find_, 0, wxEXPAND | wxBOTTOM, gap);
  exact_ = new wxCheckBox(this, kExactMatch, "Exact match");
  namesOnly_ = new wxCheckBox(this, kNamesOnly, "Names only");
  left->Add(exact_, 0, wxBOTTOM, gap / 2);
  left->Add(namesOnly_, 0, wxBOTTOM, gap);
  auto* finds = new wxBoxSizer(wxHORIZONTAL);
  finds->Add(new wxButton(this, kFind, "Find"), 0, wxRIGHT, gap);
  finds->Add(new wxButton(this, kFindNext, "Find Next"), 0);
  left->Add(finds, 0);
  top->Add(left, 0, wxEXPAND | wxALL, gap);

  auto* middle = new wxBoxSizer(wxVERTICAL);
  symbolsLabel_ = new wxStaticText(this, wxID_ANY, "Symbols in library (0):");
  middle->Add(symbolsLabel_, 0);
  symbols_ = new wxListBox(this, kSymbolList, wxDefaultPosition, FromDIP(wxSize(260, 320)));
  middle->Add(symbols_, 1, wxEXPAND);
  top->Add(middle, 0, wxEXPAND | wxTOP | wxBOTTOM, gap);

  auto* right = new wxBoxSizer(wxVERTICAL);
  preview_ = new wxPanel(this, kPreview, wxDefaultPosition, FromDIP(wxSize(240, 180)), wxBORDER_SUNKEN);
  // With this style the background is not erased before painting, which avoids flicker; it also
  // means the paint handler has to cover the whole panel itself.
  preview_->SetBackgroundStyle(wxBG_STYLE_PAINT);
  right->Add(preview_, 0, wxEXPAND | wxBOTTOM, gap);
  right->Add(new wxStaticText(this, wxID_ANY, "Name:"), 0);
  name_ = new wxTextCtrl(this, kNameField, wxEmptyString);
  qv::LimitTextLength(name_, 79);
  right->Add(name_, 0, wxEXPAND | wxBOTTOM, gap);
  right->Add(new wxStaticText(this, wxID_ANY, "Description:"), 0);
  description_ = new wxTextCtrl(this, kDescription, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
  right->Add(description_, 0, wxEXPAND | wxBOTTOM, gap);
  right->AddStretchSpacer();
  auto* actions = new wxBoxSizer(wxHORIZONTAL);
  actions->AddStretchSpacer();
  actions->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, gap);
  actions->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);
  right->Add(actions, 0, wxEXPAND);
  top->Add(right, 1, wxEXPAND | wxALL, gap);
  SetSizerAndFit(top);

  libraries_->Bind(wxEVT_LISTBOX, &SelectSymbolWindow::OnLibrary, this);
  symbols_->Bind(wxEVT_LISTBOX, &SelectSymbolWindow::OnSymbol, this);
  // Single and double clicks share one handler, which tells them apart by the event type.
  symbols_->Bind(wxEVT_LISTBOX_DCLICK, &SelectSymbolWindow::OnSymbol, this);
  Bind(wxEVT_BUTTON, &SelectSymbolWindow::OnBrowse, this, kBrowse);
  // Find and Find Next share a handler too; there the button's id makes the difference.
  Bind(wxEVT_BUTTON, &SelectSymbolWindow::OnFind, this, kFind);
  Bind(wxEVT_BUTTON, &SelectSymbolWindow::OnFind, this, kFindNext);
  Bind(wxEVT_BUTTON, &SelectSymbolWindow::OnOk, this, wxID_OK);
  find_->Bind(wxEVT_TEXT, &SelectSymbolWindow::OnFindText, this);
  preview_->Bind(wxEVT_PAINT, &SelectSymbolWindow::OnPaintPreview, this);

  // The libraries are listed once, here. ShowModel later moves only the highlight, so a row of
  // this list has to keep meaning the same library to the model.
  for (const std::string& library : model_.Libraries()) libraries_->Append(FromText(library));
  ShowModel();
  find_->SetFocus();
  CentreOnParent();
}

// Copies the model's whole state into the controls. Called once at the start and after steps that
// can change the library or its symbols.
void SelectSymbolWindow::ShowModel() {
  // While this is set, the list and find text handlers return at once, so filling the controls
  // cannot be taken for a user's choice.
  updating_ = true;
  // A row outside the list means no highlight: with three libraries, rows 0 to 2 are selected,
  // while -1 or 3 clears the selection.
  if (model_.LibraryRow() >= 0 && model_.LibraryRow() < static_cast<int>(libraries_->GetCount()))
    libraries_->SetSelection(model_.LibraryRow());
  else if (libraries_->GetSelection() != wxNOT_FOUND)
    libraries_->SetSelection(wxNOT_FOUND);
  // ChangeValue, unlike SetValue, sends no text event.
  path_->ChangeValue(FromText(model_.LibraryPath()));
  symbolsLabel_->SetLabel(FromText(model_.SymbolsLabel()));
  // Clearing also drops the old selection, so a model row out of range leaves the symbol list
  // without a highlight.
  symbols_->Clear();
  for (const std::string& row : model_.SymbolRows()) symbols_->Append(FromText(row));
  if (model_.SymbolRow() >= 0 && model_.SymbolRow() < static_cast<int>(symbols_->GetCount()))
    symbols_->SetSelection(model_.SymbolRow());
  name_->ChangeValue(FromText(model_.Name()));
  description_->ChangeValue(FromText(model_.Description()));
  updating_ = false;
  preview_->Refresh();
}

void SelectSymbolWindow::OnLibrary(wxCommandEvent& event) {
  // A list box can also report that its selection went away; that row number must not reach the
  // model.
  if (updating_ || event.GetSelection() == wxNOT_FOUND) return;
  model_.SelectLibrary(event.GetSelection());
  ShowModel();
}

// Refreshes only what depends on the symbol. ShowModel would clear and refill the very list that
// is being clicked.
void SelectSymbolWindow::OnSymbol(wxCommandEvent& event) {
  if (updating_ || event.GetSelection() == wxNOT_FOUND) return;
  model_.SelectSymbol(event.GetSelection());
  name_->ChangeValue(FromText(model_.Name()));
  description_->ChangeValue(FromText(model_.Description()));
  preview_->Refresh();
  // A double click picks the row and accepts it in one go, ending as OnOk does.
  if (event.GetEventType() == wxEVT_LISTBOX_DCLICK) {
    model_.SetName(name_->GetValue().utf8_string());
    EndModal(wxID_OK);
  }
}

void SelectSymbolWindow::OnBrowse(wxCommandEvent&) {
  // When the library dialog reports no choice, the model and the window stay as they were.
  if (!SelectSymbolLibraryDialog(this)) return;
  model_.UseCurrentLibrary();
  ShowModel();
}

void SelectSymbolWindow::OnFind(wxCommandEvent& event) {
  // The check boxes have no handlers of their own, so their state has to be copied before each
  // search; the model would otherwise search with the old options.
  model_.exactMatch = exact_->GetValue();
  model_.namesOnly = namesOnly_->GetValue();
  model_.Find(find_->GetValue().utf8_string(), event.GetId() == kFindNext);
  ShowModel();
}

// Follows the typing: the model gets each new text, and the list highlight moves to the row it
// then names. With no valid row the earlier highlight stays.
void SelectSymbolWindow::OnFindText(wxCommandEvent&) {
  if (updating_) return;
  model_.EditFindText(find_->GetValue().utf8_string());
  updating_ = true;
  if (model_.SymbolRow() >= 0 && model_.SymbolRow() < static_cast<int>(symbols_->GetCount()))
    symbols_->SetSelection(model_.SymbolRow());
  updating_ = false;
}

void SelectSymbolWindow::OnOk(wxCommandEvent&) {
  // The name field can be edited freely, so its text is stored before the dialog ends; the model
  // then holds it when ShowModal returns.
  model_.SetName(name_->GetValue().utf8_string());
  EndModal(wxID_OK);
}

void SelectSymbolWindow::OnPaintPreview(wxPaintEvent&) {
  wxPaintDC dc(preview_);
  const wxSize size = preview_->GetClientSize();
  qv::WxDrawTarget target(dc, {qv::DeviceKind::Screen, false, true});
  // No symbol is passed along, only the panel's current size, so a repaint shows whatever is
  // current for the preview at that moment.
  PaintSymbolPreview(&target, size.x, size.y, 0);
}

void InstallSelectSymbolWindow() { SetSelectSymbolRunner(RunSelectSymbolWindow); }
