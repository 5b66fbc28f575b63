#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "common/recording_target.h"
#include "plot_fixture.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_state.h"

namespace qv::viewer {
namespace {

using testing::PlotTest;

// A 2432 x 1824 device (a tenth of the page) with plot 0 covering page
// 2000..12000 x 2000..10000 and the world 0..10 x 0..8.
class DrawTest : public PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    Plots().gRender.kind = kDeviceBitmapExport;
    Plots().gRender.right = 2432;
    Plots().gRender.bottom = 1824;
    Plots().gRender.deviceHeight = 1824;
    Plots().gRender.scaleX = 0.1;
    Plots().gRender.scaleY = 0.1;
    Plots().gGraphInfo.plotCount = 1;
    Plots().gGraphInfo.currentPlot = 0;
    Plots().gPlots[0].left = 2000;
    Plots().gPlots[0].right = 12000;
    Plots().gPlots[0].top = 2000;
    Plots().gPlots[0].bottom = 10000;
    Plots().gWindow.xMin = 0;
    Plots().gWindow.xMax = 10;
    Plots().gWindow.yMin = 0;
    Plots().gWindow.yMax = 8;
    Plots().gWindow.originX = 2000;
    Plots().gWindow.originY = 2000;
    Plots().gWindow.width = 10000;
    Plots().gWindow.height = 8000;
    Plots().gWindow.xUnits = 1000;
    Plots().gWindow.yUnits = 1000;
    target_.RecordState(false);
  }
  RecordingTarget target_;
  // The drawing functions draw onto the recording for the whole test.
  const ScopedDrawTarget drawing_{target_};
};

TEST_F(DrawTest, WorldPointsOutsideMapToThePageEdge) {
  PagePoint p = WorldToPage(1e9, -1e9);
  EXPECT_EQ(p.x, kPageWidth);
  EXPECT_EQ(p.y, kPageHeight);
  p = WorldToPage(-1e9, 1e9);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  p = WorldToPage(5, 4);
  EXPECT_EQ(p.x, 7000);
  EXPECT_EQ(p.y, 6000);
  DevicePoint d = WorldToDevice(5, 4);
  EXPECT_EQ(d, (DevicePoint{700, 600}));
  double wx = 0, wy = 0;
  PageToWorld(7000, 6000, &wx, &wy);
  EXPECT_DOUBLE_EQ(wx, 5);
  EXPECT_DOUBLE_EQ(wy, 4);
}

TEST_F(DrawTest, SegmentsAreCutExactlyAtTheWindowEdge) {
  struct Case {
    double x1, y1, x2, y2;
    const char* line;  // expected device line, empty for none
  } cases[] = {
      {5, 4, 50, 4, "Line 700 600 1200 600"},     // inside to far outside
      {-5, 4, 15, 4, "Line 200 600 1200 600"},    // from left of the window to right of it
      {-1, 1.5, 1.5, -1, "Line 200 950 250 1000"},  // across the lower left corner, both ends low
      {-1, 9, 11, 9, ""},                         // above the window: nothing
      {-2, 7, 3, 12, ""},                         // misses the upper left corner
      {-1, 1, 1, -1, "Line 200 1000 200 1000"},   // touches the corner
  };
  for (const Case& c : cases) {
    target_.ClearCalls();
    WorldMoveTo(c.x1, c.y1);
    WorldLineTo(c.x2, c.y2);
    std::vector<std::string> lines = target_.CallsOf("Line");
    if (*c.line) {
      ASSERT_EQ(lines.size(), 1u) << c.x1 << "," << c.y1;
      EXPECT_EQ(lines[0], c.line);
    } else {
      EXPECT_TRUE(lines.empty()) << c.x1 << "," << c.y1;
    }
  }
}

TEST_F(DrawTest, ClipCrossingAndOutCodes) {
  EXPECT_EQ(OutCode(5, 4), 0);
  EXPECT_EQ(OutCode(11, 5), 1);
  EXPECT_EQ(OutCode(-1, 5), 2);
  EXPECT_EQ(OutCode(-1, 1), 3);
  EXPECT_EQ(OutCode(11, -1), 4);
  double y = 0;
  EXPECT_TRUE(InterpolateOnSegment(0, 0, 10, 5, 4, &y));
  EXPECT_DOUBLE_EQ(y, 2);
  EXPECT_FALSE(InterpolateOnSegment(3, 0, 3, 5, 4, &y));
}

TEST_F(DrawTest, PenWidthFollowsTheDevice) {
  struct Case {
    int kind, height, width, displayMode;
    bool doubled;
    int expected;
  } cases[] = {
      {kDevicePrinter, 6600, 1, 0, false, 11}, {kDevicePrinter, 6600, 1, 0, true, 22},
      {kDevicePrinter, 7200, 1, 0, false, 23}, {kDeviceMetafile, 2500, 2, 0, false, 18},
      {kDeviceBitmapExport, 400, 1, 0, false, 1}, {kDeviceBitmapExport, 1824, 1, 0, false, 3},
      {kDeviceScreen, 9000, 2, 0, false, 2},   {kDeviceScreen, 900, 1, 3, false, 2},
      {kDevicePrinter, 6600, 0, 0, false, 6},
  };
  for (const Case& c : cases) {
    Plots().gRender.kind = c.kind;
    Plots().gRender.deviceHeight = c.height;
    Plots().gRender.doublePenWidth = c.doubled;
    Plots().gGraphInfo.displayMode = c.displayMode;
    EXPECT_EQ(PenWidth(c.width), c.expected) << c.kind << " " << c.height;
  }
  Plots().gGraphInfo.displayMode = 0;
  Plots().gRender.doublePenWidth = false;
}

