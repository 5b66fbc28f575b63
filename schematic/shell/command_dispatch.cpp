/*
 * Looks a command id up in the command table and runs its handler, then sets the menu's check
 * marks again from the program's state. The handlers kept here switch the node numbers and the two
 * bias displays, and lead the ways out of the program, where each step may stop the ones after it.
 * The two bias displays share one node number setting, which they borrow and give back.
 */
#include "schematic/shell/command_dispatch.h"

#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/sheet_drawing.h"
#include "schematic/drawing/symbol_file_commands.h"
#include "schematic/shell/user_part_dialogs.h"
#include "schematic/drawing/zoom.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/page_dialog.h"
#include "schematic/model/pages.h"
#include "schematic/model/recent_files.h"
#include "schematic/model/reference_numbering.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/shell/subckt_dialogs.h"
#include "schematic/shell/hierarchy_commands.h"
#include "schematic/simulation/subckt_export.h"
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
#include "schematic/shell/command_table.h"
#include "schematic/shell/menu_rules.h"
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
#include "schematic/shell/shell_windows.h"
#include "schematic/shell/wire_tools.h"
#include "schematic/simulation/database_part_selection.h"
#include "schematic/shell/library_link_dialog.h"
#include "schematic/simulation/model_import.h"
#include "schematic/simulation/model_utilities.h"
#include "schematic/simulation/netlist_compiler.h"
#include "schematic/simulation/part_list_export.h"
#include "schematic/simulation/simulation_runs.h"
#include "schematic/simulation/touchstone_import.h"
#include "schematic/simulation/simulation_watch.h"

// The setting has three values: 0 is off, 1 is on by this command, 2 is on for a bias display.
// Turning off writes 0 over either of the others.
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
    // Only numbers that are off are borrowed, marked 2; a 1 set by ToggleNodeNumbers stays 1 and
    // outlives the bias display.
    if (View().gNodeNumbersShown == 0) {
      View().gNodeNumbersShown = 2;
      Doc().gNodesDirty = 1;
    }
  } else {
    *shown = 0;
    FreeBiasData();
    // With voltages and then currents switched on the setting is 2; voltages off keeps it, as
    // currents are still shown; currents off makes it 0.
    if (View().gNodeNumbersShown == 2 && !*other) View().gNodeNumbersShown = 0;
  }
  InvalidateSheet();
}

}  // namespace

void ToggleBiasVoltages(bool checked) { ToggleBias(checked, &View().gBiasVoltagesShown, &View().gBiasCurrentsShown); }
void ToggleBiasCurrents(bool checked) { ToggleBias(checked, &View().gBiasCurrentsShown, &View().gBiasVoltagesShown); }

// The level comes first, so that the save is made from the top level. The exit ends early when the
// user keeps a running simulation, when the save returns 0 or when the compile gives -1; a
// hierarchy schematic skips the compile and closes after its save.
void SaveAndExit(void* window) {
  if (!ConfirmEndWithSimulationRunning()) return;
  if (Doc().gHierarchyLevel != 0) ReturnToTopLevel();
  if (Doc().gHierarchySchematic) UpdateAutoHierarchySymbol(window);
  if (SaveSchematic(window) == 0) return;
  if (!Doc().gHierarchySchematic &&
      CompileNetlist(Doc(), NetlistCompileInputsOf(Doc(), Session()), kCompileNoOutputCheck).code == -1)
    return;
  DeleteSimulatorTempFiles();
  CurrentShellWindows().PostCloseMainWindow();
}

bool ConfirmClose(void* window) { return ConfirmEndWithSimulationRunning() && ConfirmSaveChanges(window) != -1; }

int DispatchCommand(SchematicCommandHost* window, int id, MenuState& menu) {
  const qv::Command* command = FindCommand(id);
  if (!command || !command->run) return 0;
  // A key or button of a command still to come does what its greyed item
  // does: nothing.
  if (!CommandBuilt(id)) return 1;
  // The keys of editing commands do nothing on a view-only level.
  if (HierarchyViewOnlyLocks(id)) return 1;
  // The check rule is asked before the handler changes the state it reads; a command without one
  // gets false.
  command->run({window, id, command->checked && command->checked()});
  // The toolkit flips a check item as it is clicked, and a command may end
  // other tools or change its mind: every mark shows the program again.
  ShowCheckMarks(menu);
  return 1;
}
