// Smith, polar and pole-zero charts.
#pragma once

namespace qv::viewer {

// The Smith chart an #AUTOPLOT SMITHCHART set-up asks for, from the traces
// from firstTrace on: 1 when it is shown.
int AutoplotSmithChart(int firstTrace);
// The traces of the poles and zeros of pole-zero data; how many were made.
int PlotPolesZeros();

}  // namespace qv::viewer
