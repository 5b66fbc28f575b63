// The example schematics of resources/examples: each compiles with qvnetlist
// and runs in the engine, and the RC low-pass gives the corner frequency and
// step response of its formulas. The stored files are what qvexamples
// writes.
#include <numbers>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/byte_codec.h"
#include "common/text_lines.h"

#include "engine_run_support.h"

namespace {

namespace fs = std::filesystem;

// Taken from the build's QV_SOURCE_DIR, so the tests read the source tree's own examples; nothing
// here writes into that folder.
const std::string kExamplesFolder = std::string(QV_SOURCE_DIR) + "/resources/examples";

// File stems without ".sch". The list is kept by hand: a new schematic in the folder is copied
// into the projects but is compiled and run only once its stem is added here.
const char* const kExamples[] = {"rc_lowpass", "bjt_ce_amp",   "opamp_inverting", "cmos_inverter",
                                 "two_page",   "subckt_block", "hierarchy_top"};

// The tool runs with folder as its working directory, so callers can pass bare file names. Both
// output streams go to one log there, which the callers print when a step fails.
qv::RunResult RunTool(const std::string& tool, const std::vector<std::string>& args, const std::string& folder,
                      const std::string& log) {
  std::vector<std::string> argv{std::string(QV_BIN_DIR) + "/" + tool};
  argv.insert(argv.end(), args.begin(), args.end());
  qv::StartOptions options;
  options.workingDir = folder;
  options.stdoutPath = folder + "/" + log;
  options.stderrPath = options.stdoutPath;
  return qv::RunProgramAndWait(argv, options);
}

// Copies the examples into the project and compiles and runs one of them;
// the logs of every step on failure.
void CompileAndRun(const qvtest::EngineProject& project, const std::string& name) {
  // The whole folder is copied, not just the named schematic, so files a schematic refers to
  // beside it are found. The iterator does not descend, and copy_file throws on a subfolder, so
  // the examples must stay flat.
  for (const auto& entry : fs::directory_iterator(kExamplesFolder))
    fs::copy_file(entry.path(), project.Path(entry.path().filename().string()), fs::copy_options::overwrite_existing);
  const qv::RunResult compiled = RunTool("qvnetlist", {name + ".sch"}, project.folder(), "qvnetlist.log");
  // An ASSERT here returns from this function only; a caller that goes on to read the results has
  // to wrap the call in ASSERT_NO_FATAL_FAILURE.
  ASSERT_TRUE(compiled.started) << "build qvnetlist first";
  ASSERT_EQ(compiled.exitCode, 0) << qvtest::FileText(project.Path("qvnetlist.log"));
  ASSERT_TRUE(project.Exists(name + ".CIR"));
  ASSERT_TRUE(project.Exists(name + ".MAP"));
  const qv::RunResult ran = qvtest::RunEngine({project.Path(name + ".CIR"), "-QVS"}, project.folder());
  // Read before the exit code is checked, so that a failed run shows the adapter's log and the
  // listing together.
  const std::string log = qvtest::FileText(project.Path("qvxspice.log")) + qvtest::FileText(project.Path(name + ".OUT"));
  ASSERT_EQ(ran.exitCode, 0) << log;
  const qvtest::ListingScan scan = qvtest::ScanListing(project.Path(name + ".OUT"));
  EXPECT_EQ(scan.errors, 0) << log;
  EXPECT_EQ(scan.warnings, 0) << log;
  EXPECT_TRUE(scan.rawData) << log;
  EXPECT_FALSE(scan.directives.empty()) << "the autoplot lines reach the listing\n" << log;
}

// Raw vectors are read as complex numbers even for time and frequency; the imaginary part is
// dropped.
std::vector<double> Real(const std::vector<std::complex<double>>& values) {
  std::vector<double> out;
  for (const auto& v : values) out.push_back(v.real());
  return out;
}

// The x where the sampled curve first crosses level (linear between points).
double Crossing(const std::vector<double>& x, const std::vector<double>& y, double level) {
  // A product of zero or less means the level lies between the two samples or on one of them. Flat
  // segments are skipped, as they would divide by zero. For samples (0, 0) and (1, 4) and level 1
  // the result is 0 + 1 * 1 / 4 = 0.25. y must be as long as x.
  for (std::size_t i = 1; i < x.size(); ++i)
    if ((y[i - 1] - level) * (y[i] - level) <= 0 && y[i] != y[i - 1])
      return x[i - 1] + (level - y[i - 1]) * (x[i] - x[i - 1]) / (y[i] - y[i - 1]);
  // NAN fails every EXPECT_NEAR, so a curve that never reaches the level cannot pass.
  return NAN;
}

using qvtest::ValueAt;

TEST(ExampleSchematics, EveryExampleCompilesAndRunsInTheEngine) {
  for (const char* name : kExamples) {
    SCOPED_TRACE(name);
    qvtest::EngineProject project(name);
    // Not wrapped in an ASSERT: a fatal failure in one example ends that example only, and the
    // loop goes on to the next in a project of its own.
    CompileAndRun(project, name);
  }
}

TEST(ExampleSchematics, RcLowPassCornerAndStepResponseFollowTheFormulas) {
  qvtest::EngineProject project("rc");
  ASSERT_NO_FATAL_FAILURE(CompileAndRun(project, "rc_lowpass"));
  const std::string raw = project.Path("rc_lowpass.RAW");
  std::vector<std::complex<double>> f, out, time, vout;
  std::string error;
  ASSERT_TRUE(qvtest::ReadRawVector(raw, "AC Analysis", "frequency", f, error)) << error;
  ASSERT_TRUE(qvtest::ReadRawVector(raw, "AC Analysis", "v(out)", out, error)) << error;
  ASSERT_TRUE(qvtest::ReadRawVector(raw, "Transient Analysis", "time", time, error)) << error;
  ASSERT_TRUE(qvtest::ReadRawVector(raw, "Transient Analysis", "v(out)", vout, error)) << error;

  // These repeat the part values of the schematic and are not read from it; a change there has to
  // be made here too.
  const double r = 1e3;
  const double c = 1e-6;
  std::vector<double> gain;
  // The output voltage itself is taken as the gain, which holds for an AC source of magnitude 1.
  for (const auto& h : out) gain.push_back(20 * std::log10(std::abs(h)));
  // The level is half power, about -3.01 dB. With 1 kOhm and 1 uF the corner is expected at 159.15
  // Hz, give or take 1.6 Hz.
  const double corner = Crossing(Real(f), gain, -10 * std::log10(2.0));
  const double expectedCorner = 1 / (2 * std::numbers::pi * r * c);
  EXPECT_NEAR(corner, expectedCorner, 0.01 * expectedCorner);

  const double tau = r * c;
  const std::vector<double> t = Real(time);
  const std::vector<double> v = Real(vout);
  // Half, one, two and four time constants of 1 ms: a 1 V step from time 0 should give about
  // 0.393, 0.632, 0.865 and 0.982 V, each within 1 %.
  for (double at : {0.5e-3, 1e-3, 2e-3, 4e-3}) {
    const double expected = 1 - std::exp(-at / tau);
    EXPECT_NEAR(ValueAt(t, v, at), expected, 0.01 * expected) << "at " << at << " s";
  }
  EXPECT_NEAR(Crossing(t, v, 1 - std::exp(-1.0)), tau, 0.01 * tau);
}

TEST(ExampleSchematics, StoredFilesAreWhatTheGeneratorWrites) {
  qvtest::EngineProject project("generated");
  const qv::RunResult made = RunTool("qvexamples", {project.folder()}, project.folder(), "qvexamples.log");
  ASSERT_TRUE(made.started) << "build qvexamples first";
  ASSERT_EQ(made.exitCode, 0) << qvtest::FileText(project.Path("qvexamples.log"));
  for (const auto& entry : fs::directory_iterator(kExamplesFolder)) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(qvtest::FileText(entry.path().string()), qvtest::FileText(project.Path(name)))
        << name << " differs from what qvexamples writes now: run qvexamples resources/examples and review";
  }
}

