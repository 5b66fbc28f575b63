// Logic parts drawn in the schematic and simulated: a generated gate runs
// as a digital gate between the analogue nodes; a logic part whose pins the
// netlist does not explain stops the run with its name in the listing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "schematic/model/logic_symbols.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/simulation/simulation_runs.h"
#include "tests/engine/qvxspice/engine_run_support.h"
#include "tests/schematic/simulation/run_fixture.h"

namespace {

class LogicPartRunTest : public RunFixture {
 protected:
  // The symbol the logic symbol dialog makes for a type and a count.
  SymbolRecord* LogicSymbol(const char* type, int count) {
    LogicSymbolParams p{};
    ResetLogicSymbolParams(&p);
    std::snprintf(p.typeName, sizeof p.typeName, "%s", type);
    p.type = LogicTypeIndex(type);
    LogicSymbolParamLabels(&p);
    if (count > 0) p.param1Value = count;
    std::snprintf(p.symbolName, sizeof p.symbolName, count > 0 ? "U%s(%d)" : "U%s", type, count);
    // The fixture frees it with the symbols it made.
    SymbolRecord* symbol = GenerateLogicSymbol(p);
    if (symbol) symbols_.push_back(symbol);
    return symbol;
  }
  // A and B: 5 V pulses from 0.1 us on, A every microsecond, B every two.
  void PulseInputs() {
    PartRecord* va = Place("V", "VA", "PULSE(0 5 100N 1N 1N 499N 1U)", 160, 160);
    PartRecord* vb = Place("V", "VB", "PULSE(0 5 100N 1N 1N 999N 2U)", 160, 400);
    LabelPin(va, 1, "A");
    LabelPin(vb, 1, "B");
    Ground(va, 2);
    Ground(vb, 2);
  }
};

TEST_F(LogicPartRunTest, GeneratedNandOfPulsesRuns) {
  NameSchematic("nand");
  PulseInputs();
  SymbolRecord* nand = LogicSymbol("NAND", 0);
  ASSERT_NE(nand, nullptr);
  PartRecord* u1 = Place(nand, "U1", "", 480, 320);
  ASSERT_NE(u1, nullptr);
  LabelPin(u1, 1, "Y");  // the output is the gate's first pin
  LabelPin(u1, 2, "A");
  LabelPin(u1, 3, "B");
  Text(".TRAN 1N 4U", 160, 560);

  ASSERT_EQ(RunSimulation(nullptr, 0), 1) << ::testing::PrintToString(Boxes());
  const std::string netlist = ReadFile(RunFile(".CIR"));
  EXPECT_NE(netlist.find("\nU1 NAND Y A B"), std::string::npos) << netlist;
  ASSERT_EQ(runner_.LastExitCode(), 0) << ReadFile(RunFile(".OUT")) << netlist;
  std::vector<qvtest::RawPlot> plots;
  std::string error;
  ASSERT_TRUE(qvtest::ReadRawPlots(RunFile(".RAW"), plots, error)) << error;
  ASSERT_FALSE(plots.empty());
  const std::vector<double> t = plots[0].Real("time");
  const std::vector<double> y = plots[0].Real("v(y)");
  ASSERT_EQ(y.size(), t.size());
  // Low only while both inputs are high: 0.1 to 0.6 us of every two.
  for (const auto& [at, level] : std::vector<std::pair<double, double>>{
           {0.05e-6, 5}, {0.3e-6, 0}, {0.8e-6, 5}, {1.3e-6, 5}, {2.3e-6, 0}, {3.3e-6, 5}})
    EXPECT_NEAR(qvtest::ValueAt(t, y, at), level, 0.05) << "at " << at;
  EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
}

TEST_F(LogicPartRunTest, FlipFlopStopsTheRunWithItsName) {
  NameSchematic("dff");
  PulseInputs();
  // The D flip-flop of the logic library: Q /Q D CLK PRE CLR.
  SymbolRecord* dff = CustomSymbol("UDFF", {{48, -16}, {48, 16}, {-48, -16}, {-48, 16}, {0, -56}, {0, 56}});
  PartRecord* u2 = Place(dff, "U2", "", 480, 320);
  ASSERT_NE(u2, nullptr);
  LabelPin(u2, 1, "Q");
  LabelPin(u2, 2, "QN");
  LabelPin(u2, 3, "A");
  LabelPin(u2, 4, "B");
  Text(".TRAN 1N 4U", 160, 560);

  ASSERT_EQ(RunSimulation(nullptr, 0), 1) << ::testing::PrintToString(Boxes());
  EXPECT_NE(runner_.LastExitCode(), 0);
  const qvtest::ListingScan scan = qvtest::ScanListing(RunFile(".OUT"));
  ASSERT_GE(scan.errors, 1);
  EXPECT_NE(scan.errorLines[0].find("the logic part U2 (DFF) cannot be run by the XSPICE engine"), std::string::npos)
      << scan.errorLines[0];
  const std::string listing = ReadFile(RunFile(".OUT"));
  EXPECT_EQ(listing.find("* Simulator output:"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("transmission"), std::string::npos) << listing;
}

}  // namespace
