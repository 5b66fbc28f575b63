// The model database browser's command table (browser_command_table.h) in
// the toolkit: the pictures of its tool bar.
#pragma once

#include <wx/bitmap.h>
#include <wx/defs.h>

#include "modeldb/browser_command_table.h"

namespace qv::modeldb {

// The picture of a tool bar button's number, size pixels square.
wxBitmap ModelBrowserToolPicture(int picture, const wxSize& size);

}  // namespace qv::modeldb
