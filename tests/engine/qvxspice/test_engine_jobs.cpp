// The engine program on what the set-up and source dialogs write: every
// analysis line runs (or is refused with its reason), the source functions
// follow their formulas, .FOUR and .PRINT give their tables in the listing,
// and run series give one plot per run. ngspice itself runs every deck.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "common/text_lines.h"
#include "engine_run_support.h"
#include "modeldb/model_database_folder.h"
#include "tests/common/full_disk.h"

namespace {

namespace fs = std::filesystem;
using qvtest::EngineProject;
using qvtest::RawPlot;

constexpr double kPi = 3.14159265358979323846;

// Runs the engine on a deck; on failure the listing and the engine's own
// output are printed.
class EngineJobs : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!HasFailure()) return;
    for (const auto& p : projects_) {
      for (const auto& entry : fs::directory_iterator(p->folder())) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && (name.substr(name.size() - 4) == ".OUT" || name == "qvxspice.log")) {
          std::printf("---- %s\n%s\n", name.c_str(), qvtest::FileText(entry.path().string()).c_str());
        }
      }
    }
  }
  EngineProject& Project(const std::string& sub = "") {
    projects_.push_back(std::make_unique<EngineProject>(sub));
    return *projects_.back();
  }
  // Writes name.CIR and runs it; the exit code.
  int Run(EngineProject& project, const std::string& name, const std::string& deck,
          const std::atomic<bool>* cancel = nullptr) {
    project.Write(name + ".CIR", deck);
    return qvtest::RunEngine({project.Path(name + ".CIR"), "-batch"}, project.folder(), cancel).exitCode;
  }
  std::vector<RawPlot> Plots(const EngineProject& project, const std::string& name) {
    std::vector<RawPlot> plots;
    std::string error;
    EXPECT_TRUE(qvtest::ReadRawPlots(project.Path(name + ".RAW"), plots, error)) << error;
    return plots;
  }
  std::vector<std::unique_ptr<EngineProject>> projects_;
};

std::vector<RawPlot> Named(const std::vector<RawPlot>& plots, const std::string& name) {
  std::vector<RawPlot> out;
  for (const RawPlot& p : plots) {
    if (p.name == name) out.push_back(p);
  }
  return out;
}

using qvtest::ValueAt;

// The -3 dB frequency of an AC plot's v(out).
double Corner(const RawPlot& ac) {
  const std::vector<double> f = ac.Real("frequency");
  const std::vector<std::complex<double>> h = ac.Complex("v(out)");
  std::vector<double> gain;
  for (const auto& v : h) gain.push_back(20 * std::log10(std::abs(v)));
  const double level = -10 * std::log10(2.0);
  for (std::size_t i = 1; i < f.size(); ++i) {
    if ((gain[i - 1] - level) * (gain[i] - level) <= 0 && gain[i] != gain[i - 1]) {
      // Between the points the gain runs straight over the logarithm of f.
      const double a = std::log(f[i - 1]), b = std::log(f[i]);
      return std::exp(a + (level - gain[i - 1]) * (b - a) / (gain[i] - gain[i - 1]));
    }
  }
  return NAN;
}

// The table sections of a listing, by heading.
int Sections(const std::string& listing, const std::string& heading) {
  int n = 0;
  for (const std::string& line : qv::SplitLines(listing)) {
    if (line.rfind(" ****     " + heading, 0) == 0) ++n;
  }
  return n;
}

// An RC low-pass whose resistor has a 5 % tolerance; each case adds its lines.
const char* const kRc =
    "RC low-pass\n"
    "V1 IN 0 DC 1 AC 1 SIN(0 1 1k)\n"
    "R1 IN OUT RTOL 1k\n"
    "C1 OUT 0 1u\n"
    ".MODEL RTOL RES (R=1 DEV=5%)\n";

struct AnalysisCase {
  const char* name;
  const char* lines;   // as the set-up dialogs write them
  const char* plot;    // the plot every run writes
  int runs;            // how many of them
  int tables;          // output tables in the listing
  const char* error;   // part of the first error when the line is refused
};

class AnalysisLines : public EngineJobs, public ::testing::WithParamInterface<AnalysisCase> {};

