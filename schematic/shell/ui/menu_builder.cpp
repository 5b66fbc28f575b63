#include "schematic/shell/ui/menu_builder.h"

#include <wx/menu.h>

#include <vector>

#include "schematic/shell/command_table.h"
#include "schematic/shell/menu_layout.h"

namespace {

// Shortcut spellings of the menu texts the toolkit would not read.
wxString ToolkitShortcut(wxString keys) {
  keys.Replace("Alt-", "Alt+");
  keys.Replace("PageDn", "PgDn");
  keys.Replace("PageUp", "PgUp");
  keys.Replace("Backspace", "Back");
  if (keys == "Ins") keys = "Insert";
  if (keys == "F9 (Alt+S)") keys = "F9";
  return keys;
}

void AppendItem(wxMenu* menu, const qv::MenuNode& place, bool contextMenu) {
  const qv::Command* command = FindCommand(place.id);
  if (!command) return;
  // The context menu marks only the items its rules run on (the select
  // modes): its other check commands are plain items there.
  const MenuItemKind kind = contextMenu && !RunsOnEveryMenu(place.id) ? MenuItemKind::Item : command->kind;
  wxString label = WxMenuLabel(place.id, SchematicCommands().MenuLabel(place).c_str());
  switch (kind) {
    case MenuItemKind::Check: menu->AppendCheckItem(place.id, label); break;
    case MenuItemKind::Radio: menu->AppendRadioItem(place.id, label); break;
    default: menu->Append(place.id, label); break;
  }
}

void Fill(wxMenu* menu, const std::vector<qv::MenuNode>& places, bool contextMenu) {
  for (const qv::MenuNode& place : places) {
    switch (place.kind) {
      case qv::MenuNode::kSeparator: menu->AppendSeparator(); break;
      case qv::MenuNode::kSubmenu: {
        auto* sub = new wxMenu;
        Fill(sub, place.children, contextMenu);
        menu->AppendSubMenu(sub, wxString::FromUTF8(place.text));
        break;
      }
      case qv::MenuNode::kItem: AppendItem(menu, place, contextMenu); break;
    }
  }
}

}  // namespace

wxString WxMenuLabel(int id, const char* text) {
  wxString label = wxString::FromUTF8(text ? text : "");
  int tab = label.Find('\t');
  if (tab == wxNOT_FOUND) return label;
  wxString name = label.Left(static_cast<size_t>(tab));
  wxString keys = label.Mid(static_cast<size_t>(tab) + 1);
  if (!ShowsShortcut(id)) return name;
  return name + "\t" + ToolkitShortcut(keys);
}

wxMenuBar* BuildMainMenuBar() {
  auto* bar = new wxMenuBar;
  for (const qv::MenuNode& place : MainMenuLayout()) {
    auto* menu = new wxMenu;
    Fill(menu, place.children, false);
    bar->Append(menu, wxString::FromUTF8(place.text));
  }
  return bar;
}

wxMenu* BuildContextMenu() {
  auto* menu = new wxMenu;
  Fill(menu, ContextMenuPlaces(), true);
  return menu;
}
