// The browser's commands in one table, its menu bar and its tool bar laid
// out over it.
#pragma once

#include <wx/bitmap.h>

#include "common/command_table.h"

namespace qv::docbrowser {

class BrowserFrame;

// The table of frame: its rules read frame's state and its handlers act on
// frame, which must outlive it.
CommandTable BrowserCommands(BrowserFrame& frame);
MenuLayout BrowserMenuLayout();
ToolbarOrder BrowserToolbar();
// The picture of a tool bar button's number.
wxBitmap BrowserToolPicture(int picture);

}  // namespace qv::docbrowser
