/*
 * Turns lines, markers, bars, text and cursor marks into calls on the DrawTarget that a
 * ScopedDrawTarget has installed. World positions go through gWindow to page units and then
 * through gRender's scale and offset to device points, so both have to be set up first. Between
 * BeginTracePolyline and EndTracePolyline solid line segments are gathered in gLine.polyline;
 * changing the pen, clip or font, or drawing something else, flushes them first so that they come
 * out in order and with the old settings. Pen, font, dot and dash state lives in Plots() and
 * carries over from one call to the next. The font functions also store the character sizes that
 * text layout reads from the viewer settings.
 */
#include "viewer/plot/plot_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "viewer/data/viewer_messages.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/viewer_config_values.h"

namespace qv::viewer {

// Pens and the colour map refer to colours by their index here. Entry 7 also stands in for an
// index outside 0..15 (see ColourOfCode).
const DrawColour kPalette[16] = {
    {0, 0, 0},     {0, 0, 128},   {0, 128, 0},   {0, 128, 128}, {128, 0, 0},   {128, 0, 128},
    {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0},   {0, 255, 255},
    {255, 0, 0},   {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};

namespace {

constexpr int kDashStep = 42;  // page units per dash pattern step
// A row per pattern number; each entry is one step of kDashStep, 1 for pen down and 0 for a gap.
// Twelve steps make a cycle of 504 page units: row 1 draws 336 and skips 168. PatternLineTo draws
// a plain line for pattern 0, so row 0 just keeps the numbering.
constexpr int kDashPatterns[9][12] = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0},
    {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0}, {1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0}, {1, 1, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0},
    {1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}, {1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0}};

// Set only for the lifetime of a ScopedDrawTarget.
DrawTarget* gTarget = nullptr;

DrawTarget* Target() { return gTarget; }

// Cuts toward zero, so callers that want the nearest unit add 0.5 first.
int Trunc(double v) { return CoordinateOf(v); }

// Below this many gathered points a line is neither handed over nor reduced.
constexpr std::size_t kPolylineChunk = 8192;
// A raster device's reduced line is handed over beyond this many points.
constexpr std::size_t kReducedPolylineLimit = 1 << 16;

// Ends the gathered line: draws it if it has at least two points, then empties it. A lone point,
// as left by a move with no line after it, is dropped. The reduction threshold falls back to its
// start value because it grew with the line that is now gone.
void FlushPolyline() {
  LineState& line = Plots().gLine;
  if (line.polyline.size() >= 2 && Target()) Target()->DrawTracePolyline(line.polyline);
  line.polyline.clear();
  line.reduceAt = kPolylineChunk;
}

// Whether the gathered line must be handed over now to keep it short in
// memory. A raster device's line is first reduced to what its pixel columns
// show, which leaves a trace that moves on along X short for good.
bool PolylineFull(LineState& line) {
  // The larger of the two guards against a reduceAt that is still below the chunk size. The caller
  // has already checked that there is a target.
  if (line.polyline.size() < std::max(line.reduceAt, kPolylineChunk)) return false;
  if (!Target()->ReducesTraces()) return true;
  ReduceToPixelColumns(line.polyline, &line.reduced);
  // Swapping instead of copying lets both buffers keep their memory for the next reduction.
  line.polyline.swap(line.reduced);
  if (line.polyline.size() > kReducedPolylineLimit) return true;
  // The next reduction waits until the line has at least doubled, so a long trace is not reduced
  // again after every few points. A line reduced to 10000 points is looked at again at 32768, one
  // reduced to 40000 at 80000.
  line.reduceAt = std::max(4 * kPolylineChunk, 2 * line.polyline.size());
  return false;
}

// Expects a to be the end of the previous segment while tracing: it is stored just for the first
// segment, and after that the gathered line's last point is the start.
void DeviceLine(DevicePoint a, DevicePoint b) {
  LineState& line = Plots().gLine;
  if (!Target()) return;
  if (line.tracing) {
    if (line.polyline.empty()) line.polyline.push_back(a);
    // Points falling on the same device point as the one before add nothing visible and are left
    // out, which shortens dense traces.
    if (!(line.polyline.back() == b)) line.polyline.push_back(b);
    // Hand over in chunks so that a long trace never piles up in memory.
    if (PolylineFull(line)) {
      // The last point of a chunk becomes the first of the next one; without it a gap would show
      // between them.
      DevicePoint last = line.polyline.back();
      FlushPolyline();
      line.polyline.push_back(last);
    }
    return;
  }
  Target()->DrawLine(a.x, a.y, b.x, b.y);
}

TextHAlign HAlignOf(int h) { return h == 1 ? TextHAlign::Centre : h == 2 ? TextHAlign::Right : TextHAlign::Left; }
TextVAlign VAlignOf(int v) { return v == 0 ? TextVAlign::Bottom : v == 2 ? TextVAlign::Top : TextVAlign::Baseline; }

void ApplyTextAlign() {
  if (Target()) Target()->SetTextAlign(HAlignOf(Plots().gFont.textH), VAlignOf(Plots().gFont.textV));
}

bool IsScreen() { return Plots().gRender.kind == kDeviceScreen; }

// A millionth of the larger magnitude, so the comparison works at any scale: near 1000 it is about
// 0.001. The floor of 1e-30 keeps it above zero when both values are 0.
double Tolerance(double a, double b) { return std::max(1e-6 * std::max(std::fabs(a), std::fabs(b)), 1e-30); }

}  // namespace

// Makes the cast to int well defined for whatever arithmetic produced: NaN gives 0, and infinities
// and huge values stop at plus or minus kCoordinateLimit.
int CoordinateOf(double v) {
  // Only NaN differs from itself. It must be caught before the clamp, which would pass it on to
  // the cast.
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -static_cast<double>(kCoordinateLimit), static_cast<double>(kCoordinateLimit)));
}

// Targets nest: the one installed before is remembered and comes back on destruction, so scopes
// must end in the reverse order of their start. Just the address is kept, so the target has to
// outlive the scope.
ScopedDrawTarget::ScopedDrawTarget(DrawTarget& target) : previous_(gTarget) { gTarget = &target; }

ScopedDrawTarget::~ScopedDrawTarget() { gTarget = previous_; }

DrawTarget* CurrentDrawTarget() { return gTarget; }

// --- coordinates ---------------------------------------------------------

