#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>
#include <numbers>
#include <sstream>

#include "common/recording_target.h"
#include "plot_fixture.h"
#include "scripted_selection_ui.h"
#include "viewer/plot/cursors.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/special_charts.h"
#include "viewer/plot/trace_editing.h"

namespace qv::viewer {
namespace {

using testing::PlotTest;
using cd = std::complex<double>;

const double kInf = std::numeric_limits<double>::infinity();

TEST(SmithMapping, ImpedancesLandWhereTheChartShowsThem) {
  struct Case {
    const char* what;
    cd z;
    cd gamma;
  } cases[] = {
      {"matched", {1, 0}, {0, 0}},
      {"short", {0, 0}, {-1, 0}},
      {"open", {1e12, 0}, {1, 0}},
      {"r = 2", {2, 0}, {1.0 / 3, 0}},
      {"r = 0.5", {0.5, 0}, {-1.0 / 3, 0}},
      {"inductive x = 1", {0, 1}, {0, 1}},
      {"capacitive x = 1", {0, -1}, {0, -1}},
      {"1 + j1", {1, 1}, {0.2, 0.4}},
  };
  for (const Case& c : cases) {
    const cd g = ReflectionOfImpedance(c.z);
    EXPECT_NEAR(g.real(), c.gamma.real(), 1e-9) << c.what;
    EXPECT_NEAR(g.imag(), c.gamma.imag(), 1e-9) << c.what;
    // The readout turns the point back into the impedance.
    if (c.z.real() < 1e6) {
      const SmithReading r = SmithValues(g.real(), g.imag());
      EXPECT_NEAR(r.resistance, c.z.real(), 1e-9) << c.what;
      EXPECT_NEAR(r.reactance, c.z.imag(), 1e-9) << c.what;
    }
  }
  EXPECT_EQ(ReflectionOfImpedance({-1, 0}).real(), kInf);
}

TEST(SmithMapping, StandingWaveRatio) {
  const struct {
    double a, b, vswr;
  } cases[] = {{0, 0, 1}, {0.5, 0, 3}, {0, -0.5, 3}, {-1.0 / 3, 0, 2}, {1, 0, kInf}, {0, 1, kInf}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(SmithValues(c.a, c.b).vswr, c.vswr) << c.a << " " << c.b;
  // The open end reads as an infinite impedance, not a division by zero.
  EXPECT_EQ(SmithValues(1, 0).resistance, kInf);
}

TEST(PolarScale, StepFollowsTheLargestValue) {
  const struct {
    double largest, step;
  } cases[] = {{0.05, 0.2}, {0.5, 0.2}, {1, 0.2}, {1.01, 1}, {5, 1},    {6, 1},    {7, 2},    {13, 3},   {24, 4},
               {25, 5},     {31, 6},    {40, 8},  {59, 10},  {100, 20}, {150, 30}, {200, 40}, {300, 50}, {301, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(PolarTickStep(c.largest), c.step) << c.largest;
}

// Charts of complex AC vectors over a frequency vector, rendered onto a
// recording.
class ChartTest : public PlotTest {
 protected:
  DataVector* Complex(const std::string& name, const std::vector<cd>& points) {
    if (!freq_) freq_ = AddReal("FREQUENCY", Ramp(static_cast<int>(points.size()), 1e6, 1e6), nullptr, kAnalysisAc);
    std::vector<double> pairs;
    for (const cd& p : points) {
      pairs.push_back(p.real());
      pairs.push_back(p.imag());
    }
    return AddComplex(name, pairs, freq_);
  }
  // Loads the variables as complex traces.
  void Traces(const std::vector<std::string>& names) {
    Data().gCurrentAnalysis = kAnalysisAc;
    Plots().gComplexTraces = true;
    ASSERT_EQ(Load(names), static_cast<int>(names.size()));
    Plots().gComplexTraces = false;
  }
  static std::vector<double> Values(DataVector* v) {
    std::vector<double> out;
    ReadDataVector(v, &out);
    return out;
  }
  // Lines only (no markers), so that the trace is one polyline. The device
  // is not shaped like the page: the chart must still come out round.
  void Render() {
    for (int i = 0; i < Plots().gTraceCount; ++i) {
      Plots().gTraces[i]->marker = 0;
      Plots().gTraces[i]->lineType = 1;
    }
    RenderPlots(rec_, {0, 0, 1200, 1000}, kDeviceBitmapExport);
  }
  struct Circle {
    double cx, cy, r;
  };
  static Circle CircleOf(const std::string& ellipse) {
    std::istringstream in(ellipse.substr(8));
    double l, t, r, b;
    in >> l >> t >> r >> b;
    // Ellipse boxes are one unit wider than the circle they hold.
    return {(l + r - 1) / 2, (t + b - 1) / 2, (r - 1 - l) / 2};
  }
  static std::vector<std::pair<double, double>> Points(const std::string& polyline) {
    std::istringstream in(polyline.substr(9));
    std::vector<std::pair<double, double>> out;
    double x, y;
    while (in >> x >> y) out.emplace_back(x, y);
    return out;
  }

  DataVector* freq_ = nullptr;
  RecordingTarget rec_{DeviceInfo{DeviceKind::Bitmap, 1200, 1000, 96, 96, false}};
};

TEST_F(ChartTest, SmithChartPutsImpedancesOnTheUnitCircleGrid) {
  // An impedance is taken as normalised; a reflection coefficient as it is.
  Complex("Z(IN)", {{1, 0}, {0, 0}, {1e12, 0}, {0, 1}});
  Complex("S11", {{0.5, 0}, {0, -0.5}, {0, 0}, {-0.5, 0}});
  AddReal("VM(OUT)", {1, 2, 3, 4}, freq_, kAnalysisAc);
  Traces({"Z(IN)", "VM(OUT)", "S11"});
  ASSERT_EQ(Plots().gTraceCount, 3);
  ASSERT_EQ(AutoplotSmithChart(0), 1);
  // The real trace is not a chart variable and is left out; the others move up.
  ASSERT_EQ(Plots().gTraceCount, 2);
  const TraceRecord& z = *Plots().gTraces[0];
  EXPECT_STREQ(z.label, "Z(IN)");
  EXPECT_STREQ(z.yVector->name, "I[Z(IN)]");
  EXPECT_STREQ(z.xVector->name, "R[Z(IN)]");
  EXPECT_EQ(z.yVector->xVector, z.xVector);
  EXPECT_EQ(z.yVector->dataClass, kChartDataClass);
  EXPECT_EQ(z.thirdVector, freq_);
  EXPECT_STREQ(Plots().gTraces[1]->xVector->name, "R[S11]");
  EXPECT_EQ(Values(Plots().gTraces[1]->xVector), (std::vector<double>{0.5, 0, 0, -0.5}));
  EXPECT_EQ(Values(Plots().gTraces[1]->yVector), (std::vector<double>{0, -0.5, 0, 0}));
  EXPECT_EQ(Plots().gGraphInfo.chartKind, 1);
  EXPECT_EQ(Plots().gPlotScreen.smithShown, 1);
  // Short traces get markers to show their points.
  EXPECT_EQ(z.marker, 4);
  EXPECT_EQ(Plots().gTraces[1]->marker, 5);

  Render();
  std::vector<std::string> ellipses = rec_.CallsOf("Ellipse");
  // The unit circle and the resistance circles 0.2, 0.5, 1, 2, 5.
  ASSERT_EQ(ellipses.size(), 6u);
  const Circle unit = CircleOf(ellipses[0]);
  {
    std::istringstream in(ellipses[0].substr(8));
    int l, t, r, b;
    in >> l >> t >> r >> b;
    EXPECT_NEAR(r - l, b - t, 2) << "the unit circle is round";
  }
  EXPECT_NEAR(unit.r * 2, CircleOf(ellipses[3]).r * 2 * 2, 2);  // r = 1 has half the radius
  std::vector<std::string> lines = rec_.CallsOf("Polyline");
  ASSERT_FALSE(lines.empty());
  // Matched at the centre, the short at the left edge, the open at the
  // right edge, a pure inductance at the top.
  const std::vector<std::pair<double, double>> expected = {
      {unit.cx, unit.cy}, {unit.cx - unit.r, unit.cy}, {unit.cx + unit.r, unit.cy}, {unit.cx, unit.cy - unit.r}};
  std::vector<std::pair<double, double>> got;
  for (const std::string& line : lines) {
    got = Points(line);
    if (got.size() == expected.size() && std::abs(got[0].first - unit.cx) < 2) break;
  }
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].first, expected[i].first, 1.5) << i;
    EXPECT_NEAR(got[i].second, expected[i].second, 1.5) << i;
  }
  // The grid's values are written at their circles and arcs.
  for (const char* label : {"0.2", "0.5", "1", "2", "5", "-1", "-5"}) {
    bool found = false;
    for (const std::string& t : rec_.CallsOf("Text"))
      found = found || t.find(std::string("\"") + label + "\"") != std::string::npos;
    EXPECT_TRUE(found) << label;
  }
}

// Traces > Add on a Smith chart: the chosen variables join the chart as
// reflection coefficients, on its one round plot; a variable that is no
// chart variable is reported and left out.
TEST_F(ChartTest, TracesAddedToASmithChartAreConverted) {
  Complex("S11", {{0.5, 0}, {0, 0.5}, {-0.5, 0}});
  Complex("S22", {{0, -0.5}, {0.25, 0}, {0, 0}});
  AddReal("VG(OUT)", {1, 1, 1}, freq_, kAnalysisAc);
  Traces({"S11"});
  ASSERT_EQ(AutoplotSmithChart(0), 1);
  testing::ScriptedSelectionUi ui;
  std::vector<std::string> pick = {"S22"};
  ui.onAnalysis = [](AnalysisSourceChoice&) { return true; };
  ui.onPlotVariables = [&pick](PlotVariablesDialog& d) {
    testing::SelectEntries(d, pick);
    d.Add(false, true);
    return true;
  };
  ASSERT_EQ(AddTracesCommand(0), 1);
  ASSERT_EQ(Labels(), (std::vector<std::string>{"S11", "S22"}));
  const TraceRecord& added = *Plots().gTraces[1];
  EXPECT_STREQ(added.xVector->name, "R[S22]");
  EXPECT_EQ(Values(added.yVector), (std::vector<double>{-0.5, 0, 0}));
  EXPECT_EQ(added.plotIndex, 0);
  EXPECT_EQ(Plots().gGraphInfo.plotCount, 1);
  EXPECT_EQ(Plots().gGraphInfo.chartKind, 1);
  Render();
  const std::vector<std::string> ellipses = rec_.CallsOf("Ellipse");
  ASSERT_FALSE(ellipses.empty());
  std::istringstream in(ellipses[0].substr(8));
  int l, t, r, b;
  in >> l >> t >> r >> b;
  EXPECT_NEAR(r - l, b - t, 2) << "the unit circle stays round";

  pick = {"VG(OUT)"};
  EXPECT_EQ(AddTracesCommand(0), 0);
  EXPECT_EQ(boxes_->LastText(), "VG(OUT) not a valid Smith chart variable");
  EXPECT_EQ(Labels(), (std::vector<std::string>{"S11", "S22"}));
  EXPECT_EQ(Plots().gGraphInfo.plotCount, 1);
}

TEST_F(ChartTest, SmithCursorsReadImpedanceAndStandingWaveRatio) {
  Complex("S11", {{0.5, 0}, {0, 0.5}, {-0.5, 0}});
  Traces({"S11"});
  ASSERT_EQ(AutoplotSmithChart(0), 1);
  auto readout = [] {
    std::string all;
    for (const std::string& l : CursorReadoutLines()) all += l + "\n";
    return all;
  };
  SelectCursor(0, true);
  // The frequency of the point first, then what the point stands for.
  EXPECT_EQ(readout(), " Cursor 1:\n FREQUENCY=1E6 \n ZR[S11]=3 \n ZI[S11]=0 \n VWSR=3 \n");
  // 0.5j is z = 0.6 + 0.8j.
  ASSERT_TRUE(CursorKeyPress(kCursorKeyRight));
  EXPECT_EQ(readout(), " Cursor 1:\n FREQUENCY=2E6 \n ZR[S11]=600m \n ZI[S11]=800m \n VWSR=3 \n");
  ASSERT_TRUE(CursorKeyPress(kCursorKeyEnd));
  EXPECT_EQ(readout(), " Cursor 1:\n FREQUENCY=3E6 \n ZR[S11]=333.33333m \n ZI[S11]=0 \n VWSR=3 \n");
}

TEST_F(ChartTest, PolarChartScalesSquareToTheLargestValue) {
  const struct {
    double largest;
    double limit;
    double step;
  } cases[] = {{5, 5, 1}, {0.5, 0.6, 0.2}, {14, 15, 3}, {0.1, 0.2, 0.2}};
  for (const auto& c : cases) {
    ClearAllPlots();
    ResetPlotState();
    ASSERT_EQ(ClearDataClass(kSimulationDataClass), 1);
    freq_ = nullptr;
    // The largest value lies on the imaginary axis.
    Complex("S21", {{0.01, 0}, {0, -c.largest}, {c.largest / 2, 0}});
    Traces({"S21"});
    ASSERT_EQ(ConvertTracesToPolar(0), 1);
    ASSERT_EQ(PolarPlot(), 1);
    for (const AxisRecord* a : {&Plots().gGraphInfo.bottomAxis, &Plots().gPlots[0].leftAxis}) {
      EXPECT_NEAR(a->low, -c.limit, 1e-9) << c.largest;
      EXPECT_NEAR(a->high, c.limit, 1e-9) << c.largest;
      EXPECT_DOUBLE_EQ(a->step, c.step) << c.largest;
      EXPECT_EQ(a->limitsSet, 1);
    }
  }
}

TEST_F(ChartTest, PolarChartPlacesMagnitudeAndAngle) {
  auto polar = [](double m, double degrees) { return std::polar(m, degrees * std::numbers::pi / 180); };
  const std::vector<cd> points = {polar(5, 180), polar(2, 90), polar(4, -45), polar(1, 0)};
  Complex("S21", points);
  Traces({"S21"});
  ASSERT_EQ(ConvertTracesToPolar(0), 1);
  ASSERT_EQ(PolarPlot(), 1);
  EXPECT_EQ(Plots().gGraphInfo.chartKind, 2);
  Render();
  // Circles at 1 .. 5: the outermost is the magnitude 5.
  std::vector<std::string> ellipses = rec_.CallsOf("Ellipse");
  ASSERT_EQ(ellipses.size(), 5u);
  const Circle outer = CircleOf(ellipses.back());
  std::vector<std::string> lines = rec_.CallsOf("Polyline");
  ASSERT_FALSE(lines.empty());
  const std::vector<std::pair<double, double>> got = Points(lines.back());
  ASSERT_EQ(got.size(), points.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    // Device Y grows downwards.
    EXPECT_NEAR(got[i].first, outer.cx + points[i].real() / 5 * outer.r, 1.5) << i;
    EXPECT_NEAR(got[i].second, outer.cy - points[i].imag() / 5 * outer.r, 1.5) << i;
  }
  // Circle values along the X axis on both sides.
  for (const char* label : {"1", "5", "-5"}) {
    bool found = false;
    for (const std::string& t : rec_.CallsOf("Text"))
      found = found || t.find(std::string("\"") + label + "\"") != std::string::npos;
    EXPECT_TRUE(found) << label;
  }
}

// Part vectors as a listing prints them: magnitude (dB too) with phase, real
// with imaginary part, each completed by its partner of the same run.
TEST_F(ChartTest, PartVectorsArePairedWithTheirPartner) {
  DataVector* f = AddReal("FREQUENCY", {1e6, 2e6}, nullptr, kAnalysisAc);
  // |v| = 0.5 at 0 and 90 degrees; z = 2 and 1 + 1j as real and imaginary parts.
  AddReal("VDB(OUT)", {20 * std::log10(0.5), 20 * std::log10(0.5)}, f, kAnalysisAc);
  AddReal("VP(OUT)", {0, 90}, f, kAnalysisAc);
  AddReal("ZR(IN)", {2, 1}, f, kAnalysisAc);
  AddReal("ZI(IN)", {0, 1}, f, kAnalysisAc);
  AddReal("VG(OUT)", {1, 1}, f, kAnalysisAc);
  Data().gCurrentAnalysis = kAnalysisAc;
  Data().gCurrentDataClass = kSimulationDataClass;
  ASSERT_EQ(Load({"VDB(OUT)", "ZR(IN)", "ZI(IN)"}), 3);
  ASSERT_EQ(ConvertTracesToSmith(0), 3);
  const struct {
    const char* label;
    std::vector<double> re, im;
  } expected[] = {
      {"V(OUT)", {0.5, 0}, {0, 0.5}},
      {"Z(IN)", {1.0 / 3, 0.2}, {0, 0.4}},  // impedances become reflections
      {"Z(IN)", {1.0 / 3, 0.2}, {0, 0.4}},  // the imaginary part finds its real part too
  };
  for (int i = 0; i < 3; ++i) {
    const TraceRecord& t = *Plots().gTraces[i];
    EXPECT_STREQ(t.label, expected[i].label);
    const std::vector<double> re = Values(t.xVector), im = Values(t.yVector);
    ASSERT_EQ(re.size(), 2u) << i;
    for (int k = 0; k < 2; ++k) {
      EXPECT_NEAR(re[k], expected[i].re[k], 1e-9) << i << " " << k;
      EXPECT_NEAR(im[k], expected[i].im[k], 1e-9) << i << " " << k;
    }
  }
  // Group delay has no partner that makes complex values.
  ClearAllPlots();
  ASSERT_EQ(Load({"VG(OUT)"}), 1);
  EXPECT_EQ(ConvertTracesToPolar(0), 0);
  EXPECT_EQ(boxes_->LastText(), "VG(OUT) not a valid Smith chart variable");
}

TEST_F(ChartTest, PolesAndZerosArePlottedAsPoints) {
  // Nothing to plot: said so.
  Data().gCurrentAnalysis = kAnalysisPoleZero;
  EXPECT_EQ(PlotPolesZeros(), 0);
  EXPECT_EQ(boxes_->LastText(), "Selected pole-zero analysis data not available");
  // ngspice's form: one vector a pole or zero, its imaginary part over its
  // real part.
  const struct {
    const char* name;
    double re, im;
  } points[] = {{"v(pole(1))", -1e3, 2e4}, {"v(pole(2))", -1e3, -2e4}, {"v(zero(1))", -5e5, 0}};
  for (const auto& p : points) {
    DataVector* re = AddReal(std::string("R[") + p.name + "]", {p.re}, nullptr, kAnalysisPoleZero);
    AddReal(p.name, {p.im}, re, kAnalysisPoleZero);
  }
  ASSERT_EQ(PlotPolesZeros(), 2);
  ASSERT_EQ(Labels(), (std::vector<std::string>{"POLES", "ZEROS"}));
  const TraceRecord& poles = *Plots().gTraces[0];
  EXPECT_EQ(Values(poles.xVector), (std::vector<double>{-1e3, -1e3}));
  EXPECT_EQ(Values(poles.yVector), (std::vector<double>{2e4, -2e4}));
  EXPECT_EQ(Values(Plots().gTraces[1]->xVector), (std::vector<double>{-5e5}));
  // Points without lines: solid for poles, hollow for zeros.
  EXPECT_EQ(poles.lineType, 0);
  EXPECT_EQ(poles.marker, 4);
  EXPECT_EQ(Plots().gTraces[1]->marker, 1);
}

}  // namespace
}  // namespace qv::viewer
