#include "schematic/shell/command_table.h"

#include <array>
#include <cstdio>

#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/drawing_options.h"
#include "schematic/drawing/symbol_file_commands.h"
#include "schematic/shell/user_part_dialogs.h"
#include "schematic/drawing/zoom.h"
#include "schematic/model/hierarchy.h"
#include "schematic/shell/hierarchy_commands.h"
#include "schematic/shell/hierarchy_navigation.h"
#include "schematic/model/page_dialog.h"
#include "schematic/model/pages.h"
#include "schematic/model/recent_files.h"
#include "schematic/model/reference_numbering.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/simulation/subckt_export.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/subckt_view.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/title_block.h"
#include "schematic/model/undo.h"
#include "schematic/shell/app_startup.h"
#include "schematic/shell/area_selection.h"
#include "schematic/shell/auto_junctions.h"
#include "schematic/shell/auto_save.h"
#include "schematic/shell/bill_of_materials.h"
#include "schematic/shell/bitmap_pictures.h"
#include "schematic/shell/command_dispatch.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/shell/edit_commands.h"
#include "schematic/shell/find.h"
#include "schematic/shell/graphics_tools.h"
#include "schematic/shell/help_menu.h"
#include "schematic/shell/menu_rules.h"
#include "schematic/shell/metafile_pictures.h"
#include "schematic/shell/move_tools.h"
#include "schematic/shell/part_placement.h"
#include "schematic/shell/paste_buffer.h"
#include "schematic/shell/paste_placement.h"
#include "schematic/shell/picture_files.h"
#include "schematic/shell/printing.h"
#include "schematic/shell/private_clipboard.h"
#include "schematic/shell/selection_tools.h"
#include "schematic/shell/shell_windows.h"
#include "schematic/shell/subckt_dialogs.h"
#include "schematic/shell/subckt_symbol_dialogs.h"
#include "schematic/shell/symbol_utilities_dialog.h"
#include "schematic/shell/label_tool.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/shell/text_tool.h"
#include "schematic/shell/wire_tools.h"
#include "schematic/simulation/database_part_selection.h"
#include "schematic/shell/library_link_dialog.h"
#include "schematic/simulation/model_import.h"
#include "schematic/simulation/model_utilities.h"
#include "schematic/simulation/netlist_compiler.h"
#include "schematic/simulation/part_list_export.h"
#include "schematic/shell/simulation_setup_dialog.h"
#include "schematic/simulation/simulation_runs.h"
#include "schematic/simulation/touchstone_import.h"

