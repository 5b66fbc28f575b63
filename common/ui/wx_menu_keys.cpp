#include "common/ui/wx_menu_keys.h"

#include <algorithm>
#include <memory>

#include <wx/frame.h>
#include <wx/menu.h>

namespace qv {
namespace {

void AddMenuKeys(const wxMenu* menu, std::vector<wxAcceleratorEntry>& keys) {
  for (const wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSubMenu()) {
      AddMenuKeys(item->GetSubMenu(), keys);
      continue;
    }
    std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
    if (accel && accel->IsOk()) keys.emplace_back(accel->GetFlags(), accel->GetKeyCode(), item->GetId());
  }
}

int Upper(int code) { return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code; }

bool Matches(const wxAcceleratorEntry& key, const wxKeyEvent& event) {
  int code = event.GetKeyCode();
  if (code == WXK_NUMPAD_DELETE) code = WXK_DELETE;
  if (code == WXK_NUMPAD_INSERT) code = WXK_INSERT;
  if (Upper(code) != Upper(key.GetKeyCode())) return false;
  const int flags = key.GetFlags();
  return event.RawControlDown() == ((flags & wxACCEL_CTRL) != 0) && event.AltDown() == ((flags & wxACCEL_ALT) != 0) &&
         event.ShiftDown() == ((flags & wxACCEL_SHIFT) != 0);
}

// Runs command id of frame as a menu item does (a check item switched);
// false when the item is greyed.
bool RunMenuCommand(wxFrame& frame, int id) {
  wxUpdateUIEvent state(id);
  state.SetEventObject(&frame);
  frame.ProcessWindowEvent(state);
  if (state.GetSetEnabled() && !state.GetEnabled()) return false;
  if (wxMenuItem* item = frame.GetMenuBar() ? frame.GetMenuBar()->FindItem(id) : nullptr) {
    // The item shows what the last idle time found; the state asked just
    // now holds.
    item->Enable(true);
    frame.ProcessCommand(id);
    return true;
  }
  // A key of the window's accelerators that no menu shows.
  wxCommandEvent command(wxEVT_MENU, id);
  command.SetEventObject(&frame);
  frame.HandleWindowEvent(command);
  return true;
}

}  // namespace

std::vector<wxAcceleratorEntry> MenuKeys(const wxMenuBar* bar, const std::vector<wxAcceleratorEntry>& table) {
  std::vector<wxAcceleratorEntry> shown;
  if (bar) {
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) AddMenuKeys(bar->GetMenu(i), shown);
  }
  std::vector<wxAcceleratorEntry> keys = table;
  for (const wxAcceleratorEntry& key : shown) {
    const bool held = std::any_of(table.begin(), table.end(), [&](const wxAcceleratorEntry& t) {
      return t.GetFlags() == key.GetFlags() && Upper(t.GetKeyCode()) == Upper(key.GetKeyCode());
    });
    if (!held) keys.push_back(key);
  }
  return keys;
}

void RouteKeysToMenus(wxWindow& control, wxFrame& frame, std::vector<wxAcceleratorEntry> keys) {
  wxFrame* target = &frame;
  control.Bind(wxEVT_KEY_DOWN, [target, keys = std::move(keys)](wxKeyEvent& event) {
    for (const wxAcceleratorEntry& key : keys) {
      if (!Matches(key, event)) continue;
      // A greyed command leaves the key to the control (Delete without a
      // selection deletes the next character).
      if (RunMenuCommand(*target, key.GetCommand())) return;
      break;
    }
    event.Skip();
  });
}

}  // namespace qv
