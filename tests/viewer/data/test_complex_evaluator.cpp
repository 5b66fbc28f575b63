/*
 * Checks arithmetic on complex vectors, the real part vectors derived from them (magnitude, phase,
 * decibels, delay and others) and the import of complex data from text files. Vectors are put into
 * the store as (re, im) pairs over a frequency vector, then evaluated or converted, and the values
 * are read back and compared with results worked out by hand. The tests share the store and an
 * expression context set to AC. The text tests reuse this set-up and add a temporary file.
 */
#include "viewer/data/complex_evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include <unistd.h>

#include "tests/viewer/data/expression_fixture.h"
#include "viewer/data/complex_parts.h"
#include "viewer/data/complex_text_import.h"
#include "viewer/data/data_store.h"
#include "viewer/data/expr_evaluator.h"
#include "viewer/data/variable_names.h"

namespace qv::viewer {
namespace {

class ComplexTest : public testing::StoreTest {
 protected:
  void SetUp() override {
    // The base set-up must run first: it selects the transient context, which the next call
    // replaces with AC. In the other order the expressions would be looked up as transient data.
    StoreTest::SetUp();
    SetExpressionContext(kSimulationDataClass, kAnalysisAc, 0);
    // Three points, so a complex vector over freq_ needs six numbers.
    freq_ = AddReal("FREQUENCY", {10, 100, 1000}, nullptr, kAnalysisAc);
  }
  DataVector* freq_ = nullptr;
};

TEST_F(ComplexTest, ExpressionsOverComplexVectors) {
  AddComplex("V(OUT)", {1, 1, 0, 2, -3, 0}, freq_);
  AddComplex("V(IN)", {1, 0, 2, 0, 1, 0}, freq_);
  struct Case {
    const char* expr;
    std::vector<double> pairs;  // expected (re, im) per point
  };
  const double s2 = std::sqrt(2.0);
  // V(OUT) is 1+j, 2j, -3 and V(IN) is 1, 2, 1. JCMPLX(1) is j, so the first product is (1+j)j =
  // -1+j. V(OUT,IN) is the difference of the two, V(OUT) - V(IN), giving j at the first point. P
  // yields radians here, unlike the VP part vectors, which are in degrees. SQRT takes the
  // principal root, so the square of -3 comes back as 3.
  const Case cases[] = {
      {"V(OUT)/V(IN)", {1, 1, 0, 1, -3, 0}},
      {"V(OUT)*JCMPLX(1)", {-1, 1, -2, 0, 0, -3}},
      {"-V(OUT)+1", {0, -1, 1, -2, 4, 0}},
      {"M(V(OUT))", {s2, 0, 2, 0, 3, 0}},
      {"DB(V(IN))", {0, 0, 20 * std::log10(2.0), 0, 0, 0}},
      {"P(V(OUT))", {std::atan2(1, 1), 0, std::atan2(2, 0), 0, std::atan2(0, -3), 0}},
      {"R(V(OUT))+IMG(V(OUT))", {2, 0, 2, 0, -3, 0}},
      {"SQRT(V(OUT)*V(OUT))", {1, 1, 0, 2, 3, 0}},
      {"SQR(V(IN))", {1, 0, 4, 0, 1, 0}},
      {"LOG(V(IN))", {0, 0, std::log(2.0), 0, 0, 0}},
      {"EXP(V(IN)-V(IN))", {1, 0, 1, 0, 1, 0}},
      {"ABS(V(OUT))", {1, 1, 0, 2, -3, 0}},  // no complex meaning: unchanged
      {"V(OUT,IN)", {0, 1, -2, 2, -4, 0}},
  };
  for (const auto& c : cases) {
    ResetExpressionState();
    DataVector* v = EvaluateExpression(c.expr, nullptr);
    ASSERT_NE(v, nullptr) << c.expr << ": " << boxes_->LastText();
    // Even M, DB and P return a complex vector here, with zero imaginary parts, so the expected
    // lists always hold pairs.
    EXPECT_EQ(v->complexFlag, 1) << c.expr;
    EXPECT_EQ(v->xVector, freq_) << c.expr;
    const std::vector<double> values = Values(v);
    ASSERT_EQ(values.size(), c.pairs.size()) << c.expr;
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.pairs[i], 1e-12) << c.expr << " " << i;
  }
  EXPECT_TRUE(boxes_->Shown().empty()) << boxes_->LastText();
}

TEST_F(ComplexTest, PowerAndRangeFormsAreRefused) {
  AddComplex("V(OUT)", {1, 1, 0, 2, -3, 0}, freq_);
  for (const char* expr : {"V(OUT)^2", "V(OUT):V(OUT)"}) {
    boxes_->Clear();
    EXPECT_EQ(EvaluateExpression(expr, nullptr), nullptr) << expr;
    ASSERT_EQ(boxes_->Shown().size(), 2u) << expr;
    // rfind with position 0 can match at the start alone, which makes this a prefix test. The
    // evaluator's own message comes first and the general one that quotes the failure second.
    EXPECT_EQ(boxes_->Shown()[0].text.rfind("Complex expression invalid state - stack=30", 0), 0u)
        << boxes_->Shown()[0].text;
    EXPECT_EQ(boxes_->LastText().rfind("Error evaluating expression:", 0), 0u);
  }
}

TEST_F(ComplexTest, DecibelsOfZero) {
  DataVector* zero = AddComplex("V(Z)", {0, 0, 0, 0, 0, 0}, freq_);
  DataVector* db = MakeAcPartVectorClass0(zero, "V(Z)", kPartDb);
  ASSERT_NE(db, nullptr);
  EXPECT_STREQ(db->name, "VDB(Z)");
  // The part vector stops at a floor of -2000 dB for zero magnitude, while the DB function inside
  // an expression returns minus infinity, as the last check shows.
  EXPECT_EQ(Values(db), (std::vector<double>{-2000, -2000, -2000}));
  const std::vector<double> inExpr = Values(EvaluateExpression("DB(V(Z))", nullptr));
  ASSERT_EQ(inExpr.size(), 6u);
  EXPECT_EQ(inExpr[0], -std::numeric_limits<double>::infinity());
}

TEST_F(ComplexTest, AcPartNamesResolveThroughTheirComplexVector) {
  AddComplex("V(OUT)", {3, 4, 0, -2, -1, 0}, freq_);
  ASSERT_EQ(FindDataVector("VDB(OUT)", 0, -1, -1, -1, 0), nullptr);
  EXPECT_EQ(CheckExpressionSyntax("VDB(OUT)-VP(OUT)"), 1);
  EXPECT_EQ(FindDataVector("VDB(OUT)", 0, -1, -1, -1, 0), nullptr);  // the check derives nothing
  // Evaluating, unlike checking the syntax, derives VM(OUT) from V(OUT) and leaves it in the
  // store, where the lookup below finds it. The magnitudes 5, 2 and 1 are doubled. The result is
  // real, because the part vector is.
  DataVector* v = EvaluateExpression("VM(OUT)*2", nullptr);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->complexFlag, 0);
  EXPECT_EQ(Values(v), (std::vector<double>{10, 4, 2}));
  DataVector* vm = FindDataVector("VM(OUT)", 0, -1, -1, -1, 0);
  ASSERT_NE(vm, nullptr);
  EXPECT_EQ(vm->quantityKind, 2);
  EXPECT_EQ(vm->xVector, freq_);
  // The last point, -1, has a raw phase of 180 degrees, a step of 270 from -90, so it is unwrapped
  // to -180.
  EXPECT_EQ(Values(EvaluateExpression("VP(OUT)", nullptr)),
            (std::vector<double>{std::atan2(4, 3) * 57.29577951308232, -90, -180}));
}

