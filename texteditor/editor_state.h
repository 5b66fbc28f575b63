// The editor's process state: its mode, the current circuit that the focused
// view names, the engine choice and the program commands. One per process.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace qv::texteditor {

// Engine options.
enum EngineOption : int {
  kEngineSuite = 0,    // the suite's own engine
  kEngineXspice = 1,
  kEngineLtspice = 2,
  kEngineOther = 3,    // SimulationCommand of QUORVANE.INI
};

// Font face and size indices.
enum FontFace : int { kFontCourier = 0, kFontFixedSys = 1, kFontCourierNew = 2 };
enum FontSize : int { kFontSmall = 0, kFontMedium = 1, kFontLarge = 2 };

inline constexpr const char* kSuiteEngineProgram = "qvim32d.exe";

struct EditorState {
  int suiteMode = 0;      // 1 after "-qvs"
  int showMaximised = 0;  // 1 after "-SHOWMAX"
  int engineOption = kEngineSuite;
  int ltspiceAvailable = 0;
  int ltspiceBatchMode = 0;
  int xspiceAvailable = 0;
  // Length of the current circuit path when it was last set.
  int circuitNameLength = 0;

  std::string programFolder;  // folder of the program file, ending in '/'
  std::string projectFolder;  // folder of the current circuit, ending in '/'
  std::string circuitFile;    // the current circuit (the command-line file at start)
  std::string backupFile;     // the last session backup made
  // The backups this process wrote (by path: the size and a hash of the
  // bytes), so Restore Original File never takes a backup an older session
  // or another program left there.
  struct WrittenBackup {
    std::size_t size = 0;
    std::size_t hash = 0;
  };
  std::map<std::string, WrittenBackup> writtenBackups;
  std::string outputFile;     // the current circuit's folder and name with ".out"
  std::string flatNetlistProgram;
  std::string simulationCommand;  // the program of engine option 3
  std::string configPath;         // QUORVANE.INI

  // Program commands (QUORVANE.INI may replace them).
  std::string engineProgram = kSuiteEngineProgram;
  std::string xspiceProgram = "qvxwin32.exe";
  std::string ltspiceProgram = "C:\\Program Files (x86)\\LTC\\LTspiceIV\\scad3.exe";
  std::string viewerCommand = "mirvo32d.exe";
  std::string fileBrowserCommand = "falbrune.exe";
  std::string calculatorCommand = "CALC";
  std::string modelDatabaseProgram = "quintabed.exe";
  std::string supportAddress;

  int askBeforeFirstRun = 1;
  int fontFaceIndex = kFontFixedSys;
  int fontSizeIndex = kFontMedium;
};

extern EditorState gEditorState;

// Back to the start values (test fixtures call it).
void ResetEditorState();

}  // namespace qv::texteditor