DevicePoint PageToDevice(int x, int y) {
  // The 0.5 rounds to the nearest device point. With scaleX 0.05 and left 10, page x 1000 gives
  // 60.5 and so 60.
  return {Trunc(x * Plots().gRender.scaleX + 0.5 + Plots().gRender.left), Trunc(y * Plots().gRender.scaleY + 0.5 + Plots().gRender.top)};
}

// The inverse of PageToDevice, with 0 for an axis whose scale is not set. When a device unit
// covers several page units, going there and back need not return the same page position.
PagePoint DeviceToPage(int x, int y) {
  PagePoint p;
  p.x = Plots().gRender.scaleX != 0 ? Trunc((x - Plots().gRender.left) / Plots().gRender.scaleX + 0.5) : 0;
  p.y = Plots().gRender.scaleY != 0 ? Trunc((y - Plots().gRender.top) / Plots().gRender.scaleY + 0.5) : 0;
  return p;
}

// Positions off the page are held at its edge, which would change the slope of a line to a far
// point; WorldLineTo therefore cuts segments to the window before converting them. With xMin 0,
// xUnits 100 and originX 2000, x = 5 gives 2500.
int WorldXToPage(double x) {
  double px = (x - Plots().gWindow.xMin) * Plots().gWindow.xUnits + Plots().gWindow.originX;
  px = std::clamp(px, 0.0, static_cast<double>(kPageWidth));
  return Trunc(px + 0.5);
}

// Page Y grows downward, so the distance is measured from yMax. With yMax 10, yUnits 100 and
// originY 1000, y = 10 gives 1000 and y = 0 gives 2000.
int WorldYToPage(double y) {
  double py = (Plots().gWindow.yMax - y) * Plots().gWindow.yUnits + Plots().gWindow.originY;
  py = std::clamp(py, 0.0, static_cast<double>(kPageHeight));
  return Trunc(py + 0.5);
}

PagePoint WorldToPage(double x, double y) { return {WorldXToPage(x), WorldYToPage(y)}; }

DevicePoint WorldToDevice(double x, double y) {
  PagePoint p = WorldToPage(x, y);
  return PageToDevice(p.x, p.y);
}

// Undoes the world conversion without its limits. An axis with no scale yet gives the window's
// left or top edge instead of dividing by zero.
void PageToWorld(int x, int y, double* wx, double* wy) {
  *wx = Plots().gWindow.xUnits != 0 ? (x - Plots().gWindow.originX) / Plots().gWindow.xUnits + Plots().gWindow.xMin : Plots().gWindow.xMin;
  *wy = Plots().gWindow.yUnits != 0 ? Plots().gWindow.yMax - (y - Plots().gWindow.originY) / Plots().gWindow.yUnits : Plots().gWindow.yMax;
}

// Relies on the plots being ordered from top to bottom. Gives -1 above the first plot, below the
// last one, or when there are none.
int PlotAtY(int y) {
  const int n = Plots().gGraphInfo.plotCount;
  if (n <= 0) return -1;
  if (y < Plots().gPlots[0].top || y > Plots().gPlots[n - 1].bottom) return -1;
  if (n == 1) return 0;
  for (int i = 0; i < n; ++i) {
    // A gap between two plots counts as part of the upper one: with plots at 100..400 and
    // 500..800, y = 450 gives plot 0. The + 1 makes the last plot's bottom row belong to it.
    int end = i + 1 < n ? Plots().gPlots[i + 1].top : Plots().gPlots[i].bottom + 1;
    if (y >= Plots().gPlots[i].top && y < end) return i;
  }
  return -1;
}

// With a single plot the whole drawing area answers 0, also where the plot's own frame does not
// reach. The area's borders count as inside.
int PlotAtPoint(int x, int y) {
  const GraphInfo& g = Plots().gGraphInfo;
  if (x < g.areaLeft || x > g.areaLeft + g.areaWidth || y < g.areaTop || y > g.areaTop + g.areaHeight) return -1;
  if (g.plotCount <= 1) return 0;
  return PlotAtY(y);
}

// --- clipping -------------------------------------------------------------

void ClipToPlot(int penWidth) {
  if (!Target() || Plots().gRender.kind == kDeviceMetafile) return;
  // Points gathered so far belong to the old clip and must be drawn before it changes.
  FlushPolyline();
  // There is room for one saved clip, so each call needs its RestoreClip before the next one.
  Plots().gLine.hadClip = Target()->HasClip();
  Plots().gLine.savedClip = Target()->Clip();
  const PlotRecord& p = Plots().gPlots[std::clamp(Plots().gGraphInfo.currentPlot, 0, kMaxPlots - 1)];
  DevicePoint a = PageToDevice(p.left, p.top);
  DevicePoint b = PageToDevice(p.right, p.bottom);
  // Half the pen's width is added around the plot so that a line along its border keeps its full
  // thickness.
  int half = penWidth / 2;
  // A chart's scale ends at its largest value and has no frame to keep
  // clear: markers on the outer circle are drawn whole.
  const int chart = Plots().gGraphInfo.chartKind;
  if (chart == 1 || chart == 2) {
    const int h = std::abs(Plots().gRender.deviceHeight);
    // The half size DrawMarker uses on devices below 1000 units high, plus one: a height of 600
    // gives 4 + 1 = 5.
    half = std::max(half, std::max(1, Trunc(h * 0.008)) + 1);
  }
  Target()->SetClip({a.x - half, a.y - half, b.x + half + 1, b.y + half + 1});
}

void RestoreClip() {
  if (!Target() || Plots().gRender.kind == kDeviceMetafile) return;
  // Flushed while the plot's clip still holds, or the end of the trace would be drawn unclipped.
  FlushPolyline();
  if (Plots().gLine.hadClip)
    Target()->SetClip(Plots().gLine.savedClip);
  else
    Target()->ResetClip();
}

// --- colours and pens -----------------------------------------------------

DrawColour ColourOfCode(int paletteIndex) {
  DrawColour c = (paletteIndex >= 0 && paletteIndex <= 15) ? kPalette[paletteIndex] : kPalette[7];
  // A metafile gets the palette colour as it is; for other devices the target answers with the
  // nearest colour it can show.
  if (Target() && Plots().gRender.kind != kDeviceMetafile) return Target()->NearestColour(c);
  return c;
}

// The inverse of PaletteIndexOfColourCode. When several codes share a palette index the highest
// code wins, and 16 is returned when none has it, the same code that stands in for invalid ones
// there.
int ColourCodeOfIndex(int paletteIndex) {
  for (int code = kColourCodes - 1; code >= 0; --code)
    if (Plots().gGraphInfo.colourMap[code] == paletteIndex) return code;
  return 16;
}

