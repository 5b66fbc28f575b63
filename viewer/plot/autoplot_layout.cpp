/*
 * Spreads the traces over the plots of the page and gives the plots their titles, units, trace
 * styles and axis limits. LayoutPlots runs the steps in a fixed order, because later ones read
 * what earlier ones left in the shared Plots() records: the assignment finds the first trace of
 * each plot, the captions are made from it, and the axis flags look at the captions. The quantity
 * kind of a trace and gCurrentAnalysis steer the choices. MakePlotTitleLine resets the graph info
 * and writes heading 3, which the Fourier step may replace, so it belongs before LayoutPlots.
 */
#include "viewer/plot/autoplot_layout.h"

#include <algorithm>
#include <cstring>

#include "viewer/data/autoplot.h"
#include "viewer/data/data_file_loading.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/data_file_texts.h"
#include "viewer/data/data_store.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_axes.h"
#include "viewer/plot/plot_labels.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/plot_units.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {

// A set-up names the plots of the page by number.
static_assert(kAutoplotPlotCount == kMaxPlots);

namespace {

constexpr int kQuantityDigital = 9;

// The groups traces without a plot are gathered in; the layout puts the
// plots in the order A, B, P, C, G, Z for AC data and A, C, D, R for
// transient data.
struct Groups {
  bool a = false, b = false, p = false, c = false, g = false, z = false, d = false, r = false;
  int Count() const { return a + b + p + c + g + z + d + r; }
};

bool AcGroupA(int q) { return (q >= 0 && q <= 4) || q == 15 || q == 16 || (q >= 18 && q <= 20); }

// Marks the group a trace of quantity q needs; u plots are taken already.
void MarkGroup(int q, int u, Groups* m) {
  const int kind = Data().gCurrentAnalysis;
  // A group is marked only while a plot is free: with u = 2 and one group marked, three plots are
  // spoken for. Once the page is full a trace marks nothing, and AssignTracesToPlots puts it on
  // plot 0 or with a marked group.
  const bool room = u + m->Count() < kMaxPlots;
  switch (kind) {
    case kAnalysisOther:
    case kAnalysisTransient:
      if (q == kQuantityDigital) {
        m->d = true;  // digital signals always get their plot
      } else if (room) {
        if (q == 0 || q == 1) m->a = true;
        else if (q == 2) m->c = true;
        else m->r = true;
      }
      break;
    case kAnalysisDcSweep:
      if (!room) break;
      if (q == 0 || q == 1) m->a = true;
      else if (q == 2) m->c = true;
      else m->r = true;
      break;
    case kAnalysisAc:
    case kAnalysisFourier:
      if (!room) break;
      if (AcGroupA(q)) m->a = true;
      else if (q == 5) m->p = true;
      else if (q == 6) m->b = true;
      else if (q >= 7 && q <= 14) m->c = true;
      else if (q == 17) m->g = true;
      else if (q >= 21) m->z = true;
      break;
    case kAnalysisNoise:
      if (u + m->p + m->a >= kMaxPlots) break;
      if (q == 2) m->c = true;
      else m->a = true;
      break;
    default:
      if (room) m->a = true;
      break;
  }
}

// The position (from 1) of a trace's group among the marked ones.
int GroupPosition(int q, const Groups& m) {
  // Adds up the marked groups that come before the trace's own, and its own: with a, c and d
  // marked in transient data, quantity 2 gives 1 + 1 = 2 and a digital trace 1 + 1 + 1 = 3.
  // Unmarked groups add 0, so they leave no empty plot between.
  switch (Data().gCurrentAnalysis) {
    case kAnalysisOther:
    case kAnalysisTransient:
      if (q < 2) return 1;
      if (q == 2) return m.c + m.a;
      if (q == kQuantityDigital) return m.d + m.c + m.a;
      return m.r + m.d + m.c + m.a;
    case kAnalysisDcSweep:
      if (q < 2) return 1;
      if (q == 2) return m.c + m.a;
      return m.r + m.c + m.a;
    case kAnalysisAc:
    case kAnalysisFourier:
      if (AcGroupA(q)) return 1;
      if (q == 6) return m.b + m.a;
      if (q == 5) return m.p + m.b + m.a;
      if (q >= 7 && q <= 14) return m.p + m.b + m.c + m.a;
      if (q == 17) return m.b + m.g + m.p + m.c + m.a;
      if (q >= 21) return m.g + m.z + m.b + m.p + m.c + m.a;
      return 1;
    case kAnalysisNoise:
      return q == 2 ? m.c + m.a : 1;
    default:
      return 1;
  }
}

// Steps 1 to 3: plots of traces that have one, joins, and the groups.
int AssignKnown(int plotKind[kMaxPlots], Groups* marked) {
  for (int p = 0; p < kMaxPlots; ++p) plotKind[p] = -1;
  // Number of plots taken, counted to the highest one used: traces on plots 0 and 2 give 3, and
  // new groups start behind them.
  int u = 0;
  for (int i = 0; i < Plots().gTraceCount; ++i) {
    const TraceRecord& t = *Plots().gTraces[i];
    if (t.plotIndex < 0 || t.plotIndex >= kMaxPlots) continue;
    // The first trace of a plot sets the quantity that loose traces must share to join it.
    if (plotKind[t.plotIndex] == -1) plotKind[t.plotIndex] = TraceQuantityKind(t);
    u = std::max(u, t.plotIndex + 1);
  }
  *marked = Groups{};
  for (int i = 0; i < Plots().gTraceCount; ++i) {
    TraceRecord& t = *Plots().gTraces[i];
    if (t.plotIndex >= 0 && t.plotIndex < kMaxPlots) continue;
    t.plotIndex = -1;
    const int q = TraceQuantityKind(t);
    // A loose trace joins the lowest plot that shows its quantity; only when there is none does it
    // ask for a group.
    for (int p = 0; p < kMaxPlots; ++p) {
      if (plotKind[p] == q) {
        t.plotIndex = p;
        break;
      }
    }
    if (t.plotIndex < 0) MarkGroup(q, u, marked);
  }
  return u;
}

bool ContainsNoCase(const std::string& text, const char* part) {
  // Only the text is converted, so part must be given in upper case.
  return qv::Upper(text).find(part) != std::string::npos;
}

std::string VectorName(const TraceRecord& t) { return t.yVector ? std::string(t.yVector->name) : std::string(); }

// The title of a plot when it is the only one.
std::string SinglePlotTitle(const TraceRecord& t, int plot) {
  if (!Data().gDataFileTexts.title.empty()) return Data().gDataFileTexts.title;
  switch (Data().gCurrentAnalysis) {
    case kAnalysisDcSweep: return "DC TRANSFER CURVES";
    case kAnalysisTransient: return Plots().gPlots[plot].kind == kQuantityDigital ? "DIGITAL WAVEFORMS" : "TRANSIENT RESPONSES";
    case kAnalysisAc: return Plots().gPlotScreen.fftShown ? "FOURIER COMPONENTS" : "AC RESPONSES";
    case kAnalysisNoise: return "NOISE OUTPUTS";
    case kAnalysisDistortion: return "DISTORTION OUTPUTS";
    case kAnalysisPoleZero: return "FREQ IMAG";
    case kAnalysisFourier: {
      const std::string name = qv::Upper(VectorName(t));
      if (name.find("FFT") != std::string::npos) return "FOURIER COMPONENTS";
      if (name.find("FRA") != std::string::npos) return "GAINDB FRA";
      return "FOURIER HARMONICS";
    }
    default: return "";
  }
}

// The title of one of several plots, by the quantity it shows.
std::string QuantityTitle(const TraceRecord& t) {
  const int q = TraceQuantityKind(t);
  switch (Data().gCurrentAnalysis) {
    case kAnalysisOther:
    case kAnalysisDcSweep:
    case kAnalysisTransient: {
      const std::string name = VectorName(t);
      if (q < 2) return !name.empty() && (name[0] == 'V' || name[0] == 'v') ? "V" : name;
      if (q == 2) return "I";
      if (q == 3) return "POWER";
      if (q == 4) return "RESISTANCE";
      if (q == kQuantityDigital) return "DIGITAL WFMS";
      // Empty, so that MakeGraphTitle falls back to the trace label.
      return "";
    }
    case kAnalysisAc:
    case kAnalysisFourier:
      // An angle (VA(, IA(, A[) has no phase quantity kind of its own; its
      // unit says what it is.
      if (UnitFromVariableName(VectorName(t)) == "deg") return "PHASE";
      if (q == 3 || q == 13) return "REAL";
      if (q == 4 || q == 14) return "IMAGINARY";
      if (q == 5) return "PHASE";
      if ((q >= 0 && q <= 2) || (q >= 6 && q <= 12) || q == 16) return "MAGNITUDE";
      if (q == 15 || q == 17) return "GROUP DELAY";
      if (q == 18) return "GROUP VELOCITY";
      return "AC RESPONSE";
    case kAnalysisNoise: return "NOISE";
    case kAnalysisDistortion: return "DISTORTION";
    case kAnalysisPoleZero: return "FREQ IMAG";
    default: return "";
  }
}

// Fixed limits on an axis (a logarithmic axis keeps them in decades).
void SetAxisLimits(AxisRecord* axis, const AxisOption& o) {
  axis->limitsSet = 1;
  // A logarithm needs positive limits, so others are stored as they stand. Limits of 1 and 1000 go
  // to LogAxisLimits as 0 and 3; logFlag must therefore be set before this is called.
  if (axis->logFlag && o.minimum > 0 && o.maximum > 0) {
    LogLimits l = LogAxisLimits(false, SafeLog10(o.minimum), SafeLog10(o.maximum));
    axis->low = l.low;
    axis->high = l.high;
    axis->divisions = l.divisions;
    axis->logStart = l.logStart;
    axis->step = l.step;
    return;
  }
  axis->low = o.minimum;
  axis->high = o.maximum;
  axis->step = o.tickStep;
  axis->divisions = o.tickCount;
}

std::string Cut(std::string text, std::size_t n) {
  if (text.size() > n) text.resize(n);
  return text;
}

// The Fourier tables' distortion: one table's in the heading; in a series
// of runs each run's beside its magnitude trace in the legend, where the
// runs are told apart.
void ShowHarmonicDistortion() {
  const ListingInfo& info = Data().gListingInfo;
  if (info.runDistortions.size() < 2) {
    if (!info.harmonicDistortion.empty()) Plots().gGraphInfo.headings[3] = info.harmonicDistortion;
    return;
  }
  for (int i = 0; i < Plots().gTraceCount; ++i) {
    TraceRecord* t = Plots().gTraces[i];
    std::string base;
    if (!t->yVector || SplitAcPartName(t->yVector->name, &base) != kPartMagnitude) continue;
    const char* run = GetVectorRunInfoName(t->yVector);
    if (!run) continue;
    for (const ListingInfo::RunDistortion& d : info.runDistortions) {
      if (d.runName != run) continue;
      const std::string suffix = " " + d.text;
      const std::string label = t->label;
      // A label that already ends in the text is left alone, so a second layout does not add it
      // twice.
      if (label.size() < suffix.size() || label.compare(label.size() - suffix.size(), suffix.size(), suffix) != 0)
        CopyField(t->label, label + suffix);
      break;
    }
  }
}

}  // namespace

