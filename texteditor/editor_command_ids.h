// Command numbers of the editor's menus, accelerators and tool bar. The
// numbers are the program's own since its first release (the suite's
// documentation and other tools refer to them), so they are kept as they are.
#pragma once

namespace qv::texteditor {

enum EditorCommandId : int {
  // File
  kCmdFileNew = 57600,
  kCmdFileOpen = 57601,
  kCmdFileClose = 57602,
  kCmdFileSave = 57603,
  kCmdFileSaveAs = 57604,
  kCmdFilePageSetup = 57605,
  kCmdFilePrintSetup = 57606,
  kCmdFilePrint = 57607,
  kCmdFilePrintDirect = 57608,
  kCmdFilePrintPreview = 57609,
  kCmdFileMru1 = 57616,  // recent files, four entries
  kCmdAppExit = 57665,
  kCmdAppAbout = 57664,
  // Edit
  kCmdEditCopy = 57634,
  kCmdEditCut = 57635,
  kCmdEditFind = 57636,
  kCmdEditPaste = 57637,
  kCmdEditRepeat = 57640,  // Find Next
  kCmdEditReplace = 57641,
  kCmdEditSelectAll = 57642,
  kCmdEditUndo = 57643,
  kCmdEditRedo = 57644,
  kCmdEditDelete = 37000,
  kCmdEditFindPrevious = 37126,
  kCmdEditReadOnly = 32795,
  kCmdEditBackspaceAtStartOfLine = 32796,
  kCmdEditDragAndDrop = 32797,
  // Bookmarks
  kCmdBookmark0 = 37200,      // 37200..37209 set bookmark n
  kCmdGoBookmark0 = 37210,    // 37210..37219 go to bookmark n
  kCmdClearBookmarks = 37220,
  kCmdToggleBookmark = 37223,
  kCmdNextBookmark = 37224,
  kCmdPreviousBookmark = 37225,
  kCmdClearAllBookmarks = 37226,
  // View
  kCmdViewToolbar = 59392,
  kCmdViewStatusBar = 59393,
  kCmdFontCourier = 32822,
  kCmdFontSystemFixed = 32823,
  kCmdFontSizeSmall = 32824,
  kCmdFontSizeMedium = 32825,
  kCmdFontSizeLarge = 32826,
  kCmdFontCourierNew = 32827,
  // Simulation
  kCmdSetupSimulationOptions = 32800,
  kCmdOpenMiscCommandsFile = 32801,
  kCmdOpenAlterCommandsFile = 32802,
  kCmdBrowseSetupCommandsFile = 32803,
  kCmdSelectDefaultSimulator = 32805,
  kCmdSelectLtspiceSimulator = 32806,
  kCmdSelectXspiceSimulator = 32807,
  kCmdSelectOtherSimulator = 32808,
  kCmdRunSimulation = 32809,
  kCmdPlotOutputData = 32810,
  kCmdBrowseOutputFile = 32811,
  // Tools
  kCmdOpenModelFile = 32813,
  kCmdSearchModelLibraryFile = 32814,
  kCmdCalculator = 32815,
  kCmdRestoreOriginalFile = 32821,
  kCmdModelLibraryDatabase = 32828,
  kCmdWriteFlatNetlist = 32834,
  kCmdEncryptModelFile = 32837,
  // Help
  kCmdHelpSimulatorReference = 32816,
  kCmdHelpUsersGuide = 32817,
  kCmdHelpEditor = 32818,
  kCmdAppHelpEditor = 32830,
  kCmdAppHelpUsersGuide = 32831,
  kCmdAppHelpSimulatorReference = 32832,
  kCmdSupportServices = 32833,
  kCmdSupportRequestMail = 32835,
  kCmdHelpViewer = 32838,
  // Window
  kCmdWindowNew = 57648,
  kCmdWindowArrange = 57649,
  kCmdWindowCascade = 57650,
  kCmdWindowTile = 57651,
  kCmdWindowSplit = 57653,        // split into two rows
  kCmdWindowSplitColumns = 57654,  // and into two columns
  kCmdNextPane = 57680,
  kCmdPreviousPane = 57681,
};

}  // namespace qv::texteditor
