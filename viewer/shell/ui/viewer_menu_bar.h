// The ORLENTA menu: the viewer's menu bar made from the command table
// (viewer_command_table.h), and the item states applied each time a menu
// opens.
#pragma once

#include <functional>

class wxMenuBar;

namespace qv::viewer {

wxMenuBar* CreateViewerMenuBar();

// Greys and checks every item (items that appear twice included) by the
// viewer's rules; available tells whether a command can run at all.
void UpdateMenuState(wxMenuBar* bar, const std::function<bool(int)>& available);

}  // namespace qv::viewer
