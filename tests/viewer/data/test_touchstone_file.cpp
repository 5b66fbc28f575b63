/*
 * Checks the reader of Touchstone S-parameter files, from the port count in the file name to the
 * vectors in the data store. A good read returns the number of S-parameters, ports times ports,
 * without counting FREQ; a failed one returns 0 and shows a message. The tests then look the
 * vectors up in the simulation class. There each S-parameter holds real and imaginary parts in
 * turn, whichever number format the file used, and FREQ is in hertz.
 */
#include "viewer/data/touchstone_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/viewer/data/viewer_store_fixture.h"
#include "viewer/data/analysis_kind.h"
#include "viewer/data/data_file_texts.h"
#include "viewer/data/data_store.h"
#include "viewer/data/viewer_data_state.h"

namespace {

using namespace qv::viewer;

std::string TouchstoneFixture(const std::string& name) { return std::string(QV_TEST_DATA_DIR) + "/viewer/touchstone/" + name; }

class TouchstoneTest : public qvtest::ViewerStoreTest {
 protected:
  // Walks the linked list of the class, so the names come in list order and the tests can check
  // that FREQ comes first.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (DataVector* v = Data().gDataClasses[kSimulationDataClass].first; v; v = v->next) names.push_back(v->name);
    return names;
  }
  // An unknown name gives an empty result, so a missing vector fails the caller's comparison
  // instead of being read through a null pointer.
  static std::vector<double> Values(const char* name) {
    std::vector<double> out;
    DataVector* v = FindDataVector(name, kSimulationDataClass, -1, -1, -1, 0);
    if (v) ReadDataVector(v, &out);
    return out;
  }
  // Pairs of a complex vector, compared to 1e-9.
  static void ExpectPairs(const char* name, const std::vector<double>& expected) {
    std::vector<double> got = Values(name);
    // The sizes must agree before the loop, which indexes both vectors. A failed ASSERT leaves
    // only this helper; the calling test goes on.
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-9) << name << " value " << i;
  }
};

TEST_F(TouchstoneTest, PortsAndNamesFollowTheFileOrder) {
  // The port count is the digit in the extension, with letters in either case. Five ports are not
  // supported and give 0.
  EXPECT_EQ(TouchstonePorts("a/b.s1p"), 1);
  EXPECT_EQ(TouchstonePorts("B.S4P"), 4);
  EXPECT_EQ(TouchstonePorts("b.s5p"), 0);
  // Two ports are the exception in the order: S21 comes before S12.
  EXPECT_EQ(TouchstoneParameterNames(2), (std::vector<std::string>{"S11", "S21", "S12", "S22"}));
  // Three ports and more: the matrix row after row, as the file stores it.
  EXPECT_EQ(TouchstoneParameterNames(3),
            (std::vector<std::string>{"S11", "S12", "S13", "S21", "S22", "S23", "S31", "S32", "S33"}));
  EXPECT_EQ(TouchstoneParameterNames(4).at(4), "S21");
}

TEST_F(TouchstoneTest, OnePortRealImaginaryWithCommentsAndASecondOptionLine) {
  const DataRead read = ReadTouchstoneFile(TouchstoneFixture("one_port.s1p"), true);
  EXPECT_EQ(read.code, 1) << BoxTexts();
  EXPECT_EQ(Names(), (std::vector<std::string>{"FREQ", "S11"}));
  // The first option line (Hz, RI) holds; scale suffixes are read.
  EXPECT_EQ(Values("FREQ"), (std::vector<double>{100, 1000, 2500}));
  // Three frequencies make three pairs: 0.5 + 0.25i, then -0.5, then 0.1 - 0.2i.
  ExpectPairs("S11", {0.5, 0.25, -0.5, 0.0, 0.1, -0.2});
  DataVector* s11 = FindDataVector("S11", kSimulationDataClass, -1, -1, -1, 0);
  EXPECT_EQ(s11->complexFlag, 1);
  EXPECT_EQ(s11->analysisKind, kAnalysisAc);
  ASSERT_NE(s11->xVector, nullptr);
  EXPECT_STREQ(s11->xVector->name, "FREQ");
  // Only the S-parameter is complex; the frequencies it points to as its X vector are plain reals,
  // one per pair.
  EXPECT_EQ(s11->xVector->complexFlag, 0);
  ASSERT_TRUE(read.texts);
  EXPECT_EQ(read.texts->title, "Touchstone s-parameter data");
  EXPECT_EQ(read.texts->xLabel, "FREQUENCY");
  EXPECT_EQ(read.texts->yLabel, "Sn");
  EXPECT_EQ(read.texts->fourthText, "");
}

TEST_F(TouchstoneTest, TwoPortMagnitudeAngleInMegahertzStopsAtTheNoiseData) {
  const DataRead read = ReadTouchstoneFile(TouchstoneFixture("two_port_ma.s2p"), false);
  EXPECT_EQ(read.code, 4) << BoxTexts();
  EXPECT_EQ(Names(), (std::vector<std::string>{"FREQ", "S11", "S21", "S12", "S22"}));
  EXPECT_EQ(Values("FREQ"), (std::vector<double>{1e6, 2e6}));
  // The cosine and sine of 45 degrees: a magnitude of 0.4 at that angle has both parts equal to
  // 0.4 * h. In the same way 1.5 at 60 degrees gives 0.75 and 1.5 * sqrt(0.75).
  const double h = std::sqrt(0.5);
  ExpectPairs("S11", {0.5, 0, 0.4 * h, 0.4 * h});
  ExpectPairs("S21", {0, 2.0, 0.75, 1.5 * std::sqrt(0.75)});
  ExpectPairs("S12", {0, -0.01, 0.02 * h, -0.02 * h});
  ExpectPairs("S22", {-0.25, 0, -0.2, 0});
  EXPECT_FALSE(read.texts);  // texts not asked for
}

