// Filling the plots from the active #AUTOPLOT set-up: the variables it names
// for the current analysis (or, without any, the listing's own tables) are
// loaded as traces and laid out; the Auto Plot command starts it over.
#pragma once

namespace qv::viewer {

// 1 a chart was built, -1 plots were filled (the plot set-up must follow),
// 0 nothing was plotted.
int LoadAutoplotData();
// LoadAutoplotData, and on -1 the plot set-up; the same result.
int LoadAutoplotOrSetup(int startup);
// Plot > Auto Plot.
void AutoplotCommand();
// Loads the set-up's variables of the current analysis; the traces added.
int SelectAutoplotVariables();
// How many of the set-up's variables of a kind a data class holds (none
// are loaded).
int CheckAutoplotVariables(int analysisKind, int dataClass);

}  // namespace qv::viewer
