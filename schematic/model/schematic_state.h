// The schematic editor's state, in three objects by how long their contents
// live: the document (what New, Open and Close replace), the view (the
// drawing and editing state of the window), and the session (settings and
// services that last as long as the program).
//
// A fresh object is the state of a program that just started; the partial
// resets the program needs (ResetSimulationSetup, ResetHierarchyState and the
// rest) stay functions over these objects. Tests install fresh objects with
// ScopedSchematicState.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/draw_target.h"
#include "common/file_stamp.h"
#include "common/recent_list.h"
#include "schematic/model/autoplot_setup.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/find_options.h"
#include "schematic/model/graphics_objects.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/insert_part_choice.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/library_links.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/model_selection_state.h"
#include "schematic/model/pages.h"
#include "schematic/model/paste_items.h"
#include "schematic/model/recent_files.h"
#include "schematic/model/schematic_checks.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/library_sections.h"
#include "schematic/model/logic_symbol_params.h"
#include "schematic/model/source_options.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/symbol_id_map.h"
#include "schematic/model/symbol_pin_table.h"
#include "schematic/model/symbol_preview_state.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/title_block.h"
#include "schematic/model/tool_state.h"
#include "schematic/model/top_level_context.h"
#include "schematic/model/undo.h"
#include "schematic/model/view_types.h"

struct JunctionRecord;
struct NodeLabelRecord;
struct NodeRecord;
struct PartRecord;
struct SubcktRecord;
struct TextRecord;
struct WireRecord;

// The open schematic: its pages, object lists, circuits, files, set-up and
// the netlist compiled from it.
// What the watch of an engine's process shares with the editor: the
// editor sets cancel to stop it; the watch fills in how it ended, then sets
// ended.
struct EngineWatch {
  std::atomic<bool> cancel{false};
  std::atomic<bool> ended{false};
  int exitCode = -1;
  bool signaled = false;
  bool cancelled = false;
};
// An engine started by a run, listed until its end has been taken in
// (simulation/simulation_watch.h).
struct RunningSimulation {
  bool single = true;  // a single run, not one of a series
  std::string netlistPath;
  std::string outputPath;
  std::shared_ptr<EngineWatch> watch;
};

