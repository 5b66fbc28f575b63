// The engine program run on small decks with known answers.
#include <numbers>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <stdlib.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <cmath>
#include <filesystem>
#include <regex>
#include <thread>

#include "common/file_set.h"
#include "common/program_start.h"
#include "common/text_lines.h"
#include "engine/qvxspice/raw_header.h"
#include "engine/qvxspice/xspice_run.h"
#include "engine_run_support.h"

namespace {

using qvtest::EngineProject;
using qvtest::ListingScan;
using qvtest::RunEngine;
using qvtest::ScanListing;

// RC = 1 ms; a step of 1 V.
const char* const kRcTransient =
    "RC low-pass step response\n"
    "* R1 = 1k, C1 = 1u: tau = 1 ms\n"
    "V1 IN 0 PULSE(0 1 0 1N 1N 10M 20M)\n"
    "R1 IN OUT 1K\n"
    "C1 OUT 0 1U\n"
    ".TRAN 10U 5M 0 10U\n"
    ".PROBE\n"
    "#AUTOPLOT TRAN  XAXIS=(0,0.005,0.001)\n"
    "#AUTOPLOT  TRAN 1 V(OUT) V(IN)  ;response\n"
    ".END\n";

const char* const kRcAc =
    "RC low-pass AC\n"
    "V1 IN 0 AC 1\n"
    "R1 IN OUT 1K\n"
    "C1 OUT 0 1U\n"
    ".AC DEC 10 1 100K\n"
    ".NOISE V(OUT) V1\n"
    ".PROBE V(OUT)\n"
    ".INC \"ac extras.MIS\"\n"
    "#AUTOPLOT AC  XLOG YLOG\n"
    ".END\n";

const char* const kAcExtras =
    "* user commands\n"
    ".PROBE V(IN)\n"
    "#AUTOPLOT  AC 1 VDB(OUT)\n";

const char* const kDividerOp =
    "Divider\n"
    "V1 IN 0 DC 10\n"
    "R1 IN OUT 3K\n"
    "R2 OUT 0 1K\n"
    ".OP\n"
    ".END\n";

class EngineRuns : public ::testing::Test {
 protected:
  void TearDown() override {
    if (HasFailure()) {
      // The listing carries ngspice's own output.
      for (const std::string& listing : listings_) {
        std::printf("---- %s\n%s\n", listing.c_str(), qvtest::FileText(listing).c_str());
      }
      for (const std::string& log : logs_) std::printf("---- %s\n%s\n", log.c_str(), qvtest::FileText(log).c_str());
    }
    projects_.clear();
  }

  // A project folder that lives until the failure report is printed.
  EngineProject& NewProject(const std::string& subfolder = "") {
    projects_.push_back(std::make_unique<EngineProject>(subfolder));
    return *projects_.back();
  }

  // Runs the engine on netlist in project; remembers its listing for a failure report.
  qv::RunResult Run(const EngineProject& project, const std::string& netlist, const std::string& listing,
                    const std::vector<std::string>& switches = {"-QVS"}, const std::atomic<bool>* cancel = nullptr) {
    std::vector<std::string> args{project.Path(netlist)};
    args.insert(args.end(), switches.begin(), switches.end());
    listings_.push_back(project.Path(listing));
    logs_.push_back(project.folder() + "/qvxspice.log");
    return RunEngine(args, project.folder(), cancel);
  }

  std::vector<std::string> listings_;
  std::vector<std::string> logs_;
  std::vector<std::unique_ptr<EngineProject>> projects_;
};

std::vector<std::string> RawVariables(const std::string& path, std::size_t plot = 0) {
  qv::RawFileHeader header;
  std::string error;
  if (!qv::ReadRawHeader(path, header, error) || plot >= header.plots.size()) return {error};
  return header.plots[plot].variables;
}

TEST_F(EngineRuns, TransientInFolderWithBlanksGivesListingAndRawFile) {
  EngineProject& project = NewProject("my project");
  project.Write("rc filter.CIR", kRcTransient);
  const qv::RunResult r = Run(project, "rc filter.CIR", "rc filter.OUT", {"-QVS"});
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 0);

