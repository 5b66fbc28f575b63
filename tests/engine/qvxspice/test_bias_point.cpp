#include "engine/qvxspice/bias_point.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/byte_codec.h"
#include "common/program_start.h"
#include "engine/qvxspice/bias_file.h"
#include "engine/qvxspice/engine_command_line.h"
#include "tests/engine/qvxspice/engine_run_support.h"

namespace {

TEST(BiasPoint, OnlyAnOptionStatementNamingSaveopbAsksForTheFile) {
  struct Case {
    std::vector<std::string> lines;
    bool asks;
  } cases[] = {
      {{"title", ".OPTION SAVEOPB", ".END"}, true},
      {{"title", ".options reltol=1m saveopb", ".end"}, true},
      {{"title", "* .OPTION SAVEOPB", ".END"}, false},
      {{".OPTION SAVEOPB"}, false},  // the title line, whatever it says
      {{"title", ".END", ".OPTION SAVEOPB"}, false},
      {{"title", ".OPTION SAVEOPBX", ".END"}, false},
  };
  qvtest::EngineProject project;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.size() > 1 ? c.lines[1] : c.lines[0]);
    EXPECT_EQ(qvtest::TranslateLines(c.lines, project.folder()).deck.asksForBiasFile, c.asks);
  }
}

TEST(BiasPoint, ProbesFollowTheTopLevelDevicesTerminalByTerminal) {
  const std::vector<std::string> deck{"amp",          "VCC VCC 0 12",    "Q1 C B E 2N2222", "+ 1.5", "RC VCC C 4.7k",
                                      "* R9 comment", ".SUBCKT AMP 1 2", "R5 1 2 1k",       ".ENDS", "X1 C 0 AMP",
                                      "D1 C 0 DX",    "C1 C 0 1u",       ".control",        "R7 x",  ".endc",
                                      ".END",         "R8 after end"};
  qv::BiasProbeScanner scanner;
  for (const std::string& line : deck) scanner.Line(line);
  std::vector<std::string> got;
  for (const qv::BiasCurrentProbe& p : scanner.probes())
    got.push_back(p.device + " " + p.vector + (p.ask ? " ask" : ""));
  EXPECT_EQ(got, (std::vector<std::string>{"VCC vcc", "Q1 @q1[ic] ask", "Q1 @q1[ib] ask", "Q1 @q1[ie] ask",
                                           "RC @rc[i] ask", "D1 @d1[id] ask"}));
}

TEST(BiasPoint, TheOperatingPointRunAsksForTheCurrentsAfterItsPlotIsWritten) {
  const std::vector<qv::BiasCurrentProbe> probes{{"R1", "@r1[i]", true}, {"V1", "v1", false}};
  EXPECT_EQ(qv::BiasPointControl(probes, "/tmp/w/bias.raw"),
            (std::vector<std::string>{".control", "set filetype=binary", "save all", "op", "write /tmp/w/bias.raw all",
                                      "set filetype=ascii", "destroy all", "setplot new", "let qvbias = 0",
                                      "set appendwrite", "write /tmp/w/bias.raw qvbias @r1[i]", ".endc"}));
  // A path with blanks is quoted; without currents to ask for, the block
  // ends with the operating point's plot.
  EXPECT_EQ(qv::BiasPointControl({}, "/tmp/a b/bias.raw"),
            (std::vector<std::string>{".control", "set filetype=binary", "save all", "op",
                                      "write \"/tmp/a b/bias.raw\" all", ".endc"}));
}