// Generated schematics of rows of resistors, on one page and on two (the
// last column of each with one part): each compiles with every source on its
// row's rail, no pin open, and runs in the engine.
TEST(ExampleSchematics, GeneratedSchematicsCompileAndRunInTheEngine) {
  struct Case {
    int parts;
    int rows;  // 824 parts a row, 29 rows a page
  };
  // 999 parts fill one row of 824 and put 175 in a second, on one page. 824 * 29 + 5 = 23901 parts
  // fill a page and leave 5 for row 30, on the second page.
  for (const Case c : {Case{999, 2}, Case{824 * 29 + 5, 30}}) {
    const std::string name = "big" + std::to_string(c.parts);
    SCOPED_TRACE(name);
    qvtest::EngineProject project(name);
    const qv::RunResult made =
        RunTool("qvexamples", {"--generate", std::to_string(c.parts), name + ".sch"}, project.folder(), "qvexamples.log");
    ASSERT_TRUE(made.started) << "build qvexamples first";
    ASSERT_EQ(made.exitCode, 0) << qvtest::FileText(project.Path("qvexamples.log"));
    const qv::RunResult compiled = RunTool("qvnetlist", {name + ".sch"}, project.folder(), "qvnetlist.log");
    ASSERT_EQ(compiled.exitCode, 0) << qvtest::FileText(project.Path("qvnetlist.log"));

    int resistors = 0;
    int sources = 0;
    for (const std::string& line : qv::SplitLines(qvtest::FileText(project.Path(name + ".CIR")))) {
      std::istringstream in(line);
      std::string element, a, b;
      // Skips lines of fewer than three words, such as blank ones and ".END"; past this point
      // element is not empty, so element[0] can be read.
      if (!(in >> element >> a >> b)) continue;
      if (element[0] == 'R') {
        ++resistors;
      } else if (element[0] == 'V') {
        ++sources;
        // The source's number must match its first node's: V2 has to drive N2. A row joined to the
        // wrong rail shows up here.
        EXPECT_EQ(a, "N" + element.substr(1)) << line;
      }
    }
    // One part of each row is its source, so 999 parts in 2 rows leave 997 resistors.
    EXPECT_EQ(resistors, c.parts - c.rows);
    EXPECT_EQ(sources, c.rows);
    const std::string map = qvtest::FileText(project.Path(name + ".MAP"));
    EXPECT_EQ(map.find("ERROR"), std::string::npos);
    EXPECT_EQ(map.find("WARNING"), std::string::npos);

    const qv::RunResult ran = qvtest::RunEngine({project.Path(name + ".CIR"), "-QVS"}, project.folder());
    const std::string log = qvtest::FileText(project.Path("qvxspice.log")) + qvtest::FileText(project.Path(name + ".OUT"));
    ASSERT_EQ(ran.exitCode, 0) << log;
    EXPECT_EQ(qvtest::ScanListing(project.Path(name + ".OUT")).errors, 0) << log;
  }
}

