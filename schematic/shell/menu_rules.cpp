#include "schematic/shell/menu_rules.h"

#include <cstdio>

#include "schematic/model/hierarchy.h"
#include "schematic/model/model_globals.h"
#include "schematic/model/pages.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/undo.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/graphics_tools.h"
#include "schematic/shell/edit_commands.h"
#include "schematic/shell/move_tools.h"
#include "schematic/shell/paste_buffer.h"
#include "schematic/shell/private_clipboard.h"
#include "schematic/shell/shell_globals.h"
#include "schematic/simulation/bias_display.h"
#include "schematic/simulation/simulation_runs.h"
#include "schematic/symbols/symbols_globals.h"

namespace {

bool TopLevelCurrent() { return gCurrentCircuit == gSubcktListHead; }

void EnableAll(MenuState& menu, std::initializer_list<int> ids, bool on) {
  for (int id : ids) menu.Enable(id, on);
}

}  // namespace

bool SomethingSelected(bool forMenus) {
  if (gSelectedCount > 0 || gSelectedPart || gSelectedWire || gSelectedJunction || gSelectedLabel ||
      gSelectedText || gSelectedGraphic)
    return true;
  return forMenus && gSelectMode == 2 && !TopLevelCurrent();
}

void UpdateEditMenuState(MenuState& menu) {
  if (gSubcktCount <= 1) menu.Enable(kCmdSelectSubckt, false);
  bool selected = SomethingSelected(true);
  EnableAll(menu, {kCmdClearSelection, kCmdCut, kCmdCopy, kCmdMove, kCmdMoveOnly, kCmdDelete, kCmdDisable},
            selected);
  menu.Enable(kCmdEnable, gDisabledCount > 0 && selected);
  menu.Enable(kCmdEnableAll, gDisabledCount > 0);
  bool privateFormat = PrivateClipboardAvailable() != 0;
  menu.Enable(kCmdPasteClipboard, privateFormat);
  menu.Enable(kCmdPaste, PasteBufferHoldsAnything() || privateFormat);
  menu.Enable(kCmdAttributes, gSelectedPart || gSelectedLabel || gSelectedText);
  EnableMoveMenuItems(menu);
  const int modeIds[] = {kCmdSelectObject, kCmdSelectGroup, kCmdSelectSubckt,
                         kCmdSelectArea,   kCmdSelectAll,   kCmdSelectNodeNet};
  for (int mode = 0; mode < 6; ++mode) menu.Check(modeIds[mode], gSelectMode == mode);
  EnableUndoMenuItem([&menu](int id, bool on) { menu.Enable(id, on); });
  menu.Check(kCmdBiasVoltages, gBiasVoltagesShown != 0);
  menu.Check(kCmdBiasCurrents, gBiasCurrentsShown != 0);
}

void EnableMoveMenuItems(MenuState& menu) {
  if (gPartGhostState == 0) return;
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
  if (gSimulatorOption == 0 && gLastRunEngineShown == 0) return;
  menu.SetText(kCmdRunSimulation, RunMenuText(gSimulatorOption, gLtspiceBatchMode != 0));
  gLastRunEngineShown = gSimulatorOption;
}

void UpdateSchematicMenus(MenuState& menu) {
  UpdateHierarchyFileMenu(menu, 1);
  EnableAll(menu,
            {kCmdSave, kCmdSaveAs, kCmdPrint, kCmdExportNetlist, kCmdExportPartList, kCmdBillOfMaterials,
             kCmdCopyDrawing, kCmdSaveEmf, kCmdSaveWmf, kCmdSaveBmp, kCmdSavePng, kCmdSaveJpeg, kCmdSavePdf,
             kCmdSaveAsUserPart},
            gPaintEnabled != 0);
  menu.Enable(kCmdFlatNetlist, false);
  EnablePageMenuItems([&menu](int id, bool on) { menu.Enable(id, on); });
  UpdateEditMenuState(menu);
  EnableAll(menu, {kCmdRotate, kCmdMirror, kCmdFlip}, gSelectedPart != nullptr);

  bool top = TopLevelCurrent();
  menu.Enable(kCmdSubcktOpen, gSubcktCount > 1 && top);
  menu.Enable(kCmdSubcktNew, top);
  menu.Enable(kCmdSubcktSaveModel, !top);
  menu.Enable(kCmdSubcktSaveUserPart, !top);
  bool open = !top && gSubcktOpen;
  EnableAll(menu, {kCmdSubcktClose, kCmdSubcktOptions, kCmdSubcktSymbolEdit, kCmdSubcktSymbolAuto,
                   kCmdSubcktSymbolDelete},
            open);
  menu.Check(kCmdSubcktSymbolAuto, open && gCurrentCircuit && gCurrentCircuit->autoSymbol != 0);

  menu.Check(kCmdNodeNumbers, gNodeNumbersShown != 0);
  menu.Enable(kCmdReloadSymbols, gPartCount > 0);
  menu.Enable(kCmdRedoConnections, gWireCount > 0);
  menu.Enable(kCmdEngineXspice, gXspiceAvailable != 0);
  menu.Enable(kCmdEngineLtspice, gLtspiceAvailable != 0);
  menu.Enable(kCmdEngineOther, gSimulationCommand[0] != '\0');
  menu.Enable(kCmdViewMapFile, true);
  menu.Check(kCmdAutoJunction, gAutoJunctionMode != 0);
  menu.Check(kCmdRubberBand, gRubberBandMode != 0);
  menu.Check(kCmdDefaultFont, gFontState.userFont == 0);
  for (int id = kCmdEngineSuite; id <= kCmdEngineOther; ++id) menu.Check(id, id == kCmdEngineSuite + gSimulatorOption);

  UpdateRunMenuText(menu);
  UpdateHierarchyMenu(menu);
  bool hierarchyShown = gTopHierarchySchematic || gHierarchyFileShown;
  EnableAll(menu, {kCmdSimulationSetup, kCmdRunSimulation, kCmdPlotData, kCmdBrowseOutput, kCmdBiasVoltages,
                   kCmdBiasCurrents},
            !hierarchyShown);
  UpdateHierarchyFileMenu(menu, 0);
  if (gParallelRunCount < 0) {
    menu.Enable(kCmdRunMultiple, false);
  } else {
    menu.Enable(kCmdRunMultiple, true);
    char text[80];
    std::snprintf(text, sizeof text, "Run Multiple/Parallel Simulation (#%d)\tCtrl+F9", gParallelRunCount + 2);
    menu.SetText(kCmdRunMultiple, text);
  }
}
