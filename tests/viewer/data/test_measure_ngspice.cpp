// The RC and BJT examples are simulated through the engine adapter with
// #MEASURE lines in their netlists; the measurements the viewer makes while
// it reads the listing must agree with what ngspice's own measure command
// gives for the same circuit (ngspice keeps 7 significant digits, so the
// agreement asked for is one part in a million).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/program_start.h"
#include "tests/viewer/data/viewer_store_fixture.h"
#include "viewer/data/data_read_actions.h"
#include "viewer/data/data_store.h"
#include "viewer/data/output_listing.h"

namespace {

using namespace qv::viewer;

struct Comparison {
  const char* measure;  // the #MEASURE line's result name
  const char* ngspice;  // the vector ngspice's measure command made
};

struct ExampleRun {
  const char* example;
  std::vector<const char*> measureLines;  // into the netlist
  std::vector<const char*> controlLines;  // ngspice's measure commands
  std::vector<Comparison> comparisons;
};

class MeasureNgspiceTest : public qvtest::ViewerStoreTest {
 protected:
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The example's netlist as the schematic editor writes it.
  std::vector<std::string> Netlist(const std::string& example) {
    const std::string sch = TempPath(example + ".sch");
    std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/resources/examples/" + example + ".sch", sch);
    qv::StartOptions options;
    options.workingDir = dir();
    options.stdoutPath = TempPath("netlist.log");
    options.stderrPath = options.stdoutPath;
    EXPECT_EQ(qv::RunProgramAndWait({std::string(QV_BIN_DIR) + "/qvnetlist", sch}, options).exitCode, 0)
        << ReadAll(TempPath("netlist.log"));
    std::vector<std::string> lines;
    std::istringstream in(ReadAll(TempPath(example + ".CIR")));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // What ngspice's measure command gives on the same circuit: the netlist
  // without the suite's own lines, run in batch with a control block that
  // measures and prints each result.
  std::map<std::string, double> NgspiceMeasures(const std::vector<std::string>& netlist, const ExampleRun& run) {
    std::ofstream deck(TempPath("ngspice.cir"));
    for (const std::string& line : netlist) {
      if (line.rfind("#", 0) == 0 || line.rfind(".PROBE", 0) == 0 || line.rfind(".OPTION SAVEOPB", 0) == 0 ||
          line == ".END")
        continue;
      deck << line << "\n";
    }
    deck << ".control\nset numdgt=15\nrun\n";
    for (const char* line : run.controlLines) deck << line << "\n";
    deck << ".endc\n.END\n";
    deck.close();
    qv::StartOptions options;
    options.workingDir = dir();
    options.stdoutPath = TempPath("ngspice.log");
    options.stderrPath = TempPath("ngspice.err");
    qv::RunProgramAndWait({qv::FindProgram("ngspice"), "-b", TempPath("ngspice.cir")}, options);
    std::map<std::string, double> values;
    std::istringstream log(ReadAll(TempPath("ngspice.log")));
    const std::regex printed(R"(^(\w+) = (\S+)$)");
    std::smatch m;
    for (std::string line; std::getline(log, line);) {
      if (std::regex_match(line, m, printed)) values[m[1]] = std::stod(m[2]);
    }
    return values;
  }

  void CompareRun(const ExampleRun& run) {
    std::vector<std::string> netlist = Netlist(run.example);
    ASSERT_FALSE(netlist.empty());
    const std::map<std::string, double> expected = NgspiceMeasures(netlist, run);

    // The suite's run: the #MEASURE lines go through the engine's listing.
    std::ofstream cir(TempPath("measured.CIR"));
    for (const std::string& line : netlist) {
      if (line == ".END") {
        for (const char* m : run.measureLines) cir << m << "\n";
      }
      // Every part's current, which a bare .PROBE saves, takes sources of
      // 0 V in the circuit, whose solution then differs from that of the
      // circuit without them within the simulator's tolerance (here by up
      // to 3e-4): the measures are compared on the circuit ngspice runs.
      cir << (line == ".PROBE" ? std::string(".PROBE VONLY") : line) << "\n";
    }
    cir.close();
    qv::StartOptions options;
    options.workingDir = dir();
    options.stdoutPath = TempPath("engine.log");
    options.stderrPath = options.stdoutPath;
    ASSERT_EQ(qv::RunProgramAndWait({std::string(QV_BIN_DIR) + "/qvxspice", TempPath("measured.CIR"), "-QVS"}, options)
                  .exitCode,
              0)
        << ReadAll(TempPath("engine.log"));
    const std::string listing = TempPath("measured.OUT");
    NameDataFile(listing);
    StoreReadActions actions;
    ASSERT_EQ(ReadSpiceListing(listing, actions).code, 1) << BoxTexts();
    EXPECT_EQ(BoxTexts(), "");

    for (const Comparison& c : run.comparisons) {
      auto want = expected.find(c.ngspice);
      ASSERT_NE(want, expected.end()) << run.example << ": ngspice gave no " << c.ngspice << "\n"
                                      << ReadAll(TempPath("ngspice.log")) << ReadAll(TempPath("ngspice.err"));
      std::vector<double> got;
      DataVector* v = FindDataVector(c.measure, kListingDataClass, -1, -1, -1, 1);
      ASSERT_NE(v, nullptr) << run.example << ": no result " << c.measure;
      ASSERT_EQ(ReadDataVector(v, &got), 1) << c.measure;
      EXPECT_NEAR(got[0], want->second, 1e-6 * std::fabs(want->second))
          << run.example << " " << c.measure << " against ngspice's " << c.ngspice;
    }
  }
};

TEST_F(MeasureNgspiceTest, RcExampleDelayRiseRmsMaxAndValuesAgreeWithNgspice) {
  if (qv::FindProgram("ngspice").empty()) GTEST_SKIP() << "ngspice is not installed";
  CompareRun({"rc_lowpass",
              {
                  "#MEASURE DELAY TRAN TD VAR1=V(IN) VAR2=V(OUT) VAL1=0.5 RISE RISE",
                  "#MEASURE TRAN DELAY TR VAR1=V(OUT) VAL1=0.1 VAL2=0.9 RISE RISE",
                  "#MEASURE RMS TRAN VRMS YVAR=V(OUT)",
                  "#MEASURE MAX TRAN VMAX YVAR=V(OUT)",
                  "#MEASURE VALUE TRAN VAT YVAR=V(OUT) XVAL=2m",
                  "#MEASURE VALUE AC G1K YVAR=VDB(OUT) XVAL=1k",
                  "#MEASURE MIN AC GMIN YVAR=DB[V(OUT)]",
              },
              {
                  "setplot tran1",
                  "meas tran td TRIG v(in) VAL=0.5 RISE=1 TARG v(out) VAL=0.5 RISE=1",
                  "meas tran tr TRIG v(out) VAL=0.1 RISE=1 TARG v(out) VAL=0.9 RISE=1",
                  "meas tran vrms RMS v(out)",
                  "meas tran vmax MAX v(out)",
                  "meas tran vat FIND v(out) AT=2m",
                  "print td tr vrms vmax vat",
                  "setplot ac1",
                  "let gdb = db(v(out))",
                  "meas ac g1k FIND gdb AT=1k",
                  "meas ac gmin MIN gdb",
                  "print g1k gmin",
              },
              {{"TD", "td"},
               {"TR", "tr"},
               {"VRMS", "vrms"},
               {"VMAX", "vmax"},
               {"VAT", "vat"},
               {"G1K", "g1k"},
               {"GMIN", "gmin"}}});
}

// The amplifier's input is a 1 kHz sine: its frequency and half-period
// width from the level crossings after 0.2 ms (four whole periods end at
// the fifth falling crossing), and the amplified output's extremes, mean,
// a value and the AC gain. ngspice's RMS does not integrate the squares by
// trapezoids on the uneven first steps of this run (it is 5e-6 off the
// trapezoid of its own points), so the output's RMS is checked against the
// trapezoid of the points ngspice writes.
TEST_F(MeasureNgspiceTest, BjtExampleFrequencyWidthExtremesMeanValueAndGainAgreeWithNgspice) {
  if (qv::FindProgram("ngspice").empty()) GTEST_SKIP() << "ngspice is not installed";
  CompareRun({"bjt_ce_amp",
              {
                  "#MEASURE FREQ TRAN FIN YVAR=V(IN) VAL1=0 MIN=0.2m MAX=4.7m",
                  "#MEASURE WIDTH TRAN WIN YVAR=V(IN) VAL1=0 HIGH MIN=0.2m",
                  "#MEASURE MAX TRAN VOMAX YVAR=V(OUT)",
                  "#MEASURE MIN TRAN VOMIN YVAR=V(OUT)",
                  "#MEASURE RMS TRAN VORMS YVAR=V(OUT)",
                  "#MEASURE MEAN TRAN VOAVG YVAR=V(OUT)",
                  "#MEASURE VALUE TRAN VOAT YVAR=V(OUT) XVAL=2.25m",
                  "#MEASURE MAX AC GMAX YVAR=VDB(OUT)",
                  "#MEASURE VALUE AC G1K YVAR=VDB(OUT) XVAL=1k",
              },
              {
                  "setplot tran1",
                  "meas tran tper TRIG v(in) VAL=0 TD=0.2m FALL=1 TARG v(in) VAL=0 TD=0.2m FALL=5",
                  "let fin = 4 / tper",
                  "meas tran win TRIG v(in) VAL=0 TD=0.2m RISE=1 TARG v(in) VAL=0 TD=0.2m FALL=2",
                  "meas tran vomax MAX v(out)",
                  "meas tran vomin MIN v(out)",
                  "meas tran voavg AVG v(out)",
                  "meas tran voat FIND v(out) AT=2.25m",
                  "print fin win vomax vomin voavg voat",
                  "wrdata vout.txt v(out)",
                  "setplot ac1",
                  "let gdb = db(v(out))",
                  "meas ac gmax MAX gdb",
                  "meas ac g1k FIND gdb AT=1k",
                  "print gmax g1k",
              },
              {{"FIN", "fin"},
               {"WIN", "win"},
               {"VOMAX", "vomax"},
               {"VOMIN", "vomin"},
               {"VOAVG", "voavg"},
               {"VOAT", "voat"},
               {"GMAX", "gmax"},
               {"G1K", "g1k"}}});
  std::ifstream points(TempPath("vout.txt"));
  std::vector<double> t, v;
  for (double a = 0, b = 0; points >> a >> b;) {
    t.push_back(a);
    v.push_back(b);
  }
  ASSERT_GT(t.size(), 100u);
  double squares = 0;
  for (std::size_t i = 1; i < t.size(); ++i) squares += (v[i - 1] * v[i - 1] + v[i] * v[i]) / 2 * (t[i] - t[i - 1]);
  const double rms = std::sqrt(squares / (t.back() - t.front()));
  std::vector<double> got;
  ASSERT_EQ(ReadDataVector(FindDataVector("VORMS", kListingDataClass, -1, -1, -1, 1), &got), 1);
  EXPECT_NEAR(got[0], rms, 1e-9 * rms);
}

}  // namespace
