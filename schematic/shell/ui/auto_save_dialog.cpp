/*
 * Lets the user edit the auto save settings in a modal dialog and hands them back through the
 * values structure. The minutes live in a text field with a spin button beside it, and two event
 * handlers keep the two in step. The values are read from the controls after OK, so Cancel leaves
 * the caller's structure as it was. Installing the dialog registers it with the auto save code.
 */
#include "common/ui/wx_text_limit.h"
#include "schematic/shell/ui/auto_save_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kSaveAutomaticallyId = 1009;
constexpr int kMinutesId = 1012;
constexpr int kMinutesSpinId = 1013;
constexpr int kSaveBeforeRunsId = 1014;

}  // namespace

bool ShowAutoSaveDialog(void* owner, AutoSaveDialogValues* values, int* shown) {
  wxDialog dialog(static_cast<wxWindow*>(owner), wxID_ANY, "Auto Save Setup");
  dialog.SetName("AUTOSAVE_DLG");
  auto* automatic = new wxCheckBox(&dialog, kSaveAutomaticallyId, "Save changes automatically during session");
  automatic->SetValue(values->saveAutomatically);
  auto* box = new wxStaticBoxSizer(wxVERTICAL, &dialog, "Options");
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, "Save changes every "), 0, wxALIGN_CENTER_VERTICAL);
  auto* minutes = new wxTextCtrl(box->GetStaticBox(), kMinutesId, wxString::FromUTF8(values->minutes));
  qv::LimitTextLength(minutes, 31);
  row->Add(minutes, 0, wxALIGN_CENTER_VERTICAL);
  auto* spin = new wxSpinButton(box->GetStaticBox(), kMinutesSpinId, wxDefaultPosition, wxDefaultSize,
                                wxSP_VERTICAL | wxSP_ARROW_KEYS);
  spin->SetRange(0, 100);
  // Text that does not begin with a number starts the arrows at 0.
  spin->SetValue(std::atoi(values->minutes.c_str()));
  row->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
  row->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, " mins"), 0, wxALIGN_CENTER_VERTICAL);
  box->Add(row, 0, wxALL, 4);
  auto* beforeRuns = new wxCheckBox(box->GetStaticBox(), kSaveBeforeRunsId, "Save before every simulation run");
  beforeRuns->SetValue(values->saveBeforeRuns);
  box->Add(beforeRuns, 0, wxALL, 4);
  // The arrows step the number in the field, as the field's buddy.
  spin->Bind(wxEVT_SPIN,
             [minutes](wxSpinEvent& event) { minutes->ChangeValue(wxString::Format("%d", event.GetPosition())); });
  // Typing moves the arrows' position too: after typing 20, the up arrow gives 21. Text that is
  // not a whole number leaves the position alone. The other handler uses ChangeValue, which sends
  // no text event, so the two do not trigger each other.
  minutes->Bind(wxEVT_TEXT, [minutes, spin](wxCommandEvent&) {
    long n = 0;
    if (minutes->GetValue().ToLong(&n)) spin->SetValue(static_cast<int>(n));
  });

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(automatic, 0, wxALL, 8);
  sizer->Add(box, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);
  sizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
  dialog.SetSizerAndFit(sizer);
  minutes->SetFocus();
  minutes->SelectAll();
  *shown = 1;
  // *shown is already 1 here, so after false the caller can tell that the dialog did appear and
  // was cancelled.
  if (dialog.ShowModal() != wxID_OK) return false;
  values->saveAutomatically = automatic->GetValue();
  // The minutes go back as typed text; the arrows' range of 0 to 100 does not limit them.
  values->minutes = minutes->GetValue().ToStdString();
  values->saveBeforeRuns = beforeRuns->GetValue();
  return true;
}

void InstallAutoSaveDialog() { SetAutoSaveDialog(&ShowAutoSaveDialog); }