int PaletteIndexOfColourCode(int colourCode) {
  if (colourCode < 0 || colourCode >= kColourCodes) colourCode = 16;
  return Plots().gGraphInfo.colourMap[colourCode];
}

// Display modes 2 and 4 give every trace the grid's colour, so the traces must be told apart by
// something other than colour; MonochromeTraces reports this case, and also devices with fewer
// than 3 colours.
int TraceColourIndex(int colourCode) {
  const int mode = Plots().gGraphInfo.displayMode;
  if (mode == 2 || mode == 4) return Plots().gGraphInfo.roleColours[kRoleGrid];
  return PaletteIndexOfColourCode(colourCode);
}

bool MonochromeTraces() {
  const int mode = Plots().gGraphInfo.displayMode;
  return Plots().gRender.colours < 3 || mode == 2 || mode == 4;
}

// An argument outside its range (style 0..5 or 10, width 1..50, colour 0..15) leaves that property
// as it was, so a caller can pass -1 for what should not change. Style 10 is a solid pen whose
// lines LineToPage sends to DottedLine. The state is stored even without a target.
void SetPen(int style, int width, int colour) {
  if (style == 10) {
    Plots().gPen.dotted = true;
    Plots().gPen.style = 0;
  } else if (style >= 0 && style <= 5) {
    Plots().gPen.dotted = false;
    Plots().gPen.style = style;
  }
  if (width >= 1 && width <= 50) Plots().gPen.width = width;
  if (colour >= 0 && colour <= 15) Plots().gPen.colour = colour;
  if (!Target()) return;
  // The target still has the old pen here, which is the one the gathered line was meant for.
  FlushPolyline();
  PenSpec spec;
  spec.style = static_cast<PenStyle>(Plots().gPen.style);
  spec.width = Plots().gPen.width;
  spec.colour = ColourOfCode(Plots().gPen.colour);
  Target()->SetPen(spec);
}

// Resets the stored pen to its defaults; the target keeps its own pen until the next SetPen.
void DeletePen() {
  FlushPolyline();
  Plots().gPen = PenState{};
}

// Scales a nominal width to the device, since a fixed number of units gets thinner as resolution
// rises. The device height selects a band and the band a factor: on a printer 6600 units high,
// band 1, width 2 becomes 22. Screen widths are not scaled.
int PenWidth(int width) {
  int w = std::max(width, 1);
  // Display modes 3 and 4 thicken lines; added before the scaling, the extra unit grows with the
  // resolution.
  if (Plots().gGraphInfo.displayMode == 3 || Plots().gGraphInfo.displayMode == 4) w += 1;
  const int h = std::abs(Plots().gRender.deviceHeight);
  int band = h > 7000 ? 0 : h > 6000 ? 1 : h > 3000 ? 2 : h > 2000 ? 3 : h > 480 ? 4 : 5;
  static const int kPrinter[6] = {23, 11, 11, 5, 3, 3};
  static const int kMetafile[6] = {16, 16, 9, 9, 3, 3};
  static const int kBitmap[6] = {16, 16, 9, 9, 3, 1};
  int result = w;
  switch (Plots().gRender.kind) {
    case kDevicePrinter: result = w * kPrinter[band]; break;
    case kDeviceMetafile: result = w * kMetafile[band]; break;
    case kDeviceBitmapExport: result = w * kBitmap[band]; break;
    default: break;
  }
  if (Plots().gRender.kind == kDevicePrinter && Plots().gRender.doublePenWidth) result *= 2;
  // A width below 1 asks for a thinner line than 1 does. On that same printer 0 is first scaled
  // like 1 to 11, then becomes 11 * 0.5 + 0.6 = 6.1, so 6.
  if (Plots().gRender.kind != kDeviceScreen && width < 1) result = Trunc(result * 0.5 + 0.6);
  return std::max(result, 1);
}

// --- lines in page units --------------------------------------------------

void MoveToPage(int x, int y) {
  // Both forms of the position are kept because solid lines continue from the device point and
  // dotted ones from the page point.
  Plots().gLine.lastPage = {x, y};
  Plots().gLine.lastDevice = PageToDevice(x, y);
  if (Plots().gLine.tracing) {
    // A move breaks the trace: the piece so far is drawn and the new one starts here, so nothing
    // connects the two.
    FlushPolyline();
    Plots().gLine.polyline.push_back(Plots().gLine.lastDevice);
  }
  if (Target()) Target()->MoveTo(Plots().gLine.lastDevice.x, Plots().gLine.lastDevice.y);
}

void LineToPage(int x, int y) {
  LineState& line = Plots().gLine;
  PenState& pen = Plots().gPen;
  if (pen.dotted) {
    DottedLine(line.lastPage.x, line.lastPage.y, x, y);
    line.lastPage = {x, y};
    line.lastDevice = PageToDevice(x, y);
    return;
  }
  DevicePoint d = PageToDevice(x, y);
  // Continues from the stored device point, which after DrawTextAtCurrent is the exact end of the
  // text.
  DeviceLine(line.lastDevice, d);
  line.lastPage = {x, y};
  line.lastDevice = d;
}

// Chooses the length of a dot in device units, so that dots stay visible on fine devices: a
// printer 5000 units high gets 8. It reads gRender, so the device must be set up before.
void SetDottedStep() {
  int h = std::abs(Plots().gRender.deviceHeight);
  if (IsScreen() || h <= 1600)
    Plots().gLine.dotStep = 1;
  else if (h <= 3000)
    Plots().gLine.dotStep = 4;
  else if (h <= 7000)
    Plots().gLine.dotStep = 8;
  else if (h <= 12000)
    Plots().gLine.dotStep = 16;
  else
    Plots().gLine.dotStep = 32;
}

int DottedStep() { return Plots().gLine.dotStep; }

