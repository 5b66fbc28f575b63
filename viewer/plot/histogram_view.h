// Histograms of the values of many runs.
#pragma once

namespace qv::viewer {

// The histogram an #AUTOPLOT HISTOGRAM set-up asks for, from the traces
// loaded: 1 when it is shown.
int AutoplotHistogram();

}  // namespace qv::viewer