TEST_P(AnalysisLines, RunOrAreRefusedWithTheirReason) {
  const AnalysisCase& c = GetParam();
  EngineProject& project = Project();
  const int exit = Run(project, "DECK", std::string(kRc) + c.lines + "\n.END\n");
  const std::string listing = qvtest::FileText(project.Path("DECK.OUT"));
  const qvtest::ListingScan scan = qvtest::ScanListing(project.Path("DECK.OUT"));
  if (*c.error) {
    EXPECT_EQ(exit, 1);
    ASSERT_FALSE(scan.errorLines.empty());
    EXPECT_NE(scan.errorLines[0].find(c.error), std::string::npos) << scan.errorLines[0];
    EXPECT_FALSE(project.Exists("DECK.RAW"));
    return;
  }
  ASSERT_EQ(exit, 0);
  EXPECT_EQ(scan.errors, 0);
  EXPECT_TRUE(scan.rawData);
  EXPECT_EQ(Named(Plots(project, "DECK"), c.plot).size(), static_cast<std::size_t>(c.runs));
  int tables = 0;
  for (const char* heading :
       {"TRANSIENT ANALYSIS", "AC ANALYSIS", "DC TRANSFER", "NOISE SPECTRAL", "FOURIER", "FREQUENCY RESPONSE"}) {
    tables += Sections(listing, heading);
  }
  EXPECT_EQ(tables, c.tables);
  // The runs' own files are gone.
  for (const auto& entry : fs::directory_iterator(project.folder())) {
    EXPECT_NE(entry.path().filename().string().rfind(".qvxspice", 0), 0u) << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, AnalysisLines,
    ::testing::Values(
        AnalysisCase{"Op", ".OP", "Operating Point", 1, 0, ""},
        AnalysisCase{"Tf", ".TF V(OUT) V1", "Transfer Function", 1, 0, ""},
        AnalysisCase{"Sens", ".SENS V(OUT)", "Sensitivity Analysis", 1, 0, ""},
        AnalysisCase{"Dc", ".DC V1 0 5 0.1", "DC transfer characteristic", 1, 0, ""},
        AnalysisCase{"DcNested", ".DC V1 0 5 1 TEMP 0 50 25", "DC transfer characteristic", 1, 0, ""},
        AnalysisCase{"Tran", ".TRAN 1E-05 0.005", "Transient Analysis", 1, 0, ""},
        AnalysisCase{"TranDelayCeilingUic", ".TRAN 1E-05 0.005 0.001 1E-05 UIC", "Transient Analysis", 1, 0, ""},
        AnalysisCase{"TranCeiling", ".TRAN 1E-05 0.005 0 1E-06", "Transient Analysis", 1, 0, ""},
        AnalysisCase{"AcDec", ".AC DEC 10 10 1E+06", "AC Analysis", 1, 0, ""},
        AnalysisCase{"AcOct", ".AC OCT 5 10 1E+05", "AC Analysis", 1, 0, ""},
        AnalysisCase{"AcLin", ".AC LIN 50 10 1000", "AC Analysis", 1, 0, ""},
        AnalysisCase{"Noise", ".AC DEC 10 10 1E+06\n.NOISE V(OUT) V1", "Noise Spectral Density Curves", 1, 0, ""},
        AnalysisCase{"NoiseInterval", ".AC DEC 10 10 1E+06\n.NOISE V(OUT) V1 5", "Noise Spectral Density Curves", 1,
                     0, ""},
        AnalysisCase{"Disto", ".AC DEC 10 10 1E+06\n.DISTO R1 1 0.001 0.9 1", "", 0, 0, ".DISTO with a load resistor"},
        AnalysisCase{"Temp", ".OP\n.TEMP 85", "Operating Point", 1, 0, ""},
        AnalysisCase{"Temps", ".OP\n.TEMP -55 0 27 85 125", "Operating Point", 5, 0, ""},
        AnalysisCase{"StepList", ".OP\n.STEP R1 LIST 1000 2200 4700", "Operating Point", 3, 0, ""},
        AnalysisCase{"StepLin", ".OP\n.STEP LIN R1 1000 3000 1000", "Operating Point", 3, 0, ""},
        AnalysisCase{"StepDecParam", ".PARAM RV=1k\nR2 OUT 0 {RV}\n.OP\n.STEP DEC PARAM RV 1000 100000 1",
                     "Operating Point", 3, 0, ""},
        AnalysisCase{"StepOct", ".OP\n.STEP OCT C1 1E-06 4E-06 1", "Operating Point", 3, 0, ""},
        AnalysisCase{"StepSource", ".OP\n.STEP V1 LIST 1 2", "Operating Point", 2, 0, ""},
        AnalysisCase{"StepTemp", ".OP\n.STEP TEMP LIST 0 50", "Operating Point", 2, 0, ""},
        AnalysisCase{"StepListPercent", ".OP\n.STEP R1 LIST% -10 0 10", "Operating Point", 3, 0, ""},
        AnalysisCase{"StepLinPercent", ".OP\n.STEP LIN% R1 -10 10 10", "Operating Point", 3, 0, ""},
        AnalysisCase{"StepUnknown", ".OP\n.STEP R9 LIST 1 2", "", 0, 0, "line 7: .STEP R9: the circuit has no part R9"},
        AnalysisCase{"MonteCarlo", ".AC DEC 10 10 1E+06\n.MC 5 SEED=3", "AC Analysis", 5, 0, ""},
        AnalysisCase{"MonteCarloNoSeed", ".OP\n.MC 3", "Operating Point", 3, 0, ""},
        AnalysisCase{"WorstCase", ".OP\n.WC ", "Operating Point", 3, 0, ""},
        AnalysisCase{"WorstCaseCorners", ".OP\n.WC  CORNERS", "Operating Point", 2, 0, ""},
        AnalysisCase{"WorstCaseNoCorner", ".OP\n.WC  NOCORNER", "Operating Point", 3, 0, ""},
        AnalysisCase{"StepAndMonteCarlo", ".OP\n.STEP R1 LIST 1000 2000\n.MC 3 SEED=1", "Operating Point", 6, 0, ""},
        AnalysisCase{"Probe", ".TRAN 1E-05 0.005\n.PROBE", "Transient Analysis", 1, 0, ""},
        AnalysisCase{"ProbeListed", ".TRAN 1E-05 0.005\n.PROBE V(IN) V(OUT)", "Transient Analysis", 1, 0, ""},
        AnalysisCase{"ProbeOptions", ".TRAN 1E-05 0.005\n.PROBE REAL4DATA\n.PROBE TSAVEMIN=1e-05\n.PROBE VONLY NOSUBCKT",
                     "Transient Analysis", 1, 0, ""},
        AnalysisCase{"PrintTran", ".TRAN 1E-05 0.005\n.PRINT NUMDGT=6\n.PRINT TRAN V(OUT)\n.PRINT TRAN/ALL V(IN)",
                     "Transient Analysis", 1, 2, ""},
        AnalysisCase{"PrintDcAcNoise",
                     ".DC V1 0 5 1\n.AC DEC 10 10 1E+06\n.NOISE V(OUT) V1\n.PROBE V(OUT)\n.PRINT DC V(OUT)\n"
                     ".PRINT AC VDB(OUT) VP(OUT)\n.PRINT NOISE INOISE ONOISE",
                     "AC Analysis", 1, 3, ""},
        AnalysisCase{"PrintStepped", ".TRAN 1E-05 0.005\n.PRINT TRAN V(OUT)\n.STEP R1 LIST 1K 2K", "Transient Analysis",
                     2, 2, ""},
        AnalysisCase{"Four", ".TRAN 1E-05 0.005\n.FOUR 1000 V(OUT)", "Transient Analysis", 1, 1, ""},
        AnalysisCase{"FourHarmonics", ".TRAN 1E-05 0.005\n.FOUR 1000 5 V(OUT) V(IN)", "Transient Analysis", 1, 2, ""},
        AnalysisCase{"Fra", ".TRAN 1E-05 0.005\n.FRA V1 100 1000 100 V(OUT) TDMAX=1E-05 NPER=5", "Transient Analysis",
                     1, 1, ""},
        AnalysisCase{"FraDecade", ".TRAN 1E-05 0.005\n.FRA V1 DEC 100 1000 2 V(OUT,0) TSS=0.01 TRMAX=1",
                     "Transient Analysis", 1, 1, ""},
        AnalysisCase{"FraWithoutNode", ".TRAN 1E-05 0.005\n.FRA V1 100 1000 100 NPER=10", "", 0, 0,
                     "line 7: .FRA needs its measurement node"},
        AnalysisCase{"SaveBiasPoint", ".OP\n.STEP R1 LIST 1K 2K\n.OPTION SAVEOPB", "Operating Point", 2, 0, ""},
        // What the bias, transient, DC and multiple-run set-ups write beyond ngspice's own statements.
        AnalysisCase{"SensOfTwoOutputs", ".SENS V(OUT) V(IN,OUT)", "Sensitivity Analysis", 2, 0, ""},
        AnalysisCase{"FourLongerThanTheRun", ".TRAN 1E-05 0.005\n.FOUR 50 V(OUT)", "Transient Analysis", 1, 0, ""},
        AnalysisCase{"DcOfAParameter", ".PARAM RV=1k\nR2 OUT 0 {RV}\n.DC PARAM RV 1k 4k 1k",
                     "DC transfer characteristic", 1, 0, ""},
        AnalysisCase{"DcOfAParameterLogarithmic", ".PARAM RV=1k\nR2 OUT 0 {RV}\n.DC DEC PARAM RV 1k 4k 1", "", 0, 0,
                     "line 8: a DC sweep of a parameter goes in linear steps"},
        AnalysisCase{"Alter", ".OP\n.ALTER\nR1 IN OUT RTOL 2k\n.ALTER second\n.PARAM X=1", "Operating Point", 3, 0, ""},
        AnalysisCase{"AlterWithAnAnalysis", ".OP\n.ALTER\n.TRAN 1U 1M", "", 0, 0,
                     "line 8: .TRAN in an .ALTER block cannot be run"},
        AnalysisCase{"LibraryFileWithABlank", ".OP\n.LIB \"no such.lib\" TT", "", 0, 0, "no such.lib is not found"}),
    [](const ::testing::TestParamInfo<AnalysisCase>& info) { return std::string(info.param.name); });

// What the dialogs write, run as galder32 runs it and checked against the
// circuit's closed form: each case's netlist (after its title line), the
// text of <title>.ALT when it has one, and its check of the data file's
// plots and the listing.
struct NumbersCase {
  const char* name;
  const char* netlist;
  const char* alterFile;
  void (*check)(const std::vector<RawPlot>& plots, const std::string& listing);
};

class DialogLineNumbers : public EngineJobs, public ::testing::WithParamInterface<NumbersCase> {};

TEST_P(DialogLineNumbers, MatchTheClosedForm) {
  const NumbersCase& c = GetParam();
  EngineProject& project = Project();
  if (*c.alterFile) project.Write("DECK.ALT", c.alterFile);
  project.Write("DECK.CIR", std::string(c.name) + "\n" + c.netlist + ".END\n");
  const qv::RunResult run = qvtest::RunEngine({project.Path("DECK.CIR"), "-QVS"}, project.folder());
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(qvtest::ScanListing(project.Path("DECK.OUT")).errors, 0);
  c.check(Plots(project, "DECK"), qvtest::FileText(project.Path("DECK.OUT")));
}

// The first value of a variable in each plot of a name.
std::vector<double> FirstValues(const std::vector<RawPlot>& plots, const std::string& plot, const std::string& name) {
  std::vector<double> out;
  for (const RawPlot& p : Named(plots, plot)) {
    const std::vector<double> v = p.Real(name);
    out.push_back(v.empty() ? NAN : v[0]);
  }
  return out;
}

constexpr double kBoltzmann = 1.380649e-23;

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogLineNumbers,
    ::testing::Values(
        // The noise set-up's summary interval: every frequency of the sweep stays,
        // each with the RC's output noise 4kTR / (1 + (2 pi f R C)^2).
        NumbersCase{"NoiseWithASummaryInterval",
                    "V1 IN 0 DC 0 AC 1\nR1 IN OUT 1k\nC1 OUT 0 1u\n.AC DEC 2 10 100K\n.NOISE V(OUT) V1 10\n", "",
                    [](const std::vector<RawPlot>& plots, const std::string&) {
                      const std::vector<RawPlot> noise = Named(plots, "Noise Spectral Density Curves");
                      ASSERT_EQ(noise.size(), 1u);
                      const std::vector<double> f = noise[0].Real("frequency");
                      const std::vector<double> v = noise[0].Real("onoise_spectrum");
                      ASSERT_EQ(f.size(), 9u);
                      ASSERT_EQ(v.size(), 9u);
                      for (std::size_t i = 0; i < f.size(); ++i) {
                        const double wrc = 2 * kPi * f[i] * 1e3 * 1e-6;
                        const double expected = std::sqrt(4 * kBoltzmann * 300.15 * 1e3 / (1 + wrc * wrc));
                        EXPECT_NEAR(v[i], expected, 1e-3 * expected) << f[i] << " Hz";
                      }
                    }},
        // The noise total of an .AC LIN of 2 points is integrated over the
        // two listed frequencies only: the divider's flat output noise 4kT
        // 500 ohm over 99 kHz, and at the input twice it (the gain is 1/2).
        // The run's middle frequency of the AC analysis is none of the
        // noise analysis's, and its tables and data file list two points.
        NumbersCase{"NoiseTotalOfATwoPointSweep",
                    "V1 IN 0 DC 0 AC 1\nR1 IN OUT 1K\nR2 OUT 0 1K\n.AC LIN 2 1K 100K\n.NOISE V(OUT) V1\n"
                    ".PRINT NOISE ONOISE\n.PROBE V(OUT)\n",
                    "",
                    [](const std::vector<RawPlot>& plots, const std::string& listing) {
                      const double total = std::sqrt(4 * kBoltzmann * 300.15 * 500 * 99e3);
                      const std::vector<double> out = FirstValues(plots, "Integrated Noise", "v(onoise_total)");
                      const std::vector<double> in = FirstValues(plots, "Integrated Noise", "v(inoise_total)");
                      ASSERT_EQ(out.size(), 1u);
                      ASSERT_EQ(in.size(), 1u);
                      EXPECT_NEAR(out[0], total, 1e-6 * total);
                      EXPECT_NEAR(in[0], 2 * total, 2e-6 * total);
                      const std::vector<RawPlot> noise = Named(plots, "Noise Spectral Density Curves");
                      ASSERT_EQ(noise.size(), 1u);
                      EXPECT_EQ(noise[0].Real("frequency"), (std::vector<double>{1e3, 1e5}));
                      ASSERT_EQ(Named(plots, "AC Analysis").size(), 1u);
                      EXPECT_EQ(Named(plots, "AC Analysis")[0].Real("frequency"), (std::vector<double>{1e3, 1e5}));
                      const std::size_t table = listing.find("NOISE SPECTRAL DENSITY CURVES");
                      ASSERT_NE(table, std::string::npos);
                      const std::string rows = listing.substr(table, 200);
                      EXPECT_NE(rows.find("1.0000000E+03"), std::string::npos) << rows;
                      EXPECT_NE(rows.find("1.0000000E+05"), std::string::npos) << rows;
                      EXPECT_EQ(rows.find("5.0500000E+04"), std::string::npos) << rows;
                    }},
        // NOISE and SIN on one current source into 1 ohm: the sine is there,
        // and what is left has the rms of the white density, sqrt(S fhigh).
        NumbersCase{"NoiseBesideASine",
                    "I1 0 N NOISE WHITE 1e-6 0 5k SIN 0 1 100\nRN N 0 1\n.TRAN 10U 0.4\n.OPTION SEED=3\n", "",
                    [](const std::vector<RawPlot>& plots, const std::string&) {
                      const std::vector<RawPlot> tran = Named(plots, "Transient Analysis");
                      ASSERT_EQ(tran.size(), 1u);
                      const qvtest::SignalAndRest split =
                          qvtest::SplitSignal(tran[0].Real("time"), tran[0].Real("v(n)"), 1e-4, 3999,
                                              [](double t) { return std::sin(2 * kPi * 100 * t); });
                      EXPECT_NEAR(split.amplitude, 1, 0.02) << "the sine's amplitude";
                      EXPECT_NEAR(split.restRms, std::sqrt(1e-6 * 5e3), 0.05 * std::sqrt(1e-6 * 5e3));
                    }},
        // The multipliers of RES, CAP and IND models: 1 V at 1 kHz drives
        // 1 / 2k, 2 pi 1k 2u and 1 / (2 pi 1k 3m).
        NumbersCase{"ModelMultipliers",
                    "VR A 0 DC 0 AC 1\nR1 A 0 RM 1K\nVC B 0 DC 0 AC 1\nC1 B 0 CM 1u\nVL C 0 DC 0 AC 1\nL1 C 0 LM 1m\n"
                    ".MODEL RM RES (R=2)\n.MODEL CM CAP (C=2 DEV=5%)\n.MODEL LM IND (L=3)\n.AC LIN 1 1K 1K\n",
                    "",
                    [](const std::vector<RawPlot>& plots, const std::string&) {
                      const std::vector<RawPlot> ac = Named(plots, "AC Analysis");
                      ASSERT_EQ(ac.size(), 1u);
                      EXPECT_NEAR(std::abs(ac[0].Complex("i(vr)").at(0)), 1 / 2e3, 1e-9);
                      EXPECT_NEAR(std::abs(ac[0].Complex("i(vc)").at(0)), 2 * kPi * 1e3 * 2e-6, 1e-9);
                      EXPECT_NEAR(std::abs(ac[0].Complex("i(vl)").at(0)), 1 / (2 * kPi * 1e3 * 3e-3), 1e-6);
                    }},
        // .PROBE I(R1): the current under the name written, 1 V / 2k.
        NumbersCase{"ProbeOfAResistorCurrent", "V1 A 0 DC 1\nR1 A 0 2K\n.TRAN 1U 10U\n.PROBE V(A) I(R1)\n", "",
                    [](const std::vector<RawPlot>& plots, const std::string&) {
                      const std::vector<RawPlot> tran = Named(plots, "Transient Analysis");
                      ASSERT_EQ(tran.size(), 1u);
                      const std::vector<double> i = tran[0].Real("i(r1)");
                      ASSERT_FALSE(i.empty()) << "no vector i(r1)";
                      EXPECT_NEAR(i.back(), 0.5e-3, 1e-12);
                    }},
        // The same in each run of a series, whose data files are joined.
        NumbersCase{"ProbeOfAResistorCurrentStepped",
                    "V1 A 0 DC 1\nR1 A 0 2K\n.TRAN 1U 10U\n.PROBE V(A) I(R1)\n.STEP R1 LIST 2K 4K\n", "",
                    [](const std::vector<RawPlot>& plots, const std::string&) {
                      const std::vector<double> i = FirstValues(plots, "Transient Analysis", "i(r1)");
                      ASSERT_EQ(i.size(), 2u);
                      EXPECT_NEAR(i[0], 0.5e-3, 1e-12);
                      EXPECT_NEAR(i[1], 0.25e-3, 1e-12);
                    }},
        // .SENS of two outputs of a divider of 1k and 1k from 1 V: dV(B)/dR1 =
        // -V R2/(R1+R2)^2, and the opposite for V(A,B), one plot each in order.
        NumbersCase{"SensOfTwoOutputs", "V1 A 0 DC 1\nR1 A B 1K\nR2 B 0 1K\n.SENS V(B) V(A,B)\n", "",
                    [](const std::vector<RawPlot>& plots, const std::string&) {
                      const std::vector<double> r1 = FirstValues(plots, "Sensitivity Analysis", "v(r1)");
                      ASSERT_EQ(r1.size(), 2u);
                      EXPECT_NEAR(r1[0], -2.5e-4, 1e-9);
                      EXPECT_NEAR(r1[1], 2.5e-4, 1e-9);
                    }},
        // A .PROBE of listed variables beside every analysis of the set-up
        // on the divider of 1k and 1k (C1 of 1u at B): each analysis has its
        // plot, the transfer function 0.5 with 2k in and 500 out, dV(B)/dR1
        // -2.5e-4 /ohm, and I(R1) 0.5 mA at the bias point.
        NumbersCase{"ListedProbeKeepsEveryAnalysis",
                    "V1 A 0 DC 1 AC 1\nR1 A B 1K\nR2 B 0 1K\nC1 B 0 1U\n.OP\n.TF V(B) V1\n.SENS V(B)\n.PZ A 0 B 0 VOL "
                    "POL\n"
                    ".DC V1 0 1 0.5\n.AC DEC 1 1 10\n.NOISE V(B) V1\n.TRAN 1U 5U\n.PROBE V(B) I(R1)\n",
                    "",
                    [](const std::vector<RawPlot>& plots, const std::string&) {
                      for (const char* plot : {"Operating Point", "Transfer Function", "Sensitivity Analysis",
                                               "Pole-Zero Analysis", "DC transfer characteristic", "AC Analysis",
                                               "Noise Spectral Density Curves", "Transient Analysis"}) {
                        EXPECT_EQ(Named(plots, plot).size(), 1u) << plot;
                      }
                      EXPECT_NEAR(FirstValues(plots, "Transfer Function", "v(transfer_function)").at(0), 0.5, 1e-12);
                      EXPECT_NEAR(FirstValues(plots, "Transfer Function", "v(v1#input_impedance)").at(0), 2000, 1e-9);
                      EXPECT_NEAR(FirstValues(plots, "Transfer Function", "v(output_impedance_at_v(b))").at(0), 500,
                                  1e-9);
                      EXPECT_NEAR(FirstValues(plots, "Sensitivity Analysis", "v(r1)").at(0), -2.5e-4, 1e-9);
                      // The pole of 1k and 1u||1k: -1 / (500 ohm * 1u).
                      EXPECT_NEAR(FirstValues(plots, "Pole-Zero Analysis", "v(pole(1))").at(0), -2000, 1e-6);
                      EXPECT_NEAR(FirstValues(plots, "Operating Point", "i(r1)").at(0), 0.5e-3, 1e-15);
                      EXPECT_NEAR(FirstValues(plots, "Transient Analysis", "i(r1)").at(0), 0.5e-3, 1e-15);
                      // Listed variables only, and none of the engine's own.
                      EXPECT_EQ(Named(plots, "Operating Point").at(0).variables, (std::vector<std::string>{"v(b)", "i(r1)"}));
                    }},
        // Currents of parts inside subcircuits, nested too: 1 V over the 1k
        // of X1 (the inductor and the 0 V source in series with it) and over
        // the 2k of X1.X2; no current into the charged capacitor. The
        // diode and the transistors take theirs through sense sources in
        // their definitions, charge currents and all: the diode's reverse
        // current, the base current that RB sets, the collector current its
        // 1k passes, and each terminal current of the nested MOSFET, which
        // add up to nothing.
        NumbersCase{"CurrentsOfPartsInsideSubcircuits",
                    "V1 A 0 DC 1\nX1 A 0 SUB\n.SUBCKT SUB P N\nR1 P M 1K\nL1 M Q 1M\nV2 Q N DC 0\nC1 P N 1U\n"
                    "D1 N P DN\nX2 P N INNER\nRB P B 100K\nRC P CC 1K\nQ1 CC B N QN\n.ENDS\n"
                    ".SUBCKT INNER P N\nR1 P N 2K\nRD P D 1K\nM1 D P N N NM\n.ENDS\n.MODEL DN D\n"
                    ".MODEL QN NPN BF=50 CJE=1P\n.MODEL NM NMOS LEVEL=1 VTO=0.5 KP=1E-4 CGSO=1N\n.TRAN 1U 10U\n"
                    ".PROBE V(A) V(X1.B) V(X1.CC) V(X1.X2.D) I(X1.R1) I(X1.L1) I(X1.V2) I(X1.C1) I(X1.X2.R1) "
                    "I(X1.D1) IB(X1.Q1) IC(X1.Q1) IE(X1.Q1) ID(X1.X2.M1) IG(X1.X2.M1) IS(X1.X2.M1) IB(X1.X2.M1)\n",
                    "",
                    [](const std::vector<RawPlot>& plots, const std::string& listing) {
                      const std::vector<RawPlot> tran = Named(plots, "Transient Analysis");
                      ASSERT_EQ(tran.size(), 1u);
                      const RawPlot& p = tran[0];
                      for (const auto& [name, value] :
                           std::vector<std::pair<const char*, double>>{{"i(x1.r1)", 1e-3},
                                                                       {"i(x1.l1)", 1e-3},
                                                                       {"i(x1.v2)", 1e-3},
                                                                       {"i(x1.c1)", 0},
                                                                       {"i(x1.x2.r1)", 0.5e-3},
                                                                       {"i(x1.d1)", -1e-14}}) {
                        const std::vector<double> i = p.Real(name);
                        ASSERT_FALSE(i.empty()) << name;
                        EXPECT_NEAR(i.back(), value, 1e-12) << name;
                      }
                      const double vb = p.Real("v(x1.b)").back();
                      const double vc = p.Real("v(x1.cc)").back();
                      const double vd = p.Real("v(x1.x2.d)").back();
                      const double ib = p.Real("ib(x1.q1)").back(), ic = p.Real("ic(x1.q1)").back();
                      EXPECT_NEAR(p.Real("ib(x1.q1)").back(), (1 - vb) / 100e3, 1e-15);
                      EXPECT_NEAR(p.Real("ic(x1.q1)").back(), (1 - vc) / 1e3, 1e-13);
                      EXPECT_NEAR(ic / ib, 50, 1);
                      EXPECT_NEAR(p.Real("ie(x1.q1)").back(), -(ib + ic), 1e-12);
                      const double id = p.Real("id(x1.x2.m1)").back();
                      EXPECT_NEAR(id, (1 - vd) / 1e3, 1e-13);
                      EXPECT_GT(id, 1e-6);
                      const double sum = id + p.Real("ig(x1.x2.m1)").back() + p.Real("is(x1.x2.m1)").back() +
                                         p.Real("ib(x1.x2.m1)").back();
                      EXPECT_NEAR(sum, 0, 1e-15);
                      EXPECT_EQ(listing.find("left out"), std::string::npos) << listing;
                      for (const std::string& name : p.variables) EXPECT_EQ(name.find("qv"), std::string::npos) << name;
                    }},
        // Currents with an AC modifier are saved as the complex current,
        // whose magnitude and phase the viewer derives: at 1/(2 pi R C), I(R1)
        // = I(C1) = 1 V / (1k - j 1k), and the diode (reverse, 0 V) takes
        // next to nothing.
        NumbersCase{"CurrentsWithAnAcModifier",
                    "V1 A 0 DC 0 AC 1\nR1 A B 1K\nC1 B 0 1U\nD1 0 B DN\n.MODEL DN D\n"
                    ".AC LIN 1 159.15494309189535 159.15494309189535\n.PROBE IM(R1) IP(C1) IDB(D1) IR(C1) IM(V1) "
                    "VDB(B)\n",
                    "",
                    [](const std::vector<RawPlot>& plots, const std::string&) {
                      const std::vector<RawPlot> ac = Named(plots, "AC Analysis");
                      ASSERT_EQ(ac.size(), 1u);
                      EXPECT_EQ(ac[0].variables,
                                (std::vector<std::string>{"frequency", "i(r1)", "i(c1)", "i(d1)", "i(v1)", "v(b)"}));
                      const std::complex<double> expected = 1.0 / std::complex<double>(1e3, -1e3);
                      ASSERT_FALSE(ac[0].Complex("i(r1)").empty());
                      EXPECT_LT(std::abs(ac[0].Complex("i(r1)").at(0) - expected), 1e-12);
                      EXPECT_LT(std::abs(ac[0].Complex("i(c1)").at(0) - expected), 1e-9);
                      EXPECT_LT(std::abs(ac[0].Complex("i(d1)").at(0)), 1e-9);
                      EXPECT_LT(std::abs(ac[0].Complex("i(v1)").at(0) + expected), 1e-12);
                    }},
        // The .ALTER option's file: the circuit as written, then R1 of 3k,
        // then a parameter of 2, then V1 of 2 V: V(B) of each run.
        NumbersCase{"AlterBlocks",
                    "V1 A 0 DC 1\nR1 A B 1K\nR2 B 0 RM 1K\n.MODEL RM RES (R=1)\n.PARAM P=1\nR3 B 0 {P*1k}\n.OP\n"
                    ".INC DECK.ALT\n",
                    "* alter file\n.ALTER bigger R1\nR1 A B 3K\n.ALTER\n.PARAM P=2\n.ALTER\nV1 A 0 DC 2\n",
                    [](const std::vector<RawPlot>& plots, const std::string&) {
                      const std::vector<double> b = FirstValues(plots, "Operating Point", "v(b)");
                      ASSERT_EQ(b.size(), 4u);
                      EXPECT_NEAR(b[0], 500.0 / 1500, 1e-9);
                      EXPECT_NEAR(b[1], 500.0 / 3500, 1e-9);
                      EXPECT_NEAR(b[2], 2000.0 / 3 / (1000 + 2000.0 / 3), 1e-9);
                      EXPECT_NEAR(b[3], 2 * 500.0 / 1500, 1e-9);
                    }},
        // .FOUR of 50 Hz over 5 ms: the transient stays, the listing says why
        // there is no Fourier table.
        NumbersCase{"FourLongerThanTheRun", "V1 A 0 SIN(0 1 50)\nR1 A 0 1k\n.TRAN 10U 5M\n.FOUR 50 V(A)\n", "",
                    [](const std::vector<RawPlot>& plots, const std::string& listing) {
                      const std::vector<RawPlot> tran = Named(plots, "Transient Analysis");
                      ASSERT_EQ(tran.size(), 1u);
                      const std::vector<double> t = tran[0].Real("time"), v = tran[0].Real("v(a)");
                      EXPECT_NEAR(ValueAt(t, v, 2.5e-3), std::sin(2 * kPi * 50 * 2.5e-3), 1e-3);
                      EXPECT_NE(listing.find("*WARNING: line 5: .FOUR 50 needs a run of at least one period"),
                                std::string::npos);
                      EXPECT_EQ(Sections(listing, "FOURIER"), 0);
                    }},
        // .DC of a parameter: V(B) = RV / (1k + RV) over RV, and nested
        // inside a sweep of V1, V1 RV / (1k + RV) over V1.
        NumbersCase{"DcOfAParameter", "V1 A 0 DC 1\nR1 A B 1K\n.PARAM RV=1k\nR2 B 0 {RV}\n.DC PARAM RV 1k 4k 1k\n", "",
                    [](const std::vector<RawPlot>& plots, const std::string&) {
                      const std::vector<RawPlot> dc = Named(plots, "DC transfer characteristic");
                      ASSERT_EQ(dc.size(), 1u);
                      const std::vector<double> rv = dc[0].Real("rv"), b = dc[0].Real("v(b)");
                      ASSERT_EQ(rv, (std::vector<double>{1e3, 2e3, 3e3, 4e3}));
                      ASSERT_EQ(b.size(), 4u);
                      for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(b[i], rv[i] / (1e3 + rv[i]), 1e-9);
                    }},
        NumbersCase{"DcOfAParameterAroundASource",
                    "V1 A 0 DC 1\nR1 A B 1K\n.PARAM RV=1k\nR2 B 0 {RV}\n.DC V1 0 2 1 PARAM RV 1k 2k 1k\n", "",
                    [](const std::vector<RawPlot>& plots, const std::string&) {
                      const std::vector<RawPlot> dc = Named(plots, "DC transfer characteristic");
                      ASSERT_EQ(dc.size(), 1u);
                      const std::vector<double> b = dc[0].Real("v(b)");
                      ASSERT_EQ(b.size(), 6u);
                      for (std::size_t i = 0; i < 6; ++i) {
                        const double v1 = static_cast<double>(i % 3), rv = i < 3 ? 1e3 : 2e3;
                        EXPECT_NEAR(b[i], v1 * rv / (1e3 + rv), 1e-9) << "point " << i;
                      }
                    }},
        // A step of a part's value is multiplied by its model: 1 V over 2k and 4k.
        NumbersCase{"StepOfAMultipliedResistor",
                    "V1 A 0 DC 1\nR1 A 0 RM 1K\n.MODEL RM RES (R=2)\n.OP\n.STEP R1 LIST 1K 2K\n", "",
                    [](const std::vector<RawPlot>& plots, const std::string&) {
                      const std::vector<double> i = FirstValues(plots, "Operating Point", "i(v1)");
                      ASSERT_EQ(i.size(), 2u);
                      EXPECT_NEAR(i[0], -1 / 2e3, 1e-12);
                      EXPECT_NEAR(i[1], -1 / 4e3, 1e-12);
                    }},
        // .PROBE VONLY: the voltages of a divider and no current.
        NumbersCase{"ProbeVoltagesOnly", "V1 A 0 SIN(0 1 1k)\nR1 A B 1k\nR2 B 0 1k\n.TRAN 10U 1M\n.PROBE VONLY\n", "",
                    [](const std::vector<RawPlot>& plots, const std::string&) {
                      const std::vector<RawPlot> tran = Named(plots, "Transient Analysis");
                      ASSERT_EQ(tran.size(), 1u);
                      EXPECT_EQ(tran[0].variables, (std::vector<std::string>{"time", "v(a)", "v(b)"}));
                      const std::vector<double> t = tran[0].Real("time"), b = tran[0].Real("v(b)");
                      EXPECT_NEAR(ValueAt(t, b, 0.25e-3), 0.5, 1e-3);
                    }},
        // Currents of parts without a branch of their own in an AC analysis:
        // the small-signal current of the RC, jwC / (1 + jwRC) from 1 V, the
        // same through R1 and C1, under the names written and no others.
        NumbersCase{"AcCurrentsOfAResistorAndACapacitor",
                    "V1 A 0 DC 0 AC 1\nR1 A B 1k\nC1 B 0 1u\n.PROBE I(R1) I(C1)\n.AC DEC 1 10 1k\n", "",
                    [](const std::vector<RawPlot>& plots, const std::string&) {
                      const std::vector<RawPlot> ac = Named(plots, "AC Analysis");
                      ASSERT_EQ(ac.size(), 1u);
                      EXPECT_EQ(ac[0].variables, (std::vector<std::string>{"frequency", "i(r1)", "i(c1)"}));
                      const std::vector<double> f = ac[0].Real("frequency");
                      const std::vector<std::complex<double>> ir = ac[0].Complex("i(r1)"), ic = ac[0].Complex("i(c1)");
                      ASSERT_EQ(f.size(), 3u);
                      ASSERT_EQ(ir.size(), 3u);
                      ASSERT_EQ(ic.size(), 3u);
                      for (std::size_t i = 0; i < f.size(); ++i) {
                        const std::complex<double> jwc(0, 2 * kPi * f[i] * 1e-6);
                        const std::complex<double> expected = jwc / (1.0 + jwc * 1e3);
                        EXPECT_NEAR(std::abs(ic[i] - expected), 0, 1e-6 * std::abs(expected)) << f[i] << " Hz";
                        EXPECT_NEAR(std::abs(ir[i] - expected), 0, 1e-6 * std::abs(expected)) << f[i] << " Hz";
                      }
                    }},
        // A diode's current: the bias current in the bias point, in the AC
        // analysis the small-signal current R1 brings it, (V(A) - V(B)) / 1k;
        // with everything saved beside it, none of the adapter's own vectors.
        NumbersCase{"AcCurrentOfADiode",
                    "V1 A 0 DC 1 AC 1\nR1 A B 1k\nD1 B 0 DX\nC1 B 0 100n\n.MODEL DX D(IS=1e-14)\n.PROBE\n"
                    ".PROBE I(D1)\n.OP\n.AC DEC 1 10 10k\n",
                    "",
                    [](const std::vector<RawPlot>& plots, const std::string&) {
                      const std::vector<RawPlot> op = Named(plots, "Operating Point");
                      const std::vector<RawPlot> ac = Named(plots, "AC Analysis");
                      ASSERT_EQ(op.size(), 1u);
                      ASSERT_EQ(ac.size(), 1u);
                      for (const RawPlot* p : {&op[0], &ac[0]}) {
                        for (const std::string& v : p->variables) EXPECT_EQ(v.find("qv"), std::string::npos) << v;
                      }
                      const double bias = op[0].Real("i(d1)").at(0);
                      EXPECT_NEAR(bias, (1 - op[0].Real("v(b)").at(0)) / 1e3, 1e-12);
                      const std::vector<std::complex<double>> a = ac[0].Complex("v(a)"), b = ac[0].Complex("v(b)"),
                                                              d = ac[0].Complex("i(d1)");
                      ASSERT_EQ(d.size(), 4u);
                      ASSERT_EQ(a.size(), 4u);
                      ASSERT_EQ(b.size(), 4u);
                      for (std::size_t i = 0; i < d.size(); ++i) {
                        // The capacitor takes its part: the diode's is what R1 brings less it.
                        const double f = ac[0].Real("frequency")[i];
                        const std::complex<double> capacitor = std::complex<double>(0, 2 * kPi * f * 100e-9) * b[i];
                        const std::complex<double> expected = (a[i] - b[i]) / 1e3 - capacitor;
                        EXPECT_NEAR(std::abs(d[i] - expected), 0, 1e-6 * std::abs(expected)) << f << " Hz";
                        EXPECT_GT(std::abs(std::abs(d[i]) - bias), 1e-5) << "the bias current at " << f << " Hz";
                      }
                    }},
        // Logic parts and a source's noise beside its waveform: the data file
        // names the circuit's nodes and sources, each once, and none of the
        // bridges and helper sources the engine runs them with.
        NumbersCase{"OwnNamesStayOutOfTheDataFile",
                    "V1 A 0 PULSE(0 5 0 1N 1N 1U 2U)\nU3 INV(2) Y1 Y2 A A\nR1 Y1 0 1k\nR2 Y2 0 1k\n"
                    "V2 N 0 SIN(0 1 100) NOISE WHITE 1e-6 0 5k\nRN N 0 1\n.TRAN 1N 4U\n.PROBE\n",
                    "",
                    [](const std::vector<RawPlot>& plots, const std::string&) {
                      const std::vector<RawPlot> tran = Named(plots, "Transient Analysis");
                      ASSERT_EQ(tran.size(), 1u);
                      EXPECT_EQ(tran[0].variables,
                                (std::vector<std::string>{"time", "v(a)", "v(y1)", "v(y2)", "v(n)", "i(v2)", "i(v1)",
                                                          "i(r1)", "i(r2)", "i(rn)"}));
                      const std::vector<double> t = tran[0].Real("time"), y = tran[0].Real("v(y1)");
                      EXPECT_NEAR(ValueAt(t, y, 0.5e-6), 0, 0.01) << "the inverse of 5 V";
                      EXPECT_NEAR(ValueAt(t, y, 1.5e-6), 5, 0.01) << "the inverse of 0 V";
                    }},
        // A .PRINT table beside an AC analysis of a current: the data file
        // holds every analysis's plot, the RC's AC current jwC / (1 + jwRC).
        NumbersCase{"PrintDcBesideAnAcCurrent",
                    "V1 A 0 DC 1 AC 1\nR1 A C 1k\nC1 C 0 1u\n.DC V1 0 1 0.5\n.AC DEC 1 10 1k\n.PROBE V(C) I(R1)\n"
                    ".PRINT DC I(V1)\n",
                    "",
                    [](const std::vector<RawPlot>& plots, const std::string& listing) {
                      const std::vector<RawPlot> dc = Named(plots, "DC transfer characteristic");
                      const std::vector<RawPlot> ac = Named(plots, "AC Analysis");
                      ASSERT_EQ(dc.size(), 1u);
                      ASSERT_EQ(ac.size(), 1u);
                      EXPECT_EQ(Sections(listing, "DC TRANSFER"), 1);
                      const std::vector<double> f = ac[0].Real("frequency");
                      const std::vector<std::complex<double>> i = ac[0].Complex("i(r1)");
                      ASSERT_EQ(i.size(), f.size());
                      for (std::size_t k = 0; k < f.size(); ++k) {
                        const std::complex<double> jwc(0, 2 * kPi * f[k] * 1e-6);
                        EXPECT_NEAR(std::abs(i[k]), std::abs(jwc / (1.0 + jwc * 1e3)), 1e-9) << f[k] << " Hz";
                      }
                      EXPECT_NEAR(dc[0].Real("v(c)").back(), 1, 1e-9);
                    }},
        // A save interval that does not divide the run: the data still ends
        // at the stop time, no two points closer than the interval.
        NumbersCase{"SaveIntervalKeepsTheEnd", "V1 A 0 SIN(0 1 1k)\nR1 A 0 1k\n.TRAN 1U 3M\n.PROBE TSAVEMIN=0.0007\n",
                    "",
                    [](const std::vector<RawPlot>& plots, const std::string&) {
                      const std::vector<RawPlot> tran = Named(plots, "Transient Analysis");
                      ASSERT_EQ(tran.size(), 1u);
                      const std::vector<double> t = tran[0].Real("time"), v = tran[0].Real("v(a)");
                      ASSERT_GE(t.size(), 4u);
                      EXPECT_NEAR(t.back(), 3e-3, 1e-12);
                      EXPECT_NEAR(v.back(), std::sin(2 * kPi * 1e3 * 3e-3), 1e-3);
                      for (std::size_t i = 1; i < t.size(); ++i) EXPECT_GE(t[i] - t[i - 1], 7e-4 * (1 - 1e-9)) << t[i];
                    }},
        // .PROBE TSAVEMIN: no two saved points closer than the interval, the
        // values still those of the circuit.
        NumbersCase{"SaveInterval", "V1 A 0 SIN(0 1 1k)\nR1 A 0 1k\n.TRAN 1U 5M 0 1U\n.PROBE TSAVEMIN=1e-04\n", "",
                    [](const std::vector<RawPlot>& plots, const std::string&) {
                      const std::vector<RawPlot> tran = Named(plots, "Transient Analysis");
                      ASSERT_EQ(tran.size(), 1u);
                      const std::vector<double> t = tran[0].Real("time"), v = tran[0].Real("v(a)");
                      ASSERT_GE(t.size(), 40u);
                      EXPECT_LE(t.size(), 51u);
                      for (std::size_t i = 1; i < t.size(); ++i) {
                        EXPECT_GE(t[i] - t[i - 1], 1e-4 * (1 - 1e-9)) << "at " << t[i];
                        EXPECT_NEAR(v[i], std::sin(2 * kPi * 1e3 * t[i]), 1e-3);
                      }
                    }}),
    [](const ::testing::TestParamInfo<NumbersCase>& info) { return std::string(info.param.name); });