namespace {

// Clips the device segment a-b to the page's device rectangle widened by its
// own size on every side (nothing drawn is ever further out); false when no
// part of it is there. The dotted line walker takes one step per device
// unit, so it walks only what can be seen.
bool ClipToPageSurroundings(DevicePoint* a, DevicePoint* b) {
  const DevicePoint p0 = PageToDevice(0, 0);
  const DevicePoint p1 = PageToDevice(kPageWidth, kPageHeight);
  // Calculated in double because differences of two extreme coordinates might not fit an int. The
  // + 1 keeps the margin above zero.
  const double w = std::abs(static_cast<double>(p1.x) - p0.x) + 1;
  const double h = std::abs(static_cast<double>(p1.y) - p0.y) + 1;
  const double left = std::min(p0.x, p1.x) - w, right = std::max(p0.x, p1.x) + w;
  const double top = std::min(p0.y, p1.y) - h, bottom = std::max(p0.y, p1.y) + h;
  const double x0 = a->x, y0 = a->y, dx = static_cast<double>(b->x) - a->x, dy = static_cast<double>(b->y) - a->y;
  // For each edge, p is how fast the segment moves outward across it and q how far inside its
  // start lies, so r = q / p is where along the segment it crosses. Inward crossings (p < 0) raise
  // t0, outward ones lower t1. With left at -1000, a level line from -3000 to 1000 has p = -4000
  // and q = -2000, so r = 0.5 and it starts at -1000.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
  double t0 = 0.0, t1 = 1.0;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      // Parallel to this edge and outside it: no part can be inside.
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  // Both new ends are computed from the original start and direction; an end that needs no cut
  // keeps its exact coordinates.
  if (t0 > 0.0) *a = {Trunc(std::round(x0 + t0 * dx)), Trunc(std::round(y0 + t0 * dy))};
  if (t1 < 1.0) *b = {Trunc(std::round(x0 + t1 * dx)), Trunc(std::round(y0 + t1 * dy))};
  return true;
}

}  // namespace

// The dot phase (dotOn, dotCounter) stays in gLine between calls, so dots run on evenly over the
// joints of a line made of many short segments instead of starting afresh at each.
void DottedLine(int x1, int y1, int x2, int y2) {
  if (!Target()) return;
  FlushPolyline();
  DevicePoint a = PageToDevice(x1, y1);
  DevicePoint b = PageToDevice(x2, y2);
  if (!ClipToPageSurroundings(&a, &b)) return;
  const int dx = b.x - a.x;
  const int dy = b.y - a.y;
  // One step per device unit along the longer direction, so no point is skipped. A line of no
  // length takes no step and draws nothing.
  const int steps = std::max(std::abs(dx), std::abs(dy));
  const int n = std::max(Plots().gLine.dotStep, 1);
  std::vector<DevicePoint> pixels;
  DevicePoint runStart{};
  bool inRun = false;
  DevicePoint previous = a;
  // Walks the device points of the line, its end point excluded, as the
  // classic line walker does.
  for (int i = 0; i < steps; ++i) {
    DevicePoint p{a.x + (steps ? static_cast<int>(std::lround(static_cast<double>(dx) * i / steps)) : 0),
                  a.y + (steps ? static_cast<int>(std::lround(static_cast<double>(dy) * i / steps)) : 0)};
    if (Plots().gLine.dotOn) {
      if (n == 1) {
        // Dots of one unit are collected and drawn in a single call at the end; longer dots are
        // drawn as short lines from runStart.
        pixels.push_back(p);
      } else if (!inRun) {
        runStart = p;
        inRun = true;
      }
    }
    previous = p;
    // After n points the pen switches between on and off. With n = 4, starting on, points 0..3
    // form a dot and 4..7 a gap.
    if (++Plots().gLine.dotCounter >= n) {
      Plots().gLine.dotCounter = 0;
      if (Plots().gLine.dotOn && inRun) {
        Target()->DrawLine(runStart.x, runStart.y, previous.x, previous.y);
        inRun = false;
      }
      Plots().gLine.dotOn = !Plots().gLine.dotOn;
    }
  }
  // A dot cut short by the end of the line is drawn as far as it got; the next call continues it,
  // as dotOn and dotCounter are unchanged.
  if (inRun) Target()->DrawLine(runStart.x, runStart.y, previous.x, previous.y);
  if (!pixels.empty()) Target()->DrawPixels(pixels, ColourOfCode(Plots().gPen.colour));
}

// From here to EndTracePolyline DeviceLine gathers segments instead of drawing them one by one.
// Both ends flush, so the trace does not mix with lines before or after it.
void BeginTracePolyline() {
  FlushPolyline();
  Plots().gLine.tracing = true;
}

void EndTracePolyline() {
  FlushPolyline();
  Plots().gLine.tracing = false;
}

// --- lines in world units -------------------------------------------------

int OutCode(double x, double y) {
  // Gives 0 inside the window, borders included; outside, the quarter around the window's centre:
  // 1 upper right, 2 upper left, 3 lower left, 4 lower right. In a window of 0..10 both ways, (12,
  // 3) gives 4.
  const PlotWindow& w = Plots().gWindow;
  if (x >= w.xMin && x <= w.xMax && y >= w.yMin && y <= w.yMax) return 0;
  double midX = (w.xMin + w.xMax) / 2;
  double midY = (w.yMin + w.yMax) / 2;
  bool right = x >= midX;
  bool upper = y >= midY;
  if (upper) return right ? 1 : 2;
  return right ? 4 : 3;
}

// At either end, within Tolerance, the end's own Y is returned free of rounding. Elsewhere the
// line is evaluated, and extended if x lies beyond the ends: from (0, 0) to (10, 20), x = 5 gives
// 10. False when the segment is vertical and x is not on it, leaving *y unset.
bool InterpolateOnSegment(double x1, double y1, double x2, double y2, double x, double* y) {
  if (std::fabs(x - x1) <= Tolerance(x, x1)) {
    *y = y1;
    return true;
  }
  if (std::fabs(x - x2) <= Tolerance(x, x2)) {
    *y = y2;
    return true;
  }
  if (x2 == x1) return false;
  *y = y1 + (y2 - y1) * (x - x1) / (x2 - x1);
  return true;
}

// Cuts the segment in place and returns false when none of it is in the window. Ends that need no
// cut keep their exact values; WorldLineTo compares them to learn which end was cut. In a window
// of 0..10, (-5, 5) to (5, 5) enters at t0 of about 0.5, so its start moves to x of about 0.
bool ClipCrossing(double* x1, double* y1, double* x2, double* y2) {
  // Liang-Barsky: every segment is cut to the window, so no visible piece is
  // lost, whichever quarters its ends lie in.
  const PlotWindow& w = Plots().gWindow;
  // The window is widened by a millionth of its size so that rounding does not drop lines lying on
  // its border. InsideWidened uses the same margin, and the two must stay alike.
  const double tx = 1e-6 * (w.xMax - w.xMin);
  const double ty = 1e-6 * (w.yMax - w.yMin);
  const double xmin = w.xMin - tx, xmax = w.xMax + tx, ymin = w.yMin - ty, ymax = w.yMax + ty;
  const double dx = *x2 - *x1;
  const double dy = *y2 - *y1;
  double t0 = 0.0, t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {*x1 - xmin, xmax - *x1, *y1 - ymin, ymax - *y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    double r = q[i] / p[i];
    if (p[i] < 0.0) {
      if (r > t1) return false;
      if (r > t0) t0 = r;
    } else {
      if (r < t0) return false;
      if (r < t1) t1 = r;
    }
  }
  if (!std::isfinite(t0) || !std::isfinite(t1)) return false;
  const double ox = *x1, oy = *y1;
  if (t1 < 1.0) {
    *x2 = ox + t1 * dx;
    *y2 = oy + t1 * dy;
  }
  if (t0 > 0.0) {
    *x1 = ox + t0 * dx;
    *y1 = oy + t0 * dy;
  }
  return true;
}

