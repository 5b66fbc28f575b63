// The pieces of the block-reader skeleton the layouts hand their tables to:
// a list's count held to each layout's bound, and a record table's codes,
// each at the border where the file ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "schematic/model/block_reader.h"
#include "schematic/model/memory.h"
#include "schematic/model/schematic_file_format.h"
#include "schematic/model/schematic_file_stream.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_records.h"
#include "tests/schematic/model/schematic_file_fixture.h"

namespace {

using block_reader::CountBound;

// The two codes differ so that a result tells which read failed, the marker or the count.
constexpr int kMarkerCode = 7;
constexpr int kCountCode = 8;
constexpr const char* kCorruptedBox = "Error: invalid or corrupted schematic file";

// A 16-byte marker (when given), an int32 count and then payload bytes.
std::vector<std::uint8_t> ListBytes(bool marker, std::int32_t count, std::size_t payload) {
  std::vector<std::uint8_t> bytes(marker ? kMarkerSize : 0, 'M');
  // Writes the count with its lowest byte first: 3 becomes 03 00 00 00 and -1 becomes FF FF FF FF.
  // The cast to unsigned comes before the shift so that a negative count gives its plain bit
  // pattern.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(count) >> (8 * i)));
  bytes.resize(bytes.size() + payload, 0);
  return bytes;
}

class BlockReaderTest : public SchematicFileFixture {
 protected:
  // Opens bytes as the file being read.
  std::FILE* Open(const std::vector<std::uint8_t>& bytes) {
    // Every call reuses this one path, so the file from the previous case has to be closed before
    // the next Open.
    const std::string path = TempPath("list.bin");
    WriteBytes(path, bytes);
    file_ = std::fopen(path.c_str(), "rb");
    return file_;
  }
  // Closes a file that a failed ASSERT left open, and does so before the base class clears up the
  // folder. A test that closes the file itself must set file_ to null, or it would be closed twice
  // here.
  void TearDown() override {
    if (file_) std::fclose(file_);
    SchematicFileFixture::TearDown();
  }

