// A long trace drawn on a bitmap, reduced per pixel column straight from
// its values, shows exactly the pixels it shows when every point goes
// through the line drawing; thinned in "Auto" mode, a block of points at a
// time, it shows what thinning point by point shows.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../plot_fixture.h"
#include "common/ui/wx_draw_target.h"
#include "tests/support/gui_test_support.h"
#include "tests/viewer/plot/one_plot.h"
#include "viewer/plot/plot_axes.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_draw.h"

namespace qv::viewer {
namespace {

// The same trace is drawn twice on equal bitmaps, with traceColumns off and then on, and the two
// images must match in every pixel. A second test draws a straight line through fixed limits and
// compares its ink with positions worked out from the line's equation. Both set up one plot under
// a scoped draw target, change the global plot and render settings, and then call DrawTraceLine.
// The order matters: settings first, then drawing, and the bitmap is read only once it has left
// its DC.
constexpr int kWidth = 640;
constexpr int kHeight = 400;

struct TraceCase {
  const char* name;
  int points;
  // Fills point i of n.
  void (*make)(int i, int n, double* x, double* y);
  // The cases below fill these defaults by position: width code, fixed limits, direction, plot
  // mode.
  int widthCode = 1;
  bool fixedLimits = false;
  int direction = 0;
  // -1 every point, 0 "Auto" (thinned where the points crowd the columns).
  int plotMode = -1;
};

// Repeatable noise from the index alone, so both drawings and every run see the same values.
// Unsigned products wrap by definition; the top 24 bits are scaled to 0 up to but not including 1,
// then shifted to -0.5 up to 0.5. Index 0 gives exactly -0.5.
double Noise(int i) {
  unsigned s = static_cast<unsigned>(i) * 2654435761u;
  s ^= s >> 13;
  s *= 1664525u;
  return ((s >> 8) / 16777216.0) - 0.5;
}

void NoisySine(int i, int n, double* x, double* y) {
  *x = static_cast<double>(i) / n;
  *y = std::sin(12.0 * *x) + 0.3 * Noise(i);
}

// Each case strains the reduction in its own way: wide pens, X that turns back, values outside the
// window, missing values, many points at one X. In StepsOfEqualX the integer division i / 150
// gives 150 points in a row the same X. The names become test names, so they must be unique and
// hold only letters, digits or underscores.
const TraceCase kCases[] = {
    {"NoisySine", 200000, NoisySine},
    {"NoisySineWidePen", 200000, NoisySine, 3},
    {"Lissajous", 100000,
     [](int i, int n, double* x, double* y) {
       // X swings back and forth three times, so a pixel column is visited again by later parts of
       // the trace.
       const double t = 6.283185307179586 * i / n;
       *x = 0.5 + 0.45 * std::sin(3 * t);
       *y = std::sin(5 * t) + 0.05 * Noise(i);
     }},
    {"LeavesTheWindow", 200000,
     [](int i, int n, double* x, double* y) {
       *x = -0.2 + 1.4 * i / n;
       *y = 2.2 * std::sin(9.0 * *x) + 0.5 * Noise(i);
     }},
    {"BeyondFixedLimits", 200000,
     [](int i, int n, double* x, double* y) {
       *x = static_cast<double>(i) / n;
       *y = 2.0 * std::sin(7.0 * *x) + 0.2 * Noise(i);
     },
     1, true},
    {"GapsOfNaN", 150000,
     [](int i, int n, double* x, double* y) {
       NoisySine(i, n, x, y);
       // Points 0, 1 and 2 of each 997 are missing, so the trace also begins with a gap.
       if (i % 997 < 3) *y = std::numeric_limits<double>::quiet_NaN();
     }},
    {"StepsOfEqualX", 120000,
     [](int i, int n, double* x, double* y) {
       *x = static_cast<double>(i / 150) * 150 / n;
       *y = 0.8 * std::cos(5.0 * *x) + 0.4 * Noise(i);
     }},
    {"CrowdedToTheRight", 150000,
     [](int i, int n, double* x, double* y) {
       *x = std::log10(1.0 + 9.0 * i / n);
       *y = 0.5 * Noise(i) + *x;
     }},
    {"SawtoothDirectionUp", 150000,
     [](int i, int n, double* x, double* y) {
       // t runs from 0 to just under 4 and X is its fraction, so X jumps back from 1 to 0 three
       // times.
       const double t = 4.0 * i / n;
       *x = t - std::floor(t);
       *y = std::sin(3.0 * t) + 0.2 * Noise(i);
     },
     1, false, 1},
    {"MostlyBeyondTheRightEdge", 200000,
     [](int i, int n, double* x, double* y) {
       *x = 6.0 * i / n;
       *y = std::sin(40.0 * *x) + 0.3 * Noise(i);
     }},
    {"Short", 6000, NoisySine},
    {"AutoNoisySine", 200000, NoisySine, 1, false, 0, 0},
    {"AutoSmoothSine", 1000000,
     [](int i, int n, double* x, double* y) {
       *x = static_cast<double>(i) / n;
       *y = std::sin(9.0 * *x) + 0.002 * Noise(i);
     },
     1, false, 0, 0},
    {"AutoHeldToFixedLimits", 400000,
     [](int i, int n, double* x, double* y) {
       *x = static_cast<double>(i) / n;
       *y = 2.0 * std::sin(7.0 * *x) + 0.01 * Noise(i);
     },
     1, true, 0, 0},
    {"AutoGapsOfNaN", 300000,
     [](int i, int n, double* x, double* y) {
       *x = static_cast<double>(i) / n;
       *y = std::sin(5.0 * *x) + 0.001 * Noise(i);
       if (i % 9973 < 3) *y = std::numeric_limits<double>::quiet_NaN();
     },
     1, false, 0, 0},
    {"AutoLeavesTheWindow", 400000,
     [](int i, int n, double* x, double* y) {
       *x = -0.2 + 1.4 * i / n;
       *y = 2.2 * std::sin(9.0 * *x) + 0.005 * Noise(i);
     },
     1, false, 0, 0},
};

class TracePixelsTest : public testing::PlotTest, public ::testing::WithParamInterface<TraceCase> {
 protected:
  // Draws the trace on a new bitmap and returns the image, leaving the count of points drawn in
  // drawn_.
  wxImage Draw(const std::vector<double>& x, const std::vector<double>& y, bool byColumns) {
    wxBitmap bitmap(kWidth, kHeight, 24);
    wxMemoryDC dc(bitmap);
    WxTargetOptions options;
    options.kind = DeviceKind::Bitmap;
    // Without smoothing a pixel is either drawn or not, which makes an exact comparison possible.
    options.antialias = false;
    // Held by pointer so that it can be destroyed before the bitmap leaves the DC; the inner block
    // ends the scoped use of it earlier still.
    auto target = std::make_unique<WxDrawTarget>(dc, options);
    {
      const ScopedDrawTarget drawing(*target);
      // The screen's black background.
      target->Clear({0, 0, 0});
      EXPECT_EQ(qvtest::SetUpOnePlot(kWidth, kHeight, -1.5, 1.5), 1);
      Plots().gRender.traceColumns = byColumns;
      Plots().gGraphInfo.plotMode = GetParam().plotMode;
      Plots().gGraphInfo.plotDirection = GetParam().direction;
      if (GetParam().fixedLimits) {
        Plots().gPlots[0].leftAxis.limitsSet = 1;
        // The limits flag is followed by a new scaling, before the trace is drawn.
        EXPECT_EQ(SetAxisScaling(0, 0), 1);
      }
      TraceStyle style;
      InitTraceStyle(&style);
      style.widthCode = GetParam().widthCode;
      DrawTraceLine(x.data(), y.data(), static_cast<int>(x.size()), style);
      drawn_ = LastTracePointsDrawn();
    }
    target.reset();
    // The bitmap must leave the memory DC before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
  }
  long long drawn_ = 0;
};

TEST_P(TracePixelsTest, ColumnsShowWhatEveryPointShows) {
  const TraceCase& c = GetParam();
  std::vector<double> x(c.points), y(c.points);
  for (int i = 0; i < c.points; ++i) c.make(i, c.points, &x[i], &y[i]);
  const wxImage whole = Draw(x, y, false);
  // Kept aside because the next Draw overwrites drawn_.
  const long long wholeDrawn = drawn_;
  const wxImage reduced = Draw(x, y, true);
  EXPECT_EQ(drawn_, wholeDrawn);
  ASSERT_TRUE(whole.IsOk() && reduced.IsOk());
  if (std::string(c.name) == "NoisySine") qvtest::SaveBitmap(wxBitmap(reduced), "trace_by_columns");
  const unsigned char* a = whole.GetData();
  const unsigned char* b = reduced.GetData();
  int differing = 0;
  int inked = 0;
  // The image data holds three bytes a pixel, red, green and blue, so pixel p starts at 3 * p.
  for (int p = 0; p < kWidth * kHeight; ++p) {
    if (a[3 * p] != b[3 * p] || a[3 * p + 1] != b[3 * p + 1] || a[3 * p + 2] != b[3 * p + 2]) ++differing;
    if (a[3 * p] != 0 || a[3 * p + 1] != 0 || a[3 * p + 2] != 0) ++inked;
  }
  // Two blank images would also be equal; more than 640 inked pixels, over one a column on
  // average, rule that out.
  EXPECT_GT(inked, kWidth);
  EXPECT_EQ(differing, 0);
  if (differing > 0) {
    qvtest::SaveBitmap(wxBitmap(whole), std::string("trace_whole_") + c.name);
    qvtest::SaveBitmap(wxBitmap(reduced), std::string("trace_reduced_") + c.name);
  }
}

// The straight line V = 1 + t zoomed to X 0.5..1.5 and Y 1.6..2.8 runs from
// (0.6, 1.6), where it enters through the bottom edge, to (1.5, 2.5) on the
// right edge, however many of its points lie beyond the Y limits, point by
// point and reduced per column alike.
class ZoomedLineTest : public testing::PlotTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(ZoomedLineTest, AStraightLineStaysStraightInsideFixedLimits) {
  const auto [points, byColumns] = GetParam();
  std::vector<double> x(points), y(points);
  for (int i = 0; i < points; ++i) {
    // Dividing by points - 1 puts the last point exactly at X = 2, so at least two points are
    // needed. With 3 points the line has (0, 1), (1, 2) and (2, 3): only the middle one is inside
    // the window, and both crossings of its edges must be worked out.
    x[i] = 2.0 * i / (points - 1);
    y[i] = 1.0 + x[i];
  }
  wxBitmap bitmap(kWidth, kHeight, 24);
  std::vector<DevicePoint> onLine;
  {
    wxMemoryDC dc(bitmap);
    WxTargetOptions options;
    options.kind = DeviceKind::Bitmap;
    options.antialias = false;
    WxDrawTarget target(dc, options);
    const ScopedDrawTarget drawing(target);
    target.Clear({0, 0, 0});
    ASSERT_EQ(qvtest::SetUpOnePlot(kWidth, kHeight, 1.6, 2.8), 1);
    // The plot inside the page, so that its edges are on the bitmap.
    Plots().gPlots[0].left = kPageWidth / 10;
    Plots().gPlots[0].right = kPageWidth * 9 / 10;
    Plots().gPlots[0].top = kPageHeight / 10;
    Plots().gPlots[0].bottom = kPageHeight * 9 / 10;
    AxisRecord& xAxis = Plots().gGraphInfo.bottomAxis;
    xAxis.low = 0.5;
    xAxis.high = 1.5;
    xAxis.limitsSet = 1;
    Plots().gPlots[0].leftAxis.limitsSet = 1;
    ASSERT_EQ(SetAxisScaling(0, 0), 1);
    Plots().gRender.traceColumns = byColumns;
    Plots().gGraphInfo.plotMode = -1;
    TraceStyle style;
    InitTraceStyle(&style);
    DrawTraceLine(x.data(), y.data(), points, style);
    // The 1001 samples follow the visible part from (0.6, 1.6) to (1.5, 2.5), more than one for
    // each pixel column it crosses. They are converted here, while the plot's scaling and the
    // target are in force.
    for (int k = 0; k <= 1000; ++k) {
      const double wx = 0.6 + 0.9 * k / 1000;
      onLine.push_back(WorldToDevice(wx, 1.0 + wx));
    }
    dc.SelectObject(wxNullBitmap);
  }
  const wxImage image = bitmap.ConvertToImage();
  auto inked = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) return false;
    return image.GetRed(px, py) != 0 || image.GetGreen(px, py) != 0 || image.GetBlue(px, py) != 0;
  };
  // Two pixels of slack each way allow for rounding and the pen. Only the trace is drawn, so ink
  // elsewhere comes from a bent or unclipped line.
  auto nearLine = [&](int px, int py) {
    for (const DevicePoint& d : onLine)
      if (std::abs(d.x - px) <= 2 && std::abs(d.y - py) <= 2) return true;
    return false;
  };
  int stray = 0;
  for (int py = 0; py < kHeight; ++py)
    for (int px = 0; px < kWidth; ++px)
      if (inked(px, py) && !nearLine(px, py)) ++stray;
  EXPECT_EQ(stray, 0);
  // The opposite check: each sample needs ink in the 3 by 3 pixels around it, so a gap, or a line
  // that stops short of an edge, is found.
  int missing = 0;
  for (const DevicePoint& d : onLine) {
    bool found = false;
    for (int dy = -1; dy <= 1 && !found; ++dy)
      for (int dx = -1; dx <= 1 && !found; ++dx) found = inked(d.x + dx, d.y + dy);
    missing += found ? 0 : 1;
  }
  EXPECT_EQ(missing, 0);
  if (stray || missing) qvtest::SaveBitmap(bitmap, "zoomed_line_" + std::to_string(points) + (byColumns ? "_columns" : ""));
}

// Three points test the clipping of long segments; 200001 points, 0.00001 apart in X, test dense
// data both point by point and by columns.
INSTANTIATE_TEST_SUITE_P(Lines, ZoomedLineTest,
                         ::testing::Values(std::tuple{3, false}, std::tuple{200001, false}, std::tuple{200001, true}));

INSTANTIATE_TEST_SUITE_P(Traces, TracePixelsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TraceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::viewer