// ngspice's save list and a long write cost it time with the square of
// their length: the currents are asked in short writes of one kind of
// device each, every MOS drain current alone (not every MOS model has one,
// and a write with a current ngspice cannot give writes nothing).
TEST(BiasPoint, ManyDeviceCurrentsAreAskedInShortWritesOfOneKind) {
  std::vector<qv::BiasCurrentProbe> probes;
  for (int i = 0; i < 40; ++i) probes.push_back({"R" + std::to_string(i), "@r" + std::to_string(i) + "[i]", true});
  probes.push_back({"M1", "@m1[id]", true});
  probes.push_back({"M2", "@m2[id]", true});
  probes.push_back({"D1", "@d1[id]", true});
  const std::vector<std::string> control = qv::BiasPointControl(probes, "b.raw");
  std::vector<std::string> writes;
  for (const std::string& line : control)
    if (line.rfind("write b.raw qvbias ", 0) == 0) writes.push_back(line.substr(19));
  ASSERT_EQ(writes.size(), 6u);
  EXPECT_EQ(writes[0].substr(0, 14), "@r0[i] @r1[i] ");
  EXPECT_EQ(std::count(writes[0].begin(), writes[0].end(), '@'), 16);
  EXPECT_EQ(std::count(writes[2].begin(), writes[2].end(), '@'), 8);
  EXPECT_EQ(writes[3], "@m1[id]");
  EXPECT_EQ(writes[4], "@m2[id]");
  EXPECT_EQ(writes[5], "@d1[id]");
  EXPECT_EQ(std::find(control.begin(), control.end(), "save all @r0[i]"), control.end());

  // In a run's own ngspice, what the operating point and a MOS current's
  // write may say goes to the bias point's log, not among the run's
  // messages; the other writes only say that they wrote.
  const std::vector<std::string> run = qv::RunWithBiasPointControl(probes, "d.raw", "b.raw", "b.log", "ran", "ended");
  std::vector<std::string> quiet;
  for (const std::string& line : run)
    if (line.size() > 9 && line.compare(line.size() - 9, 9, " >& b.log") == 0)
      quiet.push_back(line.substr(0, line.size() - 9));
  EXPECT_EQ(quiet, (std::vector<std::string>{"op", "write b.raw all", "write b.raw qvbias @m1[id]",
                                             "write b.raw qvbias @m2[id]"}));
  EXPECT_EQ(run[1], "run d.raw");
  EXPECT_EQ(run.back(), ".endc");

  // A run whose data file is the bias point only asks for the currents.
  const std::vector<std::string> own =
      qv::RunWithBiasPointControl(probes, "d.raw", "b.raw", "b.log", "ran", "ended", true);
  EXPECT_EQ(std::find(own.begin(), own.end(), "op >& b.log"), own.end());
  EXPECT_EQ(std::count_if(own.begin(), own.end(), [](const std::string& l) { return l.rfind("write b.raw qvbias", 0) == 0; }),
            6);
  EXPECT_EQ(qv::RunWithBiasPointControl({}, "d.raw", "b.raw", "b.log", "ran", "ended", true),
            (std::vector<std::string>{".control", "run d.raw", "echo ran", "echo ended", "quit", ".endc"}));
}

// "name=value" of each record.
std::vector<std::string> Records(const std::vector<qv::BiasValue>& values) {
  std::vector<std::string> records;
  for (const qv::BiasValue& v : values) records.push_back(v.name + "=" + std::to_string(v.value));
  return records;
}

TEST(BiasPoint, AsciiRawValuesBecomeNodeAndDeviceRecords) {
  const std::string raw =
      "Title: amp\nDate: today\nPlotname: Operating Point\nFlags: real\nNo. Variables: 6\nNo. Points: 1\n"
      "Variables:\n\t0\tv(out)\tvoltage\n\t1\ti(@q1[ib])\tcurrent\n\t2\ti(@q1[ic])\tcurrent\n"
      "\t3\tv(1)\tvoltage\n\t4\ti(vcc)\tcurrent\n\t5\ti(@q1[ie])\tcurrent\n"
      "Values:\n 0\t6.5e+00\n\t1.0e-05\n\t1.5e-03\n\t1.2e+01\n\t-1.51e-03\n\t-1.51e-03\n";
  qv::OperatingPoint point;
  std::string error;
  ASSERT_TRUE(qv::ReadOperatingPoint(raw, {}, point, error)) << error;
  const std::vector<qv::BiasCurrentProbe> probes{{"VCC", "vcc", false},
                                                 {"Q1", "@q1[ic]", true},
                                                 {"Q1", "@q1[ib]", true},
                                                 {"Q1", "@q1[ie]", true},
                                                 {"R9", "@r9[i]", true}};
  const qv::BiasFileContent content = qv::CollectBiasValues(point, probes);
  EXPECT_EQ(Records(content.nodes), (std::vector<std::string>{"out=6.500000", "1=12.000000"}));
  EXPECT_EQ(Records(content.devices),
            (std::vector<std::string>{"VCC=-0.001510", "Q1=0.001500", "Q1=0.000010", "Q1=-0.001510"}));

  for (const std::string& bad : {std::string("Title: x\nNo. Variables: 2\nVariables:\n\t0\tv(1)\tvoltage\n"),
                                 raw.substr(0, raw.size() - 12), std::string("nothing")}) {
    EXPECT_FALSE(qv::ReadOperatingPoint(bad, {}, point, error));
  }
}

