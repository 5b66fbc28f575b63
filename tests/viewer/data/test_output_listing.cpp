/*
 * Feeds simulator listings to the viewer's reader and checks what ends up in its shared store. A
 * listing comes from a fixture or is written line by line into the test's folder, then goes
 * through ReadSpiceListing, which works out the simulator, or in one test straight to
 * ReadXspiceListing. Header texts, counts and result codes land in gListingInfo, printed tables in
 * the listing class, and curves from a raw or probe file in the simulation class. Tests that load
 * such a file name the data file before they read. A listing without data normally ends in a
 * question about browsing it, so an answer is often queued first.
 */
#include "viewer/data/output_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/text_lines.h"
#include "tests/viewer/data/probe_fixture_writer.h"
#include "tests/viewer/data/viewer_store_fixture.h"
#include "viewer/data/analysis_kind.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/data_read_actions.h"
#include "viewer/data/data_store.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/run_list.h"
#include "viewer/data/user_parameters.h"
#include "viewer/data/viewer_data_state.h"

namespace {

using namespace qv::viewer;
namespace fs = std::filesystem;

std::string ListingFixture(const std::string& name) { return std::string(QV_TEST_DATA_DIR) + "/viewer/listing/" + name; }

// The helpers take a null vector as well as a real one where a lookup may fail. The test framework
// builds a new object for each test, so the list of browsed paths starts out empty.
class ListingTest : public qvtest::ViewerStoreTest {
 protected:
  // The directives go into the store; a request to browse is only noted.
  struct Actions : StoreReadActions {
    // Only the path is recorded, so a test can see that browsing was asked for without a window
    // being opened.
    void BrowseListing(const std::string& path) override { browsed.push_back(path); }
    std::vector<std::string> browsed;
  };
  // Writes a listing of these lines into the test folder.
  std::string Write(const std::string& name, const std::vector<std::string>& lines) {
    const std::string path = TempPath(name);
    // Opening for writing empties an existing file, so a loop can use one name again for each of
    // its cases. Every line gets a newline, the last one too, and a "\f" in a line reaches the
    // file as a real page break.
    std::FILE* f = std::fopen(path.c_str(), "w");
    for (const std::string& l : lines) std::fprintf(f, "%s\n", l.c_str());
    std::fclose(f);
    return path;
  }
  // The defaults leave the analysis kind and the run open. Where a name occurs in several tables,
  // such as VM(OUT), the caller has to pass the kind to get the one it means.
  static DataVector* Find(const char* name, int dataClass, int kind = -1, int run = 0) {
    return FindDataVector(name, dataClass, kind, -1, -1, run);
  }
  // A null vector gives an empty list, which then fails the comparison. Complex vectors come out
  // as real and imaginary parts in turn, so they hold two numbers for each point.
  static std::vector<double> Values(DataVector* v) {
    std::vector<double> out;
    if (v) ReadDataVector(v, &out);
    return out;
  }
  // Walks the class's linked list in stored order and keeps repeated names, so a comparison also
  // catches a vector that is out of place or there twice.
  static std::vector<std::string> Names(int dataClass) {
    std::vector<std::string> names;
    for (DataVector* v = Data().gDataClasses[dataClass].first; v; v = v->next) names.push_back(v->name);
    return names;
  }