  std::FILE* file_ = nullptr;
};

TEST_F(BlockReaderTest, AListCountIsHeldToItsLayoutsBound) {
  // With 30 bytes of payload at 10 bytes a record, a count of 3 fits and a count of 4 would need
  // 40. Under kFileSize a refused count comes back as 0, while kCorrupted hands back the number it
  // read along with its error. A bytesEach of 0 leaves out the comparison with the file, which is
  // why 50 records with no payload pass under kCorrupted.
  const struct {
    const char* what;
    CountBound bound;
    std::vector<std::uint8_t> bytes;
    long bytesEach;
    int code;
    std::int32_t count;
    bool corruptedBox;
  } cases[] = {
      {"records the file holds", CountBound::kFileSize, ListBytes(true, 3, 30), 10, 0, 3, false},
      {"one record more than the file holds", CountBound::kFileSize, ListBytes(true, 4, 30), 10, kCountCode, 0, false},
      {"a negative count", CountBound::kFileSize, ListBytes(true, -1, 30), 10, kCountCode, 0, false},
      {"beyond any schematic", CountBound::kFileSize, ListBytes(true, kMaxFileObjectCount + 1, 0), 1, kCountCode, 0,
       false},
      {"a marker cut short", CountBound::kFileSize, std::vector<std::uint8_t>(kMarkerSize - 1, 'M'), 10, kMarkerCode, 0,
       false},
      {"a count cut short", CountBound::kFileSize, std::vector<std::uint8_t>(kMarkerSize + 3, 'M'), 10, kCountCode, 0,
       false},
      // The current format tells of a count beyond any schematic, and lets
      // its records end with the file otherwise.
      {"current: beyond any schematic", CountBound::kCorrupted, ListBytes(true, kMaxFileObjectCount + 1, 0), 0,
       kReadCorruptedCount, kMaxFileObjectCount + 1, true},
      {"current: negative", CountBound::kCorrupted, ListBytes(true, -2, 0), 0, kReadCorruptedCount, -2, true},
      {"current: more than the file holds", CountBound::kCorrupted, ListBytes(true, 50, 0), 0, 0, 50, false},
      {"current, held to the file", CountBound::kCorrupted, ListBytes(true, 4, 30), 10, kReadCorruptedCount, 4, true},
      {"as it stands", CountBound::kNone, ListBytes(true, -5, 0), 0, 0, -5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::FILE* f = Open(c.bytes);
    ASSERT_NE(f, nullptr);
    // No case expects 99, so the check below fails if the reader returns without setting the
    // count, even when it stops at the marker.
    std::int32_t count = 99;
    const block_reader::ListCount list{block_reader::ReadWord32, kMarkerCode, kCountCode, c.bytesEach, c.bound};
    // Messages of the read are gathered here and taken out afterwards, so the test can count them
    // without a box being shown.
    ReadMessages said;
    SchematicReadContext ctx{Doc(), View(), said};
    EXPECT_EQ(block_reader::ReadListCount(ctx, f, list, &count), c.code);
    EXPECT_EQ(count, c.count);
    const std::vector<SchematicReadMessage> messages = said.Take();
    EXPECT_EQ(messages.size(), c.corruptedBox ? 1u : 0u);
    if (c.corruptedBox && !messages.empty()) {
      // Looks for the text anywhere in the message, so that further words around it do not matter.
      EXPECT_NE(messages[0].text.find(kCorruptedBox), std::string::npos);
    }
    std::fclose(f);
    file_ = nullptr;
  }
}

TEST_F(BlockReaderTest, ARecordTableGivesTheCodeOfWhereItFails) {
  constexpr block_reader::RecordTableCodes kCodes = {31, 32, 33};
  constexpr std::size_t kSize = 8;
  // Four records of 8 bytes need 32 where the file has 24, hence beyondFile. The case over the
  // symbol limit has an empty file as well, yet expects the alloc code, so the limit must be
  // tested before the file's size.
  const struct {
    const char* what;
    int count;
    std::size_t bytes;
    int code;
    std::int32_t tableCount;  // 0: no table was made
  } cases[] = {
      {"every record there", 3, 3 * kSize, 0, 3},
      {"none", 0, 0, 0, 0},
      {"more than a symbol holds", kMaxSymbolArrayCount + 1, 0, kCodes.alloc, 0},
      {"more than the file holds", 4, 3 * kSize, kCodes.beyondFile, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::FILE* f = Open(std::vector<std::uint8_t>(c.bytes, 1));
    ASSERT_NE(f, nullptr);
    PinRecord* table = nullptr;
    std::int32_t tableCount = 0;
    int taken = 0;
    // The step counts its calls and returns 0, which lets the table go on to its next record.
    EXPECT_EQ(block_reader::ReadRecordTable(f, c.count, kSize, kMaxSymbolArrayCount, kCodes, &table, &tableCount,
                                            [&](qv::ByteReader&, PinRecord*) { return ++taken, 0; }),
              c.code);
    EXPECT_EQ(tableCount, c.tableCount);
    // A refused table must not have run the step at all, and an accepted one must have run it once
    // for each record.
    EXPECT_EQ(taken, c.tableCount);
    EXPECT_EQ(table != nullptr, c.tableCount > 0);
    MemFree(table);
    std::fclose(f);
    file_ = nullptr;
  }
}

// A step that fails ends the table there; the table stays hung on its
// owner with its count, so that the owner frees what was read.
TEST_F(BlockReaderTest, ARecordTableStaysWithItsOwnerWhenAStepFails) {
  // The 24 bytes hold all three records of 8, so the only thing that can fail is the step itself.
  std::FILE* f = Open(std::vector<std::uint8_t>(24, 1));
  ASSERT_NE(f, nullptr);
  PinRecord* table = nullptr;
  std::int32_t tableCount = 0;
  int taken = 0;
  // The second call returns 44, which must come back unchanged and keep the step from being called
  // for the third record.
  EXPECT_EQ(block_reader::ReadRecordTable(f, 3, 8, kMaxSymbolArrayCount, {31, 32, 33}, &table, &tableCount,
                                          [&](qv::ByteReader&, PinRecord*) { return ++taken == 2 ? 44 : 0; }),
            44);
  EXPECT_NE(table, nullptr);
  // The count stays at the 3 records the table was made for, not the 2 that were reached.
  EXPECT_EQ(tableCount, 3);
  EXPECT_EQ(taken, 2);
  // The file is left to TearDown, since file_ still points to it.
  MemFree(table);
}

}  // namespace
