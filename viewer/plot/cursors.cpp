/*
 * Runs the two measurement cursors, whose state lives in the cursor block of the plot state. A
 * command, key or mouse event picks a trace, loads it into the trace cache, finds the visible
 * index range, sets the point and reads its values. The paths then end in CursorReadout, which
 * rebuilds the marks, the printed texts and the readout window. Both cursors share the one trace
 * cache, so EnsureCursorTraceData has to run for a cursor before its range or point is read from
 * there. The placing rules themselves come from cursor_positioning.
 */
#include "viewer/plot/cursors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/ascii_text.h"
#include "viewer/data/data_store.h"
#include "viewer/data/engineering_format.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/plot_axes.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/special_charts.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {

namespace {

// Mouse mode 1 of the main window is the cursor mode.
constexpr int kCursorMouseMode = 1;
constexpr int kReadoutDigits = 8;
// Starting value of longestLine, equal to the default in CursorBlock; the width only grows from
// here until the next reset.
constexpr int kShortestReadoutLine = 19;

// May be null: marks and printed texts are still kept up to date, only the window calls are
// skipped.
CursorReadoutUi* gReadoutUi = nullptr;
CursorDialogUi* gDialogUi = nullptr;

CursorBlock& Block() { return Plots().gCursors; }
// The index is clamped, so -1 (no active cursor) would give cursor 1's record. Code that depends
// on an active cursor has to test for it first.
CursorRecord& Cursor(int i) { return Block().cursors[std::clamp(i, 0, 1)]; }

bool ValidTrace(int t) { return t >= 0 && t < Plots().gTraceCount; }

const AxisRecord& YAxisOf(int plot) { return Plots().gPlots[std::clamp(plot, 0, kMaxPlots - 1)].leftAxis; }
bool DigitalPlot(int plot) { return Plots().gPlots[std::clamp(plot, 0, kMaxPlots - 1)].kind == kPlotDigital; }

void Redraw() {
  if (gReadoutUi) gReadoutUi->RepaintMarks();
}

// The trace of the cursor in the trace cache, with the drawing scale of its
// plot; false (and no trace) when it cannot be loaded.
bool EnsureCursorTraceData(CursorRecord& c) {
  if (!ValidTrace(c.trace)) {
    c.trace = -1;
    return false;
  }
  // Digital plots have no logarithmic Y, whatever their axis record says.
  const int yLog = DigitalPlot(c.plot) ? 0 : YAxisOf(c.plot).logFlag;
  if (!LoadTraceData(c.trace, Plots().gGraphInfo.bottomAxis.logFlag, yLog, true)) {
    c.trace = -1;
    return false;
  }
  // The plot is made current before the scaling is set, the same order CursorMouse uses before
  // converting a page position.
  Plots().gGraphInfo.currentPlot = c.plot;
  SetAxisScaling(0, 0);
  return true;
}

CursorSpan SpanOf(const CursorRecord& c) {
  const TraceCache& cache = Plots().gTraceCache;
  return CursorSpan{&cache.x, &cache.y, c.first, c.last};
}

// The axis window, or the data range of an axis whose range is set.
void FindVisibleRange(CursorRecord& c) {
  const AxisRecord& xa = Plots().gGraphInfo.bottomAxis;
  const AxisRecord& ya = YAxisOf(c.plot);
  const double xLow = xa.rangeSet ? xa.dataMin : xa.low, xHigh = xa.rangeSet ? xa.dataMax : xa.high;
  const double yLow = ya.rangeSet ? ya.dataMin : ya.low, yHigh = ya.rangeSet ? ya.dataMax : ya.high;
  const TraceCache& cache = Plots().gTraceCache;
  // An axis may run from high to low, while VisibleSpan compares against a low and a high edge, so
  // the limits are put in order here.
  const CursorSpan s = VisibleSpan(cache.x, cache.y, std::min(xLow, xHigh), std::max(xLow, xHigh),
                                   std::min(yLow, yHigh), std::max(yLow, yHigh));
  c.first = s.first;
  c.last = s.last;
  // The step is taken from the whole trace, not the visible part: 250 points give 25, 7 points
  // give 1.
  c.step = std::max(1, static_cast<int>(cache.x.size()) / 10);
}

// Needs a valid trace index, since the record is dereferenced unchecked. It also moves the cursor
// to the trace's plot, with a negative plot index taken as 0. The trace's own texts win over the
// vector names.
void TakeTraceNames(CursorRecord& c) {
  const TraceRecord* t = Plots().gTraces[c.trace];
  c.plot = std::max(0, t->plotIndex);
  c.xName = t->text1 ? t->text1 : (t->xVector ? t->xVector->name : "");
  c.label = t->label;
  c.thirdName = t->text2 ? t->text2 : (t->thirdVector ? t->thirdVector->name : "");
}

// The values at the cursor's point from the trace cache.
void ReadPoint(CursorRecord& c) {
  const TraceCache& cache = Plots().gTraceCache;
  // A floating cursor has point -1, so its x and y stay as the mouse set them.
  if (c.point < 0 || c.point >= static_cast<int>(cache.x.size())) return;
  c.x = cache.x[c.point];
  c.y = cache.y[c.point];
  c.third = c.point < static_cast<int>(cache.third.size()) ? cache.third[c.point] : 0.0;
}

void UpdateCursorPoint(CursorRecord& c) {
  ReadPoint(c);
  CursorReadout();
}

std::string Line(const std::string& name, double value) {
  return " " + name + "=" + FormatEngineering(value, kReadoutDigits) + " ";
}

// Cursor values are kept in axis units: 3 on a logarithmic X axis reads as 1000.
double RealX(double x) { return Plots().gGraphInfo.bottomAxis.logFlag ? std::pow(10.0, x) : x; }
double RealY(const CursorRecord& c) {
  const int log = DigitalPlot(c.plot) ? 0 : YAxisOf(c.plot).logFlag;
  if (log == 0) return c.y;
  const double v = std::pow(10.0, c.y);
  // A logFlag of -1 marks an axis of negative values: a stored 2 reads as -100.
  return log == -1 ? -v : v;
}

void CursorLines(int i, bool both, std::vector<std::string>* lines) {
  const CursorRecord& c = Cursor(i);
  static const char* kShapeMarks[] = {"+", "x", "|"};
  char heading[32];
  // The heading shows a shape mark only when both cursors need telling apart, and only for shapes
  // 0 to 2, which have a character here.
  if (both && c.shape >= 0 && c.shape <= 2)
    std::snprintf(heading, sizeof heading, " Cursor %d (%s):", i + 1, kShapeMarks[c.shape]);
  else
    std::snprintf(heading, sizeof heading, " Cursor %d:", i + 1);
  lines->push_back(heading);
  if (!c.thirdName.empty()) lines->push_back(Line(c.thirdName, c.third));
  const std::string xName = c.xName.empty() ? "X" : c.xName;
  const std::string label = c.label.empty() ? "Y" : c.label;
  if (Plots().gPlotScreen.smithShown) {
    // A point on the Smith chart is a reflection coefficient: it reads as
    // the impedance it stands for.
    const SmithReading z = SmithValues(RealX(c.x), RealY(c));
    lines->push_back(Line("ZR[" + label + "]", z.resistance));
    lines->push_back(Line("ZI[" + label + "]", z.reactance));
    lines->push_back(Line("VWSR", z.vswr));
    return;
  }
  lines->push_back(Line(xName, RealX(c.x)));
  if (DigitalPlot(c.plot)) {
    static const char kStates[] = "0XFRU1Z";
    const int state = static_cast<int>(c.y);
    // Y is cut to a whole number and used as an index, so 5 reads as "1"; anything outside 0..6
    // reads as X.
    const char letter = state >= 0 && state < 7 ? kStates[state] : 'X';
    lines->push_back(" " + label + "=" + std::string(1, letter) + " ");
  } else if (Plots().gPlotScreen.polarShown) {
    lines->push_back(Line("I[" + label + "]", RealY(c)));
  } else {
    lines->push_back(Line(label, RealY(c)));
  }
}

// Works on real values, not axis units. With stored X of 1 and 3 on a logarithmic axis, x1 is 10
// and x2 is 1000, so the difference is 990 and the ratio 100.
void DifferenceLines(std::vector<std::string>* lines) {
  const CursorBlock& b = Block();
  const CursorRecord &c1 = b.cursors[0], &c2 = b.cursors[1];
  const double x1 = RealX(c1.x), x2 = RealX(c2.x), y1 = RealY(c1), y2 = RealY(c2);
  const double dx = x2 - x1;
  if (b.switches[kReadoutDeltaX]) lines->push_back(Line("X2-X1", dx));
  if (b.switches[kReadoutDeltaY]) lines->push_back(Line("Y2-Y1", y2 - y1));
  if (b.switches[kReadoutRatioX]) {
    // On a logarithmic axis x1 is a power of ten, so the zero test concerns linear axes.
    if (!Plots().gGraphInfo.bottomAxis.logFlag && x1 == 0)
      lines->push_back(" X2/X1=Error:X1=0 ");
    else
      lines->push_back(Line("X2/X1", x2 / x1));
  }
  if (b.switches[kReadoutRatioY]) {
    if (y1 == 0)
      lines->push_back(" Y2/Y1=Error:Y1=0 ");
    else
      lines->push_back(Line("Y2/Y1", y2 / y1));
  }
  if (b.switches[kReadoutSlope]) {
    if (std::fabs(dx) < 1e-30)
      lines->push_back(" SLOPE=inf. ");
    else
      lines->push_back(Line("SLOPE", (y2 - y1) / dx));
  }
  if (b.switches[kReadoutInverseDx]) {
    // Over a time axis the inverse distance is a frequency: a dx of 0.002 gives FREQ 500.
    const bool time = EqualsNoCase(Plots().gGraphInfo.bottomAxis.caption.text, "TIME");
    const std::string name = time ? "FREQ" : "1/DX";
    if (std::fabs(dx) < 1e-300)
      lines->push_back(" " + name + "=INF ");
    else
      lines->push_back(Line(name, 1 / dx));
  }
}

// The marks of the graph-info block follow the cursors.
void UpdateMarks() {
  GraphInfo& g = Plots().gGraphInfo;
  for (int i = 0; i < 2; ++i) {
    const CursorRecord& c = Cursor(i);
    CursorMark& m = g.cursors[i];
    m.shown = c.shown;
    m.shape = c.shape;
    m.colour = g.roleColours[kRoleCursor];
    m.plot = c.plot;
    m.worldX = c.x;
    double y = c.y;
    // Only the mark is shifted by the trace's offset within the digital plot; the cursor's own y
    // keeps the state number for the readout.
    if (ValidTrace(c.trace) && DigitalPlot(c.plot)) y += Plots().gTraces[c.trace]->digitalOffset;
    // The mark stays inside its plot.
    const AxisRecord& ya = YAxisOf(c.plot);
    // The limits apply to the mark alone. With a Y axis of 0..5 and a value of 7 the mark sits at
    // 5 while the readout still says 7.
    const AxisRecord& xa = g.bottomAxis;
    m.worldY = std::clamp(y, std::min(ya.low, ya.high), std::max(ya.low, ya.high));
    m.worldX = std::clamp(c.x, std::min(xa.low, xa.high), std::max(xa.low, xa.high));
  }
}

// Places the point nearest in X to x within the visible range.
int NearestPoint(const CursorRecord& c, double x) {
  // The range must not be empty, as first is used as an index. X need not be sorted, and of two
  // equally near points the earlier one wins.
  const TraceCache& cache = Plots().gTraceCache;
  int best = c.first;
  for (int i = c.first; i <= c.last; ++i) {
    if (std::fabs(cache.x[i] - x) < std::fabs(cache.x[best] - x)) best = i;
  }
  return best;
}

// Keeps a stepped index inside the visible range by going round: with 10..19, point 9 becomes 19
// and 22 becomes 12. An empty range gives first, which also avoids a division by zero.
int Wrap(const CursorRecord& c, int point) {
  const int n = c.last - c.first + 1;
  if (n <= 0) return c.first;
  int r = (point - c.first) % n;
  if (r < 0) r += n;
  return c.first + r;
}

}  // namespace

