#include "viewer/plot/special_charts.h"

namespace qv::viewer {

// The charts are not drawn yet.
int AutoplotSmithChart(int) { return 0; }
int PlotPolesZeros() { return 0; }

}  // namespace qv::viewer
