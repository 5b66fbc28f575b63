// The viewer's plot model: up to eight stacked plots on one logical page,
// each with a left and a right Y axis, sharing the page's bottom and top X
// axes, and the graph-info block that holds everything the page shows
// besides the traces.
//
// All layout values are in page units: the page is 24320 x 18240 whatever
// the device; the drawing layer (plot_draw.h) maps them to device units.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv::viewer {

inline constexpr int kMaxPlots = 8;
inline constexpr int kPageWidth = 24320;
inline constexpr int kPageHeight = 18240;
inline constexpr int kColourCodes = 28;
inline constexpr int kHeadingLabels = 12;

// The plot font as the settings, the graph-info block and every axis keep it.
struct FontRecord {
  std::int32_t customFont = 0;  // -1 chosen or saved font in use, 0 default
  std::int32_t textSize = 16;   // size step of text
  std::int32_t reserved = 0;
  std::int32_t charWidthPage = 0;
  std::int32_t charHeightPage = 0;
  std::int32_t charWidthDevice = 0;
  std::int32_t charHeightDevice = 0;
};

struct AxisCaption {
  char text[64] = {};
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t reserved[2] = {};
  std::int32_t shown = 1;
  std::int32_t colour = 15;
  FontRecord font;
  // The user typed the text (axis options, Titles/Labels): the commands
  // that title plots from their traces leave it. Not part of the files.
  bool byUser = false;
};

enum AxisKind : int { kAxisNone = -1, kAxisBottom = 0, kAxisLeft = 1, kAxisTop = 2, kAxisRight = 3 };
enum AxisUnitMode : int { kUnitAuto = 0, kUnitUser = 1, kUnitNone = 2, kUnitScientific = 3 };

struct AxisRecord {
  std::int32_t kind = kAxisNone;
  std::int32_t logFlag = 0;  // 0 linear, 1 log, -1 log of magnitudes (labels negated), -2 log of absolute values
  std::int32_t gridFlag = 1;
  std::int32_t limitsSet = 0;
  std::int32_t rangeSet = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t length = 0;
  double dataMin = 0.0;  // log10 units on a logarithmic axis
  double dataMax = 0.0;
  double low = 0.0;
  double high = 0.0;
  double step = 0.0;
  std::int32_t divisions = 0;
  std::int32_t logStart = 0;
  std::int32_t unitMode = kUnitAuto;
  double unitFactor = 1.0;
  char unitScale[8] = {};
  char unitName[16] = {};
  AxisCaption caption;
};

enum PlotKind : int { kPlotNormal = 0, kPlotDigital = 9 };

struct PlotRecord {
  std::int32_t kind = kPlotNormal;
  std::int32_t gridMode = 2;
  std::int32_t nextLineStyle = 0;
  std::int32_t nextColourCode = 0;
  std::int32_t reserved = 0;
  std::int32_t symbolsShown = 1;
  std::int32_t traceCount = 0;
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::int32_t reserved2 = 0;
  AxisRecord leftAxis;
  AxisRecord rightAxis;
};

// One cursor's mark on the page.
struct CursorMark {
  std::int32_t shown = 0;
  std::int32_t shape = 0;
  std::int32_t colour = 15;
  std::int32_t one = 1;
  std::int32_t pageX = 0;
  std::int32_t pageY = 0;
  std::int32_t plot = -1;  // -1: page position only
  double worldX = 0.0;
  double worldY = 0.0;
};

// A text placed on the page: a free label the user added, or the name of a
// trace written beside its curve. A relative position is in 1/10000 of the
// plot area from its top-left corner (to the left of and above it, of the
// distance to the page edge, so -10000 is the edge); otherwise the position
// is in page units.
struct LabelRecord {
  std::string text;
  std::int32_t relative = 1;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t horizontal = 0;  // 0 left, 1 centre, 2 right
  std::int32_t vertical = 1;    // 0 bottom, 1 baseline, 2 top
  std::int32_t colour = 15;
  FontRecord font;
};

enum RoleColour : int { kRoleBackground = 0, kRoleGrid, kRoleAxis, kRoleText, kRoleCursor, kRoleLast, kRoleColours };