// The vector's own analysis kind goes before the current one, and its name before the stored
// quantity kind, which is used only when the name gives 0 or less. The result is 0 or more, so
// AssignKnown can use -1 for an empty plot.
int TraceQuantityKind(const TraceRecord& t) {
  if (!t.yVector) return 0;
  const int kind = t.yVector->analysisKind > 0 ? t.yVector->analysisKind : Data().gCurrentAnalysis;
  int q = VariableQuantityKind(kind, t.yVector->name);
  if (q <= 0 && t.yVector->quantityKind > 0) q = t.yVector->quantityKind;
  return std::max(q, 0);
}

// Works in passes: known plots and joins first, then the marked groups, then the records of each
// plot that got a trace.
int AssignTracesToPlots() {
  for (int& f : Plots().gPlotFirstTrace) f = -1;
  for (PlotRecord& p : Plots().gPlots) p.traceCount = 0;
  int plotKind[kMaxPlots];
  Groups marked;
  int u = AssignKnown(plotKind, &marked);
  bool digital = false;
  for (int i = 0; i < Plots().gTraceCount; ++i)
    if (TraceQuantityKind(*Plots().gTraces[i]) == kQuantityDigital) digital = true;
  // Digital signals need a plot even if the traces already fill the page; then the old assignment
  // is dropped and everything is grouped anew from plot 0.
  if (digital && u + 1 > kMaxPlots) {
    for (int i = 0; i < Plots().gTraceCount; ++i) Plots().gTraces[i]->plotIndex = -1;
    u = AssignKnown(plotKind, &marked);
  }
  for (int i = 0; i < Plots().gTraceCount; ++i) {
    TraceRecord& t = *Plots().gTraces[i];
    if (t.plotIndex >= 0) continue;
    const int g = std::max(GroupPosition(TraceQuantityKind(t), marked), 1);
    // With two plots taken, position 1 gives index 2; a position past the page falls back to plot
    // 0.
    t.plotIndex = u + g > kMaxPlots ? 0 : u + g - 1;
  }
  GraphInfo& info = Plots().gGraphInfo;
  for (int i = 0; i < Plots().gTraceCount; ++i) {
    const TraceRecord& t = *Plots().gTraces[i];
    const int p = std::clamp(t.plotIndex, 0, kMaxPlots - 1);
    PlotRecord& plot = Plots().gPlots[p];
    ++plot.traceCount;
    // The rest is done once per plot, for its first trace, which then sets the plot's kind and
    // unit.
    if (p < info.plotCount && Plots().gPlotFirstTrace[p] >= 0) continue;
    info.plotCount = std::max(info.plotCount, p + 1);
    Plots().gPlotFirstTrace[p] = i;
    Plots().gPlotInUse[p] = true;
    const int q = TraceQuantityKind(t);
    plot.kind = q == kQuantityDigital ? kPlotDigital : kPlotNormal;
    if (plot.leftAxis.unitMode != kUnitUser && plot.leftAxis.unitMode != kUnitNone)
      CopyField(plot.leftAxis.unitName, UnitFromVariableName(t.label));
    // The plots share one X axis, and the first trace of plot 0 names its unit.
    if (p == 0) {
      AxisRecord& x = info.bottomAxis;
      const std::string xName = t.text1 ? std::string(t.text1) : (t.xVector ? std::string(t.xVector->name) : "");
      if (x.unitMode != kUnitUser && x.unitMode != kUnitNone) CopyField(x.unitName, UnitFromVariableName(xName));
    }
  }
  return info.plotCount;
}