CursorReadoutUi* SetCursorReadoutUi(CursorReadoutUi* ui) {
  CursorReadoutUi* old = gReadoutUi;
  gReadoutUi = ui;
  return old;
}

// Only the pointer is kept, so the caller must keep ui alive while it is installed.
CursorDialogUi* SetCursorDialogUi(CursorDialogUi* ui) {
  CursorDialogUi* old = gDialogUi;
  gDialogUi = ui;
  return old;
}

bool AnyCursorShown() { return Block().cursors[0].shown || Block().cursors[1].shown; }
bool CursorActive(int cursor) { return Block().active == cursor; }
bool ReadoutSwitchOn(int which) { return which >= 0 && which < kReadoutSwitches && Block().switches[which]; }
// A floating cursor counts as having a mode set too, since only tracking is excluded.
bool CursorPositionModeSet() { return Block().active >= 0 && Cursor(Block().active).mode != kCursorTrack; }

void ResetCursors() {
  CursorBlock& b = Block();
  for (CursorRecord& c : b.cursors) {
    // The shapes are user settings and outlive the reset; the default record would turn both
    // cursors into shape 0.
    const int shape = c.shape, saved = c.savedShape;
    c = CursorRecord{};
    c.shape = shape;
    c.savedShape = saved;
  }
  b.active = -1;
  for (int& s : b.switches) s = 0;
  b.longestLine = kShortestReadoutLine;
  b.lineCount = 0;
}

