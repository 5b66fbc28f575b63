// The keys a window's menus show, read back from the menus (the keys a
// window routes are its command table's: common/ui/wx_command_router.h).
#pragma once

#include <vector>

#include <wx/accel.h>

class wxMenuBar;

namespace qv {

// Every key of the frame's key table, whether a menu shows it or not, then
// the keys of the menu bar's items (submenus too) that the table does not
// hold, each with its item's id: as in the window's own accelerators, the
// table's command runs where a menu item shows the same key.
std::vector<wxAcceleratorEntry> MenuKeys(const wxMenuBar* bar, const std::vector<wxAcceleratorEntry>& table = {});

}  // namespace qv