TEST_F(ComplexTest, PartVectors) {
  // Phase stepping over 180 degrees: raw 170, -175 unwraps to 170, 185.
  const double r = 170 * M_PI / 180, s = -175 * M_PI / 180;
  DataVector* turn = AddComplex("V(T)", {std::cos(r), std::sin(r), std::cos(s), std::sin(s), 1, 0}, freq_);
  const std::vector<double> p = Values(MakeAcPartVectorClass0(turn, "V(T)", kPartPhase));
  ASSERT_EQ(p.size(), 3u);
  EXPECT_NEAR(p[0], 170, 1e-9);
  EXPECT_NEAR(p[1], 185, 1e-9);
  // The third point has a raw phase of 0. Unwrapping carries the full turn added at the second
  // point, so it becomes 360, just 175 above 185. The kPartAngle vector below keeps the raw -175
  // instead.
  EXPECT_NEAR(p[2], 360, 1e-9);
  const std::vector<double> a = Values(MakeAcPartVectorClass0(turn, "V(T)", kPartAngle));
  EXPECT_NEAR(a[1], -175, 1e-9);

  // A pure delay of 1 ms: phase -360 f tau degrees, group delay 1 ms.
  DataVector* f = AddReal("F", {100, 200, 300, 400}, nullptr, kAnalysisAc);
  std::vector<double> pairs;
  for (double hz : {100.0, 200.0, 300.0, 400.0}) {
    // The phase falls 36 degrees per 100 Hz, too little to need unwrapping. The delay is then 36 /
    // 360 / 100 = 1 ms at each point, and GV is its reciprocal, 1000.
    const double ph = -2 * M_PI * hz * 1e-3;
    pairs.push_back(std::cos(ph));
    pairs.push_back(std::sin(ph));
  }
  DataVector* delayed = AddComplex("V(D)", pairs, f);
  DataVector* g = MakeAcPartVectorClass0(delayed, "V(D)", kPartGroupDelay);
  ASSERT_NE(g, nullptr);
  EXPECT_STREQ(g->name, "VG(D)");
  for (double d : Values(g)) EXPECT_NEAR(d, 1e-3, 1e-12);
  for (double d : Values(MakeAcPartVectorClass0(delayed, "V(D)", kPartGv))) EXPECT_NEAR(d, 1e3, 1e-6);
  // No delay at all: GV stands at 1e29.
  DataVector* flat = AddComplex("V(FLAT)", {1, 0, 1, 0, 1, 0}, freq_);
  EXPECT_EQ(Values(MakeAcPartVectorClass0(flat, "V(FLAT)", kPartGv)), (std::vector<double>(3, 1e29)));

  // dBm and dBmV of 1 V: 10 log10(1/0.001) and 10 log10((1/sqrt2)^2/50/0.001).
  DataVector* one = AddComplex("V(ONE)", {1, 0, 1, 0, 1, 0}, freq_);
  EXPECT_NEAR(Values(MakeAcPartVectorClass0(one, "V(ONE)", kPartDbm))[0], 30, 1e-12);
  // The argument of the logarithm is 0.5 / 50 / 0.001 = 10, so the expected value is 10.
  EXPECT_NEAR(Values(MakeAcPartVectorClass0(one, "V(ONE)", kPartDbmv))[0], 10 * std::log10(0.5 / 50 / 0.001), 1e-12);
  // Integrated noise of a flat density 1 over 10..1000 Hz: sqrt(f - 10).
  DataVector* noise =
      MakeComplexPartVector(one, "V(ONE)", kPartIntegratedNoise, kSimulationDataClass, kAnalysisNoise, "INOISE_TOTAL",
                            nullptr);
  ASSERT_NE(noise, nullptr);
  const std::vector<double> n = Values(noise);
  EXPECT_NEAR(n[0], 0, 1e-12);
  EXPECT_NEAR(n[2], std::sqrt(990.0), 1e-9);
  // An unknown part code yields no vector.
  EXPECT_EQ(MakeAcPartVectorClass0(one, "V(ONE)", -1), nullptr);
}

