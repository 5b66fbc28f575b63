/*
 * Reads CSDF fixtures and small files written on the spot, then looks in the data store for the
 * vectors they should have produced. The return code, the stored vectors and the recorded message
 * boxes are checked together, since a damaged file can still deliver data while reporting errors.
 * The fixture class supplies the store, the temporary paths and the boxes.
 */
#include "viewer/data/csdf_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/viewer/data/viewer_store_fixture.h"
#include "viewer/data/analysis_kind.h"
#include "viewer/data/data_store.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/viewer_data_state.h"

namespace {

using namespace qv::viewer;

std::string CsdfFixture(const std::string& name) { return std::string(QV_TEST_DATA_DIR) + "/viewer/csdf/" + name; }

class CsdfTest : public qvtest::ViewerStoreTest {
 protected:
  // Run 0 also finds a vector: Find("TIME") below returns the one that run 1 uses as its x axis.
  static DataVector* Find(const char* name, int run = 0) {
    return FindDataVector(name, kSimulationDataClass, -1, -1, -1, run);
  }
  static std::vector<double> Values(DataVector* v) {
    std::vector<double> out;
    // A missing vector yields an empty list, so a comparison with expected values fails instead of
    // dereferencing null.
    if (v) ReadDataVector(v, &out);
    return out;
  }
};

TEST_F(CsdfTest, BlocksBecomeRunsAndTheFirstHeaderGivesTheTexts) {
  const DataRead read = ReadCsdfFile(CsdfFixture("rc_alter.tr0"), true);
  EXPECT_EQ(read.code, 6) << BoxTexts();
  DataVector* time = Find("TIME");
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->analysisKind, kAnalysisTransient);
  EXPECT_EQ(Values(time), (std::vector<double>{0, 1e-9, 2e-9}));
  DataVector* out1 = Find("v(out)", 1);
  // The other spelling is deliberate: the lookup ignores case, as the file's own name is v(out).
  DataVector* out2 = Find("V(OUT)", 2);
  ASSERT_NE(out1, nullptr);
  ASSERT_NE(out2, nullptr);
  EXPECT_EQ(out1->xVector, time);
  EXPECT_EQ(out1->complexFlag, 0);
  EXPECT_EQ(out1->quantityKind, 1);
  // Values wrap over lines and may follow the point's count on its tag line.
  EXPECT_EQ(Values(out1), (std::vector<double>{0, 0.5, 0.75}));
  EXPECT_EQ(Values(out2), (std::vector<double>{0, 1}));
  // Each run has its own x vector, which lets run 2 hold two points while run 1 holds three.
  EXPECT_NE(out2->xVector, time);
  EXPECT_EQ(read.header.versionText, "HSPICE");
  EXPECT_EQ(read.header.title, "* rc network");
  EXPECT_EQ(read.header.subtitle, "first alter");
  EXPECT_EQ(read.header.dateText, "12/16/2026");
  EXPECT_EQ(read.header.timeText, "10:20:30");
  EXPECT_EQ(read.header.temperatureLabel, "Temp=85");
  EXPECT_TRUE(boxes().Shown().empty()) << BoxTexts();
}

TEST_F(CsdfTest, ComplexBlockWithSkippedNameField) {
  const DataRead read = ReadCsdfFile(CsdfFixture("ac_complex.csdf"), false);
  // The code matches the three vectors looked up below: HERTZ, v(out) and i(r1).
  EXPECT_EQ(read.code, 3) << BoxTexts();
  DataVector* hertz = Find("HERTZ");
  ASSERT_NE(hertz, nullptr);
  EXPECT_EQ(hertz->complexFlag, 0);
  EXPECT_EQ(hertz->analysisKind, kAnalysisAc);
  EXPECT_EQ(Values(hertz), (std::vector<double>{1, 10}));
  DataVector* out = Find("v(out)");
  DataVector* current = Find("i(r1)");
  ASSERT_NE(out, nullptr);
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(out->complexFlag, 1);
  EXPECT_EQ(out->xVector, hertz);
  // Complex values are stored as real and imaginary pairs, so two points give four numbers, while
  // the real HERTZ axis gives two.
  EXPECT_EQ(Values(out), (std::vector<double>{0.5, 0.25, 0.4, 0.3}));
  EXPECT_EQ(Values(current), (std::vector<double>{1e-3, -2e-3, 2e-3, -4e-3}));
  EXPECT_FALSE(read.header.title);  // texts not asked for
}

TEST_F(CsdfTest, DamagedPointEndsTheFileAndKeepsTheCompletePoints) {
  EXPECT_EQ(ReadCsdfFile(CsdfFixture("damaged.csd"), true).code, 2);
  // The specific message comes first and the general one second; further boxes are allowed.
  ASSERT_GE(boxes().Shown().size(), 2u);
  EXPECT_EQ(boxes().Shown()[0].text, "CSDF file invalid real number field");
  EXPECT_EQ(boxes().Shown()[1].text, "Error: reading CSDF file");
  // Both vectors keep the same two points, so x and y stay equally long after the damage.
  EXPECT_EQ(Values(Find("VIN")), (std::vector<double>{0, 1}));
  EXPECT_EQ(Values(Find("v(a)")), (std::vector<double>{1, 2}));
  EXPECT_EQ(Find("VIN")->analysisKind, kAnalysisDcSweep);
}

TEST_F(CsdfTest, HeaderErrors) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"#H\nNODES='0'\n#N 'a'\n", "CSDF file data block contains no nodes"},
      {"#H\nNODES='1'\n#N 'a' 'b'\n", "CSDF file too many node names"},
      {"#H\nNODES='2'\n#N 'a' 'b'\n#C 0 3 1:1 2:2 3:3\n", "CSDF file number of values and nodes mismatch"},
      {"#H\nNODES='1'\n#N 'a'\n#C 0 1 1:1 2:2\n", "CSDF file too many values"},
  };
  // The last two cases differ in where the count goes wrong: a point announcing 3 values for 2
  // nodes is a mismatch, while one announcing 1 but carrying 2 has too many.
  for (const Case& c : cases) {
    // The exact box count below needs an empty record for each case.
    boxes().Clear();
    const std::string path = TempPath("case.csd");
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(c.text, f);
    // Closing flushes the text to disk before the reader opens the same path.
    std::fclose(f);
    EXPECT_EQ(ReadCsdfFile(path, false).code, 0) << c.text;
    ASSERT_EQ(boxes().Shown().size(), 2u) << c.text << BoxTexts();
    EXPECT_EQ(boxes().Shown()[0].text, c.message);
  }
  boxes().Clear();
  EXPECT_EQ(ReadCsdfFile(TempPath("none.csd"), false).code, 0);
  EXPECT_EQ(boxes().LastText(), "Cannot open CSDF data file:\n" + TempPath("none.csd"));
}

}  // namespace
