/*
 * Works out, in page units, where the plot area, both X axes and the stacked plots lie, and closes
 * the gaps left by plots without traces. It reads and writes the shared state behind Plots(). The
 * area is computed first, from the render's device and scales, and the axes and plots are then cut
 * from it. Compacting moves whole plot records, old positions included, so the layout has to run
 * again before the new stack is drawn.
 */
#include "viewer/plot/plot_layout.h"

#include <algorithm>
#include <cmath>

#include "common/checked_number.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {

void ComputePlotArea() {
  GraphInfo& g = Plots().gGraphInfo;
  const bool screen = Plots().gRender.kind == kDeviceScreen;
  // The toolbar is measured in device units, so dividing by the scale gives page units: 30 at a
  // scale of 0.0625 adds 480 to the height.
  const int t = screen && Plots().gRender.scaleY > 0 ? static_cast<int>(Plots().gRender.toolbarHeight / Plots().gRender.scaleY) : 0;
  int left, top, width, height;
  if (g.chartKind == 1) {
    if (screen) {
      left = 8960, top = 2140, width = 11030, height = 12860 + t;
    } else {
      left = 7960, top = 2140, width = 12860, height = 12860;
    }
  } else if (g.plotAreaMode == 1) {
    if (screen) {
      left = 4680, top = 1900, width = 17300, height = 12860 + t;
    } else if (g.readoutShown) {
      // The readout takes 500 units off the top; the bottom edge stays at 14760 either way.
      left = 3680, top = 2400, width = 18300, height = 12360;
    } else {
      left = 3680, top = 1900, width = 18300, height = 12860;
    }
  } else if (screen) {
    left = 9360, top = 2140, width = 11700, height = 13100 + t;
  } else {
    left = 8160, top = 2140, width = 13100, height = 13100;
  }
  if (screen && g.chartKind != 1 && g.plotAreaMode == 0 && Plots().gRender.scaleX > 0) {
    // Keep the right edge and widen the area until it is at least as wide
    // as it is high on the device.
    const double deviceHeight = height * Plots().gRender.scaleY;
    if (width * Plots().gRender.scaleX < deviceHeight) {
      width = qv::CheckedInt(deviceHeight / Plots().gRender.scaleX);
      // 21060 is the right edge set above, 9360 + 11700. With both scales at 0.5 and no toolbar
      // the area is 6550 high and 5850 wide on the device, so the width becomes 13100 and the left
      // edge 7960.
      left = 21060 - width;
    }
  }
  if (screen && (g.chartKind == 1 || g.chartKind == 2) && Plots().gRender.scaleX > 0 &&
      (Plots().gRender.right - Plots().gRender.left) > (Plots().gRender.bottom - Plots().gRender.top))
    width = qv::CheckedInt(height * Plots().gRender.scaleY / Plots().gRender.scaleX);
  // On a page or picture whose shape differs from the page's, a chart's
  // circles would come out as ellipses: the area is made square on the
  // device by shortening its longer side.
  const double sx = Plots().gRender.scaleX, sy = Plots().gRender.scaleY;
  if (!screen && (g.chartKind == 1 || g.chartKind == 2) && sx > 0 && sy > 0) {
    if (width * sx > height * sy)
      width = qv::CheckedInt(height * sy / sx);
    else
      height = qv::CheckedInt(width * sx / sy);
  }
  g.areaLeft = left;
  g.areaTop = top;
  g.areaWidth = width;
  g.areaHeight = height;
}

void PlaceAxisCaption(AxisRecord* axis) {
  const GraphInfo& g = Plots().gGraphInfo;
  switch (axis->kind) {
    case kAxisBottom:
    case kAxisNone:
      axis->x = g.areaLeft;
      axis->y = g.areaTop + g.areaHeight;
      axis->length = g.areaWidth;
      break;
    case kAxisTop:
      axis->x = g.areaLeft;
      axis->y = g.areaTop;
      axis->length = g.areaWidth;
      break;
    case kAxisRight:
      axis->x = g.areaLeft + g.areaWidth;
      axis->y = g.areaTop;
      axis->length = g.areaHeight;
      break;
    default:
      axis->x = g.areaLeft;
      axis->y = g.areaTop;
      axis->length = g.areaHeight;
      break;
  }
}

void PlotLayout() {
  ComputePlotArea();
  GraphInfo& g = Plots().gGraphInfo;
  PlaceAxisCaption(&g.bottomAxis);
  PlaceAxisCaption(&g.topAxis);
  const int n = std::clamp(g.plotCount, 0, kMaxPlots);
  for (int i = 0; i < n; ++i) PlotRectFromAxes(i);
  // With no plots the division by n below must not be reached.
  if (n < 1) return;
  const int gap = static_cast<int>(std::trunc(g.areaHeight * 0.025));
  // Integer division leaves the remainder at the bottom. For a height of 13100 and three plots the
  // gap is 327 and each plot 4148 high, so the last one ends 2 units above the area's lower edge.
  const int h = (g.areaHeight - gap * (n - 1)) / n;
  for (int j = 0; j < n; ++j) {
    PlotRecord& p = Plots().gPlots[j];
    p.top = g.areaTop + j * (h + gap);
    p.bottom = p.top + h;
    p.leftAxis.y = p.top;
    p.leftAxis.length = h;
    p.rightAxis.y = p.top;
    p.rightAxis.length = h;
  }
}

void CompactPlots() {
  GraphInfo& g = Plots().gGraphInfo;
  int highest = -1;
  for (int i = 0; i < kMaxPlots; ++i) Plots().gPlots[i].traceCount = 0;
  for (int i = 0; i < Plots().gTraceCount; ++i) {
    int p = Plots().gTraces[i]->plotIndex;
    if (p < 0 || p >= kMaxPlots) continue;
    Plots().gPlots[p].traceCount++;
    highest = std::max(highest, p);
  }
  g.plotCount = highest + 1;
  int removed = 0;
  // Going down keeps the indexes still to be visited valid. With trace counts 2, 0, 0, 1, removing
  // plot 2 brings the last plot to index 2, and removing plot 1 brings it to index 1, leaving a
  // count of 2.
  for (int p = g.plotCount - 1; p >= 0; --p) {
    if (Plots().gPlots[p].traceCount > 0) continue;
    for (int i = 0; i < Plots().gTraceCount; ++i)
      if (Plots().gTraces[i]->plotIndex > p) Plots().gTraces[i]->plotIndex--;
    for (int q = p; q + 1 < g.plotCount - removed; ++q) Plots().gPlots[q] = Plots().gPlots[q + 1];
    ++removed;
  }
  g.plotCount -= removed;
  for (int q = g.plotCount; q < kMaxPlots && removed > 0; ++q) {
    // Plots beyond the count are free again.
    Plots().gPlots[q].traceCount = 0;
  }
}

}  // namespace qv::viewer
