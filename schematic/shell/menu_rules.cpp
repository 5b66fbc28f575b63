#include "schematic/shell/menu_rules.h"

#include <cstdio>

#include "schematic/drawing/symbols_globals.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/model_globals.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/undo.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/edit_commands.h"
#include "schematic/shell/graphics_tools.h"
#include "schematic/shell/move_tools.h"
#include "schematic/shell/paste_buffer.h"
#include "schematic/shell/private_clipboard.h"
#include "schematic/shell/shell_globals.h"
#include "schematic/simulation/simulation_runs.h"

namespace {

bool TopLevelCurrent() { return Doc().gCurrentCircuit == Doc().gSubcktListHead; }

void EnableAll(MenuState& menu, std::initializer_list<int> ids, bool on) {
  for (int id : ids) menu.Enable(id, on);
}

}  // namespace

bool SomethingSelected(bool forMenus) {
  if (View().gSelectedCount > 0 || Doc().gSelectedPart || Doc().gSelectedWire || Doc().gSelectedJunction || Doc().gSelectedLabel ||
      Doc().gSelectedText || Doc().gSelectedGraphic)
    return true;
  return forMenus && View().gSelectMode == 2 && !TopLevelCurrent();
}

void UpdateEditMenuState(MenuState& menu) {
  if (Doc().gSubcktCount <= 1) menu.Enable(kCmdSelectSubckt, false);
  bool selected = SomethingSelected(true);
  EnableAll(menu, {kCmdClearSelection, kCmdCut, kCmdCopy, kCmdMove, kCmdMoveOnly, kCmdDelete, kCmdDisable},
            selected);
  menu.Enable(kCmdEnable, View().gDisabledCount > 0 && selected);
  menu.Enable(kCmdEnableAll, View().gDisabledCount > 0);
  bool privateFormat = PrivateClipboardAvailable() != 0;
  menu.Enable(kCmdPasteClipboard, privateFormat);
  menu.Enable(kCmdPaste, PasteBufferHoldsAnything() || privateFormat);
  menu.Enable(kCmdAttributes, Doc().gSelectedPart || Doc().gSelectedLabel || Doc().gSelectedText);
  EnableMoveMenuItems(menu);
  const int modeIds[] = {kCmdSelectObject, kCmdSelectGroup, kCmdSelectSubckt,
                         kCmdSelectArea,   kCmdSelectAll,   kCmdSelectNodeNet};
  for (int mode = 0; mode < 6; ++mode) menu.Check(modeIds[mode], View().gSelectMode == mode);
  EnableUndoMenuItem([&menu](int id, bool on) { menu.Enable(id, on); });
  menu.Check(kCmdBiasVoltages, View().gBiasVoltagesShown != 0);
  menu.Check(kCmdBiasCurrents, View().gBiasCurrentsShown != 0);
}

void EnableMoveMenuItems(MenuState& menu) {
  if (View().gPartGhostState == 0) return;
  menu.Enable(kCmdMove, false);
  menu.Enable(kCmdMoveOnly, false);
}

std::string RunMenuText(int engine, bool ltspiceBatch) {
  if (ltspiceBatch) return "RUN &Simulation (LTspice batch)\tF10";
  switch (engine) {
    case 1: return "Run &Simulation (XSPICE)\tF9";
    case 2: return "Run &Simulation (LTspice)\tF9";
    case 3: return "Run &Simulation (other simulator)\tF10";
    default: return "Run &Simulation\tF9 (Alt+S)";
  }
}

void UpdateRunMenuText(MenuState& menu) {
  if (Session().gSimulatorOption == 0 && Session().gLastRunEngineShown == 0) return;
  menu.SetText(kCmdRunSimulation, RunMenuText(Session().gSimulatorOption, Session().gLtspiceBatchMode != 0));
  Session().gLastRunEngineShown = Session().gSimulatorOption;
}

void UpdateSchematicMenus(MenuState& menu) {
  UpdateHierarchyFileMenu(menu, 1);
  EnableAll(menu,
            {kCmdSave, kCmdSaveAs, kCmdPrint, kCmdExportNetlist, kCmdExportPartList, kCmdBillOfMaterials,
             kCmdCopyDrawing, kCmdSaveEmf, kCmdSaveWmf, kCmdSaveBmp, kCmdSavePng, kCmdSaveJpeg, kCmdSavePdf,
             kCmdSaveAsUserPart},
            View().gPaintEnabled != 0);
  menu.Enable(kCmdFlatNetlist, false);
  EnablePageMenuItems([&menu](int id, bool on) { menu.Enable(id, on); });
  UpdateEditMenuState(menu);
  EnableAll(menu, {kCmdRotate, kCmdMirror, kCmdFlip}, Doc().gSelectedPart != nullptr);

  bool top = TopLevelCurrent();
  menu.Enable(kCmdSubcktOpen, Doc().gSubcktCount > 1 && top);
  menu.Enable(kCmdSubcktNew, top);
  menu.Enable(kCmdSubcktSaveModel, !top);
  menu.Enable(kCmdSubcktSaveUserPart, !top);
  bool open = !top && Doc().gSubcktOpen;
  EnableAll(menu, {kCmdSubcktClose, kCmdSubcktOptions, kCmdSubcktSymbolEdit, kCmdSubcktSymbolAuto,
                   kCmdSubcktSymbolDelete},
            open);
  menu.Check(kCmdSubcktSymbolAuto, open && Doc().gCurrentCircuit && Doc().gCurrentCircuit->autoSymbol != 0);

  menu.Check(kCmdNodeNumbers, View().gNodeNumbersShown != 0);
  menu.Enable(kCmdReloadSymbols, Doc().gPartCount > 0);
  menu.Enable(kCmdRedoConnections, Doc().gWireCount > 0);
  menu.Enable(kCmdEngineXspice, Session().gXspiceAvailable != 0);
  menu.Enable(kCmdEngineLtspice, Session().gLtspiceAvailable != 0);
  menu.Enable(kCmdEngineOther, Session().gSimulationCommand[0] != '\0');
  menu.Enable(kCmdViewMapFile, true);
  menu.Check(kCmdAutoJunction, Session().gAutoJunctionMode != 0);
  menu.Check(kCmdRubberBand, Session().gRubberBandMode != 0);
  menu.Check(kCmdDefaultFont, View().gFontState.userFont == 0);
  for (int id = kCmdEngineSuite; id <= kCmdEngineOther; ++id) menu.Check(id, id == kCmdEngineSuite + Session().gSimulatorOption);

  UpdateRunMenuText(menu);
  UpdateHierarchyMenu(menu);
  bool hierarchyShown = Doc().gTopHierarchySchematic || Doc().gHierarchyFileShown;
  EnableAll(menu, {kCmdSimulationSetup, kCmdRunSimulation, kCmdPlotData, kCmdBrowseOutput, kCmdBiasVoltages,
                   kCmdBiasCurrents},
            !hierarchyShown);
  UpdateHierarchyFileMenu(menu, 0);
  if (Session().gParallelRunCount < 0) {
    menu.Enable(kCmdRunMultiple, false);
  } else {
    menu.Enable(kCmdRunMultiple, true);
    char text[80];
    std::snprintf(text, sizeof text, "Run Multiple/Parallel Simulation (#%d)\tCtrl+F9", Session().gParallelRunCount + 2);
    menu.SetText(kCmdRunMultiple, text);
  }
}
