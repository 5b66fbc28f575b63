#include "schematic/shell/command_dispatch.h"

#include "schematic/model/document_lifecycle.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_symbols.h"
#include "schematic/shell/command_table.h"
#include "schematic/shell/edit_commands.h"
#include "schematic/shell/shell_services.h"
#include "schematic/shell/shell_windows.h"
#include "schematic/simulation/bias_display.h"
#include "schematic/simulation/netlist_compiler.h"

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

}  // namespace

void ToggleBiasVoltages(bool checked) { ToggleBias(checked, &View().gBiasVoltagesShown, &View().gBiasCurrentsShown); }
void ToggleBiasCurrents(bool checked) { ToggleBias(checked, &View().gBiasCurrentsShown, &View().gBiasVoltagesShown); }

void SaveAndExit(void* window) {
  if (Doc().gHierarchyLevel != 0) ReturnToTopLevel();
  if (Doc().gHierarchySchematic) UpdateAutoHierarchySymbol(window);
  if (SaveSchematic(window) == 0) return;
  if (!Doc().gHierarchySchematic &&
      CompileNetlist(Doc(), NetlistCompileInputsOf(Doc(), Session()), kCompileNoOutputCheck).code == -1)
    return;
  DeleteSimulatorTempFiles();
  CurrentShellWindows().PostCloseMainWindow();
}

bool ConfirmClose(void* window) { return ConfirmSaveChanges(window) != -1; }

int DispatchCommand(void* window, int id, MenuState& menu) {
  const CommandEntry* command = FindCommand(id);
  if (!command || !command->run) return 0;
  command->run({window, menu, id});
  return 1;
}