// One transient run of every source function, each on its own node with a
// 1 ohm load, checked against its formula at a few times.
TEST_F(EngineJobs, SourceFunctionsFollowTheirFormulas) {
  EngineProject& project = Project("source functions");
  {
    std::ofstream data(project.Path("wave data.txt"));
    data << "time,value\n";
    for (int i = 0; i <= 40; ++i) data << i * 0.1e-3 << ", " << std::sin(2 * kPi * 500 * i * 0.1e-3) << "\n";
  }
  const std::string deck =
      "Source functions\n"
      "VSIN SIN 0 SIN 0.5 2 1k 0.5m 100\n"
      "VPULSE PULSE 0 PULSE 0 5 1m 0.1m 0.1m 0.5m 2m 2\n"
      "VEXP EXP 0 EXP 0 1 0.5m 0.2m 2m 0.3m\n"
      "VSFFM SFFM 0 SFFM 0.1 1 5k 2 500\n"
      "VAM AM 0 AM 2 5k 500 1 0.2m\n"
      "VSFAM SFAM 0 SFAM 0 1 10k 0.5 1k\n"
      "VSFAMO SFAMO 0 SFAM 0.3 1 10k 0.5 1k\n"
      "ISFAMO 0 ISFAMO SFAM 0.3 1 10k 0.5 1k\n"
      "VSFAMD SFAMD 0 7 SFAM 0.3 1 10k 0.5 1k\n"
      ".PARAM MI=0.5\nVSFAMX SFAMX 0 SFAM 0 1 10k {MI} 1k\n"
      "VPWL PWL 0 PWL TD=0.5m TS=2 VOFF=1 VS=0.5\n+ 0,0\n+ 0.5m,4\n+ 1m,2\n"
      "IPWL 0 IPWL PWL TD=0.5m TS=2 VOFF=1 VS=0.5\n+ 0,0\n+ 0.5m,4\n+ 1m,2\n"
      "VPER PER 0 PWL TPER=1m TD=0.5m\n+ 0,0\n+ 0.5m,1\n"
      "IPER 0 IPER PWL TPER=1m TD=0.5m\n+ 0,0\n+ 0.5m,1\n"
      "VFILE FILE 0 0 AC 1 FILE \"wave data.txt\"\n"
      "VRAND RAND 0 RANDOM 1 3 0.5m 5\n"
      "RISFAMO ISFAMO 0 1\nRIPWL IPWL 0 1\nRIPER IPER 0 1\n"
      ".TRAN 1U 4M 0 1U\n"
      ".END\n";
  ASSERT_EQ(Run(project, "SOURCES", deck), 0);
  const std::vector<RawPlot> plots = Named(Plots(project, "SOURCES"), "Transient Analysis");
  ASSERT_EQ(plots.size(), 1u);
  const RawPlot& p = plots[0];
  const std::vector<double> t = p.Real("time");
  auto at = [&](const char* node, double time) { return ValueAt(t, p.Real(std::string("v(") + node + ")"), time); };
  const double w = 2 * kPi;
  struct Check {
    const char* node;
    double time;
    double expected;
  };
  const std::vector<Check> checks{
      // SIN: offset, amplitude, frequency, delay, damping.
      {"sin", 0.3e-3, 0.5},
      {"sin", 0.7e-3, 0.5 + 2 * std::exp(-0.2e-3 * 100) * std::sin(w * 1e3 * 0.2e-3)},
      {"sin", 2.3e-3, 0.5 + 2 * std::exp(-1.8e-3 * 100) * std::sin(w * 1e3 * 1.8e-3)},
      // PULSE: 0 to 5 V at 1 ms, 0.1 ms edges, 0.5 ms wide, every 2 ms, twice.
      {"pulse", 0.5e-3, 0},
      {"pulse", 1.05e-3, 2.5},
      {"pulse", 1.3e-3, 5},
      {"pulse", 1.65e-3, 2.5},
      {"pulse", 2.5e-3, 0},
      {"pulse", 3.3e-3, 5},
      // EXP: rises from 0.5 ms with 0.2 ms, falls from 2 ms with 0.3 ms.
      {"exp", 0.4e-3, 0},
      {"exp", 1e-3, 1 - std::exp(-0.5e-3 / 0.2e-3)},
      {"exp", 3e-3, (1 - std::exp(-2.5e-3 / 0.2e-3)) - (1 - std::exp(-1e-3 / 0.3e-3))},
      // SFFM: 0.1 + sin(2 pi 5k t + 2 sin(2 pi 500 t)).
      {"sffm", 0.33e-3, 0.1 + std::sin(w * 5e3 * 0.33e-3 + 2 * std::sin(w * 500 * 0.33e-3))},
      {"sffm", 1.71e-3, 0.1 + std::sin(w * 5e3 * 1.71e-3 + 2 * std::sin(w * 500 * 1.71e-3))},
      // AM: 2 (1 + sin(2 pi 500 (t-TD))) sin(2 pi 5k (t-TD)) from TD = 0.2 ms.
      {"am", 0.1e-3, 0},
      {"am", 0.45e-3, 2 * (1 + std::sin(w * 500 * 0.25e-3)) * std::sin(w * 5e3 * 0.25e-3)},
      {"am", 1.27e-3, 2 * (1 + std::sin(w * 500 * 1.07e-3)) * std::sin(w * 5e3 * 1.07e-3)},
      // SFAM: VO + VA (1 + MDI sin(2 pi FS t)) sin(2 pi FC t).
      {"sfam", 0.325e-3, (1 + 0.5 * std::sin(w * 1e3 * 0.325e-3)) * std::sin(w * 1e4 * 0.325e-3)},
      {"sfam", 1.775e-3, (1 + 0.5 * std::sin(w * 1e3 * 1.775e-3)) * std::sin(w * 1e4 * 1.775e-3)},
      {"sfamo", 1.775e-3, 0.3 + (1 + 0.5 * std::sin(w * 1e3 * 1.775e-3)) * std::sin(w * 1e4 * 1.775e-3)},
      {"isfamo", 1.775e-3, 0.3 + (1 + 0.5 * std::sin(w * 1e3 * 1.775e-3)) * std::sin(w * 1e4 * 1.775e-3)},
      // Its DC value is for DC analyses only; an index may be an expression.
      {"sfamd", 0, 0.3},
      {"sfamd", 1.775e-3, 0.3 + (1 + 0.5 * std::sin(w * 1e3 * 1.775e-3)) * std::sin(w * 1e4 * 1.775e-3)},
      {"sfamx", 1.775e-3, (1 + 0.5 * std::sin(w * 1e3 * 1.775e-3)) * std::sin(w * 1e4 * 1.775e-3)},
      // PWL: points at TD + t*TS with values VOFF + v*VS: (0.5m,1) (1.5m,3) (2.5m,2).
      {"pwl", 0.2e-3, 1},
      {"pwl", 1e-3, 2},
      {"pwl", 2e-3, 2.5},
      {"pwl", 3e-3, 2},
      {"ipwl", 2e-3, 2.5},
      // A period of 1 ms from 0.5 ms on: 0 to 1 in 0.5 ms, then 1.
      {"per", 0.75e-3, 0.5},
      {"per", 1.25e-3, 1},
      {"per", 1.75e-3, 0.5},
      {"per", 2.6e-3, 0.2},
      {"iper", 1.75e-3, 0.5},
      {"iper", 3.6e-3, 0.2},
      // FILE: the data file's sine of 500 Hz.
      {"file", 0.35e-3, std::sin(w * 500 * 0.35e-3)},
      {"file", 3.05e-3, std::sin(w * 500 * 3.05e-3)}};
  for (const Check& c : checks) {
    // Lines between data points bend from the sine by up to 2 %.
    const double tolerance = std::string(c.node) == "file" ? 0.02 : 2e-3;
    EXPECT_NEAR(at(c.node, c.time), c.expected, tolerance * std::max(1.0, std::fabs(c.expected)))
        << c.node << " at " << c.time;
  }
  // RANDOM: a value between 1 and 3 for each 0.5 ms.
  for (int k = 0; k < 8; ++k) {
    const double a = at("rand", k * 0.5e-3 + 0.1e-3), b = at("rand", k * 0.5e-3 + 0.4e-3);
    EXPECT_GE(a, 1);
    EXPECT_LE(a, 3);
    EXPECT_NEAR(a, b, 1e-9) << "interval " << k;
  }
  EXPECT_NE(at("rand", 0.25e-3), at("rand", 0.75e-3));
}

