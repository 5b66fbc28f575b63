// State of the editor shell: the program run, its settings, the main
// window's menus and bars, and the drawing window's view and editing state.
//
// Declared here and defined in shell_globals.cpp; ResetShellGlobals puts all
// of it back to the state of a program that just started (tests call it).
#pragma once

#include <cstdint>

#include "schematic/model/file_paths.h"
#include "schematic/model/part_records.h"
#include "schematic/symbols/drawing_context.h"

// ---- Editing state (read by the document core) ----

// The editor's cursor point in schematic units, on the grid; the hit tests
// look here.
extern SchPoint gCursorPoint;
// Extent written into metafile pictures (export and clipboard copy).
extern int gMetafileExtentWidth;
extern int gMetafileExtentHeight;

// Editing state of the drawing window; -1 is idle.
extern int gEditState;
// Select mode: 0 Object, 1 Group, 2 Subcircuit, 3 Area, 4 All, 5 Node Net.
extern int gSelectMode;
// Selected objects of the current page, as last counted.
extern int gSelectedCount;

// The one rubber box that placements and area drags hang on the cursor.
struct PlacementBox {
  std::int32_t state = 0;  // 0 off, 1 tracking, 2 complete
  std::int32_t kind = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t x1 = 0;  // corners in schematic units
  std::int32_t y1 = 0;
  std::int32_t x2 = 0;
  std::int32_t y2 = 0;
  std::int32_t colour = 0;
};
extern PlacementBox gPlacementBox;

// The part the placement tool puts down on the next click.
extern PartRecord gPendingPart;

// ---- The program run ----

// The caption of every window title and message box.
extern char gAppCaption[64];
// 0 until start-up has loaded the document: the drawing window paints, and
// the menus offer the document commands, only while it is set.
extern int gPaintEnabled;
// Start maximised ("-showMax", or the window was maximised at the last close).
extern int gShowMaximized;
// A schematic was named on the command line (its path is gSchematicPath).
extern int gStartupFileGiven;

// Folders, each ending with '/' unless said otherwise.
extern char gProgramFolder[kMaxPath];
extern char gSymbolsFolder[kMaxPath];
extern char gPartsFolder[kMaxPath];  // user part files; no trailing slash
extern char gStatisticsIncludePath[kMaxPath];
extern char gProjectFolder[kMaxPath];  // current directory of an untitled schematic
extern char gExamplesFolder[kMaxPath];
extern char gLibraryPath[kMaxPath];  // kept for the settings file only

// Simulator engines: 0 the suite's engine, 1 XSPICE, 2 LTspice, 3 another
// simulator given by its command.
constexpr int kProgramCommandSize = 512;
extern char gSimulatorCommand[kProgramCommandSize];  // the chosen engine's program
extern char gDefaultSimulatorProgram[kProgramCommandSize];
extern char gXspiceProgram[kProgramCommandSize];
extern char gLtspiceProgram[kProgramCommandSize];
extern char gSimulationCommand[kProgramCommandSize];  // engine 3; empty: not available
extern char gPostProcessorCommand[kProgramCommandSize];
extern char gPdfViewCommand[kProgramCommandSize];  // quoted; empty: the desktop opens manuals
extern int gSimulatorOption;
extern int gXspiceAvailable;
extern int gLtspiceAvailable;
extern int gLtspiceBatchMode;
extern int gPlatformSetting;

// ---- Settings of QUORVANE.INI [Schematic] ----

extern char gIniPath[kMaxPath];
extern int gAutoJunctionMode;
extern int gRubberBandMode;
extern int gPrinterPaperOrient;  // -1 from the sheet size, 1 portrait, 2 landscape
extern int gCopyClipboardMetafileFormat;
extern int gCursorWireOption;
// Automatic saves: on/off, minutes between saves, save before every run.
extern int gAutoSaveMode;
extern int gAutoSaveTimer;
extern int gAutoSaveRun;

// ---- Main window ----

// Client height of the toolbar (0 without one) and of the status bar.
extern int gToolbarHeight;
extern int gStatusBarHeight;
// The engine whose text the Run Simulation item shows (0 at start).
extern int gLastRunEngineShown;

// The five logical status fields: 0 cursor position, 1 document and
// prompts, 2 editing mode, 3 page, 4 zoom.
constexpr int kStatusFieldCount = 5;
constexpr int kStatusTextSize = 256;
struct StatusField {
  char text[kStatusTextSize] = {};
  int number = 0;
};
extern StatusField gStatusFields[kStatusFieldCount];
// The progress text of the status message window, and whether it is up.
extern char gStatusMessageText[kStatusTextSize];
extern int gStatusMessageShown;

// ---- Drawing window ----

// One scroll bar: positions 0..maximum, each step schematic units apart.
struct ScrollState {
  int count = 16;
  int step = 1;
  int maximum = 0;
  int position = 0;
};
enum ScrollAxis { kScrollHorizontal = 0, kScrollVertical = 1 };
extern ScrollState gScrollState[2];
// Edge scrolling: on while above 0 (the drawing tools turn it on), and the
// edge the timer runs for (0 none, 1 right, 2 top, 3 left, 4 bottom).
extern int gEdgeScrollMode;
extern int gEdgeScrollEdge;
// Whether the next context-menu request may show the menu (a right click
// taken by a tool swallows the one that follows it).
extern int gContextMenuArmed;
// Set when the view scrolled: the repaint has already taken the ghosts away.
extern int gSkipGhostErase;

void ResetShellGlobals();
