#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plot_fixture.h"
#include "viewer/data/data_store.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {
namespace {

using testing::PlotTest;

TEST_F(PlotTest, OneRequestMakesATracePerRun) {
  Data().gCurrentAnalysis = kAnalysisTransient;
  for (int run = 0; run < 3; ++run) {
    DataVector* time = AddReal("TIME", Ramp(5));
    AddReal("V(OUT)", Ramp(5, run + 1.0), time);
  }
  EXPECT_EQ(Load({"v(out)"}), 3);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)", "V(OUT)@2", "V(OUT)@3"}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Plots().gTraces[i]->plotIndex, 0);
    EXPECT_STREQ(Plots().gTraces[i]->xVector->name, "TIME");
    EXPECT_EQ(Plots().gTraces[i]->yVector->run, i + 1);
  }
  // A named run makes one trace.
  ClearTraceList();
  EXPECT_EQ(Load({"V(OUT)"}, 1, 2), 1);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)@2"}));
  EXPECT_EQ(Plots().gTraces[0]->plotIndex, 1);
}

TEST_F(PlotTest, AcPartsAreDerivedFromTheComplexVectorOfEachRun) {
  Data().gCurrentAnalysis = kAnalysisAc;
  for (int run = 0; run < 2; ++run) {
    DataVector* f = AddReal("FREQUENCY", {1, 10, 100}, nullptr, kAnalysisAc);
    AddComplex("V(OUT)", {1, 0, 0, 1, -0.1 * (run + 1), 0}, f);
  }
  EXPECT_EQ(Load({"VDB(OUT)", "VP(OUT)"}), 4);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"VDB(OUT)", "VDB(OUT)@2", "VP(OUT)", "VP(OUT)@2"}));
  std::vector<double> db;
  ASSERT_EQ(ReadDataVector(Plots().gTraces[1]->yVector, &db), 3);
  EXPECT_NEAR(db[0], 0, 1e-12);
  EXPECT_NEAR(db[2], 20 * std::log10(0.2), 1e-9);
  std::vector<double> phase;
  ReadDataVector(Plots().gTraces[2]->yVector, &phase);
  EXPECT_NEAR(phase[1], 90, 1e-9);
  EXPECT_FALSE(Plots().gTraces[0]->yVector->complexFlag);
  // Asking again takes the derived vectors instead of deriving new ones.
  const int vectors = Data().gDataClasses[0].vectorCount;
  ClearTraceList();
  EXPECT_EQ(Load({"VDB(OUT)"}), 2);
  EXPECT_EQ(Data().gDataClasses[0].vectorCount, vectors);
}

TEST_F(PlotTest, NodePairBecomesADifferenceEvaluatedPerRun) {
  Data().gCurrentAnalysis = kAnalysisTransient;
  for (int run = 0; run < 2; ++run) {
    DataVector* time = AddReal("TIME", Ramp(4));
    AddReal("V(A)", {5, 5, 5, 5}, time);
    AddReal("V(B)", Ramp(4, run + 1.0), time);
  }
  EXPECT_EQ(Load({"V(A,B)"}), 2);
  ASSERT_EQ(Plots().gTraceCount, 2);
  std::vector<double> v;
  ASSERT_EQ(ReadDataVector(Plots().gTraces[1]->yVector, &v), 4);
  EXPECT_DOUBLE_EQ(v[3], 5 - 6);
  EXPECT_STREQ(Plots().gTraces[0]->yVector->name, "V(A,B)");
}

TEST_F(PlotTest, NoiseNamesFindTheirMagnitudeVectors) {
  Data().gCurrentAnalysis = kAnalysisNoise;
  DataVector* f = AddReal("FREQUENCY", {1, 10}, nullptr, kAnalysisNoise);
  AddReal("VM(ONOISE)", {1e-9, 2e-9}, f, kAnalysisNoise);
  EXPECT_EQ(Load({"V(ONOISE)"}), 1);
  EXPECT_STREQ(Plots().gTraces[0]->yVector->name, "VM(ONOISE)");
}

