/*
 * Checks how the viewer divides the plot area among stacked plots, hands out trace styles and
 * closes the gap an empty plot leaves. The tests write device, scale, mode or plot kind into the
 * shared records behind Plots(), call the layout function and read the results from those same
 * records, so the inputs have to be in place before the call.
 */
#include <gtest/gtest.h>

#include "plot_fixture.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_layout.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_state.h"

namespace qv::viewer {
namespace {

using testing::PlotTest;

TEST_F(PlotTest, ThreePlotsShareTheAreaWithGaps) {
  Plots().gRender.kind = kDevicePrinter;  // no toolbar allowance
  Plots().gRender.scaleX = Plots().gRender.scaleY = 0.1;
  Plots().gGraphInfo.plotCount = 3;
  PlotLayout();
  EXPECT_EQ(Plots().gGraphInfo.areaHeight, 13100);
  EXPECT_EQ(Plots().gPlots[0].top, Plots().gGraphInfo.areaTop);
  EXPECT_EQ(Plots().gPlots[0].bottom - Plots().gPlots[0].top, 4148);
  EXPECT_EQ(Plots().gPlots[1].top - Plots().gPlots[0].top, 4475);  // 4148 + a gap of 327
  // Three plots and two gaps take 3 * 4148 + 2 * 327 = 13098 of the 13100 units: (13100 - 654) / 3
  // is 4148.67 and loses its fraction.
  EXPECT_EQ(Plots().gPlots[2].bottom, Plots().gGraphInfo.areaTop + 3 * 4148 + 2 * 327);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Plots().gPlots[i].left, 8160);
    EXPECT_EQ(Plots().gPlots[i].right, 8160 + 13100);
    EXPECT_EQ(Plots().gPlots[i].leftAxis.y, Plots().gPlots[i].top);
    EXPECT_EQ(Plots().gPlots[i].leftAxis.length, 4148);
  }
  // The X axis belongs to the end of the area, not to the last plot, so here it lies 2 units below
  // that plot's bottom.
  EXPECT_EQ(Plots().gGraphInfo.bottomAxis.y, Plots().gGraphInfo.areaTop + Plots().gGraphInfo.areaHeight);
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
    Plots().gRender.kind = c.kind;
    Plots().gRender.right = 2432;
    Plots().gRender.bottom = 1824;
    Plots().gRender.scaleX = Plots().gRender.scaleY = 0.1;
    Plots().gGraphInfo.plotAreaMode = c.areaMode;
    Plots().gGraphInfo.chartKind = c.chart;
    ComputePlotArea();
    EXPECT_EQ(Plots().gGraphInfo.areaLeft, c.left);
    EXPECT_EQ(Plots().gGraphInfo.areaTop, c.top);
    EXPECT_EQ(Plots().gGraphInfo.areaWidth, c.width);
    EXPECT_EQ(Plots().gGraphInfo.areaHeight, c.height);
  }
  // A screen narrower than the area is high widens the square area, keeping
  // its right edge at 21060.
  Plots().gRender.kind = kDeviceScreen;
  Plots().gGraphInfo.plotAreaMode = 0;
  Plots().gGraphInfo.chartKind = 0;
  Plots().gRender.scaleX = 0.02;
  Plots().gRender.scaleY = 0.05;
  ComputePlotArea();
  // With a width of 32750 this right edge makes areaLeft negative, -11690.
  EXPECT_EQ(Plots().gGraphInfo.areaLeft + Plots().gGraphInfo.areaWidth, 21060);
  // The factor is scaleY / scaleX = 0.05 / 0.02. Both 32750 * 0.02 and 13100 * 0.05 give 655, so
  // the area is square once scaled.
  EXPECT_EQ(Plots().gGraphInfo.areaWidth, 13100 * 5 / 2);
}

TEST_F(PlotTest, TraceStylesCycleThroughLineStylesAndColours) {
  ResetPlotRecord(0);
  Plots().gGraphInfo.currentPlot = 0;
  std::vector<int> lines, colours;
  // Fourteen traces run past the end of both cycles, 9 line styles and 12 colours. The style is a
  // new object each time, so the position in the cycles has to be kept outside it.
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
  Plots().gPlots[1].kind = kPlotDigital;
  // The digital kind is set before the reset and still has to count after it.
  ResetPlotRecord(1);
  Plots().gGraphInfo.currentPlot = 1;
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
  Data().gCurrentAnalysis = kAnalysisTransient;
  ASSERT_EQ(Load({"V(A)"}, 0), 1);
  ASSERT_EQ(Load({"V(B)"}, 2), 1);
  // The kind marks this record, so the checks below can tell that the whole plot moved from 2 to 1
  // and not just its trace.
  Plots().gPlots[2].kind = kPlotDigital;
  CompactPlots();
  EXPECT_EQ(Plots().gGraphInfo.plotCount, 2);
  EXPECT_EQ(Plots().gTraces[1]->plotIndex, 1);
  EXPECT_EQ(Plots().gPlots[1].kind, kPlotDigital);
  EXPECT_EQ(Plots().gPlots[1].traceCount, 1);
}

}  // namespace
}  // namespace qv::viewer
