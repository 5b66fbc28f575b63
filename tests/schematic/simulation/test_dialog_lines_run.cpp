// What the source and set-up dialogs put into a schematic, compiled and run
// by Run Simulation through the suite's engine, with the numbers of the
// data file checked against the circuit's closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "schematic/model/schematic_state.h"
#include "schematic/model/setup_lists.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/source_options.h"
#include "schematic/simulation/simulation_runs.h"
#include "tests/engine/qvxspice/engine_run_support.h"
#include "tests/schematic/simulation/run_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBoltzmann = 1.380649e-23;

class DialogLinesRunTest : public RunFixture {
 protected:
  // A source with the options of gSourceEditState, pin 1 on node, pin 2 grounded.
  PartRecord* Source(const char* symbol, const char* reference, const char* node, int x, int y) {
    PartRecord* part = PlaceSource(symbol, reference, x, y);
    LabelPin(part, 1, node);
    Ground(part, 2);
    return part;
  }
  PartRecord* Resistor(const char* reference, const char* value, const char* a, const char* b, int x, int y) {
    PartRecord* r = Place("R", reference, value, x, y);
    LabelPin(r, 1, a);
    if (std::strcmp(b, "0") == 0) {
      Ground(r, 2);
    } else {
      LabelPin(r, 2, b);
    }
    return r;
  }
};

// A current source with white NOISE and a SIN into 1 ohm, and a divider of
// two 1k from 1 V; the set-up asks for a transient, an AC sweep with a noise
// analysis and its summary interval, and the sensitivities of two outputs.
TEST_F(DialogLinesRunTest, NoiseBesideASineSummaryIntervalAndSensitivitiesOfTwoOutputs) {
  SourceEditState& source = Session().gSourceEditState;
  source.noiseEnabled = 1;
  source.noiseType = 1;
  std::strcpy(source.noiseParams[0], "1e-6");
  std::strcpy(source.noiseParams[1], "0");
  std::strcpy(source.noiseParams[2], "5k");
  source.functionKind = kSourceSin;
  source.functions[kSourceSin].state = 1;
  std::strcpy(source.functions[kSourceSin].params[0], "0");
  std::strcpy(source.functions[kSourceSin].params[1], "1");
  std::strcpy(source.functions[kSourceSin].params[2], "100");
  Source("I", "I1", "N", 0, 0);
  Resistor("R1", "1", "N", "0", 160, 0);
  source.dcEnabled = 1;
  std::strcpy(source.dcValue, "1");
  source.acEnabled = 1;
  Source("V", "V2", "A", 0, 240);
  Resistor("R2", "1k", "A", "B", 160, 240);
  Resistor("R3", "1k", "B", "0", 320, 240);
  Text(".OPTION SEED=3", 0, 480);

  SimulationSetup& setup = Doc().gSimSetup;
  setup.active = 1;
  setup.biasState = 1;
  setup.sensOn = 1;
  AppendVariable(&setup.sensVariables, "V(B)");
  AppendVariable(&setup.sensVariables, "V(A,B)");
  setup.tranState = 1;
  setup.tranStep = 1e-5;
  setup.tranStop = 0.4;
  setup.acState = 1;
  setup.acSweepType = 0;
  setup.acPoints = 2;
  setup.acStart = 10;
  setup.acStop = 1e5;
  setup.noiseOn = 1;
  std::strcpy(setup.noiseOutput, "V(B)");
  std::strcpy(setup.noiseInput, "V2");
  setup.noiseInterval = 10;

  ASSERT_EQ(RunSimulation(nullptr, 0), 1) << ::testing::PrintToString(Boxes());
  ASSERT_EQ(runner_.LastExitCode(), 0);
  const std::string netlist = ReadFile(RunFile(".CIR"));
  ASSERT_NE(netlist.find("NOISE WHITE 1e-6 0 5k SIN 0 1 100"), std::string::npos) << netlist;
  ASSERT_NE(netlist.find("\n.NOISE V(B) V2 10\n"), std::string::npos) << netlist;
  ASSERT_NE(netlist.find("\n.SENS V(B) V(A,B)\n"), std::string::npos) << netlist;

  std::vector<qvtest::RawPlot> plots;
  std::string error;
  ASSERT_TRUE(qvtest::ReadRawPlots(RunFile(".RAW"), plots, error)) << error;
  std::vector<const qvtest::RawPlot*> sens, noise, tran;
  for (const qvtest::RawPlot& p : plots) {
    if (p.name == "Sensitivity Analysis") sens.push_back(&p);
    if (p.name == "Noise Spectral Density Curves") noise.push_back(&p);
    if (p.name == "Transient Analysis") tran.push_back(&p);
  }

  // Every frequency of the sweep, with the thermal noise of 1k || 1k at B.
  ASSERT_EQ(noise.size(), 1u);
  const std::vector<double> spectrum = noise[0]->Real("onoise_spectrum");
  ASSERT_EQ(spectrum.size(), 9u);
  for (double v : spectrum) EXPECT_NEAR(v, std::sqrt(4 * kBoltzmann * 300.15 * 500), 1e-3 * v);

  // dV(B)/dR2 = -V R3 / (R2 + R3)^2, and the opposite for V(A,B).
  ASSERT_EQ(sens.size(), 2u);
  EXPECT_NEAR(sens[0]->Real("v(r2)").at(0), -2.5e-4, 1e-9);
  EXPECT_NEAR(sens[1]->Real("v(r2)").at(0), 2.5e-4, 1e-9);

  // The sine is there, and what is left has the rms of the noise, sqrt(S fhigh).
  ASSERT_EQ(tran.size(), 1u);
  // The source drives its current from node N through itself to ground.
  const qvtest::SignalAndRest split = qvtest::SplitSignal(tran[0]->Real("time"), tran[0]->Real("v(n)"), 1e-4, 3999,
                                                          [](double t) { return -std::sin(2 * kPi * 100 * t); });
  EXPECT_NEAR(split.amplitude, 1, 0.02) << "the sine's amplitude";
  EXPECT_NEAR(split.restRms, std::sqrt(1e-6 * 5e3), 0.05 * std::sqrt(1e-6 * 5e3));
}

