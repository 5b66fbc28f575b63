#include "viewer/data/raw_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/byte_codec.h"
#include "tests/viewer/data/viewer_store_fixture.h"
#include "viewer/data/data_store.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/viewer_data_state.h"

namespace {

using namespace qv::viewer;

TEST(RawVariableNames, ConvertedAsTheViewerNamesThem) {
  struct Case {
    int kind;
    const char* name;
    const char* type;
    const char* result;
  } cases[] = {
      {kAnalysisTransient, "v(out)", "voltage", "V(OUT)"},
      {kAnalysisTransient, "out", "voltage", "V(OUT)"},
      {kAnalysisTransient, "OUT", "Voltage", "V(OUT)"},
      {kAnalysisTransient, "i(vin)", "current", "I(VIN)"},
      {kAnalysisTransient, "vin#branch", "current", "I(VIN)"},
      {kAnalysisTransient, "vin#branch", "unknown", "I(VIN)"},
      {kAnalysisTransient, "n1", "unknown", "V(N1)"},
      {kAnalysisTransient, "@mout[id]", "current", "ID(MOUT)"},
      {kAnalysisTransient, "ic(q1)", "CURRENT", "IC(Q1)"},
      {kAnalysisTransient, "q1#collector", "voltage", "V(Q1#C)"},
      {kAnalysisTransient, "m1#drain", "voltage", "V(M1#D)"},
      {kAnalysisTransient, "x1#internal", "voltage", "V(X1#internal)"},
      {kAnalysisDcOp, "transfer_function", "voltage", "TRANSFUN"},
      {kAnalysisDcOp, "v1#input_impedance", "voltage", "V1#ZIN"},
      {kAnalysisDcOp, "output_impedance_at_v(out)", "voltage", "ZOUT@V(OUT)"},
      {kAnalysisAc, "frequency", "frequency", "FREQUENCY"},
      {kAnalysisTransient, "time", "time", "TIME"},
      {kAnalysisTransient, "I(R1)", "device_current", "I(R1)"},
      {kAnalysisPoleZero, "pole(1)", "notype", "pole(1)"},
      // SPICE3 and XSPICE write node names as they are: those that begin
      // with "v" are nodes too.
      {kAnalysisTransient, "vout", "voltage", "V(VOUT)"},
      {kAnalysisTransient, "vcc", "voltage", "V(VCC)"},
      {kAnalysisTransient, "Vin", "voltage", "V(VIN)"},
      {kAnalysisAc, "v(vout)", "voltage", "V(VOUT)"},
      {kAnalysisTransient, "V(VCC)", "voltage", "V(VCC)"},
      {kAnalysisTransient, "vout", "unknown", "V(VOUT)"},
      // ngspice names.
      {kAnalysisDcSweep, "v(v-sweep)", "voltage", "V(V-SWEEP)"},
      {kAnalysisTransient, "v1#branch", "current", "I(V1)"},
      {kAnalysisTransient, "vdd", "voltage", "V(VDD)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertRawVariableName(c.kind, c.name, c.type), c.result) << c.name << " " << c.type;
  }
  // The scale keeps its name: ngspice's DC sweep writes "v-sweep" as a voltage.
  struct ScaleCase {
    int kind;
    const char* name;
    const char* type;
    const char* result;
  } scales[] = {
      {kAnalysisDcSweep, "v-sweep", "voltage", "V-SWEEP"},
      {kAnalysisDcSweep, "vin", "voltage", "VIN"},
      {kAnalysisDcSweep, "sweep", "voltage", "V(SWEEP)"},
      {kAnalysisTransient, "time", "time", "TIME"},
  };
  for (const ScaleCase& c : scales) {
    EXPECT_EQ(ConvertRawVariableName(c.kind, c.name, c.type, true), c.result) << c.name << " " << c.type;
  }
  EXPECT_EQ(ConvertRawVariableName(kAnalysisTransient, std::string(80, 'n'), "voltage").size(), 63u);
}

class RawFileTest : public qvtest::ViewerStoreTest {
 protected:
  std::string WriteText(const std::string& name, const std::string& text) {
    std::string path = TempPath(name);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return path;
  }
  std::vector<double> Values(const char* name, int kind) {
    DataVector* v = FindDataVector(name, 0, kind, -1, -1, 0);
    EXPECT_NE(v, nullptr) << name;
    std::vector<double> out;
    if (v) ReadDataVector(v, &out);
    return out;
  }
};

const char kTwoPlots[] =
    "Title: two plots\n"
    "Date: Wed Dec 16 22:46:29  2026\n"
    "Plotname: Transient Analysis\n"
    "Flags: real\n"
    "No. Variables: 3\n"
    "No. Points: 3\n"
    "Variables:\n"
    "\t0\ttime\ttime\n"
    "\t1\tv(out)\tvoltage\n"
    "\t2\ti(v1)\tcurrent\n"
    "Values:\n"
    " 0\t0.000000000000000e+00\n\t1.000000000000000e+00\n\t-1.000000000000000e-03\n\n"
    " 1\t1.000000000000000e-06\n\t+2.5e+00\n\t-2.000000000000000e-03\n\n"
    " 2\t2.000000000000000e-06\n\t3.000000000000000e+00\n\t-3.000000000000000e-03\n\n"
    "Title: two plots\n"
    "Date: Wed Dec 16 22:46:29  2026\n"
    "Plotname: AC Analysis\n"
    "Flags: complex\n"
    "No. Variables: 2\n"
    "No. Points: 2\n"
    "Variables:\n"
    "\t0\tfrequency\tfrequency grid=3\n"
    "\t1\tv(out)\tvoltage\n"
    "Values:\n"
    " 0\t1.000000000000000e+00,0.000000000000000e+00\n\t9.0e-01,-1.0e-01\n\n"
    " 1\t1.000000000000000e+01,0.000000000000000e+00\n\t5.0e-01,-5.0e-01\n\n";

TEST_F(RawFileTest, PlotsOfOneFileWithTheirOwnXVectors) {
  std::string path = WriteText("two.raw", kTwoPlots);
  const DataRead read = ReadSpice3Raw(path, true);
  EXPECT_EQ(read.code, 5) << BoxTexts();
  DataVector* time = FindDataVector("TIME", 0, kAnalysisTransient, -1, -1, 0);
  DataVector* freq = FindDataVector("FREQUENCY", 0, kAnalysisAc, -1, -1, 0);
  DataVector* vt = FindDataVector("V(OUT)", 0, kAnalysisTransient, -1, -1, 0);
  DataVector* va = FindDataVector("V(OUT)", 0, kAnalysisAc, -1, -1, 1);
  ASSERT_TRUE(time && freq && vt && va);
  EXPECT_EQ(vt->xVector, time);
  EXPECT_EQ(va->xVector, freq);
  EXPECT_EQ(freq->complexFlag, 0);
  EXPECT_EQ(va->complexFlag, 1);
  EXPECT_EQ(Values("V(OUT)", kAnalysisTransient), (std::vector<double>{1, 2.5, 3}));
  EXPECT_EQ(Values("I(V1)", kAnalysisTransient), (std::vector<double>{-1e-3, -2e-3, -3e-3}));
  EXPECT_EQ(Values("FREQUENCY", kAnalysisAc), (std::vector<double>{1, 10}));
  std::vector<double> pairs;
  ReadDataVector(va, &pairs);
  EXPECT_EQ(pairs, (std::vector<double>{0.9, -0.1, 0.5, -0.5}));
  EXPECT_EQ(read.header.title, "two plots");
  EXPECT_EQ(read.header.timeText, "22:46:29");
  EXPECT_EQ(read.header.dateText, "Dec 16  2026");
}

TEST_F(RawFileTest, BinaryValuesAndRepeatedPlotsAsRuns) {
  // Two transient plots of the same variables: the second gives run 2.
  std::string header =
      "Title: bin\nPlotname: Transient Analysis\nFlags: real\nNo. Variables: 2\nNo. Points: 3\n"
      "Variables:\n\t0\ttime\ttime\n\t1\tv(1)\tvoltage\nBinary:\n";
  qv::ByteWriter w;
  for (int plot = 0; plot < 2; ++plot) {
    w.Bytes(header.data(), header.size());
    for (int i = 0; i < 3; ++i) {
      w.F64(i * 0.5);
      w.F64(plot * 10 + i);
    }
  }
  std::string path = TempPath("bin.raw");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(w.bytes().data(), 1, w.bytes().size(), f);
  std::fclose(f);
  EXPECT_EQ(ReadSpice3Raw(path, false).code, 4) << BoxTexts();
  EXPECT_EQ(Values("V(1)@2", kAnalysisTransient), (std::vector<double>{10, 11, 12}));
  EXPECT_EQ(Values("V(1)", kAnalysisTransient), (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(Data().gDataClasses[0].highestRun[kAnalysisTransient], 2);

  // A header that claims more points than the file holds.
  std::string liar = header;
  liar.replace(liar.find("Points: 3"), 9, "Points: 9999999");
  std::string bad = WriteText("liar.raw", liar + std::string(48, '\0'));
  EXPECT_EQ(ReadSpice3Raw(bad, false).code, 0);
  EXPECT_NE(BoxTexts().find("Error reading SPICE3 RAW data file:\n" + bad), std::string::npos);
}

// Binary plots whose values are known from their row and column, read with
// the store's memory budget and without it: a complex plot of a few blocks,
// and a real plot big enough to be sorted by several threads, whose parts
// end inside blocks and stretches.
TEST_F(RawFileTest, BinaryValuesReadAlikeInMemoryAndInTheScratchFile) {
  auto value = [](int row, int column) { return row * 0.001 + column * 1000.0 + (row % 7) * 1e-9; };
  auto plot = [&](const std::string& flags, int rows, bool complex) {
    const std::string header = "Plotname: " + std::string(complex ? "AC" : "Transient") + " Analysis\nFlags: " +
                               flags + "\nNo. Variables: 3\nNo. Points: " + std::to_string(rows) +
                               "\nVariables:\n\t0\tx\tx\n\t1\tv(a)\tvoltage\n\t2\tv(b)\tvoltage\nBinary:\n";
    qv::ByteWriter w;
    w.Bytes(header.data(), header.size());
    const int width = complex ? 6 : 3;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < width; ++c) w.F64(value(r, c));
    }
    return std::string(reinterpret_cast<const char*>(w.bytes().data()), w.bytes().size());
  };
  constexpr int kComplexRows = 100000;
  constexpr int kRealRows = 1000003;
  const std::string path = WriteText("both.raw", plot("complex", kComplexRows, true) + plot("real", kRealRows, false));
  std::vector<std::vector<double>> read[2];
  for (int budget : {-1, 0}) {
    SCOPED_TRACE(budget);
    Data().gScratchMemoryMegabytes = budget;
    ASSERT_EQ(OpenDataClassScratch(0, 0), 1);
    ASSERT_EQ(ReadSpice3Raw(path, false).code, 6) << BoxTexts();
    const std::uintmax_t written = ScratchBytes(0);
    if (budget == 0) EXPECT_GT(written, 0u);
    else EXPECT_EQ(written, 0u);
    for (DataVector* v = Data().gDataClasses[0].first; v; v = v->next) {
      read[budget == 0].emplace_back();
      const std::vector<double>& values = read[budget == 0].back();
      ASSERT_EQ(ReadDataVector(v, &read[budget == 0].back()), v->points) << v->name;
      // Real values held in memory come with their extents, taken by every
      // sorting thread over its own part of each stretch. Every vector rises;
      // the scale is known to, from its parts joined in their order.
      const ValueSummary* summary = ScratchValueSummary(0, v->scratchPosition, values.size());
      ASSERT_EQ(summary != nullptr, budget != 0 && !v->complexFlag) << v->name;
      if (summary) {
        EXPECT_TRUE(summary->numbers);
        EXPECT_EQ(summary->rises, v->xVector == nullptr) << v->name;
        EXPECT_EQ(summary->lo, *std::min_element(values.begin(), values.end())) << v->name;
        EXPECT_EQ(summary->hi, *std::max_element(values.begin(), values.end())) << v->name;
        // And the extents of each run of values, each from its own run.
        ASSERT_TRUE(summary->blocks) << v->name;
        const std::vector<double>& runs = *summary->blocks;
        constexpr std::size_t kRun = ValueSummary::kBlock;
        ASSERT_EQ(runs.size(), (values.size() + kRun - 1) / kRun * 2) << v->name;
        for (std::size_t r = 0; r < runs.size() / 2; ++r) {
          const auto from = values.begin() + static_cast<std::ptrdiff_t>(r * kRun);
          const auto to = values.begin() + static_cast<std::ptrdiff_t>(std::min(values.size(), (r + 1) * kRun));
          ASSERT_EQ(runs[2 * r], *std::min_element(from, to)) << v->name << " run " << r;
          ASSERT_EQ(runs[2 * r + 1], *std::max_element(from, to)) << v->name << " run " << r;
        }
      }
    }
  }
  EXPECT_TRUE(read[0] == read[1]);
  ASSERT_EQ(read[0].size(), 6u);
  // The scale keeps its real parts; the other vectors of the AC plot are pairs.
  EXPECT_EQ(read[0][0][kComplexRows - 1], value(kComplexRows - 1, 0));
  EXPECT_EQ(read[0][2][2 * 12345 + 1], value(12345, 5));
  for (int r : {0, 43519, 43520, 348159, 348160, 696319, 696320, kRealRows - 1}) {
    EXPECT_EQ(read[0][3][r], value(r, 0)) << r;
    EXPECT_EQ(read[0][4][r], value(r, 1)) << r;
    EXPECT_EQ(read[0][5][r], value(r, 2)) << r;
  }
}

// Stepping from run to run: a file read after another of its length takes
// the memory the other's values were freed from, and shows its own values
// only, in binary and in ASCII.
TEST_F(RawFileTest, AFileOfTheLastOnesLengthTakesItsMemoryAndShowsOnlyItsValues) {
  constexpr int kRows = 150001;
  auto value = [](int run, int row, int column) { return run * 1e6 + row * 0.25 + column * 1e-3; };
  auto file = [&](int run, bool binary) {
    std::string text = "Plotname: Transient Analysis\nFlags: real\nNo. Variables: 3\nNo. Points: " +
                       std::to_string(kRows) + "\nVariables:\n\t0\ttime\ttime\n\t1\tv(a)\tvoltage\n\t2\tv(b)\tvoltage\n" +
                       (binary ? "Binary:\n" : "Values:\n");
    qv::ByteWriter w;
    char number[40];
    for (int r = 0; r < kRows; ++r) {
      if (!binary) text += " " + std::to_string(r);
      for (int c = 0; c < 3; ++c) {
        if (binary) {
          w.F64(value(run, r, c));
        } else {
          std::snprintf(number, sizeof number, "\t%.17g\n", value(run, r, c));
          text += number;
        }
      }
    }
    text.append(reinterpret_cast<const char*>(w.bytes().data()), w.bytes().size());
    return WriteText("run" + std::to_string(run) + ".raw", text);
  };
  for (bool binary : {true, false}) {
    SCOPED_TRACE(binary ? "binary" : "ASCII");
    for (int run : {1, 2}) {
      ResetDataStore();
      SetDataClassCount(kViewerDataClasses);
      ASSERT_EQ(OpenDataClassScratch(kSimulationDataClass, 0), 1);
      const ScratchMemory& memory = Data().gDataClasses[kSimulationDataClass].memory;
      // The first run's values are what the second finds as spare.
      if (run == 2) {
        EXPECT_GE(memory.spareBytes(), std::size_t(kRows) * 3 * sizeof(double));
      }
      ASSERT_EQ(ReadSpice3Raw(file(run, binary), false).code, 3) << BoxTexts();
      if (run == 2) {
        EXPECT_EQ(memory.spareBytes(), 0u);
      }
      for (const char* name : {"TIME", "V(A)", "V(B)"}) {
        DataVector* v = FindDataVector(name, 0, kAnalysisTransient, -1, -1, 0);
        ASSERT_NE(v, nullptr) << name;
        ASSERT_NE(ScratchMemoryAt(kSimulationDataClass, v->scratchPosition, kRows), nullptr);
        std::vector<double> values;
        ASSERT_EQ(ReadDataVector(v, &values), kRows);
        const int column = name[0] == 'T' ? 0 : name[2] == 'A' ? 1 : 2;
        for (int r = 0; r < kRows; ++r) ASSERT_EQ(values[r], value(run, r, column)) << name << " " << r;
      }
    }
  }
}

TEST_F(RawFileTest, AsciiValuesOfAnyLengthAcrossReadBlocks) {
  // Megabytes of complex rows whose numbers change length, so that
  // numbers, commas and indexes fall across the reader's blocks; each value
  // must be what strtod makes of its text.
  constexpr int kRows = 60000;
  std::string text =
      "Plotname: AC Analysis\nFlags: complex\nNo. Variables: 2\nNo. Points: " + std::to_string(kRows) +
      "\nVariables:\n\t0\tfrequency\tfrequency\n\t1\tv(out)\tvoltage\nValues:\n";
  std::vector<double> frequency, pairs;
  char number[64];
  auto add = [&](int i, std::vector<double>* to) {
    const double v = std::ldexp(1.0 + i % 977, i % 61 - 30) * (i % 5 == 0 ? -1 : 1);
    switch (i % 4) {
      case 0: std::snprintf(number, sizeof number, "%.17g", v); break;
      case 1: std::snprintf(number, sizeof number, "%.3e", v); break;
      case 2: std::snprintf(number, sizeof number, "%+.15e", v); break;
      default: std::snprintf(number, sizeof number, "%.0f", std::round(v)); break;
    }
    to->push_back(std::strtod(number, nullptr));
    text += number;
  };
  for (int r = 0; r < kRows; ++r) {
    text += (r % 2 ? " " : "") + std::to_string(r) + "\t";
    add(r, &frequency);
    // The scale keeps only its real parts.
    text += ",0\r\n\t";
    add(3 * r + 1, &pairs);
    text += r % 3 ? "," : " , ";
    add(7 * r + 2, &pairs);
    text += "\n\n";
  }
  ASSERT_GT(text.size(), std::size_t(2) << 20);
  std::string path = WriteText("long.raw", text);
  // The text split between threads and read in blocks as they come, in
  // blocks shorter than a row too, into memory and into the scratch file.
  struct Sizes {
    std::size_t textBlock;
    std::size_t perThread;
  };
  for (const Sizes sizes : {Sizes{512 << 10, 2 << 20}, Sizes{4096, 65536}, Sizes{48, 4096}}) {
    for (int budget : {-1, 0}) {
      SCOPED_TRACE(testing::Message() << sizes.textBlock << " " << sizes.perThread << " " << budget);
      ResetDataStore();
      SetDataClassCount(kViewerDataClasses);
      for (int c : {kListingDataClass, kSimulationDataClass, kChartDataClass, kHistoryDataClass}) {
        OpenDataClassScratch(c, 0);
      }
      Data().gScratchMemoryMegabytes = budget;
      SetRawTextBlockSizes(sizes.textBlock, sizes.perThread);
      const int code = ReadSpice3Raw(path, false).code;
      SetRawTextBlockSizes(512 << 10, 2 << 20);
      EXPECT_EQ(code, 2) << BoxTexts();
      EXPECT_EQ(Values("FREQUENCY", kAnalysisAc), frequency);
      DataVector* v = FindDataVector("V(OUT)", 0, kAnalysisAc, -1, 1, 0);
      ASSERT_NE(v, nullptr);
      std::vector<double> back;
      ReadDataVector(v, &back);
      EXPECT_EQ(back, pairs);
    }
  }
}

// Plots of many megabytes are parsed a stretch at a time by several
// threads: plot boundaries, a plot whose rows stand one to a line, an
// invalid number and a row out of step deep inside must come out as a row
// by row reading gives them.
TEST_F(RawFileTest, BigAsciiPlotsReadAsRowByRow) {
  struct Plot {
    const char* name;
    int variables;
    int rows;
    bool oneLine;  // a row's values on its index's line
  };
  // The first plot runs over the reader's first block of text; the second,
  // of as many variables, follows it in the same block.
  const Plot plots[] = {{"Transient Analysis", 3, 260000, false},
                        {"DC transfer characteristic", 3, 120000, false},
                        {"Transient Analysis", 2, 60000, true}};
  std::string text;
  std::vector<std::vector<std::vector<double>>> expected;
  char number[64];
  for (const Plot& p : plots) {
    text += std::string("Title: big\nPlotname: ") + p.name + "\nFlags: real\nNo. Variables: " +
            std::to_string(p.variables) + "\nNo. Points: " + std::to_string(p.rows) + "\nVariables:\n";
    for (int v = 0; v < p.variables; ++v) text += "\t" + std::to_string(v) + "\tv" + std::to_string(v) + "\tvoltage\n";
    text += "Values:\n";
    expected.emplace_back(p.variables);
    for (int r = 0; r < p.rows; ++r) {
      text += " " + std::to_string(r);
      for (int v = 0; v < p.variables; ++v) {
        const double value = v == 0 ? r : std::ldexp(1.0 + (r * 7 + v) % 1013, r % 41 - 20);
        std::snprintf(number, sizeof number, "%.15e", value);
        text += (v == 0 || p.oneLine) ? "\t" : "\n\t";
        text += number;
        expected.back()[v].push_back(std::strtod(number, nullptr));
      }
      text += "\n\n";
    }
  }
  const std::vector<std::vector<std::vector<double>>> original = expected;
  // The second transient plot is the second run.
  const auto expectPlots = [&](bool first, const std::vector<std::vector<std::vector<double>>>& want) {
    if (first) {
      EXPECT_TRUE(Values("V(V1)", kAnalysisTransient) == want[0][1]);
    }
    EXPECT_TRUE(Values(first ? "V(V1)@2" : "V(V1)", kAnalysisTransient) == want[2][1]);
    EXPECT_TRUE(Values("V(V1)", kAnalysisDcSweep) == want[1][1]);
  };
  const auto reset = [] {
    ResetDataStore();
    SetDataClassCount(kViewerDataClasses);
    for (int c : {kListingDataClass, kSimulationDataClass, kChartDataClass, kHistoryDataClass}) {
      OpenDataClassScratch(c, 0);
    }
  };
  // Parsed straight into memory, and past the memory budget (none here)
  // into the work file, a block's window at a time.
  for (int budget : {-1, 0}) {
    SCOPED_TRACE(budget);
    Data().gScratchMemoryMegabytes = budget;
    std::vector<std::vector<std::vector<double>>> want = original;
    reset();
    EXPECT_EQ(ReadSpice3Raw(WriteText("big.raw", text), false).code, 8) << BoxTexts();
    expectPlots(true, want);

    // An invalid number is counted and stored as zero; a row out of step
    // stops its plot only.
    std::string damaged = text;
    const std::string at = "\n 54321\t";
    const std::size_t row = damaged.find(at);
    ASSERT_NE(row, std::string::npos);
    const std::size_t value = damaged.find("\n\t", row + 1) + 2;
    damaged.replace(value, 3, "x.y");
    want[0][1][54321] = 0;
    reset();
    EXPECT_EQ(ReadSpice3Raw(WriteText("bad_number.raw", damaged), false).code, 8) << BoxTexts();
    EXPECT_NE(BoxTexts().find("contains 1 invalid or out of range numbers"), std::string::npos) << BoxTexts();
    expectPlots(true, want);
    damaged.replace(row, at.size(), "\n 54322\t");
    reset();
    EXPECT_EQ(ReadSpice3Raw(WriteText("out_of_step.raw", damaged), false).code, 5) << BoxTexts();
    EXPECT_NE(BoxTexts().find("RAW data index out of sync:\nType=2  Index=54321"), std::string::npos) << BoxTexts();
    expectPlots(false, want);
  }
}

TEST_F(RawFileTest, OutOfSyncIndexStopsThatPlot) {
  std::string text =
      "Plotname: Transient Analysis\nFlags: real\nNo. Variables: 2\nNo. Points: 3\n"
      "Variables:\n\t0\ttime\ttime\n\t1\tv(1)\tvoltage\nValues:\n"
      " 0\t0\n\t1\n 2\t1\n\t2\n 3\t2\n\t3\n";
  std::string path = WriteText("sync.raw", text + kTwoPlots);
  // The broken plot adds nothing; the two plots after it are read.
  EXPECT_EQ(ReadSpice3Raw(path, false).code, 5);
  EXPECT_NE(BoxTexts().find("RAW data index out of sync:\nType=2  Index=1"), std::string::npos) << BoxTexts();
}

// An ASCII header whose count of points the rest of the file cannot hold
// is damage: nothing is set aside for its vectors, the plot is not read.
TEST_F(RawFileTest, AsciiPointsBeyondTheFileAreDamage) {
  for (const char* points : {"9223372036854775807", "4611686018427387904", "1000000"}) {
    SCOPED_TRACE(points);
    const std::string text = std::string("Plotname: Transient Analysis\nFlags: real\nNo. Variables: 2\nNo. Points: ") +
                             points + "\nVariables:\n\t0\ttime\ttime\n\t1\tv(1)\tvoltage\nValues:\n 0\t0\n\t1\n";
    const std::string path = WriteText("beyond.raw", text);
    EXPECT_EQ(ReadSpice3Raw(path, false).code, 0);
    EXPECT_NE(BoxTexts().find("Error reading SPICE3 RAW data file:\n" + path), std::string::npos) << BoxTexts();
  }
}

// A file that holds no plot (random bytes, an empty file, a header without
// values) says so: the window never stays empty without a word.
TEST_F(RawFileTest, FileWithoutDataSaysSo) {
  static const char kBytes[] = "\x13\x88garbage\xff\x00 bytes\n";
  const std::string cases[] = {std::string(kBytes, sizeof kBytes - 1), "",
                               "Title: nothing\nPlotname: Transient Analysis\n"};
  int n = 0;
  for (const std::string& text : cases) {
    const std::string path = WriteText("nodata" + std::to_string(++n) + ".raw", text);
    EXPECT_EQ(ReadSpice3Raw(path, false).code, 0);
    EXPECT_NE(BoxTexts().find("No data found in SPICE3 RAW data file:\n" + path), std::string::npos) << BoxTexts();
  }
}

TEST_F(RawFileTest, InvalidNumbersAreCountedAndStoredAsZero) {
  std::string text =
      "Plotname: DC transfer characteristic\nFlags: real\nNo. Variables: 2\nNo. Points: 2\n"
      "Variables: 0 v-sweep voltage\n\t1\tv(2)\tvoltage\nValues:\n"
      " 0\t0\n\tgarbage\n 1\t1\n\t1e999\n";
  std::string path = WriteText("bad.raw", text);
  EXPECT_EQ(ReadSpice3Raw(path, false).code, 2);
  EXPECT_EQ(Values("V(2)", kAnalysisDcSweep), (std::vector<double>{0, 0}));
  EXPECT_EQ(Values("V-SWEEP", kAnalysisDcSweep), (std::vector<double>{0, 1}));
  EXPECT_NE(BoxTexts().find("contains 2 invalid or out of range numbers"), std::string::npos);
}

TEST_F(RawFileTest, PoleZeroPlotsKeepTheirNamesAndPlotImaginaryOverReal) {
  std::string text =
      "Plotname: Pole-Zero Analysis\nFlags: complex\nNo. Variables: 2\nNo. Points: 1\n"
      "Variables:\n\t0\tpole(1)\tnotype\n\t1\tzero(1)\tnotype\nValues:\n"
      " 0\t-1.0e+03,2.0e+03\n\t-5.0e+02,0.0e+00\n";
  EXPECT_EQ(ReadSpice3Raw(WriteText("pz.raw", text), false).code, 4);
  DataVector* rpole = FindDataVector("R[pole(1)]", 0, kAnalysisPoleZero, -1, -1, 0);
  DataVector* pole = FindDataVector("pole(1)", 0, kAnalysisPoleZero, -1, -1, 0);
  ASSERT_TRUE(rpole && pole);
  EXPECT_STREQ(pole->name, "pole(1)");
  EXPECT_EQ(pole->xVector, rpole);
  EXPECT_EQ(rpole->xVector, nullptr);
  EXPECT_EQ(Values("R[pole(1)]", kAnalysisPoleZero), (std::vector<double>{-1000}));
  EXPECT_EQ(Values("pole(1)", kAnalysisPoleZero), (std::vector<double>{2000}));
  EXPECT_EQ(Values("R[zero(1)]", kAnalysisPoleZero), (std::vector<double>{-500}));
}

// A line longer than any header line is damage: the reader stops there with
// its error instead of holding the rest of the file as one line. Titles far
// longer than the header columns shown are still read.
TEST_F(RawFileTest, OverlongHeaderLinesAreDamage) {
  const std::string longTitle = "Title: " + std::string(1000, 't') + "\n";
  EXPECT_EQ(ReadSpice3Raw(WriteText("title.raw", longTitle + kTwoPlots), false).code, 5) << BoxTexts();
  EXPECT_EQ(BoxTexts(), "");
  struct Case {
    const char* name;
    std::string text;
    bool ltspice;
    const char* message;
    int vectors;  // read before the damage
  } cases[] = {
      {"noend.raw", "Title: " + std::string(200000, 'x'), false, "Error reading SPICE3 RAW data file:\n", 0},
      {"noend2.raw", std::string(kTwoPlots) + std::string(200000, ' '), false, "Error reading SPICE3 RAW data file:\n", 5},
      {"names.raw",
       "Plotname: Transient Analysis\nFlags: real\nNo. Variables: 2\nNo. Points: 1\nVariables:\n\t0\ttime\ttime\n\t1\t" +
           std::string(200000, 'v') + "\tvoltage\nValues:\n 0\t0\n\t1\n",
       false, "Error reading SPICE3 RAW data file:\n", 0},
      {"lt.raw", "Title: " + std::string(200000, 'x'), true, "Error code 120 reading RAW data file:\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDataClass(0);
    const std::string path = WriteText(c.name, c.text);
    const DataRead read = c.ltspice ? ReadLtspiceRaw(path, false) : ReadSpice3Raw(path, false);
    EXPECT_NE(BoxTexts().find(c.message + path), std::string::npos) << BoxTexts();
    EXPECT_EQ(read.code, c.vectors);
  }
}

const char kLtspice[] =
    "Title: * C:\\sim\\rc.asc\r\n"
    "Date: Wed Dec 16 22:46:29 2026\r\n"
    "Plotname: Transient Analysis\r\n"
    "Flags: real forward\r\n"
    "No. Variables: 3\r\n"
    "No. Points: 2\r\n"
    "Offset:   0.0000000000000000e+000\r\n"
    "Command: Linear Technology Corporation LTspice XVII\r\n"
    "Variables:\r\n"
    "\t0\ttime\ttime\r\n"
    "\t1\tV(out)\tvoltage\r\n"
    "\t2\tI(R1)\tdevice_current\r\n"
    "Values:\r\n"
    "0\t0.000000000000000e+000\r\n\t1.0e+000\r\n\t-1.0e-003\r\n"
    "1\t1.000000000000000e-003\r\n\t5.0e-001\r\n\t-5.0e-004\r\n";

TEST_F(RawFileTest, LtspiceAsciiIn8BitAndUtf16) {
  std::string plain = WriteText("rc8.raw", kLtspice);
  const DataRead read = ReadLtspiceRaw(plain, true);
  EXPECT_EQ(read.code, 3) << BoxTexts();
  EXPECT_EQ(Values("V(OUT)", kAnalysisTransient), (std::vector<double>{1, 0.5}));
  EXPECT_EQ(Values("I(R1)", kAnalysisTransient), (std::vector<double>{-1e-3, -5e-4}));
  EXPECT_EQ(read.header.versionText, "LTspice XVII");

  ClearDataClass(0);
  std::string wide;
  for (char c : std::string(kLtspice)) {
    wide.push_back(c);
    wide.push_back('\0');
  }
  std::string utf16 = WriteText("rc16.raw", wide);
  EXPECT_EQ(ReadLtspiceRaw(utf16, false).code, 3) << BoxTexts();
  EXPECT_EQ(Values("V(OUT)", kAnalysisTransient), (std::vector<double>{1, 0.5}));
  std::string bom = WriteText("rc16bom.raw", std::string("\xff\xfe", 2) + wide);
  ClearDataClass(0);
  EXPECT_EQ(ReadLtspiceRaw(bom, false).code, 3);

  std::string binary = std::string(kLtspice);
  binary.replace(binary.find("Values:"), 7, "Binary:");
  EXPECT_EQ(ReadLtspiceRaw(WriteText("rcbin.raw", binary), false).code, 0);
  EXPECT_NE(BoxTexts().find("LTspice compressed binary RAW file not supported."), std::string::npos);
  EXPECT_EQ(ReadLtspiceRaw(TempPath("none.raw"), false).code, 0);
  EXPECT_NE(BoxTexts().find("Cannot open RAW data file:\n" + TempPath("none.raw")), std::string::npos);
}

}  // namespace
