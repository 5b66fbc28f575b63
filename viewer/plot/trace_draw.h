// Drawing the traces of the plot being rendered: analog traces as clipped
// polylines with markers, sticks or bars, digital traces as stacked logic
// levels, and the grids of the Smith and polar charts.
//
// Traces of millions of points stay drawable: dense traces are thinned (plot
// mode Auto or Fast), raster targets reduce what is left to what each pixel
// column shows, messages are let through at long intervals so that a draw
// can be cancelled, and bitmap rendering reports its progress.
#pragma once

#include <span>

#include "viewer/plot/plot_records.h"

namespace qv::viewer {

void DrawPlotTraces();
// risingNumbers: every X and Y is known to be a number and X never to
// fall (the reader's summaries say so), so that thinning needs only the X
// at the ends of a run of points. xRuns and yRuns, with it: the least and
// greatest X and Y of each run of ValueSummary::kBlock points from the
// first, in turn, as the reader kept them, so that thinning need read
// neither.
void DrawTraceLine(const double* x, const double* y, int count, const TraceStyle& style, bool risingNumbers = false,
                   std::span<const double> xRuns = {}, std::span<const double> yRuns = {});
void DrawDigitalTrace(const double* x, const double* y, int count, const TraceStyle& style, double offset);

// The level a digital state is drawn at. mode 0 is the first mode, which
// counts arrivals in state 1 (counters[0]) and state 6 (counters[1]);
// previousState -1 means none.
double DigitalLevel(int state, double previousLevel, int mode, int previousState, int counters[2]);

void DrawPolarGrid();
void DrawSmithGrid();
void DrawPolarChart();
void DrawSmithChart();

// Points that DrawTraceLine handed to the drawing layer in its last call
// (after thinning), for tests and the benchmark.
long long LastTracePointsDrawn();

}  // namespace qv::viewer
