#include "viewer/data/data_file_loading.h"

#include <gtest/gtest.h>

#include <cstring>

#include <fstream>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/program_start.h"
#include "common/text_lines.h"
#include "tests/viewer/data/viewer_store_fixture.h"
#include "tests/viewer/data/probe_fixture_writer.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/data_file_texts.h"
#include "viewer/data/data_store.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/load_cancel.h"
#include "viewer/data/status_message.h"
#include "viewer/data/viewer_data_state.h"

namespace {

using namespace qv::viewer;
namespace fs = std::filesystem;

std::string DataPath(const std::string& name) { return std::string(QV_TEST_DATA_DIR) + "/" + name; }

void WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

class LoadingTest : public qvtest::ViewerStoreTest {
 protected:
  // The directives go into the store; the status dialogs asked for are
  // counted.
  struct Actions : StoreReadActions {
    void ListingHasErrors() override { ++statusDialogs; }
    int statusDialogs = 0;
  };
  // Loads path while progress stands for the progress window, whose user
  // presses Escape and answers Yes to the question: the load stops and
  // adds nothing.
  void ExpectStoppedLoad(const std::string& path, StatusMessageUi* progress) {
    StatusMessageUi* previous = SetStatusMessageUi(progress);
    boxes().Clear();
    boxes().QueueAnswer(qv::BoxAnswer::Yes);
    NameDataFile(path);
    const DataFileLoad load = LoadDataFile(Data().gDataFileName, kKindFromExtension, true, actions_);
    SetStatusMessageUi(previous);
    EXPECT_TRUE(load.cancelled);
    EXPECT_EQ(load.result, 0);
    ASSERT_EQ(boxes().Shown().size(), 1u) << BoxTexts();
    EXPECT_EQ(boxes().Shown()[0].text, "Cancel reading the data file?");
  }
  // Loads the data file named now and keeps what was read, as the program
  // does.
  int Load(DataFileKind kind, bool takeTexts) {
    const DataFileLoad load = LoadDataFile(Data().gDataFileName, kind, takeTexts, actions_);
    StoreDataFileLoad(load);
    return load.result;
  }
  static std::vector<std::string> Names(int dataClass) {
    std::vector<std::string> names;
    for (DataVector* v = Data().gDataClasses[dataClass].first; v; v = v->next) names.push_back(v->name);
    return names;
  }

