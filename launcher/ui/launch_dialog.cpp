/*
 * Builds the launch dialog in a full or a compact layout and connects it to the launcher's
 * commands. The dialog is also the LaunchDialogView through which LaunchDialogInit,
 * RunLaunchCommand, StoreWorkType and SelectRecentProject read and set its controls, so those
 * controls must exist before any of them is called. A command that reports success, or an apps or
 * help dialog that started something, ends the dialog with 1; Exit and closing the window end it
 * with 0. ShowLaunchDialog stores the job status after either.
 */
#include "launcher/ui/launch_dialog.h"

#include <filesystem>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "launcher/examples.h"
#include "launcher/launcher_commands.h"
#include "launcher/launcher_ids.h"
#include "launcher/launcher_startup.h"
#include "launcher/launcher_state.h"
#include "launcher/ui/end_dialog.h"
#include "launcher/ui/apps_dialog.h"
#include "launcher/ui/help_dialog.h"

namespace qv::launcher {

namespace {

constexpr int kGap = 8;
constexpr int kMargin = 12;
// Wide enough for a recent path of 64 characters.
constexpr int kRecentListWidth = 470;

// Launcher strings are UTF-8; bytes that are not valid UTF-8 give an empty wxString.
wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text); }

}  // namespace

LaunchDialog::LaunchDialog(wxWindow* parent, bool compact, std::vector<std::string> examples)
    : wxDialog(parent, wxID_ANY, kLauncherCaption, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxMINIMIZE_BOX),
      compact_(compact),
      examples_(std::move(examples)),
      chooser_(this) {
  // Both layouts create the same controls with the same ids, so the bindings below hold for
  // either.
  if (compact_)
    BuildCompact();
  else
    BuildFull();

  for (int id : {kIdNewCircuit, kIdOpenLastProject, kIdOpenSavedSchematic, kIdOpenSavedCircuit, kIdOpenExampleProject})
    Bind(wxEVT_BUTTON, &LaunchDialog::OnProjectCommand, this, id);
  Bind(wxEVT_RADIOBUTTON, &LaunchDialog::OnWorkType, this, kIdSchematicWork);
  Bind(wxEVT_RADIOBUTTON, &LaunchDialog::OnWorkType, this, kIdCircuitWork);
  Bind(wxEVT_CHOICE, &LaunchDialog::OnRecentProject, this, kIdRecentProjects);
  Bind(wxEVT_BUTTON, &LaunchDialog::OnApps, this, kIdApps);
  Bind(wxEVT_BUTTON, &LaunchDialog::OnHelp, this, kIdHelp);
  Bind(wxEVT_BUTTON, &LaunchDialog::OnExit, this, wxID_EXIT);
  Bind(wxEVT_CLOSE_WINDOW, &LaunchDialog::OnClose, this);
  // A double click on an example opens it.
  Bind(wxEVT_LISTBOX_DCLICK, &LaunchDialog::OnProjectCommand, this, kIdExampleProjects);
  SetEscapeId(wxID_EXIT);

  // Init fills the controls through the view, so it runs after they are built, and the size is
  // taken afterwards to fit the filled texts.
  LaunchDialogInit(*this);
  GetSizer()->SetSizeHints(this);
  CentreOnScreen();
}

// The command still picks the text from the table; only the window id differs for the close
// command, which is why OnExit is bound to wxID_EXIT.
wxButton* LaunchDialog::MakeButton(int command) {
  // Exit is the dialog's escape button.
  const int id = command == kIdCloseDialog ? wxID_EXIT : command;
  return new wxButton(this, id, ButtonText(LaunchDialogCommands(), command));
}

wxSizer* LaunchDialog::MakeOpenAsBox(bool vertical) {
  auto* box = new wxStaticBoxSizer(vertical ? wxVERTICAL : wxHORIZONTAL, this, "Open As:");
  // wxRB_GROUP starts a new group here, and the circuit button joins it by being created next, so
  // no other radio button may come between them.
  schematicWork_ = new wxRadioButton(box->GetStaticBox(), kIdSchematicWork, ButtonText(LaunchDialogCommands(), kIdSchematicWork), wxDefaultPosition,
                                     wxDefaultSize, wxRB_GROUP);
  circuitWork_ = new wxRadioButton(box->GetStaticBox(), kIdCircuitWork, ButtonText(LaunchDialogCommands(), kIdCircuitWork));
  const int flags = vertical ? wxLEFT | wxRIGHT | wxBOTTOM : wxALL;
  // Stacked buttons have no top border except the first, so the gap between them is not doubled;
  // side by side each has a border all round.
  box->Add(schematicWork_, 0, flags | (vertical ? wxTOP : 0), kGap / 2);
  box->Add(circuitWork_, 0, flags, kGap / 2);
  return box;
}

