#include "schematic/shell/menu_state.h"

#include "schematic/shell/command_table.h"
#include "schematic/shell/menu_layout.h"

namespace {

MenuState* gMainMenu = nullptr;

}  // namespace

MenuState& CurrentMainMenu() {
  static MenuTable standIn(true);
  return gMainMenu ? *gMainMenu : standIn;
}

MenuState* SetMainMenu(MenuState* menu) {
  MenuState* previous = gMainMenu;
  gMainMenu = menu;
  return previous;
}

MenuTable::MenuTable(bool mainMenu) {
  int depth = 0;
  int popup = -1;
  for (const MenuRow& row : mainMenu ? MainMenuRows() : ContextMenuRows()) {
    switch (row.kind) {
      case MenuRowKind::Popup:
        if (depth == 0) ++popup;
        ++depth;
        break;
      case MenuRowKind::End: --depth; break;
      case MenuRowKind::Separator: break;
      default: {
        // A command listed twice (Save As Block) is one item for the rules.
        if (items_.count(row.id)) break;
        items_[row.id] = Item{true, false, row.text ? row.text : SchematicCommands().MenuLabel(row.id), popup};
        break;
      }
    }
  }
}

void MenuTable::Enable(int id, bool on) {
  if (auto it = items_.find(id); it != items_.end()) it->second.enabled = on;
}

bool MenuTable::IsEnabled(int id) const {
  auto it = items_.find(id);
  return it != items_.end() && it->second.enabled;
}

void MenuTable::Check(int id, bool on) {
  if (auto it = items_.find(id); it != items_.end()) it->second.checked = on;
}

bool MenuTable::IsChecked(int id) const {
  auto it = items_.find(id);
  return it != items_.end() && it->second.checked;
}

void MenuTable::SetText(int id, const std::string& text) {
  if (auto it = items_.find(id); it != items_.end()) it->second.text = text;
}

std::string MenuTable::Text(int id) const {
  auto it = items_.find(id);
  return it != items_.end() ? it->second.text : std::string();
}

void MenuTable::AppendToPopup(int popupIndex, int id, const std::string& text) {
  items_[id] = Item{true, false, text, popupIndex};
}