namespace {

bool InsideWidened(double x, double y) {
  const PlotWindow& w = Plots().gWindow;
  const double tx = 1e-6 * (w.xMax - w.xMin);
  const double ty = 1e-6 * (w.yMax - w.yMin);
  return x >= w.xMin - tx && x <= w.xMax + tx && y >= w.yMin - ty && y <= w.yMax + ty;
}

// Pattern mode keeps a position of its own (patternLast), so moves as well as lines have to go
// through the pattern functions while it is on.
void PageMove(PagePoint p) {
  if (Plots().gLine.patternMode)
    PatternMoveTo(p.x, p.y);
  else
    MoveToPage(p.x, p.y);
}

void PageLine(PagePoint p) {
  if (Plots().gLine.patternMode)
    PatternLineTo(p.x, p.y);
  else
    LineToPage(p.x, p.y);
}

}  // namespace

void WorldMoveTo(double x, double y) {
  LineState& line = Plots().gLine;
  line.lastWorldX = x;
  line.lastWorldY = y;
  // Outside the window the page position may be held at the page edge and not match the world
  // point. penAtWorld records this, so that the next visible line moves to its entry point first.
  line.penAtWorld = InsideWidened(x, y);
  PageMove(WorldToPage(x, y));
}

// Draws the visible part of the segment from the last world position. In a window of 0..10, going
// from (5, 5) to (15, 5) and back draws to about 10 and leaves penAtWorld false; the way back then
// moves to about 10 before drawing to 5.
void WorldLineTo(double x, double y) {
  LineState& line = Plots().gLine;
  double x1 = line.lastWorldX, y1 = line.lastWorldY, x2 = x, y2 = y;
  // The uncut start is kept so that it can be compared with x1 and y1 after clipping.
  line.lastWorldX0 = x1;
  line.lastWorldY0 = y1;
  line.lastWorldX = x;
  line.lastWorldY = y;
  // With both ends inside there is nothing to cut, which spares most segments of an ordinary trace
  // the clipping.
  if (line.penAtWorld && InsideWidened(x, y)) {
    PageLine(WorldToPage(x, y));
    return;
  }
  if (!ClipCrossing(&x1, &y1, &x2, &y2)) {
    // The world position has moved on but the page pen has not, so the next visible segment must
    // begin with a move.
    line.penAtWorld = false;
    return;
  }
  // The pen already stands on an uncut start; otherwise it enters the
  // window where the segment does.
  const bool startCut = x1 != line.lastWorldX0 || y1 != line.lastWorldY0;
  if (!line.penAtWorld || startCut) PageMove(WorldToPage(x1, y1));
  PageLine(WorldToPage(x2, y2));
  line.penAtWorld = (x2 == x && y2 == y);
}

// --- dash patterns --------------------------------------------------------

void SetPatternStyle(int pattern) {
  // A new style starts at its first step with no length carried over from the old one.
  Plots().gLine.pattern = pattern;
  Plots().gLine.patternPos = 0;
  Plots().gLine.carried = 0.0;
}

void SetPatternMode(bool on) { Plots().gLine.patternMode = on; }
bool PatternMode() { return Plots().gLine.patternMode; }

// Every move restarts the pattern, so each separate line begins with the same dash.
void PatternMoveTo(int x, int y) {
  Plots().gLine.patternLast = {x, y};
  Plots().gLine.patternPos = 0;
  Plots().gLine.carried = 0.0;
  MoveToPage(x, y);
}

// Dashes a line by cutting it into steps of kDashStep and drawing or skipping each one; patternPos
// carries the place in the cycle from segment to segment. Patterns outside 1..8 give a plain line.
void PatternLineTo(int x, int y) {
  if (Plots().gLine.pattern < 1 || Plots().gLine.pattern > 8) {
    LineToPage(x, y);
    Plots().gLine.patternLast = {x, y};
    return;
  }
  const int* steps = kDashPatterns[Plots().gLine.pattern];
  const PagePoint from = Plots().gLine.patternLast;
  const double dx = x - from.x;
  const double dy = y - from.y;
  const double length = std::hypot(dx, dy);
  auto advance = [] { Plots().gLine.patternPos = (Plots().gLine.patternPos + 1) % 12; };
  // Segments under 84 page units are drawn or skipped whole, and their lengths add up until a step
  // is full. Two segments of 30 make 60: the pattern advances one step and 18 is carried.
  // Otherwise a dense trace would never leave its first dash.
  if (length < 2.0 * kDashStep) {
    Plots().gLine.carried += length;
    if (Plots().gLine.carried >= kDashStep) {
      Plots().gLine.carried -= kDashStep;
      advance();
    }
  } else {
    // Cuts at each full step and leaves the remainder to the code after the loop: a length of 100
    // is cut at 42 and 84, and the last 16 use the third step's state.
    int k = 1;
    for (; k * kDashStep < length; ++k) {
      double f = k * kDashStep / length;
      // The 0.5 takes the sign of the direction because Trunc cuts toward zero.
      int px = from.x + Trunc(dx * f + (dx >= 0 ? 0.5 : -0.5));
      int py = from.y + Trunc(dy * f + (dy >= 0 ? 0.5 : -0.5));
      if (steps[Plots().gLine.patternPos])
        LineToPage(px, py);
      else
        MoveToPage(px, py);
      advance();
    }
  }
  if (steps[Plots().gLine.patternPos])
    LineToPage(x, y);
  else
    MoveToPage(x, y);
  Plots().gLine.patternLast = {x, y};
}

// --- shapes ---------------------------------------------------------------

