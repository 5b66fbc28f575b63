#include "texteditor/ui/model_dialogs.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "common/ui/wx_text_limit.h"
#include "texteditor/file_filters.h"
#include "texteditor/model_encryption.h"

namespace qv::texteditor {

namespace {

enum { kNameEdit = 9006, kDeviceRadio = 9008, kSubcircuitRadio = 9009, kUnknownRadio = 9010 };

wxString Wildcard(const std::vector<FileFilter>& filters) { return wxString::FromUTF8(DialogWildcard(filters)); }

// Encrypt Model File's choosers and notice in the editor.
class WxEncryptionDialogs : public ModelEncryptionDialogs {
 public:
  explicit WxEncryptionDialogs(wxWindow* owner) : owner_(owner) {}
  bool AskNotice(const std::string& text) override { return AskEncryptionNotice(text); }
  std::string ChooseModelFile(const std::string& lastPath) override {
    static const std::vector<FileFilter> filters = {{"SPICE model files (*.txt,*.lib,*.mod,*.sp,*.sub,*.inc)",
                                                     {"*.txt", "*.lib", "*.mod", "*.sp", "*.sub", "*.inc"}},
                                                    {"All files (*.*)", {"*"}}};
    wxFileDialog dialog(owner_, "Encrypt SPICE Model File", wxString(), wxString::FromUTF8(lastPath), Wildcard(filters),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath().utf8_string() : std::string();
  }
  std::string ChooseEncryptedFile(const std::string& proposed) override {
    static const std::vector<FileFilter> filters = {
        {"Quorvane encrypted model files (*.mod,*.lib)", {"*.mod", "*.lib"}}, {"All files (*.*)", {"*"}}};
    wxFileDialog dialog(owner_, "Save Encrypted Model As", wxString(), wxString::FromUTF8(proposed), Wildcard(filters),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath().utf8_string() : std::string();
  }

 private:
  wxWindow* owner_;
};

}  // namespace

CFindModelDlg::CFindModelDlg(wxWindow* owner, EditorHost& host)
    : wxDialog(owner, 136, "Find Library Model"), host_(host) {
  const ModelSearchState& s = SearchState();
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* nameBox = new wxStaticBoxSizer(wxVERTICAL, this, "Name:");
  name_ = new wxTextCtrl(nameBox->GetStaticBox(), kNameEdit, wxString::FromUTF8(s.modelName), wxDefaultPosition,
                         wxSize(260, -1));
  qv::LimitTextLength(name_, 64);
  nameBox->Add(name_, 0, wxEXPAND | wxALL, 4);
  top->Add(nameBox, 0, wxEXPAND | wxALL, 8);
  auto* typeBox = new wxStaticBoxSizer(wxVERTICAL, this, "Model type:");
  device_ = new wxRadioButton(typeBox->GetStaticBox(), kDeviceRadio, "Device  (.MODEL)", wxDefaultPosition,
                              wxDefaultSize, wxRB_GROUP);
  subcircuit_ = new wxRadioButton(typeBox->GetStaticBox(), kSubcircuitRadio, "Subckt  (macromodel)");
  unknown_ = new wxRadioButton(typeBox->GetStaticBox(), kUnknownRadio, "Unknown");
  for (wxRadioButton* r : {device_, subcircuit_, unknown_}) typeBox->Add(r, 0, wxALL, 3);
  top->Add(typeBox, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
  top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(top);
  (s.modelType == kSearchDevice ? device_ : s.modelType == kSearchSubcircuit ? subcircuit_ : unknown_)->SetValue(true);
  name_->SetFocus();
  Bind(wxEVT_BUTTON, &CFindModelDlg::OnOK, this, wxID_OK);
}

void CFindModelDlg::OnOK(wxCommandEvent&) {
  ModelSearchState& s = SearchState();
  s.modelName = name_->GetValue().utf8_string().substr(0, 64);
  s.modelType = subcircuit_->GetValue() ? kSearchSubcircuit : unknown_->GetValue() ? kSearchEither : kSearchDevice;
  SearchAndOpenModel(host_);
  // The dialog closes whether the model was found or not.
  EndModal(wxID_OK);
}

void SearchModelLibrary(wxWindow* owner, EditorHost& host) {
  static const std::vector<FileFilter> filters = {
      {"Library files(*.lib)", {"*.lib"}}, {"Model files(*.mod)", {"*.mod"}}, {"All files(*.*)", {"*"}}};
  ModelSearchState& s = SearchState();
  wxFileDialog dialog(owner, "Select Model Library File", wxString(), wxString::FromUTF8(s.libraryPath),
                      Wildcard(filters), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty()) return;
  s.libraryPath = dialog.GetPath().utf8_string();
  s.modelName.clear();
  s.modelType = kSearchEither;
  CFindModelDlg find(owner, host);
  find.ShowModal();
}

void EncryptModelFile(wxWindow* owner) {
  WxEncryptionDialogs dialogs(owner);
  EncryptModelCommand(dialogs);
}

}  // namespace qv::texteditor
