// Trace history files: runs kept beside the data file and drawn again
// beside the current traces; rotation keeps at most HistoryMaxKeep files
// and moves only once the new file is complete; damaged files are refused
// with the number of the step that failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/byte_codec.h"
#include "tests/viewer/plot/format_fixture.h"
#include "viewer/plot/plot_record_images.h"
#include "viewer/plot/trace_history.h"

namespace qv::viewer {
namespace {

using testing::FormatTest;

class ScriptedHistoryUi : public TraceHistoryUi {
 public:
  std::function<bool(HistoryOptionsDialog&)> options = [](HistoryOptionsDialog&) { return true; };
  std::function<bool(HistoryAddDialog&)> add = [](HistoryAddDialog& d) {
    d.AddAll();
    return true;
  };
  bool RunHistoryOptions(HistoryOptionsDialog& d) override { return options(d); }
  bool RunHistoryAdd(HistoryAddDialog& d) override { return add(d); }
};

class HistoryTest : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    previousUi_ = SetTraceHistoryUi(&ui_);
  }
  void TearDown() override {
    SetTraceHistoryUi(previousUi_);
    FormatTest::TearDown();
  }
  // A run of the circuit: its data file, its plots, and Save and Exit's
  // history save.
  int SaveRun(double scale) {
    Reopen(scale);
    folder_.Write("amp.out", "run " + std::to_string(static_cast<int>(scale)));
    ShowArrangedPlots();
    return SaveTraceHistoryFile();
  }
  static int RunOfFile(int n) {
    HistoryHeader h;
    return ReadHistoryHeader(HistoryFilePath(n), &h) ? h.run : -1;
  }
  static std::vector<int> Runs(int files) {
    std::vector<int> runs;
    for (int n = 0; n < files; ++n) runs.push_back(RunOfFile(n));
    return runs;
  }
  static std::vector<double> Values(DataVector* v) {
    std::vector<double> values;
    ReadDataVector(v, &values);
    return values;
  }

  ScriptedHistoryUi ui_;
  TraceHistoryUi* previousUi_ = nullptr;
};

TEST_F(HistoryTest, ThreeRunsAreShownAgainBesideTheCurrentOne) {
  for (double scale : {1.0, 2.0, 3.0}) ASSERT_EQ(SaveRun(scale), 1) << scale;
  EXPECT_EQ(Runs(4), (std::vector<int>{3, 1, 2, -1}));

  ScanHistoryFiles();
  ASSERT_EQ(Session().gHistory.entries.size(), 3u);
  EXPECT_EQ(HistoryListItem(0).rfind("Last: Run#3 ", 0), 0u) << HistoryListItem(0);
  EXPECT_EQ(HistoryListItem(1).rfind("01:  Run#1 ", 0), 0u) << HistoryListItem(1);

  // Run 3's plots are on show; all three files are added to them.
  ASSERT_EQ(AddHistoryTracesCommand(), 9);
  ASSERT_EQ(Plots().gTraceCount, 12);
  const std::vector<std::string> labels = Labels();
  const std::vector<std::string> added(labels.begin() + 3, labels.end());
  EXPECT_EQ(added, (std::vector<std::string>{"V(IN)#3", "Output stage#3", "I(R1)#3", "V(IN)#1", "Output stage#1",
                                             "I(R1)#1", "V(IN)#2", "Output stage#2", "I(R1)#2"}));
  for (int i = 3; i < 12; ++i) {
    const TraceRecord& t = *Plots().gTraces[i];
    EXPECT_EQ(t.yVector->dataClass, kHistoryDataClass);
    EXPECT_EQ(t.colourCode, 15);
    ASSERT_NE(t.xVector, nullptr);
    EXPECT_STREQ(t.xVector->name, "TIME");
    EXPECT_EQ(Values(t.xVector), Values(Plots().gTraces[0]->xVector));
  }
  // Each run's values came back: V(IN) was the run's scale.
  EXPECT_EQ(Values(Plots().gTraces[6]->yVector), std::vector<double>(101, 1.0));
  EXPECT_EQ(Values(Plots().gTraces[9]->yVector), std::vector<double>(101, 2.0));
  EXPECT_EQ(Plots().gTraces[4]->marker, 3);  // the style of the trace it belongs to
}