  Actions actions_;
};

TEST_F(ListingTest, SuiteEngineListingTextsCountsAndCommands) {
  // Naming the data file first sets gDataFileName, which the runs table must show as its only
  // entry at the end of this test.
  NameDataFile(ListingFixture("suite_engine.out"));
  EXPECT_EQ(ReadSpiceListing(ListingFixture("suite_engine.out"), actions_).code, 1) << BoxTexts();
  const ListingInfo& info = Data().gListingInfo;
  // The kind is 1 for the suite's own engine. Further down, 2 stands for XSPICE and ngspice
  // listings and 3 for HSPICE.
  EXPECT_EQ(info.engineKind, 1);
  EXPECT_EQ(info.dateText, "16-DEC-26");
  EXPECT_EQ(info.versionText, "SPICE 8.78c");
  EXPECT_EQ(info.timeText, "22:48:41");
  EXPECT_EQ(info.title, "RC LOW-PASS TEST BENCH");
  // The #SUBTITLE column request replaced the comment subtitle.
  EXPECT_EQ(info.subtitle, "Bench for stage");
  // The warning inside the /* */ block is not counted.
  EXPECT_EQ(info.warningCount, 2);
  EXPECT_EQ(info.errorCount, 1);
  EXPECT_EQ(info.temperatureCount, 1);
  EXPECT_EQ(info.temperatureLabel, "Temp=85");
  EXPECT_TRUE(info.acLinear);
  EXPECT_EQ(info.dcNested, 2);
  EXPECT_TRUE(Data().gListingMonteCarlo);
  EXPECT_TRUE(info.fraDecade);
  EXPECT_EQ(info.revision, "Rev B");
  EXPECT_EQ(info.jobTime, "TOTAL JOB TIME            0.05 secs.");
  // This agrees with the Fourier table of the same listing, whose magnitudes are 1, 0.01 and
  // 0.005: sqrt(0.01² + 0.005²) / 1 = 0.01118, or 1.118 %.
  EXPECT_EQ(info.harmonicDistortion, "THD=1.118034E+00%");
  EXPECT_TRUE(info.fourierTables);
  EXPECT_TRUE(info.fraTables);
  EXPECT_FALSE(info.untypedTables);
  // This counts the vectors made from printed tables, X vectors included: 5 + 3 + 3 + 3 + 3 = 17,
  // the names the next test lists. No separate data file was loaded, so the other result stays 0.
  EXPECT_EQ(info.listingTableResult, 17);
  EXPECT_EQ(info.dataResult, 0);
  double value = 0;
  EXPECT_EQ(FindUserParameter("RL", &value), 1);
  EXPECT_EQ(value, 1000);
  EXPECT_EQ(FindUserParameter("CL", &value), 1);
  EXPECT_DOUBLE_EQ(value, 1e-11);
  EXPECT_EQ(FindUserParameter("GAIN", &value), 1);
  // A return of 0 means that no such parameter was defined.
  EXPECT_EQ(FindUserParameter("SKIPPED", &value), 0);
  // A listing that loaded makes the runs table hold it alone.
  EXPECT_EQ(Data().gCurrentRunIndex, 0);
  EXPECT_EQ(Data().gRunList[0].fileName, Data().gDataFileName);
}

TEST_F(ListingTest, SuiteEngineTables) {
  ASSERT_EQ(ReadSpiceListing(ListingFixture("suite_engine.out"), actions_).code, 1) << BoxTexts();
  // Each table brings its own X vector, which is why FREQ appears four times. The order is that of
  // the tables in the listing, so the AC magnitude and phase come before the Fourier ones of the
  // same names.
  EXPECT_EQ(Names(kListingDataClass),
            (std::vector<std::string>{"TIME", "V(OUT)", "D(Q1)", "V(IN)", "IR5", "FREQ", "VM(OUT)", "VP(OUT)", "FREQ",
                                      "INOISE", "ONOISE", "FREQ", "VM(OUT)", "VP(OUT)", "FREQ", "GAINDB_FRA",
                                      "PHASE_FRA"}));
  // The .PRINT table printed in two parts shares one TIME vector.
  DataVector* time = Find("TIME", kListingDataClass);
  EXPECT_EQ(Values(time), (std::vector<double>{0, 1e-4, 2e-4, 3e-4, 4e-4, 5e-4}));
  // The pointers are compared, not the values: both parts of the table must hang on the very same
  // TIME vector, not on a second one with equal contents.
  EXPECT_EQ(Find("V(IN)", kListingDataClass)->xVector, time);
  EXPECT_EQ(Find("IR5", kListingDataClass)->xVector, time);
  EXPECT_EQ(Values(Find("D(Q1)", kListingDataClass)), (std::vector<double>{0.01, 5.01, 2.01, 3.01, 6.01, 1.01}));
  EXPECT_EQ(Values(Find("V(OUT)", kListingDataClass, kAnalysisTransient)),
            (std::vector<double>{0, 9.516e-2, 1.813e-1, 2.592e-1, 3.297e-1, 3.935e-1}));

  // Two vectors are called VM(OUT) here, and the analysis kind picks the AC one.
  DataVector* vm = Find("VM(OUT)", kListingDataClass, kAnalysisAc);
  ASSERT_NE(vm, nullptr);
  EXPECT_EQ(vm->analysisKind, kAnalysisAc);
  // The run label printed in the listing stays with the vectors of its table. The FRA gain further
  // down has none and gives a null pointer.
  EXPECT_STREQ(GetVectorRunInfoName(vm), "STEP RL=1K");
  EXPECT_EQ(Find("INOISE", kListingDataClass)->analysisKind, kAnalysisNoise);

  DataVector* fourier = Find("VM(OUT)", kListingDataClass, kAnalysisFourier);
  ASSERT_NE(fourier, nullptr);
  EXPECT_EQ(fourier->analysisKind, kAnalysisFourier);
  // The quantity kind follows from the column: 2 for the magnitude, 5 for a phase, and 6 for the
  // gain in dB below.
  EXPECT_EQ(fourier->quantityKind, 2);
  EXPECT_EQ(Values(fourier), (std::vector<double>{1, 1e-2, 5e-3}));
  EXPECT_EQ(Values(fourier->xVector), (std::vector<double>{1e3, 2e3, 3e3}));
  DataVector* phase = Find("VP(OUT)", kListingDataClass, kAnalysisFourier);
  EXPECT_EQ(phase->quantityKind, 5);
  EXPECT_EQ(Values(phase), (std::vector<double>{-18, -36, -54}));

  DataVector* gain = Find("GAINDB_FRA", kListingDataClass);
  // The FRA table is filed under the Fourier kind, so kind alone does not tell the two apart; the
  // names do.
  EXPECT_EQ(gain->analysisKind, kAnalysisFourier);
  EXPECT_EQ(gain->quantityKind, 6);
  EXPECT_EQ(GetVectorRunInfoName(gain), nullptr);
  EXPECT_EQ(Values(gain), (std::vector<double>{-0.01, -0.1, -3.01}));
  EXPECT_EQ(Values(gain->xVector), (std::vector<double>{1, 10, 100}));
  EXPECT_EQ(Find("PHASE_FRA", kListingDataClass)->quantityKind, 5);
}

TEST_F(ListingTest, SmallSuiteListingRules) {
  struct Case {
    std::vector<std::string> body;
    int temperatureCount;
    std::string label;
    int dcNested;
    std::string subtitle;
  } cases[] = {
      {{".TEMP 27"}, 1, "", 0, ""},
      {{".TEMP 0 27 85"}, 3, "", 0, ""},
      {{".DC V1 0 5 1 V2 0 5 1"}, 0, "", 1, ""},
      {{".DC V1 0 5 1"}, 0, "", 0, ""},
      {{"", "", "", "****", "* the comment subtitle", "* not this one"}, 0, "", 0, " the comment subtitle"},
      {{"", "", "", "", "", "", "", "* too late for a subtitle"}, 0, "", 0, ""},
  };
  for (const Case& c : cases) {
    // The date banner makes the reader take this for a listing of the suite's engine, and the
    // title is the third line. The case's own lines start at index 3, so lines[3] names the case
    // when a check fails.
    std::vector<std::string> lines = {"16-DEC-26 ** SPICE 8.78c ** 22:48:41", "", " TITLE"};
    lines.insert(lines.end(), c.body.begin(), c.body.end());
    std::string path = Write("small.out", lines);
    // None of these listings holds data, so each read asks whether to browse. One answer is queued
    // for each pass, and the result is 0.
    boxes().QueueAnswer(qv::BoxAnswer::No);
    EXPECT_EQ(ReadSpiceListing(path, actions_).code, 0);
    EXPECT_EQ(Data().gListingInfo.temperatureCount, c.temperatureCount) << lines[3];
    EXPECT_EQ(Data().gListingInfo.temperatureLabel, c.label) << lines[3];
    EXPECT_EQ(Data().gListingInfo.dcNested, c.dcNested) << lines[3];
    EXPECT_EQ(Data().gListingInfo.subtitle, c.subtitle) << lines.back();
  }
}

TEST_F(ListingTest, EngineDetection) {
  // Text without any simulator's mark is refused with a plain message, and a file that cannot be
  // opened with another. Both give 0 and neither offers to browse.
  EXPECT_EQ(ReadSpiceListing(Write("none.out", {"", "no simulator wrote this", "at all"}), actions_).code, 0);
  EXPECT_EQ(boxes().LastText(), "Unknown SPICE output file type");
  boxes().Clear();
  EXPECT_EQ(ReadSpiceListing(TempPath("missing.out"), actions_).code, 0);
  EXPECT_EQ(boxes().LastText(), "Cannot open file " + TempPath("missing.out"));

  // An HSPICE listing is recognised (CRLF lines) but holds no data: the user
  // is asked whether to browse it.
  boxes().Clear();
  boxes().QueueAnswer(qv::BoxAnswer::No);
  EXPECT_EQ(ReadSpiceListing(ListingFixture("hspice_run.lis"), actions_).code, 0);
  EXPECT_EQ(Data().gListingInfo.engineKind, 3);
  EXPECT_EQ(boxes().LastText(), "No data found in this file\n\nDo you want to browse .OUT file?");
  // The message must be a question with Yes and No buttons, since the answer decides whether the
  // listing is handed to the browse action.
  EXPECT_EQ(boxes().Shown().back().buttons, qv::BoxButtons::YesNo);
  EXPECT_TRUE(actions_.browsed.empty());

  // The spaces, quotes and semicolon in the name must reach the browse action unchanged. Browsing
  // does not turn the read into a success, so the code is still 0.
  const std::string odd = Write("it's \"odd\"; name.out", {"** XSPICE 3f5 **", "nothing else"});
  boxes().QueueAnswer(qv::BoxAnswer::Yes);
  EXPECT_EQ(ReadSpiceListing(odd, actions_).code, 0);
  EXPECT_EQ(Data().gListingInfo.engineKind, 2);
  EXPECT_EQ(Data().gListingInfo.bannerLine, "** XSPICE 3f5 **");
  // The caller's actions browse the listing.
  EXPECT_EQ(actions_.browsed, (std::vector<std::string>{odd}));
}

TEST_F(ListingTest, EngineListingLoadsItsRawFileInAnyLetterCase) {
  fs::copy_file(std::string(QV_TEST_DATA_DIR) + "/engine/rc_lowpass.OUT", TempPath("rc_lowpass.OUT"));
  // The extension is changed to lower case while the listing keeps upper case. In the test's own
  // folder no other raw file lies beside it, so the data can only come from this one.
  fs::copy_file(std::string(QV_TEST_DATA_DIR) + "/engine/rc_lowpass.RAW", TempPath("rc_lowpass.raw"));
  NameDataFile(TempPath("rc_lowpass.OUT"));
  EXPECT_EQ(ReadSpiceListing(TempPath("rc_lowpass.OUT"), actions_).code, 1) << BoxTexts();
  const ListingInfo& info = Data().gListingInfo;
  EXPECT_EQ(info.engineKind, 2);
  EXPECT_EQ(info.versionText, "XSPICE ngspice-39");
  EXPECT_EQ(info.dateText, "16-Dec-2026");
  EXPECT_EQ(info.timeText, "22:48:41");
  EXPECT_EQ(info.title, "RC Low-pass Filter");
  EXPECT_EQ(info.warningCount, 1);
  EXPECT_EQ(info.errorCount, 0);
  EXPECT_EQ(info.revision, "Rev: 3");
  EXPECT_EQ(info.jobTime, "TOTAL ELAPSED TIME: 0.022 seconds");
  // For a raw file the result is the number of vectors loaded, TIME included, as the six names
  // below show.
  EXPECT_EQ(info.dataResult, 6);
  EXPECT_EQ(Names(kSimulationDataClass),
            (std::vector<std::string>{"TIME", "V(IN)", "V(OUT)", "I(V1)", "I(R1)", "I(C1)"}));
  DataVector* out = Find("V(OUT)", kSimulationDataClass);
  // The raw file's vectors carry their own X, so the times are reached through xVector and match
  // the values point for point.
  std::vector<double> v = Values(out);
  std::vector<double> t = Values(out->xVector);
  ASSERT_EQ(v.size(), 122u);
  EXPECT_NEAR(t.back(), 5e-3, 1e-12);
  // The RC step response: 1 - exp(-t / 1 ms).
  EXPECT_NEAR(v.back(), 1 - std::exp(-5.0), 2e-3);
  EXPECT_TRUE(boxes().Shown().empty()) << BoxTexts();
}

// A run series of the engine adapter: three transient plots in the raw
// file become runs 1 to 3 of each vector, and the .PRINT and .FOUR tables of
// each run carry its label (only .FOUR and .PRINT in the deck say that the
// listing has tables).
TEST_F(ListingTest, EngineRunSeriesGivesARunPerPlotAndTablesPerRunLabel) {
  // The raw file is found by its name beside the listing, so both files have to be copied under
  // the same name.
  for (const char* ext : {".OUT", ".RAW"}) {
    fs::copy_file(std::string(QV_TEST_DATA_DIR) + "/engine/rc_series" + ext, TempPath(std::string("rc_series") + ext));
  }
  NameDataFile(TempPath("rc_series.OUT"));
  ASSERT_EQ(ReadSpiceListing(TempPath("rc_series.OUT"), actions_).code, 1) << BoxTexts();
  // The highest run number is kept for each analysis kind, so this looks at the transient runs
  // alone.
  EXPECT_EQ(Data().gDataClasses[kSimulationDataClass].highestRun[kAnalysisTransient], 3);
  // With 1 uF these give time constants of 1, 2 and 4 ms. At the end of the run, t = 2 ms, the
  // output should be near 0.865, 0.632 and 0.393, so mixed-up runs would show at once.
  const double resistors[] = {1e3, 2e3, 4e3};
  for (int run = 1; run <= 3; ++run) {
    // Names the run in every failure message below, since the checks are the same for all three.
    SCOPED_TRACE(run);
    DataVector* out = Find("V(OUT)", kSimulationDataClass, kAnalysisTransient, run);
    ASSERT_NE(out, nullptr);
    const std::vector<double> v = Values(out), t = Values(out->xVector);
    ASSERT_FALSE(v.empty());
    EXPECT_NEAR(t.back(), 2e-3, 1e-12);
    EXPECT_NEAR(v.back(), 1 - std::exp(-2e-3 / (resistors[run - 1] * 1e-6)), 2e-3);
    // The .PRINT table of the run: every 0.5 ms, under its run label.
    DataVector* printed = Find("V(OUT)", kListingDataClass, kAnalysisTransient, run);
    ASSERT_NE(printed, nullptr);
    EXPECT_EQ(Values(printed->xVector), (std::vector<double>{0, 0.5e-3, 1e-3, 1.5e-3, 2e-3}));
    // The table's last row and the raw file's last point are both at 2 ms, so the two sources must
    // agree there. This also ties the table to the right run.
    EXPECT_NEAR(Values(printed).back(), v.back(), 1e-6);
    const char* label = GetVectorRunInfoName(printed);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::string(label), "STEP R1=" + std::to_string(static_cast<int>(resistors[run - 1])));
    // The .FOUR table's magnitudes and phases over the harmonics.
    DataVector* magnitude = Find("VM(OUT)", kListingDataClass, kAnalysisFourier, run);
    ASSERT_NE(magnitude, nullptr);
    // Nine harmonics are printed, and the first entry is the fundamental at 500 Hz.
    EXPECT_EQ(Values(magnitude->xVector).size(), 9u);
    EXPECT_EQ(Values(magnitude->xVector).front(), 500);
    // The label is checked for null before a string is made from it, because a null pointer cannot
    // be turned into one.
    ASSERT_NE(GetVectorRunInfoName(magnitude), nullptr);
    // The tables of one run share its label whatever their kind, so Fourier and .PRINT data can be
    // matched up.
    EXPECT_EQ(std::string(GetVectorRunInfoName(magnitude)), std::string(label));
  }
  EXPECT_TRUE(Data().gListingInfo.fourierTables);
  EXPECT_TRUE(boxes().Shown().empty()) << BoxTexts();
}