void ResetCursorsWithStyles() {
  CursorBlock& b = Block();
  // The configured styles must reach shape before ResetCursors, which carries the shapes over and
  // clears the other fields.
  b.cursors[0].savedShape = Session().gViewerConfig.cursor1Style;
  b.cursors[1].savedShape = Session().gViewerConfig.cursor2Style;
  for (CursorRecord& c : b.cursors) c.shape = c.savedShape;
  ResetCursors();
}

void ClearCursors() {
  // Taken before ResetCursors wipes the shown flags, which would otherwise make the final redraw
  // test fail.
  const bool wereShown = AnyCursorShown();
  if (Plots().gPlotScreen.mouseMode == kCursorMouseMode) Plots().gPlotScreen.mouseMode = 0;
  // CursorReadout, which normally copies the shown flags to the marks, is not called here, so the
  // marks are switched off directly.
  for (CursorMark& m : Plots().gGraphInfo.cursors) m.shown = 0;
  Plots().gGraphInfo.readoutShown = 0;
  ClearCursorReadoutTexts();
  if (gReadoutUi) gReadoutUi->CloseReadout();
  ResetCursors();
  if (wereShown) Redraw();
}

int NextVisibleTrace(int start, int direction, int plot) {
  const int n = Plots().gTraceCount;
  if (n <= 0) return -1;
  const int d = direction < 0 ? -1 : 1;
  // An invalid start is placed just outside the list, so the first step lands on trace 0 going
  // forward or on trace n-1 going back.
  if (start < 0 || start >= n) start = d > 0 ? -1 : n;
  // Running k up to n tries the start trace itself last, so a lone visible trace is found again.
  for (int k = 1; k <= n; ++k) {
    // The second "+ n) % n" handles negative indices: with n = 4, start 0 and one step back, -1
    // becomes 3.
    int i = ((start + d * k) % n + n) % n;
    const TraceRecord* t = Plots().gTraces[i];
    // A trace with neither a line nor a marker has nothing drawn for a cursor to ride on.
    if (t->state == kTraceHidden || (t->lineType == 0 && t->marker == 0)) continue;
    if (plot >= 0 && t->plotIndex != plot) continue;
    return i;
  }
  return -1;
}