  const ListingScan scan = ScanListing(project.Path("rc filter.OUT"));
  EXPECT_TRUE(scan.xspice);
  ASSERT_GE(scan.bannerWords.size(), 4u);
  EXPECT_EQ(scan.bannerWords[0], "XSPICE");
  EXPECT_TRUE(std::regex_match(scan.bannerWords[1], std::regex("ngspice-[0-9]+.*"))) << scan.bannerWords[1];
  EXPECT_TRUE(std::regex_match(scan.bannerWords[2], std::regex("[0-3][0-9]-[A-Z][a-z][a-z]-[0-9]{4}")));
  EXPECT_TRUE(std::regex_match(scan.bannerWords[3], std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]")));
  EXPECT_EQ(scan.title, "RC low-pass step response");
  EXPECT_EQ(scan.warnings, 0);
  EXPECT_EQ(scan.errors, 0);
  EXPECT_TRUE(scan.rawData);
  EXPECT_TRUE(scan.elapsedTime);
  EXPECT_EQ(scan.directives, (std::vector<std::string>{"#AUTOPLOT TRAN  XAXIS=(0,0.005,0.001)",
                                                       "#AUTOPLOT  TRAN 1 V(OUT) V(IN)  "}));
  const std::string listing = qvtest::FileText(project.Path("rc filter.OUT"));
  EXPECT_NE(listing.find("\nCircuit: RC low-pass step response\n"), std::string::npos);
  EXPECT_NE(listing.find("\nBinary raw data file (.RAW): rc filter.RAW\n"), std::string::npos);

  const std::string raw = project.Path("rc filter.RAW");
  EXPECT_EQ(RawVariables(raw), (std::vector<std::string>{"time", "v(in)", "v(out)", "i(v1)", "i(r1)", "i(c1)"}));
  std::vector<std::complex<double>> time, out;
  std::string error;
  ASSERT_TRUE(qvtest::ReadRawVector(raw, "Transient Analysis", "time", time, error)) << error;
  ASSERT_TRUE(qvtest::ReadRawVector(raw, "Transient Analysis", "v(out)", out, error)) << error;
  ASSERT_FALSE(time.empty());
  const double t = time.back().real();
  EXPECT_NEAR(t, 5e-3, 1e-6);
  EXPECT_NEAR(out.back().real(), 1 - std::exp(-t / 1e-3), 2e-3);
}

TEST_F(EngineRuns, AcSweepWithNoiseAndIncludedUserCommands) {
  EngineProject& project = NewProject();
  project.Write("RCAC.CIR", kRcAc);
  project.Write("ac extras.MIS", kAcExtras);
  const qv::RunResult r = Run(project, "RCAC.CIR", "RCAC.OUT", {"-batch"});
  EXPECT_EQ(r.exitCode, 0);
  const ListingScan scan = ScanListing(project.Path("RCAC.OUT"));
  EXPECT_EQ(scan.errors, 0);
  EXPECT_TRUE(scan.rawData);
  // The included file's directive reaches the listing with the netlist's own.
  EXPECT_EQ(scan.directives, (std::vector<std::string>{"#AUTOPLOT  AC 1 VDB(OUT)", "#AUTOPLOT AC  XLOG YLOG"}));

  const std::string raw = project.Path("RCAC.RAW");
  qv::RawFileHeader header;
  std::string error;
  ASSERT_TRUE(qv::ReadRawHeader(raw, header, error)) << error;
  ASSERT_GE(header.plots.size(), 2u);
  EXPECT_EQ(header.plots[0].plotName, "AC Analysis");
  EXPECT_TRUE(header.plots[0].complex);
  EXPECT_EQ(header.plots[0].variables, (std::vector<std::string>{"frequency", "v(out)", "v(in)"}));
  EXPECT_EQ(header.plots[1].plotName, "Noise Spectral Density Curves");

  std::vector<std::complex<double>> f, out;
  ASSERT_TRUE(qvtest::ReadRawVector(raw, "AC Analysis", "frequency", f, error)) << error;
  ASSERT_TRUE(qvtest::ReadRawVector(raw, "AC Analysis", "v(out)", out, error)) << error;
  ASSERT_EQ(f.size(), 51u);
  for (std::size_t i = 0; i < f.size(); i += 10) {
    const std::complex<double> h = 1.0 / std::complex<double>(1.0, 2 * std::numbers::pi * f[i].real() * 1e-3);
    EXPECT_NEAR(std::abs(out[i] - h), 0, 1e-6) << "at " << f[i].real() << " Hz";
  }
}

TEST_F(EngineRuns, OperatingPointAndLowerCaseNames) {
  EngineProject& project = NewProject();
  project.Write("divider.cir", kDividerOp);
  const qv::RunResult r = Run(project, "divider.cir", "divider.out");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(project.Exists("divider.out"));
  const std::string raw = project.Path("divider.raw");
  std::vector<std::complex<double>> out;
  std::string error;
  ASSERT_TRUE(qvtest::ReadRawVector(raw, "Operating Point", "v(out)", out, error)) << error;
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(out[0].real(), 2.5, 1e-9);
}

// Editors that mark UTF-8 files put the mark before the first line: of a
// netlist (its title) and of a library whose first line is its .SUBCKT.
TEST_F(EngineRuns, FilesMarkedAsUtf8RunAsTheirText) {
  EngineProject& project = NewProject();
  project.Write("half.lib", "\xEF\xBB\xBF.SUBCKT HALF A B\nR1 A B 1K\nR2 B 0 1K\n.ENDS\n");
  project.Write("marked.cir",
                "\xEF\xBB\xBFHalf of ten\nV1 IN 0 DC 10\nX1 IN OUT HALF\n.INC half.lib\n.OP\n.END\n");
  ASSERT_EQ(Run(project, "marked.cir", "marked.out").exitCode, 0) << qvtest::FileText(project.Path("marked.out"));
  std::vector<std::complex<double>> out;
  std::string error;
  ASSERT_TRUE(qvtest::ReadRawVector(project.Path("marked.raw"), "Operating Point", "v(out)", out, error)) << error;
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(out[0].real(), 5.0, 1e-9);
  EXPECT_EQ(ScanListing(project.Path("marked.out")).title, "Half of ten");
}

// A bare .PROBE saves what ngspice saves by default and every part's current.
TEST_F(EngineRuns, BareProbeSavesWhatNgspiceSavesByDefaultAndThePartsCurrents) {
  EngineProject& project = NewProject();
  std::string withoutProbe = kRcTransient;
  withoutProbe.erase(withoutProbe.find(".PROBE\n"), 7);
  std::string named = kRcTransient;
  named.replace(named.find(".PROBE\n"), 7, ".PROBE V(OUT) I(R1)\n");
  project.Write("BARE.CIR", kRcTransient);
  project.Write("NONE.CIR", withoutProbe);
  project.Write("NAMED.CIR", named);
  EXPECT_EQ(Run(project, "BARE.CIR", "BARE.OUT").exitCode, 0);
  EXPECT_EQ(Run(project, "NONE.CIR", "NONE.OUT").exitCode, 0);
  EXPECT_EQ(Run(project, "NAMED.CIR", "NAMED.OUT").exitCode, 0);
  std::vector<std::string> everything = RawVariables(project.Path("NONE.RAW"));
  everything.insert(everything.end(), {"i(r1)", "i(c1)"});
  EXPECT_EQ(RawVariables(project.Path("BARE.RAW")), everything);
  EXPECT_EQ(RawVariables(project.Path("NAMED.RAW")), (std::vector<std::string>{"time", "v(out)", "i(r1)"}));
}

// The data file of a .PROBE of everything is byte for byte what ngspice
// writes when it saves each resistor's and capacitor's own vector, renamed
// (i(@r1[i]) as i(r1)): the plain resistors' currents, which the copy
// computes from the node voltages, are in the places and of the values of
// ngspice's, in every plot and beside the resistors it still saves (a
// temperature coefficient, a brace value).
TEST_F(EngineRuns, EverythingComputesPlainResistorCurrentsAsNgspiceSavesThem) {
  const std::string circuit =
      "V1 IN 0 PULSE(0 5 0 1U 1U 10U 20U)\n"
      "R1 IN A 1.5K\n"
      "R2 A 0 2.2k\n"
      "C1 A B 10N\n"
      "R3 B 0 4.7E3\n"
      "R4 B C 1K TC1=0.01\n"
      "R5 C 0 {2*1K}\n"
      "R6 C D 330\n"
      "R7 0 D 68.1\n"
      "M1 C A 0 0 NM\n"
      ".MODEL NM NMOS (VTO=1 KP=1E-4)\n"
      "R8 IN E 1MEG\n"
      "D1 E 0 DM\n"
      ".MODEL DM D\n";
  const std::string analyses = ".OP\n.DC V1 0 5 1\n.TRAN 1U 30U\n";
  const std::vector<std::string> saved = {"r1", "r2", "c1", "r3", "r4", "r5", "r6", "r7", "r8"};
  EngineProject& project = NewProject();
  project.Write("MIX.CIR", "Mixed\n" + circuit + analyses + ".PROBE\n.END\n");
  ASSERT_EQ(Run(project, "MIX.CIR", "MIX.OUT").exitCode, 0);
  // ngspice on its own, the sense sources of the transistor and the diode
  // placed as the adapter places them.
  std::string direct = "Mixed\n" + circuit;
  direct.replace(direct.find("M1 C A 0 0 NM"), 13, "M1 qv_m1_sense1 qv_m1_sense2 qv_m1_sense3 0 NM");
  direct.replace(direct.find("D1 E 0 DM"), 9, "D1 qv_d1_sense1 0 DM");
  direct += "vm1_qvsense1 C qv_m1_sense1 DC 0\nvm1_qvsense2 A qv_m1_sense2 DC 0\nvm1_qvsense3 0 qv_m1_sense3 DC 0\n";
  direct += "vd1_qvsense1 E qv_d1_sense1 DC 0\n";
  direct += analyses + ".save all";
  for (const std::string& name : saved) direct += " @" + name + "[i]";
  project.Write("direct.cir", direct + "\n.end\n");
  ASSERT_EQ(qvtest::RunNgspiceOnDirectDeck(project).exitCode, 0) << qvtest::FileText(project.Path("direct.log"));
  // The copy of ngspice's file as the adapter writes it when every vector
  // is saved: the device vectors renamed, the sense nodes left out, the
  // sense currents named after their terminals and the transistor's bulk
  // current derived. Its variables and values are compared with the
  // adapter's, plot by plot, as the reader of the data file takes them.
  qv::RawCopyOptions copy;
  for (const std::string& name : saved) copy.names.emplace_back("@" + name + "[i]", "i(" + name + ")");
  copy.senses = true;
  copy.derivesLastTerminals = true;
  const int fd = ::open(project.Path("direct-copy.raw").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  std::string error;
  ASSERT_TRUE(qv::CopyRawFile(project.Path("direct.raw"), fd, copy, nullptr, error)) << error;
  ::close(fd);
  std::vector<qvtest::RawPlot> adapter, ngspice;
  ASSERT_TRUE(qvtest::ReadRawPlots(project.Path("MIX.RAW"), adapter, error)) << error;
  ASSERT_TRUE(qvtest::ReadRawPlots(project.Path("direct-copy.raw"), ngspice, error)) << error;
  ASSERT_EQ(adapter.size(), 3u);
  ASSERT_EQ(adapter.size(), ngspice.size());
  for (std::size_t p = 0; p < adapter.size(); ++p) {
    EXPECT_EQ(adapter[p].variables, ngspice[p].variables) << p;
    EXPECT_EQ(adapter[p].values, ngspice[p].values) << p;
  }
  // And the file itself, but for its date.
  auto withoutDate = [](std::string text) {
    for (std::size_t at = text.find("Date:"); at != std::string::npos; at = text.find("Date:", at))
      text.erase(at, text.find('\n', at) - at);
    return text;
  };
  EXPECT_TRUE(withoutDate(qvtest::FileText(project.Path("MIX.RAW"))) ==
              withoutDate(qvtest::FileText(project.Path("direct-copy.raw"))));
}

// Old results under any case of their names go before the run, other files
// stay; the run's scratch folder goes into $TMPDIR and leaves nothing there.
TEST_F(EngineRuns, OldResultsInAnyCaseGoAndTheScratchFolderLeavesNothing) {
  EngineProject& project = NewProject();
  project.Write("DIV.CIR", kDividerOp);
  for (const char* old : {"div.out", "Div.Raw", "DIV.RAW", "div.OPB", "DIV.OUT.bak", "DIV2.RAW"}) {
    project.Write(old, "old");
  }
  const std::string scratch = project.Path("scratch");
  std::filesystem::create_directory(scratch);
  ::setenv("TMPDIR", scratch.c_str(), 1);
  const qv::RunResult r = Run(project, "DIV.CIR", "DIV.OUT", {"-batch"});
  ::unsetenv("TMPDIR");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(project.MatchesNoCase("DIV.OUT"), (std::vector<std::string>{"DIV.OUT"}));
  EXPECT_EQ(project.MatchesNoCase("DIV.RAW"), (std::vector<std::string>{"DIV.RAW"}));
  EXPECT_NE(qvtest::FileText(project.Path("DIV.RAW")), "old");
  EXPECT_TRUE(project.MatchesNoCase("DIV.OPB").empty());
  EXPECT_EQ(qvtest::FileText(project.Path("DIV.OUT.bak")), "old");
  EXPECT_EQ(qvtest::FileText(project.Path("DIV2.RAW")), "old");
  EXPECT_TRUE(std::filesystem::is_empty(scratch));
}

TEST_F(EngineRuns, NgspiceWarningIsListedAndTheRunStillWorks) {
  EngineProject& project = NewProject();
  std::string deck = kRcTransient;
  deck.insert(deck.find(".TRAN"), ".IC V(OUTP)=0\n");
  project.Write("WARN.CIR", deck);
  EXPECT_EQ(Run(project, "WARN.CIR", "WARN.OUT").exitCode, 0);
  const ListingScan scan = ScanListing(project.Path("WARN.OUT"));
  EXPECT_EQ(scan.warnings, 1);
  // In upper case, where the document browser's next-warning key finds it.
  ASSERT_EQ(scan.warningLines.size(), 1u);
  EXPECT_EQ(scan.warningLines[0].rfind("*WARNING: IC on non-existent node - outp", 0), 0u) << scan.warningLines[0];
  EXPECT_EQ(scan.errors, 0);
  EXPECT_TRUE(scan.rawData);
  EXPECT_TRUE(project.Exists("WARN.RAW"));
}

struct FailingDeck {
  const char* name;
  const char* deck;
  const char* error;  // part of the first error line
  bool ngspiceRuns;
};

class FailingRuns : public EngineRuns, public ::testing::WithParamInterface<FailingDeck> {};

TEST_P(FailingRuns, ErrorInListingNonZeroExitAndNoRawFile) {
  const FailingDeck& c = GetParam();
  EngineProject& project = NewProject();
  const std::string base = c.name;
  project.Write(base + ".CIR", c.deck);
  // Results of an earlier run, in either case, must not survive a failed one.
  project.Write(base + ".RAW", "old data");
  project.Write(base + ".raw", "old data");
  project.Write(base + ".OUT", "old listing");
  const qv::RunResult r = Run(project, base + ".CIR", base + ".OUT");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(project.MatchesNoCase(base + ".RAW").empty());
  const ListingScan scan = ScanListing(project.Path(base + ".OUT"));
  EXPECT_TRUE(scan.xspice);
  ASSERT_GE(scan.errors, 1);
  EXPECT_NE(scan.errorLines[0].find(c.error), std::string::npos) << scan.errorLines[0];
  EXPECT_FALSE(scan.rawData);
  EXPECT_TRUE(scan.elapsedTime);
  const std::string listing = qvtest::FileText(project.Path(base + ".OUT"));
  EXPECT_EQ(listing.find("* Simulator output:") != std::string::npos, c.ngspiceRuns);
}

INSTANTIATE_TEST_SUITE_P(
    Decks, FailingRuns,
    ::testing::Values(
        FailingDeck{"Broken", "Broken\nV1 IN 0 DC 1\nR1 IN OUT 1K\nD1 OUT 0 NOMODEL\n.OP\n.END\n", "line 4:", true},
        FailingDeck{"Loop", "Loop\nV1 A 0 1\nV2 A 0 2\nR1 A 0 1K\n.TRAN 1U 1M\n.END\n", "timestep too small", true},
        FailingDeck{"NoAnalysis", "Nothing\nV1 A 0 1\nR1 A 0 1K\n.END\n", "no data file", true},
        FailingDeck{"Step", "Step\nV1 A 0 1\nR1 A 0 1K\n.STEP PARAM R 1 2 0\n.OP\n.END\n", "line 4: .STEP", false},
        FailingDeck{"Database", "Db\nV1 A 0 1\nQ1 A A 0 Q2N2222\n.INC/MDB BIPOLAR Q2N2222 12\n.OP\n.END\n",
                    "line 4: model Q2N2222 of the model database library BIPOLAR cannot be included", false},
        FailingDeck{"Logic", "Logic\nV1 D 0 PULSE(0 5 0 1N 1N 1U 2U)\nU3 DFF Q QN D D 0 0 \n.TRAN 1N 4U\n.END\n",
                    "line 3: the logic part U3 (DFF) cannot be run by the XSPICE engine", false},
        // Names the circuit does not have would be saved as zeros.
        FailingDeck{"ProbeOfNoPart", "P\nV1 A 0 DC 0 AC 1\nR1 A 0 1k\n.PROBE V(A) I(R7)\n.AC DEC 1 10 1k\n.END\n",
                    "line 4: .PROBE I(R7): the circuit has no part R7", false},
        FailingDeck{"SensOfNoNode", "S\nV1 A 0 DC 1\nR1 A B 1k\nR2 B 0 1k\n.SENS V(ZZ) V(B)\n.END\n",
                    "line 5: .SENS V(ZZ): the circuit has no node ZZ", false},
        // The noise set-up allows an input source without an AC value, which
        // ngspice's noise analysis cannot take.
        FailingDeck{"NoiseInputWithoutAc",
                    "N\nV1 IN 0 DC 1\nR1 IN OUT 1k\nC1 OUT 0 1u\n.AC DEC 2 10 100K\n.NOISE V(OUT) V1 5\n.END\n",
                    "line 6: .NOISE V(OUT) V1 5: the input source V1 has no AC value", false}),
    [](const ::testing::TestParamInfo<FailingDeck>& info) { return std::string(info.param.name); });

TEST_F(EngineRuns, MissingNetlistAndMissingSimulatorAreReported) {
  EngineProject& project = NewProject();
  EXPECT_EQ(Run(project, "GONE.CIR", "GONE.OUT").exitCode, 1);
  EXPECT_NE(qvtest::FileText(project.Path("GONE.OUT")).find("*ERROR*: cannot read the netlist file"),
            std::string::npos);

  project.Write("OP.CIR", kDividerOp);
  ::setenv("QV_NGSPICE", "/nonexistent/ngspice", 1);
  const qv::RunResult r = Run(project, "OP.CIR", "OP.OUT");
  ::unsetenv("QV_NGSPICE");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(qvtest::FileText(project.Path("OP.OUT")).find("*ERROR*: the simulator program /nonexistent/ngspice"),
            std::string::npos);
}

// A stand-in ngspice: its version is asked on the first run only (the
// answer is cached by its path and modification time), and its exit code
// reaches the listing.
TEST_F(EngineRuns, VersionIsAskedOnceAndExitCodesAreReported) {
  EngineProject& project = NewProject();
  project.Write("OP.CIR", kDividerOp);
  const std::string program = project.Write(
      "ngspice", "#!/bin/sh\nif [ \"$1\" = -v ]; then echo asked >> '" + project.Path("asked.txt") +
                     "'; echo 'ngspice-77 : stand-in'; exit 0; fi\nexit 3\n");
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  ::setenv("QV_NGSPICE", program.c_str(), 1);
  // A version cache of its own: the tests running beside this one write the
  // shared one too, and a lost answer is rightly asked again.
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const std::optional<std::string> oldCache = cache ? std::optional<std::string>(cache) : std::nullopt;
  ::setenv("XDG_CACHE_HOME", project.Path("cache").c_str(), 1);
  const qv::RunResult first = Run(project, "OP.CIR", "OP.OUT");
  const std::string firstListing = qvtest::FileText(project.Path("OP.OUT"));
  const qv::RunResult second = Run(project, "OP.CIR", "OP.OUT");
  ::unsetenv("QV_NGSPICE");
  if (oldCache)
    ::setenv("XDG_CACHE_HOME", oldCache->c_str(), 1);
  else
    ::unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(qvtest::FileText(project.Path("asked.txt")), "asked\n");
  for (const std::string& listing : {firstListing, qvtest::FileText(project.Path("OP.OUT"))}) {
    EXPECT_EQ(listing.rfind("XSPICE ngspice-77 ", 0), 0u) << listing;
    EXPECT_NE(listing.find("*ERROR*: the simulator stopped with exit code 3"), std::string::npos) << listing;
  }
  EXPECT_EQ(first.exitCode, 1);
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_FALSE(project.Exists("OP.RAW"));
}

// The default set-up asks for the bias point file: the analyses and the
// operating point behind the file come from one start of the simulator, and
// a failed analysis still fails the run.
TEST_F(EngineRuns, BiasPointComesFromTheSameSimulatorStart) {
  EngineProject& project = NewProject();
  const std::string real = qv::NgspiceProgram("");
  const std::string program = project.Write(
      "ngspice", "#!/bin/sh\n[ \"$1\" = -v ] || echo started >> '" + project.Path("starts.txt") + "'\nexec '" +
                     real + "' \"$@\"\n");
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  ::setenv("QV_NGSPICE", program.c_str(), 1);
  project.Write("RC.CIR", "RC with its bias point\nV1 IN 0 DC 2\nR1 IN OUT 1K\nR2 OUT 0 1K\nC1 OUT 0 1U\n"
                          ".TRAN 10U 1M\n.PROBE V(OUT)\n.OP\n.OPTION SAVEOPB\n.END\n");
  const int exitCode = Run(project, "RC.CIR", "RC.OUT").exitCode;
  ::unsetenv("QV_NGSPICE");
  ASSERT_EQ(exitCode, 0) << qvtest::FileText(project.Path("RC.OUT"));
  EXPECT_EQ(qvtest::FileText(project.Path("starts.txt")), "started\n");
  qv::RawFileHeader raw;
  std::string error;
  ASSERT_TRUE(qv::ReadRawHeader(project.Path("RC.RAW"), raw, error)) << error;
  EXPECT_TRUE(project.Exists("RC.OPB"));
  const std::string listing = qvtest::FileText(project.Path("RC.OUT"));
  EXPECT_EQ(listing.find("qvxspice:"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("*WARNING*"), std::string::npos) << listing;
  // Nothing of the run stays in the netlist's folder but its results.
  for (const auto& entry : std::filesystem::directory_iterator(project.folder()))
    EXPECT_EQ(entry.path().filename().string().find(".qvxspice"), std::string::npos) << entry.path();

  project.Write("BAD.CIR", "Parallel sources\nV1 A 0 1\nV2 A 0 2\nR1 A 0 1K\n.TRAN 10U 1M\n.OPTION SAVEOPB\n.END\n");
  EXPECT_EQ(Run(project, "BAD.CIR", "BAD.OUT").exitCode, 1);
  EXPECT_NE(qvtest::FileText(project.Path("BAD.OUT")).find("*ERROR*"), std::string::npos);
  EXPECT_FALSE(project.Exists("BAD.RAW"));
  EXPECT_FALSE(project.Exists("BAD.OPB"));
}

// Currents sensed for an AC analysis: the bias point file holds the
// circuit's nodes and parts, none of the engine's own sense nodes.
TEST_F(EngineRuns, BiasPointOfSensedCurrentsNamesTheCircuitsNodesOnly) {
  EngineProject& project = NewProject();
  project.Write("D.CIR", "Diode\nV1 A 0 DC 1 AC 1\nR1 A B 1k\nD1 B 0 DX\n.MODEL DX D(IS=1e-14)\n"
                         ".PROBE I(D1) I(R1)\n.OP\n.AC DEC 1 10 1k\n.OPTION SAVEOPB\n.END\n");
  ASSERT_EQ(Run(project, "D.CIR", "D.OUT").exitCode, 0) << qvtest::FileText(project.Path("D.OUT"));
  const std::string bias = qvtest::FileText(project.Path("D.OPB"));
  EXPECT_EQ(bias.find("qv_"), std::string::npos);
  for (const char* name : {"a ", "b ", "V1 ", "R1 ", "D1 "}) EXPECT_NE(bias.find(name), std::string::npos) << name;
}

TEST_F(EngineRuns, BadCommandLineWritesNothing) {
  EngineProject& project = NewProject();
  EXPECT_EQ(RunEngine({}, project.folder()).exitCode, 2);
  EXPECT_EQ(RunEngine({project.Path("A.CIR"), "-fast"}, project.folder()).exitCode, 2);
  EXPECT_FALSE(project.Exists("A.OUT"));
  // A netlist named like its own results is never deleted or overwritten.
  for (const char* name : {"deck.out", "deck.Raw"}) {
    project.Write(name, kDividerOp);
    EXPECT_EQ(RunEngine({project.Path(name)}, project.folder()).exitCode, 2) << name;
    EXPECT_EQ(qvtest::FileText(project.Path(name)), kDividerOp) << name;
  }
}

// The listing without what changes from run to run: the banner's date and
// time, the elapsed time and ngspice's own output (its "* " lines).
std::vector<std::string> StableListingLines(const std::string& path) {
  std::vector<std::string> lines, stable;
  qv::ReadTextLines(path, lines);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool log = lines[i] == "*" || lines[i].rfind("* ", 0) == 0;
    if (i == 0 || log || lines[i].rfind("TOTAL ELAPSED TIME:", 0) == 0) continue;
    stable.push_back(lines[i]);
  }
  return stable;
}

TEST_F(EngineRuns, FixturesMatchAFreshRun) {
  const std::string data = std::string(QV_TEST_DATA_DIR) + "/engine/";
  // A single run, and a run series with its output tables (the viewer's
  // listing tests read both).
  for (const char* name : {"rc_lowpass", "rc_series"}) {
    SCOPED_TRACE(name);
    EngineProject& project = NewProject();
    const std::string base = name;
    project.Write(base + ".CIR", qvtest::FileText(data + base + ".CIR"));
    ASSERT_EQ(Run(project, base + ".CIR", base + ".OUT").exitCode, 0);
    EXPECT_EQ(StableListingLines(project.Path(base + ".OUT")), StableListingLines(data + base + ".OUT"));
    qv::RawFileHeader fresh, stored;
    std::string error;
    ASSERT_TRUE(qv::ReadRawHeader(project.Path(base + ".RAW"), fresh, error)) << error;
    ASSERT_TRUE(qv::ReadRawHeader(data + base + ".RAW", stored, error)) << error;
    ASSERT_EQ(fresh.plots.size(), stored.plots.size());
    for (std::size_t p = 0; p < fresh.plots.size(); ++p) {
      EXPECT_EQ(fresh.plots[p].plotName, stored.plots[p].plotName);
      EXPECT_EQ(fresh.plots[p].variables, stored.plots[p].variables);
    }
  }

  const ListingScan scan = ScanListing(data + "rc_lowpass.OUT");
  EXPECT_EQ(scan.warnings, 1);
  ASSERT_EQ(scan.warningLines.size(), 1u);
  EXPECT_EQ(scan.warningLines[0].rfind("*WARNING: ", 0), 0u);
  EXPECT_EQ(scan.errors, 0);
  EXPECT_TRUE(scan.rawData);
  EXPECT_EQ(scan.directives.size(), 3u);  // #REVISION: and two #AUTOPLOT lines
  EXPECT_EQ(RawVariables(data + "rc_lowpass.RAW"),
            (std::vector<std::string>{"time", "v(in)", "v(out)", "i(v1)", "i(r1)", "i(c1)"}));
  qv::RawFileHeader series;
  std::string error;
  ASSERT_TRUE(qv::ReadRawHeader(data + "rc_series.RAW", series, error)) << error;
  EXPECT_EQ(series.plots.size(), 3u);  // a transient for each resistor
}

TEST_F(EngineRuns, CancelEndsNgspiceAndLeavesNoRawFile) {
  EngineProject& project = NewProject();
  // A long transient that saves only its last microsecond: slow, but small.
  project.Write("LONG.CIR",
                "Long run\nV1 IN 0 SIN(0 1 1MEG)\nR1 IN OUT 1K\nC1 OUT 0 1N\n.TRAN 1N 1 0.999999 1N\n.END\n");
  std::atomic<bool> cancel{false};
  std::thread canceller([&cancel] {
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    cancel = true;
  });
  const auto started = std::chrono::steady_clock::now();
  const qv::RunResult r = Run(project, "LONG.CIR", "LONG.OUT", {"-QVS"}, &cancel);
  canceller.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_TRUE(r.cancelled);
  EXPECT_FALSE(r.signaled) << "the engine did not end by itself on SIGTERM";
  EXPECT_EQ(r.exitCode, 128 + SIGTERM);
  EXPECT_LT(seconds, 2.5);
  EXPECT_FALSE(qvtest::ProcessWithArgumentRuns(project.Path("LONG.RAW"))) << "ngspice still runs";
  EXPECT_FALSE(project.Exists("LONG.RAW"));
  const ListingScan scan = ScanListing(project.Path("LONG.OUT"));
  ASSERT_GE(scan.errors, 1);
  EXPECT_EQ(scan.errorLines.back(), "*ERROR*: the simulation was cancelled");
}

}  // namespace

namespace {

// The listing and the data file are one set whatever moment a kill -9
// falls on: strace kills the engine at its first, second, ... change of the
// folder (each rename, link and removal, so at every state a kill can
// leave), and once the set is resolved as its readers resolve it, the
// listing and the data file belong to the same run, and a failed run's
// listing stands without one. Runs that work and one that fails take turns.
TEST(EngineRunKills, AKillAtAnyPointLeavesTheListingAndDataFileOfOneRun) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "no strace here";
  qvtest::EngineProject project;
  const std::string titles[] = {"kill run a", "kill run b", "kill run c"};
  const std::string decks[] = {
      "Kill run A\nV1 IN 0 PULSE(0 1 0 1N 1N 10M 20M)\nR1 IN OUT 1K\nC1 OUT 0 1U\n.TRAN 10U 5M 0 10U\n.PROBE\n.END\n",
      "Kill run B\nV1 IN 0 PULSE(0 2 0 1N 1N 10M 20M)\nR1 IN OUT 2K\nC1 OUT 0 1U\n.TRAN 20U 5M 0 20U\n.PROBE\n.END\n",
      "Kill run C\nV1 IN 0 DC 1\nR1 IN OUT 1K\nX1 IN OUT NOSUCH\n.TRAN 10U 5M\n.END\n"};
  const bool works[] = {true, true, false};
  const std::string qvxspice = std::string(QV_BIN_DIR) + "/qvxspice";
  auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  // The run whose title the file holds, -1 for none.
  auto runOf = [&](const std::string& name) {
    if (!project.Exists(name)) return -1;
    const std::string text = lower(qvtest::FileText(project.Path(name)));
    for (int i = 0; i < 3; ++i)
      if (text.find(titles[i]) != std::string::npos) return i;
    return -1;
  };
  int killed = 0;
  for (int from = 0; from < 3; ++from) {
    const int to = (from + 1) % 3;
    for (int call = 1;; ++call) {
      SCOPED_TRACE("run " + titles[from] + " replaced by " + titles[to] + ", kill at change " + std::to_string(call));
      project.Write("KILL.CIR", decks[from]);
      ASSERT_EQ(RunEngine({project.Path("KILL.CIR"), "-batch"}, project.folder()).exitCode, works[from] ? 0 : 1);
      project.Write("KILL.CIR", decks[to]);
      qv::StartOptions options;
      options.workingDir = project.folder();
      options.stdoutPath = options.stderrPath = project.folder() + "/strace.log";
      const std::string inject = "inject=rename,renameat,renameat2,link,linkat,unlink,unlinkat:signal=KILL:when=" +
                                 std::to_string(call);
      const qv::RunResult run = qv::RunProgramAndWait({"strace", "-qq", "-e", "trace=rename,renameat,renameat2,link,linkat,unlink,unlinkat",
                                                  "-e", inject, qvxspice, project.Path("KILL.CIR"), "-batch"},
                                                 options);
      ASSERT_TRUE(run.started);
      qv::ResolveFileSet(project.Path("KILL.OUT"));
      const int listing = runOf("KILL.OUT");
      ASSERT_TRUE(listing == from || listing == to) << "the listing is of no run";
      if (works[listing]) {
        EXPECT_EQ(runOf("KILL.RAW"), listing) << "the data file is not the listing's";
      } else {
        EXPECT_FALSE(project.Exists("KILL.RAW")) << "a failed run's listing beside a data file";
      }
      // strace ends as its tracee did.
      if (!(run.signaled && run.signalNumber == SIGKILL) && run.exitCode != 128 + SIGKILL) break;
      ++killed;
      ASSERT_LT(call, 200);
    }
  }
  EXPECT_GT(killed, 10);
}

// A terminal that went away (SIGHUP) ends a run as a session end (SIGTERM)
// does: ngspice's process group ends, the engine ends by itself with 128 +
// the signal, and its work folder goes with it.
class EngineSignalEnd : public ::testing::TestWithParam<int> {};

TEST_P(EngineSignalEnd, EndsNgspiceAndLeavesNoWorkFolder) {
  const int signal = GetParam();
  qvtest::EngineProject project;
  project.Write("LONG.CIR",
                "Long run\nV1 IN 0 SIN(0 1 1MEG)\nR1 IN OUT 1K\nC1 OUT 0 1N\n.TRAN 1N 1 0.999999 1N\n.END\n");
  // The engine's work folder goes into a temporary folder of the test's own.
  const std::string work = project.folder() + "/tmp";
  std::filesystem::create_directories(work);
  const pid_t pid = qvtest::StartEngineProcess(project.Path("LONG.CIR"), work);
  ASSERT_GT(pid, 0);
  // Once ngspice runs, in the work folder.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until && !qvtest::ProcessWithArgumentRuns(work))
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(qvtest::ProcessWithArgumentRuns(work)) << "ngspice did not start";
  kill(pid, signal);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status)) << "the engine did not end by itself";
  if (WIFEXITED(status)) {
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
  }
  EXPECT_FALSE(qvtest::ProcessWithArgumentRuns(work)) << "ngspice still runs";
  EXPECT_TRUE(std::filesystem::is_empty(work)) << "a work folder was left";
  EXPECT_FALSE(project.Exists("LONG.RAW"));
}

INSTANTIATE_TEST_SUITE_P(Signals, EngineSignalEnd, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGHUP ? "SIGHUP" : "SIGTERM");
                         });

}  // namespace