// Takes the first text there is: the set-up's label, the data file's, the usual name for the
// analysis, then the trace's own X text or vector name. The usual name is skipped when the set-up
// asks for its own X variable, since TIME or FREQUENCY might not fit it.
std::string XAxisCaption(const TraceRecord& t) {
  std::string caption = Data().gActiveAutoplot.global[0].label;
  if (caption.empty()) caption = Data().gDataFileTexts.xLabel;
  const int kind = Data().gCurrentAnalysis;
  if (caption.empty()) {
    const bool ownX = kind >= 0 && kind < kAnalysisKindSlots && Data().gActiveAutoplot.xRequests[kind].variableName[0];
    if (!ownX) {
      switch (kind) {
        case kAnalysisTransient: caption = "TIME"; break;
        case kAnalysisAc:
        case kAnalysisNoise:
        case kAnalysisDistortion:
        case kAnalysisFourier: caption = "FREQUENCY"; break;
        case kAnalysisPoleZero: caption = "FREQ REAL"; break;
        default: break;
      }
    }
  }
  if (caption.empty()) caption = t.text1 ? std::string(t.text1) : (t.xVector ? std::string(t.xVector->name) : "");
  return caption;
}

void MakeGraphTitle(int plot, int firstTrace) {
  if (plot < 0 || plot >= kMaxPlots) return;
  AxisRecord& left = Plots().gPlots[plot].leftAxis;
  // Entry 0 belongs to the X axis, so plot p finds its label at p + 1. This label replaces a
  // caption that is already there; the made titles below do not.
  const char* label = Data().gActiveAutoplot.global[plot + 1].label;
  if (label[0]) {
    CopyField(left.caption.text, label);
    return;
  }
  if (left.caption.text[0]) return;
  if (firstTrace < 0) {
    for (int i = 0; i < Plots().gTraceCount; ++i)
      if (Plots().gTraces[i]->plotIndex == plot) {
        firstTrace = i;
        break;
      }
  }
  if (firstTrace < 0 || firstTrace >= Plots().gTraceCount) return;
  const TraceRecord& t = *Plots().gTraces[firstTrace];
  std::string title = Plots().gGraphInfo.plotCount == 1 ? SinglePlotTitle(t, plot) : QuantityTitle(t);
  // A plot with a single trace shows that trace's label instead of a general title; pole-zero data
  // keeps its fixed title.
  if (Data().gCurrentAnalysis != kAnalysisPoleZero && (Plots().gPlots[plot].traceCount == 1 || title.empty())) title = t.label;
  CopyField(left.caption.text, title);
}