TEST(BiasPoint, TheCurrentsPlotsAfterTheOperatingPointGiveTheDeviceRecords) {
  auto plot = [](const std::vector<std::string>& names, const std::vector<std::string>& values) {
    std::string text =
        "Title: Anonymous\nPlotname: unknown\nFlags: real\nNo. Variables: " + std::to_string(names.size()) +
        "\nNo. Points: 1\nVariables:\n";
    for (std::size_t i = 0; i < names.size(); ++i) text += "\t" + std::to_string(i) + "\t" + names[i] + "\tnotype\n";
    text += "Values:\n";
    for (std::size_t i = 0; i < values.size(); ++i) text += (i == 0 ? " 0\t" : "\t") + values[i] + "\n";
    return text + "\n";
  };
  const std::string raw =
      "Title: amp\nPlotname: Operating Point\nFlags: real\nNo. Variables: 2\nNo. Points: 1\n"
      "Variables:\n\t0\tv(out)\tvoltage\n\t1\ti(v1)\tcurrent\nValues:\n 0\t2.5e+00\n\t-1.0e-03\n\n" +
      plot({"qvbias", "@r1[i]", "@r2[i]"}, {"0.0e+00", "1.0e-03", "2.0e-03"}) +
      plot({"qvbias", "@q1[ic]"}, {"0.0e+00", "3.0e-03"}) +
      // ngspice ended while it wrote this one.
      plot({"qvbias", "@d1[id]"}, {"0.0e+00"});
  qv::OperatingPoint point;
  std::string error;
  ASSERT_TRUE(qv::ReadOperatingPoint(raw, {}, point, error)) << error;
  const std::vector<qv::BiasCurrentProbe> probes{{"V1", "v1", false},
                                                 {"R2", "@r2[i]", true},
                                                 {"Q1", "@q1[ic]", true},
                                                 {"D1", "@d1[id]", true},
                                                 {"R1", "@r1[i]", true}};
  const qv::BiasFileContent content = qv::CollectBiasValues(point, probes);
  EXPECT_EQ(Records(content.nodes), (std::vector<std::string>{"out=2.500000"}));
  EXPECT_EQ(Records(content.devices),
            (std::vector<std::string>{"V1=-0.001000", "R2=0.002000", "Q1=0.003000", "R1=0.001000"}));
}

// Probes of the resistors of lines, the deck's title first: "R1 ask" or
// "R1 1000 a b" for a computed current (its resistance and nodes).
std::vector<std::string> ResistorProbes(const std::vector<std::string>& lines) {
  qv::BiasProbeScanner scanner;
  for (const std::string& line : lines) scanner.Line(line);
  std::vector<std::string> got;
  for (const qv::BiasCurrentProbe& p : scanner.probes()) {
    if (p.vector.rfind("@r", 0) != 0) continue;
    if (p.ask == (p.resistance > 0)) return {"ask and resistance disagree for " + p.device};
    got.push_back(p.ask ? p.device + " ask" : p.device + " " + std::to_string(p.resistance) + " " + p.plus + " " + p.minus);
  }
  return got;
}

// A resistor's current is computed only where ngspice's conductance is
// 1/value: no temperature coefficient, multiplier, scale, model or
// expression, a value ngspice neither clamps nor reads otherwise, its name
// once in the deck and the temperature nominal.
TEST(BiasPoint, OnlyPlainResistorsCurrentsAreComputed) {
  const std::vector<std::string> deck{"resistors",      "R1 A B 4.7K",         "r2 b 0 1meg",       "R3 A 0 1K TC1=0.01",
                                      "R4 A 0 1K M=2",  "R5 A 0 RMOD 1K",      "R6 A 0 {RV}",       "R7 A 0 R=1K",
                                      "R8 A 0 0",       "R9 A 0 1e-6",         "R10 A 0 4K7",       "R11 A 0 1K",
                                      "* a comment",    "+ TC2=1e-4",          "R12 A GND 1K",      "R13 A 0 1K SCALE=2",
                                      "R14 A 0 1kohm",  "R15 A 0 1K ; note",   "R16 A 0 -1K",       "R17 A 0 10m",
                                      "R18 A 0 2K",     "R18 B 0 3K",          ".END"};
  EXPECT_EQ(ResistorProbes(deck),
            (std::vector<std::string>{"R1 4700.000000 a b", "r2 1000000.000000 b 0", "R3 ask", "R4 ask", "R5 ask",
                                      "R6 ask", "R7 ask", "R8 ask", "R9 ask", "R10 ask", "R11 ask", "R12 ask",
                                      "R13 ask", "R14 ask", "R15 ask", "R16 ask", "R17 0.010000 a 0", "R18 ask",
                                      "R18 ask"}));
  // A temperature of the deck, a control block or an .ALTER leaves every
  // current to ngspice.
  for (const std::string& moves : {std::string(".TEMP 50"), std::string(".OPTIONS RELTOL=1m TNOM=50"),
                                   std::string(".option temp=30"), std::string(".ALTER")}) {
    SCOPED_TRACE(moves);
    EXPECT_EQ(ResistorProbes({"t", "R1 A B 4.7K", moves, ".END"}), (std::vector<std::string>{"R1 ask"}));
  }
  EXPECT_EQ(ResistorProbes({"t", ".SUBCKT S 1 2", "R1 1 2 1K", ".ENDS", "R2 A 0 1K", ".END"}),
            (std::vector<std::string>{"R2 1000.000000 a 0"}));
}

