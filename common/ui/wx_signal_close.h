// A session end, a kill from the terminal or a terminal that went away
// (SIGTERM, SIGINT, SIGHUP) ends a program with windows the way its own
// close does, whatever dialog the user left open, the toolkit's own print
// and page set-up dialogs included: the signal only leaves a mark, and a timer on the GUI thread looks
// for it a few times a second. An open menu and the modal dialogs are
// cancelled first, the innermost first, each left to end its own event
// loop; when none is left, the program's end runs. Closing the main window
// under a dialog or a context menu that still runs would free what its loop
// returns into.
#pragma once

#include <functional>

namespace qv {

// Installs the signal handlers and starts the watch (once, after the wxApp
// exists). end closes the main window (after whatever the program keeps
// before an end nobody was asked about); it answers false when it cannot
// close yet, and is asked again at the next look.
void StartSignalCloseWatch(std::function<bool()> end);
// From the program's OnExit: no look runs after it, and the signals end the
// program again.
void StopSignalCloseWatch();
// Marks a close as a signal would (tests).
void RequestSignalClose();

}  // namespace qv
