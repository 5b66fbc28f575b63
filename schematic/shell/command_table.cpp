/*
 * Builds the one table that ties command ids to captions, keys, tool bar pictures, rules and
 * handlers, and answers questions about it. The enable and check rules hold no state: they read
 * the view, document and session again whenever they are asked, so their answers follow the
 * program. A handler receives a CommandCall with the host, the id and the check state, which lets
 * one handler serve a family of ids. The table is made at the first lookup and then kept; short
 * lists beside it hold the exceptions that menus need and the order of the tool bar.
 */
#include "schematic/shell/command_table.h"

#include <array>
#include <cstdio>

#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/drawing_options.h"
#include "schematic/drawing/symbol_file_commands.h"
#include "schematic/drawing/zoom.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/page_dialog.h"
#include "schematic/model/pages.h"
#include "schematic/model/recent_files.h"
#include "schematic/model/reference_numbering.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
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
#include "schematic/shell/hierarchy_commands.h"
#include "schematic/shell/hierarchy_navigation.h"
#include "schematic/shell/label_tool.h"
#include "schematic/shell/library_link_dialog.h"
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
#include "schematic/shell/sheet_input.h"
#include "schematic/shell/shell_windows.h"
#include "schematic/shell/simulation_setup_dialog.h"
#include "schematic/shell/subckt_dialogs.h"
#include "schematic/shell/subckt_symbol_dialogs.h"
#include "schematic/shell/symbol_utilities_dialog.h"
#include "schematic/shell/text_tool.h"
#include "schematic/shell/user_part_dialogs.h"
#include "schematic/shell/wire_tools.h"
#include "schematic/simulation/database_part_selection.h"
#include "schematic/simulation/model_import.h"
#include "schematic/simulation/model_utilities.h"
#include "schematic/simulation/netlist_compiler.h"
#include "schematic/simulation/part_list_export.h"
#include "schematic/simulation/simulation_runs.h"
#include "schematic/simulation/subckt_export.h"
#include "schematic/simulation/touchstone_import.h"

