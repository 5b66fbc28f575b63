/*
 * Places and draws the texts around the curves: title and headings, the trace legend, names on the
 * curves and the user's own labels. Positions are in page units, and user labels are kept relative
 * to the plot area so that they follow it when it moves. State() carries the legend's running
 * position and the screen boxes of user labels from one call to the next. In a render the legend
 * must be cleared before its first entry, the headings drawn before a column legend, and old curve
 * labels freed before new ones are placed.
 */
#include "viewer/plot/plot_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "viewer/data/data_store.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {
namespace {

// The full width or height of the plot area in relative units, so 5000 is its middle.
constexpr int kRelativeUnits = 10000;
// Overlap tests of curve labels count at most this many characters.
constexpr std::size_t kLabelOverlapChars = 7;

LabelState& State() { return Plots().gLabels; }

bool OnScreen() { return Plots().gRender.kind == kDeviceScreen; }

// Rounds as the page positions are rounded: half up, then towards zero,
// and never left of or above the page.
int RoundedPosition(double v) { return std::max(0, CoordinateOf(v + 0.5)); }

void DrawTextOpaqueAsAsked(int x, int y, const std::string& text) {
  DrawTarget* target = CurrentDrawTarget();
  // The choice is kept in a local so that switching opaque text off matches switching it on.
  // Without a draw target the text is drawn plainly.
  const bool opaque = Session().gOpaqueLabels && target;
  if (opaque) target->SetOpaqueText(true);
  DrawTextAt(x, y, text);
  if (opaque) target->SetOpaqueText(false);
}

// The text cut, with "...", to at most width page units (whole when it fits).
std::string CutToWidth(const std::string& text, int width) {
  // One character is dropped at a time until the rest fits together with the dots. If not even one
  // character fits, the result is empty, without dots.
  if (TextExtent(text).width <= width) return text;
  std::string cut = text;
  while (!cut.empty() && TextExtent(cut + "...").width > width) cut.pop_back();
  return cut.empty() ? std::string() : cut + "...";
}

// One entry's line sample, marker and name at the legend position.
void DrawLegendSample(int x, int y, int sampleLength, const TraceStyle& style, const std::string& label,
                      bool markers) {
  const int ch = CharHeightPage();
  const int colour = TraceColourIndex(style.colourCode);
  // Line type 0 is a trace without a line: the sample is left out, but marker and name keep their
  // places, so the names stay aligned.
  if (style.lineType != 0) {
    SetPen(0, PenWidth(style.widthCode), colour);
    // Traces of one colour differ by their patterns: the sample shows it.
    if (MonochromeTraces() && style.lineType > 1) {
      // Type 1 is the solid line drawn below, so patterns count from type 2: type 3 uses pattern
      // 2.
      SetPatternStyle(style.lineType - 1);
      SetPatternMode(true);
      PatternMoveTo(x, y - ch / 4);
      PatternLineTo(x + sampleLength, y - ch / 4);
      SetPatternMode(false);
    } else {
      MoveToPage(x, y - ch / 4);
      LineToPage(x + sampleLength, y - ch / 4);
    }
  }
  if (markers && style.marker >= 1 && style.marker <= 7) {
    // Markers are drawn in device coordinates, unlike the lines and texts here, hence the
    // conversion.
    DevicePoint d = PageToDevice(x + sampleLength / 2, y - ch / 4);
    DrawMarker(d.x, d.y, colour, style.marker);
  }
  SetTextColourCode(colour);
  SetTextAlignment(0, 1);
  DrawTextAt(x + sampleLength + CharWidthPage(), y, label);
}

// A legend line in the text colour ("Plot 2:", "-- more --", "  ...").
void DrawLegendText(int x, int y, const std::string& text) {
  SetTextColourCode(Plots().gGraphInfo.roleColours[kRoleText]);
  SetTextAlignment(0, 1);
  DrawTextAt(x, y, text);
}

int SampleLength(bool column) {
  const int cw = CharWidthPage();
  // Three and a half characters in whole numbers: a width of 9 gives 63 / 2 = 31. A column on a
  // printer gets four.
  return column && Plots().gRender.kind == kDevicePrinter ? 4 * cw : cw * 7 / 2;
}

// The column beside square plots: one entry a line down the page's left
// edge, with a heading for each plot when there are several.
void ColumnLegendEntry(int plot, const TraceStyle& style, const std::string& text, bool markers) {
  LabelState& s = State();
  const GraphInfo& g = Plots().gGraphInfo;
  const int ch = CharHeightPage();
  const int cw = CharWidthPage();
  const int step = ch * 6 / 5;
  auto fits = [&] { return s.legendY + 4 * ch <= kPageHeight; };
  auto more = [&] {
    DrawLegendText(s.legendX, s.legendY, "-- more --");
    s.legendEnded = true;
  };
  // A negative legendPlot means no entry has been drawn since the legend was cleared, so the start
  // position is worked out now. With a character height of 100 the column starts at 660; if run
  // headings end at 480 it moves down to 680.
  if (s.legendPlot < 0) {
    s.legendX = cw / 2;
    s.legendY = ch * 33 / 5;
    if (g.runInfo && s.headingsBottom > 0) s.legendY = std::max(s.legendY, s.headingsBottom + 2 * ch);
  }
  // A heading is written whenever the plot number changes, so the entries of one plot must arrive
  // together or its heading is repeated.
  if (s.legendPlot != plot) {
    s.legendPlot = plot;
    if (g.plotCount > 1) {
      if (!fits()) return more();
      DrawLegendText(s.legendX, s.legendY, "Plot " + std::to_string(plot + 1) + ":");
      s.legendY += step;
    }
  }
  if (!fits()) return more();
  const int sample = SampleLength(true);
  // The names end before the Y axis numbers left of the plots.
  const int room = g.areaLeft - 6 * cw - (s.legendX + sample + cw);
  // At least three character widths are allowed for the name even if the plot area begins so far
  // left that the room is smaller or negative.
  DrawLegendSample(s.legendX, s.legendY, sample, style, CutToWidth(text, std::max(room, 3 * cw)), markers);
  s.legendY += step;
}

// Rows under wide plots, left to right; a picture or page may take a second
// row, the screen shows one.
void RowLegendEntry(int plot, const TraceStyle& style, const std::string& text, bool markers) {
  LabelState& s = State();
  const GraphInfo& g = Plots().gGraphInfo;
  const int ch = CharHeightPage();
  const int cw = CharWidthPage();
  const bool screen = OnScreen();
  if (s.legendPlot < 0) {
    s.legendX = cw / 2;
    s.legendY = g.areaTop + g.areaHeight + 4 * ch + (screen ? 0 : ch / 2);
    s.legendRow = 0;
  }
  // The limit leaves space at the right edge for the dots that close a full legend.
  const int limit = Plots().gRender.kind == kDeviceMetafile ? kPageWidth - 8 * cw
                                                             : kPageWidth - 2 * TextExtent("..... ").width;
  // Room for the entry, or the next row (or the end of the legend).
  auto place = [&](int width) {
    // Tries the current row, then one further row when not on the screen. If neither has room, the
    // dots are drawn and legendEnded makes later entries return at once.
    if (s.legendX + width < limit) return true;
    if (!screen && s.legendRow == 0) {
      s.legendRow = 1;
      s.legendX = cw / 2;
      s.legendY += ch;
      if (s.legendX + width < limit) return true;
    }
    DrawLegendText(s.legendX, s.legendY, "  ...");
    s.legendEnded = true;
    return false;
  };
  if (s.legendPlot != plot) {
    s.legendPlot = plot;
    if (g.plotCount > 1) {
      const std::string heading = "Plot " + std::to_string(plot + 1) + ":";
      const int width = TextExtent(heading).width;
      if (!place(width)) return;
      DrawLegendText(s.legendX, s.legendY, heading);
      s.legendX += width + 2 * cw;
    }
  }
  const int sample = SampleLength(false);
  const int width = sample + cw + TextExtent(text).width;
  if (!place(width)) return;
  DrawLegendSample(s.legendX, s.legendY, sample, style, text, markers);
  // The next entry starts two characters after this one, so legendX is where free space begins.
  s.legendX += width + 2 * cw;
}

struct PlacedLabel {
  int x = 0;
  int y = 0;
};

// Whether a label at the point would cover one already on a curve (widths:
// of each such label's text).
bool OverlapsTraceLabel(int x, int y, const std::vector<int>& widths) {
  // Positions are compared in both directions by the placed label's width. With width 300 and
  // character height 100, a label at (1000, 500) blocks (1250, 560), but not (1250, 600), where
  // the rows no longer touch.
  const int ch = CharHeightPage();
  const std::vector<LabelRecord>& labels = Plots().gGraphInfo.traceLabels;
  for (std::size_t i = 0; i < labels.size() && i < widths.size(); ++i) {
    if (std::abs(x - labels[i].x) < widths[i] && std::abs(y - labels[i].y) < ch) return true;
  }
  return false;
}

}  // namespace

