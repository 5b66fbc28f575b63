// The rules that keep the menu items enabled and marked to match the
// document and the editing state; run whenever a menu opens.
#pragma once

#include <string>

#include "schematic/shell/menu_state.h"

// Whether anything is selected: the selected-object count, a single selected
// object, or (for the menus) an open subcircuit chosen in the Subcircuit
// select mode.
bool SomethingSelected(bool forMenus);
// The main menu (WM_INITMENU).
void UpdateSchematicMenus(MenuState& menu);
// The Edit items, for the main menu and the context menu.
void UpdateEditMenuState(MenuState& menu);
// Move and Move Only are grayed while a part is placed or moved.
void EnableMoveMenuItems(MenuState& menu);
// The Run Simulation item's text follows the engine (and the LTspice batch
// mode) once another engine than the suite's was chosen.
void UpdateRunMenuText(MenuState& menu);
// The text UpdateRunMenuText gives item 204 for an engine.
std::string RunMenuText(int engine, bool ltspiceBatch);
