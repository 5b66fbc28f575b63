// The browser's commands in one table, its menu bar and its tool bar laid
// out over it.
#pragma once

#include <wx/bitmap.h>

#include "common/command_table.h"

namespace qv::docbrowser {

const CommandTable& BrowserCommands();
MenuLayout BrowserMenuLayout();
ToolbarOrder BrowserToolbar();
// The picture of a tool bar button's number.
wxBitmap BrowserToolPicture(int picture);

}  // namespace qv::docbrowser
