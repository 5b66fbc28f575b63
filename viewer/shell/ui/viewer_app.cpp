#include "viewer/shell/ui/viewer_app.h"

#include <fontconfig/fontconfig.h>
#include <wx/image.h>

#include <cstdlib>
#include <vector>

#include "common/suite_bus.h"
#include "common/ui/wx_message_ui.h"
#include "common/ui/wx_signal_close.h"
#include "common/ui/wx_suite_bus.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/load_cancel.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_state.h"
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

ViewerApp::ViewerApp() {
  // The viewer draws with cairo only; without this the toolkit loads the
  // display's OpenGL driver while it starts (on a software renderer, a
  // compiler library of 100 MB), which took about a third of the time to the
  // first plot. Made before the toolkit starts; a user's own setting stays.
  ::setenv("GDK_GL", "disable", 0);
}

bool ViewerApp::Initialize(int& argc, wxChar** argv) {
  if (!wxApp::Initialize(argc, argv)) return false;
  // The toolkit reads the font configuration (about a hundred files) when it
  // first measures text, in the window's status bar, and the window waits
  // for it. Read on a thread of its own, it is ready by then: the toolkit
  // parses its theme and makes the window meanwhile. The library is safe to
  // start from two threads at once, but reads the environment as it starts,
  // and the toolkit's own start writes it (setenv may move the whole list
  // and free the old one under a reader); so the thread starts only once
  // that start is over. Nothing of the program writes the environment after
  // it.
  fontConfigReader_ = std::thread([] { FcInit(); });
  return true;
}

ViewerApp::~ViewerApp() {
  if (fontConfigReader_.joinable()) fontConfigReader_.join();
}

bool ViewerApp::OnInit() {
  SetAppName("mirvo32");
  SetAppDisplayName(kProgramTitle);
  wxInitAllImageHandlers();
  InstallWxMessageUi();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i].utf8_str());
  // A viewer without the bus still views; it only misses the broadcasts.
  StartWxSuiteBus("mirvo32", [](const BusMessage& m) { OnViewerBusMessage(m.name, m.wParam); });
  auto* frame = new ViewerFrame();
  SetTopWindow(frame);
  frame->Show();
  // A session end or a kill from the terminal closes the window as its
  // close box does, whatever dialog is open, so the settings are written and
  // the suite is told. A load or drawing under way stops at its next look
  // (nobody waits for it now), and the window closes after it.
  StartSignalCloseWatch([] {
    ViewerFrame* f = TheViewerFrame();
    if (!f || wxTheApp->IsScheduledForDestruction(f)) return true;
    if (f->Busy()) {
      RequestLoadCancel();
      Plots().gPlotScreen.plottingCancelled = 1;
      Plots().gRender.cancelGuard = true;
    }
    f->Close();
    return true;
  });
  // Start-up runs inside the event loop, so the window is on the screen and
  // answers while the first file loads.
  CallAfter([frame, args] {
    if (TheViewerFrame() != frame || wxTheApp->IsScheduledForDestruction(frame)) return;
    gStartupResult = frame->StartUp(args);
  });
  return true;
}

int ViewerApp::OnExit() {
  StopSignalCloseWatch();
  EndViewerSession(gStartupResult);
  StopWxSuiteBus();
  return wxApp::OnExit();
}

}  // namespace qv::viewer