// NOISE of a current source: white samples of rms sqrt(S fhigh) every 1/(2 fhigh).
TEST_F(EngineJobs, WhiteNoiseCurrentHasTheRmsOfItsDensity) {
  EngineProject& project = Project();
  ASSERT_EQ(Run(project, "NOISE",
                "Noise\nINOISE 0 N NOISE WHITE 1e-6 0 5k\nRN N 0 1\n.TRAN 10U 0.4\n.OPTION SEED=3\n.END\n"),
            0);
  const RawPlot p = Named(Plots(project, "NOISE"), "Transient Analysis").at(0);
  const std::vector<double> t = p.Real("time"), v = p.Real("v(n)");
  double sum = 0, squares = 0;
  const int samples = 3999;
  for (int k = 1; k <= samples; ++k) {
    const double value = ValueAt(t, v, k * 1e-4);
    sum += value;
    squares += value * value;
  }
  const double rms = std::sqrt(squares / samples - (sum / samples) * (sum / samples));
  EXPECT_NEAR(rms, std::sqrt(1e-6 * 5e3), 0.05 * std::sqrt(1e-6 * 5e3));
}

// Fourier of a 1 kHz square of +-1 V: 4/(n pi) at the odd harmonics;
// .PRINT of an RC step response at the transient's steps.
TEST_F(EngineJobs, FourierOfASquareAndPrintOfAStepGiveTheirTablesInTheListing) {
  EngineProject& project = Project();
  ASSERT_EQ(Run(project, "TABLES",
                "Tables\nVSQ SQ 0 PULSE(-1 1 0 1N 1N 0.5M 1M)\nV2 IN2 0 PULSE 0 1 0 1N 1N 1 2\nR2 IN2 OUT2 1K\n"
                "C2 OUT2 0 1U\n.TRAN 0.1M 5M 0 1U\n.FOUR 1K V(SQ)\n.PRINT TRAN V(OUT2)\n.END\n"),
            0);
  const std::vector<std::string> lines = qv::SplitLines(qvtest::FileText(project.Path("TABLES.OUT")));
  std::vector<std::vector<double>> harmonics, print;
  enum { kNone, kFourier, kPrint } in = kNone;
  for (const std::string& line : lines) {
    if (line.rfind(" FOURIER COMPONENTS OF TRANSIENT RESPONSE V(SQ)", 0) == 0) in = kFourier;
    if (line.rfind("   TIME ", 0) == 0) in = kPrint;
    std::istringstream fields(line);
    std::vector<double> row;
    double value = 0;
    while (fields >> value) row.push_back(value);
    if (in == kFourier && row.size() == 6) harmonics.push_back(row);
    if (in == kPrint && row.size() == 2 && line.find('E') != std::string::npos) print.push_back(row);
  }
  ASSERT_EQ(harmonics.size(), 9u);
  for (const std::vector<double>& h : harmonics) {
    const int n = static_cast<int>(h[0]);
    EXPECT_DOUBLE_EQ(h[1], 1000.0 * n);
    if (n % 2 == 1) {
      EXPECT_NEAR(h[2], 4 / (n * kPi), 0.01 * 4 / (n * kPi)) << "harmonic " << n;
    } else {
      EXPECT_LT(h[2], 0.01 * 4 / kPi) << "harmonic " << n;
    }
  }
  ASSERT_EQ(print.size(), 51u);  // 0 to 5 ms by 0.1 ms
  for (const std::vector<double>& row : print) {
    EXPECT_NEAR(row[1], 1 - std::exp(-row[0] / 1e-3), 2e-3) << "at " << row[0];
  }
  EXPECT_DOUBLE_EQ(print[10][0], 1e-3);
}

