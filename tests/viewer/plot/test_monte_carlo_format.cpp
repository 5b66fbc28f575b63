// Monte Carlo format: the runs of each variable in one colour under one
// legend entry that counts them, and back to a style of their own.
#include "viewer/plot/monte_carlo_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plot_fixture.h"
#include "viewer/plot/fft_view.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"

namespace qv::viewer {
namespace {

using testing::PlotTest;

class MonteCarloTest : public PlotTest {
 protected:
  // runs runs of each variable over one time vector, plotted with a trace
  // for every run.
  void Runs(const std::vector<std::string>& names, int runs) {
    for (int run = 1; run <= runs; ++run) {
      DataVector* time = AddReal("TIME", Ramp(4));
      for (const std::string& n : names) AddReal(n, {0, 1.0 * run, 2, 3}, time);
    }
    Data().gCurrentAnalysis = kAnalysisTransient;
    ASSERT_EQ(Load(names), static_cast<int>(names.size()) * runs);
    for (int i = 0; i < Plots().gTraceCount; ++i) AssignTraceStyle(i, false);
    ASSERT_EQ(PlotSetup(), 1);
  }
  std::vector<int> Colours() const {
    std::vector<int> out;
    for (int i = 0; i < Plots().gTraceCount; ++i) out.push_back(Plots().gTraces[i]->colourCode);
    return out;
  }
};

TEST_F(MonteCarloTest, RunsOfAVariableShareOneColourAndOneLabel) {
  Runs({"V(OUT)", "I(R1)"}, 50);
  ToggleMonteCarloFormat();
  ASSERT_EQ(Plots().gPlotScreen.monteCarloFormat, 1);
  ASSERT_EQ(Plots().gTraceCount, 100);
  int outs = 0;
  for (int i = 0; i < Plots().gTraceCount; ++i) {
    const TraceRecord& t = *Plots().gTraces[i];
    const bool out = std::string(t.yVector->name) == "V(OUT)";
    outs += out;
    EXPECT_EQ(t.colourCode, out ? 16 : 17) << i;
    EXPECT_EQ(t.lineType, 1) << i;
  }
  EXPECT_EQ(outs, 50);
  const std::vector<std::string> labels = Labels();
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "V(OUT)x50"), 1);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "I(R1)x50"), 1);

  // Off: styles of their own again, the first runs named by their vectors.
  ToggleMonteCarloFormat();
  EXPECT_EQ(Plots().gPlotScreen.monteCarloFormat, 0);
  const std::vector<std::string> plain = Labels();
  EXPECT_EQ(std::count(plain.begin(), plain.end(), "V(OUT)"), 1);
  EXPECT_EQ(std::count(plain.begin(), plain.end(), "I(R1)"), 1);
  const std::vector<int> colours = Colours();
  EXPECT_NE(colours[0], colours[1]);

  // Undo Transform takes the grouping back as well.
  EXPECT_FALSE(UndoTransformEnabled());
  ToggleMonteCarloFormat();
  ASSERT_TRUE(UndoTransformEnabled());
  UndoTransform();
  EXPECT_EQ(Plots().gPlotScreen.monteCarloFormat, 0);
  EXPECT_EQ(Labels(), plain);
  EXPECT_FALSE(UndoTransformEnabled());
}

TEST_F(MonteCarloTest, ColoursCycleAfterTwelveVariables) {
  std::vector<std::string> names;
  for (int i = 1; i <= 13; ++i) names.push_back("V(N" + std::to_string(i) + ")");
  Runs(names, 2);
  ToggleMonteCarloFormat();
  for (int i = 0; i < Plots().gTraceCount; ++i) {
    const TraceRecord& t = *Plots().gTraces[i];
    const int variable = std::stoi(std::string(t.yVector->name).substr(3)) - 1;
    EXPECT_EQ(t.colourCode, 16 + variable % 12) << t.yVector->name;
  }
  EXPECT_EQ(Labels()[0], "V(N1)x2");
}

}  // namespace
}  // namespace qv::viewer
