#include "launcher/ui/launcher_app.h"

#include <string>
#include <vector>

#include "common/ui/wx_message_ui.h"
#include "common/ui/wx_signal_close.h"
#include "launcher/launcher_startup.h"
#include "launcher/ui/apps_dialog.h"
#include "launcher/ui/help_dialog.h"
#include "launcher/ui/launch_dialog.h"

namespace qv::launcher {

bool LauncherApp::OnInit() {
  SetAppName("quorvane");
  SetAppDisplayName("Quorvane");
  InstallWxMessageUi();
  return true;
}

int LauncherApp::OnRun() {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(wxString(argv[i]).ToStdString(wxConvUTF8));
  // Every window is a modal dialog with its own loop; when the top one ends,
  // so does the launcher. A session end, a kill from the terminal or a
  // terminal that went away cancels them one by one, so that the launcher
  // ends as its Cancel ends it, its settings written; there is nothing more
  // to close, so the watch keeps cancelling whatever dialog comes next.
  StartSignalCloseWatch([] { return false; });
  switch (StartLauncher(args)) {
    case LauncherWindow::kNone: break;
    case LauncherWindow::kHelpDialog: ShowHelpDialogAtStart(); break;
    case LauncherWindow::kAppsDialog: ShowAppsDialogAtStart(); break;
    case LauncherWindow::kLaunchDialog: ShowLaunchDialog(); break;
  }
  StopSignalCloseWatch();
  return 0;
}

}  // namespace qv::launcher