void DrawMarker(int x, int y, int colour, int kind) {
  // x and y are device points, not page units. Kinds 1 to 3 are an outlined circle, square and
  // triangle, 4 to 6 the same filled, and 7 a filled circle of half the size.
  if (!Target() || kind < 1 || kind > 7) return;
  FlushPolyline();
  const int h = std::abs(Plots().gRender.deviceHeight);
  // The size follows the device height with a smaller share on tall devices: 600 gives 4.8 and so
  // 4, 2100 gives 12.6 and so 12. It is at least 1.
  int half = std::max(1, Trunc(h * (h >= 1000 ? 0.006 : 0.008)));
  if (kind == 7) half = std::max(1, half / 2);
  // This replaces the shared pen, so a caller that goes on drawing lines has to set its own again.
  SetPen(0, PenWidth(1), colour);
  BrushSpec brush;
  brush.style = kind >= 4 ? BrushStyle::Solid : BrushStyle::Null;
  brush.colour = ColourOfCode(colour);
  Target()->SetBrush(brush);
  // The extra unit at the right and bottom makes the box 2 * half + 1 wide, with x, y at its
  // centre.
  DeviceRect box{x - half, y - half, x + half + 1, y + half + 1};
  switch (kind) {
    case 1:
    case 4:
    case 7: Target()->DrawEllipse(box); break;
    case 2:
    case 5: Target()->DrawRectangle(box); break;
    case 3:
    case 6: {
      DevicePoint tri[3] = {{x, y - half}, {x + half, y + half}, {x - half, y + half}};
      Target()->DrawPolygon(tri);
      break;
    }
    default: break;
  }
}

// Takes device units and leaves its pen set. The base may be above or below y, so bars of negative
// values work too. Width 10 at x = 100 spans 95 to 106.
void DrawBar(int x, int y, int width, int base, int colour, bool clamp) {
  if (!Target()) return;
  FlushPolyline();
  (void)clamp;
  SetPen(0, Plots().gRender.kind == kDeviceBitmapExport ? 1 : PenWidth(1), colour);
  BrushSpec brush;
  brush.style = BrushStyle::DiagonalCrossHatch;
  brush.colour = ColourOfCode(colour);
  Target()->SetBrush(brush);
  Target()->DrawRectangle({x - width / 2, std::min(y, base), x + width / 2 + 1, std::max(y, base) + 1});
}

// Takes device units, like DrawBar, and also leaves its pen set.
void DrawStick(int x, int y, int base, int colour, bool clamp) {
  if (!Target()) return;
  FlushPolyline();
  (void)clamp;
  SetPen(0, Plots().gRender.kind == kDeviceBitmapExport ? 5 : PenWidth(3), colour);
  Target()->DrawLine(x, base, x, y);
}

// --- text -----------------------------------------------------------------

void SetTextAlignment(int horizontal, int vertical) {
  // A negative argument keeps that direction's alignment.
  if (horizontal >= 0) Plots().gFont.textH = horizontal;
  if (vertical >= 0) Plots().gFont.textV = vertical;
  ApplyTextAlign();
}

void SetTextColourCode(int paletteIndex) {
  if (Target()) Target()->SetTextColour(ColourOfCode(paletteIndex));
}

void DrawTextAt(int x, int y, std::string_view text) {
  if (!Target()) return;
  FlushPolyline();
  // Applied before each text because DrawTickNumber puts the stored alignment back without telling
  // the target.
  ApplyTextAlign();
  DevicePoint d = PageToDevice(x, y);
  Target()->DrawText(d.x, d.y, text);
}

// Writes where the last line, move or text ended, then reads the target's position back into both
// stored forms. Successive calls therefore append to one another.
void DrawTextAtCurrent(std::string_view text) {
  if (!Target()) return;
  FlushPolyline();
  ApplyTextAlign();
  Target()->MoveTo(Plots().gLine.lastDevice.x, Plots().gLine.lastDevice.y);
  Target()->DrawTextAtCurrent(text);
  DevicePoint d = Target()->CurrentPosition();
  Plots().gLine.lastDevice = d;
  Plots().gLine.lastPage = DeviceToPage(d.x, d.y);
}

PageSize TextExtent(std::string_view text) {
  FontRecord& f = Session().gViewerSettings.font;
  // Measured text is converted from device to page units. Otherwise the width is estimated as
  // characters times the average width LoadRenderFont stored: 5 characters at 90 give 450.
  if (Target() && Plots().gRender.kind != kDeviceMetafile && Target()->CanMeasureText()) {
    TextSize s = Target()->TextExtent(text);
    return {Plots().gRender.scaleX > 0 ? Trunc(s.width / Plots().gRender.scaleX + 0.5) : 0,
            Plots().gRender.scaleY > 0 ? Trunc(s.height / Plots().gRender.scaleY + 0.5) : 0};
  }
  return {static_cast<int>(text.size()) * f.charWidthPage, f.charHeightPage};
}

namespace {

// The format must take an int precision and then a double. A result longer than the buffer is cut
// at 127 characters.
std::string FormatC(const char* format, int precision, double value) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, precision, value);
  return buffer;
}

// Tolerates the rounding in computed tick values: 1000.1 has a logarithm of about 3.00004 and
// passes, 1001 with about 3.0004 does not. The sign is ignored.
bool ExactPowerOfTen(double value) {
  if (value == 0.0) return false;
  double l = std::log10(std::fabs(value));
  return std::fabs(l - std::round(l)) <= 0.0001;
}

}  // namespace

