// Statements that ngspice would run as another circuit or analysis than the
// one written, or never end, are refused before the run with their line;
// forms close to them still run with the values of their circuit. Each deck
// runs through qvxspice as the schematic editor starts it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <thread>
#include <cstdio>
#include <sstream>

#include "engine/qvxspice/deck_check.h"
#include "tests/common/full_disk.h"
#include "engine_run_support.h"

namespace {

namespace fs = std::filesystem;
using qvtest::EngineProject;

// An old engine that hangs is cancelled after this, so the suite ends.
constexpr auto kHangGuard = std::chrono::seconds(20);

struct Timed {
  qv::RunResult result;
  double seconds = 0;
};

// Runs qvxspice on name in project as the schematic editor does; a run that
// would not end is cancelled at kHangGuard.
Timed RunGuarded(const EngineProject& project, const std::string& name) {
  std::atomic<bool> cancel{false};
  std::atomic<bool> done{false};
  std::thread guard([&] {
    const auto until = std::chrono::steady_clock::now() + kHangGuard;
    while (!done && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!done) cancel = true;
  });
  const auto start = std::chrono::steady_clock::now();
  Timed t;
  t.result = qvtest::RunEngine({project.Path(name), "-QVS"}, project.folder(), &cancel);
  t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  done = true;
  guard.join();
  return t;
}

// The circuit around the statement of each case, which stands on line 2.
std::string CheckDeck(const std::string& statement) {
  return "Checks\n" + statement +
         "\nV1 A 0 DC 1 AC 1\nV2 B 0 DC 1\nVCC C 0 5\nVIN D 0 1\nR1 A B 1k\nR2 B 0 1k\nR3 C 0 1k\nR4 D 0 1k\n"
         ".OP\n.END\n";
}

struct RefusedDeck {
  const char* name;
  const char* statement;
  const char* error;  // after "line 2: "
};

class RefusedStatements : public ::testing::TestWithParam<RefusedDeck> {};

TEST_P(RefusedStatements, FailBeforeTheRunWithTheirLineAndLeaveNoDataFile) {
  const RefusedDeck& c = GetParam();
  EngineProject project;
  const std::string base = c.name;
  project.Write(base + ".CIR", CheckDeck(c.statement));
  const Timed t = RunGuarded(project, base + ".CIR");
  const std::string listing = qvtest::FileText(project.Path(base + ".OUT"));
  const std::string log = qvtest::FileText(project.folder() + "/qvxspice.log");
  EXPECT_FALSE(t.result.cancelled) << "the run did not end by itself";
  EXPECT_EQ(t.result.exitCode, 1) << listing;
  const std::string error = std::string("line 2: ") + c.error;
  EXPECT_NE(listing.find("*ERROR*: " + error + "\n"), std::string::npos) << listing;
  EXPECT_NE(log.find("qvxspice: *ERROR*: " + error + "\n"), std::string::npos) << log;
  // Refused before ngspice ran: no data file, hidden or not, and no output of its.
  EXPECT_EQ(listing.find("* Simulator output:"), std::string::npos) << listing;
  for (const auto& entry : fs::directory_iterator(project.folder())) {
    const std::string file = entry.path().filename().string();
    EXPECT_TRUE(file == base + ".CIR" || file == base + ".OUT" || file == "qvxspice.log") << file;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Decks, RefusedStatements,
    ::testing::Values(
        // DC sweeps that never end, or end without a point.
        RefusedDeck{"ZeroStep", ".DC V1 0 5 0", ".DC's step 0 does not lead from 0 to 5"},
        RefusedDeck{"DialogDefaults", ".DC VIN 0 0 0", ".DC's step 0 does not lead from 0 to 0"},
        RefusedDeck{"OnePointZeroStep", ".DC V1 2 2 0", ".DC's step 0 does not lead from 2 to 2"},
        RefusedDeck{"NestedZeroStep", ".DC V1 0 1 0.5 V2 0 1 0", ".DC's step 0 does not lead from 0 to 1"},
        RefusedDeck{"TemperatureZeroStep", ".DC TEMP 0 100 0", ".DC's step 0 does not lead from 0 to 100"},
        RefusedDeck{"NoStep", ".DC VCC 0 10", ".DC needs a name, a start, a stop and a step for each sweep"},
        RefusedDeck{"NoLimits", ".DC VCC", ".DC needs a name, a start, a stop and a step for each sweep"},
        RefusedDeck{"StepNoNumber", ".DC VCC 0 10 0.%", ".DC needs numbers for the start, stop and step of VCC"},
        RefusedDeck{"StepNotANumber", ".DC VCC 0 10 X", ".DC needs numbers for the start, stop and step of VCC"},
        RefusedDeck{"Downward", ".DC VCC 10 0 0.5", ".DC's step 0.5 does not lead from 10 to 0"},
        RefusedDeck{"NegativeStep", ".DC VCC 0 10 -0.5", ".DC's step -0.5 does not lead from 0 to 10"},
        RefusedDeck{"StartAboveStop", ".DC V1 5 0 1", ".DC's step 1 does not lead from 5 to 0"},
        RefusedDeck{"DecadeSweep", ".DC DEC VCC 1 10 10",
                    "ngspice sweeps a source or the temperature in linear steps only: give a name, a start, a stop "
                    "and a step for each sweep"},
        RefusedDeck{"ThreeSweeps", ".DC V1 0 1 1 V2 0 1 1 VCC 0 1 1", ".DC takes two sweeps at most"},
        // AC and transient analyses missing a field or going nowhere.
        RefusedDeck{"AcDownward", ".AC DEC 10 1k 10", ".AC's stop frequency 10 is below its start frequency 1k"},
        RefusedDeck{"AcNoStop", ".AC DEC 10 1k",
                    ".AC needs a sweep (DEC, OCT or LIN), its points, a start and a stop frequency"},
        RefusedDeck{"AcNoPoints", ".AC DEC 0 1 1k", ".AC needs at least one point, not 0"},
        RefusedDeck{"AcFromZero", ".AC DEC 10 0 1k", ".AC's start frequency 0 must be above 0 for a DEC sweep"},
        RefusedDeck{"TranNoStop", ".TRAN 1u", ".TRAN needs a step time and a stop time"},
        RefusedDeck{"TranZeroStep", ".TRAN 0 1m", ".TRAN's step time 0 must be above 0"},
        RefusedDeck{"TranDelayPastStop", ".TRAN 1u 1m 2m", ".TRAN's data out delay 2m must lie below its stop time 1m"},
        RefusedDeck{"TranDelayAtStop", ".TRAN 2u 1m 1m", ".TRAN's data out delay 1m must lie below its stop time 1m"},
        RefusedDeck{"TranNegativeDelay", ".TRAN 2u 1m -1u", ".TRAN's data out delay -1u must not be below 0"},
        // Fields no one means: the dialogs' mark of an empty field, sweeps of
        // more points than a run can hold.
        RefusedDeck{"AcUnsetFrequencies", ".AC DEC 10 9.99E+299 9.99E+299",
                    ".AC's value 9.99E+299 lies beyond what an analysis can use (it is the mark of a field left empty)"},
        RefusedDeck{"AcEndlessLinear", ".AC LIN 1G 1 10k", ".AC would run more than 1000000 frequencies"},
        RefusedDeck{"TranUnsetStop", ".TRAN 1u 9.99E+299",
                    ".TRAN's value 9.99E+299 lies beyond what an analysis can use (it is the mark of a field left empty)"},
        RefusedDeck{"SourceSweepTooLong", ".DC V1 0 5 1e-300", ".DC would run more than 1000000 points"},
        RefusedDeck{"NestedSweepTooLong", ".DC V1 0 5 1m V2 0 5 1m", ".DC would run more than 1000000 points"},
        RefusedDeck{"TemperatureSweepTooLong", ".DC TEMP 0 100 1u", ".DC would run more than 1000000 points"},
        // Element lines missing a node or their value.
        RefusedDeck{"OneNode", "R7 A", "the resistor R7 needs two nodes and a value: R7 A"},
        RefusedDeck{"ValueAsNode", "R7 A 1k", "the resistor R7 needs two nodes and a value: R7 A 1k"},
        RefusedDeck{"EmptiedValue", "R7 IN OUT", "the resistor R7 needs two nodes and a value: R7 IN OUT"},
        RefusedDeck{"Capacitor", "C7 B 10n", "the capacitor C7 needs two nodes and a value: C7 B 10n"},
        RefusedDeck{"DiodeNoModel", "D7 A 0", "the diode D7 needs two nodes and a model: D7 A 0"},
        RefusedDeck{"MosfetNoModel", "M7 A B 0", "the MOSFET M7 needs three or four nodes and a model: M7 A B 0"},
        RefusedDeck{"Coupling", "K7 L1 L2", "the coupling K7 needs two inductors and a coupling factor: K7 L1 L2"},
        RefusedDeck{"SourceDcAsNode", "V7 A DC 3",
                    "the source V7 needs two nodes before its value: DC stands where its second node belongs"},
        RefusedDeck{"UnclosedSine", "V7 E 0 SIN(0 1 2k", "a bracket of V7 does not close: SIN(0 1 2k"},
        RefusedDeck{"UnclosedModel", ".MODEL DX D (IS=1e-14", "a bracket of .MODEL DX does not close: (IS=1e-14"},
        // Parameters defined nowhere.
        RefusedDeck{"UndefinedParameter", "R7 A 0 {RZ}", "R7 uses the parameter RZ, which no .PARAM defines: {RZ}"},
        RefusedDeck{"UndefinedInExpression", "R7 A 0 {K*}", "R7 uses the parameter K, which no .PARAM defines: {K*}"},
        RefusedDeck{"StepOfNoParameter", ".STEP PARAM ZZ 1 2 1",
                    ".STEP PARAM ZZ steps a parameter that no .PARAM defines"},
        RefusedDeck{"SweepOfNoParameter", ".DC PARAM ZZ 1 2 1",
                    ".DC PARAM ZZ sweeps a parameter that no .PARAM defines"},
        // Values ngspice cannot read, which once stopped it without a line.
        RefusedDeck{"ValueNoNumber", "R7 A 0 abc",
                    "the value abc of the resistor R7 is no number, no expression and no model's name: R7 A 0 abc"},
        RefusedDeck{"ExpressionEndsInOperator", "R7 B 0 {RX*}\n.PARAM RX=1k",
                    "the expression {RX*} of R7 lacks a value after *"},
        RefusedDeck{"EmptyExpression", "R7 A B {}", "the expression {} of R7 is empty"},
        RefusedDeck{"ExpressionTwoValues", "C7 A 0 {2 3}", "the expression {2 3} of C7 has \"3\" where an operator or the end belongs"},
        RefusedDeck{"GainMissing", "G7 A 0 B 0",
                    "the controlled source G7 needs two nodes, two control nodes and its gain: G7 A 0 B 0"},
        // Names the circuit does not have, which ngspice answers with zeros
        // or "not found".
        RefusedDeck{"TransferOutputNode", ".TF V(ZZ) V1", ".TF V(ZZ): the circuit has no node ZZ"},
        RefusedDeck{"TransferInputSource", ".TF V(B) VZZ", ".TF VZZ: the circuit has no part VZZ"},
        RefusedDeck{"NoiseOutputNode", ".NOISE V(ZZ) V1 2\n.AC DEC 1 1 10", ".NOISE V(ZZ): the circuit has no node ZZ"},
        RefusedDeck{"FrequencyResponseNode", ".FRA V1 DEC 1k 10k 2 V(ZZ)\n.TRAN 1u 1m",
                    ".FRA V(ZZ): the circuit has no node ZZ"},
        RefusedDeck{"PrintNode", ".PRINT TRAN V(ZZ)\n.TRAN 1u 1m", ".PRINT V(ZZ): the circuit has no node ZZ"},
        RefusedDeck{"PrintPart", ".PRINT DC IC(Q9)\n.DC V1 0 1 1", ".PRINT IC(Q9): the circuit has no part Q9"},
        RefusedDeck{"FourierNode", ".FOUR 1k V(ZZ)\n.TRAN 1u 1m", ".FOUR V(ZZ): the circuit has no node ZZ"},
        RefusedDeck{"StepPart", ".STEP R9 1k 3k 1k", ".STEP R9: the circuit has no part R9"},
        RefusedDeck{"StepListPart", ".STEP LIST R9 1k 3k", ".STEP R9: the circuit has no part R9"},
        RefusedDeck{"NodeInSubcircuit", ".PROBE V(X1.ZZ)\nX1 A 0 SUB\n.SUBCKT SUB 1 2\nR1 1 N5 1k\nR2 N5 2 1k\n.ENDS",
                    ".PROBE V(X1.ZZ): the subcircuit SUB has no node ZZ (X1.ZZ)"},
        RefusedDeck{"NodeInNestedSubcircuit",
                    ".PRINT DC V(X1.X2.ZZ)\n.DC V1 0 1 1\nX1 A 0 OUTER\n.SUBCKT OUTER 1 2\nX2 1 2 INNER\n.ENDS\n"
                    ".SUBCKT INNER 1 2\nR1 1 N5 1k\nR2 N5 2 1k\n.ENDS",
                    ".PRINT V(X1.X2.ZZ): the subcircuit INNER has no node ZZ (X1.X2.ZZ)"},
        RefusedDeck{"CallOfNoSubcircuit", ".PROBE V(X9.N5)", ".PROBE V(X9.N5): the circuit has no part X9 (X9.N5)"},
        RefusedDeck{"FrequencyResponseWithoutSine", ".FRA V1 DEC 1k 10k 2 V(B)\n.TRAN 1u 1m",
                    ".FRA needs its test signal V1 to have a SIN function, whose frequency it steps: give the source "
                    "one in its set-up"}),
    [](const ::testing::TestParamInfo<RefusedDeck>& info) { return std::string(info.param.name); });

// The set-up dialog's DC sweep of a new schematic (every field 0 but the
// source's name) once ran until the disk was full.
TEST(DeckChecks, ZeroStepSweepIsRefusedWithinASecond) {
  EngineProject project;
  project.Write("DIALOG.CIR", CheckDeck(".DC VIN 0 0 0"));
  const Timed t = RunGuarded(project, "DIALOG.CIR");
  EXPECT_FALSE(t.result.cancelled) << "the sweep ran until it was cancelled";
  EXPECT_EQ(t.result.exitCode, 1);
  EXPECT_LT(t.seconds, 1.0);
  EXPECT_FALSE(project.Exists("DIALOG.RAW"));
}

// The forms close to those refused run, with the values of their circuit.
TEST(DeckChecks, FormsCloseToTheRefusedOnesRunAsWritten) {
  EngineProject project;
  project.Write("FORMS.CIR",
                "Forms that run as written\n"
                "V1 A 0 DC 3\n"
                "R1 A B {2*RX}\n"
                "R2 B C 1k\n"
                "VS C 0\n"  // an ammeter: no value is 0 V
                "E1 D 0 VALUE={V(B)*2}\n"
                "RD D 0 1k\n"
                "X1 B 0 LOAD RV=4k\n"
                "B1 F 0 V=V(B)+1\n"
                "RF F 0 1k\n"
                "G1 0 H B 0 1m\n"
                "RH H 0 {TWICE(500)}\n"
                ".FUNC TWICE(x) {2*x}\n"
                ".SUBCKT LOAD 1 2 PARAMS: RV=1k\n"
                "R1 1 2 {RV}\n"
                ".ENDS\n"
                ".PARAM RX=1k\n"  // defined after its use
                ".MODEL DX D (IS=1e-14 N=1)\n"
                "RP H 0 RBIG\n"  // a parameter without braces, as ngspice takes it
                ".PARAM RBIG=1G\n"
                "D1 0 H\n"  // its model on the next line
                "+ DX AREA=2\n"
                ".DC V1 0 3 1.5 TEMP 27 27 1\n"
                ".END\n");
  const Timed t = RunGuarded(project, "FORMS.CIR");
  const std::string listing = qvtest::FileText(project.Path("FORMS.OUT"));
  ASSERT_EQ(t.result.exitCode, 0) << listing;
  std::vector<qvtest::RawPlot> plots;
  std::string error;
  ASSERT_TRUE(qvtest::ReadRawPlots(project.Path("FORMS.RAW"), plots, error)) << error;
  ASSERT_EQ(plots.size(), 1u);
  const qvtest::RawPlot& p = plots[0];
  const std::vector<double> b = p.Real("v(b)"), d = p.Real("v(d)"), f = p.Real("v(f)"), h = p.Real("v(h)");
  ASSERT_EQ(b.size(), 3u) << listing;
  ASSERT_EQ(d.size(), 3u);
  ASSERT_EQ(f.size(), 3u);
  ASSERT_EQ(h.size(), 3u);
  // B: 2k from A against 1k (to the ammeter) parallel to 4k: V1 * 800 / 2800.
  for (int k = 0; k < 3; ++k) {
    const double vb = 1.5 * k * 800.0 / 2800.0;
    EXPECT_NEAR(b[k], vb, 1e-9);
    EXPECT_NEAR(d[k], 2 * vb, 1e-9);
    EXPECT_NEAR(f[k], vb + 1, 1e-9);
    // 1 mS into 1k, beside a diode in reverse.
    EXPECT_NEAR(h[k], vb, 1e-6) << k;
  }
}

// ngspice-39 gives the first point of an .AC LIN of 2 points only.
TEST(DeckChecks, TwoPointLinearAcSweepGivesBothPoints) {
  EngineProject project;
  project.Write("LIN2.CIR", "RC\nV1 A 0 DC 0 AC 1\nR1 A B 1k\nC1 B 0 1u\n.AC LIN 2 100 1k\n.PRINT AC VM(B)\n.END\n");
  const Timed t = RunGuarded(project, "LIN2.CIR");
  ASSERT_EQ(t.result.exitCode, 0) << qvtest::FileText(project.Path("LIN2.OUT"));
  std::vector<std::complex<double>> frequency, out;
  std::string error;
  ASSERT_TRUE(qvtest::ReadRawVector(project.Path("LIN2.RAW"), "AC Analysis", "frequency", frequency, error)) << error;
  ASSERT_TRUE(qvtest::ReadRawVector(project.Path("LIN2.RAW"), "AC Analysis", "v(b)", out, error)) << error;
  ASSERT_EQ(frequency.size(), 2u);
  ASSERT_EQ(out.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    const double f = k == 0 ? 100 : 1000;
    EXPECT_DOUBLE_EQ(frequency[k].real(), f);
    const std::complex<double> expected = 1.0 / std::complex<double>(1, 2 * M_PI * f * 1e-3);
    EXPECT_NEAR(std::abs(out[k] - expected), 0, 1e-9) << f;
  }
  // The .PRINT table has the two frequencies too, not the run's middle one.
  const std::string listing = qvtest::FileText(project.Path("LIN2.OUT"));
  std::vector<std::pair<double, double>> rows;
  std::istringstream lines(listing.substr(std::min(listing.find("VM(B)"), listing.size())));
  for (std::string line; std::getline(lines, line);) {
    double frequency = 0, magnitude = 0;
    if (std::sscanf(line.c_str(), " %lf %lf", &frequency, &magnitude) == 2) rows.emplace_back(frequency, magnitude);
  }
  ASSERT_EQ(rows.size(), 2u) << listing;
  for (int k = 0; k < 2; ++k) {
    const double f = k == 0 ? 100 : 1000;
    EXPECT_NEAR(rows[k].first, f, 1e-6 * f);
    EXPECT_NEAR(rows[k].second, 1 / std::hypot(1, 2 * M_PI * f * 1e-3), 1e-6) << f;
  }
}

// The data file of a deck as qvxspice runs it and as ngspice runs the deck
// given directly: the plot's variables and values.
struct BothRuns {
  qvtest::RawPlot adapter;
  qvtest::RawPlot direct;
  std::string listing;
};

BothRuns RunBoth(const std::string& name, const std::string& deck, const std::string& directDeck) {
  EngineProject project;
  BothRuns both;
  project.Write(name + ".CIR", deck);
  project.Write("direct.cir", directDeck);
  const Timed t = RunGuarded(project, name + ".CIR");
  both.listing = qvtest::FileText(project.Path(name + ".OUT"));
  EXPECT_EQ(t.result.exitCode, 0) << both.listing;
  EXPECT_EQ(qvtest::RunNgspiceOnDirectDeck(project).exitCode, 0) << qvtest::FileText(project.Path("direct.log"));
  std::vector<qvtest::RawPlot> plots;
  std::string error;
  if (qvtest::ReadRawPlots(project.Path(name + ".RAW"), plots, error) && !plots.empty()) both.adapter = plots.back();
  EXPECT_TRUE(error.empty()) << error;
  plots.clear();
  if (qvtest::ReadRawPlots(project.Path("direct.raw"), plots, error) && !plots.empty()) both.direct = plots.back();
  EXPECT_TRUE(error.empty()) << error;
  return both;
}

// ngspice runs a controlled source of an expression or a polynomial as
// parts of its own, whose nodes and currents once reached the data file.
TEST(DeckChecks, ControlledSourcesOwnEnginePartsStayOutOfTheDataFile) {
  const std::string circuit =
      "V1 A 0 DC 1\nR1 A B 1k\nR0 B 0 1k\nE2 C 0 VALUE={V(B)*2}\nRC C 0 1k\nE3 D 0 POLY(1) B 0 0 2\nRD D 0 1k\n"
      "G4 0 F VALUE={V(B)*2m}\nRF F 0 1k\nE5 H 0 TABLE {V(B)} = (0,0) (1,1)\nRH H 0 1k\n.DC V1 0 2 1\n.END\n";
  const BothRuns both = RunBoth("INTERNAL", "Controlled\n" + circuit, "Controlled\n" + circuit);
  const std::vector<std::string> engineOwn = {"v(e2_int1)", "i(be2)", "i(a$poly$e3)", "v(g4_int1)", "i(bg4)",
                                              "v(e5_int1)", "v(e5_int2)", "i(be5)", "i(ae5)"};
  for (const std::string& v : engineOwn) {
    EXPECT_NE(std::find(both.direct.variables.begin(), both.direct.variables.end(), v), both.direct.variables.end())
        << v << " is no longer ngspice's own: the case shows nothing";
    EXPECT_EQ(std::find(both.adapter.variables.begin(), both.adapter.variables.end(), v), both.adapter.variables.end())
        << v;
  }
  // What the circuit has stays, with ngspice's values.
  for (const char* v : {"v(b)", "v(c)", "v(d)", "v(f)", "v(h)", "i(v1)", "i(e2)"}) {
    const std::vector<double> a = both.adapter.Real(v), d = both.direct.Real(v);
    ASSERT_EQ(a.size(), 3u) << v << both.listing;
    ASSERT_EQ(d.size(), 3u) << v;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], d[k], 1e-12) << v << k;
  }
}