TEST_F(TouchstoneTest, DecibelFormatWithKeywordLines) {
  EXPECT_EQ(ReadTouchstoneFile(TouchstoneFixture("two_port_db.S2P"), false).code, 4) << BoxTexts();
  EXPECT_EQ(Values("FREQ"), (std::vector<double>{1.5e9}));
  ExpectPairs("S11", {-0.5, 0});
  ExpectPairs("S21", {1, 0});
  // Decibels turn into a magnitude as 10^(dB/20): a level of -20 dB at 90 degrees is 0.1 on the
  // imaginary axis, as here.
  ExpectPairs("S12", {0, 0.1});
  ExpectPairs("S22", {0, -0.5});
}

TEST_F(TouchstoneTest, ThreePortRowsNameTheMatrixRowByRow) {
  EXPECT_EQ(ReadTouchstoneFile(TouchstoneFixture("three_port.s3p"), false).code, 9) << BoxTexts();
  EXPECT_EQ(Names(), (std::vector<std::string>{"FREQ", "S11", "S12", "S13", "S21", "S22", "S23", "S31", "S32", "S33"}));
  EXPECT_EQ(Values("FREQ"), (std::vector<double>{1e4, 2e4}));
  // The digits of a value name its parameter, 0.12 and 0.012 for S12, and the second frequency
  // adds 1 to both parts. A swapped row and column would therefore show as 0.21 in place of 0.12.
  ExpectPairs("S12", {0.12, 0.012, 1.12, 1.012});
  ExpectPairs("S21", {0.21, 0.021, 1.21, 1.021});
  ExpectPairs("S32", {0.32, 0.032, 1.32, 1.032});
}

TEST_F(TouchstoneTest, FourPortMagnitudeAngle) {
  EXPECT_EQ(ReadTouchstoneFile(TouchstoneFixture("four_port.s4p"), false).code, 16) << BoxTexts();
  EXPECT_EQ(Values("FREQ"), (std::vector<double>{1e9}));
  // The magnitudes again spell the parameter, while the angles differ: S14 lies at 0 degrees, S23
  // at 90, S31 at 180 and S44 at -90.
  ExpectPairs("S14", {0.14, 0});
  ExpectPairs("S23", {0, 0.23});
  ExpectPairs("S31", {-0.31, 0});
  ExpectPairs("S44", {0, -0.44});
}

TEST_F(TouchstoneTest, WithoutOptionLineTheFormatDefaultsHold) {
  // Gigahertz and magnitude/angle, as the file format says.
  const std::string path = TempPath("bare.s1p");
  std::FILE* f = std::fopen(path.c_str(), "w");
  // By the defaults 2 means 2 GHz, so 2e9 in the store, and 0.5 at 180 degrees is -0.5. The
  // tolerance of ExpectPairs takes up the rounding of the sine, which is not exactly zero.
  std::fputs("! no option line\n2 0.5 180\n", f);
  std::fclose(f);
  EXPECT_EQ(ReadTouchstoneFile(path, false).code, 1) << BoxTexts();
  EXPECT_EQ(Values("FREQ"), (std::vector<double>{2e9}));
  ExpectPairs("S11", {-0.5, 0});
}

TEST_F(TouchstoneTest, BadFilesAreReported) {
  EXPECT_EQ(ReadTouchstoneFile(TouchstoneFixture("bad_format.s1p"), true).code, 0);
  EXPECT_EQ(boxes().LastText(), "Unknown data format in Touchstone file:\n" + TouchstoneFixture("bad_format.s1p"));
  EXPECT_EQ(ReadTouchstoneFile(TouchstoneFixture("one_port.s5p"), true).code, 0);
  EXPECT_EQ(boxes().LastText(),
            "Not supported s-parameter number of ports for Touchstone file:\n" + TouchstoneFixture("one_port.s5p"));
  EXPECT_EQ(ReadTouchstoneFile(TempPath("missing.s2p"), true).code, 0);
  EXPECT_EQ(boxes().LastText(), "Cannot open Touchstone s-parameter file:\n" + TempPath("missing.s2p"));
  // A 2-port file read as a 1-port has no line of three fields.
  const std::string wrong = TempPath("wrong.s1p");
  std::FILE* f = std::fopen(wrong.c_str(), "w");
  // The data line has nine fields, a frequency and four pairs, where a 1-port line has a frequency
  // and one pair.
  std::fputs("# MHZ S RI R 50\n1 0.5 0 0.1 0 0.1 0 0.5 0\n", f);
  std::fclose(f);
  const DataRead read = ReadTouchstoneFile(wrong, true);
  EXPECT_EQ(read.code, 0);
  EXPECT_EQ(boxes().LastText(), "No s-parameter data found in Touchstone file:\n" + wrong);
  // None of the failed reads in this test may leave a vector behind, not even FREQ.
  EXPECT_EQ(Data().gTotalVectorCount, 0);
  // Texts were asked for here, but a read without data does not hand any back.
  EXPECT_FALSE(read.texts);
}

}  // namespace
