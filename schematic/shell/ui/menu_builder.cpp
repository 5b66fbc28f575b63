/*
 * Builds the wx menus from the command table and the menu layouts, and makes item labels without
 * shortcuts that do not apply.
 */
#include "schematic/shell/ui/menu_builder.h"

#include <wx/menu.h>

#include "common/ui/wx_command_router.h"
#include "schematic/shell/command_table.h"
#include "schematic/shell/menu_layout.h"

wxString WxMenuLabel(int id, const char* text) {
  const wxString label = qv::ToolkitMenuLabel(text ? text : "");
  // "Copy\tCtrl+C" is cut to "Copy" when ShowsShortcut(id) is false.
  const int tab = label.Find('\t');
  if (tab == wxNOT_FOUND || ShowsShortcut(id)) return label;
  return label.Left(static_cast<size_t>(tab));
}

wxMenuBar* BuildMainMenuBar() { return qv::BuildMenuBar(SchematicCommands(), MainMenuLayout()); }

wxMenu* BuildContextMenu() { return qv::BuildMenu(SchematicCommands(), ContextMenuPlaces()); }
