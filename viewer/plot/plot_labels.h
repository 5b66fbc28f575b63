// The texts of a plot page besides axes and traces: the title, subtitle and
// comment, the heading labels with the data file's header texts, the trace
// legend, the names written beside the curves, and the free labels the user
// places, moves, edits and deletes.
//
// Plots call the drawing functions while they are rendered. The legend is a
// column at the page's left edge beside square plots, or rows under wide
// plots. User labels keep plot-relative positions, so they stay on the
// curves they name whatever the window's size.
#pragma once

#include <string>

#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_records.h"

namespace qv::viewer {

struct TraceRecord;
struct TraceStyle;

// Where the last screen render wrote a user label (device units, the
// baseline's left end and the text's size), for the mouse to find it.
struct LabelBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// What the labels keep between renders and mouse events.
struct LabelState {
  // The legend of the render under way.
  int legendPlot = -1;
  int legendX = 0;
  int legendY = 0;
  int legendRow = 0;
  bool legendEnded = false;
  // The page y below the last heading label drawn (0: none).
  int headingsBottom = 0;
  std::vector<LabelBox> userBoxes;
  // A label being dragged: its index, the rectangle (device units) and the
  // drag state (0 idle, 1 dragging, 2 dropped).
  int dragLabel = -1;
  DeviceRect dragRect{};
  int dragState = 0;
  // A drag from the idle mode starts after a move of this many device
  // units: a quarter of the text height of the label last hit-tested.
  int dragThreshold = 32;
  // The text last entered in the label dialog, offered for the next label.
  std::string lastText;
};

// A label of the page's default style: baseline, left-aligned, the text
// colour and the graph's font.
void InitLabelRecord(LabelRecord* label);
void InitCaptionItems();

// Plot-relative units (1/10000 of the plot area from its top-left corner)
// to page units and back.
PagePoint RelativeToPage(int u, int v);
void PageToRelative(int x, int y, int* u, int* v);
PagePoint LabelPagePosition(const LabelRecord& label);

// The user labels; each returns the new label's index.
int AddUserLabel(int pageX, int pageY, const std::string& text);
// A label as a plot format file keeps it.
int AddLabelFromFile(const std::string& text, int relative, int x, int y);
// Replaces the text and, when the device point is not negative, moves the
// label there.
void EditUserLabel(int index, int deviceX, int deviceY, const std::string& text);
void DeleteUserLabel(int index);
void FreeUserLabels();
void FreeTraceLabels();

// The user label whose text the device point lies on (-1: none), as the
// last screen render drew it.
int LabelHitTest(int deviceX, int deviceY);

// Drawing, during a render.
void DrawLabel(const LabelRecord& label);
// Title, subtitle, comment and heading labels.
void DrawHeadingsAndCaptions();
// Starts a render's legend layout.
void LayoutTraceLegend();
void ClearLegendLayout();
// One trace's legend entry in the plot being drawn.
void DrawTraceLegendEntry(const TraceRecord& trace, const TraceStyle& style);
// The trace's name written beside its curve (digital plots: left of the
// row), from the values the trace drawing just loaded.
void DrawCurveLabel(const TraceRecord& trace, const TraceStyle& style);
// Places and draws a curve label over the points (world units of the plot
// being drawn); digitalRow is the row's value on a digital plot. False when
// no point is visible.
bool PlaceTraceLabel(const double* x, const double* y, int count, const std::string& text, int colour,
                     double digitalRow);
void ResetDigitalLabelCounter();
void DrawUserLabels();
void ReleaseTraceLabels();

}  // namespace qv::viewer
