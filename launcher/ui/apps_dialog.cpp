/*
 * Shows one button for each program and hands every click to AppsDialogCommand, whose result
 * either keeps the dialog open or ends it through Finish. Whether an editor started is not told by
 * the dialog's result but by gLauncherState.appsStarted, which ShowAppsDialog clears before and
 * reads after the run.
 */
#include "launcher/ui/apps_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include "launcher/apps_help_commands.h"
#include "launcher/launcher_commands.h"
#include "launcher/launcher_ids.h"
#include "launcher/launcher_state.h"
#include "launcher/ui/end_dialog.h"

namespace qv::launcher {

namespace {
constexpr int kMargin = 12;
constexpr int kGap = 6;
constexpr int kButtonWidth = 260;
}  // namespace

AppsDialog::AppsDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Quorvane 8 Apps", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  const CommandTable& commands = AppsDialogCommands();
  const int apps[] = {kIdAppSchematicEditor, kIdAppCircuitEditor, kIdAppViewer, kIdAppModelDatabase,
                      kIdAppFlatNetlist};
  // Each button brings a gap of 6 above it, so 6 more here make the full margin of 12 above the
  // first.
  top->AddSpacer(kMargin - kGap);
  for (int id : apps) {
    auto* button = new wxButton(this, id, ButtonText(commands, id), wxDefaultPosition, wxSize(kButtonWidth, -1));
    button->Enable(commands.Enabled(id));
    top->AddSpacer(kGap);
    top->Add(button, 0, wxEXPAND | wxLEFT | wxRIGHT, kMargin);
    Bind(wxEVT_BUTTON, &AppsDialog::OnCommand, this, id);
  }

  top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kMargin);
  auto* close = new wxButton(this, wxID_CLOSE, ButtonText(commands, kIdCloseDialog));
  top->Add(close, 0, wxALIGN_RIGHT | wxALL, kMargin);
  // The button carries wxID_CLOSE, which is also the escape id, but runs the table's
  // kIdCloseDialog command.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(AppsDialogCommand(kIdCloseDialog)); }, wxID_CLOSE);
  Bind(wxEVT_CLOSE_WINDOW, &AppsDialog::OnClose, this);
  SetEscapeId(wxID_CLOSE);
  SetSizerAndFit(top);
  // The buttons must exist by now, as FindWindow's result is used unchecked.
  FindWindow(kIdAppSchematicEditor)->SetFocus();
  CentreOnParent();
}

void AppsDialog::OnCommand(wxCommandEvent& event) {
  const int result = AppsDialogCommand(event.GetId());
  if (result != kKeepDialogOpen) Finish(result);
}

void AppsDialog::OnClose(wxCloseEvent&) { Finish(0); }

void AppsDialog::Finish(int result) { EndLauncherDialog(*this, result); }

bool ShowAppsDialog(wxWindow* parent) {
  // Cleared first, so that a start from an earlier showing does not count.
  gLauncherState.appsStarted = false;
  AppsDialog dialog(parent);
  dialog.ShowModal();
  return gLauncherState.appsStarted;
}

void ShowAppsDialogAtStart() {
  AppsDialog dialog(nullptr);
  dialog.ShowModal();
}

}  // namespace qv::launcher
