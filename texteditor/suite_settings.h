// The editor's keys of QUORVANE.INI: the program commands and the engine
// choice read at start (suite mode), the last project written when a circuit
// document closes, so the launcher can reopen it.
#pragma once

#include <string>

namespace qv::texteditor {

inline constexpr const char* kSuiteSection = "Quorvane";
inline constexpr const char* kJobStatusSection = "JobStatus";
// The suite ships no flat netlist utility: Write Flat Netlist File is in
// the Tools menu only while FlatNetlistCommand names one.
inline constexpr const char* kDefaultFlatNetlistProgram = "";

// Finds QUORVANE.INI (program folder, else the per-user folder) into
// gEditorState.configPath; says so when neither can be used.
void OpenSuiteIni();

// Reads the [Quorvane] keys into gEditorState: SimulationCommand,
// XSPICECommand, LTspiceCommand, LTspiceCommandMode, PostProcessorCommand,
// BrowseFileCommand, XSpiceOption, LTspiceOption, SimulatorOption (an engine
// that is not available falls back to the suite engine),
// CalculatorCommand, FlatNetlistCommand.
void ReadEditorSettings();

// A document closes in suite mode: a ".cir" file becomes the last project of
// [JobStatus] (WorkType, LastPath, LastFile, LastTitle = its first line) and
// stops being the current circuit; [Quorvane] SimulatorOption gets the engine
// choice in every case.
void WriteJobStatus(const std::string& documentPath, const std::string& title);

// The engine program of an engine option as the menu command sets it
// (LTspice with its switches).
std::string EngineProgramForMenu(int engineOption);

}  // namespace qv::texteditor
