// The main window's commands that belong to no plot feature: opening a data
// file, the probe, running a script, the calculator, the help manual; the
// mouse modes; and what a suite broadcast does to the viewer. The command
// table (viewer_command_table.h) makes menu items of them.
#pragma once

#include <string>

#include "viewer/data/data_file_kind.h"
#include "viewer/shell/viewer_command_ids.h"

namespace qv::viewer {

// Mouse modes of the plot window.
enum MouseMode : int {
  kMouseIdle = 0,
  kMouseCursor = 1,
  kMouseZoomArea = 2,
  kMouseAddLabel = 3,
  kMouseDeleteLabel = 4,
  kMouseMoveLabel = 5,
  kMouseEditLabel = 6,
};

// The mouse mode a label-mode menu item stands for (0: none).
int MouseModeOfCommand(int id);
// A label-mode item toggles its mode: off when it is the mode, else on.
void ToggleMouseMode(int mode);
// View > Zoom Area: mode 2 until a rectangle is drawn, the mode in force
// kept.
void StartZoomArea();
// The rectangle was drawn (corners in plot window pixels): the kept mode
// comes back and the plots zoom into it.
void FinishZoomArea(int ax, int ay, int bx, int by);
// Escape or the right button: modes 2 to 6 end; true when one ended.
bool LeaveMouseMode();

// Whether data class 0 or 1 holds a vector.
bool AnyDataLoaded();
// Whether plots are on show.
bool PlotsShown();

// Whether another data file can be named while the old data stays: the
// table of files whose vectors load on demand holds 100 entries.
bool DataSourceTableFull();

// 0 not loaded, 1 added to the plots shown, 2 loaded and plotted anew.
int OpenDataFile(const std::string& name, DataFileKind kind, bool changeFolder);
// Fresh plots of the data just loaded: the analysis chosen, then its
// autoplot, or the probe when the choice is cancelled.
void PlotLoadedData();
// OpenDataFile, and "Finished reading file:\n%s" when it added to the plots.
int OpenDataFileAndReport(const std::string& name, DataFileKind kind, bool changeFolder);
// Plot > Probe.
void ProbeCommand();
// Tools > Run Script File: runs the script and plots what it asks for.
void RunScriptCommand(const std::string& path);
// Plot > Auto Plot, X Variable and the redraw, as the menu runs them.
void XVariableCommand();
void RedrawCommand();
// Tools > Calculator, Help > Orlenta.
void CalculatorCommand();
void ShowHelpManual(int id);
// A display mode menu item (0 black background .. 4 graph file mono).
void SetDisplayMode(int mode);
void ToggleTraceLabels();

// Whether a suite broadcast of a simulation start closes the viewer.
bool QuitOnSimulationMessage(long wParam);

}  // namespace qv::viewer
