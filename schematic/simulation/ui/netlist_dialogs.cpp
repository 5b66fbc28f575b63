/*
 * Shows two modal windows, one for the start node number and one for the netlist's file name and
 * type, and copies their results into plain structures. Both runners return 1 when the user
 * confirms and 0 otherwise, and on 0 they leave the caller's structure untouched. Installing
 * registers them as the callbacks through which the windows are opened.
 */
#include "common/ui/wx_text_limit.h"
#include "common/ui/wx_save_dialog.h"
#include "schematic/simulation/ui/netlist_dialogs.h"

#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/filename.h>

namespace {

// The control id of the start node field in the dialog's resource.
constexpr int kStartNodeId = 101;
// Digits of a 32-bit number with its sign.
constexpr unsigned long kStartNodeChars = 11;

// The order of these entries fixes the filter numbers 1 to 3 used when an extension is added and
// when the choice is returned.
const char kExportFilters[] =
    "Circuit files(*.cir)|*.cir;*.CIR|"
    "Subcircuit model files(*.mod,*.sub,*.txt)|*.mod;*.sub;*.txt;*.MOD;*.SUB;*.TXT|"
    "Subcircuit library files(*.lib)|*.lib;*.LIB";

}  // namespace

NetlistOptionsWindow::NetlistOptionsWindow(wxWindow* owner) : wxDialog(owner, wxID_ANY, "Netlist Options") {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(this, wxID_ANY, "Start node number:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  startNode_ = new wxTextCtrl(this, kStartNodeId, "", wxDefaultPosition, wxSize(120, -1));
  qv::LimitTextLength(startNode_, kStartNodeChars);
  row->Add(startNode_, 1, wxEXPAND);
  sizer->Add(row, 0, wxALL | wxEXPAND, 12);
  sizer->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
  SetSizerAndFit(sizer);
  startNode_->SetFocus();
}

void NetlistOptionsWindow::Load(const NetlistOptionsState& state) {
  // ChangeValue sends no text event and leaves the field unmodified, so the flag read in Store
  // reflects the user's own typing.
  startNode_->ChangeValue(wxString::FromUTF8(state.startNode));
  startNode_->SelectAll();
}

void NetlistOptionsWindow::Store(NetlistOptionsState* state) const {
  state->modified = startNode_->IsModified();
  state->startNode = startNode_->GetValue().ToStdString(wxConvUTF8);
}

int RunNetlistOptionsWindow(void* owner, NetlistOptionsState* state) {
  NetlistOptionsWindow dialog(static_cast<wxWindow*>(owner));
  dialog.Load(*state);
  if (dialog.ShowModal() != wxID_OK) return 0;
  dialog.Store(state);
  return 1;
}

int RunNetlistExportWindow(void* owner, NetlistExportChoice* choice) {
  wxFileDialog dialog(static_cast<wxWindow*>(owner), "Netlist As", "", "", kExportFilters,
                      wxFD_SAVE);
  // A name typed without extension takes the one of the filter chosen.
  const wxString path = qv::ChooseFileToSave(dialog, [&dialog](const wxString& chosen) {
    // wxWidgets counts filters from 0, while the choice counts from 1. With filter 2, "amp"
    // becomes "amp.mod", while "amp.txt" keeps its own extension.
    const int filter = dialog.GetFilterIndex() + 1;
    if (!wxFileName(chosen).GetExt().empty()) return chosen;
    return chosen + (filter == 3 ? ".lib" : filter == 2 ? ".mod" : ".CIR");
  });
  if (path.empty()) return 0;
  // The filter is read again after the dialog is done, since the user may have changed it while
  // choosing.
  choice->filter = dialog.GetFilterIndex() + 1;
  choice->path = path.ToStdString(wxConvUTF8);
  return 1;
}

void InstallNetlistDialogs() {
  SetNetlistOptionsRunner(RunNetlistOptionsWindow);
  SetNetlistExportRunner(RunNetlistExportWindow);
}