void MoveCursorToNextTrace(int cursor, int direction, int plotStep, int plot) {
  CursorBlock& b = Block();
  // The cursor becomes active even if no trace is found below. Callers that must keep the active
  // cursor save it and put it back.
  b.active = std::clamp(cursor, 0, 1);
  CursorRecord& c = Cursor(cursor);
  const int before = c.trace, beforePoint = c.point;
  // With a valid trace and no move requested the trace is kept, and the call only places the
  // cursor anew. A target plot takes precedence over a plot step, and a plot step over a
  // direction.
  if (!ValidTrace(c.trace) || direction != 0 || plotStep != 0 || plot >= 0) {
    const int plots = std::max(1, Plots().gGraphInfo.plotCount);
    int found = -1;
    if (plot >= 0) {
      const int d = direction != 0 ? direction : (plot >= c.plot ? 1 : -1);
      found = NextVisibleTrace(c.trace, d, plot);
    } else if (plotStep != 0) {
      // Plots wrap round as well: with 3 plots, one step back from plot 0 gives plot 2. The search
      // then begins at the first trace of the list.
      const int target = ((c.plot + plotStep) % plots + plots) % plots;
      found = NextVisibleTrace(-1, 1, target);
    } else {
      found = NextVisibleTrace(c.trace, direction != 0 ? direction : 1, -1);
    }
    if (found < 0) return;
    c.trace = found;
  }
  TakeTraceNames(c);
  if (!EnsureCursorTraceData(c)) return;
  FindVisibleRange(c);
  // The point index carries over from the previous trace as long as it is visible on the new one.
  if (c.point < c.first || c.point > c.last) c.point = c.first;
  // Modes above tracking place the cursor by their own rule, and ApplyCursorMode updates the
  // readout itself where it places the cursor.
  if (c.mode > kCursorTrack) {
    ApplyCursorMode(cursor, 0);
    return;
  }
  if (c.mode == kCursorFree) c.mode = kCursorTrack;
  if (c.trace == before && c.point == beforePoint && c.shown && AnyCursorShown()) {
    ReadPoint(c);
    CursorReadout();
    return;
  }
  UpdateCursorPoint(c);
}

