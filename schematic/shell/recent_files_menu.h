// The recent-file items at the end of the File menu (the list itself is
// schematic/model/recent_files.h).
#pragma once

class MenuState;

// Rebuilds the recent-file items 115-119 at the end of the File menu.
void BuildRecentFilesMenu(MenuState& menu);
