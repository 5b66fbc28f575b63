// The toolbar pictures of the main window, drawn by the program itself at
// any size from one description, so the 16 and 24 pixel sets match.
#pragma once

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>

// The picture of a toolbar command at size x size pixels; an empty bitmap
// for a command without one.
wxBitmap DrawToolbarIcon(int id, int size);
// Both sizes of a command's picture, for the toolkit to choose from.
wxBitmapBundle ToolbarIconBundle(int id);
