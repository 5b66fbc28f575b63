/*
 * Loads text, asc and csv fixtures through ReadTextDataFile and checks what lands in the listing
 * data class: vector names in order, values, analysis kinds and X vectors. The read returns its
 * code and, on request, the captions, while the vectors go to the shared store, where the
 * fixture's helpers look them up. Failed reads are checked by their message boxes.
 */
#include "viewer/data/text_table_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/viewer/data/viewer_store_fixture.h"
#include "viewer/data/analysis_kind.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/data_file_texts.h"
#include "viewer/data/data_store.h"
#include "viewer/data/viewer_data_state.h"

namespace {

using namespace qv::viewer;

std::string TextTableFixture(const std::string& name) { return std::string(QV_TEST_DATA_DIR) + "/viewer/text/" + name; }

class TextTableTest : public qvtest::ViewerStoreTest {
 protected:
  int Read(const std::string& path) {
    const DataRead read = ReadTextDataFile(path, true);
    // Without texts the captions become empty, so none from an earlier read stay in the fixture.
    const DataFileTexts texts = read.texts.value_or(DataFileTexts());
    title_ = texts.title;
    xLabel_ = texts.xLabel;
    yLabel_ = texts.yLabel;
    fourth_ = texts.fourthText;
    return read.code;
  }
  static DataVector* Find(const char* name, int run = 0) {
    return FindDataVector(name, kListingDataClass, -1, -1, -1, run);
  }
  // A null vector gives an empty list, so a failed lookup shows up as a mismatch of values.
  static std::vector<double> Values(DataVector* v) {
    std::vector<double> out;
    if (v) ReadDataVector(v, &out);
    return out;
  }
  // Follows the list's own links, so comparing the result checks the order of the columns as well
  // as their names.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (DataVector* v = Data().gDataClasses[kListingDataClass].first; v; v = v->next) names.push_back(v->name);
    return names;
  }
  std::string title_, xLabel_, yLabel_, fourth_;
};

TEST_F(TextTableTest, CaptionsThenTwoTables) {
  // The code counts the columns stored, X columns included: three from the first table and two
  // from the second.
  EXPECT_EQ(Read(TextTableFixture("two_tables.txt")), 5) << BoxTexts();
  EXPECT_EQ(title_, "Filter response");
  EXPECT_EQ(xLabel_, "Time (s)");
  EXPECT_EQ(yLabel_, "Volts");
  EXPECT_EQ(fourth_, "Exported from the bench");
  EXPECT_EQ(Names(), (std::vector<std::string>{"TIME", "V(OUT)", "D(Q)", "FREQ", "VM(OUT)"}));
  DataVector* time = Find("TIME");
  EXPECT_EQ(time->analysisKind, kAnalysisTransient);
  EXPECT_EQ(Values(time), (std::vector<double>{0, 1e-3, 2e-3}));
  EXPECT_EQ(Values(Find("V(OUT)")), (std::vector<double>{0, 2.5, 5000}));
  // A digital column holds states.
  EXPECT_EQ(Values(Find("D(Q)")), (std::vector<double>{0.01, 5.01, 6.01}));
  DataVector* freq = Find("FREQ");
  EXPECT_EQ(freq->analysisKind, kAnalysisAc);
  // Each table's values hang on that table's own first column, not on the TIME of the table
  // before.
  EXPECT_EQ(Find("VM(OUT)")->xVector, freq);
  EXPECT_EQ(Values(Find("VM(OUT)")), (std::vector<double>{0.5, 0.25, 0.125}));
  EXPECT_TRUE(boxes().Shown().empty());
}

TEST_F(TextTableTest, FileWithoutCaptionsStartsWithItsTable) {
  EXPECT_EQ(Read(TextTableFixture("no_captions.asc")), 5) << BoxTexts();
  EXPECT_EQ(title_, "");
  EXPECT_EQ(Names(), (std::vector<std::string>{"TIME", "V(A)", "V(B)", "TEMP", "V(C)"}));
  EXPECT_EQ(Values(Find("V(B)")), (std::vector<double>{2, 4}));
  // The X column's name decides the kind: TIME gives a transient, FREQ an AC sweep and TEMP a DC
  // sweep.
  EXPECT_EQ(Find("TEMP")->analysisKind, kAnalysisDcSweep);
  EXPECT_EQ(Values(Find("V(C)")), (std::vector<double>{0.5, 0.7}));
}

TEST_F(TextTableTest, CsvFirstLineIsTheHeader) {
  EXPECT_EQ(Read(TextTableFixture("titled.csv")), 2) << BoxTexts();
  EXPECT_EQ(title_, "");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Amplifier", "Gain"}));
  // The name is stored as "Gain" but found as "GAIN", so lookup ignores case.
  EXPECT_EQ(Values(Find("GAIN")), (std::vector<double>{10, 20, 30}));
}

TEST_F(TextTableTest, NoTableGivesAWarningAndLoadKeepsTexts) {
  EXPECT_EQ(Read(TextTableFixture("empty.txt")), 0);
  EXPECT_EQ(boxes().LastText(), "No data found in text file:\n" + TextTableFixture("empty.txt"));
  EXPECT_EQ(boxes().Shown().back().caption, "Orlenta - Warning");
  EXPECT_EQ(Read(TempPath("none.txt")), 0);
  EXPECT_EQ(boxes().LastText(), "Cannot open text data file " + TempPath("none.txt"));

  // This load fills the store although its texts are not asked for, which makes the next load of
  // the same file run 2.
  EXPECT_FALSE(ReadTextDataFile(TextTableFixture("two_tables.txt"), false).texts);
  const DataRead read = ReadTextDataFile(TextTableFixture("two_tables.txt"), true);
  // Five again, not ten: the code covers this read alone, not everything in the store.
  EXPECT_EQ(read.code, 5);
  ASSERT_TRUE(read.texts);
  EXPECT_EQ(read.texts->title, "Filter response");
  EXPECT_EQ(read.texts->fourthText, "Exported from the bench");
  EXPECT_EQ(Find("TIME", 2)->run, 2);
}

// An empty field gives the same value as X.
TEST_F(TextTableTest, DigitalStates) {
  const char* fields[] = {"0", "1", "F", "R", "Z", "X", ""};
  const double values[] = {0.01, 5.01, 2.01, 3.01, 6.01, 1.01, 1.01};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(DigitalStateValue(fields[i]), values[i]) << fields[i];
}

}  // namespace