// Hidden traces, traces that draw nothing and history traces are not
// kept; traces sharing an X vector store it once.
TEST_F(HistoryTest, OnlyDrawnTracesAreSavedAndASharedXIsStoredOnce) {
  AddTransient();
  ShowArrangedPlots();
  ASSERT_EQ(SaveTraceHistoryFile(), 1);
  EXPECT_EQ(ReadTraceHistoryFile(HistoryFilePath(0)), 3);
  EXPECT_EQ(Data().gDataClasses[kHistoryDataClass].vectorCount, 4);  // one TIME, three traces

  ClearDataClass(kHistoryDataClass);
  Plots().gTraces[0]->state = kTraceHidden;
  Plots().gTraces[1]->lineType = 0;
  Plots().gTraces[1]->marker = 0;
  ASSERT_EQ(SaveTraceHistoryFile(), 1);
  EXPECT_EQ(ReadTraceHistoryFile(HistoryFilePath(0)), 1);
  EXPECT_EQ(Data().gDataClasses[kHistoryDataClass].vectorCount, 2);
  EXPECT_STREQ(Data().gDataClasses[kHistoryDataClass].last->name, "I(R1)");

  // The history traces on show are not saved again. Run 2 kept I(R1), run
  // 1 all three; the trace that draws nothing takes none.
  Plots().gTraces[0]->state = kTraceNormal;
  ASSERT_EQ(AddHistoryTracesCommand(), 3);
  const std::vector<std::string> labels = Labels();
  EXPECT_EQ(std::vector<std::string>(labels.begin() + 3, labels.end()),
            (std::vector<std::string>{"I(R1)#2", "V(IN)#1", "I(R1)#1"}));
  for (int i = 3; i < Plots().gTraceCount; ++i) EXPECT_FALSE(IsSavedTrace(i)) << i;
  EXPECT_TRUE(IsSavedTrace(0));
}