// A coupling of three inductors, which the K part's list of three invites,
// is refused by ngspice: it runs as its three pairs, as ngspice runs them
// written out.
TEST(DeckChecks, CouplingOfThreeInductorsRunsAsItsPairs) {
  const std::string parts =
      "V1 A 0 SIN(0 1 10k)\nR1 A P 10\nL1 P 0 1m\nL2 S 0 1m\nR2 S 0 100\nL3 T 0 4m\nR3 T 0 1k\n";
  const std::string analysis = ".TRAN 1u 200u\n.END\n";
  const BothRuns both = RunBoth("COUPLED", "Coupled\n" + parts + "K1 L1 L2 L3 0.9\n" + analysis,
                                "Coupled\n" + parts + "K1 L1 L2 0.9\nK2 L1 L3 0.9\nK3 L2 L3 0.9\n" + analysis);
  EXPECT_EQ(both.listing.find("ERROR"), std::string::npos) << both.listing;
  const std::vector<double> ta = both.adapter.Real("time"), td = both.direct.Real("time");
  for (const char* v : {"v(s)", "v(t)"}) {
    const std::vector<double> a = both.adapter.Real(v), d = both.direct.Real(v);
    ASSERT_EQ(a.size(), d.size()) << v << both.listing;
    ASSERT_GT(a.size(), 100u) << v;
    double peak = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
      EXPECT_DOUBLE_EQ(ta[k], td[k]);
      EXPECT_NEAR(a[k], d[k], 1e-9) << v << " at " << ta[k];
      peak = std::max(peak, std::fabs(a[k]));
    }
    EXPECT_GT(peak, 0.05) << v << ": the secondary takes no coupled signal";
  }
}

