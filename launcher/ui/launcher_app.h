// The launcher program: one dialog at a time, and the program ends when the
// top one closes.
#pragma once

#include <wx/app.h>

namespace qv::launcher {

class LauncherApp : public wxApp {
 public:
  bool OnInit() override;
  int OnRun() override;
};

}  // namespace qv::launcher