// ngspice gathers a number's digits into a mantissa and scales it by a
// power of ten; the conductance and so the current are exactly its only
// where the resistance is too.
TEST(BiasPoint, APlainResistanceIsReadAsNgspiceReadsIt) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"4.7K", 47 * std::pow(10.0, 2)}, {"1MEG", 1e6},  {"2.2e3", 22 * std::pow(10.0, 2)},
               {".47k", 47 * std::pow(10.0, 1)}, {"10m", 10 * std::pow(10.0, -3)}, {"3.3u", 33 * std::pow(10.0, -7)},
               {"1e-3", std::pow(10.0, -3)},                 {"+5", 5},     {"1.5G", 15 * std::pow(10.0, 8)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double value = 0;
    ASSERT_TRUE(qv::ReadPlainResistance(c.text, value));
    EXPECT_EQ(value, c.value);
  }
  for (const char* bad : {"", "K", "1MIL", "4K7", "1e", "{R}", "1.2.3", "1x", "1e99999"}) {
    double value = 0;
    EXPECT_FALSE(qv::ReadPlainResistance(bad, value)) << bad;
  }
}

// A raw file's plot of one point in ngspice's binary form.
std::string BinaryPlot(const std::string& plotName, const std::vector<std::pair<std::string, double>>& vectors) {
  std::string text = "Title: t\nPlotname: " + plotName + "\nFlags: real\nNo. Variables: " +
                     std::to_string(vectors.size()) + "\nNo. Points: 1\nVariables:\n";
  for (std::size_t i = 0; i < vectors.size(); ++i) {
    const bool voltage = vectors[i].first.rfind("v(", 0) == 0;
    text += "\t" + std::to_string(i) + "\t" + vectors[i].first + "\t" + (voltage ? "voltage" : "current") + "\n";
  }
  text += "Binary:\n";
  qv::ByteWriter values;
  for (const auto& v : vectors) values.F64(v.second);
  const std::vector<std::uint8_t> bytes = values.Take();
  return text + std::string(bytes.begin(), bytes.end());
}

// The value ngspice writes as text (16 digits), read back.
double AsText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15e", value);
  return std::strtod(text, nullptr);
}

TEST(BiasPoint, ComputedCurrentsComeFromTheVoltagesNgspiceHolds) {
  const double va = 7.123456789012345678;
  const double vb = 1.0 / 3.0;
  const std::string plot = BinaryPlot("Operating Point", {{"v(a)", va}, {"v(b)", vb}, {"i(v1)", -0.1}});
  std::vector<qv::BiasCurrentProbe> probes{{"R1", "@r1[i]", false, 4700, "a", "b"},
                                           {"R2", "@r2[i]", false, 3300, "b", "0"},
                                           {"V1", "v1", false}};
  qv::OperatingPoint point;
  std::string error;
  ASSERT_TRUE(qv::ReadOperatingPoint(plot, probes, point, error)) << error;
  const qv::BiasFileContent content = qv::CollectBiasValues(point, probes);
  ASSERT_EQ(content.nodes.size(), 2u);
  EXPECT_EQ(content.nodes[0].value, AsText(va));
  EXPECT_EQ(content.nodes[1].value, AsText(vb));
  ASSERT_EQ(content.devices.size(), 3u);
  EXPECT_EQ(content.devices[0].value, AsText((va - vb) * (1.0 / 4700)));
  EXPECT_EQ(content.devices[1].value, AsText(vb * (1.0 / 3300)));
  EXPECT_EQ(content.devices[2].value, -0.1);

  // Voltages rounded to text, or without a node, give no computed current.
  const std::string ascii =
      "Title: t\nPlotname: Operating Point\nFlags: real\nNo. Variables: 2\nNo. Points: 1\n"
      "Variables:\n\t0\tv(a)\tvoltage\n\t1\tv(b)\tvoltage\nValues:\n 0\t7.1e+00\n\t3.3e-01\n";
  EXPECT_FALSE(qv::ReadOperatingPoint(ascii, probes, point, error));
  probes[1].plus = "c";
  EXPECT_FALSE(qv::ReadOperatingPoint(plot, probes, point, error));
  EXPECT_FALSE(qv::ReadOperatingPoint(plot.substr(0, plot.size() - 4), {}, point, error));
}

