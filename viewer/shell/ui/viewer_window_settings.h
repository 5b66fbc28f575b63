// The wx side of the viewer's configuration: the main window's placement
// and the recent-file items of the File menu.
#pragma once

class wxMenuBar;
class wxTopLevelWindow;

namespace qv::viewer {

// When the main window closes: writes WindowShowMode (and WindowShowPos for a
// normal window).
void SaveViewerWindowPlacement(wxTopLevelWindow* window);
// At start-up, after the command line: places the window at the saved
// rectangle or marks it to open maximised (gShowMaximized).
void RestoreViewerWindowPlacement(wxTopLevelWindow* window);

// On every menu opening: the recent-file items at the end of the first menu
// (File) are made anew from the list.
void UpdateRecentFilesMenu(wxMenuBar* menuBar);

}  // namespace qv::viewer
