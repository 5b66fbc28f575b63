// The engines of runs that go on while the editor works. A run starts the
// engine and returns; the engine's process is watched, and its end is taken
// in on the UI thread: the run leaves the list, the status bar says so, and
// a single run that failed is reported with the engine's first error and
// the offer of its listing. While a run goes on the status bar says it, a
// new single run asks first, and quitting asks whether to stop it.
#pragma once

#include <string>
#include <vector>

// Starts the engine's command text with args after it, in gSchematicFolder,
// as a process group of its own whose end is watched; the run is listed in
// the session until its end is taken in. outputPath is the listing a failed
// single run offers ("" reports no failure). kLaunchStarted (program_launch.h),
// else the start's error code after "Command: %s failed.\nError code %d".
int LaunchWatchedEngine(const char* command, const std::vector<std::string>& args, bool single,
                        const std::string& netlistPath, const std::string& outputPath);

// The listed runs whose engine has not ended yet.
int RunningSimulationCount();

// Takes in the runs whose engine has ended: they leave the list, the
// status bar is brought up to date, and each single run that failed (not
// one that was stopped) is reported. The watch asks for it on the UI thread
// when an engine ends; every question about running runs asks first.
void TakeInEndedSimulations();

// Before a single run: when an engine of an earlier run still goes, the
// user is told and asked whether to stop it. True when no engine runs and
// the new run may start.
bool NoSimulationRunning();

// Before the editor ends: when an engine still goes, asks whether to stop
// it (Yes stops it and waits up to stopWaitMs for its end, No leaves it
// running). False when the user cancelled.
bool ConfirmEndWithSimulationRunning(int stopWaitMs = 3000);

// Asks every running engine to stop; waits up to waitMs for their ends.
void StopRunningSimulations(int waitMs);

// The first "*ERROR*" line of an engine's listing, trimmed; "" when it
// holds none or cannot be read.
std::string FirstEngineError(const std::string& listingPath);

// The report of a failed single run: the engine's first error (or how it
// ended, when the listing names none) and the offer of the listing.
std::string FailedRunText(const std::string& firstError, int exitCode, bool signaled, bool listingThere);
