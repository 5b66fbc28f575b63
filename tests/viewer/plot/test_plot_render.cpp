#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "common/recording_target.h"
#include "plot_fixture.h"
#include "viewer/data/autoplot.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/status_bar_texts.h"
#include "viewer/plot/trace_draw.h"

namespace qv::viewer {
namespace {

using testing::PlotTest;

class RenderTest : public PlotTest {
 protected:
  // A 5 ms transient of 501 points with V(IN) and V(OUT); V(OUT) in plot
  // 1, V(IN) in plot 0.
  void MakeTransient() {
    Data().gCurrentAnalysis = kAnalysisTransient;
    std::vector<double> t = Ramp(501, 1e-5), in(501), out(501);
    for (int i = 0; i < 501; ++i) {
      in[i] = 1.0;
      out[i] = 1.0 - std::exp(-t[i] / 1e-3);
    }
    DataVector* time = AddReal("TIME", t);
    AddReal("V(IN)", in, time);
    AddReal("V(OUT)", out, time);
    ASSERT_EQ(Load({"V(IN)"}, 0), 1);
    ASSERT_EQ(Load({"V(OUT)"}, 1), 1);
    for (int i = 0; i < Plots().gTraceCount; ++i) AssignTraceStyle(i, false);
  }
  static bool HasText(const RecordingTarget& r, const std::string& text) {
    for (const std::string& line : r.CallsOf("Text"))
      if (line.find("\"" + text + "\"") != std::string::npos) return true;
    return false;
  }
};

TEST_F(RenderTest, SetUpScalesAxesAndNamesUnits) {
  MakeTransient();
  ASSERT_EQ(PlotSetup(), 1);
  EXPECT_EQ(Plots().gGraphInfo.plotCount, 2);
  const AxisRecord& x = Plots().gGraphInfo.bottomAxis;
  EXPECT_DOUBLE_EQ(x.low, 0);
  EXPECT_NEAR(x.high, 5e-3, 1e-15);
  EXPECT_NEAR(x.step, 1e-3, 1e-15);
  EXPECT_STREQ(x.unitName, "s");
  EXPECT_STREQ(x.unitScale, "m");
  EXPECT_STREQ(x.caption.text, "TIME");
  EXPECT_STREQ(Plots().gPlots[1].leftAxis.unitName, "V");
  // V(IN) is constant at 1: widened, then one more step on top.
  EXPECT_GT(Plots().gPlots[0].leftAxis.high, 1.0);
  EXPECT_LT(Plots().gPlots[0].leftAxis.low, 1.0);
  EXPECT_EQ(Plots().gPlotScreen.plotScreenReady, 1);
}

TEST_F(RenderTest, RendersAxesTicksAndTracesOfEveryPlot) {
  MakeTransient();
  ASSERT_EQ(PlotSetup(), 1);
  RecordingTarget r(DeviceInfo{DeviceKind::Bitmap, 1600, 1000, 96, 96, false});
  RenderPlots(r, {0, 0, 1600, 1000}, kDeviceBitmapExport);
  EXPECT_EQ(r.CallsOf("Clear").size() + r.CallsOf("Rect").size() > 0, true);
  // X tick labels with the scale letter appended, and the caption with units.
  for (const char* label : {"0", "1m", "2m", "3m", "4m", "5m"}) EXPECT_TRUE(HasText(r, label)) << label;
  EXPECT_TRUE(HasText(r, "TIME  (s)"));
  // Y labels of plot 1 (0 .. 1 in steps of 0.2), of plot 0 around 1.
  for (const char* label : {"0", "0.2", "0.4", "1.0", "0.88", "1.12"}) EXPECT_TRUE(HasText(r, label)) << label;
  // Legends name the traces.
  EXPECT_TRUE(HasText(r, "V(IN)"));
  EXPECT_TRUE(HasText(r, "V(OUT)"));
  // One polyline per trace, every one of the 501 points kept (few points are
  // never thinned, a recording target reduces nothing).
  std::vector<std::string> polylines = r.CallsOf("Polyline");
  ASSERT_EQ(polylines.size(), 2u);
  EXPECT_LE(PolylinePoints(polylines[1]), 501u);
  EXPECT_GE(PolylinePoints(polylines[1]), 300u);  // pixels only repeat on flat stretches
  // Both plots have a frame and ticks: the left edges of the two frames.
  const int left = static_cast<int>(Plots().gPlots[0].left * 1600.0 / kPageWidth + 0.5);
  int frameSides = 0;
  for (const std::string& line : r.CallsOf("Line"))
    if (line.rfind("Line " + std::to_string(left) + " ", 0) == 0) ++frameSides;
  EXPECT_GE(frameSides, 2);
}

// Legend texts stay inside the window in both layouts: a long name is cut
// with "...", and a full row of the wide layout ends with "  ...".
TEST_F(RenderTest, LegendsEndBeforeTheWindowEdge) {
  Data().gCurrentAnalysis = kAnalysisTransient;
  DataVector* time = AddReal("TIME", Ramp(10, 1e-3));
  std::vector<std::string> names;
  for (int i = 0; i < 6; ++i) {
    names.push_back("A[{V(IN" + std::to_string(i) + ")-V(OUT)}*{V(IN)-V(OUT)}/1K+V(SUPPLY)]");
    AddReal(names.back(), Ramp(10, 0.1 * (i + 1)), time);
  }
  ASSERT_EQ(Load(names, 0), 6);
  for (int i = 0; i < Plots().gTraceCount; ++i) AssignTraceStyle(i, false);
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    Session().gViewerSettings.plotAreaMode = mode;
    Plots().gGraphInfo.plotAreaMode = mode;
    Plots().gGraphInfo.traceInfo = 1;
    ASSERT_EQ(PlotSetup(), 1);
    RecordingTarget r(DeviceInfo{DeviceKind::Bitmap, 1000, 700, 96, 96, false});
    RenderPlots(r, {0, 0, 1000, 700}, kDeviceBitmapExport);
    int legendTexts = 0;
    for (const std::string& line : r.CallsOf("Text")) {
      const std::size_t open = line.find('"');
      const std::string text = line.substr(open + 1, line.size() - open - 2);
      if (text.find("V(SUPPLY") == std::string::npos && text.find("...") == std::string::npos) continue;
      ++legendTexts;
      int x = 0;
      ASSERT_EQ(std::sscanf(line.c_str(), "Text %d", &x), 1);
      EXPECT_LE(x + r.TextExtent(text).width, 1000) << line;
    }
    EXPECT_GE(legendTexts, 1);
  }
}

// Stacked plots: the Y labels at the ends of neighbouring axes do not print
// over each other.
TEST_F(RenderTest, EndLabelsOfStackedAxesDoNotOverlap) {
  MakeTransient();
  ASSERT_EQ(PlotSetup(), 1);
  ASSERT_EQ(Plots().gGraphInfo.plotCount, 2);
  RecordingTarget r(DeviceInfo{DeviceKind::Bitmap, 1000, 700, 96, 96, false});
  RenderPlots(r, {0, 0, 1000, 700}, kDeviceBitmapExport);
  struct Box {
    std::string text;
    int top, bottom;
  };
  std::vector<Box> boxes;
  for (const std::string& line : r.CallsOf("Text")) {
    int x = 0, y = 0;
    char h[16] = {}, v[16] = {};
    if (std::sscanf(line.c_str(), "Text %d %d %15s %15s", &x, &y, h, v) != 4 || std::string(h) != "right") continue;
    const std::size_t open = line.find('"');
    const std::string text = line.substr(open + 1, line.size() - open - 2);
    const int height = r.TextExtent(text).height, ascent = height * 4 / 5;
    const std::string valign = v;
    const int top = valign == "top" ? y : valign == "bottom" ? y - height : y - ascent;
    boxes.push_back({text, top, top + height});
  }
  ASSERT_GE(boxes.size(), 6u);
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_TRUE(boxes[i].bottom <= boxes[j].top || boxes[j].bottom <= boxes[i].top)
          << boxes[i].text << " " << boxes[i].top << ".." << boxes[i].bottom << " and " << boxes[j].text << " "
          << boxes[j].top << ".." << boxes[j].bottom;
}

TEST_F(RenderTest, MoreThanFourPlotsUseSmallerText) {
  Data().gCurrentAnalysis = kAnalysisTransient;
  DataVector* time = AddReal("TIME", Ramp(10));
  for (int p = 0; p < 5; ++p) {
    std::string name = "V(N" + std::to_string(p) + ")";
    AddReal(name, Ramp(10, p + 1.0), time);
    ASSERT_EQ(Load({name}, p), 1);
  }
  for (int i = 0; i < Plots().gTraceCount; ++i) AssignTraceStyle(i, false);
  ASSERT_EQ(PlotSetup(), 1);
  RecordingTarget r;
  RenderPlots(r, {0, 0, 1600, 1200}, kDeviceBitmapExport);
  EXPECT_EQ(Plots().gGraphInfo.plotCount, 5);
  EXPECT_EQ(Plots().gPlots[0].leftAxis.divisions <= 5, true);  // at most 4 divisions and one on top
  std::vector<std::string> fonts = r.CallsOf("Font");
  ASSERT_FALSE(fonts.empty());
  EXPECT_EQ(r.CallsOf("Polyline").size(), 5u);
}

TEST_F(RenderTest, OutOfRangeValuesAreReportedAndLeftOut) {
  Data().gCurrentAnalysis = kAnalysisTransient;
  DataVector* time = AddReal("TIME", Ramp(5));
  AddReal("V(X)", {0, 1, 1e200, std::nan(""), 2}, time);
  ASSERT_EQ(Load({"V(X)"}), 1);
  ASSERT_EQ(PlotSetup(), 1);
  EXPECT_EQ(boxes_->LastText(), "Plot data contains out of range (>1E100) values");
  EXPECT_LT(Plots().gPlots[0].leftAxis.high, 10);
  EXPECT_EQ(Plots().gPlotScreen.totalPoints, 3) << "points counted that are not drawn";
}

TEST_F(RenderTest, ClearAllPlotsForgetsTracesAndPlots) {
  MakeTransient();
  ASSERT_EQ(PlotSetup(), 1);
  ClearAllPlots();
  EXPECT_EQ(Plots().gTraceCount, 0);
  EXPECT_EQ(Plots().gGraphInfo.plotCount, 0);
  EXPECT_EQ(Plots().gPlotScreen.plotScreenReady, 0);
}

// A window that keeps what the plots put into its status bar.
class StatusScreen : public PlotScreen {
 public:
  StatusScreen() : previous_(SetPlotScreen(this)) {}
  ~StatusScreen() override { SetPlotScreen(previous_); }
  bool RecreatePlotBitmap() override { return true; }
  void InvalidatePlotWindow() override {}
  void SetStatusText(int part, const std::string& text) override { parts[part] = text; }
  std::map<int, std::string> parts;

