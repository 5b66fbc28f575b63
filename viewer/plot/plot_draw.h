// The viewer's drawing layer: everything the plots draw goes through here,
// onto the suite's one drawing target (common/draw_target.h), whatever the
// device is: the window, the plot bitmap, a printer page or a vector picture.
//
// It maps world values of the current plot to the logical page of
// 24320 x 18240 units and the page to device units, clips lines to the plot
// window, picks colours from the fixed 16-colour palette, makes pens whose
// width follows the device, draws dotted lines and dash patterns itself so
// that they look alike everywhere, and draws markers, bars, sticks, text and
// axis numbers with the one render font scaled to the device.
//
// State lives for one render pass; only the font choice outlives it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/draw_target.h"
#include "viewer/plot/plot_records.h"

namespace qv::viewer {

enum RenderDeviceKind : int { kDeviceScreen = 0, kDevicePrinter = 1, kDeviceMetafile = 3, kDeviceBitmapExport = 4 };

// The target of one render pass: RenderPlots hands its target to the
// drawing functions below for as long as the pass lasts (tests that draw
// directly do the same); outside a pass they draw nothing.
class ScopedDrawTarget {
 public:
  explicit ScopedDrawTarget(DrawTarget& target);
  ~ScopedDrawTarget();
  ScopedDrawTarget(const ScopedDrawTarget&) = delete;
  ScopedDrawTarget& operator=(const ScopedDrawTarget&) = delete;