struct SchematicDocument {
  // 0, or the page count of the file last read while the first save after
  // that read is still to come: that save makes the backup copies.
  int gBackupPageCount = 0;
  // The file this document last read or saved, as it was then: a save over
  // it asks first when another program changed it since.
  std::string gStampedPath{};
  qv::FileStamp gFileStamp{};
  // The name New gave a document not yet read or saved (Circuit1.sch): no
  // file of it to list among the recent files.
  bool gNameNeverSaved = false;
  char gSchematicPath[kMaxPath]{};  // full path of the schematic file
  char gSchematicFolder[kMaxPath]{};  // its folder, always ending with '/'
  char gSchematicTitle[kMaxPath]{};  // file name without folder and extension
  char gNetlistPath[kMaxPath]{};  // folder + title + ".CIR"
  char gMapPath[kMaxPath]{};  // ".MAP", the netlist cross-reference map
  char gBackupPath[kMaxPath]{};  // ".BAK"
  char gSimSetupFilePath[kMaxPath]{};  // ".SIM", set-up file of old schematics
  char gOutputPath[kMaxPath]{};  // ".OUT", the simulator's output listing
  char gLogPath[kMaxPath]{};  // ".LOG"
  char gRunsPath[kMaxPath]{};  // ".RUNS", the list of runs
  char gMisName[kMaxPath]{};  // title + ".MIS", no folder
  char gCmdName[kMaxPath]{};  // title + ".CMD", no folder
  char gAltName[kMaxPath]{};  // title + ".ALT", no folder
  char gPpdName[kMaxPath]{};  // title + ".PPD", no folder
  // 1 while the document in memory is a hierarchy schematic.
  int gHierarchySchematic = 0;
  // 1 when the top-level document is a hierarchy schematic.
  int gTopHierarchySchematic = 0;
  // 1 while a hierarchy file is shown in place of the top-level document.
  int gHierarchyFileShown = 0;
  // The level shown: 0 the top-level document, 1 to 3 below it.
  int gHierarchyLevel = 0;
  // The hierarchy file opened last: the initial file of the hierarchy file
  // dialogs and the path given back to a level kept in memory.
  char gHierarchyPath[kMaxPath]{};
  // The levels entered, the level kept in memory and the files collected.
  HierarchyState gHierarchy{};
  // Parts of the current page.
  PartRecord*gPartListHead = nullptr;
  PartRecord*gPartListTail = nullptr;
  int gPartCount = 0;
  PartRecord*gSelectedPart = nullptr;
  // Set when a pin part of the open subcircuit was deleted or changed.
  int gSubcktPinsChanged = 0;
  // Wires, junction dots, node labels and text objects of the current page,
  // each list with its single selected object (null when none).
  WireRecord*gWireListHead = nullptr;
  WireRecord*gWireListTail = nullptr;
  int gWireCount = 0;
  WireRecord*gSelectedWire = nullptr;
  JunctionRecord*gJunctionListHead = nullptr;
  JunctionRecord*gJunctionListTail = nullptr;
  int gJunctionCount = 0;
  JunctionRecord*gSelectedJunction = nullptr;
  NodeLabelRecord*gLabelListHead = nullptr;
  NodeLabelRecord*gLabelListTail = nullptr;
  int gLabelCount = 0;
  NodeLabelRecord*gSelectedLabel = nullptr;
  TextRecord*gTextListHead = nullptr;
  TextRecord*gTextListTail = nullptr;
  int gTextCount = 0;
  TextRecord*gSelectedText = nullptr;
  // Circuits of the current page; the first is its top-level circuit.
  SubcktRecord*gSubcktListHead = nullptr;
  SubcktRecord*gSubcktListTail = nullptr;
  int gSubcktCount = 0;
  // The circuit being edited, owner of every object the tools create.
  SubcktRecord*gCurrentCircuit = nullptr;
  int gSubcktOpen = 0;
  // Pages.
  PageEntry gPageTable[kMaxPages]{};
  int gPageCount = 1;
  int gCurrentPage = 0;
  // Node-numbering range and name of every page slot.
  PageInfo gPageInfo[kMaxPages]{};
  // The page chosen in the page dialog or by a Page menu command before the
  // switch is made.
  int gSelectedPage = 0;
  // Changes since the document was opened, created or saved.
  int gModifiedCount = 0;
  // The current page's title block, and gModifiedCount at its last revision
  // stamp.
  TitleBlock gTitleBlock{};
  int gTitleStampCount = 0;
  // Parts of the checked page whose symbol is a node label pin (kind 6); the
  // part insertion counts it up, a clear of the document sets it to 0, and the
  // writer sums it over the pages it checks to choose the file's format code.
  int gLabelPinPartCount = 0;
  // The file being read (or last read): its version number (the first four
  // characters of its version text as a number times 100, 878 for "8.78c "),
  // the version text, and its format code (70, 80 or 85; 0 before 7.00).
  int gFileVersion = 0;
  char gFileVersionText[9] = {};
  int gFileFormatCode = 0;
  // 1 when the document's top-level circuit name comes from a hierarchy
  // schematic; while it and gHierarchySchematic are 0 the checks empty that
  // name.
  int gHierarchyNamed = 0;
  // The code of the last ReadSchematicFile: 0 for a clean read.
  int gSchematicReadCode = 0;
  // The symbol ids of the file being read (symbol_id_map.h).
  std::vector<SymbolIdMapEntry> gSymbolIdMap{};
  // The top-level document set aside while another schematic file is in
  // memory in its place (top_level_context.h).
  TopLevelContext gTopLevelContext{};
  // The state of the undo record (UndoStateCode), the snapshot it holds, and
  // the single object an insertion mark names. The mark is only ever compared
  // with the objects of the lists, never followed, until it is found among
  // them.
  int gUndoState = kUndoEmpty;
  UndoRecord gSnapshot{};
  const void* gMark = nullptr;
  // The current page's graphics; the page table swaps them with the other
  // lists when pages change.
  GraphicRecord*gGraphicListHead = nullptr;
  GraphicRecord*gGraphicListTail = nullptr;
  int gGraphicCount = 0;
  // The single selected graphic, or null.
  GraphicRecord*gSelectedGraphic = nullptr;
  std::int32_t gAutoplotState = -1;  // -1 never set up, 0 off, 1 on
  std::int32_t gAutoplotCurrent = 0;  // the set-up the autoplot dialog shows
  std::int32_t gAutoplotCount = 0;  // set-ups in use: the first entries of the table
  AutoplotGraphSetup gAutoplotGraphs[kMaxAutoplotGraphs]{};
  // The post-processor directives option: -1 never edited, 0 off, 1 on; the
  // first two of the four words after it are stored with it (always 0).
  std::int32_t gPostDirectivesState = 0;
  std::int32_t gPostDirectivesWords[4] = {};
  BiasDisplayState gBiasDisplay{};
  std::vector<BiasNodeValue> gBiasNodeValues{};
  std::vector<BiasDeviceValue> gBiasDeviceValues{};
  std::vector<BiasLabel> gBiasLabels{};
  // The project list, and the two further lists whose counts the schematic file
  // stores; this version never fills those.
  LibraryLinkList gLibraryLinks{};
  LibraryLinkList gLibraryLinks2{};
  LibraryLinkList gLibraryLinks3{};
  // The working node table: a view of the current circuit's own table
  // (SelectNodeTable loads it, the build stores it back).
  NodeRecord*gNodeTable = nullptr;
  int gNodeCount = 0;  // entries in use, ground (0) included
  int gNodeCapacity = 0;  // entries allocated
  int gFirstNodeNumber = 1;
  int gNextNodeNumber = 1;  // the next automatic node name
  // Set whenever connectivity may have changed: every circuit is rebuilt.
  int gNodesDirty = 0;
  // Set when any table was rebuilt (the node number display clears it).
  int gNodeTablesRebuilt = 0;
  // Findings of one build of the page's node tables.
  int gBadLabelCount = 0;
  int gOpenPinCount = 0;
  int gFloatingWireCount = 0;
  // Label assignment: gLabelBatch and gPreferFreeTargets are set only while
  // all labels of a circuit are assigned; the conflict counts of single
  // labels start again after every AssignAllLabels; gLabelsReported keeps the unassigned-label
  // summary from repeating until a clean pass.
  int gLabelBatch = 0;
  int gPreferFreeTargets = 0;
  int gWireLabelConflicts = 0;
  int gPinLabelConflicts = 0;
  int gLabelsReported = 0;
  // The netlist cross-reference map, open only while a netlist is compiled.
  std::FILE*gMapFile = nullptr;
  // The netlist being compiled: a stream into the new file that replaces the
  // netlist file once the compile is done (null outside a compile); the statements
  // written so far; set when the netlist asks the engine for output (user
  // commands file, a dot command of the sheet, the set-up's commands).
  std::FILE*gNetlistFile = nullptr;
  int gStatementCount = 0;
  int gOutputCommandsFlag = 0;
  SimulationSetup gSimSetup{};
  std::int32_t gPrintDigits = 0;  // 0 = the engine's default
  std::int32_t gPrintToFile = 0;  // 1 = print output goes to gPrintFileName
  char gPrintFileName[512] = {};
  double gTransientSaveMin = 0;  // minimum transient save interval; 0 or less = none
  FraSetup gFraSetup{};
  std::int32_t gRunOptions = 0;  // nothing sets it to anything but 0
  SymbolUseTable gSymbolsInUse{};
  int gSymbolUseNextKey = 1;
  // View settings of the current page (kept per page, stored in the file).
  std::int16_t gZoomLevel = 4;
  std::int16_t gSymbolScale = 1;  // 1 or 2
  std::int16_t gSheetSize = 0;  // 0-7
  std::int16_t gGridDotsShown = 1;
  std::int16_t gBorderStyle = 1;  // 0 none, 1 ruler, 2 box
  std::int16_t gTitleBlockShown = 1;
  // Symbols.
  int gSymbolCount = 0;  // live SymbolRecords
};