// Colour and font are copied from the graph info at this moment, so those must be set before
// labels are made.
void InitLabelRecord(LabelRecord* label) {
  *label = LabelRecord{};
  label->colour = Plots().gGraphInfo.roleColours[kRoleText];
  label->font = Plots().gGraphInfo.font;
}

void InitCaptionItems() {
  for (std::string& c : Plots().gGraphInfo.captions) c.clear();
  for (int& c : Plots().gGraphInfo.captionColours) c = Plots().gGraphInfo.roleColours[kRoleText];
  for (std::string& h : Plots().gGraphInfo.headings) h.clear();
}

PagePoint RelativeToPage(int u, int v) {
  // Zero is the area's left or top edge; negative units are scaled by the margin before it. With
  // areaLeft 1000 and areaWidth 8000, 5000 gives 1000 + 4000 = 5000, and -5000 gives 1000 - 500 =
  // 500.
  const GraphInfo& g = Plots().gGraphInfo;
  const double x = u >= 0 ? g.areaLeft + u / double(kRelativeUnits) * g.areaWidth
                          : g.areaLeft + u / double(kRelativeUnits) * g.areaLeft;
  const double y = v >= 0 ? g.areaTop + v / double(kRelativeUnits) * g.areaHeight
                          : g.areaTop + v / double(kRelativeUnits) * g.areaTop;
  return {RoundedPosition(x), RoundedPosition(y)};
}

