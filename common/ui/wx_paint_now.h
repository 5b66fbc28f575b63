// Painting a window while its caller keeps the program busy.
#pragma once

#include <wx/window.h>

namespace qv {

// Paints the window before returning, the event loop not running: a
// progress box shows its text while the work it reports goes on.
void PaintWindowNow(wxWindow* window);

}  // namespace qv
