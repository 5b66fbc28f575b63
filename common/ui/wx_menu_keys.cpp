/*
 * Walks the bar's menus depth first for their accelerators, then appends to a copy of the table
 * those it lacks.
 */
#include "common/ui/wx_menu_keys.h"

#include <algorithm>
#include <memory>

#include <wx/menu.h>

namespace qv {
namespace {

void AddMenuKeys(const wxMenu* menu, std::vector<wxAcceleratorEntry>& keys) {
  for (const wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSubMenu()) {
      AddMenuKeys(item->GetSubMenu(), keys);
      continue;
    }
    // GetAccel hands over a new object, or null for an item without a key, so it is owned here.
    std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
    if (accel && accel->IsOk()) keys.emplace_back(accel->GetFlags(), accel->GetKeyCode(), item->GetId());
  }
}

int Upper(int code) { return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code; }

}  // namespace

std::vector<wxAcceleratorEntry> MenuKeys(const wxMenuBar* bar, const std::vector<wxAcceleratorEntry>& table) {
  std::vector<wxAcceleratorEntry> shown;
  if (bar) {
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) AddMenuKeys(bar->GetMenu(i), shown);
  }
  std::vector<wxAcceleratorEntry> keys = table;
  for (const wxAcceleratorEntry& key : shown) {
    // Checked against the table alone, so two menu items sharing a key both stay; 's' (115) folds
    // to 'S' (83).
    const bool held = std::any_of(table.begin(), table.end(), [&](const wxAcceleratorEntry& t) {
      return t.GetFlags() == key.GetFlags() && Upper(t.GetKeyCode()) == Upper(key.GetKeyCode());
    });
    if (!held) keys.push_back(key);
  }
  return keys;
}

}  // namespace qv
