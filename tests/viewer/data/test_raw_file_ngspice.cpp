// ngspice runs small circuits in a temporary folder and writes raw files;
// qvdump reads them through the viewer's loader, and every value it prints
// must match what ngspice itself prints for the vector (print with 17
// digits) within 1e-12 relative.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "common/c_locale.h"
#include "common/program_start.h"
#include "common/text_lines.h"

namespace {

namespace fs = std::filesystem;
using Table = std::vector<std::vector<double>>;  // rows of X then values

struct Run {
  std::string dir;
  std::string out;
  std::string log;
};

std::string ReadFile(const std::string& path) {
  std::string text;
  qv::ReadFileText(path, text);
  return text;
}

class NgspiceRawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qv::FindProgram("ngspice").empty()) GTEST_SKIP() << "ngspice is not installed";
    std::string pattern = (fs::temp_directory_path() / "qv_ngspice_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
  }

  // Runs the deck; its standard output holds the print tables.
  std::string Simulate(const std::string& deck) {
    std::ofstream(dir_ + "/deck.cir") << deck;
    qv::StartOptions options;
    options.workingDir = dir_;
    options.stdoutPath = dir_ + "/out.txt";
    options.stderrPath = dir_ + "/err.txt";
    qv::RunResult r = qv::RunProgramAndWait({"ngspice", "-b", "deck.cir"}, options);
    log_ = "ngspice exit " + std::to_string(r.exitCode) + "\n--- stdout\n" + ReadFile(dir_ + "/out.txt") +
           "\n--- stderr\n" + ReadFile(dir_ + "/err.txt");
    // In batch mode ngspice ends with 1 when the deck has no .print line of
    // its own, also after a control block that ran.
    EXPECT_TRUE(r.started && (r.exitCode == 0 || r.exitCode == 1)) << log_;
    return ReadFile(dir_ + "/out.txt");
  }

  // qvdump --csv of the names: the header and the rows.
  Table Dump(const std::vector<std::string>& names, const std::string& file, std::string* header) {
    std::vector<std::string> argv = {std::string(QV_BIN_DIR) + "/qvdump"};
    for (const std::string& n : names) {
      argv.push_back("--csv");
      argv.push_back(n);
    }
    argv.push_back(dir_ + "/" + file);
    qv::StartOptions options;
    options.stdoutPath = dir_ + "/dump.csv";
    options.stderrPath = dir_ + "/dump.err";
    qv::RunResult r = qv::RunProgramAndWait(argv, options);
    std::string csv = ReadFile(dir_ + "/dump.csv");
    EXPECT_EQ(r.exitCode, 0) << ReadFile(dir_ + "/dump.err") << "\n" << log_;
    Table table;
    std::vector<std::string> lines = qv::SplitLines(csv);
    if (!lines.empty()) *header = lines[0];
    for (std::size_t i = 1; i < lines.size(); ++i) {
      std::vector<double> row;
      std::stringstream s(lines[i]);
      std::string field;
      while (std::getline(s, field, ',')) row.push_back(qv::AtoF(field));
      table.push_back(row);
    }
    return table;
  }

  // The tables of the print commands, in order: each row the X value then
  // the values (a complex value as re and im).
  static std::vector<Table> PrintTables(const std::string& out) {
    std::vector<Table> tables;
    bool inTable = false;
    for (const std::string& line : qv::SplitLines(out)) {
      if (line.rfind("Index ", 0) == 0) {
        tables.emplace_back();
        inTable = true;
        continue;
      }
      if (!inTable || line.empty() || line[0] == '-') continue;
      std::stringstream s(line);
      std::string field;
      std::vector<double> row;
      bool index = true, numeric = true;
      while (s >> field) {
        if (!field.empty() && field.back() == ',') field.pop_back();
        std::size_t used = 0;
        double v = qv::StrToD(field, &used);
        if (used != field.size()) {
          numeric = false;
          break;
        }
        if (!index) row.push_back(v);
        index = false;
      }
      if (!numeric || row.empty()) {
        inTable = false;
        continue;
      }
      tables.back().push_back(row);
    }
    return tables;
  }

  // "name = value" lines of a print of scalars.
  static double PrintedScalar(const std::string& out, const std::string& name) {
    for (const std::string& line : qv::SplitLines(out)) {
      if (line.rfind(name + " = ", 0) == 0) return qv::AtoF(line.substr(name.size() + 3));
    }
    ADD_FAILURE() << "no printed value of " << name;
    return NAN;
  }

  void ExpectSameValues(const Table& printed, const Table& dumped, const std::string& what) {
    ASSERT_EQ(printed.size(), dumped.size()) << what << "\n" << log_;
    for (std::size_t r = 0; r < printed.size(); ++r) {
      ASSERT_EQ(printed[r].size(), dumped[r].size()) << what << " row " << r;
      for (std::size_t c = 0; c < printed[r].size(); ++c) {
        double a = printed[r][c], b = dumped[r][c];
        EXPECT_LE(std::fabs(a - b), 1e-12 * std::max(std::fabs(a), std::fabs(b)) + 1e-300)
            << what << " row " << r << " column " << c << ": ngspice " << a << " qvdump " << b;
      }
    }
  }

  std::string dir_;
  std::string log_;
};

