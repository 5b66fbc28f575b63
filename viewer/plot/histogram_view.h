// Histograms of the values of many runs: the values of every selected trace
// (typically one measurement over Monte Carlo runs) are pooled, sorted into
// bins and drawn as bars on a COUNT axis, with their statistics in the
// heading labels.
#pragma once

#include <vector>

#include "viewer/plot/chart_state.h"

namespace qv::viewer {

// x to the integer power n by repeated squaring; the reciprocal for a
// negative n.
double IntegerPower(double x, int n);

// Mean and sample standard deviation (n - 1; 0 for fewer than two values).
void HistogramStatistics(const std::vector<double>& values, double* mean, double* standardDeviation);
// The automatic bin size and the bins centred on the mean, from the
// statistics, the data range and the sample count.
void HistogramBins(HistogramInfo* h);
// The bins laid out from h's bin start with h's size over its data range.
void HistogramLayout(HistogramInfo* h);
// The number of values in each bin [start + i size, start + (i + 1) size).
std::vector<double> HistogramBinCounts(const std::vector<double>& values, const HistogramInfo& h);
// The bin centres.
std::vector<double> HistogramBinCentres(const HistogramInfo& h);

// Builds the chart from the traces shown; 1 when it is shown.
int HistogramPlot();
// The histogram an #AUTOPLOT HISTOGRAM set-up asks for, from the traces
// loaded: 1 when it is shown.
int AutoplotHistogram();
// Plot > Histogram > New Plot.
void NewHistogramCommand();

// The bin and COUNT vectors made anew from the pool and the chart's single
// trace, styled as bars; 0 when the vectors cannot be made.
int HistogramCounts();
// Every trace of the chart drawn as bars from zero in plot 1.
void StyleHistogramBars();
// The X and COUNT axes of the chart; 0 when the axes cannot be scaled.
int HistogramAxis();
// The statistics heading labels.
void HistogramLabels();

}  // namespace qv::viewer