// .DC LIN is the linear sweep ngspice runs without the word.
TEST(DeckChecks, LinearDcSweepRunsItsPoints) {
  EngineProject project;
  project.Write("LIN.CIR", "Lin\nV1 A 0 DC 0\nR1 A B 1k\nR2 B 0 3k\n.DC LIN V1 0 4 0.5\n.END\n");
  const Timed t = RunGuarded(project, "LIN.CIR");
  ASSERT_EQ(t.result.exitCode, 0) << qvtest::FileText(project.Path("LIN.OUT"));
  std::vector<std::complex<double>> b;
  std::string error;
  ASSERT_TRUE(qvtest::ReadRawVector(project.Path("LIN.RAW"), "DC transfer characteristic", "v(b)", b, error)) << error;
  ASSERT_EQ(b.size(), 9u);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(b[k].real(), 0.5 * k * 0.75, 1e-12) << k;
}

// A model parameter ngspice does not know runs with its default: the
// warning with its line reaches standard error, not only the listing.
TEST(DeckChecks, ModelParameterTheSimulatorIgnoresReachesStandardError) {
  EngineProject project;
  project.Write("TYPO.CIR", "Diode\nV1 A 0 DC 1\nR1 A K 1k\nD1 K 0 D1\n.MODEL D1 D (ISS=1e-14)\n.OP\n.END\n");
  const Timed t = RunGuarded(project, "TYPO.CIR");
  EXPECT_EQ(t.result.exitCode, 0);
  const std::string log = qvtest::FileText(project.folder() + "/qvxspice.log");
  EXPECT_NE(log.find("qvxspice: *WARNING*: Model issue on line 5"), std::string::npos) << log;
  EXPECT_NE(log.find("(iss) - ignored"), std::string::npos) << log;
}