bool ApplyCursorMode(int cursor, int direction) {
  CursorRecord& c = Cursor(cursor);
  if (!EnsureCursorTraceData(c)) return false;
  // A cursor that floated free rides on its trace again.
  TakeTraceNames(c);
  FindVisibleRange(c);
  const CursorSpan span = SpanOf(c);
  if (span.last < span.first) return false;
  const TraceCache& cache = Plots().gTraceCache;
  // Places the cursor where the trace crosses value. The range test covers the whole trace, but
  // the search covers only the visible span, so a value the trace reaches outside the window still
  // ends in the message. On failure the cursor tracks again and re-reads its old point, replacing
  // the value that had been stored in x or y.
  auto fixed = [&](double value, bool byY) {
    std::optional<CursorHit> hit;
    const auto [lo, hi] =
        std::minmax_element(byY ? cache.y.begin() : cache.x.begin(), byY ? cache.y.end() : cache.x.end());
    if (value >= *lo && value <= *hi) hit = FindCursorValue(span, value, byY, c.point, direction);
    if (!hit) {
      ErrorBox(0, "Specified cursor value not found");
      c.mode = kCursorTrack;
      UpdateCursorPoint(c);
      return false;
    }
    c.point = hit->point;
    // ReadPoint comes first for the third quantity; its x and y are then replaced by the
    // interpolated crossing.
    ReadPoint(c);
    c.x = hit->x;
    c.y = hit->y;
    CursorReadout();
    return true;
  };
  switch (c.mode) {
    // The wanted value is the cursor's own coordinate. A hit writes the same value back, so
    // repeated arrow keys go on searching for it.
    case kCursorFixX: return fixed(c.x, false);
    case kCursorFixY: return fixed(c.y, true);
    case kCursorMaximum:
    case kCursorMinimum: c.point = FindCursorExtreme(span, c.mode == kCursorMaximum).point; break;
    case kCursorPeak:
    case kCursorTrough: c.point = FindCursorTurn(span, c.mode == kCursorPeak, c.point, direction).point; break;
    case kCursorMaxSlope: c.point = FindCursorMaxSlope(span).point; break;
    case kCursorRms:
    case kCursorMean: {
      const std::optional<double> level = CursorLevel(span, c.mode == kCursorRms);
      // With fewer than two visible points or no X extent there is no level, and the cursor stays
      // where it is.
      if (!level) return true;
      // The level is worked out anew each time and then looked up like a fixed Y, so the arrow
      // keys go from one crossing to the next.
      return fixed(*level, true);
    }
    default: break;
  }
  UpdateCursorPoint(c);
  return true;
}