class ComplexTextTest : public ComplexTest {
 protected:
  std::string Write(const std::string& text) {
    // The process id keeps test processes running at the same time from overwriting each other's
    // file. A second Write in a test replaces the first file, and TearDown removes it.
    path_ = (std::filesystem::temp_directory_path() / ("qv_complex_" + std::to_string(::getpid()) + ".txt")).string();
    std::ofstream(path_, std::ios::binary) << text;
    return path_;
  }
  void TearDown() override {
    std::filesystem::remove(path_);
    ComplexTest::TearDown();
  }
  std::string path_;
};

TEST_F(ComplexTextTest, MagnitudeInDecibelsAndPhase) {
  const std::string file = Write("Filter response\r\nFrequency\r\nGain\r\nsubtitle\r\nignored\r\n\r\n"
                                 "FREQ VDB(OUT) VP(OUT)\r\n1K 20 90\r\n2K, 0, 180\r\n\r\n");
  const DataRead read = ImportComplexTextFile(file, true);
  EXPECT_EQ(read.code, 1);
  ASSERT_TRUE(read.texts);
  EXPECT_EQ(read.texts->title, "Filter response");
  EXPECT_EQ(read.texts->xLabel, "Frequency");
  EXPECT_EQ(read.texts->yLabel, "Gain");
  EXPECT_EQ(read.texts->fourthText, "subtitle");
  DataVector* v = FindDataVector("V(OUT)", 0, kAnalysisAc, -1, 1, 0);
  ASSERT_NE(v, nullptr);
  const std::vector<double> pairs = Values(v);
  ASSERT_EQ(pairs.size(), 4u);
  // 20 dB is a magnitude of 10, which at 90 degrees is (0, 10); 0 dB at 180 degrees is (-1, 0).
  // The two columns become one complex vector named V(OUT), and "1K" is read as 1000.
  EXPECT_NEAR(pairs[0], 0, 1e-12);
  EXPECT_NEAR(pairs[1], 10, 1e-12);
  EXPECT_NEAR(pairs[2], -1, 1e-12);
  EXPECT_NEAR(pairs[3], 0, 1e-12);
  ASSERT_NE(v->xVector, nullptr);
  EXPECT_STREQ(v->xVector->name, "FREQ");
  EXPECT_EQ(Values(v->xVector), (std::vector<double>{1000, 2000}));
}

