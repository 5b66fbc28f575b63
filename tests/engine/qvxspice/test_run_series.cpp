/*
 * Checks how .STEP, .TEMP, .MC and .WC statements expand into a list of runs, and how tolerances
 * are taken out of model statements. The tests build DeckRunFacts by hand, pass them to
 * PlanRunSeries and look at the labels, changes, messages and notes of the series.
 * RunChangeCommands then turns a single run into engine commands, which are compared as exact
 * text. The Monte Carlo and worst-case tests take their tolerances from StripModelTolerances,
 * which the last test checks on its own, so a break there fails both groups.
 */
#include "engine/qvxspice/run_series.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "engine/qvxspice/model_tolerances.h"

namespace {

using qv::DeckRunFacts;
using qv::PlannedRun;
using qv::RunSeries;

DeckRunFacts SeriesFacts(std::initializer_list<std::pair<const char*, const char*>> statements) {
  DeckRunFacts facts;
  for (const auto& [keyword, rest] : statements) facts.statements.push_back({"line 9", keyword, rest});
  return facts;
}

std::vector<std::string> Labels(const RunSeries& s) {
  std::vector<std::string> labels;
  for (const PlannedRun& r : s.runs) labels.push_back(r.label);
  return labels;
}

// Gathers only messages of kind Error, so a test that expects "" still passes when the planner
// adds messages of another kind.
std::string Errors(const RunSeries& s) {
  std::string text;
  for (const qv::EngineMessage& m : s.messages) {
    if (m.kind == qv::EngineMessageKind::Error) text += m.text + "\n";
  }
  return text;
}

struct StepCase {
  const char* rest;
  std::vector<std::string> labels;
  std::vector<std::string> firstCommands;  // of the first run
};

class Step : public ::testing::TestWithParam<StepCase> {};

// The nominal values set here feed the percent cases: a gain of 2 at -50 % gives 1, and 50 degrees
// at +10 % gives 55.
TEST_P(Step, GivesARunPerValueWithItsChange) {
  DeckRunFacts facts = SeriesFacts({{".STEP", GetParam().rest}});
  facts.parameters.emplace_back("gain", "2");
  facts.temperature = "50";
  const RunSeries s = qv::PlanRunSeries(facts);
  ASSERT_EQ(Errors(s), "");
  EXPECT_EQ(Labels(s), GetParam().labels);
  // A label mismatch above doesn't stop the test, so an empty series has to be caught before
  // runs[0] is read.
  ASSERT_FALSE(s.runs.empty());
  EXPECT_EQ(qv::RunChangeCommands(s.runs[0]), GetParam().firstCommands);
}

// OCT with 2 points per octave multiplies by the square root of 2: 0.001, 0.00141421, 0.002. DEC
// with 1 point per decade multiplies by 10. A parameter change needs "reset" after it, because
// ngspice applies alterparam only when the circuit is set up again. Percent steps of a device read
// its nominal value from the engine first and scale it there, so L1 at -10 % becomes
// qvnominal1*0.9+0; for a parameter or the temperature the planner computes the value itself.
INSTANTIATE_TEST_SUITE_P(
    Forms, Step,
    ::testing::Values(
        StepCase{"R1 LIST 1000 2200 4700",
                 {"STEP R1=1000", "STEP R1=2200", "STEP R1=4700"},
                 {"alter r1 = 1000"}},
        StepCase{"LIN C1 1u 3u 1u", {"STEP C1=1e-06", "STEP C1=2e-06", "STEP C1=3e-06"}, {"alter c1 = 1e-06"}},
        StepCase{"DEC V1 1 100 1", {"STEP V1=1", "STEP V1=10", "STEP V1=100"}, {"alter v1 dc = 1"}},
        StepCase{"OCT I1 1m 4m 2",
                 {"STEP I1=0.001", "STEP I1=0.00141421", "STEP I1=0.002", "STEP I1=0.00282843", "STEP I1=0.004"},
                 {"alter i1 dc = 0.001"}},
        StepCase{"PARAM GAIN LIST 1 3", {"STEP GAIN=1", "STEP GAIN=3"}, {"alterparam gain = 1", "reset"}},
        StepCase{"LIN PARAM GAIN 1 2 0.5", {"STEP GAIN=1", "STEP GAIN=1.5", "STEP GAIN=2"},
                 {"alterparam gain = 1", "reset"}},
        StepCase{"TEMP LIST -55 125", {"TEMP=-55", "TEMP=125"}, {"option temp = -55"}},
        // Deviations in percent of the nominal value.
        StepCase{"L1 LIST% -10 10", {"STEP L1=-10%", "STEP L1=+10%"},
                 {"let qvnominal1 = @l1[inductance]", "alter l1 = qvnominal1*0.9+0"}},
        StepCase{"LIN% PARAM GAIN -50 50 100", {"STEP GAIN=-50%", "STEP GAIN=+50%"},
                 {"alterparam gain = 1", "reset"}},
        StepCase{"TEMP LIST% 10", {"TEMP=55"}, {"option temp = 55"}}),
    [](const ::testing::TestParamInfo<StepCase>& info) {
      // GoogleTest accepts only letters, digits and underscores here, and names must be unique.
      // The index in front keeps apart two statements that differ only in replaced characters.
      std::string name = std::to_string(info.index) + "_";
      for (const char* c = info.param.rest; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST(RunSeries, BadStepsAreRefusedWithTheirReason) {
  // The second text is only a part of the expected message. The last case would need 1e9 runs, far
  // above the limit of 100000.
  const std::vector<std::pair<const char*, const char*>> cases{
      {"R1 LIST", "gives no value"},
      {"LIN R1 1 10 0", "does not lead from its start to its stop"},
      {"LIN R1 10 1 1", "does not lead from its start to its stop"},
      {"DEC R1 0 10 5", "0 < start"},
      {"Q1 LIST 1 2", "cannot step Q1"},
      {"R1 LIST 1 {x}", "needs numbers"},
      {"PARAM NONE LIST% 10", "no numeric .PARAM value"},
      {"LIN R1 1 1e9 1", "more than 100000 runs"}};
  for (const auto& [rest, error] : cases) {
    const RunSeries s = qv::PlanRunSeries(SeriesFacts({{".STEP", rest}}));
    EXPECT_NE(Errors(s).find(error), std::string::npos) << rest << ": " << Errors(s);
    // rfind with position 0 can match only at the start, so this asks that the message begins with
    // the statement's origin.
    EXPECT_EQ(Errors(s).rfind("line 9: ", 0), 0u) << Errors(s);
  }
}

// The first statement changes slowest: with 2 resistances and 3 temperatures, run 5 is 1*3+2, the
// second resistance at the third temperature.
TEST(RunSeries, StepsTemperaturesNestFirstOutermost) {
  const RunSeries s = qv::PlanRunSeries(SeriesFacts({{".STEP", "R1 LIST 1 2"}, {".TEMP", "0 27 85"}}));
  ASSERT_EQ(Errors(s), "");
  EXPECT_EQ(Labels(s), (std::vector<std::string>{"STEP R1=1 TEMP=0", "STEP R1=1 TEMP=27", "STEP R1=1 TEMP=85",
                                                 "STEP R1=2 TEMP=0", "STEP R1=2 TEMP=27", "STEP R1=2 TEMP=85"}));
  EXPECT_EQ(s.runs[5].temperature, "85");
  EXPECT_EQ(qv::RunChangeCommands(s.runs[5]), (std::vector<std::string>{"alter r1 = 2", "option temp = 85"}));
  // A series without a temperature keeps the deck's.
  DeckRunFacts facts = SeriesFacts({{".STEP", "R1 LIST 1"}});
  facts.temperature = "85";
  EXPECT_EQ(qv::PlanRunSeries(facts).runs[0].temperature, "85");
}

// A resistor of a RES model with a 5 % uniform tolerance, a capacitor of a
// CAP model with a Gaussian one, and a diode model parameter with a lot tolerance.
DeckRunFacts ToleranceFacts(const char* statement, const char* rest) {
  // r1 and r2 share one model, which lets the Monte Carlo test see whether DEV is drawn per
  // device. DX has no element entry, because its tolerance is applied to the model itself.
  DeckRunFacts facts = SeriesFacts({{statement, rest}});
  for (const char* model : {"RTOL RES (R=1 DEV=5%)", "CTOL CAP (C=1 DEV/GAUSS=10%)", "DX D (IS=1e-14 LOT=1e-15)"}) {
    const qv::ModelStatementTranslation t = qv::StripModelTolerances(model, "line 2");
    facts.tolerances.insert(facts.tolerances.end(), t.tolerances.begin(), t.tolerances.end());
  }
  facts.modelElements.push_back({"r1", {"rtol"}});
  facts.modelElements.push_back({"r2", {"rtol"}});
  facts.modelElements.push_back({"c1", {"ctol"}});
  return facts;
}

TEST(RunSeries, MonteCarloDrawsEachToleranceWithinItsLimitsAndRepeatsWithItsSeed) {
  const RunSeries s = qv::PlanRunSeries(ToleranceFacts(".MC", "200 SEED=7"));
  ASSERT_EQ(Errors(s), "");
  ASSERT_EQ(s.runs.size(), 200u);
  EXPECT_EQ(s.runs[0].label, "MC 1");
  EXPECT_TRUE(s.runs[0].changes.empty()) << "the first run is nominal";
  // The resistor bounds start at the nominal factor 1. The IS offsets are around 1e-15, so isLow
  // starts at 1, where the first offset drawn replaces it.
  double r1Low = 1, r1High = 1, cSum = 0, cSquares = 0, isLow = 1, isHigh = 0;
  bool r1r2Differ = false;
  // Run 0 is nominal and has no changes, so the statistics start at run 1. The four changes are
  // those of r1, r2, c1 and the IS of dx.
  for (std::size_t k = 1; k < s.runs.size(); ++k) {
    ASSERT_EQ(s.runs[k].changes.size(), 4u);
    double r1 = 0, r2 = 0;
    for (const qv::RunChange& c : s.runs[k].changes) {
      if (c.name == "r1") r1 = c.factor;
      if (c.name == "r2") r2 = c.factor;
      if (c.name == "c1") {
        cSum += c.factor - 1;
        cSquares += (c.factor - 1) * (c.factor - 1);
      }
      // LOT=1e-15 has no percent sign, so it's an absolute deviation and arrives as an offset, not
      // as a factor.
      if (c.name == "dx") {
        EXPECT_EQ(c.target, qv::RunChange::Target::kModel);
        EXPECT_EQ(c.property, "is");
        isLow = std::min(isLow, c.offset);
        isHigh = std::max(isHigh, c.offset);
      }
    }
    r1Low = std::min(r1Low, r1);
    r1High = std::max(r1High, r1);
    r1r2Differ = r1r2Differ || r1 != r2;
  }
  EXPECT_GE(r1Low, 0.95);
  EXPECT_LE(r1High, 1.05);
  // With 199 uniform draws over 0.95 to 1.05, the chance that none falls into the lowest tenth is
  // 0.9^199, below 1e-9.
  EXPECT_LT(r1Low, 0.96) << "the draws cover the tolerance";
  EXPECT_GT(r1High, 1.04);
  EXPECT_TRUE(r1r2Differ) << "DEV varies each device on its own";
  // Gaussian: 10 % is three standard deviations.
  const double n = static_cast<double>(s.runs.size() - 1);
  // Standard deviation as the root of the mean square less the squared mean. The expected value is
  // 0.0333; 199 samples scatter it by about 0.0017, so the margin of 0.008 is wide.
  EXPECT_NEAR(std::sqrt(cSquares / n - (cSum / n) * (cSum / n)), 0.1 / 3, 0.008);
  EXPECT_GE(isLow, -1e-15);
  EXPECT_LE(isHigh, 1e-15);
  EXPECT_LT(isLow, -5e-16);
  EXPECT_EQ(qv::RunChangeCommands(s.runs[1])[0], "let qvnominal1 = @r1[resistance]");
  // The same seed, the same runs; the seed is noted for the listing.
  const RunSeries again = qv::PlanRunSeries(ToleranceFacts(".MC", "200 SEED=7"));
  // Run 17 is compared because the nominal run 0 would be equal with any seed.
  EXPECT_EQ(qv::RunChangeCommands(again.runs[17]), qv::RunChangeCommands(s.runs[17]));
  ASSERT_EQ(s.notes.size(), 1u);
  EXPECT_NE(s.notes[0].find("seed 7"), std::string::npos);
}

TEST(RunSeries, WorstCaseRunsTheLimitsOfEveryParameter) {
  const RunSeries all = qv::PlanRunSeries(ToleranceFacts(".WC", ""));
  ASSERT_EQ(Errors(all), "");
  ASSERT_EQ(all.runs.size(), 1u + 16u);  // nominal and the corners of R1, R2, C1 and DX.IS
  EXPECT_EQ(all.runs[0].label, "WC nominal");
  EXPECT_EQ(all.runs[1].label, "WC R1- R2- C1- DX.IS-");
  // The last corner has all four parameters at their upper limit. Percent tolerances change the
  // factor (1.05, 1.1) and leave the offset 0; the absolute one of IS keeps the factor 1 and adds
  // 1e-15. Each nominal value gets a variable of its own number.
  EXPECT_EQ(qv::RunChangeCommands(all.runs[16]),
            (std::vector<std::string>{"let qvnominal1 = @r1[resistance]", "alter r1 = qvnominal1*1.05+0",
                                      "let qvnominal2 = @r2[resistance]", "alter r2 = qvnominal2*1.05+0",
                                      "let qvnominal3 = @c1[capacitance]", "alter c1 = qvnominal3*1.1+0",
                                      "let qvnominal4 = @dx[is]", "altermod dx is = qvnominal4*1+1e-15"}));
  // CORNERS leaves out the nominal run, hence 16 and not 17.
  EXPECT_EQ(qv::PlanRunSeries(ToleranceFacts(".WC", "CORNERS")).runs.size(), 16u);
  // NOCORNER moves one parameter at a time, so the count grows as 1 + 2*4 = 9 instead of 2^4.
  const RunSeries alone = qv::PlanRunSeries(ToleranceFacts(".WC", "NOCORNER"));
  EXPECT_EQ(Labels(alone), (std::vector<std::string>{"WC nominal", "WC R1-", "WC R1+", "WC R2-", "WC R2+", "WC C1-",
                                                     "WC C1+", "WC DX.IS-", "WC DX.IS+"}));
}

TEST(RunSeries, MonteCarloAndWorstCaseNeedTolerancesAndOneStatement) {
  EXPECT_NE(Errors(qv::PlanRunSeries(SeriesFacts({{".MC", "10"}}))).find("no model parameter of the circuit has a tolerance"),
            std::string::npos);
  EXPECT_NE(Errors(qv::PlanRunSeries(SeriesFacts({{".WC", ""}}))).find("no model parameter"), std::string::npos);
  EXPECT_NE(Errors(qv::PlanRunSeries(SeriesFacts({{".MC", "0"}}))).find("number of runs"), std::string::npos);
  DeckRunFacts both = ToleranceFacts(".MC", "3");
  // A different origin from the first statement's shows that the message names the second one.
  both.statements.push_back({"line 12", ".WC", ""});
  EXPECT_NE(Errors(qv::PlanRunSeries(both)).find("line 12: a run series takes one .MC or .WC"), std::string::npos);
  // Too many corners: named, with the way out.
  DeckRunFacts many = SeriesFacts({{".WC", ""}});
  // Thirteen parameters would give 8192 corners, which is refused, while NOCORNER needs only 1 +
  // 2*13 = 27 runs. The models have no elements listed, yet their DEV tolerances still count.
  for (int i = 0; i < 13; ++i) {
    const qv::ModelStatementTranslation t =
        qv::StripModelTolerances("M" + std::to_string(i) + " D (IS=1e-14 DEV=10%)", "line 3");
    many.tolerances.insert(many.tolerances.end(), t.tolerances.begin(), t.tolerances.end());
  }
  EXPECT_NE(Errors(qv::PlanRunSeries(many)).find("13 toleranced parameters would need 2^13 runs"), std::string::npos);
  many.statements[0].rest = "NOCORNER";
  EXPECT_EQ(qv::PlanRunSeries(many).runs.size(), 27u);
}

TEST(ModelTolerances, LeaveTheModelAndNameTheirParameter) {
  const qv::ModelStatementTranslation t =
      qv::StripModelTolerances(" QN NPN (BF=100 DEV/GAUSS=10% LOT=5, IS=1e-15 VAF={va} LOT/UNIFORM=2%)", "line 4");
  EXPECT_EQ(t.error, "");
  // Blanks replace the removed text one for one, so the rest of the statement keeps its spacing: "
  // DEV/GAUSS=10% LOT=5" has 20 characters and " LOT/UNIFORM=2%" has 15.
  EXPECT_EQ(t.statement, ".model QN NPN (BF=100" + std::string(20, ' ') + ", IS=1e-15 VAF={va}" + std::string(15, ' ') + ")");
  ASSERT_EQ(t.tolerances.size(), 2u);
  EXPECT_EQ(t.tolerances[0].model, "qn");
  EXPECT_EQ(t.tolerances[0].type, "NPN");
  EXPECT_EQ(t.tolerances[0].parameter, "bf");
  EXPECT_TRUE(t.tolerances[0].dev.gauss && t.tolerances[0].dev.percent);
  EXPECT_EQ(t.tolerances[0].dev.value, 10);
  // Without a percent sign the value is absolute, even beside a DEV in percent on the same
  // parameter.
  EXPECT_FALSE(t.tolerances[0].lot.percent);
  EXPECT_EQ(t.tolerances[0].lot.value, 5);
  EXPECT_EQ(t.tolerances[1].parameter, "vaf");
  // A nominal value that is an expression is kept as its text, braces included.
  EXPECT_EQ(t.tolerances[1].nominal, "{va}");
  EXPECT_FALSE(qv::StripModelTolerances("DX D (IS=1e-14 N=1)", "line 4").changed);
  // A tolerance belongs to the parameter before it, so one that opens the list has nothing to
  // apply to.
  EXPECT_NE(qv::StripModelTolerances("DX D (DEV=5% IS=1)", "l").error.find("follows no parameter"), std::string::npos);
  EXPECT_NE(qv::StripModelTolerances("DX D (IS=1 DEV/FLAT=5%)", "l").error.find("FLAT"), std::string::npos);
  EXPECT_NE(qv::StripModelTolerances("DX D (IS=1 LOT=much)", "l").error.find("is no tolerance"), std::string::npos);
}

}  // namespace