// The statement checks on their own: what they let pass.
TEST(DeckChecks, WhatIsNotSurelyWrongPasses) {
  for (const char* element :
       {"R1 A B 1k", "R1 A B R=1k", "RX A B {RV}", "C1 A 0 10n IC=1", "L1 A 0 1m", "VSENSE A B", "V1 A 0",
        "V1 DC 0 5", "I1 A 0 SIN(0 1 1k)", "V1 A 0 PWL(0 0 1m 1)", "E1 A 0 B 0 2", "E1 A 0 VALUE={V(B)*2}",
        "F1 A 0 VS 2", "H1 A 0 POLY(1) VS 0 1", "G1 A 0 TABLE {V(B)} = (0,0) (1,1m)", "B1 A 0 V=V(B)*2",
        "K1 L1 L2 L3 0.9", "T1 A 0 B 0 Z0=50 TD=1n", "Q1 C B E QN", "Q1 C B E S QN 2", "M1 D G S B NM", "M2 D G S VDMOS",
        "D1 A K DX 2", "X1 SUB", "X1 A B SUB PARAMS: R=1", "U1 AND(2) VCC 0 A B Y DMOD IO", "S1 A B C D SW",
        "W1 A B VS SW", "A1 %v(a) %v(b) gain", "R1 A B 1k $ the load (main"}) {
    EXPECT_EQ(qv::ElementStatementFault(element), "") << element;
  }
  for (const char* dc : {"V1 0 5 1", "V1 5 0 -1", "V1 2 2 1", "TEMP -40 85 25", "V1 {A} {B} {C}", "V1 0 1 0.1 V2 0 1 0.5",
                         "LIN V1 0 5 0.1", "V1 0 5 0.1 LIN V2 0 1 0.5", "V1 0 1 10u"})
    EXPECT_EQ(qv::AnalysisStatementFault(".DC", dc), "") << dc;
  for (const char* ac : {"DEC 10 1 1MEG", "OCT 3 1k 1k", "LIN 1 100 100", "LIN 11 0 1k", "DEC {N} 1 1k"})
    EXPECT_EQ(qv::AnalysisStatementFault(".AC", ac), "") << ac;
  for (const char* tran : {"1u 1m", "1u 1m 0 1u", "1u 1m UIC", "1m 1u", "1n 10u 5u 1n UIC", "1u 1m 0 0", "{TS} {TE}"})
    EXPECT_EQ(qv::AnalysisStatementFault(".TRAN", tran), "") << tran;
  for (const char* e : {"RX*2", "-(a+b)/2", "a ? b : c", "IF(V(a,b) > 1, 1k, 2k)", "2**x", "!a && b || c", "f()",
                        "1.5e-3meg", "2k5", "max(a, -b)", "x^-2", "\"text\" *", "@r1[i] +"}) {
    EXPECT_EQ(qv::ExpressionFault(e), "") << e;
  }
  EXPECT_EQ(qv::TwoPointAcStatement("LIN 2 100 1k"), ".ac lin 3 100 1k");
  EXPECT_EQ(qv::TwoPointAcStatement("LIN 3 100 1k"), "");
  EXPECT_EQ(qv::TwoPointAcStatement("DEC 2 100 1k"), "");
}