TEST_F(DrawTest, DottedLinesSetEveryOtherPixelOnTheScreen) {
  Plots().gRender.kind = kDeviceScreen;
  SetDottedStep();
  EXPECT_EQ(DottedStep(), 1);
  SetPen(10, 1, 2);
  MoveToPage(2000, 2000);
  LineToPage(2100, 2000);  // ten device pixels
  std::vector<std::string> pixels = target_.CallsOf("Pixel");
  ASSERT_EQ(pixels.size(), 5u);
  EXPECT_EQ(pixels[0], "Pixel 200 200 008000");
  EXPECT_EQ(pixels[1], "Pixel 202 200 008000");
}

TEST_F(DrawTest, DottedLinesOnAPrinterDrawDashesOfTheDotStep) {
  Plots().gRender.kind = kDevicePrinter;
  Plots().gRender.deviceHeight = 10000;
  SetDottedStep();
  EXPECT_EQ(DottedStep(), 16);
  SetPen(10, 1, 0);
  MoveToPage(0, 0);
  LineToPage(640, 0);  // 64 device units
  std::vector<std::string> lines = target_.CallsOf("Line");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Line 0 0 15 0");
  EXPECT_EQ(lines[1], "Line 32 0 47 0");
}

// What a degenerate axis or a damaged file gives still converts: NaN counts
// as 0 and huge values stop at the coordinate limit. A dotted line reaching
// far off the page is walked only where it can show.
TEST_F(DrawTest, DegenerateCoordinatesConvertAndFarDottedLinesStayShort) {
  EXPECT_EQ(CoordinateOf(std::nan("")), 0);
  EXPECT_EQ(CoordinateOf(1e300), kCoordinateLimit);
  EXPECT_EQ(CoordinateOf(-HUGE_VAL), -kCoordinateLimit);
  EXPECT_EQ(CoordinateOf(-2.7), -2);
  Plots().gWindow.xUnits = HUGE_VAL;
  EXPECT_EQ(WorldToPage(Plots().gWindow.xMin, 4).x, 0);

  Plots().gRender.kind = kDevicePrinter;
  Plots().gRender.deviceHeight = 10000;
  SetDottedStep();
  SetPen(10, 1, 0);
  MoveToPage(-10000000, 5000);
  LineToPage(10000000, 5000);  // two million device units, the page 2432
  const std::size_t dashes = target_.CallsOf("Line").size();
  EXPECT_GT(dashes, 0u);
  EXPECT_LE(dashes, 3u * 2432 / 16 + 2);
}

TEST_F(DrawTest, DashPatternsKeepTheirPositionAcrossSegments) {
  Plots().gRender.scaleX = 1;
  Plots().gRender.scaleY = 1;
  SetPatternStyle(1);  // eight steps on, four off
  SetPatternMode(true);
  PatternMoveTo(0, 0);
  PatternLineTo(42 * 12, 0);
  std::vector<std::string> lines = target_.CallsOf("Line");
  // Eight drawn steps, then four skipped, then the end drawn by position 0.
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Line 0 0 42 0");
  EXPECT_EQ(lines[7], "Line 294 0 336 0");
  SetPatternMode(false);
}

TEST_F(DrawTest, MarkersBarsAndSticks) {
  DrawMarker(100, 100, 12, 1);
  DrawMarker(100, 100, 12, 5);
  DrawMarker(100, 100, 12, 6);
  DrawMarker(100, 100, 12, 9);  // not a marker shape
  std::vector<std::string> drawing = target_.Drawing();
  ASSERT_EQ(drawing.size(), 3u);
  // Half size 0.006 of a device 1824 high: 10 units.
  EXPECT_EQ(drawing[0], "Ellipse 90 90 111 111");
  EXPECT_EQ(drawing[1], "Rect 90 90 111 111");
  EXPECT_EQ(drawing[2], "Polygon 100 90 110 110 90 110");
  target_.ClearCalls();
  DrawStick(50, 20, 80, 9, true);
  DrawBar(50, 20, 10, 80, 9, true);
  drawing = target_.Drawing();
  ASSERT_EQ(drawing.size(), 2u);
  EXPECT_EQ(drawing[0], "Line 50 80 50 20");
  EXPECT_EQ(drawing[1], "Rect 45 20 56 81");
}

