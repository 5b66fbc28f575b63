// Where the commands of the command table sit in the main window's menus:
// the order, the separators and the submenus of the menu bar and of the
// drawing window's context menu, in the suite's menu layout
// (common/command_table.h). Texts and kinds come from the table; only a
// command's second place and the context menu's shorter items carry texts
// of their own.
#pragma once

#include <vector>

#include "common/command_table.h"

// The menu bar: nine menus, File to Help.
const qv::MenuLayout& MainMenuLayout();
// The places of the drawing window's context menu. Its items show no key
// unless they say so, and only the commands whose rules run on every menu
// (the select modes) carry a mark there.
const std::vector<qv::MenuNode>& ContextMenuPlaces();