 private:
  DrawTarget* previous_;
};
// The target of the pass under way; null outside one.
DrawTarget* CurrentDrawTarget();

// The device of the pass: its kind, size, scale and progress.
struct RenderDevice {
  int kind = kDeviceScreen;
  int left = 0, top = 0, right = 0, bottom = 0;
  double scaleX = 1.0;  // device units per page unit
  double scaleY = 1.0;
  int colours = 16;
  int deviceHeight = 0;  // the height the font and pen rules go by
  bool busy = false;
  long long pointCounter = 0;     // points since the last message pump
  long long pointsDrawn = 0;      // points for the progress percentage
  long long sinceProgress = 0;
  int lastPercent = -1;
  // Long solid traces on a raster device are reduced per pixel column
  // straight from their values; off, every point goes through the line
  // drawing (the two show the same pixels).
  bool traceColumns = true;
  bool cancelGuard = false;
  bool setupPending = false;
  bool paintRunning = false;
  bool exportRunning = false;
  bool plotError = false;  // an axis pair could not be scaled
  // Window furniture the screen layout leaves out (device units).
  int toolbarHeight = 0;
  int statusBarHeight = 0;
  // The screen kind renders into the plot bitmap (progress is shown then).
  bool bitmapTarget = false;
  // Print options that the printing set-up owns.
  double marginLeft = 0.0, marginTop = 0.0, marginRight = 0.0, marginBottom = 0.0;
  bool portrait = false;
  bool doublePenWidth = false;
  bool printMonochrome = false;
};

// The current plot window: world ranges, their drawing scale and origin.
struct PlotWindow {
  double xMin = 0.0, xMax = 1.0, yMin = 0.0, yMax = 1.0;
  int originX = 0, originY = 0;  // page position of the plot's top left
  int width = 0, height = 0;     // page size of the plot
  double xUnits = 1.0;           // page units per world unit
  double yUnits = 1.0;
  int xLog = 0, yLog = 0;
  int xGrid = 1, yGrid = 1;
  double xStep = 0.0, yStep = 0.0;
  int xDivisions = 0, yDivisions = 0;
};

extern const DrawColour kPalette[16];

// --- coordinates ---------------------------------------------------------
struct PagePoint {
  int x = 0;
  int y = 0;
};

// The pen, line and font of the render pass (plot_draw.cpp); the font
// choice outlives the pass.
struct PenState {
  int style = 0;
  int width = 1;
  int colour = 15;
  bool dotted = false;
};

struct LineState {
  PagePoint lastPage;
  DevicePoint lastDevice;
  double lastWorldX = 0.0;
  double lastWorldY = 0.0;
  double lastWorldX0 = 0.0;  // start of the segment being drawn
  double lastWorldY0 = 0.0;
  bool penAtWorld = false;  // the pen stands on the last world point
  // Dotted lines.
  int dotStep = 1;
  int dotCounter = 0;
  bool dotOn = true;
  // Dash patterns.
  bool patternMode = false;
  int pattern = 0;
  int patternPos = 0;
  double carried = 0.0;
  PagePoint patternLast;
  // Trace polylines.
  bool tracing = false;
  std::vector<DevicePoint> polyline;
  // On a raster device the gathered line is reduced per pixel column once
  // it holds this many points, and handed over only when even the reduced
  // line grows long: a trace is one polyline without seams.
  std::size_t reduceAt = 0;
  std::vector<DevicePoint> reduced;
  DeviceRect savedClip;
  bool hadClip = false;
};

struct FontState {
  FontSpec render;
  FontSpec saved;
  bool savedPresent = false;
  bool custom = false;
  bool vertical = false;
  int sizeStep = 16;
  int referenceSize = 16;
  int pageFontHeight = 660;
  int textH = 0;  // 0 left, 1 centre, 2 right
  int textV = 1;  // 0 bottom, 1 baseline, 2 top
};

// A page or device coordinate computed in floating point as an int: NaN
// counts as 0 and the value is held to +-kCoordinateLimit, so that what a
// degenerate axis or a damaged file gives still converts, and the difference
// of two coordinates fits in an int.
constexpr int kCoordinateLimit = 1 << 29;
int CoordinateOf(double v);

DevicePoint PageToDevice(int x, int y);
PagePoint DeviceToPage(int x, int y);
PagePoint WorldToPage(double x, double y);
DevicePoint WorldToDevice(double x, double y);
int WorldXToPage(double x);
int WorldYToPage(double y);
void PageToWorld(int x, int y, double* wx, double* wy);
int PlotAtPoint(int x, int y);
int PlotAtY(int y);

// --- clipping -------------------------------------------------------------
void ClipToPlot(int penWidth);
void RestoreClip();

// --- colours and pens -----------------------------------------------------
DrawColour ColourOfCode(int paletteIndex);
int ColourCodeOfIndex(int paletteIndex);
// The palette index that the colour map gives a colour code.
int PaletteIndexOfColourCode(int colourCode);
// The palette index a trace of that colour code is drawn in, with its legend
// entry and curve label: in the monochrome display modes every trace is
// drawn in the grid colour, so its name must not keep the trace colour.
int TraceColourIndex(int colourCode);
// True where traces are told apart by their line patterns alone: a device
// of two colours and the monochrome display modes.
bool MonochromeTraces();
// Style 0..5 system styles, 10 dotted with a solid pen, other values keep
// the style; width 1..50 taken; palette index 0..15 taken.
void SetPen(int style, int width, int colour);
void DeletePen();
int PenWidth(int width);

// --- lines in page units --------------------------------------------------
void MoveToPage(int x, int y);
void LineToPage(int x, int y);
void DottedLine(int x1, int y1, int x2, int y2);
// Sets the dot step from the device height (render set-up).
void SetDottedStep();
int DottedStep();

// While a trace is drawn, solid lines are gathered into polylines and handed
// to the target as trace polylines (which raster targets reduce to what
// each pixel column shows). Markers and other shapes flush the gathered
// points first.
void BeginTracePolyline();
void EndTracePolyline();

// --- lines in world units -------------------------------------------------
void WorldMoveTo(double x, double y);
void WorldLineTo(double x, double y);
int OutCode(double x, double y);
// y at x on the segment; false for a vertical segment when x is off it.
bool InterpolateOnSegment(double x1, double y1, double x2, double y2, double x, double* y);
// Clips the segment (x1,y1)-(x2,y2) to the window widened by the tolerance;
// false when no part of it is inside.
bool ClipCrossing(double* x1, double* y1, double* x2, double* y2);

// --- dash patterns --------------------------------------------------------
void SetPatternStyle(int pattern);
void SetPatternMode(bool on);
bool PatternMode();
void PatternMoveTo(int x, int y);
void PatternLineTo(int x, int y);

// --- shapes (device points) -----------------------------------------------
void DrawMarker(int x, int y, int colour, int kind);
void DrawBar(int x, int y, int width, int base, int colour, bool clamp);
void DrawStick(int x, int y, int base, int colour, bool clamp);

// --- text -----------------------------------------------------------------
void SetTextAlignment(int horizontal, int vertical);
void SetTextColourCode(int paletteIndex);
void DrawTextAt(int x, int y, std::string_view text);
void DrawTextAtCurrent(std::string_view text);
// Width and height in page units.
struct PageSize {
  int width = 0;
  int height = 0;
};
PageSize TextExtent(std::string_view text);
// Writes a tick value; the text width in page units.
int DrawTickNumber(int x, int y, double value, int format, int precision, int horizontal, int vertical);
// The text DrawTickNumber writes (without the raised exponent), and the
// exponent text for form 2 (empty otherwise).
std::string TickNumberText(double value, int format, int precision, std::string* exponent);

// --- fonts ----------------------------------------------------------------
void InitDefaultFont();
// Takes a saved or chosen font: face, height (logical font height), weight,
// italic flag.
void ApplySavedFont(const std::string& face, int height, int weight, bool italic);
void BuildRenderFont();
bool LoadRenderFont();
void DeleteRenderFont();
void SetFontSize(int step);
void SetTextFontSize();
void AddTextFontSize(int delta);
void SetFontVertical(bool on);
int FontSizeStep();
int CharWidthPage();
int CharHeightPage();
bool CustomFontInUse();
const FontSpec& RenderFontSpec();

// --- cursor marks ---------------------------------------------------------
void InitCursorMarks();
void ClearCursorReadoutTexts();
void DrawCursorMark(int shape, int colour, int pageX, int pageY);
void DrawCursorMarks();
void DrawCursorReadoutBox();

}  // namespace qv::viewer