  Actions actions_;
};

TEST_F(LoadingTest, EachKindLoadsThroughItsReader) {
  const struct {
    const char* file;
    int dataClass;
    const char* firstVector;
  } cases[] = {
      {"viewer/text/two_tables.txt", kListingDataClass, "TIME"},
      {"viewer/text/titled.csv", kListingDataClass, "Amplifier"},
      {"viewer/csdf/ac_complex.csdf", kSimulationDataClass, "HERTZ"},
      {"viewer/csdf/rc_alter.tr0", kSimulationDataClass, "TIME"},
      {"viewer/touchstone/two_port_ma.s2p", kSimulationDataClass, "FREQ"},
      {"engine/rc_lowpass.RAW", kSimulationDataClass, "TIME"},
      {"engine/rc_lowpass.OUT", kSimulationDataClass, "TIME"},
      {"viewer/listing/suite_engine.out", kListingDataClass, "TIME"},
  };
  for (const auto& c : cases) {
    ClearLoadedDataClasses();
    boxes().Clear();
    NameDataFile(DataPath(c.file));
    EXPECT_GT(Load(kKindFromExtension, true), 0) << c.file << "\n" << BoxTexts();
    EXPECT_EQ(Data().gDataFileKind, DataFileKindOf(c.file));
    ASSERT_NE(Data().gDataClasses[c.dataClass].first, nullptr) << c.file;
    EXPECT_STREQ(Data().gDataClasses[c.dataClass].first->name, c.firstVector) << c.file;
  }
}

TEST_F(LoadingTest, TextsStatusDialogAndEmptyLoads) {
  NameDataFile(DataPath("viewer/touchstone/one_port.s1p"));
  EXPECT_EQ(Load(kKindFromExtension, false), 1);
  EXPECT_EQ(Data().gDataFileTexts.title, "");
  EXPECT_EQ(Load(kKindFromExtension, true), 1);
  EXPECT_EQ(Data().gDataFileTexts.title, "Touchstone s-parameter data");

  // A listing with error lines shows the shell's status dialog, also when
  // it is opened as an XSPICE listing.
  NameDataFile(DataPath("viewer/listing/xspice_print.out"));
  EXPECT_GT(Load(kKindFromExtension, true), 0) << BoxTexts();
  EXPECT_EQ(actions_.statusDialogs, 1);
  EXPECT_EQ(Load(kKindXspiceListing, true), 1) << BoxTexts();
  EXPECT_EQ(actions_.statusDialogs, 2);
  NameDataFile(DataPath("viewer/text/two_tables.txt"));
  EXPECT_GT(Load(kKindFromExtension, true), 0);
  EXPECT_EQ(actions_.statusDialogs, 2);

  // A load that adds nothing gives 0 whatever the store held before.
  boxes().Clear();
  NameDataFile(DataPath("viewer/text/empty.txt"));
  EXPECT_EQ(Load(kKindFromExtension, true), 0);
  EXPECT_EQ(LoadDataFile("", kKindFromExtension, true, actions_).result, 0);
}

TEST_F(LoadingTest, LtspiceLogReadsTheRawFileBesideIt) {
  const std::string raw = TempPath("amp.raw");
  std::FILE* f = std::fopen(raw.c_str(), "w");
  std::fputs(
      "Title: * amp\nDate: Wed Dec 16 22:48:41 2026\nPlotname: Transient Analysis\nFlags: real forward\n"
      "No. Variables: 2\nNo. Points: 2\nOffset: 0\nCommand: Linear Technology Corporation LTspice XVII\n"
      "Variables:\n\t0\ttime\ttime\n\t1\tV(out)\tvoltage\nValues:\n0\t0\n\t1\n1\t1e-3\n\t2\n",
      f);
  std::fclose(f);
  std::fclose(std::fopen(TempPath("amp.log").c_str(), "w"));
  NameDataFile(TempPath("amp.log"));
  EXPECT_EQ(Load(kKindFromExtension, true), 2) << BoxTexts();
  EXPECT_EQ(Data().gDataFileKind, kKindLtspiceLog);
  EXPECT_EQ(Names(kSimulationDataClass), (std::vector<std::string>{"TIME", "V(OUT)"}));
}

// A progress window whose user presses Escape once the values are being
// read: the pump then asks whether to stop.
class EscapeDuringValues : public StatusMessageUi {
 public:
  void Create(int, int, const std::string&) override {}
  void Repaint(const std::string& text) override {
    if (text.find("Load data") != std::string::npos && ++repaints_ == 2) AskToCancelLoad();
  }
  void Close() override {}