// ngspice's noise densities: every name a set-up writes or a user types for
// the output or input noise finds its spectrum, to plot and to check; a name
// of its own that is there is taken first.
TEST_F(PlotTest, NoiseNamesFindNgspiceSpectra) {
  Data().gCurrentAnalysis = kAnalysisNoise;
  DataVector* f = AddReal("FREQUENCY", {1, 10}, nullptr, kAnalysisNoise);
  AddReal("V(ONOISE_SPECTRUM)", {1e-9, 2e-9}, f, kAnalysisNoise);
  AddReal("V(INOISE_SPECTRUM)", {3e-9, 4e-9}, f, kAnalysisNoise);
  const struct {
    const char* typed;
    const char* found;
  } cases[] = {
      {"ONOISE", "V(ONOISE_SPECTRUM)"}, {"onoise", "V(ONOISE_SPECTRUM)"},    {"V(ONOISE)", "V(ONOISE_SPECTRUM)"},
      {"VM(ONOISE)", "V(ONOISE_SPECTRUM)"}, {"INOISE", "V(INOISE_SPECTRUM)"}, {"V(INOISE)", "V(INOISE_SPECTRUM)"},
      {"I(INOISE)", "V(INOISE_SPECTRUM)"}, {"V(ONOISE_SPECTRUM)", "V(ONOISE_SPECTRUM)"},
  };
  for (const auto& c : cases) {
    FreeAllTraces();
    PlotVariableRequest r;
    InitPlotVariableRequest(&r);
    std::snprintf(r.variableName, sizeof r.variableName, "%s", c.typed);
    EXPECT_EQ(CheckPlotVariables(&r, 1, 0), 1) << c.typed;
    ASSERT_EQ(Load({c.typed}), 1) << c.typed;
    EXPECT_STREQ(Plots().gTraces[0]->yVector->name, c.found) << c.typed;
  }
  // Other names are not taken for a spectrum.
  FreeAllTraces();
  EXPECT_EQ(Load({"ONOISE_TOTAL"}), 0);
  AddReal("ONOISE", {5e-9, 6e-9}, f, kAnalysisNoise);
  ASSERT_EQ(Load({"ONOISE"}), 1);
  EXPECT_STREQ(Plots().gTraces[0]->yVector->name, "ONOISE");
}

TEST_F(PlotTest, CheckPlotVariablesMakesNoTrace) {
  Data().gCurrentAnalysis = kAnalysisTransient;
  DataVector* time = AddReal("TIME", Ramp(4));
  AddReal("V(A)", Ramp(4), time);
  PlotVariableRequest r;
  InitPlotVariableRequest(&r);
  std::snprintf(r.variableName, sizeof r.variableName, "V(A)");
  EXPECT_EQ(CheckPlotVariables(&r, 1, 0), 1);
  std::snprintf(r.variableName, sizeof r.variableName, "V(NOPE)");
  EXPECT_EQ(CheckPlotVariables(&r, 1, 0), 0);
  EXPECT_EQ(Plots().gTraceCount, 0);
}

TEST_F(PlotTest, TraceListGrowsInHundreds) {
  EXPECT_EQ(GrowTraceList(250), 1);
  EXPECT_EQ(Plots().gTraceCapacity, 300);
  EXPECT_EQ(GrowTraceList(300), 1);
  EXPECT_EQ(Plots().gTraceCapacity, 400);
  EXPECT_EQ(GrowTraceList(100001), 0);
  EXPECT_EQ(boxes_->LastText(), "Number of selected variables exceed limit of 100000");
}

TEST_F(PlotTest, LogAxesDropPointsTheyCannotShow) {
  Data().gCurrentAnalysis = kAnalysisAc;
  DataVector* f = AddReal("FREQUENCY", {0, 10, 100, 1000}, nullptr, kAnalysisAc);
  AddReal("NEG", {-1, -10, -100, -1000}, f, kAnalysisAc);
  ASSERT_EQ(Load({"NEG"}), 1);
  // A log X axis over a sweep from 0 drops the first point.
  ASSERT_EQ(LoadTraceData(0, 1, 0, true), 1);
  EXPECT_EQ(Plots().gTraceCache.count, 3);
  EXPECT_DOUBLE_EQ(Plots().gTraceCache.x[0], 1);
  // All-negative data on a plain log Y axis shows nothing...
  EXPECT_EQ(LoadTraceData(0, 0, 1, true), 0);
  EXPECT_EQ(boxes_->LastText(), "Data out of range, cannot display on log scale");
  // ...and its magnitudes on a magnitude axis.
  ASSERT_EQ(LoadTraceData(0, 0, -1, true), 1);
  EXPECT_EQ(Plots().gTraceCache.count, 4);
  EXPECT_DOUBLE_EQ(Plots().gTraceCache.y[3], 3);
}

