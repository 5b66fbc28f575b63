#include "schematic/shell/command_dispatch.h"

#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/sheet_drawing.h"
#include "schematic/drawing/symbol_file_commands.h"
#include "schematic/drawing/symbol_utility_dialogs.h"
#include "schematic/drawing/user_part_dialogs.h"
#include "schematic/drawing/zoom.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/model_globals.h"
#include "schematic/model/netlist_globals.h"
#include "schematic/model/page_dialog.h"
#include "schematic/model/pages.h"
#include "schematic/model/recent_files.h"
#include "schematic/model/reference_numbering.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/subckt_dialogs.h"
#include "schematic/model/subckt_export.h"
#include "schematic/model/subckt_symbols.h"
#include "schematic/model/subckt_view.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/title_block.h"
#include "schematic/model/undo.h"
#include "schematic/shell/app_startup.h"
#include "schematic/shell/auto_junctions.h"
#include "schematic/shell/auto_save.h"
#include "schematic/shell/bill_of_materials.h"
#include "schematic/shell/bitmap_pictures.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/shell/edit_commands.h"
#include "schematic/shell/find.h"
#include "schematic/shell/graphics_tools.h"
#include "schematic/shell/help_menu.h"
#include "schematic/shell/move_tools.h"
#include "schematic/shell/part_placement.h"
#include "schematic/shell/paste_buffer.h"
#include "schematic/shell/paste_placement.h"
#include "schematic/shell/picture_files.h"
#include "schematic/shell/printing.h"
#include "schematic/shell/private_clipboard.h"
#include "schematic/shell/selection_tools.h"
#include "schematic/shell/shell_globals.h"
#include "schematic/shell/shell_windows.h"
#include "schematic/shell/wire_tools.h"
#include "schematic/simulation/database_part_selection.h"
#include "schematic/simulation/library_link_dialog.h"
#include "schematic/simulation/model_import.h"
#include "schematic/simulation/model_utilities.h"
#include "schematic/simulation/netlist_compiler.h"
#include "schematic/simulation/part_list_export.h"
#include "schematic/simulation/setup_dialogs.h"
#include "schematic/simulation/simulation_runs.h"
#include "schematic/simulation/touchstone_import.h"

void ToggleNodeNumbers(bool checked) {
  if (checked) {
    View().gNodeNumbersShown = 0;
  } else {
    View().gNodeNumbersShown = 1;
    Doc().gNodesDirty = 1;
  }
  InvalidateSheet();
}

namespace {

// The bias voltages and the bias currents share the node numbers they
// switched on: the numbers go off with the last of the two.
void ToggleBias(bool checked, std::int32_t* shown, const std::int32_t* other) {
  if (!checked) {
    *shown = 1;
    ResetBiasDisplay();
    if (View().gNodeNumbersShown == 0) {
      View().gNodeNumbersShown = 2;
      Doc().gNodesDirty = 1;
    }
  } else {
    *shown = 0;
    FreeBiasData();
    if (View().gNodeNumbersShown == 2 && !*other) View().gNodeNumbersShown = 0;
  }
  InvalidateSheet();
}

// "ask": the save question first; false when the user cancelled.
bool Ask(void* window) { return ConfirmSaveChanges(window) != -1; }

int TurnOn(const MenuState& menu, int id) { return menu.IsChecked(id) ? 0 : 1; }

}  // namespace

void ToggleBiasVoltages(bool checked) { ToggleBias(checked, &View().gBiasVoltagesShown, &View().gBiasCurrentsShown); }
void ToggleBiasCurrents(bool checked) { ToggleBias(checked, &View().gBiasCurrentsShown, &View().gBiasVoltagesShown); }

void SaveAndExit(void* window) {
  if (Doc().gHierarchyLevel != 0) ReturnToTopLevel();
  if (Doc().gHierarchySchematic) UpdateAutoHierarchySymbol(window);
  if (SaveSchematic(window) == 0) return;
  if (!Doc().gHierarchySchematic && CompileNetlist(1) == -1) return;
  DeleteSimulatorTempFiles();
  CurrentShellWindows().PostCloseMainWindow();
}

bool ConfirmClose(void* window) { return Ask(window); }

