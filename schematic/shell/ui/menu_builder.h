// The wx menus of the main window, built from the menu tables.
#pragma once

#include <wx/string.h>

class wxMenu;
class wxMenuBar;

// The menu bar (GALDER).
wxMenuBar* BuildMainMenuBar();
// The context menu's popup (CONTEXT_POPUP), owned by the caller.
wxMenu* BuildContextMenu();
// The label wx shows for an item's text: the shortcut after the tab is
// kept only where the key really is a shortcut of the command (or a key of
// the drawing window), in the spelling the toolkit reads.
wxString WxMenuLabel(int id, const char* text);
