// The keys a window's menus show belong to the menus. A focused text control
// has a key before the window's accelerators do, so a binding of its own for
// the same key (the styled-text control's Ctrl+L cuts the caret's line, say)
// would run in place of the command the menu names, or swallow the key.
#pragma once

#include <vector>

#include <wx/accel.h>

class wxFrame;
class wxMenuBar;
class wxWindow;

namespace qv {

// Every key of the frame's key table, whether a menu shows it or not, then
// the keys of the menu bar's items (submenus too) that the table does not
// hold, each with its item's id: as in the window's own accelerators, the
// table's command runs where a menu item shows the same key.
std::vector<wxAcceleratorEntry> MenuKeys(const wxMenuBar* bar, const std::vector<wxAcceleratorEntry>& table = {});

// A key of keys pressed in control runs its command in frame, as the menu
// item does, and control never sees it; while the item is greyed the key is
// the control's.
void RouteKeysToMenus(wxWindow& control, wxFrame& frame, std::vector<wxAcceleratorEntry> keys);

}  // namespace qv
