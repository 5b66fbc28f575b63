// The rules that keep the menu items enabled and marked to match the
// document and the editing state, run whenever a menu opens: each command's
// rules are in the command table; these walk it.
#pragma once

#include <string>

#include "schematic/shell/menu_state.h"

// The menu bar: every command's rules.
void UpdateSchematicMenus(MenuState& menu);
// The Edit rules alone, for the context menu (and the menu bar). The
// context menu takes no other rule, so its set-up, run and browse items
// stay available whatever the menu bar shows.
void UpdateEditMenuState(MenuState& menu);
// The check and radio marks alone, from their rules: after a command, since
// the toolkit flips the item it runs from before the command sees it.
void ShowCheckMarks(MenuState& menu);

// Whether anything is selected: the selected-object count, a single selected
// object, or (for the menus) an open subcircuit chosen in the Subcircuit
// select mode.
bool SomethingSelected(bool forMenus);
// The Run Simulation item's text for an engine (0 the suite's, 1 XSPICE, 2
// LTspice, 3 another) and the LTspice batch mode.
std::string RunMenuText(int engine, bool ltspiceBatch);
// The Run Simulation item's text now, or "" to keep the text it has: it
// follows the engine (and the LTspice batch mode) once another engine than
// the suite's was chosen, and remembers the engine it shows.
std::string UpdateRunMenuText();
