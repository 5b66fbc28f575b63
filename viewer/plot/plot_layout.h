// Page layout of the plot area, the X axes and the stacked plots.
#pragma once

#include "viewer/plot/plot_records.h"

namespace qv::viewer {

// The plot area of the page for the device being rendered and the format.
void ComputePlotArea();
// Lays out the plot area, both X axes and every plot in use.
void PlotLayout();
// Places one axis along the plot area by its kind.
void PlaceAxisCaption(AxisRecord* axis);
// Counts traces per plot and removes plots that have none; traces of later
// plots move up.
void CompactPlots();

}  // namespace qv::viewer