namespace {

using K = MenuItemKind;
using P = ToolbarPicture;

using qv::AltKey;
using qv::CharKey;
using qv::CommandCall;
using qv::CtrlKey;
using qv::CtrlShiftKey;
using qv::PlainKey;
using qv::ShiftKey;

// --- Rules -----------------------------------------------------------------

bool Always() { return true; }
bool PaintEnabled() { return View().gPaintEnabled != 0; }
bool Selected() { return SomethingSelected(true); }
// The head of the subcircuit list stands for the top-level schematic, so this is a comparison of
// pointers. It needs that record to stay first: with another one put in front of it, the top level
// would count as a subcircuit in the rules below.
bool TopLevelCurrent() { return Doc().gCurrentCircuit == Doc().gSubcktListHead; }
// Two things must hold: the current circuit is not the top level, and a block is open. Save As
// Model and Save As User Part ask only for the first, so they can be offered while Close and
// Options are grey.
bool SubcktShown() { return !TopLevelCurrent() && Doc().gSubcktOpen; }
// Enable All needs only this count, while Enable needs a selection as well.
bool DisabledObjects() { return View().gDisabledCount > 0; }
// A part hanging on the cursor cannot be moved again.
bool MoveOffered() { return Selected() && View().gPartGhostState == 0; }
// The run and its output belong to the top-level schematic, not to a
// hierarchy schematic shown below it.
bool RunOffered() { return !(Doc().gTopHierarchySchematic || Doc().gHierarchyFileShown); }
// Tells what kind of schematic is loaded, while BelowTopLevel tells how deep the view has gone. A
// hierarchy schematic can be open at level 0, where Close and Options are offered but Up and Top
// are not.
bool HierarchySchematic() { return Doc().gHierarchySchematic != 0; }
bool BelowTopLevel() { return Doc().gHierarchyLevel > 0; }
// The options run from 0 to 3 in the order of the four engine items. Their check rules compare one
// number, so no two radio items are marked together. The enable rules are separate, so a greyed
// engine can still be the marked one.
bool EngineChosen(int option) { return Session().gSimulatorOption == option; }
// Line and circle share one edit state, so the kind must match as well. The rectangle has an edit
// state of its own and does not come through here.
bool GraphicToolRunning(int kind) { return View().gEditState == EditDrawGraphic && View().gGraphicToolKind == kind; }

// The page and undo rules live with the pages and the undo record; these
// pick one item's answer out of them.
bool PageItemEnabled(int id) {
  // EnablePageMenuItems reports its answers through the callback, and only the one for the wanted
  // id is kept. An id that is not reported leaves the start value, so its item counts as enabled.
  // The whole rule set runs again for every item asked. The callback refers to locals of this
  // function and must not be kept after the call.
  bool enabled = true;
  EnablePageMenuItems([&](int item, bool on) {
    if (item == id) enabled = on;
  });
  return enabled;
}

bool UndoOffered() {
  // Works like PageItemEnabled, but ignores the item id, since the undo rule is asked about one
  // item. If the callback is not called, Undo stays offered.
  bool enabled = true;
  EnableUndoMenuItem([&](int, bool on) { enabled = on; });
  return enabled;
}

std::string RunMultipleText() {
  // A negative count means that no single run was made yet, so there is no numbered text to give.
  // Otherwise the number is the count plus 2: a count of 0 offers run #2, a count of 3 run #5. The
  // tab parts the shortcut from the caption. With a ten-digit number the text has 54 characters,
  // which fit the 80 together with the NUL.
  if (Session().gParallelRunCount < 0) return std::string();
  char text[80];
  std::snprintf(text, sizeof text, "Run Multiple/Parallel Simulation (#%d)\tCtrl+F9", Session().gParallelRunCount + 2);
  return text;
}

// --- Handlers --------------------------------------------------------------

// The window the command's dialogs belong to; none when the table runs
// without the main window (a headless run).
void* Owner(const CommandCall& c) {
  SchematicCommandHost* host = qv::HostOf<SchematicCommandHost>(c);
  return host ? host->OwnerWindow() : nullptr;
}

// The save question first; false when the user cancelled.
bool Ask(void* window) { return ConfirmSaveChanges(window) != -1; }

// A toggling tool starts when its item has no check mark and ends when it
// has one.
int TurnOn(const CommandCall& c) { return c.checked ? 0 : 1; }

// Choosing the running placement again ends it, whatever the menu last
// showed.
void InsertPartTool(const CommandCall& c) { StartInsertPart(Owner(c), PlacementRunning(c.id) ? 0 : 1, c.id); }
// Line, rectangle and circle all run this handler, and the id alone tells the shapes apart.
void GraphicTool(const CommandCall& c) { StartInsertGraphic(Owner(c), TurnOn(c), c.id); }
// Choosing the mode that is already marked passes 0; choosing another passes 1 with its id. All
// six marks read gSelectMode, so they cannot show two modes at a time. Its values do not follow
// the menu order: Subcircuit is 2 although it stands below Area, which is 3.
void SelectModeTool(const CommandCall& c) { SetSelectMode(Owner(c), TurnOn(c), c.id); }
// Rotate, Mirror and Flip differ only in the id. Their rules ask for a selected part, not for any
// selection as Cut and Delete do.
void TransformPart(const CommandCall& c) { RotateSelectedPart(c.id); }
// The check state goes on as it is, not turned round by TurnOn as for the tools: true means that
// the item has its mark now. Items without a check rule pass false. Hierarchy below does the same.
void SubcktSymbol(const CommandCall& c) { SubcktSymbolCommand(Owner(c), c.checked, c.id); }
void Hierarchy(const CommandCall& c) { HierarchyCommand(Owner(c), c.checked, c.id); }
void Help(const CommandCall& c) { HelpCommand(Owner(c), c.id); }
// Serves both the drawing and the screen capture; the id tells which of the two was chosen.
void CopyToClipboard(const CommandCall& c) { CopyDrawingToClipboard(Owner(c), c.id); }

void RecentFile(const CommandCall& c) {
  // The question comes before the file is opened: a cancel leaves both the schematic and the auto
  // save timer as they were. After the open the timer is restarted in any case. The id tells which
  // entry of the recent files was chosen.
  if (!Ask(Owner(c))) return;
  OpenRecentFile(c.id);
  RestartAutoSaveTimer(Owner(c));
}

// A page command leaves an open subcircuit block first.
void Page(const CommandCall& c) {
  CloseSubcktView();
  PageCommand(Owner(c), c.id);
}

void ChooseEngine(const CommandCall& c) {
  // The option is the distance from the first engine id: kCmdEngineSuite gives 0, and the others
  // must give 1, 2 and 3 to agree with their EngineChosen rules. So the four ids have to stay in a
  // row and in this order. The option is stored before SelectSimulatorProgram, which is given no
  // argument.
  Session().gSimulatorOption = c.id - kCmdEngineSuite;
  SelectSimulatorProgram();
  ClearRunConfirmation();
}

// These entries have neither caption nor rules, since the file names are known only at run time.
// They are in the table so that DispatchCommand finds their ids; without an entry it would return
// 0 and leave the choice unhandled.
qv::Command Recent(int id) { return {.id = id, .run = RecentFile}; }

// --- The table -------------------------------------------------------------

std::vector<qv::Command> MakeCommands() {
  // The id identifies an entry, as captions repeat: &New stands for a schematic, a page and a user
  // part. Fields left out keep their defaults, and C++ wants the named ones in the order of the
  // struct. A lone & marks an item's letter and && shows one ampersand, so "Save && E&xit" reads
  // "Save & Exit". In the SavePictureFile calls the second argument is 0 for the drawing and 1 for
  // the screen; the third is 0 for JPEG, 1 for PNG, 2 for GIF and 3 for TIFF.
  return {
      // File
      {.id = kCmdNew,
       .caption = "&New",
       .keys = {CtrlKey('N')},
       .picture = Picture(P::New),
       .tip = "New schematic",
       .run =
           [](const CommandCall& c) {
             // Ask is false only for a cancel (-1); any other answer goes on to the new schematic.
             // The timer is restarted last, so that the wait for an auto save begins anew with the
             // new schematic.
             if (!Ask(Owner(c))) return;
             NewSchematic();
             RestartAutoSaveTimer(Owner(c));
           }},
      {.id = kCmdOpen,
       .caption = "&Open",
       .keys = {CtrlKey('O')},
       .picture = Picture(P::Open),
       .tip = "Open schematic file",
       .run =
           [](const CommandCall& c) {
             // The save question comes before the file dialog, so a user may answer it and then
             // leave the dialog without choosing a file. The timer restarts in that case too.
             if (!Ask(Owner(c))) return;
             OpenSchematicDialog(Owner(c));
             RestartAutoSaveTimer(Owner(c));
           }},
      {.id = kCmdSave,
       .caption = "&Save",
       .keys = {CtrlKey('S')},
       .picture = Picture(P::Save),
       .tip = "Save schematic",
       .enabled = PaintEnabled,
       .run =
           [](const CommandCall& c) {
             // No question is needed, as the command is itself the save. The timer starts over
             // afterwards, so that the wait for the next auto save counts from here.
             SaveSchematic(Owner(c));
             RestartAutoSaveTimer(Owner(c));
           }},
      {.id = kCmdSaveAs,
       .caption = "Save &As",
       .enabled = PaintEnabled,
       .run =
           [](const CommandCall& c) {
             SaveSchematicAsDialog(Owner(c));
             RestartAutoSaveTimer(Owner(c));
           }},
      {.id = kCmdSaveJpeg,
       .caption = "&JPEG File (.jpg)",
       .enabled = PaintEnabled,
       .run = [](const CommandCall& c) { SavePictureFile(Owner(c), 0, 0); }},
      {.id = kCmdSavePng,
       .caption = "P&NG File (.png)",
       .enabled = PaintEnabled,
       .run = [](const CommandCall& c) { SavePictureFile(Owner(c), 0, 1); }},
      {.id = kCmdSaveGif,
       .caption = "&GIF File (.gif)",
       .run = [](const CommandCall& c) { SavePictureFile(Owner(c), 0, 2); }},
      {.id = kCmdSaveTiff,
       .caption = "&TIFF File (.tiff)",
       .run = [](const CommandCall& c) { SavePictureFile(Owner(c), 0, 3); }},
      {.id = kCmdSavePdf,
       .caption = "&PDF File (.pdf)",
       .enabled = PaintEnabled,
       .run = [](const CommandCall& c) { SavePictureByConverter(Owner(c), 0, 1); }},
      {.id = kCmdSaveBmp,
       .caption = "&Bitmap File (.bmp)",
       .enabled = PaintEnabled,
       .run = [](const CommandCall& c) { SaveAsBitmapFile(Owner(c)); }},
      {.id = kCmdSaveWmf,
       .caption = "&Windows Metafile (.wmf)",
       .enabled = PaintEnabled,
       .run = [](const CommandCall& c) { SaveAsWindowsMetafile(Owner(c)); }},
      {.id = kCmdSaveEmf,
       .caption = "&Enhanced Metafile (.emf)",
       .enabled = PaintEnabled,
       .run = [](const CommandCall& c) { SaveAsEnhancedMetafile(Owner(c)); }},
      {.id = kCmdSaveAsUserPart,
       .caption = "Save As &User Part",
       .enabled = PaintEnabled,
       .run = [](const CommandCall& c) { SaveSchematicAsUserPart(Owner(c), EditUserPartWithSymbol); }},
      {.id = kCmdPrint,
       .caption = "&Print",
       .keys = {CtrlKey('P')},
       .picture = Picture(P::Print),
       .tip = "Print schematic",
       .enabled = PaintEnabled,
       .run = [](const CommandCall& c) { PrintSchematic(Owner(c)); }},
      {.id = kCmdPrinterSetup,
       .caption = "P&rinter Setup",
       .run = [](const CommandCall& c) { PrinterSetupCommand(Owner(c)); }},
      {.id = kCmdExportNetlist,
       .caption = "&SPICE Netlist",
       .enabled = PaintEnabled,
       .run = [](const CommandCall& c) { ExportNetlistAs(Owner(c)); }},
      // Always grayed in the menu: the utility runs only when a command reaches
      // it some other way.
      {.id = kCmdFlatNetlist,
       .caption = "&Flat Netlist",
       .enabled = [] { return false; },
       .run =
           [](const CommandCall& c) {
             // The open subcircuit block is left before the utility runs, as for the simulation
             // runs. DispatchCommand does not ask enable rules, so a call by id gets here although
             // the rule above is false in every state.
             CloseSubcktView();
             RunFlatNetlistUtility(Owner(c));
           }},
      {.id = kCmdBillOfMaterials,
       .caption = "&Bill of Materials",
       .enabled = PaintEnabled,
       .run = [](const CommandCall& c) { ExportBillOfMaterials(Owner(c)); }},
      {.id = kCmdExportPartList,
       .caption = "Part &List",
       .enabled = PaintEnabled,
       .run = [](const CommandCall& c) { ExportPartList(Owner(c)); }},
      {.id = kCmdSaveAndExit,
       .caption = "Save && E&xit",
       .keys = {CtrlKey('W')},
       .run = [](const CommandCall& c) { SaveAndExit(Owner(c)); }},
      {.id = kCmdQuit,
       .caption = "&Quit",
       .keys = {AltKey('X')},
       .run =
           [](const CommandCall& c) {
             // ConfirmClose asks about a running simulation first and about unsaved changes
             // second, and a refusal at either keeps the window open. Unlike Save & Exit, this way
             // does not compile the netlist.
             if (ConfirmClose(Owner(c))) CurrentShellWindows().PostCloseMainWindow();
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
       .caption = "&Object",
       .checked = [] { return View().gSelectMode == 0; },
       .run = SelectModeTool},
      {.id = kCmdSelectGroup,
       .kind = K::Check,
       .caption = "&Group",
       .keys = {PlainKey(kKeyF2)},
       .checked = [] { return View().gSelectMode == 1; },
       .run = SelectModeTool},
      {.id = kCmdSelectArea,
       .kind = K::Check,
       .caption = "&Area",
       .keys = {PlainKey(kKeyF3)},
       .checked = [] { return View().gSelectMode == 3; },
       .run = SelectModeTool},
      // Grayed while the page has one circuit; nothing here enables it again.
      {.id = kCmdSelectSubckt,
       .kind = K::Check,
       .caption = "&Subcircuit",
       .keys = {PlainKey(kKeyF4)},
       .enabled = [] { return Doc().gSubcktCount > 1; },
       .checked = [] { return View().gSelectMode == 2; },
       .run = SelectModeTool},
      {.id = kCmdSelectNodeNet,
       .kind = K::Check,
       .caption = "&Node Net",
       .checked = [] { return View().gSelectMode == 5; },
       .run = SelectModeTool},
      {.id = kCmdSelectAll,
       .kind = K::Check,
       .caption = "A&ll",
       .checked = [] { return View().gSelectMode == 4; },
       .run = SelectModeTool},
      // Esc is the drawing window's key.
      {.id = kCmdClearSelection,
       .caption = "C&lear Selection",
       .shownKey = "Esc",
       .enabled = Selected,
       .run = [](const CommandCall&) { ClearSelectionAndRedraw(); }},
      {.id = kCmdUndo,
       .caption = "&Undo",
       .keys = {AltKey(kKeyBack)},
       .enabled = UndoOffered,
       .run = [](const CommandCall&) { UndoCommand(); }},
      {.id = kCmdCut,
       .caption = "Cu&t",
       .keys = {CtrlKey('X'), ShiftKey(kKeyDelete)},
       .picture = Picture(P::Cut),
       .tip = "Cut selection",
       .enabled = Selected,
       .run = [](const CommandCall& c) { CutSelection(Owner(c)); }},
      {.id = kCmdCopy,
       .caption = "&Copy",
       .keys = {CtrlKey('C'), CtrlKey(kKeyInsert)},
       .picture = Picture(P::Copy),
       .tip = "Copy selection",
       .enabled = Selected,
       .run = [](const CommandCall& c) { CopySelection(Owner(c)); }},
      {.id = kCmdPaste,
       .caption = "&Paste",
       .keys = {CtrlKey('V'), ShiftKey(kKeyInsert)},
       .picture = Picture(P::Paste),
       .tip = "Paste",
       .enabled = [] { return PasteBufferHoldsAnything() != 0 || PrivateClipboardAvailable() != 0; },
       .run =
           [](const CommandCall& c) {
             // The editor's own buffer goes before the clipboard: when both hold something, Ctrl+V
             // pastes the buffer and only Paste Clipboard reaches the other. The enable rule
             // accepts either one, so the handler has to find out which it was. DispatchCommand
             // does not ask that rule, so with both empty the call goes on to PasteFromClipboard.
             if (PasteBufferHoldsAnything())
               PasteBufferCommand(Owner(c));
             else
               PasteFromClipboard(Owner(c));
           }},
      {.id = kCmdPasteClipboard,
       .caption = "Paste Clipboard",
       .enabled = [] { return PrivateClipboardAvailable() != 0; },
       .run = [](const CommandCall& c) { PasteFromClipboard(Owner(c)); }},
      {.id = kCmdMove,
       .caption = "M&ove",
       .keys = {CtrlKey('M')},
       .enabled = MoveOffered,
       .run = [](const CommandCall& c) { MoveSelection(Owner(c)); }},
      {.id = kCmdMoveOnly,
       .caption = "Mo&ve Only",
       .keys = {CtrlShiftKey('M')},
       .enabled = MoveOffered,
       .run = [](const CommandCall& c) { MoveSelectionOnly(Owner(c)); }},
      {.id = kCmdDelete,
       .caption = "&Delete",
       .keys = {PlainKey(kKeyDelete)},
       .enabled = Selected,
       .run = [](const CommandCall& c) { DeleteSelection(Owner(c)); }},
      {.id = kCmdRotate,
       .caption = "&Rotate",
       .keys = {CharKey('R')},
       .enabled = [] { return Doc().gSelectedPart != nullptr; },
       .run = TransformPart},
      {.id = kCmdMirror,
       .caption = "&Mirror",
       .keys = {CharKey('M')},
       .enabled = [] { return Doc().gSelectedPart != nullptr; },
       .run = TransformPart},
      {.id = kCmdFlip,
       .caption = "&Flip",
       .keys = {CharKey('F')},
       .enabled = [] { return Doc().gSelectedPart != nullptr; },
       .run = TransformPart},
      {.id = kCmdAttributes,
       .caption = "&Attributes",
       .keys = {CharKey('A')},
       .enabled = [] { return Doc().gSelectedPart || Doc().gSelectedLabel || Doc().gSelectedText; },
       .run = [](const CommandCall& c) { EditAttributes(Owner(c)); }},
      {.id = kCmdDisable,
       .caption = "D&isable",
       .keys = {CtrlShiftKey('D')},
       .enabled = Selected,
       .run = [](const CommandCall&) { DisableSelection(); }},
      {.id = kCmdEnable,
       .caption = "&Enable",
       .keys = {CtrlKey('E')},
       .enabled = [] { return DisabledObjects() && Selected(); },
       .run = [](const CommandCall&) { EnableSelection(); }},
      {.id = kCmdEnableAll,
       .caption = "Enable All",
       .keys = {CtrlShiftKey('E')},
       .enabled = DisabledObjects,
       .run = [](const CommandCall&) { EnableAll(); }},
      {.id = kCmdFind,
       .caption = "Fi&nd",
       .keys = {CtrlKey('F')},
       .picture = Picture(P::Find),
       .tip = "Find schematic object",
       .enabled = PaintEnabled,
       .run = [](const CommandCall& c) { FindCommand(Owner(c)); }},
      {.id = kCmdTitleBlock,
       .caption = "Title &Block",
       .run = [](const CommandCall& c) { EditTitleBlockDialog(Owner(c)); }},

      // View
      {.id = kCmdZoomIn,
       .caption = "&Zoom In",
       .keys = {CharKey('+')},
       .picture = Picture(P::ZoomIn),
       .tip = "Zoom in",
       .run = [](const CommandCall&) { ZoomIn(); }},
      {.id = kCmdZoomOut,
       .caption = "Zoom &Out",
       .keys = {CharKey('-')},
       .picture = Picture(P::ZoomOut),
       .tip = "Zoom out",
       .run = [](const CommandCall&) { ZoomOut(); }},
      {.id = kCmdZoom100, .caption = "Zoom &100%", .run = [](const CommandCall&) { Zoom100(); }},
      {.id = kCmdZoomAll,
       .caption = "Zoom &All",
       .keys = {CharKey('*')},
       .picture = Picture(P::ZoomAll),
       .tip = "Zoom all",
       .run = [](const CommandCall&) { ZoomAll(); }},
      {.id = kCmdZoomArea, .caption = "Zoom Ar&ea", .run = [](const CommandCall&) { StartAreaSelect(41); }},
      {.id = kCmdFitPage, .caption = "&Fit Page", .run = [](const CommandCall&) { ZoomFitPage(); }},
      {.id = kCmdRefresh,
       .caption = "&Refresh",
       .run =
           [](const CommandCall&) {
             // After the repaint is asked for, the focus goes to the sheet, so that the next key
             // is typed there and not in the control that had the focus.
             InvalidateSheet();
             CurrentShellWindows().FocusSheet();
           }},
      {.id = kCmdNodeNumbers,
       .kind = K::Check,
       .caption = "&Node Numbers",
       .keys = {AltKey('N')},
       .checked = [] { return View().gNodeNumbersShown != 0; },
       .run = [](const CommandCall& c) { ToggleNodeNumbers(c.checked); }},
      {.id = kCmdBiasVoltages,
       .kind = K::Check,
       .caption = "Bias &Voltages && Source Currents",
       .keys = {AltKey('B')},
       .shownKey = "Alt-B",
       .enabled = RunOffered,
       .checked = [] { return View().gBiasVoltagesShown != 0; },
       .run = [](const CommandCall& c) { ToggleBiasVoltages(c.checked); }},
      {.id = kCmdBiasCurrents,
       .kind = K::Check,
       .caption = "Bias Device &Currents",
       .enabled = RunOffered,
       .checked = [] { return View().gBiasCurrentsShown != 0; },
       .run = [](const CommandCall& c) { ToggleBiasCurrents(c.checked); }},

      // Insert
      {.id = kCmdInsertPart,
       .kind = K::Check,
       .caption = "&Part...",
       .keys = {PlainKey(kKeyInsert)},
       .picture = Picture(P::Part),
       .tip = "Insert part",
       .checked = [] { return PlacementRunning(kCmdInsertPart); },
       .run = InsertPartTool},
      {.id = kCmdInsertWire,
       .kind = K::Check,
       .caption = "&Wire",
       .keys = {CharKey('W')},
       .picture = Picture(P::Wire),
       .tip = "Insert wire",
       .checked = [] { return View().gEditState == EditDrawWire; },
       .run = [](const CommandCall& c) { StartInsertWire(Owner(c), TurnOn(c)); }},
      {.id = kCmdInsertJunction,
       .kind = K::Check,
       .caption = "&Junction",
       .keys = {CharKey('J')},
       .checked = [] { return View().gEditState == EditPlaceJunction; },
       .run = [](const CommandCall& c) { StartInsertJunction(Owner(c), TurnOn(c)); }},
      {.id = kCmdInsertGround,
       .kind = K::Check,
       .caption = "&Ground",
       .keys = {CharKey('G')},
       .picture = Picture(P::Ground),
       .tip = "Insert ground",
       .checked = [] { return PlacementRunning(kCmdInsertGround); },
       .run = InsertPartTool},
      {.id = kCmdInsertPowerRail,
       .kind = K::Check,
       .caption = "Power &Rail...",
       .keys = {CharKey('V')},
       .picture = Picture(P::PowerRail),
       .tip = "Insert power rail",
       .checked = [] { return PlacementRunning(kCmdInsertPowerRail); },
       .run = InsertPartTool},
      {.id = kCmdInsertIoPin,
       .kind = K::Check,
       .caption = "&I/O Pin...",
       .keys = {CharKey('P')},
       .checked = [] { return PlacementRunning(kCmdInsertIoPin); },
       .run = InsertPartTool},
      {.id = kCmdLabelNode,
       .kind = K::Check,
       .caption = "&Label Node...",
       .keys = {CharKey('L')},
       .picture = Picture(P::LabelNode),
       .tip = "Label node",
       .checked = [] { return View().gEditState == EditPlaceLabel; },
       .run = [](const CommandCall& c) { StartLabelNode(Owner(c), TurnOn(c)); }},
      {.id = kCmdInsertNodeLabelPin,
       .kind = K::Check,
       .caption = "&Node Label Pin...",
       .checked = [] { return PlacementRunning(kCmdInsertNodeLabelPin); },
       .run = InsertPartTool},
      {.id = kCmdInsertText,
       .kind = K::Check,
       .caption = "&Text...",
       .keys = {CharKey('T')},
       .picture = Picture(P::Text),
       .tip = "Insert text",
       .checked = [] { return View().gEditState == EditPlaceText && !TextBoxToolRunning(); },
       .run = [](const CommandCall& c) { StartInsertText(Owner(c), TurnOn(c)); }},
      // B is no key of the command: its item shows none.
      {.id = kCmdInsertTextBox,
       .kind = K::Check,
       .caption = "Text &Box...",
       .checked = TextBoxToolRunning,
       .run = [](const CommandCall& c) { StartInsertTextBox(Owner(c), TurnOn(c)); }},
      {.id = kCmdInsertAmmeter,
       .kind = K::Check,
       .caption = "&Ammeter...",
       .checked = [] { return PlacementRunning(kCmdInsertAmmeter); },
       .run = InsertPartTool},
      {.id = kCmdGraphicLine,
       .kind = K::Check,
       .caption = "&Line",
       .checked = [] { return GraphicToolRunning(kGraphicLine); },
       .run = GraphicTool},
      {.id = kCmdGraphicRectangle,
       .kind = K::Check,
       .caption = "&Rectangle",
       .checked = [] { return View().gEditState == EditDrawRectangle; },
       .run = GraphicTool},
      {.id = kCmdGraphicCircle,
       .kind = K::Check,
       .caption = "&Circle",
       .checked = [] { return GraphicToolRunning(kGraphicCircle); },
       .run = GraphicTool},
      // The logic symbol tool has no item of its own; like Insert Part it can
      // always start.
      {.id = kCmdInsertLogicSymbol, .run = InsertPartTool},

      // Project
      {.id = kCmdPageNew, .caption = "&New", .enabled = [] { return PageItemEnabled(kCmdPageNew); }, .run = Page},
      {.id = kCmdPageOpen,
       .caption = "&Open/Delete",
       .enabled = [] { return PageItemEnabled(kCmdPageOpen); },
       .run =
           [](const CommandCall& c) {
             // The same first step as in Page, written out because this item opens a dialog
             // instead of passing its id to PageCommand.
             CloseSubcktView();
             PageSelectDialog(Owner(c));
           }},
      {.id = kCmdPagePrevious,
       .caption = "&Previous",
       .keys = {CtrlKey(kKeyPageUp)},
       .shownKey = "Ctrl+PageUp",
       .enabled = [] { return PageItemEnabled(kCmdPagePrevious); },
       .run = Page},
      {.id = kCmdPageNext,
       .caption = "&Next",
       .keys = {CtrlKey(kKeyPageDown)},
       .shownKey = "Ctrl+PageDn",
       .enabled = [] { return PageItemEnabled(kCmdPageNext); },
       .run = Page},
      {.id = kCmdPageFirst,
       .caption = "&1st page",
       .keys = {CtrlKey(kKeyHome)},
       .enabled = [] { return PageItemEnabled(kCmdPageFirst); },
       .run = Page},
      {.id = kCmdSubcktNew,
       .caption = "&New...",
       .enabled = TopLevelCurrent,
       .run = [](const CommandCall& c) { NewSubcktCommand(Owner(c)); }},
      {.id = kCmdSubcktOpen,
       .caption = "&Open...",
       .keys = {PlainKey(kKeyF5)},
       .enabled = [] { return Doc().gSubcktCount > 1 && TopLevelCurrent(); },
       .run = [](const CommandCall& c) { OpenSubcktDialog(Owner(c)); }},
      {.id = kCmdSubcktClose,
       .caption = "&Close...",
       .keys = {CtrlKey(kKeyF5)},
       .enabled = SubcktShown,
       .run =
           [](const CommandCall&) {
             // The view is closed before a pending auto save gets its chance, so that the save
             // sees the state after the close.
             CloseSubcktView();
             AutoSaveIfPending();
           }},
      {.id = kCmdSubcktOptions,
       .caption = "&Options...",
       .enabled = SubcktShown,
       .run = [](const CommandCall& c) { SubcktOptions(Owner(c)); }},
      {.id = kCmdSubcktSymbolNew, .caption = "&New/Change...", .run = SubcktSymbol},
      {.id = kCmdSubcktSymbolEdit, .caption = "&Edit...", .enabled = SubcktShown, .run = SubcktSymbol},
      {.id = kCmdSubcktSymbolDelete, .caption = "&Delete...", .enabled = SubcktShown, .run = SubcktSymbol},
      {.id = kCmdSubcktSymbolAuto,
       .kind = K::Check,
       .caption = "&Auto Option",
       .enabled = SubcktShown,
       .checked = [] { return SubcktShown() && Doc().gCurrentCircuit && Doc().gCurrentCircuit->autoSymbol != 0; },
       .run = SubcktSymbol},
      {.id = kCmdSubcktSaveModel,
       .caption = "Save As &Model...",
       .enabled = [] { return !TopLevelCurrent(); },
       .run = [](const CommandCall& c) { SaveSubcktAsModel(Owner(c)); }},
      {.id = kCmdSubcktSaveUserPart,
       .caption = "Save As &User Part...",
       .enabled = [] { return !TopLevelCurrent(); },
       .run = [](const CommandCall& c) { SaveSubcktAsUserPart(Owner(c), EditUserPartWithSymbol); }},
      {.id = kCmdHierarchyOpen, .caption = "&Open...", .run = Hierarchy},
      {.id = kCmdHierarchyClose, .caption = "&Close...", .enabled = HierarchySchematic, .run = Hierarchy},
      {.id = kCmdHierarchySaveAs, .caption = "&Save As", .run = Hierarchy},
      {.id = kCmdHierarchyOptions, .caption = "O&ptions...", .enabled = HierarchySchematic, .run = Hierarchy},
      {.id = kCmdHierarchySymbolNew, .caption = "&New/Change...", .run = Hierarchy},
      {.id = kCmdHierarchySymbolEdit, .caption = "&Edit...", .run = Hierarchy},
      {.id = kCmdHierarchySymbolAuto,
       .kind = K::Check,
       .caption = "&Auto Option",
       .checked =
           [] {
             // The record pointer is tested before its field, as there may be no current circuit.
             // The mark needs level 0 and a value of exactly 1, where the subcircuit item above
             // accepts any value but 0.
             const SubcktRecord* r = Doc().gCurrentCircuit;
             return Doc().gHierarchyLevel == 0 && r && r->autoSymbol == 1;
           },
       .run = Hierarchy},
      {.id = kCmdInsertBlock,
       .kind = K::Check,
       .caption = "&Insert Block...",
       .checked = [] { return PlacementRunning(kCmdInsertBlock); },
       .run = InsertPartTool},
      {.id = kCmdHierarchyDown,
       .caption = "&Down",
       .keys = {AltKey(kKeyPageDown)},
       .shownKey = "Alt+PageDn",
       .enabled = [] { return !SelectedBlockPath().empty(); },
       .run = Hierarchy},
      {.id = kCmdHierarchyUp,
       .caption = "&Up",
       .keys = {AltKey(kKeyPageUp)},
       .shownKey = "Alt+PageUp",
       .enabled = BelowTopLevel,
       .run = Hierarchy},
      {.id = kCmdHierarchyTop,
       .caption = "&Top",
       .keys = {AltKey(kKeyHome)},
       .enabled = BelowTopLevel,
       .run = Hierarchy},
      {.id = kCmdHierarchyPrevious,
       .caption = "&Previous",
       .keys = {AltKey(kKeyEnd)},
       .enabled = [] { return Doc().gHierarchy.previousIndex + 1 != 0; },
       .run = Hierarchy},
      // A hierarchy schematic opened for editing is a file of the design,
      // not its top.
      {.id = kCmdHierarchyList,
       .caption = "&List All",
       .enabled =
           [] { return !(Doc().gHierarchyFileShown && Doc().gHierarchySchematic && Doc().gHierarchyLevel == 0); },
       .run = Hierarchy},
      {.id = kCmdModelLinks,
       .caption = "Add/Edit &Model Links...",
       .run = [](const CommandCall& c) { EditLibraryLinksDialog(Owner(c)); }},

      // Options
      {.id = kCmdDrawingOptions,
       .caption = "&Drawing...",
       .run = [](const CommandCall& c) { DrawingOptionsDialog(Owner(c)); }},
      {.id = kCmdNetlistOptions,
       .caption = "&Netlist...",
       .run = [](const CommandCall& c) { NetlistOptionsDialog(Owner(c)); }},
      {.id = kCmdAutoJunction,
       .kind = K::Check,
       .caption = "Auto &Junction",
       .checked = [] { return Session().gAutoJunctionMode != 0; },
       .run = [](const CommandCall& c) { Session().gAutoJunctionMode = TurnOn(c); }},
      {.id = kCmdAutoSaveOptions,
       .caption = "Auto &Save...",
       .run = [](const CommandCall& c) { AutoSaveOptionsDialog(Owner(c)); }},
      {.id = kCmdRubberBand,
       .kind = K::Check,
       .caption = "&Rubberband wires",
       .checked = [] { return Session().gRubberBandMode != 0; },
       .run = [](const CommandCall& c) { Session().gRubberBandMode = TurnOn(c); }},
      {.id = kCmdChooseFont,
       .caption = "Choose &Font",
       .run = [](const CommandCall& c) { ChooseDrawingFont(Owner(c)); }},
      {.id = kCmdDefaultFont,
       .kind = K::Check,
       .caption = "Defaul&t Font",
       .checked = [] { return View().gFontState.userFont == 0; },
       .run = [](const CommandCall&) { DefaultFontCommand(); }},

      // Simulation
      {.id = kCmdSimulationSetup,
       .caption = "&Setup...",
       .keys = {PlainKey(kKeyF8)},
       .enabled = RunOffered,
       .run = [](const CommandCall& c) { SimulationSetupDialog(Owner(c)); }},
      {.id = kCmdUserCommandsFile,
       .caption = "&Open User SPICE Commands File (.mis)",
       .keys = {CtrlKey(kKeyF8)},
       .run = [](const CommandCall& c) { OpenUserCommandsFile(Owner(c)); }},
      {.id = kCmdRunSimulation,
       .caption = "&Run Simulation",
       .keys = {PlainKey(kKeyF9), CtrlKey('R'), AltKey('Z')},
       .picture = Picture(P::Run),
       .tip = "Run simulation",
       .enabled = RunOffered,
       .run =
           [](const CommandCall& c) {
             // The block view is left first, so that the run does not start from inside a
             // subcircuit. All three keys, F9, Ctrl+R and Alt+Z, come through here. The item's
             // text can change as well: kChangingTexts below has a row for this command.
             CloseSubcktView();
             RunSimulation(Owner(c), 0);
           }},
      // Grayed until a single run was made; then it counts the runs.
      {.id = kCmdRunMultiple,
       .caption = "Run &Multiple/Parallel Simulation",
       .keys = {CtrlKey(kKeyF9)},
       .enabled = [] { return Session().gParallelRunCount >= 0; },
       .run =
           [](const CommandCall& c) {
             // Leaves the block as the single run does. The enable rule and RunMultipleText read
             // the same count, so the item becomes available and gets its number together, when
             // the count reaches 0.
             CloseSubcktView();
             RunMultipleSimulation(Owner(c));
           }},
      {.id = kCmdEngineSuite,
       .kind = K::Radio,
       .caption = "&Quorvane",
       .checked = [] { return EngineChosen(0); },
       .run = ChooseEngine},
      {.id = kCmdEngineXspice,
       .kind = K::Radio,
       .caption = "&XSPICE Option",
       .enabled = [] { return Session().gXspiceAvailable != 0; },
       .checked = [] { return EngineChosen(1); },
       .run = ChooseEngine},
      {.id = kCmdEngineLtspice,
       .kind = K::Radio,
       .caption = "&LTspice",
       .enabled = [] { return Session().gLtspiceAvailable != 0; },
       .checked = [] { return EngineChosen(2); },
       .run = ChooseEngine},
      {.id = kCmdEngineOther,
       .kind = K::Radio,
       .caption = "Other Simulator",
       .enabled = [] { return Session().gSimulationCommand[0] != '\0'; },
       .checked = [] { return EngineChosen(3); },
       .run = ChooseEngine},
      {.id = kCmdViewCircuitFile,
       .caption = "&View SPICE Circuit File (.cir)",
       .run =
           [](const CommandCall& c) {
             // Viewing the circuit file or the map file leaves the block first as well; Plot Data
             // and Browse Output go straight to their handlers.
             CloseSubcktView();
             ViewCircuitFile(Owner(c));
           }},
      {.id = kCmdViewMapFile,
       .caption = "View Netlist &Cross Ref. Map File (.map)",
       .enabled = Always,
       .run =
           [](const CommandCall& c) {
             CloseSubcktView();
             ViewCrossReferenceMap(Owner(c));
           }},
      {.id = kCmdPlotData,
       .caption = "&Plot Data (Post-Processor)",
       .keys = {PlainKey(kKeyF11)},
       .enabled = RunOffered,
       .run = [](const CommandCall& c) { ViewSimulationOutput(Owner(c)); }},
      {.id = kCmdBrowseOutput,
       .caption = "&Browse Output File (.out)",
       .keys = {PlainKey(kKeyF12)},
       .enabled = RunOffered,
       .run = [](const CommandCall& c) { BrowseSimulationOutput(Owner(c)); }},

      // Tools
      {.id = kCmdCopyDrawing, .caption = "&Schematic Drawing", .enabled = PaintEnabled, .run = CopyToClipboard},
      {.id = kCmdCopyScreen, .caption = "Screen &Capture", .run = CopyToClipboard},
      {.id = kCmdScreenJpeg,
       .caption = "&JPEG File (.jpg)",
       .run = [](const CommandCall& c) { SavePictureFile(Owner(c), 1, 0); }},
      {.id = kCmdScreenPng,
       .caption = "P&NG File (.png)",
       .run = [](const CommandCall& c) { SavePictureFile(Owner(c), 1, 1); }},
      {.id = kCmdScreenPdf,
       .caption = "&PDF File (.pdf)",
       .run = [](const CommandCall& c) { SavePictureByConverter(Owner(c), 1, 1); }},
      {.id = kCmdScreenBmp,
       .caption = "&Bitmap File (.bmp)",
       .run = [](const CommandCall& c) { SaveScreenCaptureBitmap(Owner(c)); }},
      // Ctrl+L runs it, though its item shows no key.
      {.id = kCmdModelDatabase,
       .caption = "Model &Library Database...",
       .keys = {CtrlKey('L')},
       .shownKey = "-",
       .picture = Picture(P::ModelDatabase),
       .tip = "Model library database",
       .run = [](const CommandCall& c) { StartModelDatabaseProgram(Owner(c)); }},
      {.id = kCmdOpenModelFile,
       .caption = "&Open Model File...",
       .run = [](const CommandCall& c) { OpenModelLibraryInEditor(Owner(c)); }},
      {.id = kCmdImportModel,
       .caption = "&Import As User Part...",
       .run = [](const CommandCall& c) { ImportModelAsUserPart(Owner(c), EditUserPartWithSymbol); }},
      {.id = kCmdEncryptModel,
       .caption = "&Encrpyt Model File...",
       .run = [](const CommandCall& c) { EncryptModelFileCommand(Owner(c)); }},
      {.id = kCmdNewUserPart, .caption = "&New", .run = [](const CommandCall& c) { NewUserPartCommand(Owner(c)); }},
      {.id = kCmdEditUserPart, .caption = "&Edit", .run = [](const CommandCall& c) { EditUserPartCommand(Owner(c)); }},
      {.id = kCmdImportSParameters,
       .caption = "Import &S-Parameters File...",
       .run = [](const CommandCall& c) { ImportSParameterFile(Owner(c), EditUserPartWithSymbol); }},
      {.id = kCmdSymbolUtilities,
       .caption = "Symbol &Utilities...",
       .run = [](const CommandCall& c) { SymbolUtilitiesDialog(Owner(c)); }},
      {.id = kCmdOpenSymbolFile,
       .caption = "&Open",
       .run = [](const CommandCall& c) { OpenSymbolFileInEditor(Owner(c)); }},
      {.id = kCmdViewSymbolIndex,
       .caption = "View Index",
       .run = [](const CommandCall& c) { ShowSymbolIndexFile(Owner(c)); }},
      {.id = kCmdReloadSymbols,
       .caption = "&Reload Schematic Symbols",
       .enabled = [] { return Doc().gPartCount > 0; },
       .run = [](const CommandCall&) { ReloadSchematicSymbols(); }},
      {.id = kCmdRedoConnections,
       .caption = "Re&do Connections",
       .enabled = [] { return Doc().gWireCount > 0; },
       .run =
           [](const CommandCall&) {
             // The repaint comes after the connections are redone, so that the sheet is drawn from
             // the new state. The rule asks for at least one wire.
             RedoConnections();
             InvalidateSheet();
           }},
      {.id = kCmdRenumberParts,
       .caption = "Re&number Parts",
       .run =
           [](const CommandCall&) {
             // The new numbers show only once the sheet is painted again. There is no enable rule:
             // the command can be chosen on an empty sheet too.
             RenumberParts();
             InvalidateSheet();
           }},

      // Help
      // F1 brings up the editor's own page, and its item shows the key.
      {.id = kCmdHelpEditor, .caption = "&Schematic Editor...", .keys = {PlainKey(kKeyF1)}, .run = Help},
      {.id = kCmdHelpGuide,
       .caption = "User's &Guide...",
       .picture = Picture(P::Help),
       .tip = "Display help",
       .run = Help},
      {.id = kCmdHelpReference, .caption = "Simulator &Reference...", .run = Help},
      {.id = kCmdHelpPostProcessor, .caption = "&Orlenta Post-processor", .run = Help},
      {.id = kCmdHelpExamples, .caption = "&Examples", .run = Help},
      {.id = kCmdHelpSupport, .caption = "Su&pport Services", .run = Help},
      {.id = kCmdHelpEmail, .caption = "E&mail Support Request", .run = Help},
      {.id = kCmdAbout, .caption = "&About...", .run = Help},
  };
}

// Commands whose features are still to come: greyed in every menu and on the
// tool bar until built. Each leaves this list when its feature is built;
// none is left now.
constexpr std::array<int, 0> kCommandsToCome{};

// The Edit commands: their rules run on the context menu as well.
constexpr int kEditRuleCommands[] = {
    kCmdSelectObject, kCmdSelectGroup,    kCmdSelectArea, kCmdSelectSubckt, kCmdSelectNodeNet,
    kCmdSelectAll,    kCmdClearSelection, kCmdUndo,       kCmdCut,          kCmdCopy,
    kCmdPaste,        kCmdPasteClipboard, kCmdMove,       kCmdMoveOnly,     kCmdDelete,
    kCmdAttributes,   kCmdDisable,        kCmdEnable,     kCmdEnableAll,
};

// Enable rules that only grey their item, and leave it as it is when they
// hold: Select Subcircuit is greyed while the page has one circuit, and
// nothing here enables it again.
constexpr int kRulesThatOnlyGrey[] = {kCmdSelectSubckt};

// Pairs a command with the function that makes its present menu text. The function takes no
// argument, so it must find all it needs in the program's state itself. It gives the full item
// text, shortcut included, as RunMultipleText does, or an empty string when it has none to offer.
struct ChangingText {
  int id;
  std::string (*textNow)();
};
// Only commands with a row here have a text that changes. CommandTextNow takes the first row with
// the id, so a second row for the same command would never be used.
constexpr ChangingText kChangingTexts[] = {
    {kCmdRunSimulation, UpdateRunMenuText},
    {kCmdRunMultiple, RunMultipleText},
};

// The tool bar from left to right; 0 is a separator between groups.
const qv::ToolbarOrder kToolbar = {
    kCmdNew,
    kCmdOpen,
    kCmdSave,
    kCmdPrint,
    0,
    kCmdCut,
    kCmdCopy,
    kCmdPaste,
    kCmdFind,
    0,
    kCmdZoomOut,
    kCmdZoomIn,
    kCmdZoomAll,
    0,
    kCmdModelDatabase,
    0,
    kCmdInsertPart,
    kCmdInsertPowerRail,
    kCmdInsertGround,
    kCmdInsertWire,
    kCmdLabelNode,
    kCmdInsertText,
    0,
    kCmdRunSimulation,
    0,
    kCmdHelpGuide,
};

// Searches from the front, so the lists need no order. An empty list gives false, which lets
// kCommandsToCome stay at length 0; that one is a std::array because C++ has no plain arrays of
// length 0.
bool Listed(std::span<const int> ids, int id) {
  for (int listed : ids)
    if (listed == id) return true;
  return false;
}

}  // namespace

// True for every id that is not on the list of commands to come, and so for ids that name no
// command at all. DispatchCommand therefore looks the id up in the table before it asks here. For
// an id put on that list the dispatcher returns 1 without running the handler. The length in the
// array's type has to grow with the list.
bool CommandBuilt(int id) { return !Listed(kCommandsToCome, id); }

// The table is built at the first call and lives until the program ends, so the reference stays
// good for its callers. C++ runs the initialisation once even when several threads meet here, and
// a static inside the function does not depend on the order in which the globals of different
// files are set up. The entries hold rules and not answers, so nothing has to be rebuilt when the
// program's state changes.
const qv::CommandTable& SchematicCommands() {
  static const qv::CommandTable table(MakeCommands());
  return table;
}

std::span<const qv::Command> Commands() { return SchematicCommands().commands(); }

// An id outside the table gives null, and callers must test for it as DispatchCommand does. The
// recent files and the logic symbol tool are found like the rest, although their entries have no
// caption.
const qv::Command* FindCommand(int id) { return SchematicCommands().Find(id); }

// An item shows a shortcut when it has a key or a shown text for one, unless that text is the mark
// "-". Clear Selection has no keys but shows Esc; Model Library Database runs on Ctrl+L, but its
// "-" hides that; Zoom 100% has neither and shows none. An unknown id gives false.
bool ShowsShortcut(int id) {
  const qv::Command* c = FindCommand(id);
  return c && c->shownKey != "-" && (!c->keys.empty() || !c->shownKey.empty());
}

// The list is kept by hand and is not the whole Edit group: Rotate, Mirror, Flip, Find and Title
// Block stand in the Edit part of the table but give false here. A new Edit command must be added
// to the list if its rule is to run on the context menu.
bool RunsOnEveryMenu(int id) { return Listed(kEditRuleCommands, id); }

// True means that a failed rule greys the item but a passed one must not enable it. For Select
// Subcircuit a count of 1 greys the item, and a later count of 2 does not bring it back by way of
// this rule.
bool RuleOnlyGreys(int id) { return Listed(kRulesThatOnlyGrey, id); }

// An empty result has two meanings: the command has no row in kChangingTexts, or its function has
// nothing to show now, as with RunMultipleText before the first single run. The text is worked out
// at each call and not kept, so a caller has to ask again after the state has changed.
std::string CommandTextNow(int id) {
  for (const ChangingText& t : kChangingTexts)
    if (t.id == id) return t.textNow();
  return std::string();
}

// Gives the order alone; pictures and tips stand in the table entries. Every command in the list
// has both there, and one added to it needs them too. The zeros are no commands: code that walks
// the list must test for 0 before it looks an id up.
const qv::ToolbarOrder& SchematicToolbar() { return kToolbar; }
