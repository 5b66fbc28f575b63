// The cursors on real plot set-ups: placing, the positioning rules, keys,
// the mouse and the readout lines, with the edge cases of the cursor rules
// as cases of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/viewer/plot/plot_fixture.h"
#include "viewer/plot/cursor_positioning.h"
#include "viewer/plot/cursors.h"
#include "viewer/plot/plot_axes.h"

namespace qv::viewer::testing {
namespace {

class CursorTest : public PlotTest {
 protected:
  // TIME 0..10 with Y = 2 TIME + 1 on one plot.
  void MakeLine() {
    Data().gCurrentAnalysis = kAnalysisTransient;
    DataVector* time = AddReal("TIME", Ramp(11, 1.0));
    AddReal("V(OUT)", Ramp(11, 2.0, 1.0), time);
    ASSERT_EQ(Load({"V(OUT)"}, 0), 1);
    for (int i = 0; i < Plots().gTraceCount; ++i) AssignTraceStyle(i, false);
    ASSERT_EQ(PlotSetup(), 1);
  }
  // The plot zoomed to X 2..6 (its Y range left as it is).
  static void Zoom() {
    Plots().gGraphInfo.bottomAxis.low = 2;
    Plots().gGraphInfo.bottomAxis.high = 6;
  }
  static CursorRecord& C(int i) { return Plots().gCursors.cursors[i]; }
  static std::string Readout() {
    std::string all;
    for (const std::string& l : CursorReadoutLines()) all += l + "\n";
    return all;
  }
  static bool Position(int mode, double value) {
    CursorPositionForm form;
    if (!FillCursorPositionForm(mode, &form)) return false;
    form.value = value;
    return ApplyCursorPositionForm(form);
  }
  std::string Boxes() {
    std::string all;
    for (const auto& b : boxes_->Shown()) all += b.text + "\n";
    return all;
  }
};

TEST_F(CursorTest, ShownCursorSitsOnTheFirstVisiblePointAndKeysStayInTheZoomedWindow) {
  MakeLine();
  Zoom();
  SelectCursor(0, true);
  EXPECT_EQ(Plots().gPlotScreen.mouseMode, 1);
  EXPECT_EQ(C(0).trace, 0);
  EXPECT_EQ(C(0).point, 2);
  EXPECT_EQ(Readout(), " Cursor 1:\n TIME=2 \n V(OUT)=5 \n");
  EXPECT_TRUE(CursorKeyPress(kCursorKeyEnd));
  EXPECT_EQ(C(0).point, 6);
  EXPECT_TRUE(CursorKeyPress(kCursorKeyRight));  // wraps to the first visible point
  EXPECT_EQ(C(0).point, 2);
  EXPECT_TRUE(CursorKeyPress(kCursorKeyLeft));
  EXPECT_EQ(C(0).point, 6);
  EXPECT_TRUE(CursorKeyPress(kCursorKeyHome));
  EXPECT_EQ(C(0).point, 2);
  // The mark follows, and the printed readout keeps the lines.
  EXPECT_EQ(Plots().gGraphInfo.cursors[0].shown, 1);
  EXPECT_DOUBLE_EQ(Plots().gGraphInfo.cursors[0].worldX, 2);
  EXPECT_EQ(Plots().gGraphInfo.readoutTexts[0], " Cursor 1:\n TIME=2 \n V(OUT)=5 ");
  ClearCursors();
  EXPECT_FALSE(AnyCursorShown());
  EXPECT_EQ(Plots().gPlotScreen.mouseMode, 0);
  EXPECT_EQ(Plots().gGraphInfo.cursors[0].shown, 0);
}

TEST_F(CursorTest, PositionRulesFixedValuesAndTheirRefusals) {
  MakeLine();
  SelectCursor(0, true);
  // Between two samples: Y interpolated on the segment.
  ASSERT_TRUE(Position(kCursorFixX, 2.5));
  EXPECT_EQ(C(0).mode, kCursorFixX);
  EXPECT_DOUBLE_EQ(C(0).y, 6.0);
  EXPECT_EQ(C(0).point, 2);
  // Outside the data range the dialog refuses and keeps the mode.
  EXPECT_FALSE(Position(kCursorFixX, 20));
  EXPECT_EQ(Boxes(), "Specified value out of range\n");
  EXPECT_EQ(C(0).mode, kCursorFixX);
  boxes_->Clear();
  // A level the visible part never reaches: reported, back to tracking.
  Zoom();
  EXPECT_TRUE(Position(kCursorFixY, 19));
  EXPECT_EQ(Boxes(), "Specified cursor value not found\n");
  EXPECT_EQ(C(0).mode, kCursorTrack);
  boxes_->Clear();
  ASSERT_TRUE(Position(kCursorMaximum, 0));
  EXPECT_EQ(C(0).point, 6);
  ASSERT_TRUE(Position(kCursorMean, 0));  // the mean of 5..13 is 9, at X 4
  EXPECT_DOUBLE_EQ(C(0).x, 4);
  EXPECT_EQ(Boxes(), "");
  EXPECT_TRUE(CursorPositionModeSet());
}

TEST_F(CursorTest, DifferenceLinesAndTheirLimits) {
  MakeLine();
  SelectCursor(0, true);
  SelectCursor(1, true);
  for (int which : {kReadoutDeltaX, kReadoutDeltaY, kReadoutRatioX, kReadoutRatioY, kReadoutSlope, kReadoutInverseDx})
    ToggleReadoutSwitch(which);
  // Both on X = 0 (a linear axis): the ratio cannot be formed, the slope
  // and frequency are infinite.
  EXPECT_EQ(Readout(),
            " Cursor 1 (+):\n TIME=0 \n V(OUT)=1 \n\n Cursor 2 (x):\n TIME=0 \n V(OUT)=1 \n"
            " X2-X1=0 \n Y2-Y1=0 \n X2/X1=Error:X1=0 \n Y2/Y1=1 \n SLOPE=inf. \n FREQ=INF \n");
  EXPECT_TRUE(CursorKeyPress(kCursorKeyTab));  // cursor 2 is active: one tenth of 11 points is 1
  EXPECT_EQ(C(1).point, 1);
  const std::vector<std::string> lines = CursorReadoutLines();
  EXPECT_EQ(lines[lines.size() - 2], " SLOPE=2 ");
  EXPECT_EQ(lines.back(), " FREQ=1 ");
}

TEST_F(CursorTest, DigitalStatesAndFreeCursors) {
  MakeLine();
  SelectCursor(0, true);
  Plots().gPlots[0].kind = kPlotDigital;
  C(0).y = 5.01;
  CursorReadout();
  EXPECT_EQ(CursorReadoutLines().back(), " V(OUT)=1 ");
  Plots().gPlots[0].kind = kPlotNormal;

  // Ctrl+click floats the cursor anywhere in the plot, off the trace.
  const PlotRecord& p = Plots().gPlots[0];
  const int x = (p.left + p.right) / 2, y = p.top + (p.bottom - p.top) / 4;
  CursorMouse(kCursorPress, x, y, true);
  EXPECT_EQ(C(0).mode, kCursorFree);
  Plots().gGraphInfo.currentPlot = 0;
  SetAxisScaling(0, 0);
  double wx = 0, wy = 0;
  PageToWorld(x, y, &wx, &wy);
  EXPECT_DOUBLE_EQ(C(0).x, wx);
  EXPECT_DOUBLE_EQ(C(0).y, wy);
  EXPECT_NE(C(0).y, 2 * C(0).x + 1);
  // Off the trace the value is no longer the trace's: it is read as Y.
  EXPECT_EQ(CursorReadoutLines().back().rfind(" Y=", 0), 0u) << Readout();
  // A plain click goes back to the trace's nearest point, and its name.
  CursorMouse(kCursorPress, x, y, false);
  EXPECT_EQ(C(0).mode, kCursorTrack);
  EXPECT_DOUBLE_EQ(C(0).y, 2 * C(0).x + 1);
  EXPECT_EQ(CursorReadoutLines().back().rfind(" V(OUT)=", 0), 0u) << Readout();
  // So do the keys and a position rule.
  CursorMouse(kCursorPress, x, y, true);
  EXPECT_TRUE(CursorKeyPress(kCursorKeyHome));
  EXPECT_EQ(Readout(), " Cursor 1:\n TIME=0 \n V(OUT)=1 \n");
  CursorMouse(kCursorPress, x, y, true);
  ASSERT_TRUE(Position(kCursorMaximum, 0));
  EXPECT_EQ(Readout(), " Cursor 1:\n TIME=10 \n V(OUT)=21 \n");
}

// A log Y axis over values of both signs, plotted as absolute values: the
// labels and the cursor read them as the positive magnitudes drawn.
TEST_F(CursorTest, ALogAxisOfAbsoluteValuesReadsPositive) {
  Data().gCurrentAnalysis = kAnalysisTransient;
  DataVector* time = AddReal("TIME", Ramp(4, 1.0));
  AddReal("V(OUT)", {-100, -10, 10, 1000}, time);
  ASSERT_EQ(Load({"V(OUT)"}, 0), 1);
  AssignTraceStyle(0, false);
  Plots().gPlots[0].leftAxis.logFlag = 1;
  boxes_->QueueAnswer(BoxAnswer::Yes);
  ASSERT_EQ(PlotSetup(), 1);
  ASSERT_EQ(boxes_->Shown().size(), 1u);
  EXPECT_EQ(boxes_->LastText(), "Y log axis data range includes negative values.Plot absolute values?");
  const AxisRecord& y = Plots().gPlots[0].leftAxis;
  EXPECT_EQ(y.logFlag, -2);
  for (const AxisTick& t : AxisLabelTicks(y, 1000, 0)) EXPECT_GT(t.value, 0) << t.position;
  SelectCursor(0, true);
  EXPECT_EQ(Readout(), " Cursor 1:\n TIME=0 \n V(OUT)=100 \n");

  // No value above zero: the magnitudes are shown negated.
  ClearCursors();
  ClearAllPlots();
  AddReal("V(NEG)", {-100, -10, -1, -1000}, time);
  ASSERT_EQ(Load({"V(NEG)"}, 0), 1);
  AssignTraceStyle(0, false);
  Plots().gPlots[0].leftAxis.logFlag = 1;
  ASSERT_EQ(PlotSetup(), 1);
  EXPECT_EQ(Plots().gPlots[0].leftAxis.logFlag, -1);
  for (const AxisTick& t : AxisLabelTicks(Plots().gPlots[0].leftAxis, 1000, 0)) EXPECT_LT(t.value, 0) << t.position;
  SelectCursor(0, true);
  EXPECT_EQ(Readout(), " Cursor 1:\n TIME=0 \n V(NEG)=-100 \n");
}

// The search rules on a few points.
TEST(CursorPositioning, SearchRules) {
  const std::vector<double> x = {0, 1, 2, 3, 4, 5, 6};
  const std::vector<double> y = {0, 3, 1, 3, 0, -2, 0};
  const CursorSpan s{&x, &y, 0, 6};
  EXPECT_EQ(FindCursorExtreme(s, true).point, 1);  // the first of equal maxima
  EXPECT_EQ(FindCursorExtreme(s, false).point, 5);
  EXPECT_EQ(FindCursorTurn(s, true, 0, 0).point, 1);
  EXPECT_EQ(FindCursorTurn(s, true, 1, 1).point, 3);
  EXPECT_EQ(FindCursorTurn(s, true, 3, 1).point, 1);  // wraps
  EXPECT_EQ(FindCursorTurn(s, false, 3, -1).point, 2);
  EXPECT_EQ(FindCursorMaxSlope(s).point, 0);
  const auto hit = FindCursorValue(s, 2, true, 0, 0);
  ASSERT_TRUE(hit);
  EXPECT_DOUBLE_EQ(hit->x, 2.0 / 3);
  const auto next = FindCursorValue(s, 2, true, hit->point, 1);
  ASSERT_TRUE(next);
  EXPECT_DOUBLE_EQ(next->x, 1.5);
  EXPECT_FALSE(FindCursorValue(s, 7, true, 0, 0));
  const CursorSpan visible = VisibleSpan(x, y, 2, 4, -10, 10);
  EXPECT_EQ(visible.first, 2);
  EXPECT_EQ(visible.last, 4);
  EXPECT_DOUBLE_EQ(*CursorLevel(visible, false), 1.75);
}

}  // namespace
}  // namespace qv::viewer::testing
