// The program run of the schematic editor: the command line, the two
// start-up stages, the choice of the simulator program and the end of the
// run. The windows themselves are made by the program (shell/ui).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "schematic/model/file_paths.h"

// Longest command-line token kept: a path buffer less its terminator.
constexpr std::size_t kMaxCommandToken = kMaxPath - 1;

// GALDER32 [-qvs] [-showMax] ["file"]: the options in any order and case,
// the first file name, and how many further names there were.
struct CommandLineOptions {
  bool qvs = false;
  bool showMax = false;
  std::string file;
  int extraFiles = 0;
};

// Skips the blanks before a token.
void SkipBlanks(std::string_view& cursor);
// The next token, without its quotes (a quoted token may hold blanks; an
// unterminated quote runs to the end of the line), cut to kMaxCommandToken
// characters. Returns its length; 0 ends the command line.
int ReadCommandToken(std::string_view& cursor, std::string& token);
// Reads a whole command line text.
CommandLineOptions ParseCommandLine(std::string_view commandLine);
// Reads the program's arguments as the system hands them over: each one is
// a token as it stands (a file name may hold blanks and quotes), cut to
// kMaxCommandToken characters; empty ones are passed over.
CommandLineOptions ParseCommandLineArguments(const std::vector<std::string>& args);

// The program's folders (program, symbols, user parts, the statistics
// include), the configuration file, then the command line: the first file
// becomes the current schematic; further files bring up a warning.
void ParseStartupOptions(const CommandLineOptions& options);
void ParseStartupOptions(const char* commandLine);
// The first start-up stage: the document core's state, the command line and
// QUORVANE.INI, the simulator program, the folder of an untitled schematic,
// the model database state and the window placement. 1; negative when the
// start failed.
int AppInit(const CommandLineOptions& options, void* mainWindow);
// The second stage: application symbols, default library, the first page,
// drawing defaults, then the schematic of the command line or an untitled
// one; painting starts. 0; negative when the start failed.
int AppStart();
// After the message loop: the symbol library, the paths and the database
// are closed.
void AppExit();
// The idle editing state; an automatic save that waited for it runs.
void SetEditIdle();
// gSimulatorCommand from the engine chosen (gSimulatorOption).
void SelectSimulatorProgram();