// The run's data file holds the circuit's order; the bias files had the
// order of ngspice's plot in memory: its first vector, then the others by
// name, numbers as numbers and a branch current as "<source>#branch".
TEST(BiasPoint, TheRunsOperatingPointTakesThePlotsOrder) {
  auto voltages = [](const std::vector<std::string>& names, bool& read) {
    std::vector<std::pair<std::string, double>> vectors;
    for (const std::string& n : names) vectors.emplace_back(n, 1.0);
    qv::OperatingPoint point;
    std::string error;
    read = qv::ReadRunOperatingPoint(BinaryPlot("Operating Point", vectors), "", {}, point, error);
    std::vector<std::string> got;
    for (const qv::BiasValue& v : point.voltages) got.push_back(v.name);
    return got;
  };
  bool read = false;
  EXPECT_EQ(voltages({"v(zq)", "v(a10)", "v(a9)", "v(vz)", "v(10)", "v(9)", "v(v1)", "v(v1#a)", "i(v1)", "v(x_1)",
                      "v(x.1)", "v(b2c10)", "v(b2c3)", "i(vab)", "v(vab)"},
                     read),
            (std::vector<std::string>{"zq", "9", "10", "a9", "a10", "b2c3", "b2c10", "v1", "v1#a", "vab", "vz",
                                      "x.1", "x_1"}));
  EXPECT_TRUE(read);
  // Numbers of one value written apart: ngspice's order is not sure.
  voltages({"v(x)", "v(a01)", "v(a1)"}, read);
  EXPECT_FALSE(read);
  voltages({"v(x)", "v(a1234567890)", "v(a2)"}, read);
  EXPECT_FALSE(read);

  // A data file of more than the operating point is no bias point.
  qv::OperatingPoint point;
  std::string error;
  const std::string op = BinaryPlot("Operating Point", {{"v(a)", 1.0}});
  EXPECT_TRUE(qv::ReadRunOperatingPoint(op, "", {}, point, error)) << error;
  EXPECT_FALSE(qv::ReadRunOperatingPoint(op + op, "", {}, point, error));
  EXPECT_FALSE(qv::ReadRunOperatingPoint(BinaryPlot("DC transfer characteristic", {{"v(a)", 1.0}}), "", {}, point, error));
}

TEST(BiasPoint, TheFileHasTheLayoutTheEditorReads) {
  qv::BiasFileContent content;
  content.nodes = {{"out", 6.5}};
  content.devices = {{"Q1", 1.5e-3}, {std::string(70, 'L'), 2.0}};
  const std::vector<std::uint8_t> bytes = qv::FormatBiasFile(content);
  ASSERT_EQ(bytes.size(), 136u + 3 * 68u);
  qv::ByteReader in(bytes);
  EXPECT_EQ(in.I32At(116), 64);
  EXPECT_EQ(in.I32At(120), 1);
  EXPECT_EQ(in.I32At(124), 2);
  EXPECT_EQ(std::string(bytes.begin() + 136, bytes.begin() + 136 + 64), "out" + std::string(61, ' '));
  in.Seek(136 + 64);
  EXPECT_FLOAT_EQ(in.F32(), 6.5f);
  EXPECT_EQ(std::string(bytes.begin() + 136 + 68, bytes.begin() + 136 + 68 + 3), "Q1 ");
  EXPECT_EQ(std::string(bytes.begin() + 136 + 136, bytes.begin() + 136 + 136 + 64), std::string(64, 'L'));
  EXPECT_EQ(qv::BiasPathFor("/p/amp.CIR"), "/p/amp.OPB");
  EXPECT_EQ(qv::BiasPathFor("/p/amp.cir"), "/p/amp.opb");
}

namespace fs = std::filesystem;

