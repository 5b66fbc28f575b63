/*
 * Checks how bias results get from an .opb file into the document and out again. Most tests build
 * file images in memory with BiasBytes, hand them to ReadBiasBytes or write them beside a made-up
 * schematic path, and then look at the node and device values in Doc(). Damaged images must be
 * refused without leaving data behind, and ReadBiasFile must tell the user of a damaged file but
 * not of a missing one. The remaining tests cover freeing and resetting the display state and
 * deleting the file. Each test works on its own ScopedSchematicState.
 */
#include "schematic/model/bias_display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/byte_codec.h"
#include "common/message_box.h"

#include "schematic/model/file_paths.h"
#include "schematic/model/schematic_state.h"
#include "tests/schematic/bias_file.h"

namespace fs = std::filesystem;

namespace {

using Records = BiasRecords;

// A bias file as the engine writes it.
std::vector<std::uint8_t> BiasBytes(const Records& nodes, const Records& devices, int width = 64) {
  return BiasFileBytes(nodes, devices, width);
}

// The same bytes with other node and device counts in the header.
std::vector<std::uint8_t> WithCounts(std::vector<std::uint8_t> bytes, std::int32_t nodes, std::int32_t devices) {
  // Overwrites bytes 120 to 127, the node count followed by the device count, and leaves the
  // records alone. The image must already be at least 128 bytes long, since std::copy does not
  // make it grow.
  qv::ByteWriter counts;
  counts.I32(nodes);
  counts.I32(devices);
  std::copy(counts.bytes().begin(), counts.bytes().end(), bytes.begin() + 120);
  return bytes;
}

TEST(BiasDisplay, ReadsNamesUpToTheirBlanksAndCountsTerminalsOfOneDevice) {
  ScopedSchematicState state;
  ASSERT_EQ(ReadBiasBytes(BiasBytes({{"out", 6.5f}, {"1", 12.0f}},
                                    {{"Q1", 1e-3f}, {"Q1", 5e-6f}, {"Q1", -1.005e-3f}, {"RC", 1e-3f}, {"Q1", 2.0f}})),
            1);
  ASSERT_EQ(Doc().gBiasNodeValues.size(), 2u);
  EXPECT_STREQ(Doc().gBiasNodeValues[0].name, "out");
  EXPECT_FLOAT_EQ(Doc().gBiasNodeValues[1].voltage, 12.0f);
  // The run index counts consecutive records of one device from 0: Q1, Q1, Q1, RC, Q1 gives 0, 1,
  // 2, 0, 0.
  std::vector<int> runs;
  for (const BiasDeviceValue& d : Doc().gBiasDeviceValues) runs.push_back(d.runIndex);
  // A name that comes back after another device starts a new run.
  EXPECT_EQ(runs, (std::vector<int>{0, 1, 2, 0, 0}));
  EXPECT_FLOAT_EQ(Doc().gBiasDeviceValues[2].current, -1.005e-3f);
}

TEST(BiasDisplay, MalformedFilesAreRefusedAndLeaveNoData) {
  const std::vector<std::uint8_t> good = BiasBytes({{"out", 1.0f}}, {{"R1", 1e-3f}});
  // Two bytes less leave the last record, the one for R1, with half of its four-byte current.
  std::vector<std::uint8_t> shortRecord(good.begin(), good.end() - 2);
  // Each case breaks one thing in an image that is otherwise well formed. In the last one the two
  // counts add up to 4294967294, more than an int32 holds, so a sum taken in 32 bits could slip
  // past a size check.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"name width 32", BiasBytes({{"out", 1.0f}}, {}, 32)},
      {"no records", BiasBytes({}, {})},
      {"empty name", BiasBytes({{"", 1.0f}}, {})},
      {"short value", shortRecord},
      {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 136)},
      {"counts whose sum overflows", WithCounts(good, 0x7FFFFFFF, 0x7FFFFFFF)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedSchematicState state;
    // Old values are put in first, so that an empty list afterwards shows that a refused file also
    // clears what an earlier read had left.
    Doc().gBiasNodeValues.resize(4);
    EXPECT_EQ(ReadBiasBytes(c.bytes), 0);
    EXPECT_TRUE(Doc().gBiasNodeValues.empty());
    EXPECT_TRUE(Doc().gBiasDeviceValues.empty());
  }
}