// The noise dialog's low limit left blank and a high limit of 10k on a
// white density of 1e-4 into 1 ohm: the noise has the rms of the density up
// to 10k, sqrt(S fhigh) = 1 V, not of the run's own limit, 1 / (2 step).
TEST_F(DialogLinesRunTest, NoiseWithABlankLowLimitKeepsItsHighLimit) {
  SourceEditState& source = Session().gSourceEditState;
  source.noiseEnabled = 1;
  source.noiseType = 1;
  std::strcpy(source.noiseParams[0], "1e-4");
  std::strcpy(source.noiseParams[2], "10k");
  Source("I", "I1", "N", 0, 0);
  Resistor("R1", "1", "N", "0", 160, 0);
  Text(".OPTION SEED=3", 0, 240);
  SimulationSetup& setup = Doc().gSimSetup;
  setup.active = 1;
  setup.tranState = 1;
  setup.tranStep = 1e-5;
  setup.tranStop = 0.2;

  ASSERT_EQ(RunSimulation(nullptr, 0), 1) << ::testing::PrintToString(Boxes());
  ASSERT_EQ(runner_.LastExitCode(), 0);
  const std::string netlist = ReadFile(RunFile(".CIR"));
  ASSERT_NE(netlist.find("NOISE WHITE 1e-4 0 10k"), std::string::npos) << netlist;
  std::vector<qvtest::RawPlot> plots;
  std::string error;
  ASSERT_TRUE(qvtest::ReadRawPlots(RunFile(".RAW"), plots, error)) << error;
  ASSERT_EQ(plots.size(), 1u);
  const std::vector<double> t = plots[0].Real("time"), v = plots[0].Real("v(n)");
  const qvtest::SignalAndRest split =
      qvtest::SplitSignal(t, v, 5e-5, 3999, [](double) { return 0.0; });  // at the noise's own samples
  EXPECT_NEAR(split.restRms, 1.0, 0.05);
}

}  // namespace