 private:
  int repaints_ = 0;
};

TEST_F(LoadingTest, CancelledLoadLeavesTheDataBefore) {
  const std::string small = TempPath("small.raw");
  WriteFile(small,
                    "Plotname: Transient Analysis\nFlags: real\nNo. Variables: 2\nNo. Points: 2\n"
                    "Variables:\n\t0\ttime\ttime\n\t1\tv(a)\tvoltage\nValues:\n0\t0\n\t5\n1\t1\n\t6\n");
  // Three vectors of 200000 points: several blocks of values and many
  // steps of progress.
  constexpr int kRows = 200000;
  const std::string header =
      "Plotname: AC Analysis\nFlags: real\nNo. Variables: 3\nNo. Points: " + std::to_string(kRows) +
      "\nVariables:\n\t0\tfrequency\tfrequency\n\t1\tv(b)\tvoltage\n\t2\tv(c)\tvoltage\n";
  std::string binary = header + "Binary:\n";
  std::string ascii = header + "Values:\n";
  for (int r = 0; r < kRows; ++r) {
    const double row[3] = {static_cast<double>(r), 2.0 * r, -1.0 * r};
    binary.append(reinterpret_cast<const char*>(row), sizeof(row));
    ascii += std::to_string(r) + "\t" + std::to_string(r) + "\n\t" + std::to_string(2 * r) + "\n\t" +
             std::to_string(-r) + "\n";
  }
  for (const std::string& big : {binary, ascii}) {
    const bool isBinary = &big == &binary;
    SCOPED_TRACE(isBinary ? "binary" : "ascii");
    ClearLoadedDataClasses();
    NameDataFile(small);
    ASSERT_EQ(Load(kKindFromExtension, true), 2) << BoxTexts();
    const std::string bigPath = TempPath(isBinary ? "big.raw" : "big_ascii.raw");
    WriteFile(bigPath, big);

    EscapeDuringValues escape;
    ExpectStoppedLoad(bigPath, &escape);
    EXPECT_FALSE(LoadRunning());

    // The store is as the small file left it.
    EXPECT_EQ(Names(kSimulationDataClass), (std::vector<std::string>{"TIME", "V(A)"}));
    EXPECT_EQ(Data().gTotalVectorCount, 2);
    const DataClass& c = Data().gDataClasses[kSimulationDataClass];
    EXPECT_EQ(c.kindsPresent, 1);
    EXPECT_EQ(c.kindCounts[kAnalysisAc], 0);
    EXPECT_EQ(c.longestVector[kAnalysisTransient], 2);
    std::vector<double> values;
    ASSERT_EQ(ReadDataVector(c.last, &values), 2);
    EXPECT_EQ(values, (std::vector<double>{5, 6}));

    // Loaded again without Escape, the file loads whole.
    NameDataFile(bigPath);
    EXPECT_EQ(LoadDataFile(Data().gDataFileName, kKindFromExtension, true, actions_).result, 3) << BoxTexts();
    DataVector* v = FindDataVector("V(C)", kSimulationDataClass, kAnalysisAc, -1, -1, 0);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(ReadDataVector(v, &values), kRows);
    EXPECT_EQ(values[kRows - 1], -(kRows - 1.0));
  }
}

// qvdump loads every kind of data file through the same loader, chosen by
// the extension.
TEST(QvdumpKinds, EachExtensionLoads) {
  const std::string qvdump = std::string(QV_BIN_DIR) + "/qvdump";
  if (!fs::exists(qvdump)) GTEST_SKIP() << "qvdump is not built";
  const struct {
    const char* file;
    const char* line;  // a line qvdump must print
  } cases[] = {
      {"viewer/listing/suite_engine.out", "1\tTRANSIENT\tIR5\t1\t6\treal"},
      {"viewer/listing/xspice_print.out", "1\tAC\tV(OUT)\t1\t3\tcomplex"},
      {"engine/rc_lowpass.OUT", "0\tTRANSIENT\tV(OUT)\t1\t122\treal"},
      {"engine/rc_lowpass.RAW", "0\tTRANSIENT\tI(V1)\t1\t122\treal"},
      {"viewer/text/two_tables.txt", "1\tAC\tVM(OUT)\t1\t3\treal"},
      {"viewer/text/no_captions.asc", "1\tDC SWEEP\tV(C)\t1\t2\treal"},
      {"viewer/text/titled.csv", "1\tOTHER\tGain\t1\t3\treal"},
      {"viewer/csdf/ac_complex.csdf", "0\tAC\ti(r1)\t1\t2\tcomplex"},
      {"viewer/csdf/rc_alter.tr0", "0\tTRANSIENT\tv(out)\t2\t2\treal"},
      {"viewer/touchstone/one_port.s1p", "0\tAC\tS11\t1\t3\tcomplex"},
      {"viewer/touchstone/two_port_db.S2P", "0\tAC\tS22\t1\t1\tcomplex"},
      {"viewer/touchstone/three_port.s3p", "0\tAC\tS23\t1\t2\tcomplex"},
      {"viewer/touchstone/four_port.s4p", "0\tAC\tS44\t1\t1\tcomplex"},
  };
  std::string pattern = (fs::temp_directory_path() / "qv_qvdump_XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  for (const auto& c : cases) {
    qv::StartOptions options;
    options.stdoutPath = pattern + "/out.txt";
    options.stderrPath = pattern + "/err.txt";
    qv::RunResult r = qv::RunProgramAndWait({qvdump, DataPath(c.file)}, options);
    std::string out, err;
    qv::ReadFileText(pattern + "/out.txt", out);
    qv::ReadFileText(pattern + "/err.txt", err);
    EXPECT_EQ(r.exitCode, 0) << c.file << "\n" << err;
    EXPECT_NE(out.find(std::string(c.line) + "\n"), std::string::npos) << c.file << " printed:\n" << out << err;
  }
  fs::remove_all(pattern);
}

// A text data file that begins with a UTF-8 byte order mark (Windows
// editors and some tools write one) loads as the same file without it, in
// every reader of text data files.
TEST(QvdumpKinds, AByteOrderMarkIsSkipped) {
  const std::string qvdump = std::string(QV_BIN_DIR) + "/qvdump";
  if (!fs::exists(qvdump)) GTEST_SKIP() << "qvdump is not built";
  const struct {
    const char* file;
    const char* dataFile;  // the data file a listing names, copied beside it
  } cases[] = {
      {"viewer/listing/suite_engine.out", nullptr},       {"viewer/listing/xspice_print.out", nullptr},
      {"engine/rc_lowpass.OUT", "engine/rc_lowpass.RAW"}, {"viewer/text/two_tables.txt", nullptr},
      {"viewer/text/no_captions.asc", nullptr},           {"viewer/text/titled.csv", nullptr},
      {"viewer/csdf/ac_complex.csdf", nullptr},           {"viewer/csdf/rc_alter.tr0", nullptr},
      {"viewer/touchstone/one_port.s1p", nullptr},        {"viewer/touchstone/two_port_ma.s2p", nullptr},
      {"viewer/touchstone/two_port_db.S2P", nullptr},     {"viewer/touchstone/three_port.s3p", nullptr},
      {"viewer/touchstone/four_port.s4p", nullptr},
  };
  std::string pattern = (fs::temp_directory_path() / "qv_qvdump_XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const auto dump = [&](const std::string& path, std::string* out) {
    qv::StartOptions options;
    options.stdoutPath = pattern + "/out.txt";
    options.stderrPath = pattern + "/err.txt";
    const qv::RunResult r = qv::RunProgramAndWait({qvdump, path}, options);
    std::string err;
    qv::ReadFileText(pattern + "/out.txt", *out);
    qv::ReadFileText(pattern + "/err.txt", err);
    *out += err;
    return r.exitCode;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string plain, text;
    ASSERT_EQ(dump(DataPath(c.file), &plain), 0) << plain;
    ASSERT_TRUE(qv::ReadFileText(DataPath(c.file), text));
    const std::string marked = pattern + "/" + fs::path(c.file).filename().string();
    WriteFile(marked, std::string(qv::kUtf8ByteOrderMark) + text);
    if (c.dataFile) fs::copy_file(DataPath(c.dataFile), pattern + "/" + fs::path(c.dataFile).filename().string());
    std::string withMark;
    EXPECT_EQ(dump(marked, &withMark), 0) << withMark;
    EXPECT_EQ(withMark, plain);
    fs::remove(marked);
    if (c.dataFile) fs::remove(pattern + "/" + fs::path(c.dataFile).filename().string());
  }
  fs::remove_all(pattern);
}

// Runs qvdump with args and the data file, in a folder for its output;
// its exit code, standard output and standard error.
struct QvdumpRun {
  int exitCode = -1;
  std::string out, err;
};
QvdumpRun RunQvdump(const std::string& qvdump, const std::vector<std::string>& args, const std::string& file,
                    const std::string& folder) {
  std::vector<std::string> argv = {qvdump};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back(file);
  qv::StartOptions options;
  options.stdoutPath = folder + "/out.txt";
  options.stderrPath = folder + "/err.txt";
  QvdumpRun run;
  run.exitCode = qv::RunProgramAndWait(argv, options).exitCode;
  qv::ReadFileText(folder + "/out.txt", run.out);
  qv::ReadFileText(folder + "/err.txt", run.err);
  return run;
}

// qvdump --csv takes every name from one analysis: the one --plot chooses
// (by its place in the listing, from 1, or by name in any case), else the
// analysis of the first name, so a later name is not taken from an earlier
// analysis that has it too (V(OUT) is in the transient and in the AC table).
TEST(QvdumpCsv, NamesComeFromTheChosenAnalysis) {
  const std::string qvdump = std::string(QV_BIN_DIR) + "/qvdump";
  if (!fs::exists(qvdump)) GTEST_SKIP() << "qvdump is not built";
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* text;  // the header and first row, or the message
  } cases[] = {
      {{"--csv", "FREQUENCY", "--csv", "V(OUT)"}, 0, "FREQUENCY,FREQUENCY,V(OUT) re,V(OUT) im\n1,1,0.90000000000000002,-0.01\n"},
      {{"--plot", "AC", "--csv", "V(OUT)"}, 0, "FREQUENCY,V(OUT) re,V(OUT) im\n1,0.90000000000000002,-0.01\n"},
      {{"--csv", "V(OUT)", "--plot", "2"}, 0, "FREQUENCY,V(OUT) re,V(OUT) im\n1,0.90000000000000002,-0.01\n"},
      {{"--plot", "transient", "--csv", "TIME", "--csv", "V(OUT)"}, 0, "TIME,TIME,V(OUT)\n0,0,0\n"},
      {{"--plot", "AC", "--csv", "V(OUT)*2"}, 0, "FREQUENCY,V(OUT)*2 re,V(OUT)*2 im\n1,1.8,-0.02\n"},
      {{"--plot", "3", "--csv", "V(OUT)"}, 1, "qvdump: no analysis 3"},
      {{"--plot", "AC", "--csv", "TIME"}, 1, "qvdump: no vector TIME"},
      {{"--plot", "AC", "--plot", "1", "--csv", "V(OUT)"}, 2, "usage: qvdump"},
  };
  std::string pattern = (fs::temp_directory_path() / "qv_qvdump_XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  for (const auto& c : cases) {
    const QvdumpRun r = RunQvdump(qvdump, c.args, DataPath("viewer/listing/xspice_print.out"), pattern);
    const std::string& out = r.out;
    const std::string& err = r.err;
    SCOPED_TRACE(c.args[1] + " " + c.args[3]);
    EXPECT_EQ(r.exitCode, c.exitCode) << err;
    if (c.exitCode == 0) {
      EXPECT_EQ(out.rfind(c.text, 0), 0u) << out << err;
    } else {
      EXPECT_NE(err.find(c.text), std::string::npos) << err;
    }
  }
  fs::remove_all(pattern);
}