TEST_F(ComplexTextTest, RealImaginaryBlocksAndAnOddColumn) {
  const std::string file = Write("T\n\nF VR(A) VI(A) VM(B) VP(B) LONELY\n1 1 2 3 0 9\n2 4 5 6 90 9\nend\n\n"
                                 "F2 R[C] I[C]\n5 7 8\n");
  // The code 3 matches the vectors V(A), V(B) and C. LONELY has no partner column and adds none,
  // and the line "end" closes the first block so that a second header with its own frequency
  // column can follow.
  EXPECT_EQ(ImportComplexTextFile(file, false).code, 3);
  EXPECT_EQ(Values(FindDataVector("V(A)", 0, kAnalysisAc, -1, 1, 0)), (std::vector<double>{1, 2, 4, 5}));
  const std::vector<double> b = Values(FindDataVector("V(B)", 0, kAnalysisAc, -1, 1, 0));
  ASSERT_EQ(b.size(), 4u);
  // The second row gives V(B) as magnitude 6 at 90 degrees, hence (0, 6).
  EXPECT_NEAR(b[2], 0, 1e-12);
  EXPECT_NEAR(b[3], 6, 1e-12);
  EXPECT_EQ(Values(FindDataVector("C", 0, kAnalysisAc, -1, 1, 0)), (std::vector<double>{7, 8}));
}

TEST_F(ComplexTextTest, NothingToImport) {
  EXPECT_EQ(ImportComplexTextFile(Write("only a header line\n"), false).code, 0);
  EXPECT_EQ(boxes_->LastText().rfind("No complex data found in text file:\n", 0), 0u);
  boxes_->Clear();
  EXPECT_EQ(ImportComplexTextFile("/nonexistent/file.txt", false).code, 0);
  EXPECT_EQ(boxes_->LastText(), "Cannot open complex data text file:\n/nonexistent/file.txt");
}

}  // namespace
}  // namespace qv::viewer