void PageToRelative(int x, int y, int* u, int* v) {
  const GraphInfo& g = Plots().gGraphInfo;
  // The reverse of RelativeToPage with the same split at the area's edge: page x 500 with areaLeft
  // 1000 gives -500 / 1000 * 10000 = -5000. A span of zero gives 0 instead of a division by zero.
  // Fractions are cut off, so going there and back may shift a label slightly.
  auto units = [](int at, int origin, int after, int before) {
    const int span = at >= origin ? after : before;
    return span > 0 ? static_cast<int>((at - origin) / double(span) * kRelativeUnits) : 0;
  };
  *u = units(x, g.areaLeft, g.areaWidth, g.areaLeft);
  *v = units(y, g.areaTop, g.areaHeight, g.areaTop);
}

PagePoint LabelPagePosition(const LabelRecord& label) {
  return label.relative ? RelativeToPage(label.x, label.y) : PagePoint{label.x, label.y};
}

int AddUserLabel(int pageX, int pageY, const std::string& text) {
  LabelRecord l;
  InitLabelRecord(&l);
  l.text = text;
  l.relative = 1;
  PageToRelative(pageX, pageY, &l.x, &l.y);
  Plots().gGraphInfo.userLabels.push_back(l);
  return static_cast<int>(Plots().gGraphInfo.userLabels.size()) - 1;
}

// Unlike AddUserLabel it takes the coordinates as they stand, since the file states whether they
// are relative or page units. The index returned is valid until a label before it is deleted.
int AddLabelFromFile(const std::string& text, int relative, int x, int y) {
  LabelRecord l;
  InitLabelRecord(&l);
  l.text = text;
  l.relative = relative ? 1 : 0;
  l.x = x;
  l.y = y;
  Plots().gGraphInfo.userLabels.push_back(l);
  return static_cast<int>(Plots().gGraphInfo.userLabels.size()) - 1;
}