namespace {

using K = MenuItemKind;
using P = ToolbarPicture;

constexpr auto Plain = qv::PlainKey;
constexpr auto Char = qv::CharKey;
constexpr auto Ctrl = qv::CtrlKey;
constexpr auto Shift = qv::ShiftKey;
constexpr auto Alt = qv::AltKey;
constexpr auto CtrlShift = qv::CtrlShiftKey;

// --- Rules -----------------------------------------------------------------

bool Always() { return true; }
bool PaintEnabled() { return View().gPaintEnabled != 0; }
bool Selected() { return SomethingSelected(true); }
bool TopLevelCurrent() { return Doc().gCurrentCircuit == Doc().gSubcktListHead; }
bool SubcktShown() { return !TopLevelCurrent() && Doc().gSubcktOpen; }
bool DisabledObjects() { return View().gDisabledCount > 0; }
// A part hanging on the cursor cannot be moved again.
bool MoveOffered() { return Selected() && View().gPartGhostState == 0; }
// The run and its output belong to the top-level schematic, not to a
// hierarchy schematic shown below it.
bool RunOffered() { return !(Doc().gTopHierarchySchematic || Doc().gHierarchyFileShown); }
bool HierarchySchematic() { return Doc().gHierarchySchematic != 0; }
bool BelowTopLevel() { return Doc().gHierarchyLevel > 0; }
bool EngineChosen(int option) { return Session().gSimulatorOption == option; }
bool GraphicToolRunning(int kind) { return View().gEditState == EditDrawGraphic && View().gGraphicToolKind == kind; }

// The page and undo rules live with the pages and the undo record; these
// pick one item's answer out of them.
bool PageItemEnabled(int id) {
  bool enabled = true;
  EnablePageMenuItems([&](int item, bool on) {
    if (item == id) enabled = on;
  });
  return enabled;
}

bool UndoOffered() {
  bool enabled = true;
  EnableUndoMenuItem([&](int, bool on) { enabled = on; });
  return enabled;
}

std::string RunMultipleText() {
  if (Session().gParallelRunCount < 0) return std::string();
  char text[80];
  std::snprintf(text, sizeof text, "Run Multiple/Parallel Simulation (#%d)\tCtrl+F9", Session().gParallelRunCount + 2);
  return text;
}

// --- Handlers --------------------------------------------------------------

// The save question first; false when the user cancelled.
bool Ask(void* window) { return ConfirmSaveChanges(window) != -1; }

// A toggling tool starts when its item has no check mark and ends when it
// has one.
int TurnOn(const CommandCall& c) { return c.checked ? 0 : 1; }

// Choosing the running placement again ends it, whatever the menu last
// showed.
void InsertPartTool(const CommandCall& c) { StartInsertPart(c.window, PlacementRunning(c.id) ? 0 : 1, c.id); }
void GraphicTool(const CommandCall& c) { StartInsertGraphic(c.window, TurnOn(c), c.id); }
void SelectModeTool(const CommandCall& c) { SetSelectMode(c.window, TurnOn(c), c.id); }
void TransformPart(const CommandCall& c) { RotateSelectedPart(c.id); }
void SubcktSymbol(const CommandCall& c) { SubcktSymbolCommand(c.window, c.checked, c.id); }
void Hierarchy(const CommandCall& c) { HierarchyCommand(c.window, c.checked, c.id); }
void Help(const CommandCall& c) { HelpCommand(c.window, c.id); }
void CopyToClipboard(const CommandCall& c) { CopyDrawingToClipboard(c.window, c.id); }

void RecentFile(const CommandCall& c) {
  if (!Ask(c.window)) return;
  OpenRecentFile(c.id);
  RestartAutoSaveTimer(c.window);
}

// A page command leaves an open subcircuit block first.
void Page(const CommandCall& c) {
  CloseSubcktView();
  PageCommand(c.window, c.id);
}

void ChooseEngine(const CommandCall& c) {
  Session().gSimulatorOption = c.id - kCmdEngineSuite;
  SelectSimulatorProgram();
  ClearRunConfirmation();
}

constexpr CommandEntry Recent(int id) { return {.id = id, .run = RecentFile}; }

// --- The table -------------------------------------------------------------

const CommandEntry kCommands[] = {
    // File
    {.id = kCmdNew,
     .text = "&New\tCtrl+N",
     .keys = {Ctrl('N')},
     .tool = {0, P::New, 3001, "New schematic"},
     .run =
         [](const CommandCall& c) {
           if (!Ask(c.window)) return;
           NewSchematic();
           RestartAutoSaveTimer(c.window);
         }},
    {.id = kCmdOpen,
     .text = "&Open\tCtrl+O",
     .keys = {Ctrl('O')},
     .tool = {1, P::Open, 3002, "Open schematic file"},
     .run =
         [](const CommandCall& c) {
           if (!Ask(c.window)) return;
           OpenSchematicDialog(c.window);
           RestartAutoSaveTimer(c.window);
         }},
    {.id = kCmdSave,
     .text = "&Save\tCtrl+S",
     .keys = {Ctrl('S')},
     .tool = {2, P::Save, 3003, "Save schematic"},
     .enabled = EnabledWhen(PaintEnabled),
     .run =
         [](const CommandCall& c) {
           SaveSchematic(c.window);
           RestartAutoSaveTimer(c.window);
         }},
    {.id = kCmdSaveAs,
     .text = "Save &As",
     .enabled = EnabledWhen(PaintEnabled),
     .run =
         [](const CommandCall& c) {
           SaveSchematicAsDialog(c.window);
           RestartAutoSaveTimer(c.window);
         }},
    {.id = kCmdSaveJpeg,
     .text = "&JPEG File (.jpg)",
     .enabled = EnabledWhen(PaintEnabled),
     .run = [](const CommandCall& c) { SavePictureFile(c.window, 0, 0); }},
    {.id = kCmdSavePng,
     .text = "P&NG File (.png)",
     .enabled = EnabledWhen(PaintEnabled),
     .run = [](const CommandCall& c) { SavePictureFile(c.window, 0, 1); }},
    {.id = kCmdSaveGif,
     .text = "&GIF File (.gif)",
     .run = [](const CommandCall& c) { SavePictureFile(c.window, 0, 2); }},
    {.id = kCmdSaveTiff,
     .text = "&TIFF File (.tiff)",
     .run = [](const CommandCall& c) { SavePictureFile(c.window, 0, 3); }},
    {.id = kCmdSavePdf,
     .text = "&PDF File (.pdf)",
     .enabled = EnabledWhen(PaintEnabled),
     .run = [](const CommandCall& c) { SavePictureByConverter(c.window, 0, 1); }},
    {.id = kCmdSaveBmp,
     .text = "&Bitmap File (.bmp)",
     .enabled = EnabledWhen(PaintEnabled),
     .run = [](const CommandCall& c) { SaveAsBitmapFile(c.window); }},
    {.id = kCmdSaveWmf,
     .text = "&Windows Metafile (.wmf)",
     .enabled = EnabledWhen(PaintEnabled),
     .run = [](const CommandCall& c) { SaveAsWindowsMetafile(c.window); }},
    {.id = kCmdSaveEmf,
     .text = "&Enhanced Metafile (.emf)",
     .enabled = EnabledWhen(PaintEnabled),
     .run = [](const CommandCall& c) { SaveAsEnhancedMetafile(c.window); }},
    {.id = kCmdSaveAsUserPart,
     .text = "Save As &User Part",
     .enabled = EnabledWhen(PaintEnabled),
     .run = [](const CommandCall& c) { SaveSchematicAsUserPart(c.window, EditUserPartWithSymbol); }},
    {.id = kCmdPrint,
     .text = "&Print\tCtrl+P",
     .keys = {Ctrl('P')},
     .tool = {3, P::Print, 3004, "Print schematic"},
     .enabled = EnabledWhen(PaintEnabled),
     .run = [](const CommandCall& c) { PrintSchematic(c.window); }},
    {.id = kCmdPrinterSetup,
     .text = "P&rinter Setup",
     .run = [](const CommandCall& c) { PrinterSetupCommand(c.window); }},
    {.id = kCmdExportNetlist,
     .text = "&SPICE Netlist",
     .enabled = EnabledWhen(PaintEnabled),
     .run = [](const CommandCall& c) { ExportNetlistAs(c.window); }},
    // Always grayed in the menu: the utility runs only when a command reaches
    // it some other way.
    {.id = kCmdFlatNetlist,
     .text = "&Flat Netlist",
     .enabled = EnabledWhen([] { return false; }),
     .run =
         [](const CommandCall& c) {
           CloseSubcktView();
           RunFlatNetlistUtility(c.window);
         }},
    {.id = kCmdBillOfMaterials,
     .text = "&Bill of Materials",
     .enabled = EnabledWhen(PaintEnabled),
     .run = [](const CommandCall& c) { ExportBillOfMaterials(c.window); }},
    {.id = kCmdExportPartList,
     .text = "Part &List",
     .enabled = EnabledWhen(PaintEnabled),
     .run = [](const CommandCall& c) { ExportPartList(c.window); }},
    {.id = kCmdSaveAndExit,
     .text = "Save && E&xit\tCtrl+W",
     .keys = {Ctrl('W')},
     .run = [](const CommandCall& c) { SaveAndExit(c.window); }},
    {.id = kCmdQuit,
     .text = "&Quit\tAlt+X",
     .keys = {Alt('X')},
     .run =
         [](const CommandCall& c) {
           if (Ask(c.window)) CurrentShellWindows().PostCloseMainWindow();
         }},
    // The recent files, added to the File menu as it opens.
    Recent(kCmdRecentFirst),
    Recent(kCmdRecentFirst + 1),
    Recent(kCmdRecentFirst + 2),
    Recent(kCmdRecentFirst + 3),
    Recent(kCmdRecentLast),

    // Edit
    {.id = kCmdSelectObject,
     .kind = K::Check,
     .text = "&Object",
     .scope = RuleScope::EveryMenu,
     .checked = [] { return View().gSelectMode == 0; },
     .run = SelectModeTool},
    {.id = kCmdSelectGroup,
     .kind = K::Check,
     .text = "&Group\tF2",
     .keys = {Plain(kKeyF2)},
     .scope = RuleScope::EveryMenu,
     .checked = [] { return View().gSelectMode == 1; },
     .run = SelectModeTool},
    {.id = kCmdSelectArea,
     .kind = K::Check,
     .text = "&Area\tF3",
     .keys = {Plain(kKeyF3)},
     .scope = RuleScope::EveryMenu,
     .checked = [] { return View().gSelectMode == 3; },
     .run = SelectModeTool},
    // Grayed while the page has one circuit; nothing here enables it again.
    {.id = kCmdSelectSubckt,
     .kind = K::Check,
     .text = "&Subcircuit\tF4",
     .keys = {Plain(kKeyF4)},
     .scope = RuleScope::EveryMenu,
     .enabled = GrayedUnless([] { return Doc().gSubcktCount > 1; }),
     .checked = [] { return View().gSelectMode == 2; },
     .run = SelectModeTool},
    {.id = kCmdSelectNodeNet,
     .kind = K::Check,
     .text = "&Node Net",
     .scope = RuleScope::EveryMenu,
     .checked = [] { return View().gSelectMode == 5; },
     .run = SelectModeTool},
    {.id = kCmdSelectAll,
     .kind = K::Check,
     .text = "A&ll",
     .scope = RuleScope::EveryMenu,
     .checked = [] { return View().gSelectMode == 4; },
     .run = SelectModeTool},
    // Esc is the drawing window's key.
    {.id = kCmdClearSelection,
     .text = "C&lear Selection\tEsc",
     .showsKey = true,
     .scope = RuleScope::EveryMenu,
     .enabled = EnabledWhen(Selected),
     .run = [](const CommandCall&) { ClearSelectionAndRedraw(); }},
    {.id = kCmdUndo,
     .text = "&Undo\tAlt+Backspace",
     .keys = {Alt(kKeyBack)},
     .scope = RuleScope::EveryMenu,
     .enabled = EnabledWhen(UndoOffered),
     .run = [](const CommandCall&) { UndoCommand(); }},
    {.id = kCmdCut,
     .text = "Cu&t\tCtrl+X",
     .keys = {Ctrl('X'), Shift(kKeyDelete)},
     .tool = {5, P::Cut, 3005, "Cut selection"},
     .scope = RuleScope::EveryMenu,
     .enabled = EnabledWhen(Selected),
     .run = [](const CommandCall& c) { CutSelection(c.window); }},
    {.id = kCmdCopy,
     .text = "&Copy\tCtrl+C",
     .keys = {Ctrl('C'), Ctrl(kKeyInsert)},
     .tool = {6, P::Copy, 3006, "Copy selection"},
     .scope = RuleScope::EveryMenu,
     .enabled = EnabledWhen(Selected),
     .run = [](const CommandCall& c) { CopySelection(c.window); }},
    {.id = kCmdPaste,
     .text = "&Paste\tCtrl+V",
     .keys = {Ctrl('V'), Shift(kKeyInsert)},
     .tool = {7, P::Paste, 3007, "Paste"},
     .scope = RuleScope::EveryMenu,
     .enabled = EnabledWhen([] { return PasteBufferHoldsAnything() != 0 || PrivateClipboardAvailable() != 0; }),
     .run =
         [](const CommandCall& c) {
           if (PasteBufferHoldsAnything())
             PasteBufferCommand(c.window);
           else
             PasteFromClipboard(c.window);
         }},
    {.id = kCmdPasteClipboard,
     .text = "Paste Clipboard",
     .scope = RuleScope::EveryMenu,
     .enabled = EnabledWhen([] { return PrivateClipboardAvailable() != 0; }),
     .run = [](const CommandCall& c) { PasteFromClipboard(c.window); }},
    {.id = kCmdMove,
     .text = "M&ove\tCtrl+M",
     .keys = {Ctrl('M')},
     .scope = RuleScope::EveryMenu,
     .enabled = EnabledWhen(MoveOffered),
     .run = [](const CommandCall& c) { MoveSelection(c.window); }},
    {.id = kCmdMoveOnly,
     .text = "Mo&ve Only\tCtrl+Shift+M",
     .keys = {CtrlShift('M')},
     .scope = RuleScope::EveryMenu,
     .enabled = EnabledWhen(MoveOffered),
     .run = [](const CommandCall& c) { MoveSelectionOnly(c.window); }},
    {.id = kCmdDelete,
     .text = "&Delete\tDel",
     .keys = {Plain(kKeyDelete)},
     .scope = RuleScope::EveryMenu,
     .enabled = EnabledWhen(Selected),
     .run = [](const CommandCall& c) { DeleteSelection(c.window); }},
    {.id = kCmdRotate,
     .text = "&Rotate\tR",
     .keys = {Char('R')},
     .enabled = EnabledWhen([] { return Doc().gSelectedPart != nullptr; }),
     .run = TransformPart},
    {.id = kCmdMirror,
     .text = "&Mirror\tM",
     .keys = {Char('M')},
     .enabled = EnabledWhen([] { return Doc().gSelectedPart != nullptr; }),
     .run = TransformPart},
    {.id = kCmdFlip,
     .text = "&Flip\tF",
     .keys = {Char('F')},
     .enabled = EnabledWhen([] { return Doc().gSelectedPart != nullptr; }),
     .run = TransformPart},
    {.id = kCmdAttributes,
     .text = "&Attributes\tA",
     .keys = {Char('A')},
     .scope = RuleScope::EveryMenu,
     .enabled = EnabledWhen([] { return Doc().gSelectedPart || Doc().gSelectedLabel || Doc().gSelectedText; }),
     .run = [](const CommandCall& c) { EditAttributes(c.window); }},
    {.id = kCmdDisable,
     .text = "D&isable\tCtrl+Shift+D",
     .keys = {CtrlShift('D')},
     .scope = RuleScope::EveryMenu,
     .enabled = EnabledWhen(Selected),
     .run = [](const CommandCall&) { DisableSelection(); }},
    {.id = kCmdEnable,
     .text = "&Enable\tCtrl+E",
     .keys = {Ctrl('E')},
     .scope = RuleScope::EveryMenu,
     .enabled = EnabledWhen([] { return DisabledObjects() && Selected(); }),
     .run = [](const CommandCall&) { EnableSelection(); }},
    {.id = kCmdEnableAll,
     .text = "Enable All\tCtrl+Shift+E",
     .keys = {CtrlShift('E')},
     .scope = RuleScope::EveryMenu,
     .enabled = EnabledWhen(DisabledObjects),
     .run = [](const CommandCall&) { EnableAll(); }},
    {.id = kCmdFind,
     .text = "Fi&nd\tCtrl+F",
     .keys = {Ctrl('F')},
     .tool = {8, P::Find, 3008, "Find schematic object"},
     .enabled = EnabledWhen(PaintEnabled),
     .run = [](const CommandCall& c) { FindCommand(c.window); }},
    {.id = kCmdTitleBlock, .text = "Title &Block", .run = [](const CommandCall& c) { EditTitleBlockDialog(c.window); }},

    // View
    {.id = kCmdZoomIn,
     .text = "&Zoom In\t+",
     .keys = {Char('+')},
     .tool = {11, P::ZoomIn, 3000, "Zoom in"},
     .run = [](const CommandCall&) { ZoomIn(); }},
    {.id = kCmdZoomOut,
     .text = "Zoom &Out\t-",
     .keys = {Char('-')},
     .tool = {10, P::ZoomOut, 3009, "Zoom out"},
     .run = [](const CommandCall&) { ZoomOut(); }},
    {.id = kCmdZoom100, .text = "Zoom &100%", .run = [](const CommandCall&) { Zoom100(); }},
    {.id = kCmdZoomAll,
     .text = "Zoom &All\t*",
     .keys = {Char('*')},
     .tool = {12, P::ZoomAll, 3011, "Zoom all"},
     .run = [](const CommandCall&) { ZoomAll(); }},
    {.id = kCmdZoomArea, .text = "Zoom Ar&ea", .run = [](const CommandCall&) { StartAreaSelect(41); }},
    {.id = kCmdFitPage, .text = "&Fit Page", .run = [](const CommandCall&) { ZoomFitPage(); }},
    {.id = kCmdRefresh,
     .text = "&Refresh",
     .run =
         [](const CommandCall&) {
           InvalidateSheet();
           CurrentShellWindows().FocusSheet();
         }},
    {.id = kCmdNodeNumbers,
     .kind = K::Check,
     .text = "&Node Numbers\tAlt+N",
     .keys = {Alt('N')},
     .checked = [] { return View().gNodeNumbersShown != 0; },
     .run = [](const CommandCall& c) { ToggleNodeNumbers(c.checked); }},
    {.id = kCmdBiasVoltages,
     .kind = K::Check,
     .text = "Bias &Voltages && Source Currents\tAlt-B",
     .keys = {Alt('B')},
     .enabled = EnabledWhen(RunOffered),
     .checked = [] { return View().gBiasVoltagesShown != 0; },
     .run = [](const CommandCall& c) { ToggleBiasVoltages(c.checked); }},
    {.id = kCmdBiasCurrents,
     .kind = K::Check,
     .text = "Bias Device &Currents",
     .enabled = EnabledWhen(RunOffered),
     .checked = [] { return View().gBiasCurrentsShown != 0; },
     .run = [](const CommandCall& c) { ToggleBiasCurrents(c.checked); }},

    // Insert
    {.id = kCmdInsertPart,
     .kind = K::Check,
     .text = "&Part...\tIns",
     .keys = {Plain(kKeyInsert)},
     .tool = {16, P::Part, 3013, "Insert part"},
     .checked = [] { return PlacementRunning(kCmdInsertPart); },
     .run = InsertPartTool},
    {.id = kCmdInsertWire,
     .kind = K::Check,
     .text = "&Wire\tW",
     .keys = {Char('W')},
     .tool = {19, P::Wire, 3016, "Insert wire"},
     .checked = [] { return View().gEditState == EditDrawWire; },
     .run = [](const CommandCall& c) { StartInsertWire(c.window, TurnOn(c)); }},
    {.id = kCmdInsertJunction,
     .kind = K::Check,
     .text = "&Junction\tJ",
     .keys = {Char('J')},
     .checked = [] { return View().gEditState == EditPlaceJunction; },
     .run = [](const CommandCall& c) { StartInsertJunction(c.window, TurnOn(c)); }},
    {.id = kCmdInsertGround,
     .kind = K::Check,
     .text = "&Ground\tG",
     .keys = {Char('G')},
     .tool = {18, P::Ground, 3015, "Insert ground"},
     .checked = [] { return PlacementRunning(kCmdInsertGround); },
     .run = InsertPartTool},
    {.id = kCmdInsertPowerRail,
     .kind = K::Check,
     .text = "Power &Rail...\tV",
     .keys = {Char('V')},
     .tool = {17, P::PowerRail, 3014, "Insert power rail"},
     .checked = [] { return PlacementRunning(kCmdInsertPowerRail); },
     .run = InsertPartTool},
    {.id = kCmdInsertIoPin,
     .kind = K::Check,
     .text = "&I/O Pin...\tP",
     .keys = {Char('P')},
     .checked = [] { return PlacementRunning(kCmdInsertIoPin); },
     .run = InsertPartTool},
    {.id = kCmdLabelNode,
     .kind = K::Check,
     .text = "&Label Node...\tL",
     .keys = {Char('L')},
     .tool = {20, P::LabelNode, 3017, "Label node"},
     .checked = [] { return View().gEditState == EditPlaceLabel; },
     .run = [](const CommandCall& c) { StartLabelNode(c.window, TurnOn(c)); }},
    {.id = kCmdInsertNodeLabelPin,
     .kind = K::Check,
     .text = "&Node Label Pin...",
     .checked = [] { return PlacementRunning(kCmdInsertNodeLabelPin); },
     .run = InsertPartTool},
    {.id = kCmdInsertText,
     .kind = K::Check,
     .text = "&Text...\tT",
     .keys = {Char('T')},
     .tool = {21, P::Text, 3018, "Insert text"},
     .checked = [] { return View().gEditState == EditPlaceText && !TextBoxToolRunning(); },
     .run = [](const CommandCall& c) { StartInsertText(c.window, TurnOn(c)); }},
    // The B in its text is no key of the command.
    {.id = kCmdInsertTextBox,
     .kind = K::Check,
     .text = "Text &Box...\tB",
     .checked = TextBoxToolRunning,
     .run = [](const CommandCall& c) { StartInsertTextBox(c.window, TurnOn(c)); }},
    {.id = kCmdInsertAmmeter,
     .kind = K::Check,
     .text = "&Ammeter...",
     .checked = [] { return PlacementRunning(kCmdInsertAmmeter); },
     .run = InsertPartTool},
    {.id = kCmdGraphicLine,
     .kind = K::Check,
     .text = "&Line",
     .checked = [] { return GraphicToolRunning(kGraphicLine); },
     .run = GraphicTool},
    {.id = kCmdGraphicRectangle,
     .kind = K::Check,
     .text = "&Rectangle",
     .checked = [] { return View().gEditState == EditDrawRectangle; },
     .run = GraphicTool},
    {.id = kCmdGraphicCircle,
     .kind = K::Check,
     .text = "&Circle",
     .checked = [] { return GraphicToolRunning(kGraphicCircle); },
     .run = GraphicTool},
    // The logic symbol tool has no item of its own; like Insert Part it can
    // always start.
    {.id = kCmdInsertLogicSymbol, .run = InsertPartTool},

    // Project
    {.id = kCmdPageNew,
     .text = "&New",
     .enabled = EnabledWhen([] { return PageItemEnabled(kCmdPageNew); }),
     .run = Page},
    {.id = kCmdPageOpen,
     .text = "&Open/Delete",
     .enabled = EnabledWhen([] { return PageItemEnabled(kCmdPageOpen); }),
     .run =
         [](const CommandCall& c) {
           CloseSubcktView();
           PageSelectDialog(c.window);
         }},
    {.id = kCmdPagePrevious,
     .text = "&Previous\tCtrl+PageUp",
     .keys = {Ctrl(kKeyPageUp)},
     .enabled = EnabledWhen([] { return PageItemEnabled(kCmdPagePrevious); }),
     .run = Page},
    {.id = kCmdPageNext,
     .text = "&Next\tCtrl+PageDn",
     .keys = {Ctrl(kKeyPageDown)},
     .enabled = EnabledWhen([] { return PageItemEnabled(kCmdPageNext); }),
     .run = Page},
    {.id = kCmdPageFirst,
     .text = "&1st page\tCtrl+Home",
     .keys = {Ctrl(kKeyHome)},
     .enabled = EnabledWhen([] { return PageItemEnabled(kCmdPageFirst); }),
     .run = Page},
    {.id = kCmdSubcktNew,
     .text = "&New...",
     .enabled = EnabledWhen(TopLevelCurrent),
     .run = [](const CommandCall& c) { NewSubcktCommand(c.window); }},
    {.id = kCmdSubcktOpen,
     .text = "&Open...\tF5",
     .keys = {Plain(kKeyF5)},
     .enabled = EnabledWhen([] { return Doc().gSubcktCount > 1 && TopLevelCurrent(); }),
     .run = [](const CommandCall& c) { OpenSubcktDialog(c.window); }},
    {.id = kCmdSubcktClose,
     .text = "&Close...\tCtrl+F5",
     .keys = {Ctrl(kKeyF5)},
     .enabled = EnabledWhen(SubcktShown),
     .run =
         [](const CommandCall&) {
           CloseSubcktView();
           AutoSaveIfPending();
         }},
    {.id = kCmdSubcktOptions,
     .text = "&Options...",
     .enabled = EnabledWhen(SubcktShown),
     .run = [](const CommandCall& c) { SubcktOptions(c.window); }},
    {.id = kCmdSubcktSymbolNew, .text = "&New/Change...", .run = SubcktSymbol},
    {.id = kCmdSubcktSymbolEdit, .text = "&Edit...", .enabled = EnabledWhen(SubcktShown), .run = SubcktSymbol},
    {.id = kCmdSubcktSymbolDelete, .text = "&Delete...", .enabled = EnabledWhen(SubcktShown), .run = SubcktSymbol},
    {.id = kCmdSubcktSymbolAuto,
     .kind = K::Check,
     .text = "&Auto Option",
     .enabled = EnabledWhen(SubcktShown),
     .checked = [] { return SubcktShown() && Doc().gCurrentCircuit && Doc().gCurrentCircuit->autoSymbol != 0; },
     .run = SubcktSymbol},
    {.id = kCmdSubcktSaveModel,
     .text = "Save As &Model...",
     .enabled = EnabledWhen([] { return !TopLevelCurrent(); }),
     .run = [](const CommandCall& c) { SaveSubcktAsModel(c.window); }},
    {.id = kCmdSubcktSaveUserPart,
     .text = "Save As &User Part...",
     .enabled = EnabledWhen([] { return !TopLevelCurrent(); }),
     .run = [](const CommandCall& c) { SaveSubcktAsUserPart(c.window, EditUserPartWithSymbol); }},
    {.id = kCmdHierarchyOpen, .text = "&Open...", .run = Hierarchy},
    {.id = kCmdHierarchyClose, .text = "&Close...", .enabled = EnabledWhen(HierarchySchematic), .run = Hierarchy},
    {.id = kCmdHierarchySaveAs, .text = "&Save As", .run = Hierarchy},
    {.id = kCmdHierarchyOptions, .text = "O&ptions...", .enabled = EnabledWhen(HierarchySchematic), .run = Hierarchy},
    {.id = kCmdHierarchySymbolNew, .text = "&New/Change...", .run = Hierarchy},
    {.id = kCmdHierarchySymbolEdit, .text = "&Edit...", .run = Hierarchy},
    {.id = kCmdHierarchySymbolAuto,
     .kind = K::Check,
     .text = "&Auto Option",
     .checked =
         [] {
           const SubcktRecord* r = Doc().gCurrentCircuit;
           return Doc().gHierarchyLevel == 0 && r && r->autoSymbol == 1;
         },
     .run = Hierarchy},
    {.id = kCmdInsertBlock,
     .kind = K::Check,
     .text = "&Insert Block...",
     .checked = [] { return PlacementRunning(kCmdInsertBlock); },
     .run = InsertPartTool},
    {.id = kCmdHierarchyDown,
     .text = "&Down\tAlt+PageDn",
     .keys = {Alt(kKeyPageDown)},
     .enabled = EnabledWhen([] { return !SelectedBlockPath().empty(); }),
     .run = Hierarchy},
    {.id = kCmdHierarchyUp,
     .text = "&Up\tAlt+PageUp",
     .keys = {Alt(kKeyPageUp)},
     .enabled = EnabledWhen(BelowTopLevel),
     .run = Hierarchy},
    {.id = kCmdHierarchyTop,
     .text = "&Top\tAlt+Home",
     .keys = {Alt(kKeyHome)},
     .enabled = EnabledWhen(BelowTopLevel),
     .run = Hierarchy},
    {.id = kCmdHierarchyPrevious,
     .text = "&Previous\tAlt+End",
     .keys = {Alt(kKeyEnd)},
     .enabled = EnabledWhen([] { return Doc().gHierarchy.previousIndex + 1 != 0; }),
     .run = Hierarchy},
    // A hierarchy schematic opened for editing is a file of the design,
    // not its top.
    {.id = kCmdHierarchyList,
     .text = "&List All",
     .enabled = EnabledWhen([] {
       return !(Doc().gHierarchyFileShown && Doc().gHierarchySchematic && Doc().gHierarchyLevel == 0);
     }),
     .run = Hierarchy},
    {.id = kCmdModelLinks,
     .text = "Add/Edit &Model Links...",
     .run = [](const CommandCall& c) { EditLibraryLinksDialog(c.window); }},

    // Options
    {.id = kCmdDrawingOptions,
     .text = "&Drawing...",
     .run = [](const CommandCall& c) { DrawingOptionsDialog(c.window); }},
    {.id = kCmdNetlistOptions,
     .text = "&Netlist...",
     .run = [](const CommandCall& c) { NetlistOptionsDialog(c.window); }},
    {.id = kCmdAutoJunction,
     .kind = K::Check,
     .text = "Auto &Junction",
     .checked = [] { return Session().gAutoJunctionMode != 0; },
     .run = [](const CommandCall& c) { Session().gAutoJunctionMode = TurnOn(c); }},
    {.id = kCmdAutoSaveOptions,
     .text = "Auto &Save...",
     .run = [](const CommandCall& c) { AutoSaveOptionsDialog(c.window); }},
    {.id = kCmdRubberBand,
     .kind = K::Check,
     .text = "&Rubberband wires",
     .checked = [] { return Session().gRubberBandMode != 0; },
     .run = [](const CommandCall& c) { Session().gRubberBandMode = TurnOn(c); }},
    {.id = kCmdChooseFont, .text = "Choose &Font", .run = [](const CommandCall& c) { ChooseDrawingFont(c.window); }},
    {.id = kCmdDefaultFont,
     .kind = K::Check,
     .text = "Defaul&t Font",
     .checked = [] { return View().gFontState.userFont == 0; },
     .run = [](const CommandCall&) { DefaultFontCommand(); }},

    // Simulation
    {.id = kCmdSimulationSetup,
     .text = "&Setup...\tF8",
     .keys = {Plain(kKeyF8)},
     .enabled = EnabledWhen(RunOffered),
     .run = [](const CommandCall& c) { SimulationSetupDialog(c.window); }},
    {.id = kCmdUserCommandsFile,
     .text = "&Open User SPICE Commands File (.mis)\tCtrl+F8",
     .keys = {Ctrl(kKeyF8)},
     .run = [](const CommandCall& c) { OpenUserCommandsFile(c.window); }},
    {.id = kCmdRunSimulation,
     .text = "&Run Simulation\tF9",
     .textNow = UpdateRunMenuText,
     .keys = {Plain(kKeyF9), Ctrl('R'), Alt('Z')},
     .tool = {23, P::Run, 3019, "Run simulation"},
     .enabled = EnabledWhen(RunOffered),
     .run =
         [](const CommandCall& c) {
           CloseSubcktView();
           RunSimulation(c.window, 0);
         }},
    // Grayed until a single run was made; then it counts the runs.
    {.id = kCmdRunMultiple,
     .text = "Run &Multiple/Parallel Simulation\tCtrl+F9",
     .textNow = RunMultipleText,
     .keys = {Ctrl(kKeyF9)},
     .enabled = EnabledWhen([] { return Session().gParallelRunCount >= 0; }),
     .run =
         [](const CommandCall& c) {
           CloseSubcktView();
           RunMultipleSimulation(c.window);
         }},
    {.id = kCmdEngineSuite,
     .kind = K::Radio,
     .text = "&Quorvane",
     .checked = [] { return EngineChosen(0); },
     .run = ChooseEngine},
    {.id = kCmdEngineXspice,
     .kind = K::Radio,
     .text = "&XSPICE Option",
     .enabled = EnabledWhen([] { return Session().gXspiceAvailable != 0; }),
     .checked = [] { return EngineChosen(1); },
     .run = ChooseEngine},
    {.id = kCmdEngineLtspice,
     .kind = K::Radio,
     .text = "&LTspice",
     .enabled = EnabledWhen([] { return Session().gLtspiceAvailable != 0; }),
     .checked = [] { return EngineChosen(2); },
     .run = ChooseEngine},
    {.id = kCmdEngineOther,
     .kind = K::Radio,
     .text = "Other Simulator",
     .enabled = EnabledWhen([] { return Session().gSimulationCommand[0] != '\0'; }),
     .checked = [] { return EngineChosen(3); },
     .run = ChooseEngine},
    {.id = kCmdViewCircuitFile,
     .text = "&View SPICE Circuit File (.cir)",
     .run =
         [](const CommandCall& c) {
           CloseSubcktView();
           ViewCircuitFile(c.window);
         }},
    {.id = kCmdViewMapFile,
     .text = "View Netlist &Cross Ref. Map File (.map)",
     .enabled = EnabledWhen(Always),
     .run =
         [](const CommandCall& c) {
           CloseSubcktView();
           ViewCrossReferenceMap(c.window);
         }},
    {.id = kCmdPlotData,
     .text = "&Plot Data (Post-Processor)\tF11",
     .keys = {Plain(kKeyF11)},
     .enabled = EnabledWhen(RunOffered),
     .run = [](const CommandCall& c) { ViewSimulationOutput(c.window); }},
    {.id = kCmdBrowseOutput,
     .text = "&Browse Output File (.out)\tF12",
     .keys = {Plain(kKeyF12)},
     .enabled = EnabledWhen(RunOffered),
     .run = [](const CommandCall& c) { BrowseSimulationOutput(c.window); }},

    // Tools
    {.id = kCmdCopyDrawing, .text = "&Schematic Drawing", .enabled = EnabledWhen(PaintEnabled), .run = CopyToClipboard},
    {.id = kCmdCopyScreen, .text = "Screen &Capture", .run = CopyToClipboard},
    {.id = kCmdScreenJpeg,
     .text = "&JPEG File (.jpg)",
     .run = [](const CommandCall& c) { SavePictureFile(c.window, 1, 0); }},
    {.id = kCmdScreenPng,
     .text = "P&NG File (.png)",
     .run = [](const CommandCall& c) { SavePictureFile(c.window, 1, 1); }},
    {.id = kCmdScreenPdf,
     .text = "&PDF File (.pdf)",
     .run = [](const CommandCall& c) { SavePictureByConverter(c.window, 1, 1); }},
    {.id = kCmdScreenBmp,
     .text = "&Bitmap File (.bmp)",
     .run = [](const CommandCall& c) { SaveScreenCaptureBitmap(c.window); }},
    {.id = kCmdModelDatabase,
     .text = "Model &Library Database...",
     .keys = {Ctrl('L')},
     .tool = {14, P::ModelDatabase, 3012, "Model library database"},
     .run = [](const CommandCall& c) { StartModelDatabaseProgram(c.window); }},
    {.id = kCmdOpenModelFile,
     .text = "&Open Model File...",
     .run = [](const CommandCall& c) { OpenModelLibraryInEditor(c.window); }},
    {.id = kCmdImportModel,
     .text = "&Import As User Part...",
     .run = [](const CommandCall& c) { ImportModelAsUserPart(c.window, EditUserPartWithSymbol); }},
    {.id = kCmdEncryptModel,
     .text = "&Encrpyt Model File...",
     .run = [](const CommandCall& c) { EncryptModelFileCommand(c.window); }},
    {.id = kCmdNewUserPart, .text = "&New", .run = [](const CommandCall& c) { NewUserPartCommand(c.window); }},
    {.id = kCmdEditUserPart, .text = "&Edit", .run = [](const CommandCall& c) { EditUserPartCommand(c.window); }},
    {.id = kCmdImportSParameters,
     .text = "Import &S-Parameters File...",
     .run = [](const CommandCall& c) { ImportSParameterFile(c.window, EditUserPartWithSymbol); }},
    {.id = kCmdSymbolUtilities,
     .text = "Symbol &Utilities...",
     .run = [](const CommandCall& c) { SymbolUtilitiesDialog(c.window); }},
    {.id = kCmdOpenSymbolFile, .text = "&Open", .run = [](const CommandCall& c) { OpenSymbolFileInEditor(c.window); }},
    {.id = kCmdViewSymbolIndex,
     .text = "View Index",
     .run = [](const CommandCall& c) { ShowSymbolIndexFile(c.window); }},
    {.id = kCmdReloadSymbols,
     .text = "&Reload Schematic Symbols",
     .enabled = EnabledWhen([] { return Doc().gPartCount > 0; }),
     .run = [](const CommandCall&) { ReloadSchematicSymbols(); }},
    {.id = kCmdRedoConnections,
     .text = "Re&do Connections",
     .enabled = EnabledWhen([] { return Doc().gWireCount > 0; }),
     .run =
         [](const CommandCall&) {
           RedoConnections();
           InvalidateSheet();
         }},
    {.id = kCmdRenumberParts,
     .text = "Re&number Parts",
     .run =
         [](const CommandCall&) {
           RenumberParts();
           InvalidateSheet();
         }},

    // Help
    // F1 brings up the editor's own page, and its item shows the key.
    {.id = kCmdHelpEditor, .text = "&Schematic Editor...\tF1", .keys = {Plain(kKeyF1)}, .run = Help},
    {.id = kCmdHelpGuide,
     .text = "User's &Guide...",
     .tool = {25, P::Help, 3020, "Display help"},
     .run = Help},
    {.id = kCmdHelpReference, .text = "Simulator &Reference...", .run = Help},
    {.id = kCmdHelpPostProcessor, .text = "&Orlenta Post-processor", .run = Help},
    {.id = kCmdHelpExamples, .text = "&Examples", .run = Help},
    {.id = kCmdHelpSupport, .text = "Su&pport Services", .run = Help},
    {.id = kCmdHelpEmail, .text = "E&mail Support Request", .run = Help},
    {.id = kCmdAbout, .text = "&About...", .run = Help},
};

}  // namespace

