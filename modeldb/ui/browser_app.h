// The model database browser program.
#pragma once

#include <wx/app.h>

#include <memory>

#include "modeldb/browser_document.h"

struct BrowserCommandLine;

namespace qv::modeldb {

class BrowserFrame;

class BrowserApp : public wxApp {
 public:
  bool OnInit() override;
  int OnExit() override;

 private:
  SpiceLibDoc doc_;
  // The main window while it is there.
  BrowserFrame* frame_ = nullptr;
};

// Start-up after the command line: resets the database module (protected
// models hidden), sets and clears the hand-off file in the save folder, and
// reads the main index. False when there is no database to show (after its
// message).
bool StartModelDatabaseBrowser(SpiceLibDoc& doc, const std::string& saveFolder);

class BrowserFrame;
// The main window after a successful start: the command line's file opened
// (its name in the title), shown maximised with "-showmax".
BrowserFrame* OpenBrowserWindow(SpiceLibDoc& doc, const BrowserCommandLine& line);

}  // namespace qv::modeldb