void SelectCursor(int cursor, bool show) {
  cursor = std::clamp(cursor, 0, 1);
  CursorBlock& b = Block();
  const bool before0 = b.cursors[0].shown, before1 = b.cursors[1].shown;
  // With no cursor in use yet, the cached trace data is dropped, so the first cursor loads its
  // trace afresh.
  if (!AnyCursorShown()) FreeTraceDataCache();
  if (show) {
    b.active = cursor;
    b.cursors[cursor].shown = 1;
    Plots().gPlotScreen.mouseMode = kCursorMouseMode;
    MoveCursorToNextTrace(cursor, 0, 0, -1);
  } else {
    // Only the active state ends here: the shown flags are untouched, so the marks and readout
    // remain.
    b.active = -1;
    if (Plots().gPlotScreen.mouseMode == kCursorMouseMode) Plots().gPlotScreen.mouseMode = 0;
  }
  // MoveCursorToNextTrace can return early without a readout, so it is rebuilt here in either
  // case.
  CursorReadout();
  if (before0 != static_cast<bool>(b.cursors[0].shown) || before1 != static_cast<bool>(b.cursors[1].shown)) Redraw();
}

void SelectNextCursor() {
  const int active = Block().active;
  SelectCursor(active < 0 ? 0 : 1 - active, true);
}

void ShowBothCursors() {
  const int active = Block().active;
  for (int i = 0; i < 2; ++i) {
    if (!Cursor(i).shown) SelectCursor(i, true);
  }
  // SelectCursor makes the cursor it shows active, so the earlier choice is put back. If none was
  // active, the cursor shown last stays active.
  if (active >= 0) Block().active = active;
}

void ToggleReadoutSwitch(int which) {
  if (which < 0 || which >= kReadoutSwitches) return;
  // Difference lines appear only while both cursors are shown.
  ShowBothCursors();
  Block().switches[which] = Block().switches[which] ? 0 : 1;
  CursorReadout();
}

void RefreshCursors() {
  for (int i = 0; i < 2; ++i) {
    CursorRecord& c = Cursor(i);
    if (!c.shown) continue;
    // A floating cursor belongs to no trace point, so its coordinates are left as they are.
    if (c.mode == kCursorFree) continue;
    if (!ValidTrace(c.trace)) {
      // One cursor whose trace is gone clears both, and the loop must end because the records have
      // been reset.
      ClearCursors();
      return;
    }
    const int active = Block().active;
    MoveCursorToNextTrace(i, 0, 0, -1);
    Block().active = active;
  }
  CursorReadout();
}

void CursorMouse(int kind, int pageX, int pageY, bool ctrl) {
  CursorBlock& b = Block();
  if (kind == kCursorRightPress) {
    // Handled before the test for an active cursor, so a right press can also bring up cursor 1
    // when none is active.
    SelectCursor(b.active < 0 ? 0 : 1 - b.active, true);
    return;
  }
  if (b.active < 0) return;
  CursorRecord& c = Cursor(b.active);
  // Only a press picks the mode; a drag goes on in the mode the press chose.
  if (kind == kCursorPress) c.mode = ctrl ? kCursorFree : kCursorTrack;
  const int plot = PlotAtPoint(pageX, pageY);
  if (plot < 0) return;
  if (c.mode == kCursorFree) {
    // Page units convert through the scaling of the current plot, so the plot under the mouse is
    // made current and scaled first.
    Plots().gGraphInfo.currentPlot = plot;
    if (!SetAxisScaling(0, 0)) return;
    c.plot = plot;
    PageToWorld(pageX, pageY, &c.x, &c.y);
    // No point index applies off the trace. The next arrow key therefore starts from the first
    // visible point.
    c.point = -1;
    // Off the trace its values are no longer the trace's: the readout names
    // plain Y and shows no third quantity.
    c.label.clear();
    c.thirdName.clear();
    CursorReadout();
    return;
  }
  // Dragging into another plot moves the cursor to a trace of that plot; within the same plot it
  // keeps its trace.
  if (plot != c.plot || !ValidTrace(c.trace))
    MoveCursorToNextTrace(b.active, 0, 0, plot);
  else
    TakeTraceNames(c);
  // Also makes the cursor's plot current again, which the PageToWorld call below depends on.
  if (!EnsureCursorTraceData(c)) return;
  FindVisibleRange(c);
  if (c.last < c.first) return;
  double wx = 0, wy = 0;
  PageToWorld(pageX, pageY, &wx, &wy);
  // Only the X position of the mouse counts; Y follows from the trace.
  c.point = NearestPoint(c, wx);
  UpdateCursorPoint(c);
}