const char kRc[] =
    "RC low pass\n"
    "V1 in 0 PULSE(0 1 0 1u 1u 0.5m 1m) AC 1\n"
    "R1 in out 1k\n"
    "C1 out 0 100n\n";

std::string Deck(const char* circuit, const std::string& control, bool binary) {
  return std::string(circuit) + ".control\nset filetype=" + (binary ? "binary" : "ascii") +
         "\nset numdgt=17\nset width=400\nset height=1000000\n" + control + ".endc\n.end\n";
}

TEST_F(NgspiceRawTest, TransientInAsciiAndBinary) {
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "ascii");
    std::string out = Simulate(Deck(kRc, "tran 5u 2m\nprint v(out) i(v1)\nwrite rc.raw\n", binary));
    std::vector<Table> printed = PrintTables(out);
    ASSERT_EQ(printed.size(), 1u) << log_;
    std::string header;
    Table dumped = Dump({"V(OUT)", "I(V1)"}, "rc.raw", &header);
    EXPECT_EQ(header, "TIME,V(OUT),I(V1)");
    ExpectSameValues(printed[0], dumped, "transient");
    EXPECT_GT(dumped.size(), 200u);
  }
}

TEST_F(NgspiceRawTest, AcSweepWithComplexValues) {
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "ascii");
    std::string out = Simulate(Deck(kRc, "ac dec 10 1 1meg\nprint v(out)\nwrite ac.raw\n", binary));
    std::vector<Table> printed = PrintTables(out);
    ASSERT_EQ(printed.size(), 1u) << log_;
    std::string header;
    Table dumped = Dump({"V(OUT)"}, "ac.raw", &header);
    EXPECT_EQ(header, "FREQUENCY,V(OUT) re,V(OUT) im");
    ExpectSameValues(printed[0], dumped, "ac");
    // And against the circuit itself: H = 1 / (1 + j 2 pi f R C).
    for (const std::vector<double>& row : dumped) {
      double w = 2 * std::numbers::pi * row[0] * 1e3 * 100e-9;
      EXPECT_NEAR(row[1], 1 / (1 + w * w), 1e-9);
      EXPECT_NEAR(row[2], -w / (1 + w * w), 1e-9);
    }
  }
}

const char kDivider[] =
    "Divider\n"
    "V1 in 0 DC 2\n"
    "R1 in out 1k\n"
    "R2 out 0 3k\n";

TEST_F(NgspiceRawTest, DcSweepAndOperatingPoint) {
  std::string out = Simulate(Deck(kDivider, "dc v1 0 5 0.25\nprint v(out) i(v1)\nwrite dc.raw\n", false));
  std::vector<Table> printed = PrintTables(out);
  ASSERT_EQ(printed.size(), 1u) << log_;
  std::string header;
  Table dumped = Dump({"V(OUT)", "I(V1)"}, "dc.raw", &header);
  EXPECT_EQ(header, "V(V-SWEEP),V(OUT),I(V1)");
  ExpectSameValues(printed[0], dumped, "dc sweep");

  out = Simulate(Deck(kDivider, "op\nprint v(out) i(v1)\nwrite op.raw\n", true));
  // The first variable of an operating-point plot stands as its X vector.
  dumped = Dump({"V(OUT)", "I(V1)"}, "op.raw", &header);
  EXPECT_EQ(header, "V(IN),V(OUT),I(V1)");
  ASSERT_EQ(dumped.size(), 1u);
  ExpectSameValues({{2.0, PrintedScalar(out, "v(out)"), PrintedScalar(out, "i(v1)")}}, dumped, "op");
  EXPECT_DOUBLE_EQ(dumped[0][1], 1.5);
}

