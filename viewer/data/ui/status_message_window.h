// The wx form of the viewer's progress window.
#pragma once

#include <string>
#include <vector>

class wxDC;
class wxRect;
class wxWindow;

namespace qv::viewer {

// Installs the wx progress window for the rest of the program's life; the
// window is made a child of mainWindow (or of the application's top window
// when null) and the handle and count are cleared. Returns true.
bool RegisterStatusMessageClass(wxWindow* mainWindow);

// Paints the status text: light grey background, black text word-wrapped
// inside the area less 10 pixels on every side.
void PaintStatusMessage(wxDC& dc, const wxRect& area, const std::string& text);

// The lines the text wraps into at this width in the dc's font.
std::vector<std::string> WrapStatusText(wxDC& dc, const std::string& text, int width);

// The window shown now, or null (for tests).
wxWindow* StatusMessageWindow();

}  // namespace qv::viewer
