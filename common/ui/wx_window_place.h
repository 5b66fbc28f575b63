// Puts a top-level window at a saved place on the screen.
#pragma once

class wxTopLevelWindow;

namespace qv {

// Gives window the rectangle left, top, width, height (its frame's place,
// as the programs save it). A window that was shown but that the window
// manager has not mapped yet takes no move (the toolkit keeps it for the
// next showing, and the window manager places the window where it likes):
// such a window is taken off the screen and shown again at the place, as
// one placed before it was first shown.
void PlaceTopLevelWindow(wxTopLevelWindow* window, int left, int top, int width, int height);

// Whether the window manager has mapped the window; true where that cannot
// be asked (another toolkit), where moves reach the window at once.
bool WindowManagerMapped(wxTopLevelWindow* window);

}  // namespace qv
