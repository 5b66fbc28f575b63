// Spreading loaded traces over the plots: which plot each trace goes into
// (voltages, dB, phase, currents ... each in a plot of their own), the plot
// titles and the X caption, the trace styles and the axis flags that the
// data and the #AUTOPLOT set-up ask for. Autoplot, the probe, the charts and
// format recall all end here.
#pragma once

#include <string>

#include "viewer/plot/plot_records.h"

namespace qv::viewer {

struct TraceRecord;

// The quantity kind a trace is grouped by (its Y vector's).
int TraceQuantityKind(const TraceRecord& trace);

// Assigns the traces to plots, then captions, styles and axis flags.
void LayoutPlots();
// The number of plots made.
int AssignTracesToPlots();
void MakePlotCaptions();
// The title of a plot from its first trace (-1: found by plot index).
void MakeGraphTitle(int plot, int firstTrace);
std::string XAxisCaption(const TraceRecord& trace);
void SetAutoplotTraceStyles();
void ApplyAutoplotAxisFlags();
// Resets the graph and fills the caption items and heading labels from the
// listing and the data file name.
void MakePlotTitleLine();

}  // namespace qv::viewer