// How the schematic is drawn and edited in the window.
struct SchematicView {
  // Node number display: 0 off, 1 on, 2 switched on by the bias display.
  int gNodeNumbersShown = 0;
  // Zoom: the percentage the status bar shows (0 before the first zoom), and
  // the point the next paint centres the view on when gCursorPending is set
  // (or makes the view origin when gScrollPending is set).
  int gZoomPercent = 0;
  SchPoint gScrollTarget{};
  int gCursorPending = 0;
  int gScrollPending = 0;
  // Disabled objects of the current page.
  int gDisabledCount = 0;
  // The kind the graphics tool is drawing (0 line, 1 rectangle, 2 circle).
  int gGraphicToolKind = 0;
  // Set while a left press may start a drag; every release clears it.
  int gDragArmed = 0;
  // Not 0 while a part is being placed or moved.
  int gPartGhostState = 0;
  // The editor's cursor point in schematic units, on the grid; the hit tests
  // look here.
  SchPoint gCursorPoint{};
  // Extent written into metafile pictures (export and clipboard copy).
  int gMetafileExtentWidth = 6000;
  int gMetafileExtentHeight = 4500;
  // Editing state of the drawing window; -1 is idle.
  int gEditState = -1;
  // Select mode: 0 Object, 1 Group, 2 Subcircuit, 3 Area, 4 All, 5 Node Net.
  int gSelectMode = 0;
  // Selected objects of the current page, as last counted.
  int gSelectedCount = 0;
  PlacementBox gPlacementBox{};
  // The press point of an area box: the box is always stored in order, so a
  // drag up or to the left would lose its first corner without it.
  SchPoint gAreaAnchor{};
  // Pen style of the rubber box (2 dotted for areas, 0 solid for rectangles).
  int gRubberBoxStyle = 2;
  // The snapped point of the left press that may start a drag.
  SchPoint gDragPoint{};
  // Set while a drag moves the selection.
  int gDragMove = 0;
  // The reference numbering the pending part got last: the letter counter
  // (-1 none) and the number taken from it.
  int gPendingLetterIndex = -1;
  int gPendingNumber = 0;
  // The command whose placement is running (0 none).
  int gPlacementCommand = 0;
  // The part the placement tool puts down on the next click.
  PartRecord gPendingPart{};
  // The wire tool's stroke.
  WireDrawState gWireDraw{};
  // The node label being placed (colour 3 while it hangs on the cursor), and
  // whether it came from the paste buffer (one drop ends the tool then).
  NodeLabelRecord gLabelTemplate{};
  int gPastingLabel = 0;
  // The text object or box being placed, the same for pasted text, and
  // whether the text tool was started for boxes. The template's box lines are
  // its own; the tool frees them when it ends.
  TextRecord gTextTemplate{};
  int gPastingText = 0;
  int gTextToolBox = 0;
  // The line or circle being drawn, and the graphic being moved or pasted.
  GraphicDrawState gGraphicDraw{};
  GraphicGhost gGraphicGhost{};
  // The wire being moved or pasted, and the group being moved.
  WireGhost gWireGhost{};
  GroupMove gGroupMove{};
  // The nets of the current circuit's pins when the move now running began:
  // a drop that joins two of them asks first.
  std::vector<PinOnNet> gMovePinNets;
  RubberBandState gRubberBand{};
  // Set while Move Only keeps the rubber band off for one move.
  int gRubberBandSuspended = 0;
  // 0 until start-up has loaded the document: the drawing window paints, and
  // the menus offer the document commands, only while it is set.
  int gPaintEnabled = 0;
  // Client height of the toolbar (0 without one) and of the status bar.
  int gToolbarHeight = 0;
  int gStatusBarHeight = 0;
  StatusField gStatusFields[kStatusFieldCount]{};
  // The progress text of the status message window, and whether it is up.
  char gStatusMessageText[kStatusTextSize]{};
  int gStatusMessageShown = 0;
  ScrollState gScrollState[2]{};
  // Edge scrolling: on while above 0 (the drawing tools turn it on), and the
  // edge the timer runs for (0 none, 1 right, 2 top, 3 left, 4 bottom).
  int gEdgeScrollMode = 0;
  int gEdgeScrollEdge = 0;
  // Whether the next context-menu request may show the menu (a right click
  // taken by a tool swallows the one that follows it).
  int gContextMenuArmed = 1;
  // Set when the view scrolled: the repaint has already taken the ghosts away.
  int gSkipGhostErase = 0;
  // The window the auto save timer was started on (null while it does not
  // run), and a save the timer left for when editing is idle again.
  void* gAutoSaveTimerWindow = nullptr;
  int gAutoSavePending = 0;
  // View > Bias Voltages & Source Currents and View > Bias Device Currents
  // (0 or 1); both are saved in the schematic file's header.
  std::int32_t gBiasVoltagesShown = 0;
  std::int32_t gBiasCurrentsShown = 0;
  SymbolPreview gSymbolPreview{};
  // The device all drawing goes to; null outside a paint or a direct redraw.
  qv::DrawTarget*gDrawDC = nullptr;
  int gOutputMode = kOutputScreen;
  SchPoint gGridStep{8, 8};  // 8, 8
  ScalePair gDrawScale{};  // device units per schematic unit
  SchPoint gViewOrigin{};  // schematic point at the top-left of the drawing area
  SheetExtent gSheetExtent{};
  DrawColourSlots gDrawColours{};
  DrawingState gDrawState{};
  FontState gFontState{};
  PenState gPenState{};
  TextAlignState gTextAlign{};
  SchPoint gDrawOffset{};  // origin offset added while draw commands compile
  // Set by the library readers while they read: the offset of an entry then
  // lasts across the compiles of its views. Otherwise every compile ends with
  // the offset back at 0, 0.
  int gDrawOffsetKept = 0;
  FillState gFillState = kFillIdle;
  qv::BrushSpec gFillSavedBrush{};  // the brush to put back after the shape
};