void EditUserLabel(int index, int deviceX, int deviceY, const std::string& text) {
  std::vector<LabelRecord>& labels = Plots().gGraphInfo.userLabels;
  if (index < 0 || index >= static_cast<int>(labels.size())) return;
  LabelRecord& l = labels[static_cast<std::size_t>(index)];
  l.text = text;
  // A negative coordinate changes the text alone. Otherwise the label becomes relative, even if it
  // was fixed to the page before.
  if (deviceX < 0 || deviceY < 0) return;
  const PagePoint p = DeviceToPage(deviceX, deviceY);
  l.relative = 1;
  PageToRelative(p.x, p.y, &l.x, &l.y);
}

void DeleteUserLabel(int index) {
  std::vector<LabelRecord>& labels = Plots().gGraphInfo.userLabels;
  if (index < 0 || index >= static_cast<int>(labels.size())) return;
  labels.erase(labels.begin() + index);
  std::vector<LabelBox>& boxes = State().userBoxes;
  // Boxes and labels are matched by index, so the box goes too, or later clicks before the next
  // redraw would hit the wrong label. A label added since the last drawing may have no box yet.
  if (index < static_cast<int>(boxes.size())) boxes.erase(boxes.begin() + index);
}

void FreeUserLabels() {
  Plots().gGraphInfo.userLabels.clear();
  State().userBoxes.clear();
  // An index kept from a drag in progress would point at a label that no longer exists.
  State().dragLabel = -1;
  State().dragState = 0;
}

void FreeTraceLabels() { Plots().gGraphInfo.traceLabels.clear(); }

int LabelHitTest(int deviceX, int deviceY) {
  const std::vector<LabelBox>& boxes = State().userBoxes;
  // The lists can differ in length between an edit and the next screen drawing; only indices
  // present in both are tested.
  const int n = std::min(static_cast<int>(boxes.size()), static_cast<int>(Plots().gGraphInfo.userLabels.size()));
  for (int i = 0; i < n; ++i) {
    const LabelBox& b = boxes[static_cast<std::size_t>(i)];
    // Changed as a side effect: after a hit it belongs to the label found. It is a quarter of the
    // box height and at least 1, so height 18 gives 4 and height 3 gives 1.
    State().dragThreshold = std::max(1, b.height / 4);
    // A box is anchored at its lower left corner and reaches upwards, so y runs from b.y -
    // b.height to b.y. Where boxes overlap, the earlier label wins.
    if (deviceX >= b.x && deviceX <= b.x + b.width && deviceY >= b.y - b.height && deviceY <= b.y) return i;
  }
  return -1;
}

void DrawLabel(const LabelRecord& label) {
  const PagePoint p = LabelPagePosition(label);
  if (label.text.empty()) {
    // An empty label draws nothing but still moves the current position to its place.
    MoveToPage(p.x, p.y);
    return;
  }
  SetTextColourCode(label.colour);
  SetTextAlignment(label.horizontal, label.vertical);
  DrawTextOpaqueAsAsked(p.x, p.y, label.text);
}