wxSizer* LaunchDialog::MakeLastProjectBox() {
  auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Last Project");
  wxWindow* parent = box->GetStaticBox();
  lastProject_ = new wxButton(parent, kIdOpenLastProject, ButtonText(LaunchDialogCommands(), kIdOpenLastProject));
  recent_ = new wxChoice(parent, kIdRecentProjects, wxDefaultPosition, wxSize(compact_ ? 360 : kRecentListWidth, -1));
  // Without automatic resizing a new title keeps the width the layout gave it, and a longer one is
  // cut with an ellipsis at its end.
  title_ = new wxStaticText(parent, kIdLastTitle, "Title: ", wxDefaultPosition, wxDefaultSize,
                            wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE);

  auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
  fileRow->Add(new wxStaticText(parent, kIdLastFileLabel, "File: "), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kGap / 2);
  fileRow->Add(recent_, 1, wxALIGN_CENTER_VERTICAL);

  box->Add(lastProject_, 0, wxALL, kGap / 2);
  box->Add(fileRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kGap / 2);
  box->Add(title_, 0, wxEXPAND | wxALL, kGap / 2);
  return box;
}

wxSizer* LaunchDialog::MakeExamplesBox(bool asList) {
  auto* box = new wxStaticBoxSizer(asList ? wxHORIZONTAL : wxVERTICAL, this, "Examples");
  wxWindow* parent = box->GetStaticBox();
  wxArrayString names;
  // Only file names are shown, in the order of examples_. SelectedExample relies on this: the row
  // number is the index of the full path, so the control must not sort its entries.
  for (const std::string& path : examples_) names.Add(FromUtf8(std::filesystem::path(path).filename().string()));
  // List box and drop-down share the base wxControlWithItems, through which the rest of the class
  // uses either one.
  if (asList) {
    exampleList_ = new wxListBox(parent, kIdExampleProjects, wxDefaultPosition, wxSize(-1, 104), names, wxLB_SINGLE);
  } else {
    exampleList_ = new wxChoice(parent, kIdExampleProjects, wxDefaultPosition, wxSize(360, -1), names);
  }
  // The first example is selected at once, so the open button has something to open; with no
  // examples both controls are disabled.
  if (!names.IsEmpty()) exampleList_->SetSelection(0);
  openExample_ = new wxButton(parent, kIdOpenExampleProject, ButtonText(LaunchDialogCommands(), kIdOpenExampleProject));
  openExample_->Enable(!names.IsEmpty());
  exampleList_->Enable(!names.IsEmpty());
  if (asList) {
    box->Add(exampleList_, 1, wxEXPAND | wxALL, kGap / 2);
    box->Add(openExample_, 0, wxALIGN_TOP | wxALL, kGap / 2);
  } else {
    box->Add(exampleList_, 0, wxEXPAND | wxALL, kGap / 2);
    box->Add(openExample_, 0, wxLEFT | wxRIGHT | wxBOTTOM, kGap / 2);
  }
  return box;
}

// Controls are created from top to bottom as they are shown, because wxWidgets takes the Tab order
// from the order of creation.
void LaunchDialog::BuildFull() {
  auto* top = new wxBoxSizer(wxVERTICAL);

  auto* openAsRow = new wxBoxSizer(wxHORIZONTAL);
  openAsRow->Add(MakeOpenAsBox(false), 1, wxEXPAND);
  auto* newCircuit = MakeButton(kIdNewCircuit);
  openAsRow->Add(newCircuit, 0, wxALIGN_BOTTOM | wxLEFT, kGap * 2);
  top->Add(openAsRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kMargin);

  top->Add(MakeLastProjectBox(), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kMargin);

  auto* savedRow = new wxBoxSizer(wxHORIZONTAL);
  savedRow->Add(MakeButton(kIdOpenSavedSchematic), 1, wxRIGHT, kGap);
  savedRow->Add(MakeButton(kIdOpenSavedCircuit), 1);
  top->Add(savedRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kMargin);

  top->Add(MakeExamplesBox(true), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kMargin);

  top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kMargin);
  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  bottom->Add(MakeButton(kIdApps), 0, wxRIGHT, kGap);
  bottom->Add(MakeButton(kIdHelp), 0);
  bottom->AddStretchSpacer();
  bottom->Add(MakeButton(kIdCloseDialog), 0);
  top->Add(bottom, 0, wxEXPAND | wxALL, kMargin);
  SetSizer(top);
}