int DispatchCommand(void* w, int id, MenuState& menu) {
  switch (id) {
    // File
    case kCmdNew:
      if (!Ask(w)) break;
      NewSchematic();
      RestartAutoSaveTimer(w);
      break;
    case kCmdOpen:
      if (Ask(w)) OpenSchematicDialog(w);
      break;
    case kCmdSave: SaveSchematic(w); break;
    case kCmdSaveAs: SaveSchematicAsDialog(w); break;
    case kCmdSaveJpeg: SavePictureFile(w, 0, 0); break;
    case kCmdSavePng: SavePictureFile(w, 0, 1); break;
    case kCmdSaveGif: SavePictureFile(w, 0, 2); break;
    case kCmdSaveTiff: SavePictureFile(w, 0, 3); break;
    case kCmdSavePdf: SavePictureByConverter(w, 0, 1); break;
    case kCmdSaveBmp: SaveAsBitmapFile(w); break;
    case kCmdSaveWmf: SaveAsWindowsMetafile(w); break;
    case kCmdSaveEmf: SaveAsEnhancedMetafile(w); break;
    case kCmdSaveAsUserPart: SaveSchematicAsUserPart(w); break;
    case kCmdPrint: PrintSchematic(w); break;
    case kCmdPrinterSetup: PrinterSetupCommand(w); break;
    case kCmdExportNetlist: ExportNetlistAs(w); break;
    case kCmdFlatNetlist:
      CloseSubcktView();
      RunFlatNetlistUtility(w);
      break;
    case kCmdBillOfMaterials: ExportBillOfMaterials(w); break;
    case kCmdExportPartList: ExportPartList(w); break;
    case kCmdSaveAndExit: SaveAndExit(w); break;
    case kCmdQuit:
      if (Ask(w)) CurrentShellWindows().PostCloseMainWindow();
      break;
    case 115:
    case 116:
    case 117:
    case 118:
    case 119:
      if (!Ask(w)) break;
      OpenRecentFile(id);
      RestartAutoSaveTimer(w);
      break;

    // Edit
    case kCmdSelectObject:
    case kCmdSelectGroup:
    case kCmdSelectArea:
    case kCmdSelectSubckt:
    case kCmdSelectNodeNet:
    case kCmdSelectAll: SetSelectMode(w, TurnOn(menu, id), id); break;
    case kCmdClearSelection: ClearSelectionAndRedraw(); break;
    case kCmdUndo: UndoCommand(); break;
    case kCmdCut: CutSelection(w); break;
    case kCmdCopy: CopySelection(w); break;
    case kCmdPaste:
      if (PasteBufferHoldsAnything())
        PasteBufferCommand(w);
      else
        PasteFromClipboard(w);
      break;
    case kCmdPasteClipboard: PasteFromClipboard(w); break;
    case kCmdMove: MoveSelection(w); break;
    case kCmdMoveOnly: MoveSelectionOnly(w); break;
    case kCmdDelete: DeleteSelection(w); break;
    case kCmdRotate:
    case kCmdMirror:
    case kCmdFlip: RotateSelectedPart(id); break;
    case kCmdAttributes: EditAttributes(w); break;
    case kCmdDisable: DisableSelection(); break;
    case kCmdEnable: EnableSelection(); break;
    case kCmdEnableAll: EnableAll(); break;
    case kCmdFind: FindCommand(w); break;
    case kCmdTitleBlock: EditTitleBlockDialog(w); break;

    // View
    case kCmdZoomIn: ZoomIn(); break;
    case kCmdZoomOut: ZoomOut(); break;
    case kCmdZoom100: Zoom100(); break;
    case kCmdZoomAll: ZoomAll(); break;
    case kCmdZoomArea: StartAreaSelect(41); break;
    case kCmdFitPage: ZoomFitPage(); break;
    case kCmdRefresh:
      InvalidateSheet();
      CurrentShellWindows().FocusSheet();
      break;
    case kCmdNodeNumbers: ToggleNodeNumbers(menu.IsChecked(id)); break;
    case kCmdBiasVoltages: ToggleBiasVoltages(menu.IsChecked(id)); break;
    case kCmdBiasCurrents: ToggleBiasCurrents(menu.IsChecked(id)); break;

    // Insert
    case kCmdInsertPart:
    case kCmdInsertGround:
    case kCmdInsertPowerRail:
    case kCmdInsertIoPin:
    case kCmdInsertNodeLabelPin:
    case kCmdInsertAmmeter:
    case kCmdInsertLogicSymbol:
    case kCmdInsertBlock: StartInsertPart(w, TurnOn(menu, id), id); break;
    case kCmdInsertWire: StartInsertWire(w, TurnOn(menu, id)); break;
    case kCmdInsertJunction: StartInsertJunction(w, TurnOn(menu, id)); break;
    case kCmdLabelNode: StartLabelNode(w, TurnOn(menu, id)); break;
    case kCmdInsertText: StartInsertText(w, TurnOn(menu, id)); break;
    case kCmdInsertTextBox: StartInsertTextBox(w, TurnOn(menu, id)); break;
    case kCmdGraphicLine:
    case kCmdGraphicRectangle:
    case kCmdGraphicCircle: StartInsertGraphic(w, TurnOn(menu, id), id); break;

    // Project
    case kCmdPageNew:
    case kCmdPagePrevious:
    case kCmdPageNext:
    case kCmdPageFirst:
      CloseSubcktView();
      PageCommand(w, id);
      break;
    case kCmdPageOpen:
      CloseSubcktView();
      PageSelectDialog(w);
      break;
    case kCmdSubcktNew: NewSubcktCommand(w); break;
    case kCmdSubcktOpen: OpenSubcktDialog(w); break;
    case kCmdSubcktClose: CloseSubcktView(); break;
    case kCmdSubcktOptions: SubcktOptions(w); break;
    case kCmdSubcktSymbolNew:
    case kCmdSubcktSymbolEdit:
    case kCmdSubcktSymbolDelete:
    case kCmdSubcktSymbolAuto: SubcktSymbolCommand(w, menu, id); break;
    case kCmdSubcktSaveModel: SaveSubcktAsModel(w); break;
    case kCmdSubcktSaveUserPart: SaveSubcktAsUserPart(w); break;
    case kCmdHierarchyOpen:
    case kCmdHierarchyClose:
    case kCmdHierarchySaveAs:
    case kCmdHierarchyOptions:
    case kCmdHierarchySymbolNew:
    case kCmdHierarchySymbolEdit:
    case kCmdHierarchySymbolAuto:
    case kCmdHierarchyDown:
    case kCmdHierarchyUp:
    case kCmdHierarchyTop:
    case kCmdHierarchyPrevious:
    case kCmdHierarchyList: HierarchyCommand(w, menu, id); break;
    case kCmdModelLinks: EditLibraryLinksDialog(w); break;

    // Options
    case kCmdDrawingOptions: DrawingOptionsDialog(w); break;
    case kCmdNetlistOptions: NetlistOptionsDialog(w); break;
    case kCmdAutoJunction: Session().gAutoJunctionMode = TurnOn(menu, id); break;
    case kCmdAutoSaveOptions: AutoSaveOptionsDialog(w); break;
    case kCmdRubberBand: Session().gRubberBandMode = TurnOn(menu, id); break;
    case kCmdChooseFont: ChooseDrawingFont(w); break;
    case kCmdDefaultFont: DefaultFontCommand(); break;

    // Simulation
    case kCmdSimulationSetup: SimulationSetupDialog(w); break;
    case kCmdUserCommandsFile: OpenUserCommandsFile(w); break;
    case kCmdRunSimulation:
      CloseSubcktView();
      RunSimulation(w, 0);
      break;
    case kCmdRunMultiple:
      CloseSubcktView();
      RunMultipleSimulation(w);
      break;
    case kCmdEngineSuite:
    case kCmdEngineXspice:
    case kCmdEngineLtspice:
    case kCmdEngineOther:
      menu.Check(id, true);
      Session().gSimulatorOption = id - kCmdEngineSuite;
      SelectSimulatorProgram();
      ClearRunConfirmation();
      break;
    case kCmdViewCircuitFile:
      CloseSubcktView();
      ViewCircuitFile(w);
      break;
    case kCmdViewMapFile:
      CloseSubcktView();
      ViewCrossReferenceMap(w);
      break;
    case kCmdPlotData: ViewSimulationOutput(w); break;
    case kCmdBrowseOutput: BrowseSimulationOutput(w); break;

    // Tools
    case kCmdCopyDrawing:
    case kCmdCopyScreen: CopyDrawingToClipboard(w, id); break;
    case kCmdScreenJpeg: SavePictureFile(w, 1, 0); break;
    case kCmdScreenPng: SavePictureFile(w, 1, 1); break;
    case kCmdScreenPdf: SavePictureByConverter(w, 1, 1); break;
    case kCmdScreenBmp: SaveScreenCaptureBitmap(w); break;
    case kCmdModelDatabase: StartModelDatabaseProgram(w); break;
    case kCmdOpenModelFile: OpenModelLibraryInEditor(w); break;
    case kCmdImportModel: ImportModelAsUserPart(w); break;
    case kCmdEncryptModel: EncryptModelFileCommand(w); break;
    case kCmdNewUserPart: NewUserPartCommand(w); break;
    case kCmdEditUserPart: EditUserPartCommand(w); break;
    case kCmdImportSParameters: ImportSParameterFile(w); break;
    case kCmdSymbolUtilities: SymbolUtilitiesDialog(w); break;
    case kCmdOpenSymbolFile: OpenSymbolFileInEditor(w); break;
    case kCmdViewSymbolIndex: ShowSymbolIndexFile(w); break;
    case kCmdReloadSymbols: ReloadSchematicSymbols(); break;
    case kCmdRedoConnections:
      RedoConnections();
      InvalidateSheet();
      break;
    case kCmdRenumberParts:
      RenumberParts();
      InvalidateSheet();
      break;

    // Help
    case kCmdAbout:
    case kCmdHelpEditor:
    case kCmdHelpReference:
    case kCmdHelpGuide:
    case kCmdHelpSupport:
    case kCmdHelpExamples:
    case kCmdHelpPostProcessor:
    case kCmdHelpEmail: HelpCommand(w, id); break;

    default: return 0;
  }
  return 1;
}