void MakePlotCaptions() {
  if (Plots().gTraceCount == 0) return;
  AxisRecord& x = Plots().gGraphInfo.bottomAxis;
  if (!x.caption.text[0] && Plots().gPlotFirstTrace[0] >= 0)
    CopyField(x.caption.text, XAxisCaption(*Plots().gTraces[Plots().gPlotFirstTrace[0]]));
  for (int p = 0; p < Plots().gGraphInfo.plotCount && p < kMaxPlots; ++p) MakeGraphTitle(p, Plots().gPlotFirstTrace[p]);
}

void SetAutoplotTraceStyles() {
  for (int i = 0; i < Plots().gTraceCount; ++i) AssignTraceStyle(i, false);
  if (Data().gCurrentAnalysis != kAnalysisFourier) return;
  // Once a label with FRA is met, that trace and those after it get marker 4; traces before it
  // keep the harmonic markers.
  bool fra = false;
  for (int i = 0; i < Plots().gTraceCount; ++i) {
    TraceRecord& t = *Plots().gTraces[i];
    if (!fra && std::strstr(t.label, "FRA")) fra = true;
    if (fra) {
      t.marker = 4;
      continue;
    }
    t.lineType = 0;
    t.marker = IsDecibelQuantity(TraceQuantityKind(t)) ? 11 : 9;
  }
}

