#include "viewer/data/wave_file_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "common/program_start.h"
#include "common/text_lines.h"
#include "tests/viewer/data/viewer_store_fixture.h"
#include "viewer/data/data_store.h"
#include "viewer/data/wave_file.h"

namespace {

using namespace qv::viewer;
namespace fs = std::filesystem;

TEST(WaveSpan, ACurveLastsFromItsFirstToItsLastXWithinTheAxisLimits) {
  const struct {
    double first, last;
    bool limited;
    double axisMin, axisMax;
    double start, end;
    long samplesAt22000;
  } cases[] = {
      {0, 1, false, 0, 0, 0, 1, 22001},
      // A curve that starts later plays for its own length, not up to its
      // last X.
      {2, 3, false, 0, 0, 2, 3, 22001},
      {2, 3, true, 0, 10, 2, 3, 22001},
      {0, 4, true, 1, 1.5, 1, 1.5, 11001},
      {0, 1, true, 2, 3, 2, 1, 0},
      // A damaged trace's span beyond the double range: the largest count,
      // which the command refuses, never an undefined conversion.
      {-1e308, 1e308, false, 0, 0, -1e308, 1e308, std::numeric_limits<long>::max()},
  };
  for (const auto& c : cases) {
    const WaveSpan span = CurveWaveSpan(c.first, c.last, c.limited, c.axisMin, c.axisMax);
    EXPECT_EQ(span.start, c.start) << c.first << ".." << c.last;
    EXPECT_EQ(span.end, c.end) << c.first << ".." << c.last;
    EXPECT_EQ(WaveSampleCount(span, 22000), c.samplesAt22000) << c.first << ".." << c.last;
  }
}

TEST(WaveSampleBytes, TheMeanIs127AndTheLargestDeviationFillsTheRange) {
  const struct {
    std::vector<double> samples;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {{0, 1, -0.5, -0.5}, {127, 255, 63, 63}},
      // Around a mean of 10; the largest deviation below the mean maps one
      // past 0 and is held there.
      {{9, 11}, {0, 255}},
      {{5, 5, 5}, {127, 127, 127}},
      {{}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(WaveSampleBytes(c.samples), c.bytes) << c.samples.size();
}

class WaveWriteTest : public qvtest::ViewerStoreTest {};

// A curve sampled on the wave's own grid comes back sample for sample, and
// sox reads the header as written. The rate is a power of two so that the
// grid is exact.
TEST_F(WaveWriteTest, AWrittenCurveReadsBackEqualAndSoxAgreesWithTheHeader) {
  constexpr int kRate = 128;
  const std::vector<double> y = {0, 1, -0.5, -0.5, 0.25, -0.25};
  std::vector<double> x;
  // The curve starts at 1 s: its file holds its own length only.
  for (std::size_t i = 0; i < y.size(); ++i) x.push_back(1.0 + static_cast<double>(i) / kRate);
  const WaveSpan span = CurveWaveSpan(x.front(), x.back(), false, 0, 0);
  const long count = WaveSampleCount(span, kRate);
  ASSERT_EQ(count, static_cast<long>(y.size()));
  const std::string path = TempPath("trace.wav");
  ASSERT_TRUE(WriteCurveWaveFile(path, x.data(), y.data(), static_cast<long>(x.size()), span, count, kRate))
      << BoxTexts();
  EXPECT_EQ(fs::file_size(path), 44u + y.size());

  EXPECT_EQ(ReadWaveFile(path).code, static_cast<int>(y.size())) << BoxTexts();
  std::vector<double> back;
  ReadDataVector(FindDataVector("VAUDIO", kListingDataClass, -1, -1, -1, 0), &back);
  EXPECT_EQ(back, y);

  if (!fs::exists("/usr/bin/soxi")) GTEST_SKIP() << "sox is not installed";
  const struct {
    const char* option;
    const char* value;
  } header[] = {{"-c", "1"}, {"-r", "128"}, {"-b", "8"}, {"-s", "6"}, {"-e", "Unsigned Integer PCM"}, {"-t", "wav"}};
  for (const auto& h : header) {
    qv::StartOptions options;
    options.stdoutPath = TempPath("soxi.txt");
    options.stderrPath = TempPath("soxi.err");
    ASSERT_EQ(qv::RunProgramAndWait({"/usr/bin/soxi", h.option, path}, options).exitCode, 0) << h.option;
    std::string out;
    qv::ReadFileText(options.stdoutPath, out);
    EXPECT_EQ(out, std::string(h.value) + "\n") << h.option;
  }
}

// An odd number of samples pads the data chunk, and one sample over an
// empty span is the curve's value at the start.
TEST_F(WaveWriteTest, OddAndSingleSampleFilesStayWellFormed) {
  const std::vector<double> x = {0, 1, 2};
  const std::vector<double> y = {0, 2, 4};
  const std::string path = TempPath("one.wav");
  ASSERT_TRUE(WriteCurveWaveFile(path, x.data(), y.data(), 3, {1.5, 1.5}, 1, 8000)) << BoxTexts();
  EXPECT_EQ(fs::file_size(path), 46u);
  EXPECT_EQ(ReadWaveFile(path).code, 1) << BoxTexts();
}

TEST_F(WaveWriteTest, FailuresAreReported) {
  const std::vector<double> x = {0, 1};
  const std::vector<double> y = {0, 1};
  EXPECT_FALSE(WriteCurveWaveFile(TempPath("no/such/folder.wav"), x.data(), y.data(), 2, {0, 1}, 3, 8000));
  EXPECT_EQ(boxes().LastText(),
            "Cannot open output wavefile:\n" + TempPath("no/such/folder.wav") + "\n\nNo such file or directory.");
  EXPECT_FALSE(WriteCurveWaveFile(TempPath("empty.wav"), x.data(), y.data(), 0, {0, 1}, 3, 8000));
  EXPECT_EQ(boxes().LastText(), "Error interpolating trace data");
}

}  // namespace