// Gives a tick's text for one of the label forms. *exponent is filled for form 2 alone, and an
// empty one tells DrawTickNumber that the text is complete. The tick suffix is added in the plain
// and fixed forms, not to powers of ten or decades.
std::string TickNumberText(double value, int format, int precision, std::string* exponent) {
  exponent->clear();
  const std::string suffix = Plots().gGraphInfo.tickSuffix;
  if (value == 0.0) return "0";
  if (format <= 1 && std::fabs(value) < 1e-20) return "+0";
  if (format == 1 || format == -1) {
    std::string t = FormatC("%.*f", std::clamp(precision, 0, 9), value);
    if (t != "0" && t != "-0") t += suffix;
    return t;
  }
  if (format <= 1) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(static_cast<float>(value)));
    std::string t = buffer;
    // In this form precision limits the number of characters, not decimals, and below 1 means 12.
    // With precision 5, 0.12345 becomes "0.123".
    std::size_t cut = precision < 1 ? 12 : static_cast<std::size_t>(precision);
    if (t.size() > cut) t.resize(cut);
    if (t != "-0") t += suffix;
    return t;
  }
  if (format == 2) {
    // Splits the printed form at its E. 25000 with precision 1 prints as "2.5E+04", which gives
    // the text "2.5x10" and the exponent "4"; the plus sign and leading zeros are dropped.
    std::string t = FormatC("%.*E", std::clamp(precision, 0, 9), value);
    std::size_t e = t.find('E');
    std::string mantissa = t.substr(0, e);
    std::string exp = e == std::string::npos ? "0" : t.substr(e + 1);
    bool negativeExp = !exp.empty() && exp[0] == '-';
    if (!exp.empty() && (exp[0] == '-' || exp[0] == '+')) exp.erase(0, 1);
    std::size_t nz = exp.find_first_not_of('0');
    exp = nz == std::string::npos ? "0" : exp.substr(nz);
    if (negativeExp) exp = "-" + exp;
    std::string text = mantissa + "x10";
    // A mantissa of one is left out: 0.001 becomes "10" with exponent "-3".
    if (ExactPowerOfTen(value) || text == "1x10" || text == "-1x10") text = value < 0 ? "-10" : "10";
    *exponent = exp;
    return text;
  }
  // Decades.
  static const char* kDecades[] = {"0.001", "0.01", "0.1", "1", "10", "100", "1000"};
  if (ExactPowerOfTen(value)) {
    // The rounded logarithm picks the table entry, so 0.01 with l = -2 takes entry 1. Powers
    // outside 0.001..1000 fall through to the general format.
    int l = static_cast<int>(std::lround(std::log10(std::fabs(value))));
    if (l >= -3 && l <= 3) return std::string(value < 0 ? "-" : "") + kDecades[l + 3];
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  std::string t = buffer;
  if (t.size() > 9) t.resize(9);
  return t;
}

// Returns the width drawn in page units. The font size is the same afterwards as before.
int DrawTickNumber(int x, int y, double value, int format, int precision, int horizontal, int vertical) {
  std::string exponent;
  std::string text = TickNumberText(value, format, precision, &exponent);
  if (exponent.empty()) {
    SetTextAlignment(horizontal, vertical);
    DrawTextAt(x, y, text);
    return TextExtent(text).width;
  }
  // Mantissa and "x10" in the text font, the exponent one size smaller and
  // raised by half a character height.
  int mainWidth = TextExtent(text).width;
  int step = FontSizeStep();
  // The exponent has to be measured in the size it will be drawn in, so the smaller font is loaded
  // for it and the main one put back.
  SetFontSize(step - 1);
  int expWidth = TextExtent(exponent).width;
  SetFontSize(step);
  int total = mainWidth + expWidth;
  // Aligns mantissa and exponent as one block: centred at 1000 with widths 300 and 100, it starts
  // at 800. Both parts are then drawn left-aligned.
  int start = horizontal == 1 ? x - total / 2 : horizontal == 2 ? x - total : x;
  int h = Plots().gFont.textH;
  SetTextAlignment(0, vertical);
  DrawTextAt(start, y, text);
  SetFontSize(step - 1);
  DrawTextAt(start + mainWidth, y - CharHeightPage() / 2, exponent);
  SetFontSize(step);
  Plots().gFont.textH = h;
  return total;
}

// --- fonts ----------------------------------------------------------------

void InitDefaultFont() {
  // Sets the state without loading a font; BuildRenderFont does that and replaces the height. Size
  // 16 and 660 page units belong together: SetFontSize scales from that pair.
  FontSpec def;
  def.face = "Arial";
  def.height = 15;
  def.weight = 400;
  Plots().gFont.render = def;
  Plots().gFont.referenceSize = 16;
  Plots().gFont.pageFontHeight = 660;
  Plots().gFont.custom = false;
  Plots().gFont.vertical = false;
  Plots().gFont.savedPresent = false;
  Session().gViewerSettings.font.customFont = 0;
}

// Keeps the user's font and makes it the render font, with Arial and weight 400 where none is
// given. It takes effect on the target at the next font load.
void ApplySavedFont(const std::string& face, int height, int weight, bool italic) {
  Plots().gFont.saved.face = face.empty() ? "Arial" : face;
  Plots().gFont.saved.height = height;
  Plots().gFont.saved.weight = weight > 0 ? weight : 400;
  Plots().gFont.saved.italic = italic;
  Plots().gFont.savedPresent = true;
  Plots().gFont.render = Plots().gFont.saved;
  // Uses the default font's ratio of 660 page units to size 16, so a height of 24 gives 990. The
  // sign of the height does not matter.
  Plots().gFont.pageFontHeight = std::abs(height * 660 / 16);
  Plots().gFont.referenceSize = std::max(1, std::abs(height));
  Plots().gFont.custom = true;
  Session().gViewerSettings.font.customFont = -1;
}

bool CustomFontInUse() { return Plots().gFont.custom; }
const FontSpec& RenderFontSpec() { return Plots().gFont.render; }
int FontSizeStep() { return Plots().gFont.sizeStep; }
// At least 1, so layout code can divide by it even before a font is loaded.
int CharWidthPage() { return std::max(1, Session().gViewerSettings.font.charWidthPage); }
int CharHeightPage() { return std::max(1, Session().gViewerSettings.font.charHeightPage); }

// Sets up the font for the current device and loads it. It depends on gRender and the display
// mode, so it has to run again after either changes.
void BuildRenderFont() {
  if (!Plots().gFont.custom) {
    if (IsScreen()) {
      int w = Plots().gRender.right - Plots().gRender.left;
      // A wider window gets a font smaller in page units, as each page unit covers more pixels
      // there: 1100 pixels give 540, 1201 give 460.
      Plots().gFont.pageFontHeight = w > 1200 ? 460 : w > 1100 ? 500 : w > 1000 ? 540 : w > 700 ? 568 : 660;
    } else {
      Plots().gFont.pageFontHeight = 660;
      Plots().gFont.referenceSize = 16;
      // Upright pages with narrow margins get 70 percent of the height, 462 instead of 660.
      if (Plots().gRender.kind == kDevicePrinter && Plots().gRender.portrait && Plots().gRender.marginTop + Plots().gRender.marginBottom < 0.4)
        Plots().gFont.pageFontHeight = static_cast<int>(std::lround(Plots().gFont.pageFontHeight * 0.7));
    }
  }
  Plots().gFont.vertical = false;
  Plots().gFont.sizeStep = Plots().gFont.referenceSize;
  Plots().gFont.render.escapement = 0;
  Plots().gFont.render.height = std::max(1, Trunc(Plots().gFont.pageFontHeight * Plots().gRender.scaleY + 0.5));
  // Display modes 3 and 4 use a bold font; a custom font keeps the weight it was saved with.
  if (!Plots().gFont.custom)
    Plots().gFont.render.weight =
        (Plots().gGraphInfo.displayMode == 3 || Plots().gGraphInfo.displayMode == 4) ? 700 : 400;
  LoadRenderFont();
}

