// The buttons of the apps dialog (the suite's programs) and the help dialog
// (manuals, readme, examples). Each command gives the dialog's result when
// the dialog is to end, or kKeepDialogOpen.
#pragma once

namespace qv::launcher {

class FileChooser;

inline constexpr int kKeepDialogOpen = -1;

// The schematic editor and the circuit text editor set appsStarted when they
// start (the launcher then ends); the waveform viewer and the model database
// browser end the apps dialog only, so the launch dialog stays. Close ends
// the dialog with 1.
int AppsDialogCommand(int id);

// Manuals, support page, readme and the list of examples open from the
// program folder and keep the dialog open; an example that starts sets
// helpStarted and ends the dialog with 1. Close ends it with 1.
int HelpDialogCommand(int id, FileChooser& chooser);

}  // namespace qv::launcher