struct GraphInfo {
  std::int32_t displayMode = 0;  // 0 black, 1 white, 2 monochrome, 3 file colour, 4 file monochrome
  std::int32_t pageWidth = kPageWidth;
  std::int32_t pageHeight = kPageHeight;
  std::int32_t areaLeft = 0, areaTop = 0, areaWidth = 0, areaHeight = 0;
  std::int32_t currentPlot = 0;
  std::int32_t plotCount = 0;
  std::int32_t chartKind = 0;      // 0 plots, 1 Smith chart, 2 polar chart
  std::int32_t plotAreaMode = 0;   // 0 Square, 1 Rectangular
  std::int32_t gridMode = 2;       // 0 None, 1 Single, 2 Double
  std::int32_t labelTraceMode = 1;
  std::int32_t plotMode = 0;       // -1 all data, 0 auto, 1 fast
  std::int32_t plotDirection = 0;  // 0 both, 1 up, 2 down
  std::int32_t traceInfo = 1;
  std::int32_t runInfo = 1;
  std::int32_t option = 1;
  std::int32_t tickSuffixMode = 0;  // the unit-scale labelling: 0 append to ticks, 1 on the caption
  char tickSuffix[12] = {};
  AxisRecord bottomAxis;
  AxisRecord topAxis;
  std::int32_t roleColours[kRoleColours] = {0, 2, 8, 15, 15, 3};
  std::int32_t colourMap[kColourCodes] = {};
  FontRecord font;
  std::string captions[3];                 // title, subtitle, comment
  std::int32_t captionColours[3] = {15, 15, 15};
  std::string headings[kHeadingLabels];
  std::int32_t headingColours[kHeadingLabels] = {};
  // The labels placed on curves by the last render, and the user's labels.
  std::vector<LabelRecord> traceLabels;
  std::vector<LabelRecord> userLabels;
  CursorMark cursors[2];
  std::int32_t readoutShown = 0;
  std::string readoutTexts[2];  // lines of each cursor's readout, "\n"-joined
};

// The format part of the viewer's settings, in the order the settings keep it.
struct ViewerSettings {
  std::int32_t displayMode = 0;
  std::int32_t gridMode = 2;
  std::int32_t plotAreaMode = 0;
  std::int32_t labelTraceMode = 1;
  std::int32_t plotMode = 0;
  std::int32_t plotDirection = 0;
  std::int32_t traceInfo = 1;
  std::int32_t runInfo = 1;
  std::int32_t reserved = 0;
  std::int32_t unitScaleLabelMode = 0;
  std::int32_t markerSize = 11;
  std::int32_t printerFontRatio = 75;
  std::int32_t printTraceColours[12] = {9, 12, 10, 11, 13, 1, 4, 2, 3, 5, 6, 0};
  std::int32_t spareColours[4] = {9, 12, 10, 11};
  FontRecord font;
};

// The plot-screen state words.
struct PlotScreenState {
  std::int32_t plotScreenReady = 0;
  std::int32_t smithShown = 0;
  std::int32_t polarShown = 0;
  std::int32_t angularFrequencyUnits = 0;
  std::int32_t fftShown = 0;
  std::int32_t eyeShown = 0;
  std::int32_t monteCarloFormat = 0;
  std::int32_t histogramShown = 0;
  std::int32_t gaussianShown = 0;
  std::int32_t yieldShown = 0;
  std::int32_t mouseMode = 0;
  std::int32_t savedMouseMode = 0;
  std::int32_t plottingCancelled = 0;
  long long totalPoints = 0;  // points of all traces, for the progress percentage
};

// Style of the next trace of a plot.
struct TraceStyle {
  char name[64] = {};
  std::int32_t lineType = 1;
  std::int32_t widthCode = 1;
  std::int32_t colourCode = 16;
  std::int32_t marker = 0;
  std::int32_t markerSize = 11;
  std::int32_t reserved[2] = {};
};

int InitPlotDefaults();
void InitPlotRecord(int plot);
void ResetPlotRecord(int plot);
void PlotRectFromAxes(int plot);
void InitFormatDefaults();
void ResetGraphInfo();
void InitTraceStyle(TraceStyle* style);
void NextTraceStyle(TraceStyle* style);

void InitAxisRecord(AxisRecord* axis);
void ResetAxisRecord(AxisRecord* axis);

// Copies text into a fixed field, cut so that its NUL fits.
void CopyField(char* field, std::size_t size, const std::string& text);
template <std::size_t N>
void CopyField(char (&field)[N], const std::string& text) {
  CopyField(field, N, text);
}

}  // namespace qv::viewer
