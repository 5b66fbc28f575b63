// The schematic editor program (GALDER32): start-up in its fixed order, the
// run, and the end that every other program of the suite hears about.
#pragma once

#include <string>

#include <wx/app.h>

#include "schematic/shell/app_startup.h"

class MainFrame;

// The windows and the document of one run.
struct SchematicRun {
  MainFrame* frame = nullptr;
  // Both start-up stages succeeded (the end then frees what they made).
  bool started = false;
};

// Installs the dialogs, makes the main window with its menus, toolbar,
// status bar and drawing window, runs the start-up stages with the command
// line and shows the window (maximised when asked). A failed stage closes
// the window again at once. The GUI tests start the editor this way too.
SchematicRun StartSchematicEditor(const CommandLineOptions& options);
// The same with a command line text (as the tests write one).
SchematicRun StartSchematicEditor(const std::string& commandLine);
// After the event loop: what the start-up made is freed (when it
// succeeded) and the windows are let go.
void EndSchematicRun(SchematicRun& run);

class SchematicApp : public wxApp {
 public:
  bool OnInit() override;
  int OnExit() override;

 private:
  // The end of the run is broadcast once, whatever happened before.
  void SendTaskDone();

  SchematicRun run_;
  bool taskDoneSent_ = false;
};