const std::string kBiasFixtures = std::string(QV_SOURCE_DIR) + "/tests/data/engine/bias_point";

qv::RunResult RunTool(const std::string& tool, const std::vector<std::string>& args, const std::string& folder) {
  std::vector<std::string> argv{std::string(QV_BIN_DIR) + "/" + tool};
  argv.insert(argv.end(), args.begin(), args.end());
  qv::StartOptions options;
  options.workingDir = folder;
  options.stdoutPath = folder + "/" + tool + ".log";
  options.stderrPath = options.stdoutPath;
  return qv::RunProgramAndWait(argv, options);
}

// The bias files of the fixtures are what the engine wrote when it saved
// every device current in ngspice's save list: asking for the currents
// after the operating point gives them byte for byte, for the examples'
// netlists (transistors, an op amp's models, subcircuits, DC sweeps), a
// mixed deck of every kind of device with a current, a run of steps (a
// process of its own for the bias point), a deck of .OP only, one whose
// .PROBE names two vectors, a generated schematic of 1000 parts, plain
// resistors (their currents computed) beside every form whose current
// ngspice is asked for (with its .OP alone, and at another temperature with
// a transient), and two decks of .OP alone whose run's data file cannot be
// the bias point (node numbers written apart, a data file in ASCII).
TEST(BiasPoint, AskedCurrentsGiveTheBiasFilesTheSaveListGave) {
  qvtest::EngineProject project("golden");
  for (const auto& entry : fs::directory_iterator(kBiasFixtures))
    fs::copy_file(entry.path(), project.Path(entry.path().filename().string()));
  fs::copy_file(std::string(QV_SOURCE_DIR) + "/resources/examples/opamp_models.lib", project.Path("opamp_models.lib"));
  ASSERT_EQ(RunTool("qvexamples", {"--generate", "1000", "GENERATED_1000.sch"}, project.folder()).exitCode, 0);
  ASSERT_EQ(RunTool("qvnetlist", {"GENERATED_1000.sch"}, project.folder()).exitCode, 0);
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(kBiasFixtures)) {
    if (entry.path().extension() != ".OPB") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    fs::rename(project.Path(name + ".OPB"), project.Path(name + ".golden"));
    const qv::RunResult ran = qvtest::RunEngine({project.Path(name + ".CIR"), "-QVS"}, project.folder());
    ASSERT_EQ(ran.exitCode, 0) << qvtest::FileText(project.Path(name + ".OUT"));
    ASSERT_TRUE(project.Exists(name + ".OPB")) << qvtest::FileText(project.Path(name + ".OUT"));
    EXPECT_TRUE(qvtest::FileText(project.Path(name + ".OPB")) == qvtest::FileText(project.Path(name + ".golden")));
    ++compared;
  }
  EXPECT_EQ(compared, 16);
}

// A MOS model without a drain current to give (level 5) made ngspice write
// no operating point at all while that current was in its save list: the
// bias file went. It now has every other device's current.
TEST(BiasPoint, AMosWithoutDrainCurrentLeavesTheOtherDevicesCurrents) {
  qvtest::EngineProject project("mos");
  project.Write("MOS.CIR",
                "No drain current to give\nVDD VDD 0 5\nVG G 0 2\nRD VDD D 10K\nM1 D G 0 0 MB\nM2 D G 0 0 MA\n"
                "RL D 0 100K\n.MODEL MB NMOS(LEVEL=5)\n.MODEL MA NMOS(LEVEL=1)\n.OP\n.OPTION SAVEOPB\n.END\n");
  ASSERT_EQ(qvtest::RunEngine({project.Path("MOS.CIR"), "-QVS"}, project.folder()).exitCode, 0);
  const std::string bias = qvtest::FileText(project.Path("MOS.OPB"));
  ASSERT_GE(bias.size(), qv::kBiasHeaderSize);
  const std::vector<std::uint8_t> bytes(bias.begin(), bias.end());
  qv::ByteReader in(bytes);
  const int nodes = in.I32At(120);
  std::vector<std::string> devices;
  for (int k = 0; k < in.I32At(124); ++k) {
    const std::size_t at = qv::kBiasHeaderSize + static_cast<std::size_t>(nodes + k) * qv::kBiasRecordSize;
    devices.push_back(bias.substr(at, bias.find(' ', at) - at));
  }
  EXPECT_EQ(devices, (std::vector<std::string>{"VDD", "VG", "RD", "M2", "RL"}));
}

}  // namespace