// Each run's label reaches its tables also where a .PRINT table is the last
// of its run and the next run's label follows it.
TEST_F(ListingTest, EngineRunSeriesWithPrintTablesOnlyKeepsEachRunsLabel) {
  // The listing is cut down from the stored one instead of being kept as a second fixture. Its raw
  // file is copied as it stands, because the curves do not change.
  std::vector<std::string> lines, kept;
  ASSERT_TRUE(qv::ReadTextLines(std::string(QV_TEST_DATA_DIR) + "/engine/rc_series.OUT", lines));
  bool fourier = false;
  // The Fourier sections go, with the empty line that opens each.
  for (const std::string& line : lines) {
    // A section runs from its heading to its THD line. The flag goes up before the line is judged
    // and comes down after it, so both the heading and the THD line are dropped.
    if (line.rfind(" ****     FOURIER HARMONIC ANALYSIS", 0) == 0) {
      fourier = true;
      // The empty line before the heading has already been kept, so it is taken back out. Left in,
      // it would stand between a table and the next run's label, and the case this test is about
      // would not arise.
      if (!kept.empty() && kept.back().empty()) kept.pop_back();
    }
    if (!fourier) kept.push_back(line);
    if (line.rfind(" THD =", 0) == 0) fourier = false;
  }
  const std::string path = Write("rc_series.OUT", kept);
  fs::copy_file(std::string(QV_TEST_DATA_DIR) + "/engine/rc_series.RAW", TempPath("rc_series.RAW"));
  NameDataFile(path);
  ASSERT_EQ(ReadSpiceListing(path, actions_).code, 1) << BoxTexts();
  for (int run = 1; run <= 3; ++run) {
    DataVector* printed = Find("V(OUT)", kListingDataClass, kAnalysisTransient, run);
    ASSERT_NE(printed, nullptr) << run;
    const char* label = GetVectorRunInfoName(printed);
    ASSERT_NE(label, nullptr) << run;
    // The shift doubles the value for each run: 1000, 2000 and 4000.
    EXPECT_EQ(std::string(label), "STEP R1=" + std::to_string(1000 << (run - 1)));
  }
}

