/*
 * Puts the editor's session settings and view state back to their starting values by plain
 * assignment. One function writes straight into the state objects reached through Session() and
 * View(), and a small helper copies the fixed texts into their character arrays. No window is
 * called and no settings file is read here, so loaded settings have to be put in after the reset,
 * which would overwrite them.
 */
#include "schematic/model/schematic_state.h"
#include "schematic/shell/shell_globals.h"

#include <cstring>

namespace {

template <std::size_t N>
void SetText(char (&buffer)[N], const char* text) {
  // Copies at most N - 1 characters and ends the array itself, because strncpy writes no
  // terminator when the text fills the count. N comes from the array type, so a plain pointer does
  // not compile here; with char[4], "abcdef" becomes "abc".
  std::strncpy(buffer, text, N - 1);
  buffer[N - 1] = '\0';
}

}  // namespace

void ResetShellGlobals() {
  View().gCursorPoint = {};
  View().gMetafileExtentWidth = 6000;
  View().gMetafileExtentHeight = 4500;
  View().gEditState = -1;
  View().gSelectMode = 0;
  View().gSelectedCount = 0;
  View().gPlacementBox = PlacementBox{};
  // The pending part owns nothing while it is only initialised; clearing it
  // is the placement tool's business.
  InitPart(&View().gPendingPart);

  SetText(Session().gAppCaption, "Quorvane Schematic");
  View().gPaintEnabled = 0;
  Session().gShowMaximized = 0;
  Session().gStartupFileGiven = 0;
  // Clearing the first character is enough to make a C string empty; the characters after it stay
  // in the buffer.
  Session().gProgramFolder[0] = '\0';
  Session().gSymbolsFolder[0] = '\0';
  Session().gPartsFolder[0] = '\0';
  Session().gStatisticsIncludePath[0] = '\0';
  Session().gProjectFolder[0] = '\0';
  Session().gExamplesFolder[0] = '\0';
  Session().gLibraryPath[0] = '\0';
  Session().gSimulatorCommand[0] = '\0';
  // The Windows program names of the settings; the program starter maps
  // them to the suite's own executables.
  SetText(Session().gDefaultSimulatorProgram, "qvim32d.exe");
  SetText(Session().gXspiceProgram, "qvxwin32.exe");
  SetText(Session().gLtspiceProgram, "C:\\Program Files (x86)\\LTC\\LTspiceIV\\scad3.exe");
  Session().gSimulationCommand[0] = '\0';
  SetText(Session().gPostProcessorCommand, "mirvo32d.exe");
  Session().gPdfViewCommand[0] = '\0';
  Session().gSimulatorOption = 0;
  Session().gXspiceAvailable = 0;
  Session().gLtspiceAvailable = 0;
  Session().gLtspiceBatchMode = 0;
  Session().gPlatformSetting = 1;

  Session().gIniPath[0] = '\0';
  Session().gAutoJunctionMode = 1;
  Session().gRubberBandMode = 1;
  Session().gPrinterPaperOrient = -1;
  Session().gCopyClipboardMetafileFormat = 0;
  Session().gCursorWireOption = 1;
  Session().gAutoSaveMode = 0;
  Session().gAutoSaveTimer = 15;
  Session().gAutoSaveRun = 0;

  View().gToolbarHeight = 0;
  View().gStatusBarHeight = 0;
  Session().gLastRunEngineShown = 0;
  // Taken by reference, so the fields themselves are reset and not copies.
  for (StatusField& f : View().gStatusFields) f = StatusField{};
  View().gStatusMessageText[0] = '\0';
  View().gStatusMessageShown = 0;

  View().gScrollState[0] = View().gScrollState[1] = ScrollState{};
  View().gEdgeScrollMode = 0;
  View().gEdgeScrollEdge = 0;
  View().gContextMenuArmed = 1;
  View().gSkipGhostErase = 0;
}
