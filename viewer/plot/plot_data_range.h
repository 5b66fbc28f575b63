// The data ranges every plot set-up takes before the axes are scaled: the X
// and Y extent of each plot's traces, values beyond 1E100 left out, and the
// handling of zero and negative values on logarithmic Y axes.
#pragma once

namespace qv::viewer {

struct PlotRange {
  double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
};

// The number of traces of the plot with data, and their ranges.
int PlotDataRange(int plot, PlotRange* range);
void ComputePlotDataRanges();

}  // namespace qv::viewer
