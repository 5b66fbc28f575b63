// The launch dialog: open a new, the last, a recent, a saved or an example
// project, or go on to the apps and help dialogs.
#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>

#include "launcher/launch_dialog_model.h"
#include "launcher/ui/wx_file_chooser.h"

class wxButton;
class wxChoice;
class wxControlWithItems;
class wxRadioButton;
class wxStaticText;

namespace qv::launcher {

class LaunchDialog : public wxDialog, public LaunchDialogView {
 public:
  // compact: the layout for screens lower than 700 pixels. examples: the
  // example schematics to offer (full paths).
  LaunchDialog(wxWindow* parent, bool compact, std::vector<std::string> examples);

  // LaunchDialogView
  void CheckWorkType(int workType) override;
  int CheckedWorkType() const override;
  void EnableLastProject(bool enable) override;
  void ShowLastTitle(const std::string& text) override;
  void ShowRecentProjects(const std::vector<std::string>& texts, int selected) override;
  int SelectedRecentProject() const override;
  void FocusControl(int id) override;
  std::string SelectedExample() const override;

  bool IsCompact() const { return compact_; }

 private:
  void BuildFull();
  void BuildCompact();
  wxSizer* MakeOpenAsBox(bool vertical);
  wxSizer* MakeLastProjectBox();
  wxSizer* MakeExamplesBox(bool asList);
  // A button of the dialog's command table.
  wxButton* MakeButton(int command);

  void OnProjectCommand(wxCommandEvent& event);
  void OnWorkType(wxCommandEvent& event);
  void OnRecentProject(wxCommandEvent& event);
  void OnApps(wxCommandEvent& event);
  void OnHelp(wxCommandEvent& event);
  void OnExit(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  // Ends the dialog with result whether it runs modally or not.
  void Finish(int result);

  bool compact_;
  std::vector<std::string> examples_;
  WxFileChooser chooser_;
  wxRadioButton* schematicWork_ = nullptr;
  wxRadioButton* circuitWork_ = nullptr;
  wxButton* lastProject_ = nullptr;
  wxChoice* recent_ = nullptr;
  wxStaticText* title_ = nullptr;
  wxControlWithItems* exampleList_ = nullptr;
  wxButton* openExample_ = nullptr;
};

// Runs the launch dialog for the screen's height, in the last project's
// folder; afterwards the work type and the recent list go to QUORVANE.INI.
// The dialog's result: 1 when a program started.
int ShowLaunchDialog();

}  // namespace qv::launcher