// Hands the font to the target and refreshes the character sizes used for layout. A font that
// cannot be loaded is reported, but the sizes are still stored; the result tells whether loading
// worked.
bool LoadRenderFont() {
  if (!Target()) return false;
  FlushPolyline();
  bool ok = Target()->SetFont(Plots().gFont.render);
  if (!ok) ErrorBox(0, "Cannot load font %s", Plots().gFont.render.face.c_str());
  FontRecord& f = Session().gViewerSettings.font;
  int height = 0, width = 0;
  if (Plots().gRender.kind != kDeviceMetafile && Target()->CanMeasureText()) {
    FontMetrics m = Target()->Metrics();
    height = m.height;
    width = m.averageWidth;
  }
  // Without usable metrics the size is estimated from 36 lines and 92 characters per page at the
  // reference size. A device height of 720 gives 20, and 10 at half that size.
  if (height <= 1 || width <= 1) {
    int step = std::max(1, Plots().gFont.sizeStep);
    int size = std::max(1, Plots().gFont.referenceSize);
    height = std::abs(Plots().gRender.deviceHeight) / std::max(1, size * 36 / step);
    width = std::abs(Plots().gRender.right - Plots().gRender.left) / std::max(1, size * 92 / step);
  }
  f.charHeightDevice = height;
  f.charWidthDevice = width;
  f.charHeightPage = Plots().gRender.scaleY > 0 ? Trunc(height / Plots().gRender.scaleY) : height;
  f.charWidthPage = Plots().gRender.scaleX > 0 ? Trunc(width / Plots().gRender.scaleX) : width;
  f.customFont = Plots().gFont.custom ? -1 : 0;
  return ok;
}

void DeleteRenderFont() { FlushPolyline(); }

// Scales the height in proportion to the reference size: step 8 of 16 with 660 page units gives
// 330. An unchanged step returns early, so after a change of scaleY BuildRenderFont is needed.
void SetFontSize(int step) {
  if (step < 1) step = 1;
  if (step == Plots().gFont.sizeStep) return;
  Plots().gFont.sizeStep = step;
  Plots().gFont.render.height =
      std::max(1, Trunc(static_cast<double>(step) * Plots().gFont.pageFontHeight /
                            std::max(1, Plots().gFont.referenceSize) * Plots().gRender.scaleY +
                        0.5));
  LoadRenderFont();
}

// Off screen the size is a percentage of the reference: a ratio of 75 with 16 gives 12. A result
// of zero or less falls back to the reference size.
void SetTextFontSize() {
  int size = Plots().gFont.referenceSize;
  if (!IsScreen()) {
    size = Session().gViewerSettings.printerFontRatio * Plots().gFont.referenceSize / 100;
    if (size <= 0) size = Plots().gFont.referenceSize;
  }
  Session().gViewerSettings.font.textSize = size;
  SetFontSize(size);
}

// Works from the stored size, so adding 2 and later -2 returns to where it began.
void AddTextFontSize(int delta) {
  Session().gViewerSettings.font.textSize += delta;
  SetFontSize(Session().gViewerSettings.font.textSize);
}

// Stays in force until turned off or until BuildRenderFont resets it. The early return spares a
// font load.
void SetFontVertical(bool on) {
  if (on == Plots().gFont.vertical) return;
  Plots().gFont.vertical = on;
  Plots().gFont.render.escapement = on ? 900 : 0;
  LoadRenderFont();
}

// --- cursor marks ---------------------------------------------------------

void InitCursorMarks() {
  // Both cursors start hidden and on no plot (-1). Their shapes 0 and 1 are drawn as an upright
  // and a diagonal cross.
  for (int i = 0; i < 2; ++i) {
    CursorMark& c = Plots().gGraphInfo.cursors[i];
    c = CursorMark{};
    c.shown = 0;
    c.plot = -1;
    c.colour = Plots().gGraphInfo.roleColours[kRoleCursor];
    c.shape = i;
    c.one = 1;
  }
  Plots().gGraphInfo.readoutShown = 0;
  ClearCursorReadoutTexts();
}

void ClearCursorReadoutTexts() {
  for (std::string& t : Plots().gGraphInfo.readoutTexts) t.clear();
}

// Shape 1 is a diagonal cross, 2 and 3 are a vertical and a horizontal line across the whole plot
// area, 4 is both, and any other an upright cross. The pen set here stays in force.
void DrawCursorMark(int shape, int colour, int pageX, int pageY) {
  if (!Target()) return;
  FlushPolyline();
  int width = PenWidth(1) + (IsScreen() ? 0 : 2);
  SetPen(0, width, colour);
  const GraphInfo& g = Plots().gGraphInfo;
  DevicePoint c = PageToDevice(pageX, pageY);
  // An arm is 2 percent of the page height. Using scaleY for both directions keeps the cross even
  // where the two scales differ.
  int s = Trunc(kPageHeight * 0.02 * Plots().gRender.scaleY + 0.5);
  DevicePoint areaTopLeft = PageToDevice(g.areaLeft, g.areaTop);
  DevicePoint areaBottomRight = PageToDevice(g.areaLeft + g.areaWidth, g.areaTop + g.areaHeight);
  switch (shape) {
    case 1:
      Target()->DrawLine(c.x - s, c.y - s, c.x + s + 1, c.y + s + 1);
      Target()->DrawLine(c.x - s, c.y + s, c.x + s + 1, c.y - s - 1);
      break;
    case 2: Target()->DrawLine(c.x, areaTopLeft.y, c.x, areaBottomRight.y); break;
    case 3: Target()->DrawLine(areaTopLeft.x, c.y, areaBottomRight.x, c.y); break;
    case 4:
      Target()->DrawLine(c.x, areaTopLeft.y, c.x, areaBottomRight.y);
      Target()->DrawLine(areaTopLeft.x, c.y, areaBottomRight.x, c.y);
      break;
    default:
      Target()->DrawLine(c.x - s, c.y, c.x + s + 1, c.y);
      Target()->DrawLine(c.x, c.y - s, c.x, c.y + s + 1);
      break;
  }
}

}  // namespace qv::viewer
