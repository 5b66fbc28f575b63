/*
 * Checks the file that hands one picked model from a writer to a reader. A write produces a
 * fixed-size binary record, and the first read takes it and deletes the file, whether or not the
 * record is usable. The file's folder is process-wide state, so the fixture sets it before
 * anything is written.
 */
#include "modeldb/model_selection_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/byte_codec.h"

namespace fs = std::filesystem;

namespace {

class ModelSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qv_handoff_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // Besides removing a leftover, this call points ModelSelectionPath at the folder, so it must
    // precede every write and read.
    DeleteModelSelectionFile((dir_.string() + "/").c_str());
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(ModelSelectionTest, RecordRoundTripAndSingleUse) {
  EXPECT_EQ(ModelSelectionPath(), dir_.string() + "/MDBSELMODEL.INF");
  ASSERT_EQ(WriteModelSelection(3, 41, "1N4148", "DIODES"), 0);
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(qv::ReadWholeFile(ModelSelectionPath(), &bytes));
  // Two 4-byte integers and two 128-byte text fields: 4 + 4 + 128 + 128 = 264, with the texts at
  // offsets 8 and 136.
  ASSERT_EQ(bytes.size(), 264u);
  qv::ByteReader r(bytes);
  EXPECT_EQ(r.I32At(0), 3);
  EXPECT_EQ(r.I32At(4), 41);
  EXPECT_EQ(r.FixedTextAt(8, 128), "1N4148");
  EXPECT_EQ(r.FixedTextAt(136, 128), "DIODES");

  ModelSelectionRecord record;
  ASSERT_EQ(ReadModelSelectionFile(&record), 1);
  EXPECT_EQ(record.libraryPosition, 3);
  EXPECT_EQ(record.modelPosition, 41);
  EXPECT_STREQ(record.modelName, "1N4148");
  EXPECT_STREQ(record.libraryBaseName, "DIODES");
  // Consumed by the first read.
  EXPECT_FALSE(fs::exists(ModelSelectionPath()));
  EXPECT_EQ(ReadModelSelectionFile(&record), 0);
}

TEST_F(ModelSelectionTest, ShortFileIsRefusedAndDeleted) {
  // 100 bytes cannot hold the 264-byte record.
  std::ofstream(ModelSelectionPath(), std::ios::binary) << std::string(100, 'x');
  ModelSelectionRecord record;
  EXPECT_EQ(ReadModelSelectionFile(&record), 0);
  EXPECT_FALSE(fs::exists(ModelSelectionPath()));
  // A name filling its whole field ends at the field.
  std::string name(200, 'N');
  ASSERT_EQ(WriteModelSelection(0, 0, name.c_str(), ""), 0);
  ASSERT_EQ(ReadModelSelectionFile(&record), 1);
  // Of the 200 characters 127 survive, since the field's last byte holds the terminating null.
  EXPECT_EQ(std::string(record.modelName), std::string(127, 'N'));
}

}  // namespace