TEST_F(HistoryTest, RotationKeepsAtMostHistoryMaxKeepWithTheirOutputCopies) {
  struct Case {
    int keep;
    std::vector<int> runs;  // files 00 upward after five saves, -1 absent
  };
  const Case cases[] = {
      {3, {5, 3, 4, -1}},
      {1, {5, -1}},
      {10, {5, 1, 2, 3, 4, -1}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(folder_.path());
    std::filesystem::create_directories(folder_.path());
    for (int run = 1; run <= 5; ++run) {
      Reopen(run);
      Session().gViewerConfig.historyMaxKeep = c.keep;
      Session().gViewerConfig.keepOutFileHistory = 1;
      folder_.Write("amp.out", "run " + std::to_string(run));
      ShowArrangedPlots();
      ASSERT_EQ(SaveTraceHistoryFile(), 1);
    }
    EXPECT_EQ(Runs(static_cast<int>(c.runs.size())), c.runs) << "keep " << c.keep;
    // Each output copy moved with its history file.
    for (std::size_t n = 0; n < c.runs.size(); ++n) {
      const std::string copy = OutputCopyPath(static_cast<int>(n));
      if (c.runs[n] < 0) {
        EXPECT_FALSE(std::filesystem::exists(copy)) << copy;
      } else {
        EXPECT_EQ(folder_.Read(std::filesystem::path(copy).filename()), "run " + std::to_string(c.runs[n])) << copy;
      }
    }
  }
}

// The new file goes under a temporary name first: when it cannot be
// written the older files stay where they were, and the next save still
// takes a new run number.
TEST_F(HistoryTest, AFailedSaveLeavesTheHistoryAsItWas) {
  ASSERT_EQ(SaveRun(1), 1);
  ASSERT_EQ(SaveRun(2), 1);
  std::filesystem::create_directories(HistoryFilePath(0) + ".new");
  EXPECT_EQ(SaveTraceHistoryFile(), 0);
  EXPECT_EQ(LastBox(), "Cannot create trace history data file:\n" + HistoryFilePath(0) + ".new\n\nIs a directory.");
  EXPECT_EQ(Runs(3), (std::vector<int>{2, 1, -1}));

  std::filesystem::remove(HistoryFilePath(0) + ".new");
  ASSERT_EQ(SaveTraceHistoryFile(), 1);
  EXPECT_EQ(Runs(4), (std::vector<int>{3, 1, 2, -1}));

  // An empty trace list writes nothing, and so moves nothing.
  ClearTraceList();
  EXPECT_EQ(SaveTraceHistoryFile(), 0);
  EXPECT_EQ(Runs(4), (std::vector<int>{3, 1, 2, -1}));
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
    EXPECT_EQ(entry.path().extension().string().find(".new"), std::string::npos) << entry.path();
}

// Texts of any length the viewer writes read back: a typed description,
// long run-info names of the vectors.
TEST_F(HistoryTest, LongTextsReadBack) {
  const std::string runInfo = "Temperature sweep step 12 at 85.000 degrees, corner slow-slow";
  SelectRunInfoName(runInfo.c_str(), kSimulationDataClass);
  AddTransient();
  ShowArrangedPlots();
  Session().gHistory.nextDescription = std::string(kHistoryDescriptionChars, 'd');
  ASSERT_EQ(SaveTraceHistoryFile(), 1);
  HistoryHeader h;
  ASSERT_EQ(ReadHistoryHeader(HistoryFilePath(0), &h), 1);
  EXPECT_EQ(h.description, std::string(kHistoryDescriptionChars, 'd'));
  EXPECT_TRUE(Session().gHistory.nextDescription.empty());  // used once
  ASSERT_EQ(ReadTraceHistoryFile(HistoryFilePath(0)), 3) << LastBox();
  EXPECT_EQ(GetVectorRunInfoName(Data().gDataClasses[kHistoryDataClass].last), runInfo);
}

TEST_F(HistoryTest, DamagedFilesAreRefusedWithTheFailingStep) {
  AddTransient();
  ShowArrangedPlots();
  ASSERT_EQ(SaveTraceHistoryFile(), 1);
  const std::vector<std::uint8_t> good = Bytes(HistoryFilePath(0));

  for (std::size_t n = 0; n < good.size(); n += 53) {
    const std::string path =
        WriteBytes("cut.W50", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(n)));
    EXPECT_EQ(ReadTraceHistoryFile(path), 0) << n;
    EXPECT_EQ(LastBox().rfind("Error ", 0), 0u) << n << ": " << LastBox();
  }

  // The header fields: version, description, short label, run, files
  // kept, copy flag, then the trace count at 68 + 4 + 4 + 4 * 4 with two
  // empty texts; the first trace record follows it, then TIME's block.
  auto patched = [&](std::size_t offset, std::int32_t value) {
    std::vector<std::uint8_t> bytes = good;
    ByteWriter w;
    w.I32(value);
    std::copy(w.bytes().begin(), w.bytes().end(), bytes.begin() + static_cast<long>(offset));
    return bytes;
  };
  HistoryHeader h;
  ASSERT_EQ(ReadHistoryHeader(HistoryFilePath(0), &h), 1);
  const std::size_t texts = 68 + 4 + h.description.size() + 1 + 4 + h.shortLabel.size() + 1;
  const std::size_t count = texts + 12;
  const std::size_t xBlock = count + 4 + kTraceImageSize;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string box;
  };
  const Case cases[] = {
      {"version 701", patched(64, 701), "Saved trace history data format version 701 is not compatible"},
      {"huge trace count", patched(count, 0x40000000), "Error 20 reading data from history file:\n"},
      {"negative trace count", patched(count, -1), "Error 20 reading data from history file:\n"},
      {"huge point count", patched(xBlock + 92, 0x20000000), "Error 22 reading data from history file:\n"},
      {"negative point count", patched(xBlock + 92, -5), "Error 22 reading data from history file:\n"},
      {"analysis kind", patched(xBlock + 76, 4000), "Error 22 reading data from history file:\n"},
      {"description length", patched(68, 0x7ffffff0), "Error 10 reading data from history file:\n"},
  };
  for (const Case& c : cases) {
    boxes_->Clear();
    const std::string path = WriteBytes("bad.W51", c.bytes);
    EXPECT_EQ(ReadTraceHistoryFile(path), 0) << c.name;
    bool shown = false;
    for (const BoxRequest& b : boxes_->Shown()) shown = shown || b.text.rfind(c.box, 0) == 0;
    EXPECT_TRUE(shown) << c.name << ": " << LastBox();
  }
  // A version refused is an error of step 1.
  boxes_->Clear();
  EXPECT_EQ(ReadTraceHistoryFile(WriteBytes("old.W52", patched(64, 701))), 0);
  EXPECT_EQ(LastBox(), "Error 1 reading data from history file:\n" + (folder_ / "old.W52"));
}

