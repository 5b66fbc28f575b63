// A model of the delivered model database, exported by the database browser
// as a user part, taken by the Insert Part dialog, placed in a schematic and
// simulated: the part carries everything the run needs, so the netlist holds
// the model's own text and the engine's result follows the model.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <string>
#include <vector>

#include "modeldb/browser_document.h"
#include "modeldb/model_database.h"
#include "modeldb/user_part_export/model_user_part_export.h"
#include "schematic/model/library_links.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_records.h"
#include "schematic/shell/insert_part_model.h"
#include "schematic/simulation/simulation_runs.h"
#include "tests/common/temp_folder.h"
#include "tests/engine/qvxspice/engine_run_support.h"
#include "tests/schematic/simulation/run_fixture.h"
#include "tools/schematic_builder/schematic_builder.h"

namespace {

class DatabasePartRunTest : public RunFixture {
 protected:
  void TearDown() override {
    ClearModelDatabaseState();
    RunFixture::TearDown();
  }
};

TEST_F(DatabasePartRunTest, ExportedDatabaseDiodeIsInsertedAndSimulates) {
  // The browser opens a copy of the delivered database: opening writes
  // nothing there, but a test never risks the source tree.
  qvtest::TempFolder database;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(QV_SOURCE_DIR) + "/resources/models"))
    if (entry.is_regular_file())
      std::filesystem::copy_file(entry.path(), database.path() + "/" + entry.path().filename().string());
  ClearModelDatabaseState();
  SpiceLibDoc browser;
  browser.databaseFolder = database.path() + "/";
  ASSERT_TRUE(browser.OnNewDocument());
  ASSERT_EQ(browser.OpenLibrary(FindLibraryByFileName("SIGDIODE"), 1), 1);
  int model = -1;
  for (std::size_t i = 0; i < gModelDatabase.models.size(); ++i)
    if (gModelDatabase.models[i].modelName == "1N4148") model = static_cast<int>(i);
  ASSERT_GE(model, 0);
  ASSERT_EQ(browser.SelectModel(model, kHintModelPicked), 1);
  const std::string partPath = Folder() + "/1N4148.MDB.QVP";
  ASSERT_TRUE(ExportModelAsUserPart(browser, [&](const std::string& proposed) { return Folder() + "/" + proposed; }));
  ASSERT_TRUE(std::filesystem::exists(partPath));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Model 1N4148 successfully saved to user part file:\n" + partPath});

  // Insert Part with the file chosen by its User Part button.
  InsertPartSources sources;
  sources.userPartFile = [&](void*) { return partPath; };
  InsertPartModel insert(sources);
  insert.Open();
  insert.ChooseUserPart(nullptr);
  EXPECT_EQ(insert.Choice().name, "1N4148");
  EXPECT_EQ(insert.KindButton(), kKindUserPart);
  ASSERT_NE(insert.PreviewSymbol(), nullptr);
  EXPECT_EQ(insert.PreviewSymbol()->pinCount, 2);
  ASSERT_TRUE(insert.Accept());
  PartRecord chosen{};
  ASSERT_EQ(insert.Finish(true, &chosen), 1);
  SymbolRecord* symbol = chosen.symbol;
  ASSERT_NE(symbol, nullptr);
  const std::string value = chosen.value;
  ClearPart(&chosen);

  // V1 5 V through R1 1k into the diode, placed as the part tool drops it:
  // the part's model link names the user part file.
  NameSchematic("dbpart");
  SchematicBuilder b;
  PartRecord* v1 = b.Part("V", "V1", "5", {160, 320}).part();
  PartRecord* r1 = b.Part("R", "R1", "1K", {280, 240}).part();
  PartRecord* d1 = b.Part(symbol, "D1", value.c_str(), {400, 320}).part();
  ASSERT_NE(d1, nullptr);
  d1->modelLink = FindOrAddLibraryLink(symbol->sourceLibraryPath, symbol->modelLinkKind, kLinkScopePart);
  b.Connect(SchematicBuilder::Pin(v1, 1), SchematicBuilder::Pin(r1, 1));
  b.Connect(SchematicBuilder::Pin(r1, 2), SchematicBuilder::Pin(d1, 1));
  b.Ground(SchematicBuilder::Pin(v1, 2)).Ground(SchematicBuilder::Pin(d1, 2));
  const SchPoint k = SchematicBuilder::Pin(d1, 1);
  b.Wire(k, {k.x, k.y - 40}).Label("K", {k.x, k.y - 40});
  b.Text(".OP", {160, 440});

  ASSERT_EQ(RunSimulation(nullptr, 0), 1) << ::testing::PrintToString(Boxes());
  const std::string netlist = ReadFile(RunFile(".CIR"));
  EXPECT_NE(netlist.find("\nD1 K 0  1N4148"), std::string::npos) << netlist;
  EXPECT_NE(netlist.find(".MODEL 1N4148 D ("), std::string::npos) << netlist;
  EXPECT_EQ(netlist.find("*$STARTSYMBOL"), std::string::npos) << netlist;
  ASSERT_EQ(runner_.LastExitCode(), 0) << ReadFile(RunFile(".OUT"));

  std::vector<std::complex<double>> vk;
  std::string error;
  ASSERT_TRUE(qvtest::ReadRawVector(RunFile(".RAW"), "Operating Point", "v(k)", vk, error)) << error;
  ASSERT_EQ(vk.size(), 1u);
  // The delivered model's N 1.752, IS 2.52 nA and RS 0.568 ohm at about
  // 4.3 mA through the 1k resistor: N Vt ln(I / IS) + I RS.
  const double current = (5.0 - vk[0].real()) / 1000.0;
  EXPECT_NEAR(vk[0].real(), 1.752 * 0.025852 * std::log(current / 2.52e-9) + current * 0.568, 0.003);
  EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
}

}  // namespace
