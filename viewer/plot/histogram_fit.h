// What the user does to a histogram once it is shown: fit a Gaussian curve
// over its bins, compute the yield (the share of values inside an
// acceptance range), and change its data range and bin size.
#pragma once

#include <vector>

#include "viewer/plot/chart_state.h"
#include "viewer/plot/number_fields_dialog.h"

namespace qv::viewer {

// Control ids of HISTOGRAM_OPTS_DLG and HISTOGRAM_YIELD_DLG.
enum HistogramDialogControl : int {
  kYieldAcceptMin = 1000,
  kYieldAcceptMax = 1001,
  kHistogramDataMin = 1002,
  kHistogramDataMax = 1003,
  kHistogramBinSize = 1004,
};

// The area of the standard normal distribution between 0 and |z|, from a
// table in steps of 0.1 with linear interpolation.
double NormalArea(double z);
// The count a Gaussian of the histogram's mean and deviation expects in
// each bin.
std::vector<double> GaussianCounts(const HistogramInfo& h);
// Plot > Histogram > Fit Gaussian: adds the "GAUSS" curve, or takes it away.
void ToggleGaussianFit();
// Adds the curve over the bins shown; 1 when it was added.
int FitGaussian();

// The percentage of pooled values inside the data range that are also
// inside the acceptance range (ends included); false with "Invalid data
// range" when the data range holds no value.
bool ComputeYield(const std::vector<double>& pool, const HistogramInfo& h, double* yield);

// "Histogram Yield" and "Histogram Options" over the chart shown; their OK
// checks the fields and applies them.
NumberFieldsDialog MakeHistogramYieldDialog();
NumberFieldsDialog MakeHistogramOptionsDialog();
// Plot > Histogram > Yield and Options.
void HistogramYieldCommand();
void HistogramOptionsCommand();
// The chart made anew over the data range and bin size in the histogram
// record: 1 when it is shown.
int RebuildHistogram();

}  // namespace qv::viewer