// Commands whose features are still to come: greyed in every menu and on the
// tool bar until built. Each leaves this list when its feature is built;
// none is left now.
constexpr std::array<int, 0> kCommandsToCome{};

bool CommandBuilt(int id) {
  for (int c : kCommandsToCome)
    if (c == id) return false;
  return true;
}

std::span<const CommandEntry> Commands() { return kCommands; }

const CommandEntry* FindCommand(int id) {
  for (const CommandEntry& c : kCommands)
    if (c.id == id) return &c;
  return nullptr;
}

int FindAccelerator(int key, unsigned modifiers, bool isCharacter) {
  for (const CommandEntry& c : kCommands) {
    for (const CommandKey& k : c.keys)
      if (qv::KeyMatches(k, key, modifiers, isCharacter)) return c.id;
  }
  return 0;
}

bool ShowsShortcut(int id) {
  const CommandEntry* c = FindCommand(id);
  return c && (c->keys[0].key != 0 || c->showsKey);
}

std::vector<const CommandEntry*> ToolbarLayout() {
  std::vector<const CommandEntry*> bar;
  for (const CommandEntry& c : kCommands) {
    if (c.tool.slot < 0) continue;
    if (bar.size() <= static_cast<std::size_t>(c.tool.slot)) bar.resize(c.tool.slot + 1, nullptr);
    bar[c.tool.slot] = &c;
  }
  return bar;
}