// The RC example stepped over three resistors: three AC plots whose corner
// frequencies are 1/(2 pi R C).
TEST_F(EngineJobs, StepOfTheRcExampleGivesARunPerResistor) {
  EngineProject& project = Project();
  for (const auto& entry : fs::directory_iterator(std::string(QV_SOURCE_DIR) + "/resources/examples")) {
    fs::copy_file(entry.path(), project.Path(entry.path().filename().string()));
  }
  qv::StartOptions options;
  options.workingDir = project.folder();
  options.stdoutPath = project.Path("qvnetlist.log");
  ASSERT_EQ(qv::RunProgramAndWait({std::string(QV_BIN_DIR) + "/qvnetlist", "rc_lowpass.sch"}, options).exitCode, 0);
  std::string netlist = qvtest::FileText(project.Path("rc_lowpass.CIR"));
  const std::size_t end = netlist.rfind(".END");
  ASSERT_NE(end, std::string::npos);
  ASSERT_NE(netlist.find("\n.AC "), std::string::npos) << "the example sweeps AC itself";
  netlist.insert(end, ".STEP R1 LIST 1K 2.2K 4.7K\n");
  ASSERT_EQ(Run(project, "rc_lowpass", netlist), 0);
  const std::vector<RawPlot> ac = Named(Plots(project, "rc_lowpass"), "AC Analysis");
  ASSERT_EQ(ac.size(), 3u);
  const double resistors[] = {1e3, 2.2e3, 4.7e3};
  for (std::size_t k = 0; k < 3; ++k) {
    const double expected = 1 / (2 * kPi * resistors[k] * 1e-6);
    EXPECT_NEAR(Corner(ac[k]), expected, 0.01 * expected) << "run " << k + 1;
  }
  EXPECT_EQ(Named(Plots(project, "rc_lowpass"), "Transient Analysis").size(), 3u);
}