// The bias point file as the schematic editor reads it: name width at 116,
// node and device counts at 120 and 124, records of a 64-character
// blank-padded name and a float from 136 on.
struct BiasFile {
  std::map<std::string, double> nodes;
  // A list, not a map: a transistor has several entries under one name, told apart only by their
  // order in the file.
  std::vector<std::pair<std::string, double>> devices;
};

bool ReadBiasFile(const std::string& path, BiasFile& bias) {
  std::vector<std::uint8_t> bytes;
  if (!qv::ReadWholeFile(path, &bytes)) return false;
  qv::ByteReader in(bytes);
  if (in.I32At(116) != 64) return false;
  const int nodes = in.I32At(120);
  const int devices = in.I32At(124);
  // Bytes 128 to 135 are passed over unread. Each record takes 64 + 4 = 68 bytes, so with 10 nodes
  // the first device starts at 136 + 680 = 816.
  in.Seek(136);
  for (int i = 0; i < nodes + devices; ++i) {
    std::string name = in.FixedText(64);
    // For an all-blank name the search gives npos, and npos + 1 wraps to 0, so the name becomes
    // empty.
    name.erase(name.find_last_not_of(' ') + 1);
    const double value = in.F32();
    if (i < nodes)
      bias.nodes[name] = value;
    else
      bias.devices.push_back({name, value});
  }
  // Reads are checked once, at the end. Nothing may be left over either, so the two counts must
  // account for the whole file.
  return in.ok() && in.remaining() == 0;
}

// What ngspice prints for "name = value" lines.
std::map<std::string, double> PrintedValues(const std::string& text) {
  std::map<std::string, double> values;
  for (const std::string& line : qv::SplitLines(text)) {
    std::istringstream in(line);
    std::string name, equals;
    double value = 0;
    // Lines of another shape are passed over; a name printed twice keeps its last value.
    if (in >> name >> equals >> value && equals == "=") values[name] = value;
  }
  return values;
}

