/*
 * Builds two trees of command ids, one for the menu bar and one for the drawing window's context
 * menu, as nested lists of items, separators and submenus. Each tree is made on the first call of
 * its accessor and kept in a function-local static, so later calls return the same read-only
 * object. The context tree gets a second pass that sets the plain flag of its items. MenuTable
 * walks both trees to make its item records, so the order here decides which place a repeated
 * command is recorded under.
 */
#include "schematic/shell/menu_layout.h"

#include "schematic/shell/command_ids.h"
#include "schematic/shell/command_table.h"

namespace {

using qv::MenuItem;
using qv::MenuNode;
using qv::MenuSeparator;
using qv::Submenu;

// The schematic's picture files, offered under File and again under Tools.
std::vector<MenuNode> PictureItems() {
  // Built anew on each call, so the File and Tools submenus hold nodes of their own, while a
  // format added here shows up in both. The ids are the same in both places: MenuTable keeps one
  // entry for an id and takes the first it meets, so kCmdSavePng is recorded under File, popup 0,
  // and its place under Tools, popup 7, adds nothing.
  return {MenuItem(kCmdSaveJpeg), MenuItem(kCmdSavePng), MenuItem(kCmdSaveGif), MenuItem(kCmdSaveTiff),
          MenuItem(kCmdSavePdf),  MenuItem(kCmdSaveBmp), MenuItem(kCmdSaveWmf), MenuItem(kCmdSaveEmf)};
}

// The order of the outermost list matters beyond looks: MenuTable numbers the menus by position,
// from File 0 and Edit 1 to Tools 7 and Help 8. A menu put in between shifts the numbers after it,
// and with them the popup index that AppendToPopup takes. Each outermost entry has to be a
// submenu, because MenuTable reads only its children; a bare command placed there would get no
// record.
qv::MenuLayout MakeMainMenu() {
  // Where a command stands in two places, the one read first supplies its label in MenuTable.
  // kCmdHierarchySaveAs is met in the Schematic submenu before the place with the text "Save As
  // &Block...", so its record gets the first place's label. The same holds for kCmdImportModel,
  // met under Model Utilities before User Part. Swapping such a pair would change the recorded
  // text.
  return {
      Submenu("&File", {MenuItem(kCmdNew), MenuItem(kCmdOpen), MenuItem(kCmdSave), MenuItem(kCmdSaveAs),
                        Submenu("Save As P&icture", PictureItems()), MenuItem(kCmdSaveAsUserPart), MenuSeparator(),
                        MenuItem(kCmdPrint), MenuItem(kCmdPrinterSetup), MenuSeparator(),
                        Submenu("&Export As", {MenuItem(kCmdExportNetlist), MenuItem(kCmdFlatNetlist),
                                               MenuItem(kCmdBillOfMaterials), MenuItem(kCmdExportPartList)}),
                        MenuSeparator(), MenuItem(kCmdSaveAndExit), MenuItem(kCmdQuit)}),
      Submenu("&Edit", {Submenu("&Select Mode",
                                {MenuItem(kCmdSelectObject), MenuItem(kCmdSelectGroup), MenuItem(kCmdSelectArea),
                                 MenuItem(kCmdSelectSubckt), MenuItem(kCmdSelectNodeNet), MenuItem(kCmdSelectAll)}),
                        MenuItem(kCmdClearSelection),
                        MenuSeparator(),
                        MenuItem(kCmdUndo),
                        MenuSeparator(),
                        MenuItem(kCmdCut),
                        MenuItem(kCmdCopy),
                        MenuItem(kCmdPaste),
                        MenuItem(kCmdPasteClipboard),
                        MenuSeparator(),
                        MenuItem(kCmdMove),
                        MenuItem(kCmdMoveOnly),
                        MenuItem(kCmdDelete),
                        MenuSeparator(),
                        MenuItem(kCmdRotate),
                        MenuItem(kCmdMirror),
                        MenuItem(kCmdFlip),
                        MenuSeparator(),
                        MenuItem(kCmdAttributes),
                        MenuItem(kCmdDisable),
                        MenuItem(kCmdEnable),
                        MenuItem(kCmdEnableAll),
                        MenuSeparator(),
                        MenuItem(kCmdFind),
                        MenuItem(kCmdTitleBlock)}),
      Submenu("&View",
              {MenuItem(kCmdZoomIn), MenuItem(kCmdZoomOut), MenuItem(kCmdZoom100), MenuItem(kCmdZoomAll),
               MenuItem(kCmdZoomArea), MenuItem(kCmdFitPage), MenuSeparator(), MenuItem(kCmdRefresh), MenuSeparator(),
               MenuItem(kCmdNodeNumbers), MenuItem(kCmdBiasVoltages), MenuItem(kCmdBiasCurrents)}),
      Submenu("&Insert",
              {MenuItem(kCmdInsertPart), MenuSeparator(), MenuItem(kCmdInsertWire), MenuItem(kCmdInsertJunction),
               MenuSeparator(), MenuItem(kCmdInsertGround), MenuItem(kCmdInsertPowerRail), MenuItem(kCmdInsertIoPin),
               MenuSeparator(), MenuItem(kCmdLabelNode), MenuItem(kCmdInsertNodeLabelPin), MenuSeparator(),
               MenuItem(kCmdInsertText), MenuItem(kCmdInsertTextBox), MenuSeparator(), MenuItem(kCmdInsertAmmeter),
               Submenu("Graphics",
                       {MenuItem(kCmdGraphicLine), MenuItem(kCmdGraphicRectangle), MenuItem(kCmdGraphicCircle)})}),
      Submenu("&Project",
              {Submenu("&Page", {MenuItem(kCmdPageNew), MenuItem(kCmdPageOpen), MenuItem(kCmdPagePrevious),
                                 MenuItem(kCmdPageNext), MenuItem(kCmdPageFirst)}),
               Submenu("&Subcircuit",
                       {MenuItem(kCmdSubcktNew), MenuItem(kCmdSubcktOpen), MenuItem(kCmdSubcktClose),
                        MenuItem(kCmdSubcktOptions),
                        Submenu("&Symbol", {MenuItem(kCmdSubcktSymbolNew), MenuItem(kCmdSubcktSymbolEdit),
                                            MenuItem(kCmdSubcktSymbolDelete), MenuItem(kCmdSubcktSymbolAuto)}),
                        MenuItem(kCmdSubcktSaveModel), MenuItem(kCmdSubcktSaveUserPart)}),
               Submenu("&Hierarchy",
                       {Submenu("&Schematic", {MenuItem(kCmdHierarchyOpen), MenuItem(kCmdHierarchyClose),
                                               MenuItem(kCmdHierarchySaveAs), MenuItem(kCmdHierarchyOptions),
                                               Submenu("&Symbol", {MenuItem(kCmdHierarchySymbolNew),
                                                                   MenuItem(kCmdHierarchySymbolEdit),
                                                                   MenuItem(kCmdHierarchySymbolAuto)})}),
                        MenuItem(kCmdInsertBlock), MenuItem(kCmdHierarchySaveAs, "Save As &Block...", false),
                        MenuSeparator(), MenuItem(kCmdHierarchyDown), MenuItem(kCmdHierarchyUp),
                        MenuItem(kCmdHierarchyTop), MenuItem(kCmdHierarchyPrevious), MenuItem(kCmdHierarchyList)}),
               MenuSeparator(), MenuItem(kCmdModelLinks)}),
      Submenu("&Options", {MenuItem(kCmdDrawingOptions), MenuItem(kCmdNetlistOptions), MenuItem(kCmdAutoJunction),
                           MenuItem(kCmdAutoSaveOptions), MenuItem(kCmdRubberBand), MenuSeparator(),
                           MenuItem(kCmdChooseFont), MenuItem(kCmdDefaultFont)}),
      Submenu("&Simulation",
              {MenuItem(kCmdSimulationSetup), MenuItem(kCmdUserCommandsFile), MenuSeparator(),
               MenuItem(kCmdRunSimulation), MenuItem(kCmdRunMultiple),
               Submenu("Simulator &Engine Option", {MenuItem(kCmdEngineSuite), MenuItem(kCmdEngineXspice),
                                                    MenuItem(kCmdEngineLtspice), MenuItem(kCmdEngineOther)}),
               MenuSeparator(), MenuItem(kCmdViewCircuitFile), MenuItem(kCmdViewMapFile), MenuSeparator(),
               MenuItem(kCmdPlotData), MenuItem(kCmdBrowseOutput)}),
      Submenu("&Tools", {Submenu("&Copy to Clipboard", {MenuItem(kCmdCopyDrawing), MenuItem(kCmdCopyScreen)}),
                         Submenu("&Save to Picture File",
                                 {Submenu("&Schematic", PictureItems()),
                                  Submenu("Screen &Capture", {MenuItem(kCmdScreenJpeg), MenuItem(kCmdScreenPng),
                                                              MenuItem(kCmdScreenPdf), MenuItem(kCmdScreenBmp)})}),
                         MenuSeparator(), MenuItem(kCmdModelDatabase),
                         Submenu("&Model Utilities",
                                 {MenuItem(kCmdOpenModelFile), MenuItem(kCmdImportModel), MenuItem(kCmdEncryptModel)}),
                         Submenu("User &Part", {MenuItem(kCmdNewUserPart), MenuItem(kCmdEditUserPart),
                                                MenuItem(kCmdImportModel, "Import &Model...", false)}),
                         MenuItem(kCmdImportSParameters), MenuSeparator(), MenuItem(kCmdSymbolUtilities),
                         Submenu("Symbol &File", {MenuItem(kCmdOpenSymbolFile), MenuItem(kCmdViewSymbolIndex)}),
                         MenuItem(kCmdReloadSymbols), MenuSeparator(), MenuItem(kCmdRedoConnections),
                         MenuItem(kCmdRenumberParts)}),
      Submenu("&Help", {MenuItem(kCmdHelpEditor), MenuItem(kCmdHelpGuide), MenuItem(kCmdHelpReference),
                        MenuItem(kCmdHelpPostProcessor), MenuItem(kCmdHelpExamples), MenuSeparator(),
                        MenuItem(kCmdHelpSupport), MenuItem(kCmdHelpEmail), MenuSeparator(), MenuItem(kCmdAbout)}),
  };
}

// The context menu names its items more shortly than the menu bar, shows
// no keys but the Insert key, and marks only the select modes.
std::vector<MenuNode> MakeContextMenu() {
  // The ids are those of the menu bar, so one command table serves both menus. Unlike the menu
  // bar, the outermost list mixes bare items with submenus, and MenuTable takes the whole list
  // under popup 0 instead of numbering its entries. UpdateEditMenuState sets no text for a command
  // that RunsOnEveryMenu turns down, so the short text given here stays on such an item.
  return {
      MenuItem(kCmdClearSelection, "&Clear Selection", false),
      Submenu("&Select Mode",
              {MenuItem(kCmdSelectObject, "&Object", false), MenuItem(kCmdSelectGroup, "&Group", false),
               MenuItem(kCmdSelectArea, "&Area", false), MenuItem(kCmdSelectSubckt, "&Subcircuit", false),
               MenuItem(kCmdSelectNodeNet, "&Node Net", false), MenuItem(kCmdSelectAll, "A&ll", false)}),
      Submenu("&Edit", {MenuItem(kCmdUndo, "&Undo", false), MenuSeparator(), MenuItem(kCmdCut, "Cu&t", false),
                        MenuItem(kCmdCopy, "&Copy", false), MenuItem(kCmdPaste, "&Paste", false),
                        MenuItem(kCmdMove, "&Move", false), MenuItem(kCmdMoveOnly, "Move &Only", false),
                        MenuItem(kCmdDelete, "&Delete", false), MenuSeparator(),
                        MenuItem(kCmdAttributes, "&Attributes", false)}),
      MenuSeparator(),
      Submenu(
          "&Insert",
          {MenuItem(kCmdInsertPart, "&Part...", true), MenuSeparator(), MenuItem(kCmdInsertGround, "&Ground", false),
           MenuItem(kCmdInsertPowerRail, "Power &Rails...", false), MenuItem(kCmdInsertIoPin, "&I/O pin...", false),
           MenuSeparator(), MenuItem(kCmdInsertWire, "&Wire", false), MenuItem(kCmdInsertJunction, "&Junction", false),
           MenuItem(kCmdLabelNode, "&Label Node...", false), MenuSeparator(),
           MenuItem(kCmdInsertText, "&Text...", false)}),
      MenuSeparator(),
      MenuItem(kCmdSimulationSetup, "Simulation Set&up...", false),
      MenuItem(kCmdRunSimulation, "&Run Simulation", false),
      MenuItem(kCmdBrowseOutput, "&Browse Output File (.out)", false),
      MenuSeparator(),
      MenuItem(kCmdBiasVoltages, "Bias &Voltages/Currents", false),
  };
}

// The context menu marks only the items its rules run on (the select
// modes): its other check commands are plain items there.
void MarkPlainItems(std::vector<MenuNode>& places) {
  // The nodes are changed in place; with a loop variable taken by value the flags would be lost.
  for (MenuNode& place : places) {
    // The pass goes down into the children, as the select modes sit one level below the top. The
    // submenu's own flag is left as it is, and so are separators, which match neither test.
    if (place.kind == MenuNode::kSubmenu) MarkPlainItems(place.children);
    // When ApplyRules updates the context menu it skips a command's check rule by the same
    // RunsOnEveryMenu test, so flag and rules agree: an item whose mark would not be refreshed
    // there is a plain one. A change to the test here needs the same change there.
    if (place.kind == MenuNode::kItem) place.plain = !RunsOnEveryMenu(place.id);
  }
}

std::vector<MenuNode> MakeMarkedContextMenu() {
  std::vector<MenuNode> places = MakeContextMenu();
  // Has to run before the list is handed out, since ContextMenuPlaces keeps the result as const.
  MarkPlainItems(places);
  return places;
}

}  // namespace

const qv::MenuLayout& MainMenuLayout() {
  // Made on the first call, not at program start, and just once even if several threads ask
  // together. The object lives until the program ends, so callers may keep the reference.
  static const qv::MenuLayout layout = MakeMainMenu();
  return layout;
}

const std::vector<qv::MenuNode>& ContextMenuPlaces() {
  // The plain flags are fixed with the list at the first call; a later change in what
  // RunsOnEveryMenu answers would not reach them.
  static const std::vector<qv::MenuNode> places = MakeMarkedContextMenu();
  return places;
}
