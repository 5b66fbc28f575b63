/*
 * Supplies the windows behind the symbol library commands and registers them as runners. A file
 * request is turned into a toolkit file dialog and its answer into a FileDialogResult. The save
 * dialog keeps its values in its controls: State reads them out, ShowState puts them back, and the
 * browse handlers pass a copy between the two. The caller's state is replaced only when the dialog
 * ends with OK.
 */
#include "common/ui/wx_text_limit.h"
#include "schematic/drawing/ui/symbol_library_dialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

namespace {

// File systems here tell case apart; libraries copied from Windows are
// often named in capitals, so each pattern is offered in both cases.
wxString BothCases(const std::string& patterns) {
  // For example, "*.sym" becomes "*.sym;*.SYM". A pattern without lower-case letters equals its
  // upper form and is listed once.
  wxString lower(patterns);
  wxString upper = lower.Upper();
  if (upper == lower || lower == "*.*") return lower;
  return lower + ";" + upper;
}

}  // namespace

FileDialogResult ShowWxFileDialog(void* owner, const FileDialogRequest& request) {
  wxString wildcard;
  // The toolkit expects label and pattern pairs joined by bars, so a separator goes before each
  // filter except the first.
  for (const FileDialogFilter& f : request.filters) {
    if (!wildcard.empty()) wildcard += "|";
    wildcard += wxString(f.label) + "|" + BothCases(f.patterns);
  }
  wxFileName start(wxString(request.initialPath));
  wxString folder = start.GetPath();
  wxString file = start.GetFullName();
  // Splitting a path treats its last part as a file name: "/a/lib" gives folder "/a" and file
  // "lib". When the whole path is an existing folder, the dialog must open inside it with no file
  // name proposed.
  if (!request.initialPath.empty() && wxFileName::DirExists(wxString(request.initialPath))) {
    folder = wxString(request.initialPath);
    file.clear();
  }
  // A library that does not exist yet may be named: that needs the dialog
  // that takes new names (no overwrite question: a library is added to).
  long style = request.fileMustExist ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST) : wxFD_SAVE;
  wxFileDialog dialog(static_cast<wxWindow*>(owner), wxString(request.title), folder, file, wildcard, style);
  FileDialogResult result;
  // On Cancel the result goes back as constructed, with neither outcome nor path set here.
  if (dialog.ShowModal() != wxID_OK) return result;
  result.outcome = FileDialogResult::kChosen;
  result.path = dialog.GetPath().utf8_string();
  return result;
}

// The controls must all exist before ShowState runs, since it writes through path_, model_ and
// link_. The window tree owns them, so the class deletes nothing.
SymbolSaveDlg::SymbolSaveDlg(wxWindow* parent, const SymbolSaveDialogState& state)
    : wxDialog(parent, wxID_ANY, "Save Symbol") {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* fileBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "Symbol File");
  path_ = new wxTextCtrl(fileBox->GetStaticBox(), kSymbolSavePathEdit, wxEmptyString, wxDefaultPosition,
                         wxSize(420, -1));
  qv::LimitTextLength(path_, 256);
  fileBox->Add(path_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
  fileBox->Add(new wxButton(fileBox->GetStaticBox(), kSymbolSavePathBrowse, "Browse"), 0, wxALL, 4);
  top->Add(fileBox, 0, wxEXPAND | wxALL, 8);

  auto* modelBox = new wxStaticBoxSizer(wxVERTICAL, this, "Simulation Model Option");
  auto* modelRow = new wxBoxSizer(wxHORIZONTAL);
  model_ = new wxTextCtrl(modelBox->GetStaticBox(), kSymbolSaveModelEdit, wxEmptyString, wxDefaultPosition,
                          wxSize(420, -1));
  qv::LimitTextLength(model_, 256);
  modelRow->Add(model_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
  modelRow->Add(new wxButton(modelBox->GetStaticBox(), kSymbolSaveModelBrowse, "Browse"), 0, wxALL, 4);
  modelBox->Add(modelRow, 0, wxEXPAND);
  link_ = new wxCheckBox(modelBox->GetStaticBox(), kSymbolSaveLinkBox, "Save simulation model library file link");
  modelBox->Add(link_, 0, wxALL, 4);
  top->Add(modelBox, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

  auto* buttons = new wxStdDialogButtonSizer();
  buttons->AddButton(new wxButton(this, wxID_OK, "Save"));
  buttons->AddButton(new wxButton(this, wxID_CANCEL, "Cancel"));
  buttons->Realize();
  top->Add(buttons, 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(top);

  // Each handler is bound to one button id; OK and Cancel are left to the dialog's own handling,
  // which ends the modal loop.
  Bind(wxEVT_BUTTON, &SymbolSaveDlg::OnBrowseLibrary, this, kSymbolSavePathBrowse);
  Bind(wxEVT_BUTTON, &SymbolSaveDlg::OnBrowseModel, this, kSymbolSaveModelBrowse);
  ShowState(state);
  path_->SetFocus();
}

SymbolSaveDialogState SymbolSaveDlg::State() const {
  SymbolSaveDialogState state;
  state.libraryPath = path_->GetValue().utf8_string();
  state.modelLibrary = model_->GetValue().utf8_string();
  state.linkChecked = link_->GetValue();
  return state;
}

// ChangeValue sets the text without sending a text event, unlike SetValue on a text control.
void SymbolSaveDlg::ShowState(const SymbolSaveDialogState& state) {
  path_->ChangeValue(wxString::FromUTF8(state.libraryPath));
  model_->ChangeValue(wxString::FromUTF8(state.modelLibrary));
  link_->SetValue(state.linkChecked);
}

void SymbolSaveDlg::OnBrowseLibrary(wxCommandEvent&) {
  // Starting from the controls rather than the state given at construction keeps what the user has
  // typed so far, including the field this button does not serve.
  SymbolSaveDialogState state = State();
  SymbolSaveBrowseLibrary(this, &state);
  ShowState(state);
}

void SymbolSaveDlg::OnBrowseModel(wxCommandEvent&) {
  // As for the library button, all three values make the round trip, so the library path and the
  // link box survive a browse for the model.
  SymbolSaveDialogState state = State();
  SymbolSaveBrowseModel(this, &state);
  ShowState(state);
}

void InstallSymbolLibraryDialogs() {
  SetFileDialogRunner(&ShowWxFileDialog);
  // The lambda captures nothing, so it can serve as a plain function pointer. The dialog lives on
  // the stack for the length of one modal run, and its state has to be read before it goes out of
  // scope.
  SetSymbolSaveDialogRunner([](void* owner, SymbolSaveDialogState* state) {
    SymbolSaveDlg dialog(static_cast<wxWindow*>(owner), *state);
    if (dialog.ShowModal() != wxID_OK) return 0;
    *state = dialog.State();
    return 1;
  });
}
