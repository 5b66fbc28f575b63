// Axes of the plots: automatic limits and tick steps (linear and
// logarithmic), the drawing scale an axis pair gives the current plot, and
// the drawing of grid lines, tick marks, tick labels and captions.
#pragma once

#include <string>
#include <vector>

#include "viewer/plot/plot_records.h"

namespace qv::viewer {

// Chooses low, high, step and divisions from the axis's data range;
// maxDivisions 0 means 6.
void AutoScaleAxis(AxisRecord* axis, int maxDivisions);

struct LogLimits {
  double low = 0.0;
  double high = 0.0;
  int divisions = 0;
  int logStart = 1;
  double step = 1.0;  // decades between ticks
};
// Limits of a logarithmic axis over lo..hi (base-10 logarithms): whole
// decades for automatic scaling, or the 1-2-4-6-8 positions inside the
// decades for limits the user typed.
LogLimits LogAxisLimits(bool wholeDecades, double logLow, double logHigh);

void DigitalAxis(int plot);
// 0 (nothing scaled) when no plot is shown, else 1.
int AutoScaleAllAxes();
// Sets the current plot's drawing scale from an axis pair (x: 0 bottom,
// 1 top; y: 0 left, 1 right). 0 with "Invalid plot %d axis limits" when
// an axis has equal limits.
int SetAxisScaling(int xAxis, int yAxis);

void DrawGridAndTicks();
void DrawXAxisLabels(const AxisRecord& axis);
void DrawYAxisLabels(const AxisRecord& axis);
void DrawXAxisCaption(const AxisRecord& axis);
void DrawYAxisCaption(const AxisRecord& axis);

double SafeLog10(double x);

// The tick label form (0 %g, 1 fixed decimals, 2 powers of ten, 3 decades)
// and precision of an axis, from its limits and step divided by its unit
// factor.
struct TickFormat {
  int form = 0;
  int precision = 0;
};
TickFormat TickLabelFormat(const AxisRecord& axis);
int DecimalsNeeded(double value, double step);
// The unit factor the tick labels of an axis are divided by.
double AxisLabelFactor(const AxisRecord& axis);
// The caption with its units appended (when the caption names none).
std::string AxisCaptionText(const AxisRecord& axis);

// A tick position of an axis and the value its label shows.
struct AxisTick {
  double position = 0.0;  // world units of the axis (log10 on a log axis)
  double value = 0.0;     // the labelled value (unit factor applied)
};
// The labelled ticks of an axis, given the minimum page distance between
// two labels (0: every tick).
std::vector<AxisTick> AxisLabelTicks(const AxisRecord& axis, double pageUnitsPerWorld, int minimumDistance);
// The tick at a position of the axis (world units), with its labelled value.
AxisTick AxisTickAt(const AxisRecord& axis, double position);

}  // namespace qv::viewer