 private:
  PlotScreen* previous_;
};

// New plots are shown whole: a zoom noted in the status bar goes; the
// comment follows.
TEST_F(RenderTest, SetUpAndClearShowAllInTheStatusBar) {
  StatusScreen screen;
  screen.parts[1] = "Zoom area";
  MakeTransient();
  Plots().gGraphInfo.captions[2] = "File: /tmp/rc.out";
  ASSERT_EQ(PlotSetup(), 1);
  EXPECT_EQ(screen.parts[0], "");
  EXPECT_EQ(screen.parts[1], "All");
  EXPECT_EQ(StatusBarText(1), "All");
  // The comment shows from the first plots on, before they are drawn.
  EXPECT_EQ(screen.parts[2], "File: /tmp/rc.out");
  screen.parts[1] = "Zoom area";
  ClearAllPlots();
  EXPECT_EQ(screen.parts[1], "All");
  EXPECT_EQ(screen.parts[2], "");
}

// Traces added without a plot are laid out as an autoplot lays them out:
// into the plot of their quantity, else into a plot of their own after the
// plots in use; the traces already shown keep their styles.
TEST_F(RenderTest, NewLayoutPlacesTracesByTheirQuantity) {
  MakeTransient();
  Plots().gTraces[0]->colourCode = 20;
  Plots().gTraces[1]->plotIndex = -1;  // V(OUT)
  DataVector* time = Plots().gTraces[0]->xVector;
  AddReal("I(R1)", Ramp(501, 1e-6), time);
  ASSERT_EQ(Load({"I(R1)"}, -1), 1);
  NewPlotLayout();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(IN)", "V(OUT)", "I(R1)"}));
  EXPECT_EQ(Plots().gTraces[1]->plotIndex, 0);
  EXPECT_EQ(Plots().gTraces[2]->plotIndex, 1);
  EXPECT_EQ(Plots().gGraphInfo.plotCount, 2);
  EXPECT_EQ(Plots().gTraces[0]->colourCode, 20);
  EXPECT_STREQ(Plots().gPlots[0].leftAxis.caption.text, "V");
  EXPECT_STREQ(Plots().gPlots[1].leftAxis.caption.text, "I(R1)");
  EXPECT_STREQ(Plots().gPlots[1].leftAxis.unitName, "A");
  EXPECT_EQ(Plots().gPlotScreen.plotScreenReady, 1);
}

// The autoplot's axis flags and limits hold again after a new layout.
TEST_F(RenderTest, NewLayoutKeepsTheAutoplotAxisFlags) {
  Data().gCurrentAnalysis = kAnalysisAc;
  std::vector<double> f(41), db(41), phase(41);
  for (int i = 0; i < 41; ++i) {
    f[i] = std::pow(10.0, i / 10.0);
    db[i] = -10 * std::log10(1 + f[i] * f[i] / 1e4);
    phase[i] = -std::atan(f[i] / 100) * 180 / 3.14159265358979;
  }
  DataVector* freq = AddReal("FREQUENCY", f, nullptr, kAnalysisAc);
  AddReal("VDB(OUT)", db, freq, kAnalysisAc);
  AddReal("VP(OUT)", phase, freq, kAnalysisAc);
  ASSERT_EQ(Load({"VDB(OUT)"}, 0), 1);
  ASSERT_EQ(Load({"VP(OUT)"}, -1), 1);
  AxisOption& phaseAxis = Data().gActiveAutoplot.global[2];
  phaseAxis.limitsSet = 1;
  phaseAxis.minimum = -90;
  phaseAxis.maximum = 0;
  phaseAxis.tickStep = 15;
  phaseAxis.tickCount = 6;
  NewPlotLayout();
  EXPECT_EQ(Plots().gTraces[1]->plotIndex, 1);
  EXPECT_STREQ(Plots().gGraphInfo.bottomAxis.caption.text, "FREQUENCY");
  EXPECT_EQ(Plots().gGraphInfo.bottomAxis.logFlag, 1);
  const AxisRecord& y = Plots().gPlots[1].leftAxis;
  EXPECT_EQ(y.limitsSet, 1);
  EXPECT_DOUBLE_EQ(y.low, -90);
  EXPECT_DOUBLE_EQ(y.high, 0);
  FreeActiveAutoplot();
}

TEST_F(RenderTest, RunCopiesFollowTheTracesTheyCameFrom) {
  Data().gCurrentAnalysis = kAnalysisTransient;
  for (int run = 0; run < 3; ++run) {
    DataVector* time = AddReal("TIME", Ramp(5));
    AddReal("V(OUT)", Ramp(5, run + 1.0), time);
  }
  ASSERT_EQ(Load({"V(OUT)"}, 0, 1), 1);
  AssignTraceStyle(0, false);
  Plots().gTraces[0]->colourCode = 20;
  AddRunCopiesOfTraces(0);
  ASSERT_EQ(Plots().gTraceCount, 3);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)", "V(OUT)@2", "V(OUT)@3"}));
  EXPECT_EQ(Plots().gTraces[2]->colourCode, 20);
  EXPECT_EQ(Plots().gTraces[2]->yVector->run, 3);
}

}  // namespace
}  // namespace qv::viewer