// Two analyses of one kind (the two outputs of a .SENS) load as runs 1 and
// 2 of it: --plot N@RUN picks the second. A name with '@' not followed by a
// run's digits (ngspice's output impedance of a .TF) is a name of its own.
TEST(QvdumpCsv, SecondAnalysisOfAKindAndNamesWithAnAt) {
  const std::string qvdump = std::string(QV_BIN_DIR) + "/qvdump";
  if (!fs::exists(qvdump)) GTEST_SKIP() << "qvdump is not built";
  std::string pattern = (fs::temp_directory_path() / "qv_qvdump_XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::string raw = pattern + "/two.raw";
  std::ofstream(raw) << "Title: sens\nDate: today\nPlotname: Sensitivity Analysis\nFlags: real\nNo. Variables: 2\n"
                        "No. Points: 1\nVariables:\n\t0\tv(r1)\tvoltage\n\t1\tv(r2)\tvoltage\nValues:\n0\t-1e-4\n\t2e-4\n"
                        "Title: sens\nDate: today\nPlotname: Sensitivity Analysis\nFlags: real\nNo. Variables: 2\n"
                        "No. Points: 1\nVariables:\n\t0\tv(r1)\tvoltage\n\t1\tv(r2)\tvoltage\nValues:\n0\t-3e-4\n\t4e-4\n"
                        "Title: tf\nDate: today\nPlotname: Transfer Function\nFlags: real\nNo. Variables: 2\n"
                        "No. Points: 1\nVariables:\n\t0\tv(Transfer_function)\tvoltage\n"
                        "\t1\tv(output_impedance_at_V(c2))\tvoltage\nValues:\n0\t0.5\n\t750\n";
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* text;  // the last column of the first row, or the message
  } cases[] = {
      {{"--csv", "V(R2)"}, 0, ",0.00020000000000000001\n"},
      {{"--plot", "1@2", "--csv", "V(R2)"}, 0, ",0.00040000000000000002\n"},
      {{"--csv", "V(R2)@2"}, 0, ",0.00040000000000000002\n"},
      {{"--plot", "1@3", "--csv", "V(R2)"}, 1, "qvdump: no vector V(R2)"},
      {{"--plot", "1@X", "--csv", "V(R2)"}, 1, "qvdump: no analysis 1@X"},
      {{"--csv", "V(ZOUT@V(C2))"}, 0, ",750\n"},
  };
  for (const auto& c : cases) {
    const QvdumpRun r = RunQvdump(qvdump, c.args, raw, pattern);
    const std::string& out = r.out;
    const std::string& err = r.err;
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    EXPECT_EQ(r.exitCode, c.exitCode) << out << err;
    if (c.exitCode == 0) {
      const std::size_t rowEnd = out.find('\n', out.find('\n') + 1);
      const std::string row = rowEnd == std::string::npos ? out : out.substr(0, rowEnd + 1);
      EXPECT_TRUE(row.size() >= std::strlen(c.text) && row.compare(row.size() - std::strlen(c.text), std::string::npos, c.text) == 0)
          << out << err;
    } else {
      EXPECT_NE(err.find(c.text), std::string::npos) << err;
    }
  }
  fs::remove_all(pattern);
}

