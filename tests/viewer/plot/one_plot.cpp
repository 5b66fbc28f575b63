/*
 * Writes the render size, the plot's page rectangle and the axis ranges straight into the shared
 * plot state, then calls SetAxisScaling for plot 0. That call comes last because the ranges and
 * extents have to be in place before scaling is worked out.
 */
#include "tests/viewer/plot/one_plot.h"

#include "viewer/plot/plot_axes.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_state.h"

namespace qvtest {

int SetUpOnePlot(int deviceWidth, int deviceHeight, double yLow, double yHigh) {
  using namespace qv::viewer;
  Plots().gRender.kind = kDeviceScreen;
  Plots().gRender.right = deviceWidth;
  Plots().gRender.bottom = deviceHeight;
  Plots().gRender.deviceHeight = deviceHeight;
  // Device units per page unit; the cast keeps the division from truncating to a whole number.
  Plots().gRender.scaleX = static_cast<double>(deviceWidth) / kPageWidth;
  Plots().gRender.scaleY = static_cast<double>(deviceHeight) / kPageHeight;
  Plots().gGraphInfo.plotCount = 1;
  Plots().gGraphInfo.currentPlot = 0;
  Plots().gPlots[0].left = 0;
  Plots().gPlots[0].right = kPageWidth;
  Plots().gPlots[0].top = 0;
  Plots().gPlots[0].bottom = kPageHeight;
  Plots().gGraphInfo.bottomAxis.low = 0;
  Plots().gGraphInfo.bottomAxis.high = 1;
  Plots().gGraphInfo.bottomAxis.step = 0.2;
  Plots().gPlots[0].leftAxis.low = yLow;
  Plots().gPlots[0].leftAxis.high = yHigh;
  Plots().gPlots[0].leftAxis.step = 0.5;
  return SetAxisScaling(0, 0);
}

}  // namespace qvtest