void ApplyAutoplotAxisFlags() {
  GraphInfo& g = Plots().gGraphInfo;
  const int kind = Data().gCurrentAnalysis;
  const std::string xCaption = g.bottomAxis.caption.text;
  // The caption must already be made here: X turns logarithmic by itself only when it reads as a
  // frequency, and not for a linear sweep, an FFT or a Smith chart.
  if ((kind == kAnalysisAc || kind == kAnalysisNoise || kind == kAnalysisDistortion) &&
      StartsWithNoCase(xCaption, "FREQ") && !Data().gListingInfo.acLinear && !Plots().gPlotScreen.fftShown &&
      !Plots().gPlotScreen.smithShown)
    g.bottomAxis.logFlag = 1;
  if (kind == kAnalysisFourier && Data().gListingInfo.fraTables && StartsWithNoCase(xCaption, "FREQ") &&
      ContainsNoCase(Plots().gPlots[0].leftAxis.caption.text, "FRA"))
    g.bottomAxis.logFlag = 1;
  const AxisOption* o = Data().gActiveAutoplot.global;
  // The log flag comes before the limits because SetAxisLimits reads it to choose between decades
  // and plain values.
  if (o[0].log == 1) g.bottomAxis.logFlag = 1;
  if (o[0].limitsSet == 1) SetAxisLimits(&g.bottomAxis, o[0]);
  for (int p = 0; p < kMaxPlots; ++p) {
    AxisRecord& y = Plots().gPlots[p].leftAxis;
    if (o[p + 1].log == 1) y.logFlag = 1;
    if (o[p + 1].limitsSet == 1) SetAxisLimits(&y, o[p + 1]);
  }
}

void LayoutPlots() {
  // AssignTracesToPlots only raises the count, so it has to start from 0.
  Plots().gGraphInfo.plotCount = 0;
  if (AssignTracesToPlots() < 1) return;
  MakePlotCaptions();
  SetAutoplotTraceStyles();
  ApplyAutoplotAxisFlags();
  if (Data().gCurrentAnalysis == kAnalysisFourier) ShowHarmonicDistortion();
  if (Data().gCurrentAnalysis == kAnalysisDcSweep && Data().gListingInfo.dcNested != 0)
    Plots().gGraphInfo.plotDirection = Data().gListingInfo.dcNested;  // 1 up, 2 down
}

void MakePlotTitleLine() {
  ResetGraphInfo();
  InitCaptionItems();
  GraphInfo& g = Plots().gGraphInfo;
  const ListingInfo& l = Data().gListingInfo;
  // A single blank counts as no comment, and the file name is shown instead.
  const bool comment = !l.comment.empty() && l.comment != " ";
  std::string third;
  if (comment) {
    third = l.comment;
  } else {
    third = "File: " + Data().gDataFileName;
    // Leaves room for three blanks and the revision: a revision of 12 characters gives a limit of
    // 240, so a line of 239 grows to 254 at most. The test against 252 keeps the unsigned
    // difference from wrapping round.
    const std::size_t limit = 252 > l.revision.size() ? 252 - l.revision.size() : 0;
    if (third.size() >= limit) {
      // Too long a path is shortened to its last part: /a/b/run.out becomes File: ../run.out.
      std::size_t slash = Data().gDataFileName.find_last_of('/');
      third = "File: .." + (slash == std::string::npos ? "/" + Data().gDataFileName : Data().gDataFileName.substr(slash));
      // 253 characters and the two dots make 255.
      if (third.size() > 255) third = Cut(third, 253) + "..";
    }
  }
  // The two text kinds take only the third caption; title, version, date and temperature are
  // listing texts.
  const bool listingTexts = Data().gDataFileKind != kKindText && Data().gDataFileKind != kKindComplexText;
  if (listingTexts) {
    g.captions[0] = l.title;
    g.captions[1] = l.subtitle;
    g.headings[0] = l.versionText;
    g.headings[1] = l.dateText;
    g.headings[2] = l.timeText;
    g.headings[3] = l.temperatureLabel;
    if (!comment && !l.revision.empty()) third += "   " + l.revision;
  }
  g.captions[2] = third;
}

}  // namespace qv::viewer
