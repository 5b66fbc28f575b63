// The pictures of the editor's tool bar.
#pragma once

#include <wx/bitmap.h>

#include "texteditor/editor_command_table.h"

namespace qv::texteditor {

// A 16 x 16 picture with a transparent background.
wxBitmap ToolbarIcon(ToolbarIconId id);

}  // namespace qv::texteditor