TEST_F(DrawTest, TracePolylinesAreGatheredAndReducedOnRasterTargets) {
  target_.SetReducesTraces(true);
  BeginTracePolyline();
  WorldMoveTo(0, 0);
  // A noisy trace: 100000 points over 1000 device columns.
  for (int i = 1; i <= 100000; ++i) WorldLineTo(i * 0.0001, (i % 7) * 1.0);
  EndTracePolyline();
  std::size_t points = 0;
  for (const std::string& line : target_.CallsOf("Polyline")) points += PolylinePoints(line);
  // At most four points a column, and one more where a chunk of the
  // gathered line was handed over.
  EXPECT_LE(points, 4u * 1001 + 20);
  EXPECT_GE(points, 1000u);
  // A vector target keeps every distinct device point.
  target_.ClearCalls();
  target_.SetReducesTraces(false);
  BeginTracePolyline();
  WorldMoveTo(0, 0);
  for (int i = 1; i <= 100; ++i) WorldLineTo(i * 0.1, (i % 2) * 1.0);
  EndTracePolyline();
  points = 0;
  for (const std::string& line : target_.CallsOf("Polyline")) points += PolylinePoints(line);
  EXPECT_EQ(points, 101u);
}

// Pixels a one-pixel polyline covers, walked point by point.
std::set<std::pair<int, int>> Cover(const std::vector<DevicePoint>& points) {
  std::set<std::pair<int, int>> out;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    DevicePoint a = points[i], b = points[i + 1];
    int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1, err = dx + dy;
    for (;;) {
      out.insert({a.x, a.y});
      if (a == b) break;
      int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        a.x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        a.y += sy;
      }
    }
  }
  return out;
}

TEST(ReduceToPixelColumns, KeepsWhatEachColumnShows) {
  std::vector<DevicePoint> in;
  unsigned seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1103515245u + 12345u;
    in.push_back({i / 40, static_cast<int>((seed >> 16) % 300)});
  }
  std::vector<DevicePoint> out;
  ReduceToPixelColumns(in, &out);
  EXPECT_LE(out.size(), 4u * 500);
  EXPECT_EQ(out.front(), in.front());
  EXPECT_EQ(out.back(), in.back());
  // Within a column the reduced line spans the same rows, so the columns
  // look the same.
  std::set<std::pair<int, int>> full = Cover(in), reduced = Cover(out);
  std::map<int, std::pair<int, int>> spanFull, spanReduced;
  for (auto [x, y] : full) {
    auto& s = spanFull.try_emplace(x, y, y).first->second;
    s = {std::min(s.first, y), std::max(s.second, y)};
  }
  for (auto [x, y] : reduced) {
    auto& s = spanReduced.try_emplace(x, y, y).first->second;
    s = {std::min(s.first, y), std::max(s.second, y)};
  }
  EXPECT_EQ(spanFull, spanReduced);
}

TEST_F(DrawTest, TextAndFontsFollowTheDevice) {
  Plots().gRender.kind = kDeviceScreen;
  Plots().gRender.right = 1600;
  Plots().gRender.bottom = 1000;
  Plots().gRender.deviceHeight = 1000;
  Plots().gRender.scaleY = 1000.0 / kPageHeight;
  Plots().gRender.scaleX = 1600.0 / kPageWidth;
  BuildRenderFont();
  // 460 page units on a screen wider than 1200: 25 device units.
  EXPECT_EQ(RenderFontSpec().height, 25);
  SetTextFontSize();
  SetFontVertical(true);
  EXPECT_EQ(RenderFontSpec().escapement, 900);
  SetFontVertical(false);
  Plots().gRender.kind = kDevicePrinter;
  Plots().gRender.portrait = true;
  Plots().gRender.marginTop = 0.1;
  Plots().gRender.marginBottom = 0.1;
  Plots().gRender.scaleY = 1.0;
  BuildRenderFont();
  EXPECT_EQ(RenderFontSpec().height, 462);  // 0.7 of 660
}

TEST_F(DrawTest, TickNumbersWithRaisedExponent) {
  SetTextAlignment(1, 1);
  target_.ClearCalls();
  int width = DrawTickNumber(5000, 5000, 1e6, 2, 0, 1, 1);
  std::vector<std::string> texts = target_.CallsOf("Text");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("\"10\""), std::string::npos);
  EXPECT_NE(texts[1].find("\"6\""), std::string::npos);
  EXPECT_GT(width, 0);
}

TEST_F(DrawTest, PlotAtPointFindsThePlotUnderAPagePoint) {
  Plots().gGraphInfo.areaLeft = 1000;
  Plots().gGraphInfo.areaTop = 1000;
  Plots().gGraphInfo.areaWidth = 10000;
  Plots().gGraphInfo.areaHeight = 9000;
  Plots().gGraphInfo.plotCount = 2;
  Plots().gPlots[0].top = 1000;
  Plots().gPlots[0].bottom = 5000;
  Plots().gPlots[1].top = 5500;
  Plots().gPlots[1].bottom = 10000;
  EXPECT_EQ(PlotAtPoint(500, 2000), -1);
  EXPECT_EQ(PlotAtPoint(2000, 2000), 0);
  EXPECT_EQ(PlotAtPoint(2000, 5200), 0);  // the gap belongs to the plot above
  EXPECT_EQ(PlotAtPoint(2000, 6000), 1);
}

}  // namespace
}  // namespace qv::viewer
