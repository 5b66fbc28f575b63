#include "common/szdd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

#include "common/byte_codec.h"

namespace {

namespace fs = std::filesystem;

const std::string kFixtures = std::string(QV_TEST_DATA_DIR) + "/common/szdd/";

class SzddTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qv_szdd_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Temp(const std::string& name) const { return (dir_ / name).string(); }

  static std::vector<std::uint8_t> Bytes(const std::string& path) {
    std::vector<std::uint8_t> b;
    EXPECT_TRUE(qv::ReadWholeFile(path, &b)) << path;
    return b;
  }

  fs::path dir_;
};

// models.li_ was made from models.lib by the mscompress tool (Debian package
// mscompress), so the decoder is checked against a real encoder's matches,
// window wrap-around included (the text is about four windows long).
TEST_F(SzddTest, ExpandsAFileCompressedByTheCompressTool) {
  std::vector<std::uint8_t> out;
  std::string error;
  ASSERT_TRUE(qv::ExpandSzdd(Bytes(kFixtures + "models.li_"), &out, &error)) << error;
  EXPECT_EQ(out, Bytes(kFixtures + "models.lib"));
}

TEST_F(SzddTest, CopyExpandsCompressedAndCopiesPlainFiles) {
  ASSERT_EQ(qv::CopyFileExpanding(kFixtures + "models.li_", Temp("a.lib")), qv::ExpandCopyResult::Ok);
  EXPECT_EQ(Bytes(Temp("a.lib")), Bytes(kFixtures + "models.lib"));
  ASSERT_EQ(qv::CopyFileExpanding(kFixtures + "models.lib", Temp("b.lib")), qv::ExpandCopyResult::Ok);
  EXPECT_EQ(Bytes(Temp("b.lib")), Bytes(kFixtures + "models.lib"));
  // An empty plain file is copied too.
  std::fclose(std::fopen(Temp("empty").c_str(), "wb"));
  EXPECT_EQ(qv::CopyFileExpanding(Temp("empty"), Temp("empty2")), qv::ExpandCopyResult::Ok);
  EXPECT_EQ(fs::file_size(Temp("empty2")), 0u);
}

TEST_F(SzddTest, DamagedOrMissingFilesFailWithoutLeavingADestination) {
  std::vector<std::uint8_t> data = Bytes(kFixtures + "models.li_");
  // Cut in the middle of the stream: the declared length is not reached.
  std::vector<std::uint8_t> cut(data.begin(), data.begin() + static_cast<long>(data.size() / 2));
  std::vector<std::uint8_t> out;
  std::string error;
  EXPECT_FALSE(qv::ExpandSzdd(cut, &out, &error));
  EXPECT_FALSE(error.empty());
  // A header that claims far more than the stream can hold.
  std::vector<std::uint8_t> liar = data;
  liar[13] = 0x7f;
  EXPECT_FALSE(qv::ExpandSzdd(liar, &out, &error));

  {
    std::FILE* f = std::fopen(Temp("cut.li_").c_str(), "wb");
    std::fwrite(cut.data(), 1, cut.size(), f);
    std::fclose(f);
  }
  EXPECT_EQ(qv::CopyFileExpanding(Temp("cut.li_"), Temp("cut.lib")), qv::ExpandCopyResult::Damaged);
  EXPECT_FALSE(fs::exists(Temp("cut.lib")));
  EXPECT_EQ(qv::CopyFileExpanding(Temp("missing"), Temp("x")), qv::ExpandCopyResult::CannotOpenSource);
  EXPECT_EQ(qv::CopyFileExpanding(kFixtures + "models.lib", Temp("no/such/folder/x")),
            qv::ExpandCopyResult::CannotCreateDestination);
}

// Round trips random and repetitive data through the real compressor when
// it is installed (tools/ensure_deps.sh installs it).
TEST_F(SzddTest, RoundTripsThroughTheCompressTool) {
  if (std::system("command -v mscompress >/dev/null 2>&1") != 0) GTEST_SKIP() << "mscompress not installed";
  std::mt19937 rng(42);
  std::vector<std::uint8_t> data;
  for (int i = 0; i < 70000; ++i) {
    // Runs of one byte, repeated phrases and noise.
    if (i % 1000 < 300) data.push_back(static_cast<std::uint8_t>(rng() & 0xff));
    else if (i % 1000 < 600) data.push_back('A');
    else data.push_back(static_cast<std::uint8_t>("V(OUT) I(R1) "[i % 13]));
  }
  {
    std::FILE* f = std::fopen(Temp("data.bin").c_str(), "wb");
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
  }
  std::string cmd = "cd '" + dir_.string() + "' && mscompress data.bin >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  ASSERT_EQ(qv::CopyFileExpanding(Temp("data.bin_"), Temp("back.bin")), qv::ExpandCopyResult::Ok);
  EXPECT_EQ(Bytes(Temp("back.bin")), data);
}

}  // namespace
