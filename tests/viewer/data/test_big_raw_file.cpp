// An 80 MB binary raw file made by ngspice loads whole through the viewer's
// loader (its load time is measured by the benchmark beside a file copy).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "common/program_start.h"
#include "tests/viewer/data/big_raw_fixture.h"
#include "tests/viewer/data/viewer_store_fixture.h"
#include "viewer/data/data_file_loading.h"
#include "viewer/data/data_store.h"
#include "viewer/data/viewer_data_state.h"

namespace {

using namespace qv::viewer;

class BigRawFileTest : public qvtest::ViewerStoreTest {};

TEST_F(BigRawFileTest, EightyMegabytesLoad) {
  if (qv::FindProgram("ngspice").empty()) GTEST_SKIP() << "ngspice is not installed";
  std::string log;
  std::string path = qvtest::MakeBigRawFile(dir(), &log);
  ASSERT_FALSE(path.empty()) << log;
  NameDataFile(path);
  StoreReadActions actions;
  EXPECT_EQ(LoadDataFile(Data().gDataFileName, kKindFromExtension, true, actions).result, 5) << BoxTexts();
  DataVector* time = FindDataVector("TIME", 0, kAnalysisTransient, -1, -1, 0);
  DataVector* in = FindDataVector("V(IN)", 0, kAnalysisTransient, -1, -1, 0);
  ASSERT_TRUE(time && in);
  EXPECT_EQ(time->points, 2000001);
  std::vector<double> t, v;
  ASSERT_EQ(ReadDataVector(time, &t), 2000001);
  ASSERT_EQ(ReadDataVector(in, &v), 2000001);
  EXPECT_NEAR(t.back(), 2e-3, 1e-12);
  // The source is a 1 kHz sine of 1 V.
  for (std::size_t i : {0ul, 250000ul, 999999ul, 1750000ul}) {
    EXPECT_NEAR(v[i], std::sin(2 * std::numbers::pi * 1e3 * t[i]), 1e-3) << i;
  }
}

}  // namespace
