/*
 * Checks zooming to a dragged area and scrolling of axes that have fixed limits. The zoom tests
 * load and draw a real transient, turn world points into window pixels, pass these to the zoom as
 * a drag and then read the axis records. The scroll tests need no data or drawing: they fill in
 * the axis records directly and send scroll codes or keys. In both, limitsSet tells fixed limits
 * from automatic ones.
 */
#include "viewer/plot/plot_zoom.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/recording_target.h"
#include "plot_fixture.h"
#include "viewer/plot/plot_axes.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/status_bar_texts.h"

namespace qv::viewer {
namespace {

using testing::PlotTest;

constexpr int kWidth = 1000;
constexpr int kHeight = 750;

// Pixels are computed from the axis limits in force, so a test that changes the limits has to work
// out its drag points anew.
class ZoomTest : public PlotTest {
 protected:
  // A 5 ms transient: V(IN) (1 V) in plot 0, V(OUT) rising 0..1 in plot 1,
  // set up and drawn on a screen of kWidth x kHeight.
  void ShowTransient() {
    Data().gCurrentAnalysis = kAnalysisTransient;
    std::vector<double> t = Ramp(501, 1e-5), in(501, 1.0), out(501);
    for (int i = 0; i < 501; ++i) out[i] = 1.0 - std::exp(-t[i] / 1e-3);
    DataVector* time = AddReal("TIME", t);
    AddReal("V(IN)", in, time);
    AddReal("V(OUT)", out, time);
    ASSERT_EQ(Load({"V(IN)"}, 0), 1);
    ASSERT_EQ(Load({"V(OUT)"}, 1), 1);
    ASSERT_EQ(PlotSetup(), 1);
    Draw();
  }
  // The recorded calls are dropped. Drawing is done for the state it leaves behind, on a device of
  // the same size as the window rectangle.
  void Draw() {
    RecordingTarget r(DeviceInfo{DeviceKind::Screen, kWidth, kHeight, 96, 96, false});
    RenderPlots(r, {0, 0, kWidth, kHeight}, kDeviceScreen);
  }
  // The window pixel of a world point of a plot.
  static DevicePoint At(int plot, double x, double y) {
    // The conversion works on the current plot, so this stays selected after the call. Two calls
    // within one argument list may run in either order, which is harmless as long as both name the
    // same plot.
    Plots().gGraphInfo.currentPlot = plot;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return a point.
    EXPECT_EQ(SetAxisScaling(0, 0), 1);
    return WorldToDevice(x, y);
  }
  // The corners are passed on unsorted, so putting them in order is left to ZoomPlotsToArea.
  int Zoom(DevicePoint a, DevicePoint b) { return ZoomPlotsToArea(a.x, a.y, b.x, b.y); }
  // X and Y return copies, so a record taken before a zoom keeps the old limits for comparison.
  static AxisRecord X() { return Plots().gGraphInfo.bottomAxis; }
  static AxisRecord Y(int plot) { return Plots().gPlots[plot].leftAxis; }
};

// Dragged from either corner, the same area: both axes of the plot under it
// get fixed limits around it, rounded to their ticks.
TEST_F(ZoomTest, EitherDragDirectionZoomsTheSameArea) {
  ShowTransient();
  const AxisRecord y0 = Y(0);
  const DevicePoint topLeft = At(1, 1e-3, 0.8), bottomRight = At(1, 3e-3, 0.2);
  ASSERT_EQ(Zoom(bottomRight, topLeft), 1);
  const AxisRecord x = X(), y = Y(1);
  EXPECT_EQ(x.limitsSet, 1);
  EXPECT_EQ(y.limitsSet, 1);
  EXPECT_LE(x.low, 1e-3 + 1e-9);
  EXPECT_GE(x.high, 3e-3 - 1e-9);
  // Rounding to ticks may widen the 2 ms area, but it has to stay well below the full 5 ms. In the
  // same way the Y range has to stay below its full 0..1.
  EXPECT_LT(x.high - x.low, 3e-3);
  EXPECT_LE(y.low, 0.2 + 1e-3);
  EXPECT_GE(y.high, 0.8 - 1e-3);
  EXPECT_LT(y.high - y.low, 0.9);
  // The other plot keeps automatic limits.
  EXPECT_EQ(Y(0).limitsSet, 0);
  EXPECT_DOUBLE_EQ(Y(0).high, y0.high);
  EXPECT_EQ(StatusBarText(1), "Zoom area");

  // The second drag has to start from the full view again. On the zoomed axes the same world
  // points would lie at other pixels.
  ZoomAllPlots();
  ASSERT_EQ(X().limitsSet, 0);
  Draw();
  ASSERT_EQ(Zoom(At(1, 1e-3, 0.8), At(1, 3e-3, 0.2)), 1);
  EXPECT_DOUBLE_EQ(X().low, x.low);
  EXPECT_DOUBLE_EQ(X().high, x.high);
  EXPECT_DOUBLE_EQ(Y(1).low, y.low);
  EXPECT_DOUBLE_EQ(Y(1).high, y.high);
}

TEST_F(ZoomTest, ZoomAllGivesAutomaticLimitsBack) {
  ShowTransient();
  const AxisRecord before = X();
  ASSERT_EQ(Zoom(At(1, 1e-3, 0.8), At(1, 2e-3, 0.2)), 1);
  ZoomAllPlots();
  EXPECT_EQ(X().limitsSet, 0);
  EXPECT_EQ(Y(1).limitsSet, 0);
  EXPECT_DOUBLE_EQ(X().low, before.low);
  EXPECT_DOUBLE_EQ(X().high, before.high);
  EXPECT_EQ(StatusBarText(1), "All");
}

TEST_F(ZoomTest, AreaOverADigitalPlotChangesOnlyTheXAxis) {
  ShowTransient();
  Plots().gPlots[1].kind = kPlotDigital;
  const AxisRecord y = Y(1);
  // The same drag over an analog plot would also fix the Y limits.
  ASSERT_EQ(Zoom(At(1, 1e-3, 0.8), At(1, 3e-3, 0.2)), 1);
  EXPECT_EQ(X().limitsSet, 1);
  EXPECT_EQ(Y(1).limitsSet, y.limitsSet);
  EXPECT_DOUBLE_EQ(Y(1).low, y.low);
  EXPECT_DOUBLE_EQ(Y(1).high, y.high);
}

TEST_F(ZoomTest, AnAreaWithoutWidthOrHeightIsRefused) {
  ShowTransient();
  const AxisRecord x = X();
  for (const auto& [a, b] : {std::pair{At(1, 1e-3, 0.8), At(1, 1e-3, 0.2)},  // no width
                             std::pair{At(1, 1e-3, 0.5), At(1, 3e-3, 0.5)}}) {
    // Emptied for each area, so that the single box counted below comes from this refusal.
    boxes_->Clear();
    EXPECT_EQ(Zoom(a, b), 0);
    ASSERT_EQ(boxes_->Shown().size(), 1u);
    EXPECT_EQ(boxes_->LastText(), "Invalid zoom area");
  }
  EXPECT_EQ(X().limitsSet, 0);
  EXPECT_DOUBLE_EQ(X().low, x.low);
  EXPECT_DOUBLE_EQ(X().high, x.high);
}

// Of the three plots only 0 and 2 have fixed Y limits and can scroll. The X axis shows 2..6 of
// data reaching from 0 to 10, which leaves room to move both ways.
class ScrollTest : public PlotTest {
 protected:
  // Two plots and an X axis with limits of their own, filled in directly.
  void SetUp() override {
    PlotTest::SetUp();
    GraphInfo& g = Plots().gGraphInfo;
    g.plotCount = 3;
    AxisRecord& x = g.bottomAxis;
    x.low = 2;
    x.high = 6;
    x.step = 1;
    x.dataMin = 0;
    x.dataMax = 10;
    x.limitsSet = 1;
    for (int p = 0; p < 3; ++p) {
      AxisRecord& y = Plots().gPlots[p].leftAxis;
      y.low = -1;
      y.high = 1;
      y.step = 0.5;
      y.limitsSet = p == 1 ? 0 : 1;  // plot 1 scales itself: not scrollable
    }
  }
  // A reference, unlike X() of ZoomTest, because these tests write the limits through it.
  static AxisRecord& X() { return Plots().gGraphInfo.bottomAxis; }
};

TEST_F(ScrollTest, XScrollsMoveTheLimitsByTicksOrToTheDataEnds) {
  struct Case {
    const char* name;
    int code;
    double low, high;  // limits before
    double wantLow;    // low after (the width stays)
  };
  // Start moves 2..6 to 0..4 and end moves it to 6..10. A view starting at 0.4, or ending at 9.6,
  // is only 0.4 of a step from the data end and stays where it is.
  const Case cases[] = {
      {"left", kScrollLeft, 2, 6, 1},
      {"right", kScrollRight, 2, 6, 3},
      {"start", kScrollStartX, 2, 6, 0},
      {"start within half a step", kScrollStartX, 0.4, 4.4, 0.4},
      {"end", kScrollEndX, 2, 6, 6},
      {"end within half a step", kScrollEndX, 5.6, 9.6, 5.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    X().low = c.low;
    X().high = c.high;
    const int result = ScrollCommand(c.code);
    // The result tells whether the limits moved, so a scroll that changes nothing gives 0.
    EXPECT_EQ(result, c.wantLow != c.low ? 1 : 0);
    EXPECT_DOUBLE_EQ(X().low, c.wantLow);
    EXPECT_DOUBLE_EQ(X().high - X().low, c.high - c.low);
  }
}

TEST_F(ScrollTest, LogarithmicXMovesByAFifthOfTheDecadesEndByTicks) {
  X().logFlag = 1;
  X().low = 1;
  X().high = 3.5;
  X().dataMax = 8;
  ASSERT_EQ(ScrollCommand(kScrollLeft), 1);
  // The width is 3.5 - 1 = 2.5 decades and a fifth of it is 0.5, so the view is now 0.5..3. The
  // end scroll below starts from that 3.
  EXPECT_DOUBLE_EQ(X().low, 0.5);
  ASSERT_EQ(ScrollCommand(kScrollEndX), 1);
  EXPECT_DOUBLE_EQ(X().high, 8.0);  // (8 - 3) ticks of 1 decade
}

TEST_F(ScrollTest, AutomaticLimitsDoNotScroll) {
  X().limitsSet = 0;
  for (int code : {kScrollLeft, kScrollRight, kScrollStartX, kScrollEndX})
    EXPECT_EQ(ScrollCommand(code), 0) << code;
  EXPECT_EQ(ScrollKeyPressed(kScrollKeyLeft), 0);
  EXPECT_DOUBLE_EQ(X().low, 2);
  // With no plot left that has fixed limits, a Y scroll finds nothing to choose.
  for (PlotRecord& p : Plots().gPlots) p.leftAxis.limitsSet = 0;
  EXPECT_EQ(ScrollCommand(kScrollUp), 0);
  EXPECT_EQ(ScrollKeyPressed(kScrollKeyUp), 0);
}

// One running sequence: each step depends on the choice in gScrollPlot and on the limits left by
// the step before.
TEST_F(ScrollTest, YScrollsMoveTheChosenPlotWhichSkipsUnscrollablePlots) {
  // The first scrollable plot is chosen on first use.
  ASSERT_EQ(ScrollKeyPressed(kScrollKeyUp), 1);
  // Up raises both limits by one step of 0.5, from -1..1 to -0.5..1.5.
  EXPECT_DOUBLE_EQ(Plots().gPlots[0].leftAxis.low, -0.5);
  EXPECT_EQ(Plots().gScrollPlot, 0);
  // Previous from the lowest leaves the choice; next skips plot 1.
  EXPECT_EQ(ScrollCommand(kScrollPreviousPlot), 0);
  EXPECT_EQ(Plots().gScrollPlot, 0);
  EXPECT_EQ(ScrollKeyPressed(kScrollKeyPageDown), 1);
  EXPECT_EQ(Plots().gScrollPlot, 2);
  ASSERT_EQ(ScrollKeyPressed(kScrollKeyDown), 1);
  EXPECT_DOUBLE_EQ(Plots().gPlots[2].leftAxis.high, 0.5);
  // Plot 0 keeps its earlier scroll and plot 1 its first limits: only the chosen plot moves.
  EXPECT_DOUBLE_EQ(Plots().gPlots[0].leftAxis.high, 1.5);
  EXPECT_DOUBLE_EQ(Plots().gPlots[1].leftAxis.high, 1.0);
  // With one scrollable plot the page keys do nothing; the menu still may.
  Plots().gPlots[0].leftAxis.limitsSet = 0;
  EXPECT_EQ(ScrollKeyPressed(kScrollKeyPageUp), 0);
  EXPECT_EQ(Plots().gScrollPlot, 2);
}

TEST(ScrollMenu, ItemsGiveTheirCodes) {
  const int want[] = {kScrollLeft, kScrollRight,        kScrollStartX,   kScrollEndX,
                      kScrollUp,   kScrollDown,         kScrollPreviousPlot, kScrollNextPlot};
  // The ids follow the order of the array: 211 is want[0], scroll left, and 218 is want[7], next
  // plot. An id just below the range gives 0.
  for (int id = 211; id <= 218; ++id) EXPECT_EQ(ScrollCodeOfMenu(id), want[id - 211]) << id;
  EXPECT_EQ(ScrollCodeOfMenu(210), 0);
}

}  // namespace
}  // namespace qv::viewer