// The room for a program command (an engine, the viewer, a utility).
constexpr int kProgramCommandSize = 512;

// Settings, folders, engine commands and libraries that outlive documents.
struct SchematicSession {
  // The caption of every window title and message box.
  char gAppCaption[64] = "Quorvane Schematic";
  // Start maximised ("-showMax", or the window was maximised at the last close).
  int gShowMaximized = 0;
  // A schematic was named on the command line (its path is gSchematicPath).
  int gStartupFileGiven = 0;
  // Folders, each ending with '/' unless said otherwise.
  char gProgramFolder[kMaxPath]{};
  char gSymbolsFolder[kMaxPath]{};
  char gPartsFolder[kMaxPath]{};  // user part files; no trailing slash
  // The folder of the user part file read or saved last (with its trailing
  // slash), where a user part's missing symbol file is looked for first.
  std::string gLastUserPartFolder{};
  // The folder last chosen in the Open User Part dialog (empty: the parts
  // folder), and the symbol browse dialog's last choice (0 symbol libraries,
  // 1 other user parts).
  std::string gUserPartOpenFolder{};
  int gUserPartSymbolBrowseChoice = 0;
  // The Insert Part dialog's last accepted choice.
  InsertPartChoice gLastInsertPartChoice{};
  // The U logic symbol dialog's last choice: type, parameters and name.
  LogicSymbolParams gLogicSymbolParams{"", -1, 0, 0, 0, "", 0, 0, "", ""};
  char gStatisticsIncludePath[kMaxPath]{};
  char gProjectFolder[kMaxPath]{};  // current directory of an untitled schematic
  char gExamplesFolder[kMaxPath]{};
  char gLibraryPath[kMaxPath]{};  // kept for the settings file only
  char gSimulatorCommand[kProgramCommandSize]{};  // the chosen engine's program
  char gDefaultSimulatorProgram[kProgramCommandSize] = "qvim32d.exe";
  char gXspiceProgram[kProgramCommandSize] = "qvxwin32.exe";
  char gLtspiceProgram[kProgramCommandSize] = "C:\\Program Files (x86)\\LTC\\LTspiceIV\\scad3.exe";
  char gSimulationCommand[kProgramCommandSize]{};  // engine 3; empty: not available
  char gPostProcessorCommand[kProgramCommandSize] = "mirvo32d.exe";
  char gPdfViewCommand[kProgramCommandSize]{};  // quoted; empty: the desktop opens manuals
  int gSimulatorOption = 0;
  int gXspiceAvailable = 0;
  int gLtspiceAvailable = 0;
  int gLtspiceBatchMode = 0;
  int gPlatformSetting = 1;
  char gIniPath[kMaxPath]{};
  int gAutoJunctionMode = 1;
  int gRubberBandMode = 1;
  int gPrinterPaperOrient = -1;  // -1 from the sheet size, 1 portrait, 2 landscape
  int gCopyClipboardMetafileFormat = 0;
  int gCursorWireOption = 1;
  // Automatic saves: on/off, minutes between saves, save before every run.
  int gAutoSaveMode = 0;
  int gAutoSaveTimer = 15;
  int gAutoSaveRun = 0;
  // Edit > Find: its options and the number of matches of the last search.
  FindOptions gFindOptions{};
  int gFindCount = 0;
  // The engine whose text the Run Simulation item shows (0 at start).
  int gLastRunEngineShown = 0;
  ModelSelectionState gModelSelection{};
  // Set while a program started by the editor runs (its end is broadcast).
  int gTaskRunning = 0;
  // Parallel runs made; below 0 until a single run was made.
  int gParallelRunCount = -1;
  // The engines of this editor's runs whose end has not been taken in.
  std::vector<RunningSimulation> gRunningSimulations;
  // Set at start: the next run with an engine other than the suite's asks
  // first. The first question or any engine choice clears it.
  int gConfirmEngine = 1;
  // The flat netlist utility's program command (the launcher's utility by
  // default); the settings may replace it.
  char gFlatUtilityCommand[512] = "gostrel.exe";
  // How long a run of an engine whose results the editor opens by itself
  // waits for the engine to end (milliseconds).
  int gEngineStartTimeoutMs = 30000;
  SourceEditState gSourceEditState{};
  SourceNoiseTable gNoiseTypeTable{};
  LibrarySectionCache gLibrarySectionCache{};
  SymbolLibraryRecord gSymbolLibrary = {{}, {}, 0, {}, 0, 1, nullptr};
  SymbolIndexEntry*gSymbolIndex = nullptr;
  char gSymbolIndexPath[kMaxPath]{};
  // The one file the entry readers read from: the caller opens it, places it
  // after an entry's header line, calls the reader and closes it.
  std::FILE*gSymbolFile = nullptr;
  // The library last chosen in the Select Symbol Library dialog.
  char gLastChosenLibrary[kMaxPath]{};
  // One stashed library (DetachSymbolLibrary / RestoreSymbolLibraryState).
  SymbolLibrarySlot gSavedSymbolLibrary = {{{}, {}, 0, {}, 0, 1, nullptr}, nullptr};
  // default.sym, kept open for the life of the process once it was opened.
  SymbolLibrarySlot gDefaultLibrarySlot = {{{}, {}, 0, {}, 0, 1, nullptr}, nullptr};
  SymbolRecord*gAppSymbols[kAppSymbolCount]{};
  int gAppSymbolUsed[kAppSymbolCount]{};
  // What the Save Symbol dialog keeps from one use to the next.
  char gSymbolSavePath[kMaxPath]{};
  char gSymbolSaveModelLibrary[kMaxPath]{};
  // The programs Tools > Symbol File starts: the text editor (Open) and the
  // document browser (View Index); set from QUORVANE.INI at start.
  char gEditFileCommand[512] = "Pelrot32d.exe";
  char gBrowseFileCommand[512] = "falbrune.exe";
  // The file name of the model database's symbol library in the symbols
  // folder, as the database's all-models index names it.
  char gDatabaseSymbolLibrary[64] = "QUINTABE.SYM";
  // Folders of symbol libraries; empty means the default place
  // (symbol_folders.h). Tests point them at their own folders.
  char gSuiteSymbolsFolder[kMaxPath]{};
  char gUserSymbolsFolder[kMaxPath]{};
  // The symbol generator's working settings.
  SymbolGenSettings gGenSettings{};
  // The pin editor's table, shared by the symbol editor and the New Symbol
  // dialog.
  SymbolPinTable gSymbolPinTable{};
  // What Cut and Copy took, for Paste: it outlives the documents.
  PasteBuffer gPasteBuffer{};
  // The File menu's recent schematics.
  qv::RecentList gRecentFiles{kRecentFileSlots, kRecentFileChars};
  // References of parts without a symbol noted during drawing and waiting
  // for the report, and those already reported (each is reported once while
  // the program runs).
  std::vector<std::string> gMissingPending{};
  std::set<std::string> gMissingReported{};
};

