// The document browser's application: start-up with the command line, one
// window per file across processes, the options store, and shutdown.
#pragma once

#include <memory>

#include <wx/app.h>

#include "docbrowser/command_line.h"

namespace qv::docbrowser {

class BrowserFrame;
class WxSettingsStore;

// The program name the browsers find each other under on the suite bus.
extern const char* const kBrowserProgramName;  // "falbrune"

class BrowserApp : public wxApp {
 public:
  BrowserApp();
  ~BrowserApp() override;

  bool OnInit() override;
  // Ends at once, with status 0, when start-up handed the file to another
  // browser or only printed.
  int OnRun() override;
  int OnExit() override;
  // The command line is ours, not wx's.
  void OnInitCmdLine(wxCmdLineParser&) override {}
  bool OnCmdLineParsed(wxCmdLineParser&) override { return true; }

 private:
  bool StartUp();
  void StartBus();

  BrowserCommandLine commandLine_;
  std::unique_ptr<WxSettingsStore> store_;
  BrowserFrame* frame_ = nullptr;
  bool leaveAtOnce_ = false;
};

}  // namespace qv::docbrowser