void DrawHeadingsAndCaptions() {
  GraphInfo& g = Plots().gGraphInfo;
  const int ch = CharHeightPage();
  const int cw = CharWidthPage();
  SetTextColourCode(g.roleColours[kRoleText]);
  SetTextAlignment(1, 2);
  if (!g.captions[0].empty()) DrawTextAt(kPageWidth / 2, 0, g.captions[0]);
  if (!g.captions[1].empty()) DrawTextAt(kPageWidth / 2, ch * 6 / 5, g.captions[1]);
  // The screen shows the comment in the status bar; pages and pictures
  // carry it at their bottom edge.
  std::string comment = g.captions[2];
  // Reset at each drawing so that a column legend does not keep clear of headings that are no
  // longer shown; the loop below sets it again to the line after the last heading.
  State().headingsBottom = 0;
  if (g.runInfo) {
    int y = ch * 12 / 5;
    SetTextAlignment(0, 2);
    for (int i = 0; i < kHeadingLabels; ++i) {
      // Empty headings take up no line, so those after them move up.
      if (g.headings[i].empty()) continue;
      SetTextColourCode(g.headingColours[i]);
      DrawTextOpaqueAsAsked(cw / 2, y, g.headings[i]);
      y += ch * 6 / 5;
      State().headingsBottom = y;
    }
    if (g.plotAreaMode == 1) {
      char line[1024];
      // With the legend in rows the first three headings are joined to the comment line as well;
      // snprintf cuts the result to 1023 characters.
      std::snprintf(line, sizeof line, "%s         %s     %s  %s", comment.c_str(), g.headings[0].c_str(),
                    g.headings[1].c_str(), g.headings[2].c_str());
      comment = line;
    }
  }
  if (!OnScreen() && !comment.empty()) {
    SetTextColourCode(g.captionColours[2]);
    SetTextAlignment(0, 0);
    DrawTextAt(cw / 2, kPageHeight, comment);
  }
  SetTextAlignment(0, 1);
}

void LayoutTraceLegend() { ClearLegendLayout(); }

void ClearLegendLayout() {
  LabelState& s = State();
  // The value -1 makes the next entry compute its start position. Clearing legendEnded matters as
  // much: left set, it would suppress the whole next legend.
  s.legendPlot = -1;
  s.legendX = 0;
  s.legendY = 0;
  s.legendRow = 0;
  s.legendEnded = false;
}

void DrawTraceLegendEntry(const TraceRecord& trace, const TraceStyle& style) {
  const GraphInfo& g = Plots().gGraphInfo;
  if (!g.traceInfo || State().legendEnded) return;
  const int plot = std::clamp(g.currentPlot, 0, kMaxPlots - 1);
  const bool markers = Plots().gPlots[plot].symbolsShown != 0;
  if (g.plotAreaMode == 1)
    RowLegendEntry(plot, style, trace.label, markers);
  else
    ColumnLegendEntry(plot, style, trace.label, markers);
}

void DrawCurveLabel(const TraceRecord& trace, const TraceStyle& style) {
  if (!Plots().gGraphInfo.labelTraceMode) return;
  const TraceCache& c = Plots().gTraceCache;
  const PlotRecord& p = Plots().gPlots[std::clamp(Plots().gGraphInfo.currentPlot, 0, kMaxPlots - 1)];
  // A digital row is labelled where its lines sit: between its low and high levels.
  const double row = trace.digitalOffset + 2.5;
  // The points come from the shared trace cache, which must still hold this trace. An offset of 5
  // puts a digital label at row 7.5; for other plots NaN asks for a search along the curve.
  PlaceTraceLabel(c.x.data(), c.y.data(), c.count, trace.label, TraceColourIndex(style.colourCode),
                  p.kind == kPlotDigital ? row : std::nan(""));
}

