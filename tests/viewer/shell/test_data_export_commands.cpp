#include "viewer/shell/data_export_commands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/common/decoder_tools.h"
#include "tests/common/temp_folder.h"
#include "tests/viewer/plot/plot_fixture.h"
#include "tests/viewer/shell/scripted_export_dialogs.h"
#include "viewer/data/text_table_writer.h"
#include "viewer/data/wave_file.h"

namespace qv::viewer {
namespace {

namespace fs = std::filesystem;

class DataExportTest : public testing::PlotTest {
 protected:
  // V(OUT) over a time that starts at 2 s, on the 128/s wave grid.
  void ShowTrace() {
    Data().gCurrentAnalysis = kAnalysisTransient;
    DataVector* time = AddReal("TIME", Ramp(6, 1.0 / 128, 2.0));
    AddReal("V(OUT)", kValues, time);
    AddReal("V(IN)", {1, 2, 3, 4, 5, 6}, time);
    ASSERT_EQ(Load({"V(OUT)", "V(IN)"}), 2);
  }
  const std::vector<double> kValues = {0, 1, -0.5, -0.5, 0.25, -0.25};
  testing::ScriptedExportDialogs dialogs_;
  qvtest::TempFolder folder_;
};

TEST_F(DataExportTest, TracesAreSavedAsTextAndCsvTablesInTheChosenFile) {
  ShowTrace();
  dialogs_.paths = {folder_ / "out.txt", folder_ / "out.csv"};
  EXPECT_EQ(SaveAsTextFile(kTextDataOnly), 2);
  EXPECT_EQ(SaveAsCsvFile(), 3);  // the X column and two traces
  ASSERT_EQ(dialogs_.requests.size(), 2u);
  EXPECT_EQ(dialogs_.requests[0].title, "Save As Data File");
  EXPECT_EQ(dialogs_.requests[1].title, "Save As CSV Text Data File");
  EXPECT_EQ(dialogs_.requests[1].defaultExtension, "CSV");
  const std::string text = folder_.Read("out.txt");
  EXPECT_NE(text.find("2.0078125"), std::string::npos) << text;
  const std::string csv = folder_.Read("out.csv");
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "TIME,V(OUT),V(IN)");
  EXPECT_NE(csv.find("\n2.0078125,1,2"), std::string::npos) << csv;
}

// A kB figure of /proc/self/status ("VmRSS", "VmHWM"); -1 when unknown.
long StatusKb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  return -1;
}

// The sanitizers' own bookkeeping of memory swamps what an export takes.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryMeasured = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMemoryMeasured = false;
#else
constexpr bool kMemoryMeasured = true;
#endif
#else
constexpr bool kMemoryMeasured = true;
#endif

// Starts the peak of the resident memory again from what is resident now.
bool ResetMemoryPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.close();
  return static_cast<bool>(clear);
}

// A CSV export of long traces held the values three times over (the store,
// the export's copy and the writer's copy of that). It reads them from the
// store a block at a time as it writes, whether they are held in memory or
// in the scratch file: the file is the same and the memory it takes beside
// them stays small.
TEST_F(DataExportTest, ACsvOfLongTracesHoldsNoCopyOfThem) {
  constexpr int kPoints = 2'000'000;  // 32 MB of values
  for (const bool inMemory : {true, false}) {
    FreeAllTraces();
    ClearDataClass(kSimulationDataClass);
    Data().gScratchMemoryMegabytes = inMemory ? -1 : 0;
    Data().gCurrentAnalysis = kAnalysisTransient;
    {
      std::vector<double> t(kPoints), v(kPoints);
      for (int i = 0; i < kPoints; ++i) {
        t[i] = i * 1e-9;
        v[i] = i % 7 - 3;
      }
      DataVector* time = AddReal("TIME", t);
      AddReal("V(OUT)", v, time);
    }
    ASSERT_EQ(Load({"V(OUT)"}), 1);
    const std::string path = folder_ / (inMemory ? "memory.csv" : "scratch.csv");
    dialogs_.paths = {path};
    const bool measured = kMemoryMeasured && ResetMemoryPeak() && StatusKb("VmHWM") > 0;
    const long before = StatusKb("VmRSS");
    ASSERT_EQ(SaveAsCsvFile(), 2) << boxes_->LastText();
    const long peak = StatusKb("VmHWM");
    if (measured) {
      EXPECT_LT(peak - before, 16 * 1024) << (inMemory ? "in memory" : "in the scratch file");
    }
    std::ifstream csv(path);
    std::string line, last;
    std::getline(csv, line);
    EXPECT_EQ(line, "TIME,V(OUT)");
    long rows = 0;
    while (std::getline(csv, line) && !line.empty()) {
      ++rows;
      last = line;
    }
    EXPECT_EQ(rows, kPoints);
    EXPECT_EQ(last, "0.001999999,-2");  // 1999999 % 7 - 3
  }
}

TEST_F(DataExportTest, ACancelledDialogWritesNothing) {
  ShowTrace();
  EXPECT_EQ(SaveAsCsvFile(), 0);
  EXPECT_EQ(SaveAsWaveFile(), 0);
  EXPECT_TRUE(fs::is_empty(folder_.path()));
}

// The first trace written as a wave file over its own span reads back
// sample for sample, and sox reads the header as written.
TEST_F(DataExportTest, TheFirstTraceIsSavedAsAWaveFile) {
  ShowTrace();
  Session().gViewerConfig.waveFileSampleRate = 128;
  const std::string path = folder_ / "trace.wav";
  dialogs_.paths = {path};
  ASSERT_EQ(SaveAsWaveFile(), 1) << boxes_->LastText();
  EXPECT_EQ(dialogs_.requests[0].title, "Save As Audio Wave File");
  ASSERT_EQ(ReadWaveFile(path).code, 6);
  std::vector<double> back;
  ReadDataVector(FindDataVector("VAUDIO", kListingDataClass, -1, -1, -1, 0), &back);
  EXPECT_EQ(back, kValues);
  if (const std::string missing = qvtest::MissingDecoders({"soxi"}); !missing.empty()) GTEST_SKIP() << missing;
  EXPECT_EQ(qvtest::RunDecoder("soxi", {"-s", path}, folder_ / "soxi.txt"), "6\n");
  EXPECT_EQ(qvtest::RunDecoder("soxi", {"-r", path}, folder_ / "soxi.txt"), "128\n");
}

}  // namespace
}  // namespace qv::viewer
