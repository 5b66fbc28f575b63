/*
 * Tests how traces are spread over plots and how axes, captions and title lines are filled from
 * autoplot set-up lines and listing texts. The layout tests create vectors and traces, call
 * MakePlotTitleLine and then LayoutPlots, and read the outcome from the shared Plots() state.
 * Set-up lines are parsed and committed before the layout that uses them. The later tests go
 * through LoadAutoplotOrSetup and AutoplotCommand instead, and check what stays on screen when
 * nothing can be plotted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot_fixture.h"
#include "scripted_selection_ui.h"
#include "viewer/data/autoplot.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/data_file_texts.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/analysis_source.h"
#include "viewer/plot/autoplot_layout.h"
#include "viewer/plot/autoplot_plots.h"
#include "viewer/plot/plot_state.h"

namespace qv::viewer {
namespace {

using testing::PlotTest;

class AutoplotLayoutTest : public PlotTest {
 protected:
  DataVector* Add(const std::string& name, int kind, DataVector* x) {
    // Gives 1, 1.5, 2, 2.5, 3: all above zero, so the values also suit a log axis.
    std::vector<double> values = Ramp(5, 0.5, 1.0);
    // The quantity kind is worked out from the name here, whereas the fixture's AddReal passes a
    // plain 0.
    return AddDataVector(values.data(), 5, name.c_str(), kSimulationDataClass, kind,
                         VariableQuantityKind(kind, name), 0, x, -1, -1);
  }
  // Traces of the names in the current analysis, without a plot.
  void Traces(int kind, const std::vector<std::string>& names) {
    Data().gCurrentAnalysis = kind;
    // The X vector is not among the names, so it gets no trace of its own.
    DataVector* x = Add(kind == kAnalysisTransient ? "TIME" : "FREQUENCY", kind, nullptr);
    for (const std::string& n : names) Add(n, kind, x);
    // Traces keep the order of names, so gTraces[i] belongs to names[i] in the checks below. A
    // failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(Load(names, -1), static_cast<int>(names.size()));
  }
  std::vector<int> PlotIndexes() const {
    std::vector<int> out;
    for (int i = 0; i < Plots().gTraceCount; ++i) out.push_back(Plots().gTraces[i]->plotIndex);
    return out;
  }
  std::string Title(int plot) const { return Plots().gPlots[plot].leftAxis.caption.text; }
  // Passes the line both in upper case and as written; captions such as "Output" keep their case.
  // CommitAutoplotSetup has to follow before a layout uses the lines.
  static void Parse(const std::string& line) { ParseAutoplotStatement(qv::Upper(line).c_str(), line.c_str()); }
};

TEST_F(AutoplotLayoutTest, TransientPlotsGoVoltagesCurrentsDigital) {
  Traces(kAnalysisTransient, {"D(CLK)", "I(R1)", "V(OUT)", "V(IN)", "P(R1)"});
  MakePlotTitleLine();
  LayoutPlots();
  // Read by trace: D(CLK) is in plot 2, I(R1) in plot 1, both voltages in plot 0 and P(R1) in plot
  // 3.
  EXPECT_EQ(PlotIndexes(), (std::vector<int>{2, 1, 0, 0, 3}));
  EXPECT_EQ(Plots().gGraphInfo.plotCount, 4);
  EXPECT_EQ(Plots().gPlots[2].kind, kPlotDigital);
  EXPECT_EQ(Plots().gPlots[0].kind, kPlotNormal);
  // Two voltages share this plot, so it takes the quantity instead of one trace's label.
  EXPECT_EQ(Title(0), "V");
  EXPECT_EQ(Title(1), "I(R1)");  // one trace: its label
  EXPECT_EQ(Title(2), "D(CLK)");
  // An index into the trace list: V(OUT) is trace 2 and the first one in plot 0.
  EXPECT_EQ(Plots().gPlotFirstTrace[0], 2);
  EXPECT_EQ(Plots().gPlots[0].traceCount, 2);
  EXPECT_STREQ(Plots().gGraphInfo.bottomAxis.caption.text, "TIME");
  // Each plot's traces take its own styles from the start.
  EXPECT_EQ(Plots().gTraces[2]->colourCode, 16);
  // V(IN) is second in plot 0, hence 17, while I(R1), first in plot 1, is back at 16.
  EXPECT_EQ(Plots().gTraces[3]->colourCode, 17);
  EXPECT_EQ(Plots().gTraces[1]->colourCode, 16);
}

TEST_F(AutoplotLayoutTest, AcPlotsGoMagnitudeDbPhaseCurrents) {
  Traces(kAnalysisAc, {"IM(R1)", "VP(OUT)", "VDB(OUT)", "VM(OUT)", "VDB(IN)"});
  MakePlotTitleLine();
  LayoutPlots();
  // VM(OUT) takes plot 0, the two dB traces share plot 1, VP(OUT) takes plot 2 and IM(R1) plot 3,
  // whatever the loading order.
  EXPECT_EQ(PlotIndexes(), (std::vector<int>{3, 2, 1, 0, 1}));
  EXPECT_EQ(Title(0), "VM(OUT)");
  EXPECT_EQ(Title(1), "MAGNITUDE");
  EXPECT_EQ(Title(2), "VP(OUT)");
  EXPECT_STREQ(Plots().gGraphInfo.bottomAxis.caption.text, "FREQUENCY");
  EXPECT_EQ(Plots().gGraphInfo.bottomAxis.logFlag, 1);  // frequency on a log axis
}

// Angles in degrees are phases whatever quantity kind their name gives:
// VA( and A[ names share a plot captioned PHASE, never MAGNITUDE (deg).
TEST_F(AutoplotLayoutTest, AnglePlotsAreCaptionedPhase) {
  Traces(kAnalysisAc, {"VDB(OUT)", "VA(OUT)", "VA(IN)", "VDB(IN)"});
  MakePlotTitleLine();
  LayoutPlots();
  ASSERT_EQ(Plots().gGraphInfo.plotCount, 2);
  // Looked up, not fixed, as this test is about grouping and captions and not about plot order.
  const int anglePlot = Plots().gTraces[1]->plotIndex;
  EXPECT_EQ(Plots().gTraces[2]->plotIndex, anglePlot);
  EXPECT_EQ(Title(anglePlot), "PHASE");
  EXPECT_EQ(Title(Plots().gTraces[0]->plotIndex), "MAGNITUDE");
}

TEST_F(AutoplotLayoutTest, LinearAcSweepAndOnePlotTitles) {
  // Has to be set before the layout, which otherwise gives an AC analysis a log frequency axis.
  Data().gListingInfo.acLinear = true;
  Traces(kAnalysisAc, {"VDB(OUT)", "VDB(IN)"});
  MakePlotTitleLine();
  LayoutPlots();
  EXPECT_EQ(Plots().gGraphInfo.plotCount, 1);
  // The same kind of dB pair is captioned MAGNITUDE when other plots stand beside it; a lone plot
  // gets this title.
  EXPECT_EQ(Title(0), "AC RESPONSES");
  EXPECT_EQ(Plots().gGraphInfo.bottomAxis.logFlag, 0);
}

TEST_F(AutoplotLayoutTest, GivenPlotsComeFirstAndOthersFollow) {
  Traces(kAnalysisTransient, {"V(A)", "V(B)", "I(R1)"});
  Plots().gTraces[1]->plotIndex = 1;  // asked for plot 2
  MakePlotTitleLine();
  LayoutPlots();
  // V(A) joins plot 2, which holds voltages; the current follows it.
  EXPECT_EQ(PlotIndexes(), (std::vector<int>{1, 1, 2}));
  // Only plots 1 and 2 hold traces, but the empty plot 0 still counts.
  EXPECT_EQ(Plots().gGraphInfo.plotCount, 3);
}

TEST_F(AutoplotLayoutTest, EightPlotsAtMostAndDigitalMakesRoom) {
  std::vector<std::string> names;
  for (int i = 0; i < 9; ++i) names.push_back("V(N" + std::to_string(i) + ")");
  names.push_back("D(CLK)");
  Traces(kAnalysisTransient, names);
  // The ninth voltage wraps to plot 0, so all eight plots are taken, while D(CLK), trace 9, is
  // still without one.
  for (int i = 0; i < 9; ++i) Plots().gTraces[i]->plotIndex = i % 8;
  MakePlotTitleLine();
  LayoutPlots();
  // Eight given plots leave no room for the digital one: every trace is laid
  // out anew by its kind.
  EXPECT_EQ(Plots().gGraphInfo.plotCount, 2);
  // In the new layout the voltages share plot 0 and the digital trace follows in plot 1.
  EXPECT_EQ(Plots().gTraces[9]->plotIndex, 1);
  EXPECT_EQ(Plots().gTraces[0]->plotIndex, 0);
}

TEST_F(AutoplotLayoutTest, SetupLabelsLimitsAndLogAxes) {
  // A line without a plot number sets the shared X axis; one with a number sets that plot, counted
  // from 1, so plot 1 is gPlots[0].
  Parse("#AUTOPLOT TRAN XLABEL=\"Time\" XAXIS=(0,2,0.5)");
  Parse("#AUTOPLOT TRAN 1 YLABEL=\"Output\" YLOG");
  Parse("#AUTOPLOT TRAN 1 V(OUT)");
  CommitAutoplotSetup();
  Traces(kAnalysisTransient, {"V(OUT)", "I(R1)"});
  ApplyAutoplotAxisOptions();
  MakePlotTitleLine();
  LayoutPlots();
  EXPECT_EQ(Title(0), "Output");
  EXPECT_STREQ(Plots().gGraphInfo.bottomAxis.caption.text, "Time");
  EXPECT_EQ(Plots().gGraphInfo.bottomAxis.limitsSet, 1);
  EXPECT_DOUBLE_EQ(Plots().gGraphInfo.bottomAxis.high, 2);
  // The range 0..2 in steps of 0.5 gives 4 divisions.
  EXPECT_EQ(Plots().gGraphInfo.bottomAxis.divisions, 4);
  EXPECT_EQ(Plots().gPlots[0].leftAxis.logFlag, 1);
  // No set-up line names plot 2, so its axis stays linear.
  EXPECT_EQ(Plots().gPlots[1].leftAxis.logFlag, 0);
}

TEST_F(AutoplotLayoutTest, TitleLineFromTheListing) {
  Data().gListingInfo.title = "RC Low-pass Filter";
  Data().gListingInfo.versionText = "XSPICE ngspice-39";
  Data().gListingInfo.revision = "Rev: 3";
  Data().gDataFileName = "/work/rc/rc.out";
  Data().gDataFileKind = kKindListing;
  MakePlotTitleLine();
  EXPECT_EQ(Plots().gGraphInfo.captions[0], "RC Low-pass Filter");
  EXPECT_EQ(Plots().gGraphInfo.captions[2], "File: /work/rc/rc.out   Rev: 3");
  EXPECT_EQ(Plots().gGraphInfo.headings[0], "XSPICE ngspice-39");
  // A comment takes the place of the file; a long path is shortened.
  Data().gListingInfo.comment = "Corner run";
  MakePlotTitleLine();
  EXPECT_EQ(Plots().gGraphInfo.captions[2], "Corner run");
  Data().gListingInfo.comment.clear();
  Data().gDataFileName = "/" + std::string(300, 'd') + "/rc.out";
  MakePlotTitleLine();
  EXPECT_EQ(Plots().gGraphInfo.captions[2], "File: ../rc.out   Rev: 3");
  // Text tables carry no listing texts.
  Data().gDataFileKind = kKindText;
  MakePlotTitleLine();
  EXPECT_EQ(Plots().gGraphInfo.captions[0], "");
  // Only the file kind has changed: the listing info still holds the title and revision, yet
  // neither is shown.
  EXPECT_EQ(Plots().gGraphInfo.captions[2], "File: ../rc.out");
}

TEST_F(AutoplotLayoutTest, AutoplotFillsThePlotsItAsksFor) {
  DataVector* t = Add("TIME", kAnalysisTransient, nullptr);
  Add("V(IN)", kAnalysisTransient, t);
  Add("V(OUT)", kAnalysisTransient, t);
  Add("I(V1)", kAnalysisTransient, t);
  Parse("#AUTOPLOT TRAN  XAXIS=(0,2,0.5)");
  Parse("#AUTOPLOT  TRAN 1 V(OUT) V(IN)  ;response");
  Parse("#AUTOPLOT  TRAN 2 I(V1)");
  // No vector has this name. The line still counts towards the 4 of the commit, but adds no trace,
  // which leaves three.
  Parse("#AUTOPLOT  TRAN 2 V(MISSING)");
  ASSERT_EQ(CommitAutoplotSetup(), 4);
  // Only one analysis is loaded, so it is picked without a scripted dialog.
  ASSERT_EQ(SelectAnalysisSource(kSelectLoading), 1);
  EXPECT_EQ(Data().gCurrentAnalysis, kAnalysisTransient);
  ApplyAutoplotAxisOptions();
  // The result is -1 and not a number of traces, so the traces are counted separately.
  EXPECT_EQ(LoadAutoplotOrSetup(1), -1);
  ASSERT_EQ(Plots().gTraceCount, 3);
  EXPECT_EQ(PlotIndexes(), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(Plots().gGraphInfo.plotCount, 2);
  EXPECT_EQ(Plots().gPlotScreen.plotScreenReady, 1);
  EXPECT_DOUBLE_EQ(Plots().gGraphInfo.bottomAxis.low, 0);
  // The time values run from 1 to 3, so the range 0..2 can only come from the XAXIS line.
  EXPECT_DOUBLE_EQ(Plots().gGraphInfo.bottomAxis.high, 2);
  EXPECT_EQ(Data().gAutoplotSetup.lastAnalysis, kAnalysisTransient);

  // Auto Plot starts over from the set-up.
  AutoplotCommand();
  // Still three and not six: the old traces are replaced, not added to.
  EXPECT_EQ(Plots().gTraceCount, 3);
  EXPECT_EQ(Plots().gGraphInfo.plotCount, 2);

  // With a second analysis Auto Plot asks which; a cancel keeps the plots.
  DataVector* f = Add("FREQUENCY", kAnalysisAc, nullptr);
  Add("V(OUT)", kAnalysisAc, f);
  Parse("#AUTOPLOT  AC 1 V(OUT)");
  // Installed only now, since the command above had a single analysis and nothing to ask.
  testing::ScriptedSelectionUi selection;
  selection.onAnalysis = [](AnalysisSourceChoice&) { return false; };
  AutoplotCommand();
  EXPECT_EQ(selection.analysisChoices.size(), 1u);
  EXPECT_EQ(Plots().gTraceCount, 3);
  EXPECT_EQ(Plots().gGraphInfo.plotCount, 2);
  EXPECT_EQ(Plots().gPlotScreen.plotScreenReady, 1);
}

TEST_F(AutoplotLayoutTest, WithoutSetupTheListingTablesArePlotted) {
  Data().gCurrentAnalysis = kAnalysisTransient;
  Data().gCurrentDataClass = kSimulationDataClass;
  DataVector* t = Add("TIME", kAnalysisTransient, nullptr);
  Add("V(OUT)", kAnalysisTransient, t);
  // Binary data alone gives nothing to autoplot.
  EXPECT_EQ(LoadAutoplotData(), 0);
  EXPECT_EQ(boxes_->LastText(), "No auto plot data available - use Probe option");
  std::vector<double> v = Ramp(5);
  DataVector* tx = AddDataVector(v.data(), 5, "TIME", kListingDataClass, kAnalysisTransient, 0, 0, nullptr, -1, -1);
  AddDataVector(v.data(), 5, "V(2)", kListingDataClass, kAnalysisTransient, 1, 0, tx, -1, -1);
  // The tables are in the listing class, so that class has to be current before loading.
  Data().gCurrentDataClass = kListingDataClass;
  // No set-up line was parsed in this test, so the trace has to come from the listing table.
  EXPECT_EQ(LoadAutoplotOrSetup(0), -1);
  ASSERT_EQ(Plots().gTraceCount, 1);
  EXPECT_STREQ(Plots().gTraces[0]->label, "V(2)");
  EXPECT_EQ(Title(0), "V(2)");
}

// Auto Plot (F2) on a raw file's data that no autoplot set-up asks for and
// no listing table holds: the probe's plots stay and a box says why nothing
// else came.
TEST_F(AutoplotLayoutTest, AutoplotWithoutSetupSaysSoAndKeepsThePlots) {
  Data().gCurrentAnalysis = kAnalysisTransient;
  Data().gCurrentDataClass = kSimulationDataClass;
  DataVector* t = Add("TIME", kAnalysisTransient, nullptr);
  Add("V(OUT)", kAnalysisTransient, t);
  ASSERT_EQ(Load({"V(OUT)"}), 1);
  // Styles the trace and sets up the plot by hand, so that there is a finished plot for the
  // command to keep.
  AssignTraceStyle(0, false);
  ASSERT_EQ(PlotSetup(), 1);
  // Has no script, but would record a question; the empty list below shows that none was asked.
  testing::ScriptedSelectionUi selection;
  AutoplotCommand();
  EXPECT_TRUE(selection.analysisChoices.empty());
  ASSERT_EQ(boxes_->Shown().size(), 1u);
  EXPECT_EQ(boxes_->LastText(), "No auto plot data available - use Probe option");
  EXPECT_EQ(Plots().gTraceCount, 1);
  EXPECT_EQ(Plots().gPlotScreen.plotScreenReady, 1);
}

}  // namespace
}  // namespace qv::viewer
