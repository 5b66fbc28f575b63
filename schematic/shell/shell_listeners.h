// The shell's answers to what the layers below it ask of it: the screen
// (screen_listener.h: the drawing window and the wait cursor through the
// installed ShellWindows, the status bar and its message window through
// status_bar.h), the run hooks of the simulation (simulation_runs.h: the
// automatic save and the View menu's bias items) and the paste buffer's part
// copies a clear of the document lets go of (document_clear.h) and the
// connection pass after a file below version 7.00 is read
// (older_file_listener.h: Tools > Redo Connections). The program
// installs them all at start-up; tests install the ones they need.
#pragma once

#include "schematic/model/older_file_listener.h"
#include "schematic/model/screen_listener.h"
#include "schematic/simulation/simulation_runs.h"

// The shell's listeners (each one for the program's life).
ScreenListener* ShellScreen();
SimulationRunHooks* ShellRunHooks();
OlderFileListener* ShellOlderFileListener();
// Installs every one of them.
void InstallShellListeners();