// A run series whose joined data file does not fit the disk fails, and its
// listing says which file and the system's reason, once. The disk has room
// for the runs' own data files, which the simulator writes beside the
// netlist, but not for those and the joined one.
TEST_F(EngineJobs, ADataFileThatDoesNotFitTheDiskSaysWhy) {
  const std::string deck =
      "Three runs of an RC\nV1 IN 0 PULSE 0 1 0 1u 1u 1m 2m\nR1 IN OUT 1k\nC1 OUT 0 1u\n"
      ".TRAN 1u 5m\n.STEP R1 LIST 1K 2.2K 4.7K\n.END\n";
  EngineProject& roomy = Project();
  ASSERT_EQ(Run(roomy, "big", deck), 0);
  const std::size_t data = fs::file_size(roomy.Path("big.RAW"));
  qvtest::SmallDisk disk(data / 2 + 64 * 1024);
  ASSERT_TRUE(disk.mounted()) << "a tmpfs of its own takes the superuser";
  std::ofstream(disk / "big.CIR") << deck;
  EXPECT_NE(qvtest::RunEngine({disk / "big.CIR", "-batch"}, disk.path()).exitCode, 0);
  const std::string listing = qvtest::FileText(disk / "big.OUT");
  // Either the disk watch stops the run as its data grows past what the
  // disk can take, or the copy beside the netlist fails: each says why, once.
  const std::string reason = "No space left on device";
  const std::string stopped = "the simulation was stopped: its data outgrew the free space of the disk that holds " +
                              disk.path();
  const bool copyFailed = listing.find("cannot write the data file " + disk / "big.RAW" + ": " + reason) !=
                          std::string::npos;
  const bool watchStopped = listing.find(stopped) != std::string::npos;
  EXPECT_NE(copyFailed, watchStopped) << listing;
  EXPECT_EQ(listing.find(reason), listing.rfind(reason)) << listing;
  EXPECT_FALSE(fs::exists(disk / "big.RAW"));
  EXPECT_TRUE(qvtest::HiddenFiles(disk.path()).empty());
}

