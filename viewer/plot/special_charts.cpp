#include "viewer/plot/special_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/ascii_text.h"
#include "common/checked_number.h"
#include "viewer/data/complex_math.h"
#include "viewer/data/data_store.h"
#include "viewer/data/plot_variable_request.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_memory.h"
#include "viewer/plot/analysis_source.h"
#include "viewer/plot/autoplot_layout.h"
#include "viewer/plot/plot_axes.h"
#include "viewer/plot/plot_data_range.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"
#include "viewer/plot/variable_selection.h"

namespace qv::viewer {

namespace {

// Chart vector names keep at most this much of the variable's name.
constexpr std::size_t kChartNameLength = 19;
// Markers would hide the line of longer traces.
constexpr int kMarkedPointsLimit = 100;

enum ChartKind : int { kChartPlots = 0, kChartSmith = 1, kChartPolar = 2 };

// The part that completes a part vector into complex values: phase for
// magnitudes (dB too), magnitude for phases, imaginary for real and back;
// -1 for a part no chart can show.
int PartnerPart(int part) {
  switch (part) {
    case kPartDb:
    case kPartMagnitude: return kPartPhase;
    case kPartPhase: return kPartMagnitude;
    case kPartReal: return kPartImaginary;
    case kPartImaginary: return kPartReal;
    default: return -1;
  }
}

// The real and imaginary parts of a part vector and its partner of the same
// run (VDB(OUT) with VP(OUT), ZR(IN) with ZI(IN)); false when it has none.
bool ReadPartPair(DataVector* source, std::string* base, std::vector<double>* re, std::vector<double>* im) {
  const int part = SplitAcPartName(source->name, base);
  const int partnerPart = PartnerPart(part);
  if (partnerPart < 0) {
    ErrorBox(0, "%s not a valid Smith chart variable", source->name);
    return false;
  }
  std::string partnerName;
  if (!MakeAcPartName(*base, partnerPart, &partnerName)) return false;
  DataVector* partner = FindDataVector(partnerName.c_str(), Data().gCurrentDataClass, Data().gCurrentAnalysis, -1, 0,
                                       source->run);
  if (!partner) return false;
  std::vector<double> own, other;
  const int n = std::min(ReadDataVector(source, &own), ReadDataVector(partner, &other));
  if (n <= 0) return false;
  own.resize(n);
  other.resize(n);
  if (part == kPartReal || part == kPartImaginary) {
    *re = part == kPartReal ? own : other;
    *im = part == kPartReal ? other : own;
    return true;
  }
  // Magnitude and phase in degrees become real and imaginary parts.
  std::vector<double>& magnitudes = part == kPartPhase ? other : own;
  std::vector<double>& phases = part == kPartPhase ? own : other;
  if (part == kPartDb)
    for (double& m : magnitudes) m = std::pow(10.0, m / 20.0);
  MagPhaseToComplex(magnitudes.data(), phases.data(), n);
  *re = std::move(magnitudes);
  *im = std::move(phases);
  return true;
}

bool ConvertTrace(TraceRecord* t, bool smith) {
  DataVector* source = t->yVector;
  if (!source) return false;
  std::string base;
  std::vector<double> re, im;
  if (source->complexFlag) {
    std::vector<double> pairs;
    const int n = ReadDataVector(source, &pairs);
    if (n <= 0) return false;
    base = source->name;
    re.resize(n);
    im.resize(n);
    for (int i = 0; i < n; ++i) {
      re[i] = pairs[2 * i];
      im[i] = pairs[2 * i + 1];
    }
  } else if (!ReadPartPair(source, &base, &re, &im)) {
    return false;
  }
  if (base.size() > kChartNameLength) base.resize(kChartNameLength);
  const int n = static_cast<int>(re.size());
  // An impedance is taken as normalised to 1.
  if (smith && !base.empty() && (base[0] == 'Z' || base[0] == 'z')) {
    for (int i = 0; i < n; ++i) {
      const std::complex<double> v = ReflectionOfImpedance({re[i], im[i]});
      re[i] = v.real();
      im[i] = v.imag();
    }
  }
  const std::string realName = "R[" + base + "]";
  const std::string imaginaryName = "I[" + base + "]";
  DataVector* realVector = AddDataVector(re.data(), n, realName.c_str(), kChartDataClass, kAnalysisAc,
                                         source->quantityKind, 0, nullptr, -1, -1);
  if (!realVector) return false;
  DataVector* imaginaryVector = AddDataVector(im.data(), n, imaginaryName.c_str(), kChartDataClass, kAnalysisAc,
                                              source->quantityKind, 0, realVector, -1, -1);
  if (!imaginaryVector) return false;
  t->yVector = imaginaryVector;
  t->thirdVector = source->xVector;
  t->xVector = realVector;
  std::snprintf(t->label, sizeof t->label, "%s", base.c_str());
  t->plotIndex = 0;
  return true;
}

int ConvertTraces(int firstTrace, bool smith) {
  FreeTraceDataCache();
  ViewerPlots& p = Plots();
  firstTrace = std::max(firstTrace, 0);
  int converted = 0;
  for (int i = firstTrace; i < p.gTraceCount; ++i) {
    if (!ConvertTrace(p.gTraces[i], smith)) continue;
    std::swap(p.gTraces[firstTrace + converted], p.gTraces[i]);
    ++converted;
  }
  if (converted > 0) {
    // The traces left behind are not drawn on a chart.
    for (int i = firstTrace + converted; i < p.gTraceCount; ++i) {
      FreeTraceRecord(p.gTraces[i]);
      MemFree(p.gTraces[i]);
      p.gTraces[i] = nullptr;
    }
    p.gTraceCount = firstTrace + converted;
  }
  return converted;
}

// Everything on plot 0, markers on short traces so that single points show.
void StyleChartTraces(int chartKind) {
  ViewerPlots& p = Plots();
  for (int i = 0; i < p.gTraceCount; ++i) {
    TraceRecord* t = p.gTraces[i];
    t->plotIndex = 0;
    t->marker = t->yVector && t->yVector->points > kMarkedPointsLimit ? 0 : (i % 2 == 0 ? 4 : 5);
  }
  GraphInfo& g = p.gGraphInfo;
  g.plotCount = 1;
  g.chartKind = chartKind;
  g.plotAreaMode = 0;
  g.gridMode = 0;
  g.plotMode = 0;
  for (PlotRecord& plot : p.gPlots) plot.gridMode = 0;
}

void FixAxis(AxisRecord* a, double limit, double step, int divisions) {
  a->logFlag = 0;
  a->limitsSet = 1;
  a->rangeSet = 1;
  a->dataMin = -limit;
  a->dataMax = limit;
  a->low = -limit;
  a->high = limit;
  a->step = step;
  a->divisions = divisions;
  // Reflection coefficients and part values carry no unit scale.
  a->unitMode = kUnitNone;
  a->unitFactor = 1.0;
  a->unitScale[0] = '\0';
}

}  // namespace

SmithReading SmithValues(double a, double b) {
  SmithReading r;
  const double d = (1 - a) * (1 - a) + b * b;
  const double inf = std::numeric_limits<double>::infinity();
  r.resistance = d > 0 ? (1 - a * a - b * b) / d : inf;
  r.reactance = d > 0 ? 2 * b / d : inf;
  const double m = std::hypot(a, b);
  r.vswr = m < 1 ? (1 + m) / (1 - m) : inf;
  return r;
}

std::complex<double> ReflectionOfImpedance(std::complex<double> z) {
  const std::complex<double> d = z + 1.0;
  // An impedance of -1 has no reflection coefficient; it lies beyond any edge.
  if (d == 0.0) return {std::numeric_limits<double>::infinity(), 0.0};
  return (z - 1.0) / d;
}

double PolarTickStep(double largest) {
  static const struct {
    double upTo;
    double step;
  } kSteps[] = {{1, 0.2}, {6, 1},   {12, 2},   {18, 3},   {24, 4},   {30, 5},  {36, 6},
                {48, 8},  {60, 10}, {120, 20}, {180, 30}, {240, 40}, {300, 50}};
  for (const auto& s : kSteps)
    if (largest <= s.upTo) return s.step;
  return 0.0;
}

int ConvertTracesToPolar(int firstTrace) { return ConvertTraces(firstTrace, false); }
int ConvertTracesToSmith(int firstTrace) { return ConvertTraces(firstTrace, true); }

int PolarPlot() {
  ViewerPlots& p = Plots();
  p.gPlotScreen.polarShown = 1;
  MakePlotTitleLine();
  LayoutPlots();
  StyleChartTraces(kChartPolar);
  GraphInfo& g = p.gGraphInfo;
  AxisRecord& x = g.bottomAxis;
  AxisRecord& y = p.gPlots[0].leftAxis;
  x.logFlag = 0;
  y.logFlag = 0;
  x.limitsSet = y.limitsSet = 0;
  x.rangeSet = y.rangeSet = 0;
  ComputePlotDataRanges();
  if (!AutoScaleAllAxes()) {
    p.gPlotScreen.plotScreenReady = 0;
    g.plotCount = 0;
    return 0;
  }
  const double largest =
      std::max({std::fabs(x.dataMin), std::fabs(x.dataMax), std::fabs(y.dataMin), std::fabs(y.dataMax)});
  double step = PolarTickStep(largest);
  if (step <= 0) {
    const bool xFurther =
        std::max(std::fabs(x.dataMin), std::fabs(x.dataMax)) >= std::max(std::fabs(y.dataMin), std::fabs(y.dataMax));
    step = xFurther ? x.step : y.step;
  }
  if (!(step > 0)) step = 1;
  int n = qv::CheckedInt(largest / step);
  if (n * step < largest) ++n;
  n = std::max(n, 1);
  // The axes span n steps each side of the origin; the grid draws a circle
  // at every step out to the edge.
  FixAxis(&x, n * step, step, 2 * n);
  FixAxis(&y, n * step, step, 2 * n);
  RefreshPlotScreen();
  return 1;
}

int SmithPlot() {
  ViewerPlots& p = Plots();
  p.gPlotScreen.smithShown = 1;
  MakePlotTitleLine();
  LayoutPlots();
  StyleChartTraces(kChartSmith);
  FixAxis(&p.gGraphInfo.bottomAxis, 1, 0.5, 4);
  FixAxis(&p.gPlots[0].leftAxis, 1, 1, 2);
  RefreshPlotScreen();
  return 1;
}

int AutoplotSmithChart(int firstTrace) {
  if (ConvertTracesToSmith(firstTrace) <= 0) return 0;
  return SmithPlot();
}

namespace {

// The chart commands start from cleared plots and take the chosen AC
// variables whole (complex), as the charts need both parts.
int SelectChartVariables(const char* title) {
  ClearAllPlots();
  ResetPlotState();
  Data().gCurrentAnalysis = kAnalysisAc;
  if (SelectAnalysisSource(kSelectInteractive) <= 0) return 0;
  Plots().gComplexTraces = true;
  const int chosen = SelectPlotVariables(title, 0);
  Plots().gComplexTraces = false;
  return chosen > 0 ? Plots().gTraceCount : 0;
}

}  // namespace

void SmithChartCommand() {
  if (SelectChartVariables("SELECT SMITH CHART VARIABLES") > 0 && ConvertTracesToSmith(0) > 0) SmithPlot();
  Data().gActiveAutoplotUsedUp = true;
}

void PolarChartCommand() {
  if (SelectChartVariables("SELECT POLAR CHART VARIABLES") > 0 && ConvertTracesToPolar(0) > 0) PolarPlot();
  Data().gActiveAutoplotUsedUp = true;
}

namespace {

// Loads the named variables of the class as pole-zero traces; how many came.
int LoadPoleZeroRequests(const char* const names[2], int dataClass) {
  PlotVariableRequest requests[2];
  for (int i = 0; i < 2; ++i) {
    InitPlotVariableRequest(&requests[i]);
    std::snprintf(requests[i].variableName, sizeof requests[i].variableName, "%s", names[i]);
    requests[i].plotIndex = 0;
  }
  const int before = Plots().gTraceCount;
  LoadPlotVariables(requests, 2, dataClass);
  for (PlotVariableRequest& r : requests) FreePlotVariableRequest(&r);
  return Plots().gTraceCount - before;
}

// ngspice writes every pole and zero as a vector of its own (v(pole(1)),
// v(zero(2)), ...: the imaginary part over the real part): they are
// gathered into one POLES and one ZEROS vector of the chart data; how many
// of the two were made.
int GatherNumberedPolesZeros() {
  static const char* const kKinds[2] = {"POLE", "ZERO"};
  int made = 0;
  for (const char* kind : kKinds) {
    std::vector<double> re, im;
    const DataClass& c = Data().gDataClasses[kSimulationDataClass];
    for (DataVector* v = c.first; v; v = v->next) {
      if (v->analysisKind != kAnalysisPoleZero || !v->xVector || v->complexFlag) continue;
      if (qv::Upper(v->name).find(kind) == std::string::npos) continue;
      std::vector<double> x, y;
      const int n = std::min(ReadDataVector(v->xVector, &x), ReadDataVector(v, &y));
      re.insert(re.end(), x.begin(), x.begin() + std::max(n, 0));
      im.insert(im.end(), y.begin(), y.begin() + std::max(n, 0));
    }
    if (re.empty()) continue;
    const std::string name = std::string(kind) + "S";
    const int n = static_cast<int>(re.size());
    const int quantity = VariableQuantityKind(kAnalysisPoleZero, name);
    DataVector* real = AddDataVector(re.data(), n, ("R[" + name + "]").c_str(), kChartDataClass, kAnalysisPoleZero,
                                     quantity, 0, nullptr, -1, -1);
    if (!real || !AddDataVector(im.data(), n, name.c_str(), kChartDataClass, kAnalysisPoleZero, quantity, 0, real,
                                -1, -1))
      return made;
    ++made;
  }
  return made;
}

}  // namespace

int PlotPolesZeros() {
  static const char* const kSimulationNames[2] = {"POLES", "ZEROS"};
  static const char* const kListingNames[2] = {"I[POLES]", "I[ZEROS]"};
  int found = LoadPoleZeroRequests(kSimulationNames, kSimulationDataClass);
  if (found == 0 && GatherNumberedPolesZeros() > 0) found = LoadPoleZeroRequests(kSimulationNames, kChartDataClass);
  if (found == 0 && Data().gDataClassCount > kListingDataClass) {
    const int first = Plots().gTraceCount;
    found = LoadPoleZeroRequests(kListingNames, kListingDataClass);
    if (found > 0) {
      // Each imaginary table pairs with the real table of its name.
      const int dataClass = Data().gCurrentDataClass;
      Data().gCurrentDataClass = kListingDataClass;
      found = ConvertTracesToPolar(first);
      Data().gCurrentDataClass = dataClass;
    }
  }
  if (found == 0) {
    InfoBox("Selected pole-zero analysis data not available");
    return 0;
  }
  // Poles and zeros are points: markers without lines.
  for (int i = 0; i < Plots().gTraceCount; ++i) AssignTraceStyle(i, false);
  return found;
}

}  // namespace qv::viewer
