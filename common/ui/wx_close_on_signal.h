// A session end or a kill from the terminal (SIGTERM, SIGINT) asks a
// program's main window to close as its close box would, so the program
// ends the usual way: its settings are kept, its work files removed and the
// suite told.
#pragma once

#include <wx/timer.h>

namespace qv {

class CloseOnEndSignal {
 public:
  // From here on the signals only leave a mark (one that comes while the
  // program starts is kept).
  void Install();
  // Looks for the mark a few times a second and closes the application's
  // top window when it is there.
  void Watch();
  void Stop() { timer_.Stop(); }

 private:
  wxTimer timer_;
};

}  // namespace qv
