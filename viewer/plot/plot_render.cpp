/*
 * Turns the shared plot state into a picture and updates that state when plots are set up, laid
 * out again or cleared. PlotSetup measures the data, scales the axes and hands over to
 * RefreshPlotScreen, which invalidates the window through the registered PlotScreen. RenderPlots
 * prepares the device's scale, colours and font, lays out the page, then draws the plots one by
 * one, making each current first. The render flags busy, setupPending and cancelGuard turn a
 * render away, so whatever sets one must see it cleared again. The run-copy functions append
 * traces and end in PlotSetup.
 */
#include "viewer/plot/plot_render.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/ascii_text.h"
#include "viewer/data/data_store.h"
#include "viewer/data/status_message.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/autoplot_layout.h"
#include "viewer/plot/plot_axes.h"
#include "viewer/plot/plot_data_range.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_labels.h"
#include "viewer/plot/plot_layout.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/plot_units.h"
#include "viewer/plot/saved_traces.h"
#include "viewer/plot/status_bar_texts.h"
#include "viewer/plot/trace_draw.h"
#include "viewer/plot/trace_list.h"
#include "viewer/plot/viewer_config_values.h"

namespace qv::viewer {
namespace {

// May be null: the functions here test it and then change the plot state without showing it.
// SetPlotScreen hands back the previous pointer, so a caller can restore it.
PlotScreen* gScreen = nullptr;

// Fresh plots are not zoomed: the status bar says "All" again.
void ClearScreenStatusTexts() {
  ClearStatusBarTexts();
  if (!gScreen) return;
  for (int part = 0; part < kStatusBarParts; ++part) gScreen->SetStatusText(part, StatusBarText(part));
}

// The sixth role, kRoleLast, keeps its value.
void SetRoleColours(int background, int grid, int axis, int text, int cursor) {
  int* r = Plots().gGraphInfo.roleColours;
  r[kRoleBackground] = background;
  r[kRoleGrid] = grid;
  r[kRoleAxis] = axis;
  r[kRoleText] = text;
  r[kRoleCursor] = cursor;
}

// Codes 0 to 15 come from first16, or map to themselves when it is null; codes 16 to 27, the ones
// NextTraceStyle hands out, come from slots12. With kScreenSlots, code 16 becomes 14 and code 27
// becomes 1.
void MapCodes(const int* first16, const int* slots12) {
  for (int i = 0; i < 16; ++i) Plots().gGraphInfo.colourMap[i] = first16 ? first16[i] : i;
  for (int i = 0; i < 12; ++i) Plots().gGraphInfo.colourMap[16 + i] = slots12[i];
}

void MapAll(int index) {
  for (int& c : Plots().gGraphInfo.colourMap) c = index;
}

constexpr int kScreenSlots[12] = {14, 13, 12, 11, 10, 9, 15, 6, 5, 4, 3, 1};
constexpr int kLightCodes[16] = {9, 12, 10, 0, 11, 13, 1, 4, 2, 3, 5, 6, 8, 9, 12, 0};
constexpr int kMetafileCodes[16] = {9, 12, 10, 0, 11, 13, 1, 4, 2, 3, 5, 6, 14, 9, 12, 0};
constexpr int kMetafileSlots[12] = {9, 12, 10, 11, 13, 14, 0, 9, 12, 10, 11, 12};

// The screen's colours in a display mode: light on black in mode 0, dark on
// white otherwise, the traces in the print colours in modes 1 and 3.
void AssignScreenColours(int mode) {
  if (mode == 0) {
    SetRoleColours(0, 2, 8, 15, 15);
    MapCodes(nullptr, kScreenSlots);
    return;
  }
  SetRoleColours(15, 0, 0, 0, 2);
  if (mode == 1 || mode == 3)
    MapCodes(kLightCodes, Session().gViewerSettings.printTraceColours);
  else
    MapCodes(nullptr, kScreenSlots);
}

// Besides choosing colours, this finishes the rectangle and scale SetupRenderDevice began. It
// expects the full device size in gRender, because the screen and printer branches narrow it in
// place; a second call without a fresh setup would narrow it twice.
void AssignColours(int kind) {
  GraphInfo& g = Plots().gGraphInfo;
  const int mode = g.displayMode;
  if (kind == kDeviceScreen) {
    // With a toolbar of 30, a status bar of 20 and a bottom of 600, top becomes 31 and bottom 580,
    // which leaves a height of 549. Without a toolbar the extra 1 is not added.
    Plots().gRender.top += Plots().gRender.toolbarHeight + (Plots().gRender.toolbarHeight ? 1 : 0);
    Plots().gRender.bottom -= Plots().gRender.statusBarHeight;
    Plots().gRender.deviceHeight = Plots().gRender.bottom - Plots().gRender.top;
    // A window too low to leave any height keeps the scale of the full rectangle, so scaleY does
    // not turn zero or negative here.
    if (Plots().gRender.deviceHeight > 0) Plots().gRender.scaleY = static_cast<double>(Plots().gRender.deviceHeight) / kPageHeight;
    AssignScreenColours(mode);
  } else if (kind == kDevicePrinter) {
    // The full size is saved first because right and bottom are overwritten below. Margins are
    // fractions of it: a width of 4000 with 0.25 on both sides gives left 1000, right 3000 and a
    // horizontal scale of 2000 / 24320.
    const int w = Plots().gRender.right, h = Plots().gRender.bottom;
    Plots().gRender.left = static_cast<int>(w * Plots().gRender.marginLeft);
    Plots().gRender.top = static_cast<int>(h * Plots().gRender.marginTop);
    Plots().gRender.right = static_cast<int>(w * (1 - Plots().gRender.marginRight));
    Plots().gRender.bottom = static_cast<int>(h * (1 - Plots().gRender.marginBottom));
    Plots().gRender.scaleX = static_cast<double>(Plots().gRender.right - Plots().gRender.left) / kPageWidth;
    Plots().gRender.scaleY = static_cast<double>(Plots().gRender.bottom - Plots().gRender.top) / kPageHeight;
    SetRoleColours(0, 0, 0, 0, 0);
    if (Plots().gRender.printMonochrome || Plots().gRender.colours < 3 || mode == 2 || mode == 4) {
      MapAll(0);
      Plots().gRender.colours = 2;
    } else {
      MapCodes(kLightCodes, Session().gViewerSettings.printTraceColours);
    }
  } else if (kind == kDeviceMetafile) {
    Plots().gRender.colours = (mode == 2 || mode == 4) ? 2 : 16;
    SetRoleColours(0, 0, 0, 0, 0);
    if (Plots().gRender.colours == 16) {
      g.roleColours[kRoleAxis] = 8;
      MapCodes(kMetafileCodes, kMetafileSlots);
    } else {
      MapAll(0);
    }
  } else {
    // Bitmap export: the colours of the screen in the display mode.
    AssignScreenColours(mode);
  }
  // Captions and headings hold their own colours, so they must be brought in line with the text
  // role after each branch has set it.
  for (int& c : g.captionColours) c = g.roleColours[kRoleText];
  for (int& c : g.headingColours) c = g.roleColours[kRoleText];
}

}  // namespace

PlotScreen* SetPlotScreen(PlotScreen* screen) {
  PlotScreen* old = gScreen;
  gScreen = screen;
  return old;
}

PlotScreen* CurrentPlotScreen() { return gScreen; }

// Reads just the right and bottom of the rectangle and takes its origin as 0,0. Left and top have
// to be zeroed on each call, since the colour step adds the toolbar height to top. Labels and
// legend layout of the previous render are dropped at the end, so this must run before the page is
// laid out.
void SetupRenderDevice(const DrawTarget& target, int kind, const DeviceRect& rect) {
  Plots().gRender.kind = kind;
  Plots().gRender.left = 0;
  Plots().gRender.top = 0;
  Plots().gRender.right = rect.right;
  Plots().gRender.bottom = rect.bottom;
  Plots().gRender.deviceHeight = rect.bottom;
  Plots().gRender.colours = kind == kDeviceMetafile ? 16 : (target.Device().monochrome ? 2 : 16);
  Plots().gRender.scaleX = static_cast<double>(rect.right) / kPageWidth;
  Plots().gRender.scaleY = static_cast<double>(rect.bottom) / kPageHeight;
  BuildRenderFont();
  AssignColours(kind);
  // The font follows the device height the colour step may have narrowed.
  BuildRenderFont();
  SetTextFontSize();
  Plots().gGraphInfo.font = Session().gViewerSettings.font;
  SetDottedStep();
  ReleaseTraceLabels();
  ClearLegendLayout();
}

// Takes its colours from the display mode and not from the role colours, because RenderPlots calls
// it before the roles are assigned for this device.
void FillPlotBackground(DrawTarget& target, const DeviceRect& rect) {
  const bool dark = Plots().gGraphInfo.displayMode == 0;
  DrawColour background = dark ? kPalette[0] : kPalette[15];
  target.SetTextBackground(background);
  if (dark) target.SetTextColour(kPalette[15]);
  BrushSpec brush;
  brush.style = BrushStyle::Solid;
  brush.colour = background;
  target.SetBrush(brush);
  PenSpec pen;
  pen.style = PenStyle::Null;
  target.SetPen(pen);
  target.DrawRectangle({rect.left, rect.top, rect.right + 1, rect.bottom + 1});
}

// Expects the device to be set up and the page laid out. A Smith or polar chart replaces the
// stacked plots altogether, so those branches return before any plot is scaled.
void DrawAllPlots(DrawTarget& target) {
  target.SetOpaqueText(false);
  GraphInfo& g = Plots().gGraphInfo;
  if (g.chartKind == 1) {
    LayoutTraceLegend();
    DrawSmithChart();
    return;
  }
  if (g.chartKind == 2) {
    LayoutTraceLegend();
    DrawPolarChart();
    return;
  }
  DrawHeadingsAndCaptions();
  LayoutTraceLegend();
  // With five or more plots the text shrinks by one size step. The headings above are already
  // drawn at the normal size, while the X axis labels after the loop get the smaller one.
  if (g.plotCount > 4) AddTextFontSize(-1);
  for (int i = 0; i < g.plotCount && i < kMaxPlots; ++i) {
    if (Plots().gPlotScreen.plottingCancelled) break;
    // The drawing calls below are given no plot index, so the current plot must be set before
    // them. It stays on the last plot tried when the loop ends.
    g.currentPlot = i;
    if (!SetAxisScaling(0, 0)) break;
    DrawGridAndTicks();
    const PlotRecord& p = Plots().gPlots[i];
    if (p.kind == kPlotDigital) ResetDigitalLabelCounter();
    DrawPlotTraces();
    if (p.kind != kPlotDigital) DrawYAxisLabels(p.leftAxis);
    DrawYAxisCaption(p.leftAxis);
  }
  // The plots share one bottom axis, so its labels are drawn once, after the loop.
  if (!Plots().gRender.plotError) DrawXAxisLabels(g.bottomAxis);
}

// A call that arrives while another render runs, while setup is pending or after a cancel returns
// without touching the target. Between setting and clearing busy there must be no early return, or
// later renders would be refused.
void RenderPlots(DrawTarget& target, const DeviceRect& rect, int deviceKind) {
  if (Plots().gRender.busy || Plots().gRender.setupPending || Plots().gRender.cancelGuard) return;
  const ScopedDrawTarget drawing(target);
  // This comes before the plot count is tested, so a page without plots is still painted over.
  if (deviceKind == kDeviceScreen || deviceKind == kDeviceBitmapExport) FillPlotBackground(target, rect);
  Plots().gLastRenderOnScreen = deviceKind == kDeviceScreen;
  if (Plots().gGraphInfo.plotCount <= 0) return;
  Plots().gRender.busy = true;
  Plots().gRender.plotError = false;
  Plots().gRender.pointCounter = 0;
  Plots().gRender.pointsDrawn = 0;
  Plots().gRender.sinceProgress = 0;
  Plots().gRender.lastPercent = -1;
  SetupRenderDevice(target, deviceKind, rect);
  PlotLayout();
  DrawAllPlots(target);
  // On the screen the marks go over the copy of the picture instead.
  if (deviceKind != kDeviceScreen) DrawCursorMarks();
  SetTextColourCode(Plots().gGraphInfo.roleColours[kRoleText]);
  DrawUserLabels();
  ReleaseTraceLabels();
  DeletePen();
  DeleteRenderFont();
  // lastPercent was set to -1 above, so the closing 100 appears only if this render reported some
  // progress.
  if (Session().gRenderMode == 1 && deviceKind == kDeviceScreen && Plots().gRender.lastPercent >= 0)
    UpdateStatusText("Rendering plot screen...100%%");
  Plots().gRender.busy = false;
}

// Changes the current plot when a mark belongs to one, so callers must not rely on that index
// afterwards.
void DrawCursorMarks() {
  for (int i = 0; i < 2; ++i) {
    const CursorMark& c = Plots().gGraphInfo.cursors[i];
    if (!c.shown) continue;
    int x = c.pageX, y = c.pageY;
    // A mark tied to a plot is placed from its world coordinates under the present scaling, so it
    // stays on its data point when the axes change. With plot -1, or an index past the last plot,
    // the stored page position is used. If scaling fails, that mark is left out.
    if (c.plot >= 0 && c.plot < Plots().gGraphInfo.plotCount) {
      Plots().gGraphInfo.currentPlot = c.plot;
      if (!SetAxisScaling(0, 0)) continue;
      PagePoint p = WorldToPage(c.worldX, c.worldY);
      x = p.x;
      y = p.y;
    }
    DrawCursorMark(c.shape, Plots().gGraphInfo.roleColours[kRoleCursor], x, y);
  }
  if (Plots().gGraphInfo.readoutShown && (Plots().gRender.kind == kDevicePrinter || Plots().gRender.kind == kDeviceMetafile))
    DrawCursorReadoutBox();
}

void DrawCursorReadoutBox() {
  const GraphInfo& g = Plots().gGraphInfo;
  SetTextColourCode(g.roleColours[kRoleText]);
  SetPen(0, PenWidth(1), g.roleColours[kRoleText]);
  // The step down is undone at the end of the function, and the character sizes are read after it
  // so that the spacing fits the smaller text.
  if (Plots().gRender.kind != kDeviceScreen) AddTextFontSize(-1);
  const int ch = CharHeightPage();
  const int cw = CharWidthPage();
  // The readout stays clear of the headings, the date and the legends left
  // of and above the plot area: in the rectangular layout it takes the
  // room the page layout keeps above the plot area for it, else it is a
  // framed box inside the plot area's left edge.
  std::vector<std::vector<std::string>> texts;
  for (const std::string& text : g.readoutTexts) {
    if (text.empty()) continue;
    std::vector<std::string> lines;
    // Splits at each newline and keeps empty pieces, so a text ending in a newline yields a blank
    // last line that counts towards the box height.
    for (std::size_t start = 0;;) {
      const std::size_t end = text.find('\n', start);
      lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    texts.push_back(std::move(lines));
  }
  SetTextAlignment(0, 1);
  if (g.plotAreaMode == 1) {
    // One line per cursor, each entry followed by two blanks; the last
    // 1.2 character heights above the plot area, those before 1.1 above it.
    int y = g.areaTop - ch * 12 / 10;
    // Works upwards from the last cursor. With a character height of 400 its line sits 480 above
    // the plot area and the line of the cursor before it 920 above.
    for (std::size_t k = texts.size(); k-- > 0;) {
      std::string joined;
      for (const std::string& line : texts[k]) joined += std::string(qv::TrimSpace(line)) + "  ";
      DrawTextAt(g.areaLeft + cw / 4, y, joined);
      y -= ch * 11 / 10;
    }
  } else if (DrawTarget* target = CurrentDrawTarget()) {
    std::size_t longest = 0, count = 0;
    for (const auto& lines : texts) {
      for (const std::string& line : lines) longest = std::max(longest, line.size());
      count += lines.size();
    }
    const int left = g.areaLeft + cw / 4, top = g.areaTop + ch / 4;
    // With 6 lines, the longest of 20 characters, and characters of 200 by 400, the box is 21 *
    // 200 = 4200 wide and 2640 + 200 = 2840 high. The last line is then placed 2600 below the top,
    // inside the frame.
    const int right = left + static_cast<int>(longest + 1) * cw;
    const int bottom = top + static_cast<int>(count) * ch * 11 / 10 + ch / 2;
    BrushSpec hollow;
    hollow.style = BrushStyle::Null;
    target->SetBrush(hollow);
    const DevicePoint a = PageToDevice(left, top), b = PageToDevice(right, bottom);
    target->DrawRectangle({a.x, a.y, b.x, b.y});
    int y = top + ch;
    for (const auto& lines : texts) {
      for (const std::string& line : lines) {
        DrawTextAt(left + cw / 2, y, line);
        y += ch * 11 / 10;
      }
    }
  }
  if (Plots().gRender.kind != kDeviceScreen) AddTextFontSize(1);
}

// Returns 1 once the axes are scaled and the screen refreshed, else 0. A cancel while the data is
// measured leaves the plots in place; a failed scaling sets the plot count to 0, so the next
// render paints just the background.
int PlotSetup() {
  ClearScreenStatusTexts();
  Plots().gPlotScreen.plottingCancelled = 0;
  Plots().gRender.cancelGuard = false;
  FreeTraceDataCache();
  CompactPlots();
  if (Plots().gGraphInfo.plotCount <= 0) return 0;
  ShowStatusMessage("Plot setup...");
  ComputePlotDataRanges();
  Plots().gPlotScreen.totalPoints = Plots().gRangePointCount;
  if (Plots().gPlotScreen.plottingCancelled) {
    CloseStatusWindow();
    return 0;
  }
  if (AutoScaleAllAxes()) {
    UpdateAxisUnitScales();
    // The bottom axis names the unit of the first trace's X quantity.
    if (Plots().gTraceCount > 0) {
      const TraceRecord* t = Plots().gTraces[0];
      // The trace's own X text wins over the vector's name; with neither, the name is empty.
      std::string xName = t->text1 ? std::string(t->text1) : (t->xVector ? std::string(t->xVector->name) : "");
      AxisRecord& bottom = Plots().gGraphInfo.bottomAxis;
      // A unit the user typed or switched off is left alone, and below, a caption that already has
      // text is kept.
      if (bottom.unitMode != kUnitUser && bottom.unitMode != kUnitNone)
        CopyField(bottom.unitName, UnitFromVariableName(xName));
      if (bottom.caption.text[0] == '\0') CopyField(bottom.caption.text, xName);
    }
    // Each plot's left axis names the unit of its first trace.
    for (int p = 0; p < Plots().gGraphInfo.plotCount && p < kMaxPlots; ++p) {
      AxisRecord& left = Plots().gPlots[p].leftAxis;
      if (left.unitMode == kUnitUser || left.unitMode == kUnitNone) continue;
      for (int i = 0; i < Plots().gTraceCount; ++i) {
        // List order decides: the first trace found on this plot names the unit, and the others on
        // it are not looked at.
        if (Plots().gTraces[i]->plotIndex != p) continue;
        CopyField(left.unitName, UnitFromVariableName(Plots().gTraces[i]->yVector->name));
        break;
      }
    }
    // This must be cleared before the refresh, because RenderPlots refuses to draw while it is
    // set.
    Plots().gRender.setupPending = false;
    CloseStatusWindow();
    RefreshPlotScreen();
    return 1;
  }
  CloseStatusWindow();
  Plots().gPlotScreen.plotScreenReady = 0;
  Plots().gGraphInfo.plotCount = 0;
  return 0;
}

// Clears an earlier cancel, so rendering is possible again even when there are no plots to show. A
// failed bitmap leaves the window as it was, without an invalidate.
void RefreshPlotScreen() {
  Plots().gPlotScreen.plottingCancelled = 0;
  Plots().gRender.cancelGuard = false;
  if (Plots().gGraphInfo.plotCount <= 0) return;
  Plots().gPlotScreen.plotScreenReady = 1;
  Plots().gGraphInfo.cursors[0].shown = 0;
  Plots().gGraphInfo.cursors[1].shown = 0;
  // Cursors that were shown find their traces on the new plots again.
  RefreshCursors();
  if (!gScreen) return;
  if (Session().gRenderMode == 1 && !gScreen->RecreatePlotBitmap()) {
    ErrorBox(0, "Error creating plot screen bitmap");
    return;
  }
  gScreen->InvalidatePlotWindow();
  gScreen->RefreshCursorReadout();
  if (Plots().gLastRenderOnScreen) {
    const GraphInfo& g = Plots().gGraphInfo;
    std::string text = g.captions[2];
    // The rectangular layout adds three headings to the comment; text beyond 1023 characters is
    // cut by the buffer.
    if (g.plotAreaMode == 1) {
      char buffer[1024];
      std::snprintf(buffer, sizeof buffer, "%s         %s     %s  %s", g.captions[2].c_str(), g.headings[1].c_str(),
                    g.headings[2].c_str(), g.headings[3].c_str());
      text = buffer;
    }
    gScreen->SetStatusText(2, text);
  }
}

// Charts and an empty trace list have no plots to rearrange and are just refreshed. Otherwise the
// order matters: the resets wipe captions, axis flags and style counters, so assignment, captions,
// flags and styles must follow them, and PlotSetup scales the result last.
void NewPlotLayout() {
  InitCursorMarks();
  if (Plots().gPlotScreen.smithShown || Plots().gPlotScreen.polarShown || Plots().gTraceCount == 0) {
    RefreshPlotScreen();
    return;
  }
  for (int i = 0; i < kMaxPlots; ++i) ResetPlotRecord(i);
  // Traces without a plot join the plot of their quantity or open the next
  // one, as an autoplot lays them out; the autoplot's axis flags and limits
  // hold again on the reset axes. Traces keep the styles they were given.
  AssignTracesToPlots();
  MakePlotCaptions();
  ApplyAutoplotAxisFlags();
  for (int i = 0; i < Plots().gTraceCount; ++i) AssignTraceStyle(i, true);
  PlotSetup();
}

void ClearAllPlots() {
  ClearCursors();
  FreeUserLabels();
  InitCursorMarks();
  Plots().gPlotScreen.plotScreenReady = 0;
  ClearTraceList();
  // The chart class exists only if the class count exceeds its index.
  if (Data().gDataClassCount > kChartDataClass) ClearDataClass(kChartDataClass);
  for (std::string& h : Plots().gGraphInfo.headings) h.clear();
  Plots().gGraphInfo.chartKind = 0;
  Plots().gGraphInfo.plotCount = 0;
  Plots().gRender.cancelGuard = false;
  Plots().gRender.setupPending = false;
  Plots().gPlotScreen.plottingCancelled = 0;
  Plots().gPlotScreen.totalPoints = 0;
  ClearScreenStatusTexts();
  // With the plot count now 0, the repaint this asks for fills the background and stops there.
  if (gScreen) gScreen->InvalidatePlotWindow();
}

// Clears the screen modes and the flags that hold back rendering, but does not touch the traces or
// plots themselves; ClearAllPlots does that.
void ResetPlotState() {
  PlotScreenState& s = Plots().gPlotScreen;
  s.plotScreenReady = 0;
  s.smithShown = 0;
  s.polarShown = 0;
  s.angularFrequencyUnits = 0;
  // A transform's traces went with the plots: the list it set aside is
  // never coming back.
  ReleaseSavedTraceList();
  s.fftShown = 0;
  s.eyeShown = 0;
  s.monteCarloFormat = 0;
  s.histogramShown = 0;
  s.mouseMode = 0;
  s.savedMouseMode = 0;
  s.plottingCancelled = 0;
  s.totalPoints = 0;
  Plots().gRender.cancelGuard = false;
  Plots().gRender.setupPending = false;
  Plots().gScrollPlot = -1;
  InitCursorMarks();
}

// Two flags are needed: plottingCancelled ends the loop over the plots, and cancelGuard keeps new
// renders out until PlotSetup, RefreshPlotScreen or one of the clearing functions lifts it.
void CancelPlottingQuery() {
  if (AskQuestionBox(0, "Cancel plotting in progress?") == 1) {
    Plots().gPlotScreen.plottingCancelled = 1;
    Plots().gRender.cancelGuard = true;
  }
}

namespace {

// Appends a copy of one trace that shows another run. False means the list or a record could not
// be had and the caller should stop; a run without data returns true, so the caller goes on to the
// next.
bool MakeRunCopy(int source, int run) {
  TraceRecord* from = Plots().gTraces[source];
  if (!GrowTraceList(Plots().gTraceCount + 1)) return false;
  DataVector* v = FindRunCopy(from->yVector, run);
  TraceRecord* copy = nullptr;
  if (v) {
    copy = NewTraceRecord();
    if (!copy) return false;
    Plots().gTraces[Plots().gTraceCount++] = copy;
  } else {
    if (!FindTraceRunVector(from, run)) return true;
    // On this path the new record is already in the list as its last entry, so it is picked up
    // there and not appended again.
    copy = Plots().gTraces[Plots().gTraceCount - 1];
    v = copy->yVector;
  }
  CopyTraceRecord(copy, from);
  copy->yVector = v;
  copy->xVector = v->xVector ? v->xVector : v;
  // CopyTraceRecord may have carried over the source's texts and arrays. The copy starts without
  // them, so that the two records do not hold the same pointers.
  copy->text1 = nullptr;
  copy->text2 = nullptr;
  for (double*& a : copy->arrays) a = nullptr;
  // The label is rebuilt from the vector name before the run suffix goes on, so text in the
  // source's label is not carried along.
  std::strncpy(copy->label, from->yVector->name, sizeof copy->label - 1);
  copy->label[sizeof copy->label - 1] = '\0';
  AppendRunSuffix(v, copy);
  return true;
}

// The count from before the copying marks where the new traces start. If none were added, the
// costly setup is skipped; a chosen X variable replaces the X vector of the new traces only.
void FinishRunCopies(int before) {
  if (Plots().gTraceCount == before) return;
  if (Plots().gXVariable)
    for (int i = before; i < Plots().gTraceCount; ++i) Plots().gTraces[i]->xVector = Plots().gXVariable;
  PlotSetup();
}

}  // namespace

// A positive firstRun adds just that run; zero or less adds runs 2 up to the highest of the
// trace's analysis kind. With a highest run of 5 that makes up to four copies per trace, with 1
// none.
void AddRunCopiesOfTraces(int firstRun) {
  // The count is fixed before the loop, so copies appended during it are not copied in turn.
  const int entry = Plots().gTraceCount;
  for (int i = 0; i < entry; ++i) {
    TraceRecord* t = Plots().gTraces[i];
    if (!t->yVector || t->yVector->dataClass == kHistoryDataClass || t->state == kTraceHidden) continue;
    // A trace with neither line nor marker shows nothing, so it gets no copies.
    if (t->lineType == 0 && t->marker == 0) continue;
    if (t->yVector->run > 1) continue;
    int last = firstRun;
    int first = firstRun;
    if (firstRun <= 0) {
      first = 2;
      const DataClass& c = Data().gDataClasses[t->yVector->dataClass];
      int kind = std::clamp(t->yVector->analysisKind, 0, kAnalysisKindSlots - 1);
      last = c.highestRun[kind];
    }
    for (int run = first; run <= last; ++run)
      if (!MakeRunCopy(i, run)) break;
  }
  FinishRunCopies(entry);
}

// The run is looked up through the first trace's data class and analysis kind, and that number is
// then applied to the whole trace list.
void AddRunCopiesForRunInfo(const char* runInfoName) {
  if (Plots().gTraceCount == 0 || !Plots().gTraces[0]->yVector) return;
  const DataVector* y = Plots().gTraces[0]->yVector;
  int run = FindRunOfRunInfoName(y->dataClass, y->analysisKind, runInfoName);
  if (run <= 0) return;
  AddRunCopiesOfTraces(run);
}

}  // namespace qv::viewer
