/*
 * Changes the visible limits of the plot axes, by zooming to a dragged rectangle, by scrolling or
 * by returning to automatic limits, and has the plots shown again. A zoom marks the axes it
 * changes as having set limits, and scroll commands and keys act only on axes so marked. Menu and
 * key input both pass through a check that also picks the scroll plot, then reach one routine that
 * shifts the limits. Cursors are cleared before limits change through a zoom, and after a shift
 * but before the redraw.
 */
#include "viewer/plot/plot_zoom.h"

#include <algorithm>
#include <cmath>

#include "viewer/data/viewer_messages.h"
#include "viewer/plot/cursors.h"
#include "viewer/plot/plot_axes.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/plot_units.h"
#include "viewer/plot/status_bar_texts.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {
namespace {

// The zoom and Zoom All say so in the status bar's middle part.
void ShowZoomStatus(const char* text) {
  // The text is stored even when no screen is installed.
  SetStatusBarText(1, text, -1);
  if (PlotScreen* screen = CurrentPlotScreen()) screen->SetStatusText(1, text);
}

// Also the range check for the scroll plot: the -1 of "none chosen" comes out as false.
bool Scrollable(int plot) {
  if (plot < 0 || plot >= Plots().gGraphInfo.plotCount || plot >= kMaxPlots) return false;
  const PlotRecord& p = Plots().gPlots[plot];
  return p.kind != kPlotDigital && p.leftAxis.limitsSet != 0;
}

bool XScrollPossible() { return Plots().gGraphInfo.bottomAxis.limitsSet != 0; }

// Counts the scrollable plots and chooses the first as the scroll plot when
// none is chosen.
int CountScrollablePlots() {
  int count = 0;
  for (int i = 0; i < Plots().gGraphInfo.plotCount && i < kMaxPlots; ++i) {
    if (!Scrollable(i)) continue;
    // A choice that can still scroll is kept; one that no longer can, say after its limits were
    // released, is replaced by the first plot that can.
    if (count == 0 && !Scrollable(Plots().gScrollPlot)) Plots().gScrollPlot = i;
    ++count;
  }
  return count;
}

// A scroll step: a fifth of the visible decades on a logarithmic axis, a
// tick step on a linear one.
double ScrollStep(const AxisRecord& axis) { return axis.logFlag == 1 ? 0.2 * (axis.high - axis.low) : axis.step; }

void Shift(AxisRecord* axis, double by) {
  axis->low += by;
  axis->high += by;
}

// Limits of a zoom on an axis: a logarithmic axis takes the positions inside
// its decades, a linear one rounds the range to a tick step.
void ZoomAxis(AxisRecord* axis, double low, double high) {
  axis->low = low;
  axis->high = high;
  // This mark is what lets the axis be scrolled afterwards.
  axis->limitsSet = 1;
  if (axis->logFlag != 0) {
    const LogLimits l = LogAxisLimits(false, low, high);
    axis->low = l.low;
    axis->high = l.high;
    axis->divisions = l.divisions;
    axis->logStart = l.logStart;
    axis->step = l.step;
    return;
  }
  // AutoScaleAxis gets the zoom range through the data limits. The real ones must be put back,
  // because scrolling to either end of X measures against them.
  const double dataMin = axis->dataMin, dataMax = axis->dataMax;
  axis->dataMin = low;
  axis->dataMax = high;
  AutoScaleAxis(axis, 6);
  axis->dataMin = dataMin;
  axis->dataMax = dataMax;
}

}  // namespace

// The menu has Up before Down while the codes have Down first, hence a table: 215 gives kScrollUp
// (6) and 216 gives kScrollDown (5).
int ScrollCodeOfMenu(int id) {
  static constexpr int kCodes[] = {kScrollLeft, kScrollRight,        kScrollStartX,   kScrollEndX,
                                   kScrollUp,   kScrollDown,         kScrollPreviousPlot, kScrollNextPlot};
  return id >= 211 && id <= 218 ? kCodes[id - 211] : 0;
}

void ResetScrollPlot() { Plots().gScrollPlot = -1; }

int ScrollPlots(int code) {
  AxisRecord& x = Plots().gGraphInfo.bottomAxis;
  const int plot = Plots().gScrollPlot;
  switch (code) {
    case kScrollLeft: Shift(&x, -ScrollStep(x)); break;
    case kScrollRight: Shift(&x, ScrollStep(x)); break;
    case kScrollStartX: {
      const double step = ScrollStep(x);
      // Written this way round, the test stops a NaN step as well as zero before the division.
      if (!(step > 0)) return 0;
      // Moves by whole steps, so the start lands near dataMin, not exactly on it. With low 6.5,
      // dataMin 0 and step 2, n is trunc(3.75) = 3 and low becomes 0.5. Zero steps return without
      // a redraw and keep the cursors.
      const double n = std::trunc((x.low - x.dataMin) / step + 0.5);
      if (n == 0) return 0;
      Shift(&x, -n * step);
      break;
    }
    case kScrollEndX: {
      // Whole tick steps, on a logarithmic axis too.
      if (!(x.step > 0)) return 0;
      const double n = std::trunc((x.dataMax - x.high) / x.step + 0.5);
      if (n == 0) return 0;
      Shift(&x, n * x.step);
      break;
    }
    case kScrollDown:
    case kScrollUp: {
      // Direct callers may come here with no plot chosen.
      if (!Scrollable(plot)) return 0;
      AxisRecord& y = Plots().gPlots[plot].leftAxis;
      const double step = ScrollStep(y);
      Shift(&y, code == kScrollUp ? step : -step);
      break;
    }
    case kScrollPreviousPlot:
      // Choosing a plot moves no limits, so it returns before the cursor reset and redraw below.
      // The search doesn't wrap round at either end.
      for (int i = plot - 1; i >= 0; --i) {
        if (!Scrollable(i)) continue;
        Plots().gScrollPlot = i;
        return 1;
      }
      return 0;
    case kScrollNextPlot:
      for (int i = plot + 1; i < Plots().gGraphInfo.plotCount && i < kMaxPlots; ++i) {
        if (!Scrollable(i)) continue;
        Plots().gScrollPlot = i;
        return 1;
      }
      return 0;
    default: return 0;
  }
  ClearCursors();
  RefreshPlotScreen();
  return 1;
}