// Room for a small data file but not for the listing of a long netlist:
// the listing and the data file of the last run stay as a pair, and the
// engine names the file it could not write and why.
TEST_F(EngineJobs, AFullDiskKeepsTheOldListingAndDataFileAsAPair) {
  std::string deck = "Long netlist\nV1 A 0 SIN(0 1 1k)\nR1 A 0 1k\n.TRAN 10U 1M\n";
  for (int i = 0; i < 4000; ++i) deck += "* a comment line that the listing shows as the netlist has it\n";
  deck += ".END\n";
  for (const char* form : {"-batch", "-QVS"}) {
    EngineProject& logs = Project();
    qvtest::SmallDisk disk(deck.size() + 96 * 1024);
    ASSERT_TRUE(disk.mounted()) << "a tmpfs of its own takes the superuser";
    std::ofstream(disk / "long.CIR") << deck;
    std::ofstream(disk / "long.OUT") << "old listing\n";
    std::ofstream(disk / "long.RAW") << "old data\n";
    const qv::RunResult run = qvtest::RunEngine({disk / "long.CIR", form}, logs.folder());
    EXPECT_EQ(run.exitCode, 1) << form;
    EXPECT_EQ(qvtest::FileText(disk / "long.OUT"), "old listing\n") << form;
    EXPECT_EQ(qvtest::FileText(disk / "long.RAW"), "old data\n") << form;
    EXPECT_TRUE(qvtest::HiddenFiles(disk.path()).empty()) << form;
    const std::string log = qvtest::FileText(logs.Path("qvxspice.log"));
    EXPECT_NE(log.find("cannot write the listing " + disk / "long.OUT" + ": No space left on device"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("see "), std::string::npos) << "the old listing is not the run's: " << log;
  }
}

// The simulator's input that cannot be written into the work folder ($TMPDIR
// on a full disk) is said with the folder and the system's reason: the
// translated deck, a rewritten copy of an included library, and a stepped
// job's run decks alike.
TEST_F(EngineJobs, InputThatCannotBeWrittenSaysWhy) {
  qvtest::SmallDisk disk(64 * 1024);
  ASSERT_TRUE(disk.mounted()) << "a tmpfs of its own takes the superuser";
  disk.Fill();
  const std::string rc = "V1 IN 0 AC 1\nR1 IN OUT 1K\nC1 OUT 0 1U\n.AC DEC 5 10 10K\n";
  struct Case {
    const char* name;
    std::string deck;
  };
  const std::vector<Case> cases = {
      {"plain run", "RC\n" + rc + ".END\n"},
      {"included library", "RC\n" + rc + ".LIB \"parts.lib\" TYP\n.END\n"},
      {"stepped job", "RC\n" + rc + ".STEP R1 LIST 1K 2K\n.END\n"},
  };
  // The projects stay where they are; only the engine's work folder goes
  // onto the full disk.
  std::vector<EngineProject*> projects;
  for (std::size_t i = 0; i < cases.size(); ++i) projects.push_back(&Project());
  ::setenv("TMPDIR", disk.path().c_str(), 1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    EngineProject& project = *projects[i];
    project.Write("parts.lib", ".LIB TYP\n.MODEL DX D\n.ENDL\n");
    EXPECT_NE(Run(project, "FULL", c.deck), 0);
    const std::string said = qvtest::FileText(project.Path("FULL.OUT")) + qvtest::FileText(project.Path("qvxspice.log"));
    const std::string message = "cannot write the simulator's input in " + disk.path() + "/";
    const std::size_t at = said.find(message);
    ASSERT_NE(at, std::string::npos) << said;
    const std::size_t end = said.find('\n', at);
    EXPECT_NE(said.substr(at, end - at).find(": No space left on device."), std::string::npos) << said;
  }
  ::unsetenv("TMPDIR");
}

// Monte Carlo of the RC with a 10 % uniform resistor: 20 runs, the first
// nominal, the corners spread over the tolerance and no further.
TEST_F(EngineJobs, MonteCarloRunsSpreadAsTheTolerance) {
  EngineProject& project = Project();
  ASSERT_EQ(Run(project, "MC",
                "Monte Carlo\nV1 IN 0 AC 1\nR1 IN OUT RTOL 1K\nC1 OUT 0 1U\n.MODEL RTOL RES (R=1 DEV=10%)\n"
                ".AC DEC 50 10 10K\n.MC 20 SEED=11\n.END\n"),
            0);
  const std::vector<RawPlot> ac = Named(Plots(project, "MC"), "AC Analysis");
  ASSERT_EQ(ac.size(), 20u);
  std::vector<double> ratios;  // R / nominal R, from each run's corner
  const double nominal = 1 / (2 * kPi * 1e3 * 1e-6);
  for (const RawPlot& p : ac) ratios.push_back(nominal / Corner(p));
  EXPECT_NEAR(ratios[0], 1, 0.005);
  double sum = 0, squares = 0;
  for (double r : ratios) {
    EXPECT_GT(r, 0.9 - 0.005);
    EXPECT_LT(r, 1.1 + 0.005);
    sum += r;
    squares += r * r;
  }
  const double mean = sum / 20, deviation = std::sqrt(squares / 20 - mean * mean);
  EXPECT_GT(*std::max_element(ratios.begin(), ratios.end()) - *std::min_element(ratios.begin(), ratios.end()), 0.08);
  // Uniform within +-10 %: a standard deviation of 0.1/sqrt(3).
  EXPECT_NEAR(deviation, 0.1 / std::sqrt(3.0), 0.025);
  EXPECT_NE(qvtest::FileText(project.Path("MC.OUT")).find("* Monte Carlo runs with seed 11"), std::string::npos);
}

TEST_F(EngineJobs, MonteCarloWithTheDefaultStatisticsRuns) {
  // What the set-up writes when "Use default .STATs" is checked.
  EngineProject& project = Project();
  ASSERT_EQ(Run(project, "STATS",
                std::string(kRc) + ".OP\n.MC 3 SEED=2\n.INC \"" + DefaultStatisticsPath() + "\"\n\n.END\n"),
            0)
      << qvtest::FileText(project.Path("STATS.OUT"));
  EXPECT_EQ(Named(Plots(project, "STATS"), "Operating Point").size(), 3u);
}

// The frequency response of the RC low-pass measured with its sine source:
// its gain and phase are those of 1/(1 + j 2 pi f R C).
TEST_F(EngineJobs, FrequencyResponseOfTheRcFollowsItsFormula) {
  EngineProject& project = Project();
  ASSERT_EQ(Run(project, "FRA",
                "FRA\nV1 IN 0 SIN 0 1 1k\nR1 IN OUT 1K\nC1 OUT 0 1U\n.TRAN 1E-05 0.005\n"
                ".FRA V1 DEC 10 1000 2 V(OUT) TSS=0.01 NPER=5\n.END\n"),
            0);
  std::vector<std::vector<double>> rows;
  bool in = false;
  for (const std::string& line : qv::SplitLines(qvtest::FileText(project.Path("FRA.OUT")))) {
    in = in || line.rfind(" .FRA analysis results", 0) == 0;
    std::istringstream fields(line);
    std::vector<double> row;
    double value = 0;
    while (fields >> value) row.push_back(value);
    if (in && row.size() == 3) rows.push_back(row);
  }
  ASSERT_EQ(rows.size(), 5u);  // 10, 31.6, 100, 316 and 1000 Hz
  for (const std::vector<double>& r : rows) {
    const std::complex<double> h = 1.0 / std::complex<double>(1, 2 * kPi * r[0] * 1e-3);
    EXPECT_NEAR(r[1], 20 * std::log10(std::abs(h)), 0.02) << r[0] << " Hz";
    EXPECT_NEAR(r[2], std::arg(h) * 180 / kPi, 0.2) << r[0] << " Hz";
  }
}

TEST_F(EngineJobs, CancelEndsEveryRunOfASeries) {
  EngineProject& project = Project();
  // The runs' decks go into the project, where their ngspice can be found.
  const std::string scratch = project.Path("scratch");
  fs::create_directory(scratch);
  ::setenv("TMPDIR", scratch.c_str(), 1);
  std::atomic<bool> cancel{false};
  std::thread canceller([&cancel] {
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    cancel = true;
  });
  const auto started = std::chrono::steady_clock::now();
  const int exit = Run(project, "LONG",
                       "Long runs\nV1 IN 0 SIN(0 1 1MEG)\nR1 IN OUT 1K\nC1 OUT 0 1N\n.TRAN 1N 1 0.999999 1N\n"
                       ".STEP R1 LIST 1K 2K 3K 4K 5K 6K 7K 8K 9K 10K\n.END\n",
                       &cancel);
  canceller.join();
  ::unsetenv("TMPDIR");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(exit, 128 + SIGTERM);
  EXPECT_LT(seconds, 2.5);
  EXPECT_FALSE(qvtest::ProcessWithArgumentRuns(scratch)) << "ngspice still runs";
  EXPECT_TRUE(fs::is_empty(scratch));
  EXPECT_FALSE(project.Exists("LONG.RAW"));
  for (const auto& entry : fs::directory_iterator(project.folder())) {
    EXPECT_NE(entry.path().filename().string().rfind(".qvxspice", 0), 0u) << entry.path();
  }
  const qvtest::ListingScan scan = qvtest::ScanListing(project.Path("LONG.OUT"));
  ASSERT_GE(scan.errors, 1);
  EXPECT_EQ(scan.errorLines.back(), "*ERROR*: the simulation was cancelled");
}

// The terminal currents a .PROBE names, in a transient of parts whose
// capacitances carry current: each equals, at every time point, the current
// that Kirchhoff's law gives from the node voltages of the parts beside it
// (a resistor in series, a source's or controlled source's formula, the
// matched line's 50 ohm).
TEST_F(EngineJobs, TerminalCurrentsKeepKirchhoffsLawInATransient) {
  EngineProject& project = Project();
  const std::string deck =
      "Terminal currents\n"
      "VDD DD 0 DC 5\nRD DD D 1K\nVG G 0 PULSE(0 5 1N 1N 1N 20N 50N)\nM1 D G 0 0 NM\n"
      "VA AA 0 PULSE(5 -5 10N 1N 1N 20N 50N)\nR1 AA K 100\nD1 K 0 DN\nRG G G2 10K\nJ1 DD G2 0 JN\n"
      "S1 DD Y G 0 SW\nR4 Y 0 10K\nB1 DD 0 I=V(DD)*1e-4\nG1 DD 0 G 0 1e-5\nF1 DD 0 VG 0.01\nI1 DD 0 DC 1M\n"
      "T1 DD 0 Z 0 Z0=50 TD=1N\nR5 Z 0 50\n"
      ".MODEL SW SW VT=2.5\n.MODEL NM NMOS LEVEL=1 VTO=1 KP=1E-4 CGSO=1N CGDO=1N\n"
      ".MODEL DN D IS=2.52N RS=0.568 N=1.752 CJO=4P M=0.4 TT=20N\n.MODEL JN NJF CGS=10P CGD=10P\n"
      ".TRAN 0.1N 100N\n"
      ".PROBE V(DD) V(D) V(G) V(G2) V(AA) V(K) V(Y) ID(M1) I(D1) IG(J1) I(S1) I(B1) I(G1) I(F1) I(I1) I(T1) I(VG)\n"
      ".END\n";
  ASSERT_EQ(Run(project, "KCL", deck), 0);
  const std::vector<RawPlot> tran = Named(Plots(project, "KCL"), "Transient Analysis");
  ASSERT_EQ(tran.size(), 1u);
  const RawPlot& p = tran[0];
  auto v = [&p](const char* name, std::size_t i) { return p.Real(name).at(i); };
  struct Current {
    const char* name;
    double (*expected)(const std::function<double(const char*)>& v);
  };
  const Current currents[] = {
      {"id(m1)", [](const auto& v) { return (v("v(dd)") - v("v(d)")) / 1e3; }},
      {"i(d1)", [](const auto& v) { return (v("v(aa)") - v("v(k)")) / 100; }},
      {"ig(j1)", [](const auto& v) { return (v("v(g)") - v("v(g2)")) / 1e4; }},
      {"i(s1)", [](const auto& v) { return v("v(y)") / 1e4; }},
      {"i(b1)", [](const auto& v) { return v("v(dd)") * 1e-4; }},
      {"i(g1)", [](const auto& v) { return v("v(g)") * 1e-5; }},
      {"i(f1)", [](const auto& v) { return 0.01 * v("i(vg)"); }},
      {"i(i1)", [](const auto&) { return 1e-3; }},
      {"i(t1)", [](const auto& v) { return v("v(dd)") / 50; }},
  };
  const std::size_t points = p.Real("time").size();
  ASSERT_GT(points, 100u);
  for (const Current& c : currents) {
    const std::vector<double> measured = p.Real(c.name);
    ASSERT_EQ(measured.size(), points) << c.name;
    double largest = 0, worst = 0;
    for (std::size_t i = 0; i < points; ++i) {
      const double e = c.expected([&](const char* n) { return v(n, i); });
      largest = std::max(largest, std::abs(e));
      worst = std::max(worst, std::abs(measured[i] - e));
    }
    EXPECT_LE(worst, 1e-9 * largest) << c.name << ": largest " << largest;
  }
  // The charge currents are there: the gate capacitances of M1 carry the
  // drain current well past its bias value while VG switches.
  double swing = 0;
  const std::vector<double> id = p.Real("id(m1)");
  for (double x : id) swing = std::max(swing, std::abs(x - id.front()));
  EXPECT_GT(swing, 1e-3);
}

// A .PROBE of everything saves every part's terminal current, those of the
// parts inside subcircuits (nested too) among them: at each node of the
// circuit, ground included, the currents into the parts beside it add up
// to nothing, at every time point and every frequency, and each resistor's
// current is its voltage over its resistance. The bias point file is the
// same as that of a run that saves one node, byte for byte.
TEST_F(EngineJobs, EverythingSavesTerminalCurrentsThatKeepKirchhoffsLaw) {
  const std::string circuit =
      "VDD DD 0 DC 5\nRD DD D 1K\nVG G 0 PULSE(0 5 1N 1N 1N 20N 50N) AC 1\nM1 D G 0 0 NM\n"
      "VA AA 0 PULSE(5 -5 10N 1N 1N 20N 50N) AC 0.5\nR1 AA K 100\nD1 K 0 DN\nC1 K 0 10P M=2\nRG G G2 10K\n"
      "J1 DD G2 0 JN\nS1 DD Y G 0 SW\nR4 Y 0 10K\nB1 DD 0 I=V(DD)*1e-4\nG1 DD 0 G 0 1e-5\nF1 DD 0 VG 0.01\n"
      "E1 EE 0 G 0 2\nH1 HH 0 VG 100\nRE EE HH 1K\nL1 K LL 1U\nRL LL 0 50\nQ1 DD G QE QN\nRQ QE 0 1K\n"
      "I1 DD 0 DC 1M\nT1 DD 0 Z ZR Z0=50 TD=1N\nR5 Z ZR 50\nRZR ZR 0 1MEG\nX1 DD G SUB\n"
      ".SUBCKT SUB P N\nR1 P M 1K\nQ1 M N 0 QN\nX2 M 0 INNER\n.ENDS\n.SUBCKT INNER A B\nD1 A B DN\nC1 A B 1P\n"
      "M1 A A B B NM\n.ENDS\n"
      ".MODEL SW SW VT=2.5\n.MODEL QN NPN BF=100 CJE=1P CJC=1P RB=10\n"
      ".MODEL NM NMOS LEVEL=1 VTO=1 KP=1E-4 CGSO=1N CGDO=1N\n"
      ".MODEL DN D IS=2.52N RS=0.568 N=1.752 CJO=4P M=0.4 TT=20N\n.MODEL JN NJF CGS=10P CGD=10P\n";
  // Each terminal current and the node it flows into from there.
  struct Flow {
    const char* current;
    const char* node;
    double sign;
  };
  const Flow flows[] = {
      {"i(vdd)", "dd", 1},        {"i(vdd)", "0", -1},      {"i(rd)", "dd", 1},          {"i(rd)", "d", -1},
      {"i(vg)", "g", 1},          {"i(vg)", "0", -1},       {"id(m1)", "d", 1},          {"ig(m1)", "g", 1},
      {"is(m1)", "0", 1},         {"ib(m1)", "0", 1},       {"i(va)", "aa", 1},          {"i(va)", "0", -1},
      {"i(r1)", "aa", 1},         {"i(r1)", "k", -1},       {"i(d1)", "k", 1},           {"i(d1)", "0", -1},
      {"i(c1)", "k", 1},          {"i(c1)", "0", -1},       {"i(rg)", "g", 1},           {"i(rg)", "g2", -1},
      {"id(j1)", "dd", 1},        {"ig(j1)", "g2", 1},      {"is(j1)", "0", 1},          {"i(s1)", "dd", 1},
      {"i(s1)", "y", -1},         {"i(r4)", "y", 1},        {"i(r4)", "0", -1},          {"i(b1)", "dd", 1},
      {"i(b1)", "0", -1},         {"i(g1)", "dd", 1},       {"i(g1)", "0", -1},          {"i(f1)", "dd", 1},
      {"i(f1)", "0", -1},         {"i(e1)", "ee", 1},       {"i(e1)", "0", -1},          {"i(h1)", "hh", 1},
      {"i(h1)", "0", -1},         {"i(re)", "ee", 1},       {"i(re)", "hh", -1},         {"i(l1)", "k", 1},
      {"i(l1)", "ll", -1},        {"i(rl)", "ll", 1},       {"i(rl)", "0", -1},          {"ic(q1)", "dd", 1},
      {"ib(q1)", "g", 1},         {"ie(q1)", "qe", 1},      {"i(rq)", "qe", 1},          {"i(rq)", "0", -1},
      {"i(i1)", "dd", 1},         {"i(i1)", "0", -1},       {"i(t1)", "dd", 1},          {"i(t1)", "0", -1},
      {"i(rzr)", "0", -1},        {"i(x1.r1)", "dd", 1},    {"i(x1.r1)", "x1.m", -1},    {"ic(x1.q1)", "x1.m", 1},
      {"ib(x1.q1)", "g", 1},      {"ie(x1.q1)", "0", 1},    {"i(x1.x2.d1)", "x1.m", 1},  {"i(x1.x2.d1)", "0", -1},
      {"i(x1.x2.c1)", "x1.m", 1}, {"i(x1.x2.c1)", "0", -1}, {"id(x1.x2.m1)", "x1.m", 1}, {"ig(x1.x2.m1)", "x1.m", 1},
      {"is(x1.x2.m1)", "0", 1},   {"ib(x1.x2.m1)", "0", 1},
  };
  // The line's second port is no current of the data file: Z and ZR are
  // left out.
  struct Resistor {
    const char* current;
    const char* a;
    const char* b;
    double ohms;
  };
  const Resistor resistors[] = {{"i(rd)", "dd", "d", 1e3}, {"i(r1)", "aa", "k", 100},  {"i(rg)", "g", "g2", 1e4},
                                {"i(r4)", "y", "0", 1e4},  {"i(re)", "ee", "hh", 1e3}, {"i(rl)", "ll", "0", 50},
                                {"i(rq)", "qe", "0", 1e3}, {"i(r5)", "z", "zr", 50},   {"i(x1.r1)", "dd", "x1.m", 1e3}};
  struct Analysis {
    const char* name;
    const char* statement;
    const char* plot;
  };
  for (const Analysis& a : {Analysis{"TRAN", ".TRAN 0.1N 100N\n.OPTION SAVEOPB\n", "Transient Analysis"},
                            Analysis{"AC", ".OP\n.AC DEC 4 1K 1G\n", "AC Analysis"}}) {
    SCOPED_TRACE(a.name);
    EngineProject& project = Project();
    ASSERT_EQ(Run(project, "ALL", "Everything\n" + circuit + a.statement + ".PROBE\n.END\n"), 0);
    const std::vector<RawPlot> plots = Named(Plots(project, "ALL"), a.plot);
    ASSERT_EQ(plots.size(), 1u);
    const RawPlot& p = plots[0];
    for (const std::string& name : p.variables) EXPECT_EQ(name.find("qv"), std::string::npos) << name;
    auto value = [&p](const std::string& name) {
      const std::string vector = name == "0" ? std::string() : "v(" + name + ")";
      return vector.empty() ? std::vector<std::complex<double>>() : p.Complex(vector);
    };
    const std::size_t points = p.values.at(0).size();
    ASSERT_GT(points, a.name == std::string("AC") ? 20u : 100u);
    std::vector<std::string> nodes;
    for (const Flow& f : flows) {
      ASSERT_EQ(p.Complex(f.current).size(), points) << f.current;
      if (std::find(nodes.begin(), nodes.end(), f.node) == nodes.end()) nodes.push_back(f.node);
    }
    for (const std::string& node : nodes) {
      double largest = 0, worst = 0;
      for (std::size_t i = 0; i < points; ++i) {
        std::complex<double> sum = 0;
        for (const Flow& f : flows) {
          if (f.node != node) continue;
          const std::complex<double> x = f.sign * p.Complex(f.current)[i];
          largest = std::max(largest, std::abs(x));
          sum += x;
        }
        worst = std::max(worst, std::abs(sum));
      }
      EXPECT_LE(worst, 1e-9 * largest) << "node " << node << ": largest " << largest;
    }
    for (const Resistor& r : resistors) {
      const std::vector<std::complex<double>> i = p.Complex(r.current);
      const std::vector<std::complex<double>> va = value(r.a);
      const std::vector<std::complex<double>> vb = value(r.b);
      double largest = 0, worst = 0;
      for (std::size_t k = 0; k < points; ++k) {
        const std::complex<double> expected = ((va.empty() ? 0.0 : va[k]) - (vb.empty() ? 0.0 : vb[k])) / r.ohms;
        largest = std::max(largest, std::abs(expected));
        worst = std::max(worst, std::abs(i[k] - expected));
      }
      // In the AC analysis the open switch and the line fed by VDD carry none.
      if (a.name == std::string("TRAN")) {
        EXPECT_GT(largest, 0) << r.current;
      }
      EXPECT_LE(worst, 1e-9 * largest) << r.current;
    }
    if (a.name != std::string("TRAN")) continue;
    // The charge currents are there: the gate capacitances of M1 carry
    // current while VG switches, which its bias value has none of.
    double gate = 0;
    for (const std::complex<double>& x : p.Complex("ig(m1)")) gate = std::max(gate, std::abs(x));
    EXPECT_GT(gate, 1e-3);
    // The bias point is that of the circuit without the sense sources,
    // which would move it within the simulator's tolerance.
    ASSERT_EQ(Run(project, "ONE", "Everything\n" + circuit + a.statement + ".PROBE V(DD)\n.END\n"), 0);
    EXPECT_EQ(qvtest::FileText(project.Path("ALL.OPB")), qvtest::FileText(project.Path("ONE.OPB")));
    EXPECT_FALSE(qvtest::FileText(project.Path("ALL.OPB")).empty());
  }
}

// A .PROBE of everything beside an .ALTER block that states a part again,
// and a subcircuit whose parts stand in a file it includes: both runs are
// those of the circuit (the parts of the included file are not sensed, as
// their definition ends elsewhere). The alter run once lost the
// subcircuit's R1, taken for the top level's.
TEST_F(EngineJobs, EverythingKeepsTheCircuitOfAlterBlocksAndIncludesInsideSubcircuits) {
  EngineProject& project = Project();
  project.Write("body.inc", "R1 P M 1K\nD1 M N DN\n");
  ASSERT_EQ(Run(project, "ALT",
                "Everything and .ALTER\nV1 A 0 DC 5\nR1 A B 1K\nD1 B 0 DN\nX1 A 0 SUB\n.SUBCKT SUB P N\n"
                ".INC body.inc\n.ENDS\n.MODEL DN D\n.OP\n.PROBE\n.ALTER\nR1 A B 2K\n.END\n"),
            0);
  const std::vector<RawPlot> op = Named(Plots(project, "ALT"), "Operating Point");
  ASSERT_EQ(op.size(), 2u);
  for (std::size_t run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const double ohms = run == 0 ? 1e3 : 2e3;
    const double vb = op[run].Real("v(b)").at(0);
    EXPECT_NEAR(op[run].Real("i(r1)").at(0), (5 - vb) / ohms, 1e-12);
    EXPECT_NEAR(op[run].Real("i(d1)").at(0), (5 - vb) / ohms, 1e-12);
    // X1's diode sits at its own node M, not at the top level's.
    EXPECT_NEAR(op[run].Real("v(x1.m)").at(0), vb, 0.05);
    for (const std::string& name : op[run].variables) EXPECT_EQ(name.find("qv"), std::string::npos) << name;
  }
}

// ngspice-39 ends with a crash in a sensitivity analysis of a circuit with a
// bipolar transistor: the bias point and transfer function of the same run
// stay, and the run says, on standard error too, which analysis is lost.
TEST_F(EngineJobs, SensitivityTheEngineCannotDoKeepsTheOtherAnalyses) {
  EngineProject& project = Project();
  ASSERT_EQ(Run(project, "BJT",
                "Bipolar sensitivity\nVCC C0 0 DC 5\nRC C0 C 1K\nRB C0 B 100K\nQ1 C B 0 QN\n.MODEL QN NPN BF=100\n"
                ".OP\n.TF V(C) VCC\n.SENS V(C)\n.PROBE V(C) IC(Q1)\n.END\n"),
            0);
  const std::vector<RawPlot> plots = Plots(project, "BJT");
  ASSERT_EQ(Named(plots, "Operating Point").size(), 1u);
  ASSERT_EQ(Named(plots, "Transfer Function").size(), 1u);
  EXPECT_TRUE(Named(plots, "Sensitivity Analysis").empty());
  // The input impedance of the divider of RB and the base.
  EXPECT_GT(FirstValues(plots, "Transfer Function", "v(vcc#input_impedance)").at(0), 0);
  const std::string said = "line 9: the XSPICE engine could not do the .SENS analysis (sens v(c)): the simulator was "
                           "ended by signal 11; the results of the analyses before it are kept";
  const qvtest::ListingScan scan = qvtest::ScanListing(project.Path("BJT.OUT"));
  ASSERT_EQ(scan.warningLines.size(), 1u);
  EXPECT_NE(scan.warningLines[0].find(said), std::string::npos) << scan.warningLines[0];
  EXPECT_NE(qvtest::FileText(project.folder() + "/qvxspice.log").find("qvxspice: *WARNING*: " + said),
            std::string::npos);
}

}  // namespace