// A deck with .FOUR (or .FRA) and no .PRINT still has its tables read.
TEST_F(ListingTest, EngineListingWithFourierTablesAndNoPrintStatement) {
  std::vector<std::string> lines;
  ASSERT_TRUE(qv::ReadTextLines(std::string(QV_TEST_DATA_DIR) + "/engine/rc_series.OUT", lines));
  // Only the statement in the deck goes, and only where it makes up the whole line. The printed
  // tables stay in the listing, so what is tested is whether the .FOUR statement alone makes the
  // reader look for tables.
  lines.erase(std::remove(lines.begin(), lines.end(), std::string(".PRINT TRAN V(OUT)")), lines.end());
  const std::string path = Write("rc_series.OUT", lines);
  fs::copy_file(std::string(QV_TEST_DATA_DIR) + "/engine/rc_series.RAW", TempPath("rc_series.RAW"));
  NameDataFile(path);
  ASSERT_EQ(ReadSpiceListing(path, actions_).code, 1) << BoxTexts();
  // Finding run 3 shows that the reader went on to the last run's table and did not stop after the
  // first.
  EXPECT_NE(Find("VM(OUT)", kListingDataClass, kAnalysisFourier, 3), nullptr);
  EXPECT_TRUE(Data().gListingInfo.fourierTables);
}

