// The browser's command table (browser_command_table.h) in the toolkit: the
// pictures of its tool bar. The frame's steps of the commands are in
// browser_commands.cpp too.
#pragma once

#include <wx/bitmap.h>

#include "docbrowser/browser_command_table.h"

namespace qv::docbrowser {

// The picture of a tool bar button's number.
wxBitmap BrowserToolPicture(int picture);

}  // namespace qv::docbrowser
