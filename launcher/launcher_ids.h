// Control ids of the launcher's dialogs, shared by the dialog logic and the
// windows.
#pragma once

namespace qv::launcher {

enum LaunchDialogId {
  kIdNewCircuit = 101,
  kIdSchematicWork = 102,
  kIdCircuitWork = 103,
  kIdOpenAs = 104,
  kIdOpenLastProject = 105,
  kIdOpenSavedSchematic = 106,
  kIdOpenSavedCircuit = 107,
  kIdLastTitle = 108,
  kIdLastFileLabel = 109,
  kIdApps = 110,
  kIdHelp = 120,
  kIdRecentProjects = 1001,
  kIdExampleProjects = 1002,
  kIdOpenExampleProject = 1003,
};

enum AppsDialogId {
  kIdAppSchematicEditor = 1004,
  kIdAppCircuitEditor = 1005,
  kIdAppViewer = 1006,
  kIdAppModelDatabase = 1007,
  kIdAppFlatNetlist = 1008,
};

enum HelpDialogId {
  kIdHelpSupport = 1004,
  kIdHelpUsersGuide = 1007,
  kIdHelpSimulatorReference = 1008,
  kIdHelpSchematicEditor = 1009,
  kIdHelpViewer = 1010,
  kIdHelpExampleList = 1011,
  kIdHelpReadme = 1012,
  kIdHelpOpenExample = 1017,
};

// The close buttons ("Exit", "Close").
inline constexpr int kIdCloseDialog = 1;

}  // namespace qv::launcher