bool CursorKeyPress(int key) {
  CursorBlock& b = Block();
  if (b.active < 0) return false;
  const int cursor = b.active;
  CursorRecord& c = Cursor(cursor);
  switch (key) {
    // These four keys change the trace, so they are dealt with before the present trace is loaded
    // and stepped through.
    case kCursorKeyUp: MoveCursorToNextTrace(cursor, -1, 0, -1); return true;
    case kCursorKeyDown: MoveCursorToNextTrace(cursor, 1, 0, -1); return true;
    case kCursorKeyPageUp: MoveCursorToNextTrace(cursor, 0, -1, -1); return true;
    case kCursorKeyPageDown: MoveCursorToNextTrace(cursor, 0, 1, -1); return true;
    default: break;
  }
  if (!EnsureCursorTraceData(c)) return false;
  FindVisibleRange(c);
  if (c.last < c.first) return false;
  if (c.point < c.first || c.point > c.last) c.point = c.first;
  const bool crossingModes =
      c.mode == kCursorFixX || c.mode == kCursorFixY || c.mode == kCursorRms || c.mode == kCursorMean;
  const bool turnModes = c.mode == kCursorPeak || c.mode == kCursorTrough;
  switch (key) {
    // With 0..99 visible and a step of 10, Tab from point 95 goes to 105, which wraps to 5.
    case kCursorKeyTab: c.point = Wrap(c, c.point + c.step); break;
    case kCursorKeyBackTab: c.point = Wrap(c, c.point - c.step); break;
    case kCursorKeyHome: c.point = c.first; break;
    case kCursorKeyEnd: c.point = c.last; break;
    case kCursorKeyLeft:
    case kCursorKeyRight: {
      const int d = key == kCursorKeyLeft ? -1 : 1;
      if (crossingModes || turnModes) {
        // The key counts as taken even when no crossing is found, since ApplyCursorMode has
        // already told the user.
        ApplyCursorMode(cursor, d);
        return true;
      }
      // In the maximum, minimum and steepest slope modes an arrow moves one point and leaves the
      // mode set, so the next refresh places the cursor by its rule again.
      c.point = Wrap(c, c.point + d);
      break;
    }
    default: return false;
  }
  if (c.mode == kCursorFree) {
    c.mode = kCursorTrack;
    TakeTraceNames(c);
  }
  UpdateCursorPoint(c);
  return true;
}

std::vector<std::string> CursorReadoutLines() {
  std::vector<std::string> lines;
  const bool both = Cursor(0).shown && Cursor(1).shown;
  for (int i = 0; i < 2; ++i) {
    if (!Cursor(i).shown) continue;
    // The empty line parts the two cursors, and CursorReadout relies on it to split the text. The
    // difference lines follow without one and so join the second cursor's part.
    if (!lines.empty()) lines.push_back("");
    CursorLines(i, both, &lines);
  }
  if (both) DifferenceLines(&lines);
  return lines;
}

void CursorReadout() {
  // Runs before the early return too, so marks of cursors no longer shown are switched off.
  UpdateMarks();
  GraphInfo& g = Plots().gGraphInfo;
  ClearCursorReadoutTexts();
  if (!AnyCursorShown()) {
    g.readoutShown = 0;
    if (gReadoutUi) gReadoutUi->CloseReadout();
    return;
  }
  const std::vector<std::string> lines = CursorReadoutLines();
  // The printed readout keeps each cursor's lines and the difference lines.
  int part = 0;
  for (const std::string& line : lines) {
    if (line.empty()) {
      part = 1;
      continue;
    }
    std::string& text = g.readoutTexts[part];
    if (!text.empty()) text += "\n";
    text += line;
  }
  g.readoutShown = 1;
  CursorBlock& b = Block();
  // The width only grows while cursors are in use and goes back to its minimum in ResetCursors.
  for (const std::string& line : lines) b.longestLine = std::max<int>(b.longestLine, static_cast<int>(line.size()));
  b.lineCount = static_cast<int>(lines.size());
  if (gReadoutUi) gReadoutUi->ShowReadout(lines);
  Redraw();
}