TEST_F(ListingTest, XspiceListingWithPrintTables) {
  EXPECT_EQ(ReadSpiceListing(ListingFixture("xspice_print.out"), actions_).code, 1) << BoxTexts();
  const ListingInfo& info = Data().gListingInfo;
  EXPECT_EQ(info.versionText, "SPICE3 3f5");
  EXPECT_EQ(info.dateText, "Dec 16 2026");
  EXPECT_EQ(info.timeText, "22:48:41");
  EXPECT_EQ(info.title, "two stage amplifier");
  EXPECT_EQ(info.subtitle, "amplifier");
  EXPECT_EQ(info.warningCount, 2);
  EXPECT_EQ(info.errorCount, 2);
  EXPECT_TRUE(info.acLinear);
  // As with the suite's engine, X vectors are counted: three transient and two AC vectors make 5.
  EXPECT_EQ(info.listingTableResult, 5);
  EXPECT_EQ(Names(kListingDataClass), (std::vector<std::string>{"TIME", "V(OUT)", "I(VIN)", "FREQUENCY", "V(OUT)"}));
  // The table continues over its page break.
  DataVector* out = Find("V(OUT)", kListingDataClass, kAnalysisTransient);
  // Four rows in one vector, with no repeated or missing point, show that the page break did not
  // split the table.
  EXPECT_EQ(Values(out), (std::vector<double>{0, 0.1, 0.2, 0.3}));
  EXPECT_EQ(Values(out->xVector), (std::vector<double>{0, 1e-6, 2e-6, 3e-6}));
  EXPECT_EQ(Values(Find("I(VIN)", kListingDataClass)), (std::vector<double>{-1e-3, -2e-3, -3e-3, -4e-3}));
  DataVector* ac = Find("V(OUT)", kListingDataClass, kAnalysisAc);
  ASSERT_NE(ac, nullptr);
  EXPECT_EQ(ac->analysisKind, kAnalysisAc);
  // The AC column is printed as real and imaginary parts, so the three frequencies give six
  // numbers, such as 0.9 and -0.01 for the first.
  EXPECT_EQ(ac->complexFlag, 1);
  EXPECT_EQ(Values(ac), (std::vector<double>{0.9, -0.01, 0.8, -0.2, 0.7, -0.3}));
  EXPECT_EQ(Values(ac->xVector), (std::vector<double>{1, 10, 100}));
}

