#include <gtest/gtest.h>

#include "plot_fixture.h"
#include "viewer/plot/plot_layout.h"
#include "viewer/plot/plot_records.h"

namespace qv::viewer {
namespace {

using testing::PlotTest;

TEST_F(PlotTest, ThreePlotsShareTheAreaWithGaps) {
  gRender.kind = kDevicePrinter;  // no toolbar allowance
  gRender.scaleX = gRender.scaleY = 0.1;
  gGraphInfo.plotCount = 3;
  PlotLayout();
  EXPECT_EQ(gGraphInfo.areaHeight, 13100);
  EXPECT_EQ(gPlots[0].top, gGraphInfo.areaTop);
  EXPECT_EQ(gPlots[0].bottom - gPlots[0].top, 4148);
  EXPECT_EQ(gPlots[1].top - gPlots[0].top, 4475);  // 4148 + a gap of 327
  EXPECT_EQ(gPlots[2].bottom, gGraphInfo.areaTop + 3 * 4148 + 2 * 327);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(gPlots[i].left, 8160);
    EXPECT_EQ(gPlots[i].right, 8160 + 13100);
    EXPECT_EQ(gPlots[i].leftAxis.y, gPlots[i].top);
    EXPECT_EQ(gPlots[i].leftAxis.length, 4148);
  }
  EXPECT_EQ(gGraphInfo.bottomAxis.y, gGraphInfo.areaTop + gGraphInfo.areaHeight);
}

TEST_F(PlotTest, PlotAreaByModeAndDevice) {
  struct Case {
    int kind, areaMode, chart;
    int left, top, width, height;
  } cases[] = {
      {kDevicePrinter, 0, 0, 8160, 2140, 13100, 13100},
      {kDevicePrinter, 1, 0, 3680, 1900, 18300, 12860},
      {kDevicePrinter, 0, 1, 7960, 2140, 12860, 12860},
      // A wide screen keeps the square area's own width.
      {kDeviceScreen, 1, 0, 4680, 1900, 17300, 12860},
  };
  for (const Case& c : cases) {
    gRender.kind = c.kind;
    gRender.right = 2432;
    gRender.bottom = 1824;
    gRender.scaleX = gRender.scaleY = 0.1;
    gGraphInfo.plotAreaMode = c.areaMode;
    gGraphInfo.chartKind = c.chart;
    ComputePlotArea();
    EXPECT_EQ(gGraphInfo.areaLeft, c.left);
    EXPECT_EQ(gGraphInfo.areaTop, c.top);
    EXPECT_EQ(gGraphInfo.areaWidth, c.width);
    EXPECT_EQ(gGraphInfo.areaHeight, c.height);
  }
  // A screen narrower than the area is high widens the square area, keeping
  // its right edge at 21060.
  gRender.kind = kDeviceScreen;
  gGraphInfo.plotAreaMode = 0;
  gGraphInfo.chartKind = 0;
  gRender.scaleX = 0.02;
  gRender.scaleY = 0.05;
  ComputePlotArea();
  EXPECT_EQ(gGraphInfo.areaLeft + gGraphInfo.areaWidth, 21060);
  EXPECT_EQ(gGraphInfo.areaWidth, 13100 * 5 / 2);
}

TEST_F(PlotTest, TraceStylesCycleThroughLineStylesAndColours) {
  ResetPlotRecord(0);
  gGraphInfo.currentPlot = 0;
  std::vector<int> lines, colours;
  for (int i = 0; i < 14; ++i) {
    TraceStyle s;
    InitTraceStyle(&s);
    NextTraceStyle(&s);
    lines.push_back(s.lineType);
    colours.push_back(s.colourCode);
  }
  EXPECT_EQ(lines[0], 1);
  EXPECT_EQ(lines[8], 9);
  EXPECT_EQ(lines[9], 1);  // the tenth trace starts again
  EXPECT_EQ(colours[0], 16);
  EXPECT_EQ(colours[11], 27);
  EXPECT_EQ(colours[12], 16);  // above 27 restarts at 16
  gPlots[1].kind = kPlotDigital;
  ResetPlotRecord(1);
  gGraphInfo.currentPlot = 1;
  std::vector<int> digital;
  for (int i = 0; i < 4; ++i) {
    TraceStyle s;
    NextTraceStyle(&s);
    EXPECT_EQ(s.lineType, 1);
    digital.push_back(s.colourCode);
  }
  EXPECT_EQ(digital, (std::vector<int>{16, 17, 16, 17}));
}

TEST_F(PlotTest, EmptyPlotsAreRemovedAndTheOnesBelowMoveUp) {
  std::vector<double> t = Ramp(4);
  DataVector* time = AddReal("TIME", t);
  AddReal("V(A)", t, time);
  AddReal("V(B)", t, time);
  gCurrentAnalysis = kAnalysisTransient;
  ASSERT_EQ(Load({"V(A)"}, 0), 1);
  ASSERT_EQ(Load({"V(B)"}, 2), 1);
  gPlots[2].kind = kPlotDigital;
  CompactPlots();
  EXPECT_EQ(gGraphInfo.plotCount, 2);
  EXPECT_EQ(gTraces[1]->plotIndex, 1);
  EXPECT_EQ(gPlots[1].kind, kPlotDigital);
  EXPECT_EQ(gPlots[1].traceCount, 1);
}

}  // namespace
}  // namespace qv::viewer
