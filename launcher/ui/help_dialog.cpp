/*
 * Builds the help dialog's buttons and hands their clicks to HelpDialogCommand together with the
 * dialog's own file chooser. The command's result either keeps the dialog open or ends it through
 * Finish. An example start is reported apart from that result, in gLauncherState.helpStarted,
 * which ShowHelpDialog clears before the run and reads after it.
 */
#include "launcher/ui/help_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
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


}  // namespace

HelpDialog::HelpDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Quorvane 8 Help", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      chooser_(this) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  const CommandTable& commands = HelpDialogCommands();
  top->Add(new wxButton(this, kIdHelpSupport, ButtonText(commands, kIdHelpSupport)), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP,
           kMargin);

  // Adds a captioned group in the order of the ids given. The buttons are children of the static
  // box, not of the dialog, as wxWidgets wants it for controls inside a box.
  auto addGroup = [&](const char* caption, std::initializer_list<int> buttons) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, caption);
    for (int id : buttons)
      box->Add(new wxButton(box->GetStaticBox(), id, ButtonText(commands, id)), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP,
               kGap);
    box->AddSpacer(kGap);
    top->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kMargin);
  };
  addGroup("Open Documentation",
           {kIdHelpUsersGuide, kIdHelpSimulatorReference, kIdHelpSchematicEditor, kIdHelpViewer, kIdHelpReadme});
  addGroup("Examples", {kIdHelpOpenExample, kIdHelpExampleList});

  top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kMargin);
  top->Add(new wxButton(this, wxID_CLOSE, ButtonText(commands, kIdCloseDialog)), 0, wxALIGN_RIGHT | wxALL, kMargin);
  // Button events travel up from the static boxes to the dialog, so binding here reaches the
  // grouped buttons too. A new button needs its id in this list as well as in its group, or its
  // click does nothing.
  for (int id : {kIdHelpSupport, kIdHelpUsersGuide, kIdHelpSimulatorReference, kIdHelpSchematicEditor, kIdHelpViewer,
                 kIdHelpReadme, kIdHelpOpenExample, kIdHelpExampleList})
    Bind(wxEVT_BUTTON, &HelpDialog::OnCommand, this, id);
  // Close and Escape run the close command and end with its result, while closing the window goes
  // through OnClose and ends with 0.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(HelpDialogCommand(kIdCloseDialog, chooser_)); }, wxID_CLOSE);
  Bind(wxEVT_CLOSE_WINDOW, &HelpDialog::OnClose, this);
  SetEscapeId(wxID_CLOSE);
  SetSizerAndFit(top);
  CentreOnParent();
}

void HelpDialog::OnCommand(wxCommandEvent& event) {
  const int result = HelpDialogCommand(event.GetId(), chooser_);
  // A result other than kKeepDialogOpen ends the dialog, and the focus is then left alone.
  if (result != kKeepDialogOpen) {
    Finish(result);
    return;
  }
  // After a document the next key press most likely closes the dialog.
  if (event.GetId() != kIdHelpOpenExample && event.GetId() != kIdHelpExampleList) FindWindow(wxID_CLOSE)->SetFocus();
}

void HelpDialog::OnClose(wxCloseEvent&) { Finish(0); }

void HelpDialog::Finish(int result) { EndLauncherDialog(*this, result); }

bool ShowHelpDialog(wxWindow* parent) {
  // A start left over from an earlier showing must not end the launcher.
  gLauncherState.helpStarted = false;
  HelpDialog dialog(parent);
  dialog.ShowModal();
  return gLauncherState.helpStarted;
}

void ShowHelpDialogAtStart() {
  HelpDialog dialog(nullptr);
  dialog.ShowModal();
}

}  // namespace qv::launcher
