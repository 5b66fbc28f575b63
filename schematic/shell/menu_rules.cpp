/*
 * Walks the command table and brings a menu's grey state, marks and texts into line with the
 * document. Both update functions share one loop and differ in how many commands it handles in
 * full. The rules are asked afresh on each run; what this code itself remembers between runs is
 * the engine last shown for Run Simulation, kept in the session.
 */
#include "schematic/shell/menu_rules.h"

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/undo.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/command_table.h"
#include "schematic/shell/edit_commands.h"
#include "schematic/shell/graphics_tools.h"
#include "schematic/shell/hierarchy_commands.h"
#include "schematic/shell/move_tools.h"
#include "schematic/shell/paste_buffer.h"
#include "schematic/shell/private_clipboard.h"
#include "schematic/simulation/simulation_runs.h"
#include <cstdio>

namespace {

void ApplyRules(MenuState& menu, bool editRulesOnly) {
  for (const qv::Command& c : Commands()) {
    if (!menu.Has(c.id)) continue;
    const bool built = CommandBuilt(c.id);
    // Comes before the edit-only test, so a command that is not built is greyed on the context
    // menu too.
    if (!built) menu.Enable(c.id, false);
    if (editRulesOnly && !RunsOnEveryMenu(c.id)) continue;
    if (built && c.enabled) {
      bool on = c.enabled();
      // For a command that RuleOnlyGreys names, a yes leaves the item as it was found; just a no
      // changes it.
      if (on && !RuleOnlyGreys(c.id)) menu.Enable(c.id, true);
      if (!on) menu.Enable(c.id, false);
    }
    // A level below the top is view only.
    if (HierarchyViewOnlyLocks(c.id)) menu.Enable(c.id, false);
    if (c.checked) menu.Check(c.id, c.checked());
    std::string text = CommandTextNow(c.id);
    if (!text.empty()) menu.SetText(c.id, text);
  }
}

}  // namespace

void UpdateSchematicMenus(MenuState& menu) { ApplyRules(menu, false); }

void UpdateEditMenuState(MenuState& menu) { ApplyRules(menu, true); }

void ShowCheckMarks(MenuState& menu) {
  for (const qv::Command& c : Commands())
    if (c.checked && menu.Has(c.id)) menu.Check(c.id, c.checked());
}

bool SomethingSelected(bool forMenus) {
  if (View().gSelectedCount > 0 || Doc().gSelectedPart || Doc().gSelectedWire || Doc().gSelectedJunction ||
      Doc().gSelectedLabel || Doc().gSelectedText || Doc().gSelectedGraphic)
    return true;
  return forMenus && View().gSelectMode == 2 && Doc().gCurrentCircuit != Doc().gSubcktListHead;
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

std::string UpdateRunMenuText() {
  // With batch mode off, engines 0, 2, 0, 0 on successive calls give no text, the LTspice text,
  // the plain text (the engine shown is still 2) and then no text again.
  if (Session().gSimulatorOption == 0 && Session().gLastRunEngineShown == 0) return std::string();
  Session().gLastRunEngineShown = Session().gSimulatorOption;
  return RunMenuText(Session().gSimulatorOption, Session().gLtspiceBatchMode != 0);
}
