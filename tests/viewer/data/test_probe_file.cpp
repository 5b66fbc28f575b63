/*
 * Writes small probe data files from in-memory blocks, reads them into the data store and checks
 * the vectors found there by name and analysis kind. A read registers vectors; in the cases
 * checked here, values other than the X values come from the file when ReadDataVector first asks
 * for them, so the file must outlive the read. Vectors of one data class share a name space across
 * files, so tests that read several files either clear class 0 in between or look for a later run
 * under a suffixed name. Failures are checked through a zero result and the text collected by
 * BoxTexts.
 */
#include "viewer/data/probe_file.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/viewer/data/probe_fixture_writer.h"
#include "tests/viewer/data/viewer_store_fixture.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/data_store.h"
#include "viewer/data/viewer_data_state.h"

namespace {

using namespace qv::viewer;
using qvtest::ProbeBlock;
using qvtest::ProbeRow;
using qvtest::ProbeVersion;

// A transient block (two voltages and a current) and an AC block.
std::vector<ProbeBlock> TransientAndAc(const std::string& runLabel = "Run A") {
  ProbeBlock tran;
  tran.name = runLabel;
  tran.kind = kAnalysisTransient;
  tran.analog1 = 2;
  tran.analog2 = 1;
  tran.names = {"TIME", "V(1)", "V(2)", "I(R1)"};
  for (int i = 0; i < 5; ++i) {
    double t = i * 1e-3;
    // Row i is at i ms, with V(1) = 1 + i, V(2) = 2.5i and I(R1) = -0.25i. These three are exact
    // in a 4-byte float too, so the same expected values hold for both value sizes.
    tran.rows.push_back({'X', t, {1.0 + i, 2.5 * i, -0.25 * i}, {}});
  }
  ProbeBlock ac;
  ac.name = runLabel;
  ac.kind = kAnalysisAc;
  // One complex variable counts once here, but each row below carries two numbers for it, the real
  // part and then the imaginary part. Row 1 is 10 Hz with 0.5 and -0.5.
  ac.analog1 = 1;
  ac.names = {"FREQUENCY", "V(OUT)"};
  for (int i = 0; i < 4; ++i) ac.rows.push_back({'X', std::pow(10.0, i), {1.0 / (1 + i), -0.5 * i}, {}});
  return {tran, ac};
}

class ProbeFileTest : public qvtest::ViewerStoreTest {
 protected:
  // Reading through this helper also loads the vector, so a check that it is still unloaded has to
  // come first. A missing name is recorded as a failure and gives an empty result; the fatal
  // ASSERT macros cannot be used in a function that returns a value.
  std::vector<double> Values(const char* name, int kind) {
    DataVector* v = FindDataVector(name, 0, kind, -1, -1, 0);
    EXPECT_NE(v, nullptr) << name;
    std::vector<double> out;
    if (v) ReadDataVector(v, &out);
    return out;
  }
  std::string Write(const std::string& file, ProbeVersion version, int valueSize,
                    const std::vector<ProbeBlock>& blocks) {
    std::string path = TempPath(file);
    qvtest::WriteProbeFile(path, version, valueSize, blocks);
    NameDataFile(path);
    return path;
  }
};

TEST_F(ProbeFileTest, AllLayoutsGiveXVectorsAndLazyVectors) {
  struct Case {
    ProbeVersion version;
    int valueSize;
    const char* file;
  } cases[] = {{ProbeVersion::Current, 8, "cur8.sav"},
               {ProbeVersion::Current, 4, "cur4.sav"},
               {ProbeVersion::V200, 4, "v200.sav"},
               {ProbeVersion::V100, 4, "v100.sav"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Without this, the vectors of the previous layout would still hold the plain names, and the
    // lookups below could check the wrong file.
    ClearDataClass(0);
    std::string path = Write(c.file, c.version, c.valueSize, TransientAndAc());
    EXPECT_EQ(ReadProbeDataFile(path).code, 2) << BoxTexts();
    DataVector* time = FindDataVector("TIME", 0, kAnalysisTransient, -1, -1, 0);
    ASSERT_NE(time, nullptr);
    EXPECT_TRUE(time->Loaded());
    DataVector* v2 = FindDataVector("V(2)", 0, kAnalysisTransient, -1, -1, 0);
    ASSERT_NE(v2, nullptr);
    // Must stay ahead of the Values call for V(2), which loads it; the same flag is then expected
    // to have turned true.
    EXPECT_FALSE(v2->Loaded());
    EXPECT_EQ(v2->xVector, time);
    EXPECT_EQ(v2->points, 5);
    EXPECT_EQ(v2->quantityKind, 1);
    EXPECT_EQ(Values("V(2)", kAnalysisTransient), (std::vector<double>{0, 2.5, 5, 7.5, 10}));
    EXPECT_TRUE(v2->Loaded());
    EXPECT_EQ(Values("I(R1)", kAnalysisTransient), (std::vector<double>{0, -0.25, -0.5, -0.75, -1}));
    // Time is the one quantity here that a 4-byte float cannot hold exactly: 4e-3f widened to
    // double differs from 4e-3, so the expected value goes through float as well.
    EXPECT_EQ(Values("TIME", kAnalysisTransient)[4], c.valueSize == 8 ? 4e-3 : static_cast<double>(4e-3f));
    DataVector* out = FindDataVector("V(OUT)", 0, kAnalysisAc, -1, -1, 0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->complexFlag, 1);
    EXPECT_EQ(out->xVector->complexFlag, 0);
    std::vector<double> pairs = Values("V(OUT)", kAnalysisAc);
    // Four points give eight doubles. Point 1 sits at indexes 2 and 3: 1 / (1 + 1) = 0.5 and -0.5
    // * 1 = -0.5.
    ASSERT_EQ(pairs.size(), 8u);
    EXPECT_EQ(pairs[2], 0.5);
    EXPECT_EQ(pairs[3], -0.5);
    // Version 1.00 files give no run name, so a null pointer is the right answer for them.
    if (c.version != ProbeVersion::V100) EXPECT_STREQ(GetVectorRunInfoName(v2), "Run A");
    else EXPECT_EQ(GetVectorRunInfoName(v2), nullptr);
  }
}

TEST_F(ProbeFileTest, DigitalRowsGetAnXVectorOfTheirOwn) {
  ProbeBlock b;
  b.kind = kAnalysisTransient;
  b.analog1 = 1;
  b.names = {"TIME", "V(IN)", "D(Q)", "D(QB)"};
  // Analog and digital rows are interleaved in time, so neither kind can borrow the other's time
  // points: V(IN) has two values and the digital signals have three.
  b.rows = {{'X', 0, {0.5}, {}}, {'D', 0.5e-9, {}, {0, 1}}, {'X', 1e-9, {0.7}, {}},
            {'D', 1.5e-9, {}, {1, 0}}, {'D', 2e-9, {}, {2, 3}}};
  std::string path = Write("digital.sav", ProbeVersion::Current, 8, {b});
  // The result is not a count of blocks: this single block gives 2, while the single block of the
  // noise test gives 1.
  EXPECT_EQ(ReadProbeDataFile(path).code, 2);
  DataVector* q = FindDataVector("D(Q)", 0, -1, -1, -1, 0);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->quantityKind, 9);
  ASSERT_NE(q->xVector, nullptr);
  EXPECT_EQ(q->xVector->points, 3);
  std::vector<double> x;
  ReadDataVector(q->xVector, &x);
  EXPECT_EQ(x, (std::vector<double>{0.5e-9, 1.5e-9, 2e-9}));
  // Digital states come back with 0.001 added: the states 1, 0, 3 of D(QB) read as 1.001, 0.001,
  // 3.001.
  EXPECT_EQ(Values("D(QB)", kAnalysisTransient), (std::vector<double>{1.001, 0.001, 3.001}));
  EXPECT_EQ(Values("V(IN)", kAnalysisTransient), (std::vector<double>{0.5, 0.7}));
}

TEST_F(ProbeFileTest, NoiseOutputsBecomeNoiseVectors) {
  ProbeBlock ac;
  ac.name = "N";
  ac.kind = kAnalysisAc;
  ac.analog1 = 2;
  ac.names = {"FREQUENCY", "V(OUT)", "V(ONOISE)"};
  // The noise pair is a 3-4-5 triangle, so its magnitude is a round 5e-9 * (i + 1). For i = 1, the
  // parts 6e-9 and 8e-9 give the 10e-9 expected of ONOISE below.
  for (int i = 0; i < 3; ++i) ac.rows.push_back({'X', 10.0 * (i + 1), {1, 0, 3e-9 * (i + 1), 4e-9 * (i + 1)}, {}});
  std::string path = Write("noise.sav", ProbeVersion::Current, 8, {ac});
  EXPECT_EQ(ReadProbeDataFile(path).code, 1);
  for (const char* name : {"ONOISE", "VM(ONOISE)", "VTNOISE"}) {
    DataVector* v = FindDataVector(name, 0, kAnalysisNoise, -1, -1, 0);
    ASSERT_NE(v, nullptr) << name << "\n" << BoxTexts();
    EXPECT_EQ(v->analysisKind, kAnalysisNoise);
    EXPECT_EQ(v->complexFlag, 0);
    ASSERT_NE(v->xVector, nullptr);
    EXPECT_EQ(v->xVector->analysisKind, kAnalysisNoise);
  }
  std::vector<double> onoise = Values("ONOISE", kAnalysisNoise);
  ASSERT_EQ(onoise.size(), 3u);
  EXPECT_NEAR(onoise[1], 10e-9, 1e-20);

  // Version 2.00 registers the noise output again as a complex NOISE vector.
  ClearDataClass(0);
  path = Write("noise2.sav", ProbeVersion::V200, 4, {ac});
  EXPECT_EQ(ReadProbeDataFile(path).code, 1);
  DataVector* again = FindDataVector("V(ONOISE)", 0, kAnalysisNoise, -1, -1, 0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->analysisKind, kAnalysisNoise);
  EXPECT_EQ(again->complexFlag, 1);
  std::vector<double> pairs = Values("V(ONOISE)", kAnalysisNoise);
  ASSERT_EQ(pairs.size(), 6u);
  // Index 5 is the imaginary part of the third point, 4e-9 * 3. The file holds 4-byte values,
  // hence the comparison as float.
  EXPECT_FLOAT_EQ(static_cast<float>(pairs[5]), 12e-9f);
}

TEST_F(ProbeFileTest, BlankBlockNameTakesTheCurrentRunLabel) {
  Data().gCurrentRunLabel = "#3";
  std::string path = Write("blank.sav", ProbeVersion::Current, 8, TransientAndAc(""));
  EXPECT_EQ(ReadProbeDataFile(path).code, 2);
  EXPECT_STREQ(GetVectorRunInfoName(FindDataVector("V(1)", 0, kAnalysisTransient, -1, -1, 0)), "#3");
}

TEST_F(ProbeFileTest, VectorsOfAnEarlierFileStillLoadFromIt) {
  std::string first = Write("first.sav", ProbeVersion::Current, 8, TransientAndAc());
  ASSERT_EQ(ReadProbeDataFile(first).code, 2);
  DataVector* v1 = FindDataVector("V(1)", 0, kAnalysisTransient, -1, -1, 0);
  std::vector<ProbeBlock> other = TransientAndAc("Run B");
  // Marks V(1) of the second file with a constant 100, so that a load from the wrong file shows at
  // once: the first file starts at 1.
  for (ProbeRow& r : other[0].rows) r.values[0] = 100;
  std::string second = Write("second.sav", ProbeVersion::V200, 4, other);
  ASSERT_EQ(ReadProbeDataFile(second).code, 2);
  EXPECT_EQ(Data().gProbeSourceCount, 2);
  std::vector<double> values;
  // The first load of v1 happens only now, after a file of another version and value size was
  // read. It has to go back to the first file and use that file's layout.
  ASSERT_EQ(ReadDataVector(v1, &values), 5);
  EXPECT_EQ(values[0], 1.0);
  // Class 0 was not cleared, so the second file's V(1) is run 2 and is found under the suffix @2.
  DataVector* run2 = FindDataVector("V(1)@2", 0, kAnalysisTransient, -1, -1, 0);
  ASSERT_NE(run2, nullptr);
  ASSERT_EQ(ReadDataVector(run2, &values), 5);
  EXPECT_EQ(values[0], 100.0);
  EXPECT_EQ(Data().gCurrentProbeSource, 2);
}

TEST_F(ProbeFileTest, DamagedFilesReportWhereTheyFailed) {
  std::vector<std::uint8_t> bytes = qvtest::BuildProbeFile(ProbeVersion::Current, 8, TransientAndAc());
  // Cut inside the first block's names: nothing is added.
  bytes.resize(312 + 8 + 32 + 16 + 100);
  std::string path = TempPath("cut.sav");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  NameDataFile(path);
  EXPECT_EQ(ReadProbeDataFile(path).code, 0);
  EXPECT_NE(BoxTexts().find("Error code: 5 - reading binary data file:\n" + path), std::string::npos) << BoxTexts();

  // The last argument, 32, makes the writer produce a name length that the reader refuses with a
  // message of its own.
  qvtest::WriteProbeFile(TempPath("badlen.sav"), ProbeVersion::Current, 8, TransientAndAc(), 32);
  EXPECT_EQ(ReadProbeDataFile(TempPath("badlen.sav")).code, 0);
  EXPECT_NE(BoxTexts().find("Error: invalid variable name length spec found.\nReading simulation output data"),
            std::string::npos);
  EXPECT_EQ(ReadProbeDataFile(TempPath("missing.sav")).code, 0);

  // A vector whose file went away stays unloaded and says so.
  std::string gone = Write("gone.sav", ProbeVersion::Current, 8, TransientAndAc());
  ASSERT_EQ(ReadProbeDataFile(gone).code, 2);
  std::remove(gone.c_str());
  DataVector* v = FindDataVector("V(1)", 0, kAnalysisTransient, -1, -1, 0);
  // Room for the five real points of V(1); a complex vector would need two doubles for each point.
  double buffer[5];
  EXPECT_EQ(ReadDataVector(v, buffer), 0);
  EXPECT_FALSE(v->Loaded());
  EXPECT_NE(BoxTexts().find("Reading V(1) data vector"), std::string::npos);
}

// Variable counts that wrap past the int range once added are refused before
// any name or row is read: no read past the names, no endless seek backwards.
TEST_F(ProbeFileTest, CountsWhoseSumTheFileCannotHoldAreRefused) {
  for (const char* file : {"counts_wrap_negative.sav", "counts_wrap_small.sav"}) {
    SCOPED_TRACE(file);
    ClearDataClass(0);
    std::string path = std::string(QV_TEST_DATA_DIR) + "/viewer/probe/" + file;
    NameDataFile(path);
    EXPECT_EQ(ReadProbeDataFile(path).code, 0);
    EXPECT_NE(BoxTexts().find("Error code: 5 - reading binary data file:\n" + path), std::string::npos) << BoxTexts();
    // The refusal must leave nothing behind, not even the X vector.
    EXPECT_EQ(FindDataVector("TIME", 0, kAnalysisTransient, -1, -1, 0), nullptr);
  }
}

}  // namespace