// Two analyses in one deck: each plot keeps its own X vector, and a second
// transient run of the same names becomes run 2.
TEST_F(NgspiceRawTest, SeveralAnalysesInOneDeck) {
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "ascii");
    std::string out = Simulate(
        Deck(kRc,
             "set appendwrite\ntran 10u 1m\nprint v(out) i(v1)\nwrite all.raw\nalter r1 2k\ntran 10u 1m\n"
             "print v(out) i(v1)\nwrite all.raw\nac dec 5 10 100k\nprint v(out)\nwrite all.raw\n",
             binary));
    std::vector<Table> printed = PrintTables(out);
    ASSERT_EQ(printed.size(), 3u) << log_;
    std::string header;
    ExpectSameValues(printed[0], Dump({"V(OUT)", "I(V1)"}, "all.raw", &header), "tran run 1");
    ExpectSameValues(printed[1], Dump({"V(OUT)@2", "I(V1)@2"}, "all.raw", &header), "tran run 2");
    EXPECT_EQ(header, "TIME,V(OUT)@2,I(V1)@2");
    Table frequencies = Dump({"FREQUENCY"}, "all.raw", &header);
    ASSERT_EQ(frequencies.size(), printed[2].size());
    for (std::size_t r = 0; r < frequencies.size(); ++r) {
      EXPECT_NEAR(frequencies[r][0], printed[2][r][0], 1e-12 * printed[2][r][0]);
    }
  }
}

// qvdump --csv takes any expression the viewer accepts: evaluated over the
// loaded raw file, it must agree with ngspice's own print of the same
// expression.
TEST_F(NgspiceRawTest, ExpressionsOverATransient) {
  std::string out = Simulate(Deck(kRc, "tran 5u 2m\nprint v(out)*i(v1) v(in)-v(out)\nwrite rc.raw\n", true));
  std::vector<Table> printed = PrintTables(out);
  ASSERT_EQ(printed.size(), 1u) << log_;
  std::string header;
  Table dumped = Dump({"V(OUT)*I(V1)", "V(IN,OUT)"}, "rc.raw", &header);
  EXPECT_EQ(header, "TIME,V(OUT)*I(V1),\"V(IN,OUT)\"");
  ExpectSameValues(printed[0], dumped, "transient expressions");
}

TEST_F(NgspiceRawTest, DecibelsAndPhaseOfAnAcSweep) {
  std::string out = Simulate(Deck(kRc, "ac dec 10 1 1meg\nprint vdb(out) vp(out)\nwrite ac.raw\n", true));
  std::vector<Table> printed = PrintTables(out);
  ASSERT_EQ(printed.size(), 1u) << log_;
  std::string header;
  Table dumped = Dump({"VDB(OUT)", "VP(OUT)"}, "ac.raw", &header);
  EXPECT_EQ(header, "FREQUENCY,VDB(OUT),VP(OUT)");
  // The viewer's phase is in degrees, ngspice's in radians. Near 0 dB the
  // decibels are a difference of nearly equal numbers, so they are compared
  // to 1e-12 dB as well as relatively.
  ASSERT_EQ(printed[0].size(), dumped.size()) << log_;
  for (std::size_t r = 0; r < dumped.size(); ++r) {
    ASSERT_EQ(dumped[r].size(), 3u);
    const double db = printed[0][r][1], phase = printed[0][r][2];
    EXPECT_NEAR(dumped[r][0], printed[0][r][0], 1e-12 * printed[0][r][0]);
    EXPECT_NEAR(dumped[r][1], db, 1e-12 * std::fabs(db) + 1e-12) << "row " << r;
    EXPECT_NEAR(dumped[r][2] * std::numbers::pi / 180.0, phase, 1e-12 * std::fabs(phase) + 1e-300) << "row " << r;
  }
}

}  // namespace
