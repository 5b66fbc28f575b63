// The mouse pointers of the drawing window: the toolkit's own where it has
// one, drawn here for the editing tools' pens and boxes.
#pragma once

#include <wx/cursor.h>

#include "schematic/shell/shell_windows.h"

// Made once, on first use.
const wxCursor& SheetCursorFor(SheetCursor cursor);
