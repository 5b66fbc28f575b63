#include "schematic/shell/ui/menu_builder.h"

#include <wx/menu.h>

#include <span>
#include <vector>

#include "schematic/shell/command_ids.h"
#include "schematic/shell/menu_resources.h"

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

wxMenuItem* AppendLine(wxMenu* menu, const MenuLine& line) {
  wxString label = WxMenuLabel(line.id, line.text);
  switch (line.kind) {
    case MenuItemKind::Check: return menu->AppendCheckItem(line.id, label);
    case MenuItemKind::Radio: return menu->AppendRadioItem(line.id, label);
    default: return menu->Append(line.id, label);
  }
}

// Fills menu with the lines from position i to the End that closes it.
std::size_t Fill(wxMenu* menu, std::span<const MenuLine> lines, std::size_t i) {
  while (i < lines.size()) {
    const MenuLine& line = lines[i++];
    switch (line.kind) {
      case MenuItemKind::End: return i;
      case MenuItemKind::Separator: menu->AppendSeparator(); break;
      case MenuItemKind::Popup: {
        auto* sub = new wxMenu;
        i = Fill(sub, lines, i);
        menu->AppendSubMenu(sub, wxString::FromUTF8(line.text));
        break;
      }
      default: AppendLine(menu, line); break;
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
  // Esc is the drawing window's key and F1 brings up help; any other text
  // after the tab names a shortcut only when the command has one.
  bool shown = HasAccelerator(id) || id == kCmdClearSelection || id == kCmdHelpGuide;
  if (!shown) return name;
  return name + "\t" + ToolkitShortcut(keys);
}

wxMenuBar* BuildMainMenuBar() {
  auto* bar = new wxMenuBar;
  std::span<const MenuLine> lines = MainMenuLines();
  std::size_t i = 0;
  while (i < lines.size()) {
    const MenuLine& line = lines[i++];
    if (line.kind != MenuItemKind::Popup) continue;
    auto* menu = new wxMenu;
    i = Fill(menu, lines, i);
    bar->Append(menu, wxString::FromUTF8(line.text));
  }
  return bar;
}

wxMenu* BuildContextMenu() {
  auto* menu = new wxMenu;
  std::span<const MenuLine> lines = ContextMenuLines();
  // The resource holds one popup; its items make the menu.
  if (!lines.empty() && lines[0].kind == MenuItemKind::Popup) Fill(menu, lines, 1);
  return menu;
}
