// The launcher's state: program commands, the job status that the editors and
// the launcher share through QUORVANE.INI, the recent projects, and what the
// command line asked for.
#pragma once

#include <cstddef>
#include <string>

#include "common/recent_list.h"

namespace qv::launcher {

inline constexpr int kRecentProjectSlots = 10;
// Paths, titles and commands are kept at the length of the buffers the
// configuration was written for.
inline constexpr std::size_t kLauncherTextChars = 511;
inline constexpr std::size_t kLauncherTextBuffer = kLauncherTextChars + 1;

inline constexpr const char* kLauncherCaption = "Quorvane 8";

// What the user works on: schematics in the schematic editor or SPICE text
// in the circuit text editor.
enum WorkType { kWorkSchematic = 0, kWorkCircuit = 1 };

// The file named on the command line.
enum CommandLineFileKind { kNoCommandLineFile = 0, kCommandLineSchematic = 1, kCommandLineCircuit = 2,
                           kCommandLineOutput = 3 };

struct LauncherState {
  // Program commands; Windows names map to the suite's programs when started.
  std::string schematicProgram = "Galder32.exe";
  std::string editorProgram = "Pelrot32.exe";
  std::string viewerProgram = "Mirvo32.exe";
  std::string modelDatabaseProgram = "quintabe.exe";
  std::string flatNetlistProgram = "gostrel.exe";

  int workType = kWorkSchematic;
  std::string lastFile;
  std::string lastTitle;
  std::string lastPath;       // folder of the last project, with its final '/'
  std::string projectFolder;  // where New Circuit starts
  std::string examplesPath;   // where the examples are
  std::string pdfViewCommand;  // kept in double quotes when set
  int startMaximizedSchematic = 1;
  int recentShown = 0;  // entries of the recent list shown in the dialog

  std::string programFolder;  // folder of the launcher's own program file, with its final '/'
  std::string configPath;     // QUORVANE.INI
  // The folder the started programs work in; empty: the launcher's own
  // current folder. It follows the project being opened.
  std::string workingFolder;

  std::string commandLineFile;
  int commandLineKind = kNoCommandLineFile;
  bool helpSwitch = false;
  bool appsSwitch = false;

  bool appsStarted = false;  // the apps dialog started an editor
  bool helpStarted = false;  // the help dialog opened an example
};

extern LauncherState gLauncherState;
// Slot 0 is the most recent project; titles are kept beside the paths.
extern RecentList gRecentProjects;

// Everything back to its start value, the recent list emptied.
void ResetLauncherState();

// Makes folder the working folder of the programs started from now on when
// it is an existing folder; otherwise the working folder stays.
void SetWorkingFolder(const std::string& folder);

}  // namespace qv::launcher