// The process ids of the processes whose command line holds text.
std::vector<pid_t> ProcessesWith(const std::string& text) {
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    std::string cmdline = qvtest::FileText(entry.path().string() + "/cmdline");
    for (char& c : cmdline)
      if (c == '\0') c = ' ';
    if (cmdline.find(text) != std::string::npos) found.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return found;
}

// kill -9 of the adapter: its ngspice ends with it, and what it left (its
// work folder, its hidden data file beside the netlist) goes at the next start.
TEST(DeckChecks, NgspiceEndsWithAKilledAdapterAndItsLeftoversGoAtTheNextStart) {
  EngineProject project;
  // With its bias point, as the schematic editor's set-up asks: ngspice
  // writes its data file beside the netlist.
  project.Write("LONG.CIR", "Long run\nV1 IN 0 SIN(0 1 1MEG)\nR1 IN OUT 1K\nC1 OUT 0 1N\n.TRAN 1N 1 0.999999 1N\n"
                            ".OPTION SAVEOPB\n.END\n");
  project.Write("OP.CIR", "Divider\nV1 IN 0 DC 10\nR1 IN OUT 3K\nR2 OUT 0 1K\n.OP\n.END\n");
  const std::string work = project.folder() + "/tmp";
  fs::create_directories(work);
  // A folder of a live adapter (this test's process) stays.
  const std::string alive = work + "/qvxspice-" + std::to_string(::getpid()) + "-AbCdEf";
  fs::create_directories(alive);
  const pid_t engine = qvtest::StartEngineProcess(project.Path("LONG.CIR"), work);
  ASSERT_GT(engine, 0);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until && ProcessesWith(work + "/qvxspice-").empty())
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::vector<pid_t> ngspice = ProcessesWith(work + "/qvxspice-");
  ASSERT_FALSE(ngspice.empty()) << "ngspice did not start";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(::kill(engine, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(engine, &status, 0), engine);
  const auto killed = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - killed < std::chrono::seconds(2) && !ProcessesWith(work + "/qvxspice-").empty())
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const bool stillRuns = !ProcessesWith(work + "/qvxspice-").empty();
  // Never leave it behind, whatever the test found.
  for (pid_t p : ngspice) ::kill(p, SIGKILL);
  EXPECT_FALSE(stillRuns) << "ngspice outlived its adapter";

  // What the killed adapter left: its work folder, and the data file that
  // ngspice wrote beside the netlist (a stand-in, should it not have begun).
  const std::string killedPrefix = "qvxspice-" + std::to_string(engine) + "-";
  auto leftOf = [&killedPrefix](const std::string& folder) {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.find(killedPrefix) != std::string::npos) left.push_back(name);
    }
    return left;
  };
  EXPECT_EQ(leftOf(work).size(), 1u);
  if (leftOf(project.folder()).empty()) project.Write("." + killedPrefix + "data.raw", "cut short");

  const pid_t next = qvtest::StartEngineProcess(project.Path("OP.CIR"), work);
  ASSERT_GT(next, 0);
  ASSERT_EQ(::waitpid(next, &status, 0), next);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::vector<std::string> after;
  for (const auto& entry : fs::directory_iterator(work)) after.push_back(entry.path().filename().string());
  EXPECT_EQ(after, std::vector<std::string>{fs::path(alive).filename().string()});
  EXPECT_TRUE(leftOf(project.folder()).empty());
}