bool FillCursorPositionForm(int mode, CursorPositionForm* form) {
  const int active = Block().active;
  if (active < 0) {
    ErrorBox(0, "No cursor active");
    return false;
  }
  CursorRecord& c = Cursor(active);
  form->mode = mode;
  // Other modes need no value, so only the mode is filled in; the same goes for a trace that
  // cannot be loaded.
  if ((mode != kCursorFixX && mode != kCursorFixY) || !EnsureCursorTraceData(c)) return true;
  const TraceCache& cache = Plots().gTraceCache;
  const bool byY = mode == kCursorFixY;
  const std::vector<double>& v = byY ? cache.y : cache.x;
  if (v.empty()) return true;
  // The range spans the whole trace, like the first test in ApplyCursorMode, not just the visible
  // part.
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  const int log = byY ? (DigitalPlot(c.plot) ? 0 : YAxisOf(c.plot).logFlag) : Plots().gGraphInfo.bottomAxis.logFlag;
  // The dialog shows real values: a stored -3 on a logarithmic axis appears as 0.001.
  auto real = [&](double a) { return log ? std::pow(10.0, a) : a; };
  form->minimum = real(*lo);
  form->maximum = real(*hi);
  form->value = real(byY ? c.y : c.x);
  return true;
}

bool ApplyCursorPositionForm(const CursorPositionForm& form) {
  const int active = Block().active;
  if (active < 0) {
    ErrorBox(0, "No cursor active");
    return false;
  }
  CursorRecord& c = Cursor(active);
  const bool fix = form.mode == kCursorFixX || form.mode == kCursorFixY;
  if (fix && (form.value < std::min(form.minimum, form.maximum) || form.value > std::max(form.minimum, form.maximum))) {
    ErrorBox(0, "Specified value out of range");
    return false;
  }
  const bool changed = c.mode != form.mode;
  c.mode = form.mode;
  if (fix) {
    const bool byY = form.mode == kCursorFixY;
    const int log = byY ? (DigitalPlot(c.plot) ? 0 : YAxisOf(c.plot).logFlag) : Plots().gGraphInfo.bottomAxis.logFlag;
    // Back to axis units, so 1000 is stored as 3. A value of 0 or less has no logarithm and is
    // stored unchanged.
    const double stored = log && form.value > 0 ? std::log10(form.value) : form.value;
    (byY ? c.y : c.x) = stored;
  }
  // A fixed value may be new although the mode is not, so those modes are always applied; the
  // others only on a change. The result is true even if the value is then not found, as that has
  // its own message.
  if (fix || changed) ApplyCursorMode(active, 0);
  return true;
}

void CursorPositionCommand() {
  const int active = Block().active;
  CursorPositionForm form;
  // With no active cursor the form call itself shows the message, so the mode passed then does not
  // matter.
  if (!FillCursorPositionForm(active >= 0 ? Cursor(active).mode : kCursorTrack, &form)) return;
  if (!gDialogUi) {
    ShowDialogFailedBox();
    return;
  }
  gDialogUi->RunCursorPosition(form);
}

void SetCursorShapes(const int shapes[2], bool save) {
  for (int i = 0; i < 2; ++i) {
    // Shapes outside 0..4 are brought to the nearest valid one, so -1 becomes 0 and 9 becomes 4.
    Cursor(i).shape = std::clamp(shapes[i], 0, 4);
    if (save) Cursor(i).savedShape = Cursor(i).shape;
  }
  if (save) {
    // ResetCursorsWithStyles reads these two settings back.
    Session().gViewerConfig.cursor1Style = Cursor(0).shape;
    Session().gViewerConfig.cursor2Style = Cursor(1).shape;
  }
  CursorReadout();
}

void CursorShapeCommand() {
  if (!gDialogUi) {
    ShowDialogFailedBox();
    return;
  }
  // The dialog works on a copy, so a cancel leaves both cursors unchanged.
  int shapes[2] = {Cursor(0).shape, Cursor(1).shape};
  bool save = false;
  if (gDialogUi->RunCursorShape(shapes, &save)) SetCursorShapes(shapes, false);
}

}  // namespace qv::viewer