// The objects Doc(), View() and Session() give; only schematic_state.cpp
// sets them. The accessors are inline: the walks of a page's lists ask for
// Doc() at every record, and a call there cost more than the test it served.
namespace schematic_state_detail {
extern SchematicDocument* gDocument;
extern SchematicView* gView;
extern SchematicSession* gSession;
}  // namespace schematic_state_detail

inline SchematicDocument& Doc() { return *schematic_state_detail::gDocument; }
inline SchematicView& View() { return *schematic_state_detail::gView; }
inline SchematicSession& Session() { return *schematic_state_detail::gSession; }

// Installs fresh state objects for its lifetime and puts the previous ones
// back afterwards: a test's whole reset.
class ScopedSchematicState {
 public:
  ScopedSchematicState();
  ~ScopedSchematicState();
  ScopedSchematicState(const ScopedSchematicState&) = delete;
  ScopedSchematicState& operator=(const ScopedSchematicState&) = delete;

 private:
  std::unique_ptr<SchematicDocument> document_;
  std::unique_ptr<SchematicView> view_;
  std::unique_ptr<SchematicSession> session_;
  SchematicDocument* previous_document_;
  SchematicView* previous_view_;
  SchematicSession* previous_session_;
};

// The program's document handed over whole, for a read that replaces it;
// the program's object is left empty until the read's result is stored.
std::unique_ptr<SchematicDocument> TakeOpenDocument();

// Makes document the one Doc() gives for its lifetime and puts the previous
// one back afterwards: a read or a compile works this way on a document that
// is not (or not yet) the program's.
class ScopedCurrentDocument {
 public:
  explicit ScopedCurrentDocument(SchematicDocument& document);
  ~ScopedCurrentDocument();
  ScopedCurrentDocument(const ScopedCurrentDocument&) = delete;
  ScopedCurrentDocument& operator=(const ScopedCurrentDocument&) = delete;

 private:
  SchematicDocument* previous_;
};
