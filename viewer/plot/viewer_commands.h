// The main window's commands that belong to no plot feature: opening a data
// file, the probe, the calculator, the help manual; the rules that grey and
// check the menu items; the mouse modes; the status bar texts; and what a
// suite broadcast does to the viewer.
#pragma once

#include <string>

namespace qv::viewer {

// Menu command ids of the ORLENTA menu.
enum ViewerCommand : int {
  kCmdOpen = 100,
  kCmdQuit = 101,
  kCmdTextWithHeaders = 102,
  kCmdWmf = 103,
  kCmdPrint = 105,
  kCmdPrinterSetup = 106,
  kCmdSaveAndExit = 107,
  kCmdPageSetup = 108,
  kCmdEmf = 109,
  kCmdBmp = 110,
  kCmdPng = 111,
  kCmdSpiceInc = 112,
  kCmdWave = 113,
  kCmdDataOnly = 114,
  kCmdRecentFirst = 115,
  kCmdRecentLast = 119,
  kCmdJpeg = 120,
  kCmdPdf = 121,
  kCmdGif = 122,
  kCmdTiff = 123,
  kCmdAllRuns = 124,
  kCmdNextRun = 125,
  kCmdPreviousRun = 126,
  kCmdFirstRun = 127,
  kCmdLastRun = 128,
  kCmdCsv = 129,
  kCmdTitles = 131,
  kCmdMoveLabel = 132,
  kCmdDeleteLabel = 133,
  kCmdAddLabel = 134,
  kCmdEditLabel = 135,
  kCmdCopyGraph = 136,
  kCmdCopyScreen = 137,
  kCmdAutoPlot = 140,
  kCmdProbe = 141,
  kCmdRedraw = 142,
  kCmdYield = 143,
  kCmdGaussian = 144,
  kCmdNewHistogram = 145,
  kCmdSmith = 146,
  kCmdAddDeletePlots = 147,
  kCmdPolar = 148,
  kCmdHistogramOptions = 149,
  kCmdAddTraces = 160,
  kCmdMoveDeleteTraces = 161,
  kCmdTraceOptions = 162,
  kCmdTraceLabel = 163,
  kCmdAddHistory = 164,
  kCmdSaveHistory = 165,
  kCmdHistoryOptions = 166,
  kCmdAxisOptions = 180,
  kCmdAxisLimits = 181,
  kCmdXVariable = 182,
  kCmdFormatOptions = 190,
  kCmdMonteCarlo = 191,
  kCmdSaveFormat = 192,
  kCmdRecallFormat = 193,
  kCmdAutoRecall = 194,
  kCmdZoomArea = 200,
  kCmdZoomAll = 201,
  kCmdStatus = 202,
  kCmdChooseFont = 203,
  kCmdDefaultFont = 204,
  kCmdBlackBackground = 205,
  kCmdWhiteBackground = 206,
  kCmdMonochrome = 207,
  kCmdTransparentLabels = 208,
  kCmdBrowseOutput = 209,
  kCmdScrollFirst = 211,
  kCmdScrollLast = 218,
  kCmdFileColour = 219,
  kCmdFileMono = 220,
  kCmdRenderDirect = 221,
  kCmdRenderBitmap = 222,
  kCmdUndoTransform = 230,
  kCmdFft = 231,
  kCmdEye = 232,
  kCmdCursor1 = 240,
  kCmdCursor2 = 241,
  kCmdNextTrace = 242,
  kCmdPreviousTrace = 243,
  kCmdClearCursors = 244,
  kCmdCursorShape = 245,
  kCmdCursorPosition = 246,
  kCmdDeltaX = 247,
  kCmdDeltaY = 248,
  kCmdSlope = 249,
  kCmdNextCursor = 250,
  kCmdRatioX = 251,
  kCmdRatioY = 252,
  kCmdFrequency = 253,
  kCmdTabulate = 260,
  kCmdMeasureFirst = 261,
  kCmdMeasureLast = 273,
  kCmdScreenBmp = 274,
  kCmdScreenPng = 275,
  kCmdPlayWave = 276,
  kCmdPlayTrace = 277,
  kCmdStopPlaying = 278,
  kCmdRepeatPlaying = 279,
  kCmdRunScript = 280,
  kCmdScreenJpeg = 281,
  kCmdScreenPdf = 282,
  kCmdCalculator = 285,
  kCmdAutoClose = 290,
  kCmdHelp = 301,
};

// Mouse modes of the plot window.
enum MouseMode : int {
  kMouseIdle = 0,
  kMouseCursor = 1,
  kMouseZoomArea = 2,
  kMouseAddLabel = 3,
  kMouseDeleteLabel = 4,
  kMouseMoveLabel = 5,
  kMouseEditLabel = 6,
};

struct MenuItemState {
  bool enabled = true;
  bool checked = false;
  std::string text;  // non-empty: the item's text changes to this
};
// The state a menu item shows when a menu opens (recomputed every time).
MenuItemState ViewerMenuItemState(int id);
// The mouse mode a label-mode menu item stands for (0: none).
int MouseModeOfCommand(int id);
// A label-mode item toggles its mode: off when it is the mode, else on.
void ToggleMouseMode(int mode);
// Escape or the right button: modes 2 to 6 end; true when one ended.
bool LeaveMouseMode();

// The three status bar parts (ending at 100 and 170 pixels and at the right
// edge) and what each shows.
inline constexpr int kStatusBarParts = 3;
inline constexpr int kStatusPartEnds[2] = {100, 170};
void SetStatusBarText(int part, const std::string& text, int number);
const std::string& StatusBarText(int part);
// "", "All", "".
void ClearStatusBarTexts();

// Whether another data file can be named while the old data stays: the
// table of files whose vectors load on demand holds 100 entries.
bool DataSourceTableFull();

// 0 not loaded, 1 added to the plots shown, 2 loaded and plotted anew.
int OpenDataFile(const std::string& name, int kind, bool changeFolder);
// OpenDataFile, and "Finished reading file:\n%s" when it added to the plots.
int OpenDataFileAndReport(const std::string& name, int kind, bool changeFolder);
// Plot > Probe.
void ProbeCommand();
// Plot > Auto Plot, X Variable and the redraw, as the menu runs them.
void XVariableCommand();
void RedrawCommand();
// Tools > Calculator, Help > Orlenta.
void CalculatorCommand();
void ShowHelpManual(int id);
// A display mode menu item (0 black background .. 4 graph file mono).
void SetDisplayMode(int mode);
void ToggleTraceLabels();

// Whether a suite broadcast of a simulation start closes the viewer.
bool QuitOnSimulationMessage(long wParam);

}  // namespace qv::viewer
