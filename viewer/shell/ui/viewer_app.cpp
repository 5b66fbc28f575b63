#include "viewer/shell/ui/viewer_app.h"

#include <wx/image.h>

#include <vector>

#include "common/command_line_token.h"
#include "common/suite_bus.h"
#include "common/ui/wx_message_ui.h"
#include "common/ui/wx_suite_bus.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/shell/ui/viewer_frame.h"
#include "viewer/shell/viewer_commands.h"
#include "viewer/shell/viewer_config.h"
#include "viewer/shell/viewer_startup.h"

namespace qv::viewer {

namespace {

constexpr long kViewerTaskDone = 300;

// Start-up's result, kept for the end of the session; -2 while start-up has
// not run.
int gStartupResult = -2;

}  // namespace

void OnViewerBusMessage(const std::string& name, long wParam) {
  if (name != kMsgSimulation || !QuitOnSimulationMessage(wParam)) return;
  if (ViewerFrame* frame = TheViewerFrame()) frame->QuitForSimulation();
}

void EndViewerSession(int startupResult) {
  if (startupResult >= 0) {
    StorePlotSettingsInConfig();
    WriteViewerSettings(Data().gDataFileName);
    ViewerShutdown();
  }
  TheSuiteBus().Broadcast(kMsgTaskDone, kViewerTaskDone);
}

bool ViewerApp::OnInit() {
  SetAppName("mirvo32");
  SetAppDisplayName(kProgramTitle);
  wxInitAllImageHandlers();
  InstallWxMessageUi();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i].utf8_str());
  const std::string commandLine = JoinCommandLineArguments(args);
  // A viewer without the bus still views; it only misses the broadcasts.
  StartWxSuiteBus("mirvo32", [](const BusMessage& m) { OnViewerBusMessage(m.name, m.wParam); });
  auto* frame = new ViewerFrame();
  SetTopWindow(frame);
  frame->Show();
  // Start-up runs inside the event loop, so the window is on the screen and
  // answers while the first file loads.
  CallAfter([frame, commandLine] {
    if (TheViewerFrame() != frame || wxTheApp->IsScheduledForDestruction(frame)) return;
    gStartupResult = frame->StartUp(commandLine);
  });
  return true;
}

int ViewerApp::OnExit() {
  EndViewerSession(gStartupResult);
  StopWxSuiteBus();
  return wxApp::OnExit();
}

}  // namespace qv::viewer
