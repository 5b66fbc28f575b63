// Format > Font for the plots: the toolkit's font dialog on the plot font.
#pragma once

class wxWindow;

namespace qv::viewer {

// Shows the font dialog; a choice becomes the plot font and the saved one,
// and the plots are drawn again. False when cancelled.
bool ChoosePlotFont(wxWindow* owner);
// Back to the default plot font (saved as "DEFAULT" at exit).
void SetDefaultPlotFont(wxWindow* owner);

}  // namespace qv::viewer
