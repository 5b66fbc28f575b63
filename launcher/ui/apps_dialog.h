// The apps dialog: the suite's programs, each started without a file.
#pragma once

#include <wx/dialog.h>

namespace qv::launcher {

class AppsDialog : public wxDialog {
 public:
  explicit AppsDialog(wxWindow* parent);

 private:
  void OnCommand(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void Finish(int result);
};

// Over the launch dialog: true when an editor started (the launcher then
// ends).
bool ShowAppsDialog(wxWindow* parent);
// As the launcher's own window ("-apps"); its closing ends the launcher.
void ShowAppsDialogAtStart();

}  // namespace qv::launcher
