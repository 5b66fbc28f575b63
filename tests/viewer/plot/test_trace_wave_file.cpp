#include "viewer/plot/trace_wave_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/viewer/plot/plot_fixture.h"
#include "viewer/data/wave_file.h"

namespace qv::viewer::testing {
namespace {

namespace fs = std::filesystem;

class TraceWaveTest : public PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "qv_trace_wave_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // A power of two keeps the sample grid exact.
    Session().gViewerConfig.waveFileSampleRate = 128;
    Data().gCurrentAnalysis = kAnalysisTransient;
  }
  void TearDown() override {
    fs::remove_all(dir_);
    PlotTest::TearDown();
  }
  std::string Path() const { return dir_ + "/trace.wav"; }
  // The samples of the file written, as the reader gives them.
  std::vector<double> ReadBack() {
    std::vector<double> values;
    ClearDataClass(kListingDataClass);
    if (ReadWaveFile(Path()).code > 0) {
      ReadDataVector(FindDataVector("VAUDIO", kListingDataClass, -1, -1, -1, 0), &values);
    }
    return values;
  }

  std::string dir_;
};

TEST_F(TraceWaveTest, NothingIsWrittenWithoutATrace) {
  EXPECT_EQ(WriteTraceWaveFile(Path()), 0);
  EXPECT_FALSE(fs::exists(Path()));
}

// The first trace is written from its own first X: a trace from 2 s to
// 2 s + 5/128 gives six samples, not 2 s worth of them.
TEST_F(TraceWaveTest, TheFirstTraceIsWrittenOverItsOwnSpanOrTheAxisLimits) {
  const std::vector<double> y = {0, 1, -0.5, -0.5, 0.25, -0.25};
  DataVector* x = AddReal("TIME", Ramp(6, 1.0 / 128, 2.0));
  AddReal("V(OUT)", y, x);
  AddReal("V(IN)", {1, 1, 1, 1, 1, 1}, x);
  ASSERT_GT(Load({"V(OUT)", "V(IN)"}), 0);
  EXPECT_EQ(WriteTraceWaveFile(Path()), 1) << boxes_->LastText();
  EXPECT_EQ(ReadBack(), y);

  GraphInfo& g = Plots().gGraphInfo;
  g.bottomAxis.limitsSet = 1;
  g.bottomAxis.low = 2.0 + 1.0 / 128;
  g.bottomAxis.high = 2.0 + 3.0 / 128;
  EXPECT_EQ(WriteTraceWaveFile(Path()), 1) << boxes_->LastText();
  // Samples 1 to 3 around their own mean of 0: 1 is the largest deviation.
  EXPECT_EQ(ReadBack(), (std::vector<double>{1, -0.5, -0.5}));
}

TEST_F(TraceWaveTest, AVeryLargeFileIsWrittenOnlyWhenTheUserAgrees) {
  Session().gViewerConfig.waveFileSampleRate = 149999;
  DataVector* x = AddReal("TIME", {0, 100});
  AddReal("V(OUT)", {0, 1}, x);
  ASSERT_GT(Load({"V(OUT)"}), 0);
  boxes_->QueueAnswer(BoxAnswer::Cancel);
  EXPECT_EQ(WriteTraceWaveFile(Path()), 0);
  EXPECT_EQ(boxes_->LastText(), "Number of data samples required: 14 MB\nDo you want to continue?");
  EXPECT_FALSE(fs::exists(Path()));
}

}  // namespace
}  // namespace qv::viewer::testing
