#include "schematic/shell/ui/menu_builder.h"

#include <wx/menu.h>

#include <span>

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

void AppendRow(wxMenu* menu, const MenuRow& row) {
  const qv::Command* command = FindCommand(row.id);
  if (!command) return;
  MenuItemKind kind = row.kind == MenuRowKind::Check  ? MenuItemKind::Check
                      : row.kind == MenuRowKind::Item ? MenuItemKind::Item
                                                      : command->kind;
  wxString label = WxMenuLabel(row.id, row.text ? row.text : SchematicCommands().MenuLabel(row.id).c_str());
  switch (kind) {
    case MenuItemKind::Check: menu->AppendCheckItem(row.id, label); break;
    case MenuItemKind::Radio: menu->AppendRadioItem(row.id, label); break;
    default: menu->Append(row.id, label); break;
  }
}

// Fills menu with the rows from position i to the End that closes it.
std::size_t Fill(wxMenu* menu, std::span<const MenuRow> rows, std::size_t i) {
  while (i < rows.size()) {
    const MenuRow& row = rows[i++];
    switch (row.kind) {
      case MenuRowKind::End: return i;
      case MenuRowKind::Separator: menu->AppendSeparator(); break;
      case MenuRowKind::Popup: {
        auto* sub = new wxMenu;
        i = Fill(sub, rows, i);
        menu->AppendSubMenu(sub, wxString::FromUTF8(row.text));
        break;
      }
      default: AppendRow(menu, row); break;
    }
  }
  return i;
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
  std::span<const MenuRow> rows = MainMenuRows();
  std::size_t i = 0;
  while (i < rows.size()) {
    const MenuRow& row = rows[i++];
    if (row.kind != MenuRowKind::Popup) continue;
    auto* menu = new wxMenu;
    i = Fill(menu, rows, i);
    bar->Append(menu, wxString::FromUTF8(row.text));
  }
  return bar;
}

wxMenu* BuildContextMenu() {
  auto* menu = new wxMenu;
  std::span<const MenuRow> rows = ContextMenuRows();
  // The layout holds one popup; its items make the menu.
  if (!rows.empty() && rows[0].kind == MenuRowKind::Popup) Fill(menu, rows, 1);
  return menu;
}