// ngspice prints each complex column of an AC table as a table of its own
// after a page break, and a long transient table over several pages with
// its heading repeated (a real run, pages of 12 lines).
TEST_F(ListingTest, XspiceTablesAfterPageBreaksAreTablesOfTheirOwnAndAcValuesStayComplex) {
  EXPECT_EQ(ReadSpiceListing(ListingFixture("xspice_ngspice_pages.out"), actions_).code, 1) << BoxTexts();
  // The two AC tables print the same frequencies, yet FREQUENCY is listed once: the second table
  // takes over the X vector of the first.
  EXPECT_EQ(Names(kListingDataClass),
            (std::vector<std::string>{"FREQUENCY", "V(1)", "V(2)", "TIME", "V(1)", "V(2)"}));
  DataVector* v1 = Find("V(1)", kListingDataClass, kAnalysisAc);
  DataVector* v2 = Find("V(2)", kListingDataClass, kAnalysisAc);
  ASSERT_NE(v1, nullptr);
  ASSERT_NE(v2, nullptr);
  // Sharing is checked by pointer, since two separate vectors with equal frequencies would also
  // pass a comparison of values.
  EXPECT_EQ(v2->xVector, v1->xVector);
  const std::vector<double> f = Values(v1->xVector);
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ(v1->complexFlag, 1);
  EXPECT_EQ(v2->complexFlag, 1);
  // The input is a source of 1 + 0j at every frequency, so real parts of 1 alternate with
  // imaginary parts of 0.
  EXPECT_EQ(Values(v1), (std::vector<double>{1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
  // The RC low-pass: 1 / (1 + j 2 pi f RC).
  const std::vector<double> out = Values(v2);
  ASSERT_EQ(out.size(), 10u);
  // With RC = 1 ms and w = 2 pi f RC the real part is 1 / (1 + w²) and the imaginary part -w / (1
  // + w²). Swapped parts or a lost sign would fail here.
  for (std::size_t i = 0; i < f.size(); ++i) {
    const double w = 2 * M_PI * f[i] * 1e-3;
    EXPECT_NEAR(out[2 * i], 1 / (1 + w * w), 1e-5) << f[i] << " Hz";
    EXPECT_NEAR(out[2 * i + 1], -w / (1 + w * w), 1e-5) << f[i] << " Hz";
  }
  DataVector* tran = Find("V(1)", kListingDataClass, kAnalysisTransient);
  ASSERT_NE(tran, nullptr);
  const std::vector<double> t = Values(tran->xVector), v = Values(tran);
  // All 63 points must be there in one vector. A repeated heading taken for a new table would cut
  // it short.
  ASSERT_EQ(t.size(), 63u);
  EXPECT_EQ(t.back(), 1.2e-3);
  // The input is a 1 kHz sine, so each row can be checked by itself. A row lost or doubled at a
  // page break would shift the values against their times.
  for (std::size_t i = 0; i < t.size(); ++i) EXPECT_NEAR(v[i], std::sin(2 * M_PI * 1e3 * t[i]), 1e-5) << t[i];
}

// A listing ngspice wrote itself (ngspice -b -o) has no banner; its
// "Circuit:" line shows it is SPICE3's kind: its .PRINT table is read, with
// its page break; one without tables or raw file says what it lacks.
TEST_F(ListingTest, NgspiceOwnListingLoadsItsTablesOrSaysWhyNot) {
  NameDataFile(ListingFixture("ngspice_batch.lis"));
  ASSERT_EQ(ReadSpiceListing(ListingFixture("ngspice_batch.lis"), actions_).code, 1) << BoxTexts();
  EXPECT_EQ(BoxTexts(), "");
  // The kind is 2, the same as for a listing with an XSPICE banner, so the same table reader
  // serves both.
  EXPECT_EQ(Data().gListingInfo.engineKind, 2);
  EXPECT_EQ(Data().gListingInfo.title, "rc low pass");
  EXPECT_EQ(Names(kListingDataClass), (std::vector<std::string>{"TIME", "V(OUT)", "V(IN)"}));
  DataVector* out = Find("V(OUT)", kListingDataClass, kAnalysisTransient);
  ASSERT_NE(out, nullptr);
  const std::vector<double> t = Values(out->xVector), v = Values(out);
  // The table runs over a page break, and the count together with the exact last time shows that
  // no row was lost there.
  ASSERT_EQ(t.size(), 71u);
  EXPECT_EQ(t.back(), 2e-3);
  // The RC low-pass charging towards 1 V with tau = 1 ms after its 1 us edge.
  for (std::size_t i = 12; i < t.size(); ++i) EXPECT_NEAR(v[i], 1 - std::exp(-(t[i] - 0.5e-6) / 1e-3), 2e-3) << t[i];

  // The listing has the circuit line and the usual closing lines but no table, and no raw file is
  // written beside it. The reader therefore knows the simulator and still has nothing to load.
  const std::string bare = Write("bare.lis", {"", "Note: No compatibility mode selected!", "", "", "Circuit: rc",
                                              "", "Doing analysis at TEMP = 27.000000 and TNOM = 27.000000", "",
                                              "Total elapsed time (seconds) = 0.052"});
  boxes().Clear();
  // The result is 0, and the message has to say which two sources were looked for, so that the
  // user knows how to get data.
  EXPECT_EQ(ReadSpiceListing(bare, actions_).code, 0);
  EXPECT_EQ(BoxTexts(),
            "No data found in this file: it holds no .PRINT table, and no raw file of the same name lies beside it "
            "(ngspice -r NAME.raw writes one).\n\nDo you want to browse .OUT file?\n");
}

// Tables printed one after the other: a new heading after a page break
// starts a table, and so does a point index that starts again at 0; a
// heading of another analysis ends the table even without an empty line.
TEST_F(ListingTest, XspiceTablesEndWhereTheNextOneStarts) {
  // The page break and new heading end v(1) after two rows. The index going back to 0 splits the
  // next rows into two tables, 3, 4 and 5, 6, both called V(2). The AC heading then follows the
  // last row directly and must not be read as part of it.
  const std::string path = Write(
      "NEXT.OUT",
      {"XSPICE ngspice-39 17-Dec-2026 23:16:50", "", "Circuit: next tables", "", "Input deck:", "next tables", ".END",
       "", "    Transient Analysis  Thu Dec 17 23:16:50  2026", "----------", "Index   time   v(1)", "----------",
       "0\t0\t1", "1\t1\t2", "\f", "    Transient Analysis  Thu Dec 17 23:16:50  2026", "----------",
       "Index   time   v(2)", "----------", "0\t0\t3", "1\t1\t4", "0\t0\t5", "1\t1\t6",
       "    AC Analysis  Thu Dec 17 23:16:50  2026", "----------", "Index   frequency   v(3)", "----------",
       "0\t10\t7,\t8", "", "TOTAL ELAPSED TIME: 0.021 seconds"});
  EXPECT_EQ(ReadSpiceListing(path, actions_).code, 1) << BoxTexts();
  // TIME appears once although three transient tables were read, since all of them have the same
  // times 0 and 1. V(2) appears twice, once for each table the index restart made.
  EXPECT_EQ(Names(kListingDataClass),
            (std::vector<std::string>{"TIME", "V(1)", "V(2)", "V(2)", "FREQUENCY", "V(3)"}));
  EXPECT_EQ(Values(Find("V(1)", kListingDataClass)), (std::vector<double>{1, 2}));
  // The search returns the first of the two vectors named V(2).
  EXPECT_EQ(Values(Find("V(2)", kListingDataClass)), (std::vector<double>{3, 4}));
  // The comma joins the two numbers to one complex value, 7 + 8j, so a single row gives two
  // numbers.
  EXPECT_EQ(Values(Find("V(3)", kListingDataClass, kAnalysisAc)), (std::vector<double>{7, 8}));
}

TEST_F(ListingTest, XspiceEntryReadsProbeDataNamedInTheListing) {
  // The block describes a small probe file with one transient run of two points: TIME 0 and 1 ms,
  // V(1) 1 and 2. TIME stands first in the names, while its values come from the X of each row.
  qvtest::ProbeBlock block;
  block.name = "";
  block.kind = kAnalysisTransient;
  block.analog1 = 1;
  block.names = {"TIME", "V(1)"};
  block.rows = {{'X', 0, {1}, {}}, {'X', 1e-3, {2}, {}}};
  // The file goes into the same folder as the listing, which names it without a path, so the
  // reader has to look for it beside the listing.
  qvtest::WriteProbeFile(TempPath("probe.sav"), qvtest::ProbeVersion::Current, 8, {block});
  const std::string path =
      Write("PROBE.OUT", {"XSPICE 3f5", "Input deck:", "probe run", ".TRAN 1M 1M", "",
                          "Data written to .PROBE binary file probe.sav", "TOTAL ELAPSED TIME: 0.1 seconds"});
  NameDataFile(path);
  EXPECT_EQ(ReadXspiceListing(path, actions_).code, 1) << BoxTexts();
  EXPECT_EQ(Data().gListingInfo.dataResult, 1);
  // The values come from the probe file, as the listing itself prints none.
  EXPECT_EQ(Values(Find("V(1)", kSimulationDataClass)), (std::vector<double>{1, 2}));
  EXPECT_TRUE(boxes().Shown().empty()) << BoxTexts();

  // Without an input deck the circuit line gives the title.
  boxes().QueueAnswer(qv::BoxAnswer::No);
  ReadSpiceListing(Write("circuit.out", {"XSPICE 3f5 16-Dec-2026 10:00:00", "Circuit:  my circuit", "",
                                         "TOTAL ELAPSED TIME: 1 seconds", "Circuit: not read"}),
                   actions_);
  // Reading stops at the elapsed time line: the circuit line after it must not replace the title
  // already found.
  EXPECT_EQ(Data().gListingInfo.title, "my circuit");
  EXPECT_EQ(Data().gListingInfo.jobTime, "TOTAL ELAPSED TIME: 1 seconds");

  boxes().Clear();
  // Called directly, this reader does not insist on a banner. It fills in "SPICE3" for the missing
  // one and reports the lack of data as a plain message, and the code is 1. ReadSpiceListing
  // refuses such a text as an unknown type with 0.
  EXPECT_EQ(ReadXspiceListing(Write("empty.out", {"nothing at all"}), actions_).code, 1);
  EXPECT_EQ(Data().gListingInfo.bannerLine, "SPICE3");
  EXPECT_EQ(boxes().LastText(), "No data found in this file");
}

}  // namespace
