// Format > Monte Carlo Format: the runs of a variable shown as one group,
// all in one colour, with one legend entry that says how many runs there
// are (V(OUT)x50); the runs after the first draw no label of their own.
#pragma once

namespace qv::viewer {

// Turns the grouping on or off and sets the plots up anew.
void ToggleMonteCarloFormat();

}  // namespace qv::viewer