int ScrollCommand(int code) {
  // Needed before ScrollPlots, as counting also settles which plot the Y codes act on.
  const bool plots = CountScrollablePlots() > 0;
  // Both range tests rely on the codes being consecutive, X from 1 to 4 and the plot codes from 5
  // to 8.
  if (code >= kScrollLeft && code <= kScrollEndX) return XScrollPossible() ? ScrollPlots(code) : 0;
  if (code >= kScrollDown && code <= kScrollNextPlot) return plots ? ScrollPlots(code) : 0;
  return 0;
}

int ScrollKeyPressed(ScrollKey key) {
  // Drops a key that arrives while an earlier scroll or a render is still under way.
  if (Plots().gScrolling || Plots().gRender.busy) return 0;
  const int plots = CountScrollablePlots();
  const bool x = XScrollPossible();
  if (!x && plots == 0) return 0;
  int code = 0;
  switch (key) {
    case kScrollKeyEnd: code = x ? kScrollEndX : 0; break;
    case kScrollKeyHome: code = x ? kScrollStartX : 0; break;
    case kScrollKeyLeft: code = x ? kScrollLeft : 0; break;
    case kScrollKeyRight: code = x ? kScrollRight : 0; break;
    case kScrollKeyPageUp: code = plots > 1 ? kScrollPreviousPlot : 0; break;
    case kScrollKeyPageDown: code = plots > 1 ? kScrollNextPlot : 0; break;
    case kScrollKeyUp: code = plots > 0 ? kScrollUp : 0; break;
    case kScrollKeyDown: code = plots > 0 ? kScrollDown : 0; break;
  }
  if (code == 0) return 0;
  Plots().gScrolling = true;
  // The result is held back so that the flag is cleared whichever way ScrollPlots returns.
  const int result = ScrollPlots(code);
  Plots().gScrolling = false;
  return result;
}

int ZoomPlotsToArea(int ax, int ay, int bx, int by) {
  GraphInfo& g = Plots().gGraphInfo;
  if (g.plotCount <= 0) return 0;
  const PagePoint a = DeviceToPage(ax, ay);
  const PagePoint b = DeviceToPage(bx, by);
  // Corner a decides before corner b, and a direct hit before a match by height alone. With no
  // match, plot 0 serves only to convert X, and no Y axis is zoomed.
  int found = PlotAtPoint(a.x, a.y);
  if (found < 0) found = PlotAtPoint(b.x, b.y);
  if (found < 0) found = PlotAtY(a.y);
  if (found < 0) found = PlotAtY(b.y);
  const int plot = found >= 0 ? found : 0;
  g.currentPlot = plot;
  if (!SetAxisScaling(0, 0)) return 0;
  const PlotRecord& p = Plots().gPlots[plot];
  // Corners outside the plot count as its edge; the drag may go either way.
  const int left = std::clamp(std::min(a.x, b.x), p.left, p.right);
  const int right = std::clamp(std::max(a.x, b.x), p.left, p.right);
  const int top = std::clamp(std::min(a.y, b.y), p.top, p.bottom);
  const int bottom = std::clamp(std::max(a.y, b.y), p.top, p.bottom);
  double leftX = 0, topY = 0, rightX = 0, bottomY = 0;
  PageToWorld(left, top, &leftX, &topY);
  PageToWorld(right, bottom, &rightX, &bottomY);
  // A drag wholly beside the plot ends here: with edges 100 and 500, a drag from 520 to 600 clamps
  // to 500 twice and has no width. Limits and cursors are still untouched.
  if (!(leftX < rightX) || !(bottomY < topY)) {
    WarningBox("Invalid zoom area");
    return 0;
  }
  ClearCursors();
  ZoomAxis(&g.bottomAxis, leftX, rightX);
  if (found >= 0 && p.kind != kPlotDigital) ZoomAxis(&Plots().gPlots[plot].leftAxis, bottomY, topY);
  FreeTraceDataCache();
  // Must follow the new limits and precede the redraw, or ticks would be divided by the old
  // range's factor.
  UpdateAxisUnitScales();
  RefreshPlotScreen();
  ShowZoomStatus(kZoomedStatusText);
  return 1;
}

void ZoomAllPlots() {
  ClearCursors();
  Plots().gGraphInfo.bottomAxis.limitsSet = 0;
  // Covers all records, not just the plots shown, so no old limits linger in an unused one.
  for (PlotRecord& p : Plots().gPlots) p.leftAxis.limitsSet = 0;
  ResetScrollPlot();
  PlotSetup();
  ShowZoomStatus("All");
}

}  // namespace qv::viewer