TEST(ExampleSchematics, BjtAmplifierBiasFileHoldsNgspicesOperatingPoint) {
  qvtest::EngineProject project("bjt_bias");
  ASSERT_NO_FATAL_FAILURE(CompileAndRun(project, "bjt_ce_amp"));
  BiasFile bias;
  ASSERT_TRUE(ReadBiasFile(project.Path("bjt_ce_amp.OPB"), bias)) << "no readable bias file";

  // ngspice alone on the netlist's circuit: its elements and models, an
  // operating point and its printed values.
  std::vector<std::string> lines;
  ASSERT_TRUE(qv::ReadTextLines(project.Path("bjt_ce_amp.CIR"), lines));
  std::string deck = lines[0] + "\n";
  // Remembers whether the last statement was kept, so that its "+" continuation lines share its
  // fate.
  bool keep = true;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] == '#' || line[0] == '*') continue;
    if (line[0] == '+') {
      if (keep) deck += line + "\n";
      continue;
    }
    // Of the dot lines only models stay. Analyses and the netlist's own ".END" must go, because
    // the control block and a new ".end" are appended below.
    keep = line[0] != '.' || line.rfind(".MODEL", 0) == 0 || line.rfind(".model", 0) == 0;
    if (keep) deck += line + "\n";
  }
  deck += ".control\nop\nprint all\nprint @q1[ic] @q1[ib] @q1[ie] @rc[i] @re[i]\n.endc\n.end\n";
  const std::string deckPath = project.Write("op_only.cir", deck);
  qv::StartOptions options;
  options.stdoutPath = project.Path("op_only.txt");
  options.stderrPath = project.Path("op_only.err");
  ASSERT_TRUE(qv::RunProgramAndWait({"ngspice", "-b", deckPath}, options).started);
  const std::map<std::string, double> printed = PrintedValues(qvtest::FileText(options.stdoutPath));
  ASSERT_FALSE(printed.empty()) << qvtest::FileText(options.stdoutPath) << qvtest::FileText(options.stderrPath);

  // Every node voltage ngspice prints is in the file, and nothing else.
  int nodes = 0;
  // (ngspice prints numbered nodes as "v(1)", named ones by their name.)
  for (const auto& [name, value] : printed) {
    // Names with '#' are branch currents such as vcc#branch, and those with '@' are device values;
    // neither is a node.
    if (name.find('#') != std::string::npos || name[0] == '@') continue;
    // "v(1)" has 4 characters, so substr(2, 1) gives "1".
    const std::string node = name.rfind("v(", 0) == 0 ? name.substr(2, name.size() - 3) : name;
    ++nodes;
    // Asserted before the lookup, since operator[] would add an absent node with 0 V and spoil the
    // count compared after the loop.
    ASSERT_EQ(bias.nodes.count(node), 1u) << node;
    EXPECT_NEAR(bias.nodes[node], value, 1e-5 * std::max(1.0, std::fabs(value))) << node;
  }
  EXPECT_EQ(nodes, static_cast<int>(bias.nodes.size()));
  EXPECT_EQ(bias.nodes.count("out"), 1u);

  // The transistor's collector, base and emitter currents in that order;
  // the resistors' and the supply's currents.
  std::vector<std::pair<std::string, double>> expected;
  // Despite its name, expected holds the bias file's values; ngspice's printed ones are what they
  // are compared with.
  for (const auto& d : bias.devices)
    if (d.first == "Q1") expected.push_back(d);
  ASSERT_EQ(expected.size(), 3u);
  EXPECT_NEAR(expected[0].second, printed.at("@q1[ic]"), 1e-8);
  // The base current is far smaller than the other two, hence the tighter tolerance.
  EXPECT_NEAR(expected[1].second, printed.at("@q1[ib]"), 1e-10);
  EXPECT_NEAR(expected[2].second, printed.at("@q1[ie]"), 1e-8);
  EXPECT_GT(expected[0].second, 1e-3);  // biased at about 1.4 mA
  EXPECT_LT(expected[0].second, 2e-3);
  // Device names are in capitals in the bias file, while ngspice prints them in lower case.
  for (const auto& [name, value] : bias.devices) {
    if (name == "RC") {
      EXPECT_NEAR(value, printed.at("@rc[i]"), 1e-8);
    }
    if (name == "RE") {
      EXPECT_NEAR(value, printed.at("@re[i]"), 1e-8);
    }
    if (name == "VCC") {
      EXPECT_NEAR(value, printed.at("vcc#branch"), 1e-8);
    }
  }
}

}  // namespace
