// The help dialog: manuals, support page, readme and the examples.
#pragma once

#include <wx/dialog.h>

#include "launcher/ui/wx_file_chooser.h"

namespace qv::launcher {

class HelpDialog : public wxDialog {
 public:
  explicit HelpDialog(wxWindow* parent);

 private:
  void OnCommand(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void Finish(int result);

  WxFileChooser chooser_;
};

// Over the launch dialog: true when an example started (the launcher then
// ends).
bool ShowHelpDialog(wxWindow* parent);
// As the launcher's own window ("-help"); its closing ends the launcher.
void ShowHelpDialogAtStart();

}  // namespace qv::launcher
