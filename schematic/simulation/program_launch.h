// Starting the other programs of the suite and the simulator engines.
//
// Every start is a program command text from the settings (which may carry
// switches of its own) with the file names appended as arguments of their
// own, started in the schematic's folder. Nothing goes through a shell, so a
// path with blanks or quotes stays one argument. The editor never waits for
// a program, except for the engines whose results it opens by itself, and
// those only up to the start time-out.
#pragma once

#include <string>
#include <vector>

// Show codes of a start: a normal window, or a maximised one (the suite's
// programs are told with "-showMax").
constexpr int kShowNormal = 5;
constexpr int kShowMaximized = 3;

// The start result of a program that runs; every result of 31 or less is a
// failure and is its error code (2 program not found, 3 folder not found,
// 5 not allowed, 8 out of memory, 11 not a program, 0 anything else).
constexpr int kLaunchStarted = 33;

// Starts command (a command text of the settings) with args after it, in
// gSchematicFolder (the current folder when none is set), and returns at
// once. Clears gTaskRunning first and sets it when the program runs; a
// failure shows "Command: %s failed.\nError code %d". Returns the start
// result.
int LaunchProgram(const char* command, const std::vector<std::string>& args, int show);

// The same start for an engine whose results are opened as soon as it is
// done: waits until the program has ended or gEngineStartTimeoutMs
// (simulation_runs.h) has passed. *ended (may be null) tells whether it ended within that time.
int LaunchProgramAndWait(const char* command, const std::vector<std::string>& args, bool* ended);

// The arguments LaunchProgram appends to the command text: args, and
// "-showMax" for a maximised start of a suite program that reads it.
std::vector<std::string> LaunchArguments(const char* command, const std::vector<std::string>& args, int show);