// A run whose data outgrows the free space of its disk (here a small
// memory-backed disk of its own) stops with the reason and leaves no data
// file.
TEST(DeckChecks, RunThatWouldFillTheDiskStopsAndLeavesNoDataFile) {
  qvtest::SmallDisk disk(24u << 20);
  ASSERT_TRUE(disk.mounted()) << "a tmpfs of its own takes the superuser";
  std::ofstream(disk / "FULL.CIR") << "Long run\nV1 IN 0 SIN(0 1 1MEG)\nR1 IN OUT 1K\nC1 OUT 0 1N\n.TRAN 1N 1\n.END\n";
  std::atomic<bool> cancel{false};
  std::atomic<bool> done{false};
  std::thread guard([&] {
    for (int i = 0; i < 600 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!done) cancel = true;
  });
  const qv::RunResult r = qvtest::RunEngine({disk / "FULL.CIR", "-QVS"}, disk.path(), &cancel);
  done = true;
  guard.join();
  const std::string listing = qvtest::FileText(disk / "FULL.OUT");
  EXPECT_FALSE(r.cancelled) << "the run did not end by itself";
  EXPECT_EQ(r.exitCode, 1) << listing;
  EXPECT_NE(listing.find("*ERROR*: the simulation was stopped: its data outgrew the free space of the disk that holds " +
                         disk.path()),
            std::string::npos)
      << listing;
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(disk.path())) files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"FULL.CIR", "FULL.OUT", "qvxspice.log"}));
}

}  // namespace