bool PlaceTraceLabel(const double* x, const double* y, int count, const std::string& text, int colour,
                     double digitalRow) {
  if (text.empty() || count < 1) return false;
  const PlotWindow& w = Plots().gWindow;
  const PlotRecord& p = Plots().gPlots[std::clamp(Plots().gGraphInfo.currentPlot, 0, kMaxPlots - 1)];
  const int ch = CharHeightPage();
  const int cw = CharWidthPage();
  LabelRecord l;
  InitLabelRecord(&l);
  l.text = text;
  l.relative = 0;
  l.colour = colour;
  if (!std::isnan(digitalRow)) {
    // Digital names stand half a character left of the window's edge at their row, so neither the
    // overlap search nor the cut to the page width is applied.
    const PagePoint at = WorldToPage(w.xMin, digitalRow);
    l.x = at.x - cw / 2;
    l.y = at.y - ch / 2 + ch / 4;
    l.horizontal = 2;
  } else {
    // A tolerance of one millionth of the window keeps points on its edge from being lost to
    // rounding: a range of 0 to 10 accepts up to 10.00001.
    const double tx = 1e-6 * (w.xMax - w.xMin);
    const double ty = 1e-6 * (w.yMax - w.yMin);
    auto visible = [&](int i) {
      return x[i] >= w.xMin - tx && x[i] <= w.xMax + tx && y[i] >= w.yMin - ty && y[i] <= w.yMax + ty;
    };
    // From the end of the curve back to its start (from the start on when
    // X falls), so the names sit at the right where curves end.
    const bool falling = x[count - 1] < x[0];
    const int last = count - 1;
    // Here first is the index where the walk ends, not where it begins: 0 for rising X, the last
    // point for falling X.
    const int first = falling ? last : 0;
    const int step = falling ? 1 : -1;
    // Level means within one percent of the window's height: 0.05 for a window from 0 to 5.
    const double close = 0.01 * std::fabs(w.yMax - w.yMin);
    // Measured once before the walk and in the order of traceLabels, as OverlapsTraceLabel pairs
    // the two lists by index.
    std::vector<int> widths;
    for (const LabelRecord& placed : Plots().gGraphInfo.traceLabels)
      widths.push_back(TextExtent(placed.text.substr(0, kLabelOverlapChars)).width);
    bool found = false;
    PlacedLabel chosen;
    for (int i = falling ? 0 : last; i >= 0 && i < count; i += step) {
      if (!visible(i)) continue;
      const PagePoint at = WorldToPage(x[i], y[i]);
      PlacedLabel candidate{at.x + cw / 2, at.y};
      // Away from the curve's end point a label leans off the curve: up
      // where the curve runs level with its end, else to the right.
      if (i != last) {
        if (std::fabs(y[last] - y[i]) <= close)
          candidate.y -= ch * 3 / 5;
        else
          candidate.x += cw;
      }
      if (candidate.y >= p.bottom) candidate.y -= ch * 3 / 5;
      // Remembered before the overlap test, so if every visible point collides, the last one tried
      // is still used and the curve is labelled anyway.
      chosen = candidate;
      found = true;
      if (i == first || !OverlapsTraceLabel(candidate.x, candidate.y, widths)) break;
    }
    // No point of the curve lies in the window, so nothing is drawn or added to the list.
    if (!found) return false;
    l.x = chosen.x;
    l.y = chosen.y + ch / 4;
    // A long name ends before the page's right edge, where the window cuts text.
    l.text = CutToWidth(text, kPageWidth - cw / 2 - l.x);
  }
  // Stored before drawing so that the labels of later curves can keep away from this one.
  Plots().gGraphInfo.traceLabels.push_back(l);
  DrawLabel(l);
  return true;
}

void ResetDigitalLabelCounter() {}

void DrawUserLabels() {
  GraphInfo& g = Plots().gGraphInfo;
  const bool screen = OnScreen();
  // Only a screen drawing rebuilds the boxes; printing or making a picture leaves them valid for
  // the mouse. The new list has one box per label, which keeps the indices equal.
  if (screen) State().userBoxes.assign(g.userLabels.size(), LabelBox{});
  for (std::size_t i = 0; i < g.userLabels.size(); ++i) {
    LabelRecord& l = g.userLabels[i];
    // The colour is taken afresh at each drawing, so a changed text colour reaches labels made
    // earlier.
    l.colour = g.roleColours[kRoleText];
    DrawLabel(l);
    if (!screen || l.text.empty()) continue;
    const PagePoint p = LabelPagePosition(l);
    const DevicePoint d = PageToDevice(p.x, p.y);
    const PageSize size = TextExtent(l.text);
    // Sizes go from page units to device units by the render scale and are rounded: a width of 300
    // at scale 0.064 is 19.2, stored as 19.
    State().userBoxes[i] = {d.x, d.y, static_cast<int>(size.width * Plots().gRender.scaleX + 0.5),
                            static_cast<int>(size.height * Plots().gRender.scaleY + 0.5)};
  }
}

void ReleaseTraceLabels() { FreeTraceLabels(); }

}  // namespace qv::viewer
