// The wx menus of the main window, built from the menu layout and the
// command table.
#pragma once

#include <wx/string.h>

class wxMenu;
class wxMenuBar;

// The menu bar.
wxMenuBar* BuildMainMenuBar();
// The context menu's popup, owned by the caller.
wxMenu* BuildContextMenu();
// The label wx shows for an item's text: the shortcut after the tab is
// kept only where the key really is a shortcut of the command (or a key of
// the drawing window), in the spelling the toolkit reads.
wxString WxMenuLabel(int id, const char* text);
