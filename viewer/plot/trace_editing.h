// Changing the trace list after plotting: adding traces to the plots
// shown, deleting one, finding a plot's first trace.
#pragma once

namespace qv::viewer {

// Traces > Add (target 0 Auto, k plot k): 1 when traces were added.
int AddTracesCommand(int target);
// Frees one trace and closes the gap in the list.
void DeleteTrace(int index);
// The index of the plot's first trace, 0 when it has none.
int FindFirstTraceOfPlot(int plot);

}  // namespace qv::viewer