TEST(BiasDisplay, ReadBiasFileFindsTheFileBesideTheNetlistAndReportsADamagedOne) {
  ScopedSchematicState state;
  qv::ScopedScriptedMessages messages;
  fs::path saved = fs::current_path();
  // The process number in the name keeps test runs going on at the same time out of each other's
  // folder.
  fs::path dir = fs::temp_directory_path() / ("qv_bias_read_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // No amp.sch is ever written; the path only decides where amp.opb is looked for.
  SetSchematicPath((dir / "amp.sch").c_str());
  EXPECT_EQ(ReadBiasFile(), 0);  // missing: no box
  EXPECT_TRUE(messages->Shown().empty());
  const std::vector<std::uint8_t> bytes = BiasBytes({{"out", 2.5f}}, {});
  // The stream is a temporary, so it is closed and its bytes are on file before ReadBiasFile runs
  // in the next statement.
  std::ofstream(dir / "amp.opb", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  EXPECT_EQ(ReadBiasFile(), 1);
  ASSERT_EQ(Doc().gBiasNodeValues.size(), 1u);
  EXPECT_FLOAT_EQ(Doc().gBiasNodeValues[0].voltage, 2.5f);
  const std::vector<std::uint8_t> damaged = BiasBytes({{"out", 2.5f}}, {}, 32);
  std::ofstream(dir / "amp.opb", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(damaged.data()), damaged.size());
  EXPECT_EQ(ReadBiasFile(), 0);
  // The count covers all three reads: neither the missing file nor the good one may have added a
  // box.
  ASSERT_EQ(messages->Shown().size(), 1u);
  EXPECT_EQ(messages->Shown()[0].text, "Error reading bias data file " + (dir / "amp.opb").string());
  SetSchematicPath(nullptr);
  fs::current_path(saved);
  fs::remove_all(dir);
}

TEST(BiasDisplay, ResetArmsTheNoticeAndFreeKeepsIt) {
  ScopedSchematicState state;
  Doc().gBiasNodeValues.resize(3);
  Doc().gBiasDeviceValues.resize(2);
  Doc().gBiasLabels.resize(5);
  Doc().gBiasDisplay = {1, 1, 5, 3, 0};
  FreeBiasData();
  EXPECT_TRUE(Doc().gBiasNodeValues.empty());
  EXPECT_TRUE(Doc().gBiasLabels.empty());
  EXPECT_EQ(Doc().gBiasDisplay.preparedMode, -1);
  EXPECT_EQ(Doc().gBiasDisplay.dataCount, 0);
  EXPECT_EQ(Doc().gBiasDisplay.voltagesPrepared, 0);
  EXPECT_EQ(Doc().gBiasDisplay.noticeArmed, 0);  // shown once until a display is switched on again
  // FreeBiasData has just left the notice at 0, so the 1 below can only come from this call.
  ResetBiasDisplay();
  EXPECT_EQ(Doc().gBiasDisplay.noticeArmed, 1);
}

TEST(BiasDisplay, DeleteBiasFileBesideTheNetlist) {
  ScopedSchematicState state;
  fs::path saved = fs::current_path();
  fs::path dir = fs::temp_directory_path() / ("qv_bias_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  SetSchematicPath((dir / "amp.sch").c_str());
  std::ofstream(dir / "amp.opb") << "x";
  // Same kind of file but another base name: it must survive, which shows that the deletion goes
  // by the netlist's name and not by the extension alone.
  std::ofstream(dir / "other.OPB") << "x";
  DeleteBiasFile(Doc().gNetlistPath);
  EXPECT_FALSE(fs::exists(dir / "amp.opb"));
  EXPECT_TRUE(fs::exists(dir / "other.OPB"));
  DeleteBiasFile(Doc().gNetlistPath);  // nothing left: no error
  SetSchematicPath(nullptr);
  fs::current_path(saved);
  fs::remove_all(dir);
}

}  // namespace
