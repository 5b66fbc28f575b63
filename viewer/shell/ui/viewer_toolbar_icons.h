// The pictures of the viewer's tool bar.
#pragma once

#include <wx/bitmap.h>

#include "viewer/shell/viewer_command_table.h"

namespace qv::viewer {

// A 16 x 16 picture with a transparent background.
wxBitmap ViewerToolbarIcon(ViewerIcon icon);

}  // namespace qv::viewer
