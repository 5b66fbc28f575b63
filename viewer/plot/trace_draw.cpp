#include "viewer/plot/trace_draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <functional>
#include <string>

#include "common/checked_number.h"
#include "common/parallel_parts.h"
#include "viewer/data/data_store.h"
#include "viewer/data/status_message.h"
#include "viewer/plot/message_pump.h"
#include "viewer/plot/plot_axes.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_labels.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_columns.h"
#include "viewer/plot/trace_list.h"
#include "viewer/plot/value_blocks.h"
#include "viewer/plot/viewer_config_values.h"

namespace qv::viewer {
namespace {

constexpr long long kPumpInterval = 1200000;
constexpr long long kProgressInterval = 100000;
constexpr int kThinningPoints = 50000;
// Traces shorter than this are drawn point by point; longer ones are
// reduced per pixel column in segments (the user can cancel between them)
// of kReductionSegment points for each thread the machine runs at once,
// with a thread for every kPointsPerThread, up to qv::MaxParallelParts: a
// new thread costs more than scanning a million points, and each segment
// starts its threads anew.
constexpr int kColumnReductionPoints = 4096;
constexpr long long kReductionSegment = 1 << 22;
constexpr int kPointsPerThread = 1 << 20;

bool Cancelled() { return Plots().gPlotScreen.plottingCancelled != 0 || Plots().gRender.cancelGuard; }

// Counts points for the message pump and the progress text; false once the
// user cancelled.
bool CountPoints(long long n) {
  Plots().gRender.pointCounter += n;
  Plots().gRender.pointsDrawn += n;
  Plots().gRender.sinceProgress += n;
  if (Plots().gRender.pointCounter >= kPumpInterval) {
    Plots().gRender.pointCounter = 0;
    if (Session().gRenderMode == 0) PumpMessages(1);
  }
  if (Plots().gRender.sinceProgress >= kProgressInterval) {
    Plots().gRender.sinceProgress = 0;
    if (Session().gRenderMode == 1 && Plots().gRender.kind == kDeviceScreen && Plots().gPlotScreen.totalPoints > 0) {
      int percent = static_cast<int>(std::min<long long>(100, Plots().gRender.pointsDrawn * 100 / Plots().gPlotScreen.totalPoints));
      if (percent != Plots().gRender.lastPercent) {
        Plots().gRender.lastPercent = percent;
        UpdateStatusText("Rendering plot screen...%d%%", percent);
      }
    }
  }
  return !Cancelled();
}

int TracePaletteIndex(const TraceStyle& style) { return TraceColourIndex(style.colourCode); }

void SetupTracePen(const TraceStyle& style, int* width) {
  *width = PenWidth(style.widthCode);
  SetPen(0, *width, TracePaletteIndex(style));
  if (MonochromeTraces() && style.lineType > 1) {
    SetPatternStyle(style.lineType - 1);
    SetPatternMode(true);
  } else {
    SetPatternMode(false);
  }
}

void DrawMarkers(const double* x, const double* y, int count, const TraceStyle& style) {
  const PlotWindow& w = Plots().gWindow;
  const double tx = 1e-6 * (w.xMax - w.xMin);
  const double ty = 1e-6 * (w.yMax - w.yMin);
  const int colour = TracePaletteIndex(style);
  const int kind = style.marker;
  double base = w.yMin;
  if ((kind == 8 || kind == 9) && w.yMin < 0) base = 0.0;
  int barWidth = 1;
  if ((kind == 8 || kind == 10) && count >= 2) {
    DevicePoint a = WorldToDevice(x[0], base);
    DevicePoint b = WorldToDevice(x[1], base);
    barWidth = std::max(1, std::abs(b.x - a.x));
  }
  const int baseY = WorldToDevice(w.xMin, base).y;
  for (int i = 0; i < count; ++i) {
    if (x[i] < w.xMin - tx || x[i] > w.xMax + tx) continue;
    double v = y[i];
    if (v < w.yMin - ty) continue;
    const bool above = v > w.yMax + ty;
    if (above && kind <= 7) continue;
    if (above) v = w.yMax;
    DevicePoint d = WorldToDevice(x[i], v);
    if (kind >= 1 && kind <= 7)
      DrawMarker(d.x, d.y, colour, kind);
    else if (kind == 9 || kind == 11)
      DrawStick(d.x, d.y, baseY, colour, true);
    else if (kind == 8 || kind == 10)
      DrawBar(d.x, d.y, barWidth, baseY, colour, true);
    if ((i & 4095) == 0 && Cancelled()) return;
  }
}

}  // namespace

long long LastTracePointsDrawn() { return Plots().gLastPointsDrawn; }

void DrawTraceLine(const double* x, const double* y, int count, const TraceStyle& style, bool risingNumbers,
                   std::span<const double> xRuns, std::span<const double> yRuns) {
  Plots().gLastPointsDrawn = 0;
  if (count < 1 || !CurrentDrawTarget()) return;
  int width = 1;
  SetupTracePen(style, &width);
  ClipToPlot(width);
  DrawTarget* target = CurrentDrawTarget();
  const bool antialias = target->Antialias();
  target->SetAntialias(false);

  const PlotWindow& w = Plots().gWindow;
  const double tx = 1e-6 * (w.xMax - w.xMin);
  const double ty = 1e-6 * (w.yMax - w.yMin);
  const double x0 = w.xMin - tx, x1 = w.xMax + tx, y0 = w.yMin - ty, y1 = w.yMax + ty;
  auto inside = [&](double px, double py) { return px >= x0 && px <= x1 && py >= y0 && py <= y1; };

  if (style.lineType != 0) {
    int first = -1;
    for (int i = 0; i < count && first < 0; ++i) {
      if (inside(x[i], y[i])) first = i;
    }
    const int direction = Plots().gGraphInfo.plotDirection;
    const int deviceWidth = std::max(1, Plots().gRender.right - Plots().gRender.left);
    bool thin = false;
    if (direction == 0 && Plots().gGraphInfo.plotMode != -1) {
      thin = Plots().gGraphInfo.plotMode == 1;
      if (Plots().gGraphInfo.plotMode == 0 && count > kThinningPoints) {
        // The count decides once it passes the limit; the rest need not be
        // looked at.
        const long long limit = 50LL * deviceWidth;
        long long insideCount = 0;
        for (int i = std::max(first, 0); i < count && insideCount <= limit; ++i) {
          insideCount += inside(x[i], y[i]) ? 1 : 0;
        }
        thin = insideCount > limit;
      }
    }
    const double plotDeviceHeight = std::max(1.0, w.height * Plots().gRender.scaleY);
    const double pixelY = (w.yMax - w.yMin) / plotDeviceHeight;
    // Without a point inside, segments may still cross the window: every
    // segment is drawn clipped.
    int start = first < 0 ? 0 : std::max(0, first - 1);
    BeginTracePolyline();
    WorldMoveTo(x[start], y[start]);
    long long drawn = 1;
    double lastDrawnY = y[start];
    int skipped = -1;
    // One point after another: a move where the plot direction breaks the
    // line, thinning where asked, else a line to the point.
    auto step = [&](int i) {
      const double px = x[i];
      const double py = y[i];
      if ((direction == 1 && px < x[i - 1]) || (direction == 2 && px > x[i - 1])) {
        WorldMoveTo(px, py);
        lastDrawnY = py;
        skipped = -1;
      } else if (thin && inside(px, py) && std::fabs(py - lastDrawnY) <= pixelY) {
        skipped = i;
      } else {
        if (skipped >= 0) {
          WorldLineTo(x[skipped], y[skipped]);
          ++drawn;
          skipped = -1;
        }
        WorldLineTo(px, py);
        ++drawn;
        lastDrawnY = py;
      }
    };
    // A raster device shows a solid line's points per pixel column: the
    // columns where X does not fall are reduced straight from the values.
    const bool byColumns = Plots().gRender.traceColumns && target->ReducesTraces() && !thin && direction != 2 &&
                           !PatternMode() &&
                           !Plots().gPen.dotted && count - start > kColumnReductionPoints;
    if (byColumns) {
      TraceWindow window{x0, x1, y0, y1};
      const std::function<int(double)> columnOf = [](double v) { return PageToDevice(WorldXToPage(v), 0).x; };
      const long long segment = kReductionSegment * qv::MaxParallelParts();
      for (int from = start + 1; from < count;) {
        const int to = static_cast<int>(std::min<long long>(count, static_cast<long long>(from) + segment));
        const int threads = std::clamp((to - from) / kPointsPerThread, 1, qv::MaxParallelParts());
        for (const ColumnRun& run : SplitTraceIntoColumns(x, y, from, to, window, columnOf, threads)) {
          if (run.kind == RunKind::PointByPoint) {
            for (int i = run.begin; i < run.end; ++i) step(i);
            continue;
          }
          if (run.kind == RunKind::BeyondRight) {
            // Nothing of it shows; the pen only moves on to its end.
            WorldLineTo(x[run.end - 1], y[run.end - 1]);
            drawn += run.end - run.begin;
            continue;
          }
          // The pen stands inside: each of these is a plain line, as it
          // would be for every point of the run.
          WorldLineTo(x[run.begin], y[run.begin]);
          const int a = std::min(run.low, run.high);
          const int b = std::max(run.low, run.high);
          WorldLineTo(x[a], y[a]);
          WorldLineTo(x[b], y[b]);
          WorldLineTo(x[run.end - 1], y[run.end - 1]);
          drawn += run.end - run.begin;
        }
        if (!CountPoints(to - from)) break;
        from = to;
      }
    } else if (thin && Plots().gRender.traceColumns && direction == 0) {
      // Thinning skips the points inside that stay within a pixel of the
      // last drawn Y: whole blocks of them are passed over at once, and a
      // block holding any other point goes point by point. The window test
      // and the step from the last drawn Y hold for every point of a block
      // once they hold for its extents.
      constexpr int kBlock = 16;
      auto passes = [&](double xLo, double xHi, double yLo, double yHi) {
        return xLo >= x0 && xHi <= x1 && yLo >= y0 && yHi <= y1 && yLo - lastDrawnY >= -pixelY &&
               yHi - lastDrawnY <= pixelY;
      };
      // Over an X known to rise among numbers a run of blocks is tried as
      // one first: its X extents are its ends, so only its Y are read, and
      // it passes exactly when each of its blocks would. A run that does not
      // pass goes block by block; after runs that failed one after another
      // the next is tried further on. Where the reader kept the extents of
      // the runs of X and Y, the points from a block on to the end of its
      // kept run lie within that run's extents: when they pass, so do the
      // points. They read none of the values, so they are tried at every
      // block.
      constexpr int kRun = 16 * kBlock;
      constexpr std::size_t kKept = ValueSummary::kBlock;
      const std::size_t keptRuns = risingNumbers ? std::min(xRuns.size(), yRuns.size()) / 2 : 0;
      long long nextRun = risingNumbers ? start + 1 : count;
      int failedRuns = 0;
      long long pending = 0;
      for (int i = start + 1; i < count;) {
        int end = std::min(count, i + kBlock);
        bool passed = false;
        const std::size_t run = static_cast<std::size_t>(i) / kKept;
        if (run < keptRuns) {
          // The kept run that i lies in bounds its points from i on too; it
          // reads nothing of the trace, so it is tried at every block, and
          // one that does not pass goes by its blocks up to its end (a drawn
          // point lies there).
          passed = passes(xRuns[2 * run], xRuns[2 * run + 1], yRuns[2 * run], yRuns[2 * run + 1]);
          if (passed) end = static_cast<int>(std::min((run + 1) * kKept, static_cast<std::size_t>(count)));
        } else if (i >= nextRun && count - i >= kRun) {
          double yLo, yHi;
          NumberBlockExtents(y + i, kRun, &yLo, &yHi);
          passed = passes(x[i], x[i + kRun - 1], yLo, yHi);
          if (passed) {
            end = i + kRun;
            failedRuns = 0;
          } else {
            nextRun = i + (static_cast<long long>(kRun) << std::min(failedRuns, 4));
            ++failedRuns;
          }
        }
        if (!passed && end - i == kBlock) {
          if (risingNumbers) {
            // X rising among numbers: a block's X extents are its ends, so
            // only its Y are read, as for a run.
            double yLo, yHi;
            NumberBlockExtents(y + i, kBlock, &yLo, &yHi);
            passed = passes(x[i], x[end - 1], yLo, yHi);
          } else {
            double lo[2], hi[2];
            passed = FiniteBlockExtents(x + i, y + i, kBlock, lo, hi) && passes(lo[0], hi[0], lo[1], hi[1]);
          }
        }
        if (passed) {
          skipped = end - 1;
        } else {
          for (int k = i; k < end; ++k) step(k);
        }
        pending += end - i;
        i = end;
        if (pending >= 65536) {
          const bool go = CountPoints(pending);
          pending = 0;
          if (!go) break;
        }
      }
      if (pending) CountPoints(pending);
    } else {
      long long pending = 0;
      for (int i = start + 1; i < count; ++i) {
        step(i);
        if (++pending >= 65536) {
          if (!CountPoints(pending)) {
            pending = 0;
            break;
          }
          pending = 0;
        }
      }
      if (pending) CountPoints(pending);
    }
    if (skipped >= 0) {
      WorldLineTo(x[skipped], y[skipped]);
      ++drawn;
    }
    EndTracePolyline();
    Plots().gLastPointsDrawn = drawn;
  }
  target->SetAntialias(antialias);
  SetPatternMode(false);

  const PlotRecord& p = Plots().gPlots[std::clamp(Plots().gGraphInfo.currentPlot, 0, kMaxPlots - 1)];
  if (p.symbolsShown && style.marker != 0 && !Cancelled()) DrawMarkers(x, y, count, style);
  RestoreClip();
}

double DigitalLevel(int state, double previousLevel, int mode, int previousState, int counters[2]) {
  if (state != 1 && state != 6) return state;
  const bool first = mode == 0;
  if (first && counters && previousState != state) {
    if (state == 1) counters[0]++;
    if (state == 6) counters[1]++;
  }
  int prev = previousState;
  if (prev != 1 && prev != 5 && prev != 6 && prev != 2 && prev != 3) prev = 0;
  const bool low = previousLevel < 2.5;
  if (first) {
    if (state == 1) {
      switch (prev) {
        case 0: return 1;
        case 1: return low ? 1 : 4;
        case 5: return 4;
        case 6: return previousLevel;
        default: return 4;
      }
    }
    switch (prev) {
      case 0: return 2;
      case 1: return low ? 2 : 3;
      case 5: return 3;
      case 6: return previousLevel;
      default: return 3;
    }
  }
  if (state == 1) {
    switch (prev) {
      case 0: return 4;
      case 1: return previousLevel;
      case 5: return 1;
      default: return !low ? 1 : 4;  // previous state 6, and 2 or 3 alike
    }
  }
  switch (prev) {
    case 0: return 3;
    case 6: return previousLevel;
    case 5: return 2;
    default: return !low ? 2 : 3;  // previous state 1, and 2 or 3 alike
  }
}

void DrawDigitalTrace(const double* x, const double* y, int count, const TraceStyle& style, double offset) {
  if (count < 1 || !CurrentDrawTarget()) return;
  int width = 1;
  SetupTracePen(style, &width);
  const PlotWindow& w = Plots().gWindow;
  auto clampLevel = [&](double v) { return std::clamp(v, w.yMin, w.yMax); };
  int counters[2] = {0, 0};
  int previousState = -1;
  double level = 0.0;
  BeginTracePolyline();
  for (int i = 0; i < count; ++i) {
    // A data file's NaN or huge value is no state: it draws as state 0.
    const int state = qv::CheckedInt(y[i]);
    if (i == 0) {
      level = DigitalLevel(state, 0.0, 0, -1, counters);
      WorldMoveTo(x[0], clampLevel(offset + level));
      previousState = state;
      continue;
    }
    if (state == previousState) continue;
    double next = DigitalLevel(state, level, 0, previousState, counters);
    // The old level runs up to the sample where the state changes, then the
    // step goes straight to the new level.
    WorldLineTo(x[i], clampLevel(offset + level));
    WorldLineTo(x[i], clampLevel(offset + next));
    level = next;
    previousState = state;
    if ((i & 65535) == 0 && !CountPoints(65536)) break;
  }
  WorldLineTo(x[count - 1], clampLevel(offset + level));
  EndTracePolyline();
  SetPatternMode(false);
}

void DrawPlotTraces() {
  const int plot = std::clamp(Plots().gGraphInfo.currentPlot, 0, kMaxPlots - 1);
  const PlotRecord& p = Plots().gPlots[plot];
  const bool digital = p.kind == kPlotDigital;
  bool report = true;
  int digitalNumber = 0;
  for (int i = 0; i < Plots().gTraceCount && !Cancelled(); ++i) {
    TraceRecord* t = Plots().gTraces[i];
    if (t->plotIndex != plot || t->state == kTraceHidden) continue;
    if (t->lineType == 0 && t->marker == 0) continue;
    const int xLog = Plots().gGraphInfo.bottomAxis.logFlag != 0 ? 1 : 0;
    const int yLog = digital ? 0 : p.leftAxis.logFlag;
    if (!LoadTraceData(i, xLog, yLog, report)) {
      t->state = kTraceHidden;
      report = false;
      continue;
    }
    TraceStyle style;
    InitTraceStyle(&style);
    style.lineType = t->lineType;
    style.colourCode = t->colourCode;
    style.marker = t->marker;
    style.widthCode = t->widthCode;
    if (t->state == kTraceHighlighted) style.widthCode = 2;
    if (Plots().gGraphInfo.displayMode == 3 || Plots().gGraphInfo.displayMode == 4) style.widthCode += 1;
    const bool hiddenRun = Plots().gPlotScreen.monteCarloFormat && t->yVector && t->yVector->run >= 2;
    const TraceCache& c = Plots().gTraceCache;
    if (digital) {
      ++digitalNumber;
      t->digitalOffset = Plots().gWindow.yMax - 8.0 * digitalNumber;
      DrawDigitalTrace(c.x.data(), c.y.data(), c.count, style, t->digitalOffset);
      if (!hiddenRun) DrawCurveLabel(*t, style);
    } else {
      const bool risingNumbers = c.xSummary && c.ySummary && c.xSummary->numbers && c.xSummary->rises &&
                                 c.ySummary->numbers;
      std::span<const double> xRuns, yRuns;
      if (risingNumbers && c.xSummary->blocks && c.ySummary->blocks) {
        xRuns = *c.xSummary->blocks;
        yRuns = *c.ySummary->blocks;
      }
      DrawTraceLine(c.x.data(), c.y.data(), c.count, style, risingNumbers, xRuns, yRuns);
      if (!hiddenRun && p.traceCount > 1) DrawCurveLabel(*t, style);
    }
    if (!hiddenRun) DrawTraceLegendEntry(*t, style);
  }
}

void DrawPolarGrid() {
  const PlotWindow& w = Plots().gWindow;
  const double step = w.xStep > 0 ? w.xStep : 1.0;
  const int n = std::max(1, w.xDivisions / 2);
  SetPen(0, 1, Plots().gGraphInfo.roleColours[kRoleGrid]);
  BrushSpec none;
  none.style = BrushStyle::Null;
  if (CurrentDrawTarget()) CurrentDrawTarget()->SetBrush(none);
  for (int k = 1; k <= n; ++k) {
    double r = k * step;
    DevicePoint a = WorldToDevice(-r, r);
    DevicePoint b = WorldToDevice(r, -r);
    if (CurrentDrawTarget()) CurrentDrawTarget()->DrawEllipse({a.x, a.y, b.x + 1, b.y + 1});
  }
  const double rMax = n * step;
  for (int deg = 0; deg < 180; deg += 15) {
    double a = deg * std::numbers::pi / 180.0;
    WorldMoveTo(-rMax * std::cos(a), -rMax * std::sin(a));
    WorldLineTo(rMax * std::cos(a), rMax * std::sin(a));
  }
  SetTextColourCode(Plots().gGraphInfo.roleColours[kRoleText]);
  for (int k = 1; k <= n; ++k) {
    for (int side : {-1, 1}) {
      PagePoint p = WorldToPage(side * k * step, 0.0);
      DrawTickNumber(p.x, p.y + CharHeightPage(), side * k * step, 0, 0, 1, 1);
    }
  }
}

void DrawSmithGrid() {
  DrawTarget* target = CurrentDrawTarget();
  if (!target) return;
  BrushSpec none;
  none.style = BrushStyle::Null;
  target->SetBrush(none);
  auto circle = [&](double cx, double cy, double r) {
    DevicePoint a = WorldToDevice(cx - r, cy + r);
    DevicePoint b = WorldToDevice(cx + r, cy - r);
    target->DrawEllipse({a.x, a.y, b.x + 1, b.y + 1});
  };
  const int gridWidth = Plots().gRender.kind == kDeviceScreen ? 1 : PenWidth(Session().gViewerConfig.printGridLineThick);
  SetPen(0, PenWidth(1), Plots().gGraphInfo.roleColours[kRoleAxis]);
  circle(0, 0, 1);
  SetPen(0, gridWidth, Plots().gGraphInfo.roleColours[kRoleGrid]);
  static const double kValues[] = {0.2, 0.5, 1, 2, 5};
  SetTextColourCode(Plots().gGraphInfo.roleColours[kRoleText]);
  for (double r : kValues) {
    circle(r / (r + 1), 0, 1 / (r + 1));
    PagePoint p = WorldToPage((r - 1) / (r + 1), 0);
    DrawTickNumber(p.x, p.y - CharHeightPage() / 4, r, 0, 0, 0, 1);
  }
  WorldMoveTo(-1, 0);
  WorldLineTo(1, 0);
  for (double x : kValues) {
    for (int sign : {1, -1}) {
      // Reactance circle: centre (1, 1/x), radius 1/x, drawn inside the
      // unit circle as a polyline.
      const double cx = 1, cy = sign / x, r = 1 / x;
      bool started = false;
      for (int k = 0; k <= 180; ++k) {
        double a = k * std::numbers::pi / 90.0;
        double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
        if (px * px + py * py > 1.0000001) {
          started = false;
          continue;
        }
        if (!started)
          WorldMoveTo(px, py);
        else
          WorldLineTo(px, py);
        started = true;
      }
      // Where the arc meets the unit circle.
      double gx = (x * x - 1) / (x * x + 1), gy = sign * 2 * x / (x * x + 1);
      PagePoint p = WorldToPage(gx * 1.06, gy * 1.06);
      DrawTickNumber(p.x, p.y, sign * x, 0, 0, 1, 1);
    }
  }
}

void DrawPolarChart() {
  Plots().gGraphInfo.currentPlot = 0;
  // The chart's grid and traces map through plot 0's window.
  if (!SetAxisScaling(0, 0)) return;
  DrawPolarGrid();
  DrawPlotTraces();
  DrawHeadingsAndCaptions();
}

void DrawSmithChart() {
  Plots().gGraphInfo.currentPlot = 0;
  if (!SetAxisScaling(0, 0)) return;
  DrawSmithGrid();
  DrawPlotTraces();
  DrawHeadingsAndCaptions();
}

}  // namespace qv::viewer