// Sets the work type and file buttons beside the last project and the examples, which saves
// height. The right column alone takes up spare width, and the examples come as a drop-down
// instead of a list.
void LaunchDialog::BuildCompact() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* columns = new wxBoxSizer(wxHORIZONTAL);

  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(MakeOpenAsBox(true), 0, wxEXPAND);
  left->Add(MakeButton(kIdNewCircuit), 0, wxEXPAND | wxTOP, kGap);
  left->Add(MakeButton(kIdOpenSavedSchematic), 0, wxEXPAND | wxTOP, kGap);
  left->Add(MakeButton(kIdOpenSavedCircuit), 0, wxEXPAND | wxTOP, kGap);
  columns->Add(left, 0, wxEXPAND | wxRIGHT, kMargin);

  auto* right = new wxBoxSizer(wxVERTICAL);
  right->Add(MakeLastProjectBox(), 0, wxEXPAND);
  right->Add(MakeExamplesBox(false), 0, wxEXPAND | wxTOP, kGap);
  columns->Add(right, 1, wxEXPAND);
  top->Add(columns, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kMargin);

  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  bottom->Add(MakeButton(kIdApps), 0, wxRIGHT, kGap);
  bottom->Add(MakeButton(kIdHelp), 0);
  bottom->AddStretchSpacer();
  bottom->Add(MakeButton(kIdCloseDialog), 0);
  top->Add(bottom, 0, wxEXPAND | wxALL, kMargin);
  SetSizer(top);
}

// Checking one button clears the other of the group. A value other than kWorkCircuit checks the
// schematic button.
void LaunchDialog::CheckWorkType(int workType) {
  (workType == kWorkCircuit ? circuitWork_ : schematicWork_)->SetValue(true);
}

int LaunchDialog::CheckedWorkType() const { return circuitWork_->GetValue() ? kWorkCircuit : kWorkSchematic; }

void LaunchDialog::EnableLastProject(bool enable) { lastProject_->Enable(enable); }

void LaunchDialog::ShowLastTitle(const std::string& text) { title_->SetLabelText(FromUtf8(text)); }

void LaunchDialog::ShowRecentProjects(const std::vector<std::string>& texts, int selected) {
  // The old entries go first, so texts replaces the list and its positions are the slots again. A
  // selected index outside texts, such as -1 or 3 for three texts, selects nothing, and an empty
  // list is disabled.
  recent_->Clear();
  for (const std::string& t : texts) recent_->Append(FromUtf8(t));
  recent_->SetSelection(selected >= 0 && selected < static_cast<int>(texts.size()) ? selected : wxNOT_FOUND);
  recent_->Enable(!texts.empty());
}

// Gives the view's own -1 for no selection, so callers need not know wxNOT_FOUND.
int LaunchDialog::SelectedRecentProject() const {
  const int selection = recent_->GetSelection();
  return selection == wxNOT_FOUND ? -1 : selection;
}

void LaunchDialog::FocusControl(int id) {
  // An id without a window in this dialog is ignored.
  if (wxWindow* w = FindWindow(id)) w->SetFocus();
}

std::string LaunchDialog::SelectedExample() const {
  // An empty string stands for no example: no control yet, nothing selected, or a row beyond the
  // paths.
  const int selection = exampleList_ ? exampleList_->GetSelection() : wxNOT_FOUND;
  if (selection == wxNOT_FOUND || selection >= static_cast<int>(examples_.size())) return {};
  return examples_[static_cast<std::size_t>(selection)];
}

void LaunchDialog::OnProjectCommand(wxCommandEvent& event) {
  // A double click arrives with the list's id and is turned into the open button's command, so
  // both ways run the same code.
  const int id = event.GetId() == kIdExampleProjects ? kIdOpenExampleProject : event.GetId();
  // After a cancel or a failed start the dialog stays open for another choice.
  if (RunLaunchCommand(id, *this, chooser_)) Finish(1);
}

void LaunchDialog::OnWorkType(wxCommandEvent&) { StoreWorkType(*this); }

void LaunchDialog::OnRecentProject(wxCommandEvent&) { SelectRecentProject(*this); }

void LaunchDialog::OnApps(wxCommandEvent&) {
  // The apps dialog closed without an editor start brings the user back to this dialog.
  if (ShowAppsDialog(this)) Finish(1);
}

void LaunchDialog::OnHelp(wxCommandEvent&) {
  if (ShowHelpDialog(this)) Finish(1);
}

void LaunchDialog::OnExit(wxCommandEvent&) { Finish(0); }

void LaunchDialog::OnClose(wxCloseEvent&) { Finish(0); }

void LaunchDialog::Finish(int result) { EndLauncherDialog(*this, result); }

int ShowLaunchDialog() {
  // The folder is set before the dialog is built, so that it already holds while the dialog is
  // filled.
  SetWorkingFolder(gLauncherState.lastPath);
  LaunchDialog dialog(nullptr, UseCompactLaunchLayout(wxGetDisplaySize().GetHeight()),
                      ListExampleProjects(gLauncherState.examplesPath));
  const int result = dialog.ShowModal();
  // Runs whatever the result is, so a work type changed before Exit is kept too.
  StoreJobStatus();
  return result;
}

}  // namespace qv::launcher