namespace {

// A run whose data ngspice holds in its memory (a .PRINT table) once grew
// without any bound: the watch stops it as it stops a run that fills the
// disk. The bound is lowered for the test, as a user may lower it.
TEST(DeckChecks, RunThatWouldOutgrowTheMemoryStopsAndLeavesNoDataFile) {
  EngineProject project;
  project.Write("MEM.CIR",
                "Long run\nV1 IN 0 SIN(0 1 1MEG)\nR1 IN OUT 1K\nC1 OUT 0 1N\n.TRAN 1N 1\n.PRINT TRAN V(OUT)\n.END\n");
  ::setenv("QV_ENGINE_MEMORY_MB", "64", 1);
  const Timed t = RunGuarded(project, "MEM.CIR");
  ::unsetenv("QV_ENGINE_MEMORY_MB");
  const std::string listing = qvtest::FileText(project.Path("MEM.OUT"));
  EXPECT_FALSE(t.result.cancelled) << "the run did not end by itself";
  EXPECT_EQ(t.result.exitCode, 1) << listing;
  EXPECT_NE(listing.find("*ERROR*: the simulation was stopped: its data outgrew the memory a run may take (the "
                         "simulator held "),
            std::string::npos)
      << listing;
  EXPECT_FALSE(project.Exists("MEM.RAW"));
  EXPECT_FALSE(qvtest::ProcessWithArgumentRuns(project.folder())) << "ngspice was left running";
}

}  // namespace
