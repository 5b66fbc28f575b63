#include "schematic/model/bias_display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "schematic/model/file_paths.h"
#include "schematic/model/schematic_state.h"

namespace fs = std::filesystem;

namespace {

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