TEST_F(PlotTest, PoleZeroTracesAreMarkersWithoutLines) {
  Data().gCurrentAnalysis = kAnalysisPoleZero;
  AddReal("ZEROS", {1, 2}, nullptr, kAnalysisPoleZero);
  AddReal("POLES", {3, 4}, nullptr, kAnalysisPoleZero);
  ASSERT_EQ(Load({"ZEROS", "POLES"}), 2);
  AssignTraceStyle(0, false);
  AssignTraceStyle(1, false);
  EXPECT_EQ(Plots().gTraces[0]->lineType, 0);
  EXPECT_EQ(Plots().gTraces[0]->marker, 1);
  EXPECT_EQ(Plots().gTraces[1]->marker, 4);
}

TEST_F(PlotTest, XVariableRequestReplacesTheTracesX) {
  Data().gCurrentAnalysis = kAnalysisTransient;
  DataVector* time = AddReal("TIME", Ramp(4));
  AddReal("V(IN)", Ramp(4, 2.0), time);
  AddReal("V(OUT)", Ramp(4, 3.0), time);
  InitPlotVariableRequest(&Plots().gXVariableRequest);
  std::snprintf(Plots().gXVariableRequest.variableName, sizeof Plots().gXVariableRequest.variableName, "V(IN)");
  ASSERT_EQ(Load({"V(OUT)"}), 1);
  EXPECT_STREQ(Plots().gTraces[0]->xVector->name, "V(IN)");
  ApplyXVariable(time);
  EXPECT_STREQ(Plots().gTraces[0]->xVector->name, "TIME");
  EXPECT_STREQ(Plots().gGraphInfo.bottomAxis.caption.text, "TIME");
  InitPlotVariableRequest(&Plots().gXVariableRequest);
}

// A trace whose values the store holds in memory is drawn from that memory,
// not from a copy made for every redraw; thinning and mapping for log axes
// work on memory of the cache's own and leave the store's values as they
// were.
TEST_F(PlotTest, TraceDataShowsTheStoresMemoryAndLogAxesLeaveItAlone) {
  Data().gCurrentAnalysis = kAnalysisAc;
  DataVector* f = AddReal("FREQUENCY", {0, 10, 100, 1000}, nullptr, kAnalysisAc);
  DataVector* v = AddReal("V(OUT)", {-1, 2, 0, 4}, f, kAnalysisAc);
  ASSERT_EQ(Load({"V(OUT)"}), 1);
  const double* heldX = ScratchMemoryAt(f->dataClass, f->scratchPosition, 4);
  const double* heldY = ScratchMemoryAt(v->dataClass, v->scratchPosition, 4);
  ASSERT_NE(heldX, nullptr);
  ASSERT_NE(heldY, nullptr);
  ASSERT_EQ(LoadTraceData(0, 0, 0, true), 1);
  EXPECT_EQ(Plots().gTraceCache.x.data(), heldX);
  EXPECT_EQ(Plots().gTraceCache.y.data(), heldY);
  EXPECT_EQ(Plots().gTraceCache.count, 4);
  // Log X and log Y: the first point (X 0), the negative and the zero go.
  ASSERT_EQ(LoadTraceData(0, 1, 1, true), 1);
  ASSERT_EQ(Plots().gTraceCache.count, 2);
  EXPECT_DOUBLE_EQ(Plots().gTraceCache.x[0], 1);
  EXPECT_DOUBLE_EQ(Plots().gTraceCache.y[1], std::log10(4.0));
  EXPECT_EQ(std::vector<double>(heldX, heldX + 4), (std::vector<double>{0, 10, 100, 1000}));
  EXPECT_EQ(std::vector<double>(heldY, heldY + 4), (std::vector<double>{-1, 2, 0, 4}));
  // Back to plain axes: the store's memory again.
  ASSERT_EQ(LoadTraceData(0, 0, 0, true), 1);
  EXPECT_EQ(Plots().gTraceCache.y.data(), heldY);
  EXPECT_EQ(Plots().gTraceCache.count, 4);
}

}  // namespace
}  // namespace qv::viewer
