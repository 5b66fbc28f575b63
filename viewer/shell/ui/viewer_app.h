// mirvo32, the waveform viewer of the suite, as a wx application: the main
// window, start-up on the command line, the suite broadcast, and the orderly
// end that keeps the settings and tells the other programs.
#pragma once

#include <wx/app.h>

#include <string>
#include <thread>

namespace qv::viewer {

class ViewerFrame;

class ViewerApp : public wxApp {
 public:
  ViewerApp();
  ~ViewerApp() override;
  bool Initialize(int& argc, wxChar** argv) override;
  bool OnInit() override;
  int OnExit() override;

 private:
  std::thread fontConfigReader_;
};

// The suite broadcast as the viewer answers it: a simulation start closes
// the viewer while Auto Close is on.
void OnViewerBusMessage(const std::string& name, long wParam);

// After the event loop: the settings are written and the viewer's data
// freed when start-up did not fail (startupResult 0 or more); the other
// programs are told the viewer has ended in every case.
void EndViewerSession(int startupResult);

}  // namespace qv::viewer
