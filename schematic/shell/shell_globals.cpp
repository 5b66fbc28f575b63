#include "schematic/shell/shell_globals.h"

#include <cstring>

SchPoint gCursorPoint;
int gMetafileExtentWidth = 6000;
int gMetafileExtentHeight = 4500;
int gEditState = -1;
int gSelectMode = 0;
int gSelectedCount = 0;
PlacementBox gPlacementBox;
PartRecord gPendingPart;

char gAppCaption[64] = "Quorvane Schematic";
int gPaintEnabled = 0;
int gShowMaximized = 0;
int gStartupFileGiven = 0;

char gProgramFolder[kMaxPath];
char gSymbolsFolder[kMaxPath];
char gPartsFolder[kMaxPath];
char gStatisticsIncludePath[kMaxPath];
char gProjectFolder[kMaxPath];
char gExamplesFolder[kMaxPath];
char gLibraryPath[kMaxPath];

char gSimulatorCommand[kProgramCommandSize];
char gDefaultSimulatorProgram[kProgramCommandSize] = "qvim32d.exe";
char gXspiceProgram[kProgramCommandSize] = "qvxwin32.exe";
char gLtspiceProgram[kProgramCommandSize] = "C:\\Program Files (x86)\\LTC\\LTspiceIV\\scad3.exe";
char gSimulationCommand[kProgramCommandSize];
char gPostProcessorCommand[kProgramCommandSize] = "mirvo32d.exe";
char gPdfViewCommand[kProgramCommandSize];
int gSimulatorOption = 0;
int gXspiceAvailable = 0;
int gLtspiceAvailable = 0;
int gLtspiceBatchMode = 0;
int gPlatformSetting = 1;

char gIniPath[kMaxPath];
int gAutoJunctionMode = 1;
int gRubberBandMode = 1;
int gPrinterPaperOrient = -1;
int gCopyClipboardMetafileFormat = 0;
int gCursorWireOption = 1;
int gAutoSaveMode = 0;
int gAutoSaveTimer = 15;
int gAutoSaveRun = 0;

int gToolbarHeight = 0;
int gStatusBarHeight = 0;
int gLastRunEngineShown = 0;
StatusField gStatusFields[kStatusFieldCount];
char gStatusMessageText[kStatusTextSize];
int gStatusMessageShown = 0;

ScrollState gScrollState[2];
int gEdgeScrollMode = 0;
int gEdgeScrollEdge = 0;
int gContextMenuArmed = 1;
int gSkipGhostErase = 0;

namespace {

template <std::size_t N>
void SetText(char (&buffer)[N], const char* text) {
  std::strncpy(buffer, text, N - 1);
  buffer[N - 1] = '\0';
}

}  // namespace

void ResetShellGlobals() {
  gCursorPoint = {};
  gMetafileExtentWidth = 6000;
  gMetafileExtentHeight = 4500;
  gEditState = -1;
  gSelectMode = 0;
  gSelectedCount = 0;
  gPlacementBox = PlacementBox{};
  // The pending part owns nothing while it is only initialised; clearing it
  // is the placement tool's business.
  InitPart(&gPendingPart);

  SetText(gAppCaption, "Quorvane Schematic");
  gPaintEnabled = 0;
  gShowMaximized = 0;
  gStartupFileGiven = 0;
  gProgramFolder[0] = '\0';
  gSymbolsFolder[0] = '\0';
  gPartsFolder[0] = '\0';
  gStatisticsIncludePath[0] = '\0';
  gProjectFolder[0] = '\0';
  gExamplesFolder[0] = '\0';
  gLibraryPath[0] = '\0';
  gSimulatorCommand[0] = '\0';
  // The Windows program names of the settings; the program starter maps
  // them to the suite's own executables.
  SetText(gDefaultSimulatorProgram, "qvim32d.exe");
  SetText(gXspiceProgram, "qvxwin32.exe");
  SetText(gLtspiceProgram, "C:\\Program Files (x86)\\LTC\\LTspiceIV\\scad3.exe");
  gSimulationCommand[0] = '\0';
  SetText(gPostProcessorCommand, "mirvo32d.exe");
  gPdfViewCommand[0] = '\0';
  gSimulatorOption = 0;
  gXspiceAvailable = 0;
  gLtspiceAvailable = 0;
  gLtspiceBatchMode = 0;
  gPlatformSetting = 1;

  gIniPath[0] = '\0';
  gAutoJunctionMode = 1;
  gRubberBandMode = 1;
  gPrinterPaperOrient = -1;
  gCopyClipboardMetafileFormat = 0;
  gCursorWireOption = 1;
  gAutoSaveMode = 0;
  gAutoSaveTimer = 15;
  gAutoSaveRun = 0;

  gToolbarHeight = 0;
  gStatusBarHeight = 0;
  gLastRunEngineShown = 0;
  for (StatusField& f : gStatusFields) f = StatusField{};
  gStatusMessageText[0] = '\0';
  gStatusMessageShown = 0;

  gScrollState[0] = gScrollState[1] = ScrollState{};
  gEdgeScrollMode = 0;
  gEdgeScrollEdge = 0;
  gContextMenuArmed = 1;
  gSkipGhostErase = 0;
}
