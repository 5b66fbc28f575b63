/*
 * Checks how the viewer gets from stored data vectors to traces: which analysis and data class are
 * current, which variables pass the filters, how they are listed, and what the selection dialogs
 * load. A test puts vectors in the store, then calls the selection code, and scripted handlers
 * answer its dialogs. The current analysis and data class and the variable filters are shared
 * state, so tests that build lists set them first and reset the filters before counting or
 * narrowing. Counting comes before building a list, since the builder is given the count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot_fixture.h"
#include "scripted_selection_ui.h"
#include "viewer/data/autoplot.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/analysis_source.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/variable_lists.h"
#include "viewer/plot/variable_selection.h"
#include "viewer/shell/viewer_config.h"

namespace qv::viewer {
namespace {

using testing::PlotTest;
using testing::ScriptedSelectionUi;
using testing::SelectEntries;

// Adds to the plot fixture a short way to store vectors and a scripted user for the dialogs.
class SelectionTest : public PlotTest {
 protected:
  // Stores a real vector under the given name. Adding a name again for the same analysis and class
  // makes its next run, which is how the tests below get several runs. With no X vector given, the
  // vector stands as an X itself, like TIME.
  DataVector* Add(const std::string& name, int kind, int dataClass = kSimulationDataClass, DataVector* x = nullptr,
                  int points = 4) {
    // The ramp starts at 1, so four points hold 1, 2, 3, 4.
    std::vector<double> values = Ramp(points, 1.0, 1.0);
    return AddDataVector(values.data(), points, name.c_str(), dataClass, kind, VariableQuantityKind(kind, name), 0,
                         x, -1, -1);
  }
  std::vector<std::string> Texts(const std::vector<VariableEntry>& list) {
    std::vector<std::string> out;
    for (const VariableEntry& e : list) out.push_back(e.text);
    return out;
  }
  // Plays the user. It also records the titles and choices it is shown, so a test can prove that a
  // dialog opened or stayed away; a handler set to null acts as Cancel.
  ScriptedSelectionUi ui_;
};

TEST_F(SelectionTest, SubcircuitNamesAndTypeFilters) {
  DataVector* x = Add("FREQUENCY", kAnalysisAc);
  struct Case {
    const char* name;
    // An X name counts only as one part of a dotted path, before or after the dot. A plain X2 or
    // X3 in the brackets is not enough.
    bool subcircuit;
  } cases[] = {{"V(X1.N3)", true}, {"V(N1.X2)", true}, {"V(OUT)", false}, {"I(X2)", false}, {"V(X3)", false}};
  for (const Case& c : cases) EXPECT_EQ(IsSubcircuitVariable(Add(c.name, kAnalysisAc, 0, x)), c.subcircuit) << c.name;

  Data().gCurrentAnalysis = kAnalysisAc;
  Data().gCurrentDataClass = kSimulationDataClass;
  DataVector* vdb = Add("VDB(OUT)", kAnalysisAc, 0, x);
  DataVector* vp = Add("VP(OUT)", kAnalysisAc, 0, x);
  DataVector* im = Add("IM(R1)", kAnalysisAc, 0, x);
  EXPECT_TRUE(VariableTypeFilter(vdb, kTypeVoltage));
  EXPECT_TRUE(VariableTypeFilter(vp, kTypeVoltage));
  EXPECT_FALSE(VariableTypeFilter(im, kTypeVoltage));
  EXPECT_TRUE(VariableTypeFilter(im, kTypeCurrent));
  EXPECT_FALSE(VariableTypeFilter(vdb, kTypeDigital));

  Data().gCurrentAnalysis = kAnalysisTransient;
  DataVector* clock = Add("D(CLK)", kAnalysisTransient);
  DataVector* power = Add("P(R1)", kAnalysisTransient);
  EXPECT_TRUE(VariableTypeFilter(clock, kTypeDigital));
  EXPECT_TRUE(VariableTypeFilter(power, kTypeOther));
  // A digital variable has a type of its own and so does not fall under the other types as well.
  EXPECT_FALSE(VariableTypeFilter(clock, kTypeOther));
}

// A width of 64 leaves 63 characters of text. When a name is too long, the name is cut and the run
// suffix stays whole, so that entries of different runs can still be told apart.
TEST_F(SelectionTest, EntryTextsShowRunsAndCutLongNames) {
  const std::string longName(63, 'N');
  DataVector* first = Add(longName, kAnalysisTransient);
  for (int run = 2; run <= 12; ++run) Add(longName, kAnalysisTransient);
  DataVector* twelfth = Data().gDataClasses[0].last;
  ASSERT_EQ(twelfth->run, 12);
  EXPECT_EQ(FormatVariableEntry(first, false, 64), longName);
  // The leading column takes one character: 1 + 60 + 2 dots = 63, so a name that just fitted
  // without it is now cut.
  EXPECT_EQ(FormatVariableEntry(first, true, 64), " " + longName.substr(0, 60) + "..");
  const std::string entry = FormatVariableEntry(twelfth, false, 64);
  // 58 characters, two dots and the three of @12 make 63 again; with the leading column the name
  // gives up one more.
  EXPECT_EQ(entry, longName.substr(0, 58) + "..@12");
  EXPECT_EQ(FormatVariableEntry(twelfth, true, 64), " " + longName.substr(0, 57) + "..@12");
  DataVector* v = Add("V(OUT)", kAnalysisTransient);
  Add("V(OUT)", kAnalysisTransient);
  // The first run carries no suffix, even when a second run of the name exists.
  EXPECT_EQ(FormatVariableEntry(v, true, 64), " V(OUT)");
  EXPECT_EQ(FormatVariableEntry(Data().gDataClasses[0].last, false, 64), "V(OUT)@2");
}

TEST_F(SelectionTest, ListsAreFilteredSortedAndNarrowed) {
  Data().gCurrentAnalysis = kAnalysisTransient;
  Data().gCurrentDataClass = kSimulationDataClass;
  DataVector* t = Add("TIME", kAnalysisTransient);
  for (const char* name : {"V(OUT)", "I(R1)", "V(X1.A)", "V(IN)"}) Add(name, kAnalysisTransient, 0, t);
  // A vector of another analysis, which must not appear in the transient lists: the count below is
  // 5, not 6.
  Add("V(DC)", kAnalysisDcSweep);
  Plots().gVariableFilters = VariableFilters{};
  EXPECT_EQ(CountSelectableVariables(), 5);
  EXPECT_TRUE(Plots().gVariableFilters.subcircuits);
  EXPECT_EQ(Texts(BuildSelectionList(5)),
            (std::vector<std::string>{" I(R1)", " TIME", " V(IN)", " V(OUT)", " V(X1.A)"}));
  Plots().gVariableFilters.circuit = kCircuitTopLevel;
  Plots().gVariableFilters.type = kTypeVoltage;
  // The type filter removes TIME and I(R1), the circuit filter V(X1.A).
  EXPECT_EQ(Texts(BuildSelectionList(CountSelectableVariables())),
            (std::vector<std::string>{" V(IN)", " V(OUT)"}));

  // 101 variables with subcircuit ones: the X variable list opens on the top
  // level.
  for (int i = 0; i < 100; ++i) Add("V(X2.N" + std::to_string(i) + ")", kAnalysisTransient, 0, t);
  Plots().gVariableFilters = VariableFilters{};
  // Of 105 transient vectors, 101 belong to subcircuits. The top level leaves four, so narrowing
  // stops there and the type stays open.
  EXPECT_LE(NarrowVariableFilters(kOneVariableLimit), 100);
  EXPECT_EQ(Plots().gVariableFilters.circuit, kCircuitTopLevel);
  EXPECT_EQ(Plots().gVariableFilters.type, kTypeAny);

  ui_.onOneVariable = [](OneVariableDialog& d) {
    EXPECT_EQ(d.circuit, kCircuitTopLevel);
    EXPECT_TRUE(d.circuitEnabled);
    EXPECT_FALSE(d.caseEnabled);
    d.circuit = kCircuitSubcircuits;
    // Applies the changed circuit to the list. The index chosen afterwards refers to this new
    // list, where V(X1.A) sorts ahead of the hundred V(X2...) names.
    d.FilterChanged();
    EXPECT_EQ(d.list.size(), 101u);
    d.selected = 0;
    return true;
  };
  DataVector* chosen = SelectOneVariable("X Variable");
  ASSERT_NE(chosen, nullptr);
  EXPECT_STREQ(chosen->name, "V(X1.A)");
}

TEST_F(SelectionTest, ManyRunsOpenOnTheFirstRun) {
  Data().gCurrentAnalysis = kAnalysisTransient;
  Data().gCurrentDataClass = kSimulationDataClass;
  for (int run = 0; run < 3; ++run) {
    DataVector* t = Add("TIME", kAnalysisTransient, 0, nullptr, 2);
    for (int i = 0; i < 40; ++i) Add("V(N" + std::to_string(i) + ")", kAnalysisTransient, 0, t, 2);
  }
  Plots().gVariableFilters = VariableFilters{};
  // Three runs of 41 vectors make 123, above the limit of 100; run 1 alone leaves 41. The highest
  // run is then that of the narrowed list, not of the store.
  EXPECT_EQ(NarrowVariableFilters(100), 41);
  EXPECT_EQ(Plots().gVariableFilters.runCase, 1);
  EXPECT_EQ(Plots().gVariableFilters.highestRun, 1);
}

// The result is 1 when a source was chosen, 0 when the user cancelled and -1 when there is no
// data. The steps build on each other: vectors added early are still in the store for the later
// ones.
TEST_F(SelectionTest, AnalysisSourceWithAndWithoutTheDialog) {
  EXPECT_EQ(SelectAnalysisSource(kSelectInteractive), -1);
  EXPECT_EQ(boxes_->LastText(), "No data available");

  DataVector* t = Add("TIME", kAnalysisTransient);
  Add("V(OUT)", kAnalysisTransient, 0, t);
  // Transient data alone is chosen at once, in every mode.
  for (int mode : {kSelectInteractive, kSelectLoading}) {
    // Cleared in each round, so that the analysis found afterwards was chosen by this call and not
    // left from the last one.
    Data().gCurrentAnalysis = -1;
    EXPECT_EQ(SelectAnalysisSource(mode), 1);
    EXPECT_EQ(Data().gCurrentAnalysis, kAnalysisTransient);
    EXPECT_EQ(Data().gCurrentDataClass, kSimulationDataClass);
  }
  EXPECT_TRUE(ui_.analysisChoices.empty());

  // AC data in both classes: the dialog preselects AC from the binary data.
  DataVector* f0 = Add("FREQUENCY", kAnalysisAc);
  Add("VM(OUT)", kAnalysisAc, 0, f0);
  DataVector* f1 = Add("FREQUENCY", kAnalysisAc, kListingDataClass);
  Add("VM(OUT)", kAnalysisAc, kListingDataClass, f1);
  Data().gCurrentAnalysis = -1;
  ui_.onAnalysis = [](AnalysisSourceChoice& c) {
    c.dataClass = kListingDataClass;
    return true;
  };
  EXPECT_EQ(SelectAnalysisSource(kSelectInteractive), 1);
  ASSERT_EQ(ui_.analysisChoices.size(), 1u);
  const AnalysisSourceChoice& shown = ui_.analysisChoices[0];
  EXPECT_EQ(shown.title, "Select Analysis/Data Source");
  EXPECT_EQ(shown.kind, kAnalysisAc);
  // The recorded choice is the one the dialog opened with; the handler's change to the listing
  // class shows only in the current data class below.
  EXPECT_EQ(shown.dataClass, kSimulationDataClass);
  EXPECT_TRUE(shown.kindEnabled[kAnalysisTransient]);
  EXPECT_TRUE(shown.inClass1[kAnalysisAc]);
  EXPECT_EQ(Data().gCurrentAnalysis, kAnalysisAc);
  EXPECT_EQ(Data().gCurrentDataClass, kListingDataClass);

  // Cancel keeps nothing chosen but makes the preselection current when
  // there was none.
  ui_.onAnalysis = nullptr;
  Data().gCurrentAnalysis = -1;
  EXPECT_EQ(SelectAnalysisSource(kSelectInteractive), 0);
  EXPECT_EQ(Data().gCurrentAnalysis, kAnalysisAc);

  // Loading a file whose set-up asks for transient plots chooses them.
  FreeAutoplotSetup();
  ParseAutoplotStatement("#AUTOPLOT TRAN V(OUT)", "#AUTOPLOT TRAN V(OUT)");
  CommitAutoplotSetup();
  // AC and transient data are both present here, which would otherwise call for the dialog. An
  // unchanged count proves that the set-up decided alone.
  const std::size_t dialogs = ui_.analysisChoices.size();
  EXPECT_EQ(SelectAnalysisSource(kSelectLoading), 1);
  EXPECT_EQ(Data().gCurrentAnalysis, kAnalysisTransient);
  EXPECT_EQ(ui_.analysisChoices.size(), dialogs);
}

// Follows picks from the dialog to traces. Target 0 gives plot index -1 and target 2 gives plot
// index 1, so a numbered target is one above its plot index. Each target keeps its own picked
// list.
TEST_F(SelectionTest, PlotVariablesDialogAddsClearsAndLoads) {
  Data().gCurrentAnalysis = kAnalysisTransient;
  Data().gCurrentDataClass = kSimulationDataClass;
  DataVector* t1 = Add("TIME", kAnalysisTransient);
  Add("V(A)", kAnalysisTransient, 0, t1);
  Add("V(B)", kAnalysisTransient, 0, t1);
  DataVector* t2 = Add("TIME", kAnalysisTransient);
  Add("V(A)", kAnalysisTransient, 0, t2);
  Add("V(B)", kAnalysisTransient, 0, t2);

  ui_.onPlotVariables = [this](PlotVariablesDialog& d) {
    EXPECT_EQ(d.circuit, kCircuitTopLevel);
    EXPECT_TRUE(d.AllCasesEnabled());
    EXPECT_EQ(d.CaseTexts(), (std::vector<std::string>{"All", "Run# 1", "Run# 2"}));
    EXPECT_EQ(d.Add(false, false), 0);
    EXPECT_EQ(boxes_->LastText(), "Nothing to add");
    SelectEntries(d, {"V(A)"});
    EXPECT_TRUE(d.ClearEnabled());
    // Adds one entry, shown as V(A)* in the picked list, which becomes one trace per run only when
    // the traces are loaded.
    EXPECT_EQ(d.Add(true, false), 1);  // all cases
    d.SetTarget(2);
    SelectEntries(d, {"V(B)"});
    EXPECT_EQ(d.Add(false, false), 1);
    d.expression = "{V(A)-V(B)}";
    EXPECT_EQ(d.Add(false, false), 1);
    EXPECT_EQ(d.SelectedTexts(), (std::vector<std::string>{"V(B)", "{V(A)-V(B)}"}));
    // The list marks what is picked anywhere.
    bool marked = false;
    for (const std::string& s : d.ListTexts())
      if (s == "+V(A)") marked = true;
    // Target 2 is current here while V(A) was picked for target 0, so the plus sign covers the
    // picks of other targets too.
    EXPECT_TRUE(marked);
    // Clear with a selection in the picked list removes just that.
    d.targetSelected = {true, false};
    d.Clear();
    EXPECT_EQ(d.SelectedTexts(), (std::vector<std::string>{"{V(A)-V(B)}"}));
    d.SetTarget(0);
    EXPECT_EQ(d.SelectedTexts(), (std::vector<std::string>{"V(A)*"}));
    return true;
  };
  // V(A) for all cases gives two traces and the expression one. V(B) was cleared before OK and
  // gives none.
  EXPECT_EQ(SelectPlotVariables("SELECT PROBE PLOT VARIABLES", 0), 3);
  EXPECT_EQ(ui_.plotVariableTitles, (std::vector<std::string>{"SELECT PROBE PLOT VARIABLES"}));
  ASSERT_EQ(Plots().gTraceCount, 3);
  EXPECT_STREQ(Plots().gTraces[0]->label, "V(A)");
  EXPECT_EQ(Plots().gTraces[0]->plotIndex, -1);
  EXPECT_STREQ(Plots().gTraces[1]->label, "V(A)@2");
  // The second run's trace is drawn over that run's own TIME, not the first one's.
  EXPECT_EQ(Plots().gTraces[1]->xVector, t2);
  EXPECT_EQ(Plots().gTraces[2]->plotIndex, 1);
  EXPECT_NE(std::string(Plots().gTraces[2]->label).find("V(A)-V(B)"), std::string::npos);
  // The history keeps the expression without its braces.
  EXPECT_EQ(ExpressionHistory(), (std::vector<std::string>{"V(A)-V(B)"}));
  // Cancel loads nothing.
  ui_.onPlotVariables = [](PlotVariablesDialog& d) {
    SelectEntries(d, {"V(B)"});
    return false;
  };
  EXPECT_EQ(SelectPlotVariables("ADD", 0), 0);
  EXPECT_EQ(Plots().gTraceCount, 3);
}

TEST_F(SelectionTest, ComplexVariablesAskForTheirParts) {
  Data().gCurrentAnalysis = kAnalysisAc;
  Data().gCurrentDataClass = kSimulationDataClass;
  std::vector<double> f = {1, 10, 100};
  DataVector* x = AddDataVector(f.data(), 3, "FREQUENCY", 0, kAnalysisAc, 0, 0, nullptr, -1, -1);
  // Real and imaginary parts alternate, so six numbers make three points: 1, j and -0.1.
  std::vector<double> pairs = {1, 0, 0, 1, -0.1, 0};
  AddDataVector(pairs.data(), 3, "V(OUT)", 0, kAnalysisAc, 1, 1, x, -1, -1);
  ui_.onComplexOptions = [](int* flags) {
    // Sets all ten flags, so nothing depends on what the dialog was opened with. Two parts are on,
    // hence two traces from one variable.
    for (int i = 0; i < 10; ++i) flags[i] = i == kPartDb || i == kPartPhase;
    return true;
  };
  ui_.onPlotVariables = [](PlotVariablesDialog& d) {
    SelectEntries(d, {"V(OUT)"});
    return true;  // OK adds what is selected
  };
  EXPECT_EQ(SelectPlotVariables("PROBE", 0), 2);
  EXPECT_EQ(ui_.complexTitles, (std::vector<std::string>{"Complex Variable V(OUT) Plot Options"}));
  ASSERT_EQ(Plots().gTraceCount, 2);
  EXPECT_STREQ(Plots().gTraces[0]->label, "VDB(OUT)");
  EXPECT_STREQ(Plots().gTraces[1]->label, "VP(OUT)");
  // The part vectors are made once.
  DataVector* vdb = Plots().gTraces[0]->yVector;
  EXPECT_EQ(ComplexPartVector(FindDataVector("V(OUT)", 0, kAnalysisAc, -1, 1, 1), kPartDb), vdb);
  // Cancelling the parts adds nothing.
  ui_.onComplexOptions = nullptr;
  // The variable dialog still answers OK with V(OUT) selected; cancelling the parts alone is
  // enough to load nothing.
  EXPECT_EQ(SelectPlotVariables("PROBE", 0), 0);
}

}  // namespace
}  // namespace qv::viewer
