// The runs of a multiple simulation: the run list beside the first data
// file, the runs stepped through one by one (their data cleared or kept
// beside the others) and all loaded at once.
#include "viewer/shell/run_navigation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/viewer/data/viewer_store_fixture.h"
#include "viewer/data/data_store.h"
#include "viewer/data/run_list.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"
#include "viewer/shell/data_file_opening.h"
#include "viewer/shell/viewer_commands.h"
#include "viewer/shell/viewer_startup.h"

namespace qv::viewer {
namespace {

class RunNavigationTest : public qvtest::ViewerStoreTest {
 protected:
  // An engine listing whose autoplot shows V(OUT), and its raw file with
  // V(OUT) level at the value.
  std::string WriteRun(const std::string& base, double level) {
    std::ofstream raw(TempPath(base + ".raw"));
    raw << "Title: run\nDate: today\nPlotname: Transient Analysis\nFlags: real\nNo. Variables: 2\n"
           "No. Points: 3\nVariables:\n\t0\ttime\ttime\n\t1\tv(out)\tvoltage\nValues:\n";
    for (int i = 0; i < 3; ++i) raw << " " << i << "\t" << i * 1e-3 << "\n\t" << level << "\n";
    const std::string path = TempPath(base + ".out");
    std::ofstream(path) << "XSPICE ngspice-39 16-Dec-2026 22:48:41\n\nCircuit: run\n\nInput deck:\nrun\n"
                           "#AUTOPLOT TRAN 1 V(OUT)\n.END\n\nBinary raw data file (.RAW): "
                        << base << ".raw\n\nTOTAL ELAPSED TIME: 0.001 seconds\n";
    return path;
  }
  // The first run and a list of the others beside it (names as written).
  void WriteRuns(int runs) {
    first_ = WriteRun("sweep", 1);
    std::ofstream list(TempPath("sweep.RUNS"));
    for (int i = 2; i <= runs; ++i) {
      const std::string name = "sweep." + std::to_string(i) + ".out";
      WriteRun("sweep." + std::to_string(i), i);
      // The later runs by relative name: they are found beside the list.
      list << (i == 2 ? TempPath(name) : name) << "\n";
    }
  }
  void Open() {
    ASSERT_EQ(OpenDataFile(first_, kKindFromExtension, false), 2);
    ASSERT_EQ(Labels(), (std::vector<std::string>{"V(OUT)"}));
  }
  static std::vector<std::string> Labels() {
    std::vector<std::string> out;
    for (int i = 0; i < Plots().gTraceCount; ++i) out.push_back(Plots().gTraces[i]->label);
    return out;
  }
  // The level of the trace's data.
  static double Level(int trace) {
    std::vector<double> v;
    ReadDataVector(Plots().gTraces[trace]->yVector, &v);
    return v.empty() ? -1 : v.back();
  }

  std::string first_;
};

TEST_F(RunNavigationTest, RunsAreSteppedThroughOneByOne) {
  WriteRuns(3);
  Open();
  EXPECT_EQ(Data().gCurrentRunIndex, 0);
  // Back from the data file itself: nothing before it.
  LoadPreviousRun();
  EXPECT_EQ(boxes().LastText(), "At first multiple/parallel run");

  // Next with the old data cleared: the second run alone, under its label.
  boxes().QueueAnswer(BoxAnswer::Yes);
  LoadNextRun();
  EXPECT_EQ(boxes().LastText(), "Do you want to clear previous runs data?");
  EXPECT_EQ(Data().gCurrentRunIndex, 1);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)#2"}));
  EXPECT_DOUBLE_EQ(Level(0), 2);
  EXPECT_EQ(Data().gRunCount, 2);

  // Next keeping it: the third run joins the plot.
  boxes().QueueAnswer(BoxAnswer::No);
  LoadNextRun();
  EXPECT_EQ(Data().gCurrentRunIndex, 2);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)#2", "V(OUT)#3"}));
  EXPECT_DOUBLE_EQ(Level(1), 3);
  // The names went back to the file on show; the list stays the first file's.
  EXPECT_EQ(Data().gRunListFile, TempPath("sweep.RUNS"));

  // Beyond the last run: the index stays.
  boxes().QueueAnswer(BoxAnswer::No);
  LoadNextRun();
  EXPECT_EQ(boxes().LastText(), "No more multiple/parallel runs available");
  EXPECT_EQ(Data().gCurrentRunIndex, 2);

  // First with cleared data reads the data file again; Last the last run.
  boxes().QueueAnswer(BoxAnswer::Yes);
  LoadFirstRun();
  EXPECT_EQ(Data().gCurrentRunIndex, 0);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)"}));
  EXPECT_DOUBLE_EQ(Level(0), 1);
  LoadFirstRun();
  EXPECT_EQ(boxes().LastText(), "At first multiple/parallel run");
  boxes().QueueAnswer(BoxAnswer::Yes);
  LoadLastRun();
  EXPECT_EQ(Data().gCurrentRunIndex, 2);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)#3"}));
}

TEST_F(RunNavigationTest, AllRunsJoinThePlotsOnShow) {
  WriteRuns(4);
  Open();
  // No: the runs are added to the plot of the first.
  boxes().QueueAnswer(BoxAnswer::No);
  LoadAllRuns();
  EXPECT_EQ(boxes().LastText(), "Do you want to clear plot?");
  EXPECT_EQ(Labels(), (std::vector<std::string>{"V(OUT)", "V(OUT)#2", "V(OUT)#3", "V(OUT)#4"}));
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(Level(i), i + 1) << i;
  EXPECT_EQ(Data().gDataFileName, first_);
  // Loaded runs are not read twice: Yes plots every run afresh.
  const long vectors = Data().gTotalVectorCount;
  boxes().QueueAnswer(BoxAnswer::Yes);
  LoadAllRuns();
  EXPECT_EQ(Data().gTotalVectorCount, vectors);
  EXPECT_EQ(Plots().gTraceCount, 4);
}

TEST_F(RunNavigationTest, RunListLimitsAndMissingList) {
  WriteRun("alone", 1);
  ASSERT_EQ(OpenDataFile(TempPath("alone.out"), kKindFromExtension, false), 2);
  LoadNextRun();
  EXPECT_EQ(boxes().LastText(), "No multiple/parallel runs available");
  EXPECT_EQ(Data().gCurrentRunIndex, 0);

  // 40 lines: 32 runs, and the limit is reported. An empty line ends a list.
  std::ofstream list(TempPath("alone.RUNS"));
  for (int i = 0; i < 40; ++i) list << "run" << i << ".out\r\n";
  list.close();
  EXPECT_EQ(ReadRunList(), kMaxRunListRuns);
  EXPECT_EQ(boxes().LastText(), "Number of multiple/parallel runs exceeds limit of 32");
  EXPECT_EQ(Data().gRunList[32].fileName, TempPath("run31.out"));
  std::ofstream(TempPath("alone.RUNS")) << "a.out\n\nb.out\n";
  EXPECT_EQ(ReadRunList(), 1);
  EXPECT_EQ(Data().gRunList[1].fileName, TempPath("a.out"));
  // A run that cannot be read leaves the index where it was.
  boxes().QueueAnswer(BoxAnswer::No);
  LoadNextRun();
  EXPECT_EQ(Data().gCurrentRunIndex, 0);
  EXPECT_EQ(Data().gDataFileName, TempPath("alone.out"));
}

}  // namespace
}  // namespace qv::viewer
