// The toolbar pictures of the main window, drawn by the program itself at
// any size from one description, so the 16 and 24 pixel sets match.
#pragma once

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>

#include "schematic/shell/command_table.h"

// A toolbar picture at size x size pixels; nothing drawn for None.
wxBitmap DrawToolbarIcon(ToolbarPicture picture, int size);
// Both sizes of a picture, for the toolkit to choose from.
wxBitmapBundle ToolbarIconBundle(ToolbarPicture picture);
