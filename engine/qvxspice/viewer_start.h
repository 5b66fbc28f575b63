// Showing a single run's results: after a run started with "-QVS" the engine
// starts the viewer of QUORVANE.INI (PostProcessorCommand) on the run's
// listing with "-qvs", in the netlist's folder, so the autoplots appear; a
// failed run's listing opens the same way and shows why. Parallel runs
// ("-batch") start nothing: whoever started them shows the results.
#pragma once

#include <string>
#include <vector>

#include "engine/qvxspice/engine_command_line.h"
#include "engine/qvxspice/xspice_run.h"

namespace qv {

// A single run ("-QVS", not "-batch") that wrote its listing, worked or not
// (a cancelled run shows nothing).
bool ShouldShowRunResults(const EngineCommandLine& commandLine, const EngineRunOutcome& outcome);

// The folder of the netlist, made absolute: the viewer's current folder.
std::string NetlistFolder(const std::string& netlistPath);

// Set (to anything but "" or "0") by the test harness: no window opens.
inline constexpr const char* kNoViewerVariable = "QV_NO_VIEWER";

// True when a viewer can and may be started: a display is there and
// QV_NO_VIEWER does not say otherwise.
bool ViewerWindowAllowed();

// The viewer's argument list: the command text split as the suite splits
// program commands, then the listing as one argument of its own, then "-qvs".
std::vector<std::string> ViewerArguments(const std::string& viewerCommand, const std::string& listingPath);

// The viewer command of QUORVANE.INI ("mirvo32d.exe" when none is set).
std::string ConfiguredViewerCommand();

// Starts the viewer on listingPath in folder without waiting for it; false
// (with a line on standard error) when it cannot be started.
bool StartResultViewer(const std::string& listingPath, const std::string& folder);

}  // namespace qv