// A progress window whose user presses Escape at its first repaint.
class EscapeAtOnce : public StatusMessageUi {
 public:
  void Create(int, int, const std::string&) override {}
  void Repaint(const std::string&) override { AskToCancelLoad(); }
  void Close() override {}
};

// The other readers stop on Escape too: a long CSDF file, a long text table
// and a long PROBE file read as if they ended there, and the load takes out
// what they added.
TEST_F(LoadingTest, EscapeStopsTheOtherReadersToo) {
  constexpr int kRows = 50000;
  std::string csdf =
      "#H\nSOURCE='HSPICE' TITLE='* long' ANALYSIS='Transient Analysis'\nNODES='1' SWEEPVAR='TIME' "
      "COMPLEXVALUES='NO'\n#N 'v(out)'\n";
  std::string table = "TIME V(OUT)\n";
  for (int r = 0; r < kRows; ++r) {
    csdf += "#C " + std::to_string(r) + "e-9 1 " + std::to_string(r % 7) + ".0:1\n";
    table += std::to_string(r) + "e-9 " + std::to_string(r % 7) + "\n";
  }
  csdf += "#;\n";
  qvtest::ProbeBlock probe;
  probe.kind = kAnalysisTransient;
  probe.analog1 = 1;
  probe.names = {"TIME", "V(OUT)"};
  for (int r = 0; r < kRows; ++r) probe.rows.push_back({'X', r * 1e-9, {r % 7 * 1.0}, {}});
  const struct {
    const char* file;
    const std::string* text;
  } cases[] = {{"long.tr0", &csdf}, {"long.txt", &table}, {"long.sav", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ClearLoadedDataClasses();
    const std::string path = TempPath(c.file);
    if (c.text)
      WriteFile(path, *c.text);
    else
      qvtest::WriteProbeFile(path, qvtest::ProbeVersion::Current, 8, {probe});
    EscapeAtOnce escape;
    ExpectStoppedLoad(path, &escape);
    EXPECT_EQ(Data().gTotalVectorCount, 0);

    // Without Escape the whole file loads.
    NameDataFile(path);
    EXPECT_GT(LoadDataFile(Data().gDataFileName, kKindFromExtension, true, actions_).result, 0) << BoxTexts();
    DataVector* v = nullptr;
    for (int k = 0; k < Data().gDataClassCount && !v; ++k) v = FindDataVector("V(OUT)", k, -1, -1, -1, 0);
    ASSERT_NE(v, nullptr);
    std::vector<double> values;
    EXPECT_EQ(ReadDataVector(v, &values), kRows);
  }
}

}  // namespace
