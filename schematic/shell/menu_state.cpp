/*
 * Keeps the enabled flag, mark, text and popup of menu items in memory, keyed by command id, and
 * holds the pointer to the main menu in use. A table fills itself from the menu layouts when
 * constructed; after that, setters pass over ids it lacks, and getters answer false or an empty
 * string for them.
 */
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

// The menu is not owned: it must stay alive while it is set here. The returned pointer lets a
// caller put the former one back.
MenuState* SetMainMenu(MenuState* menu) {
  MenuState* previous = gMainMenu;
  gMainMenu = menu;
  return previous;
}

void MenuTable::AddItems(const std::vector<qv::MenuNode>& places, int popup) {
  for (const qv::MenuNode& place : places) {
    if (place.kind == qv::MenuNode::kSubmenu) AddItems(place.children, popup);
    // A command listed twice (Save As Block) is one item for the rules.
    if (place.kind != qv::MenuNode::kItem || items_.count(place.id)) continue;
    items_[place.id] = Item{true, false, SchematicCommands().MenuLabel(place), popup};
  }
}

MenuTable::MenuTable(bool mainMenu) {
  if (!mainMenu) {
    AddItems(ContextMenuPlaces(), 0);
    return;
  }
  int popup = 0;
  for (const qv::MenuNode& menu : MainMenuLayout()) AddItems(menu.children, popup++);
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
  // Replaces an entry of the same id, unlike AddItems, where the first one stays.
  items_[id] = Item{true, false, text, popupIndex};
}