TEST_F(HistoryTest, OptionsDialogSetsTheTextsOfTheNextSave) {
  ASSERT_EQ(SaveRun(1), 1);
  ui_.options = [](HistoryOptionsDialog& d) {
    EXPECT_EQ(d.Title(), "Save Traces History Options");
    EXPECT_EQ(d.tracesId, "#2");
    EXPECT_EQ(d.ListItems().size(), 1u);
    d.description = "after the fix";
    d.tracesId = "fixed and then some more";
    d.keepOut = true;
    return true;
  };
  ASSERT_EQ(SaveHistoryCommand(), 1);
  HistoryHeader h;
  ASSERT_EQ(ReadHistoryHeader(HistoryFilePath(0), &h), 1);
  EXPECT_EQ(h.description, "after the fix");
  EXPECT_EQ(h.shortLabel, "fixed and then ");
  EXPECT_EQ(h.run, 2);
  EXPECT_EQ(Session().gViewerConfig.keepOutFileHistory, 1);

  // Cancelled: nothing saved, nothing kept for later.
  ui_.options = [](HistoryOptionsDialog& d) {
    d.description = "never";
    return false;
  };
  EXPECT_EQ(SaveHistoryCommand(), 0);
  EXPECT_TRUE(Session().gHistory.nextDescription.empty());
  EXPECT_EQ(RunOfFile(0), 2);
}

TEST_F(HistoryTest, AddDialogEditsStayInTheListAndClearAsksFirst) {
  for (double scale : {1.0, 2.0}) ASSERT_EQ(SaveRun(scale), 1);
  ui_.add = [](HistoryAddDialog& d) {
    EXPECT_TRUE(d.EditsEnabled());
    EXPECT_TRUE(d.AddAllEnabled());
    EXPECT_EQ(d.tracesId, "#2");
    d.tracesId = "-new";
    d.SelectionChanged({0, 1});
    EXPECT_FALSE(d.EditsEnabled());
    EXPECT_EQ(d.description, "*");
    d.SelectionChanged({1});
    EXPECT_EQ(d.tracesId, "#1");
    d.AddSelection();
    return true;
  };
  ASSERT_EQ(AddHistoryTracesCommand(), 3);
  EXPECT_EQ(Labels().back(), "I(R1)#1");
  EXPECT_EQ(Session().gHistory.entries[0].shortLabel, "-new");
  HistoryHeader h;
  ASSERT_EQ(ReadHistoryHeader(HistoryFilePath(0), &h), 1);
  EXPECT_EQ(h.shortLabel, "#2");  // the file keeps its own

  ui_.add = [this](HistoryAddDialog& d) {
    boxes_->QueueAnswer(BoxAnswer::No);
    EXPECT_FALSE(d.Clear());
    EXPECT_TRUE(d.Clear());
    EXPECT_FALSE(d.AddSelectionEnabled());
    return false;
  };
  EXPECT_EQ(AddHistoryTracesCommand(), 0);
  EXPECT_EQ(LastBox(), "Are you sure you want to clear all the old traces?");
  EXPECT_EQ(RunOfFile(0), -1);
  EXPECT_EQ(RunOfFile(1), -1);
}

}  // namespace
}  // namespace qv::viewer
