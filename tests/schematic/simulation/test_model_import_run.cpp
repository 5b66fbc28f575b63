// Models imported from a vendor's library file as user parts, placed on a
// schematic and simulated by the suite's engine: a diode model with '+'
// continuation lines and an op-amp macro model whose pins are given on
// continuation lines of its header.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "schematic/model/library_file_dialogs.h"
#include "schematic/model/library_links.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/user_part_file.h"
#include "schematic/model/user_part_symbol.h"
#include "schematic/simulation/model_import.h"
#include "schematic/simulation/model_utilities.h"
#include "schematic/simulation/simulation_runs.h"
#include "tests/engine/qvxspice/engine_run_support.h"
#include "tests/schematic/simulation/run_fixture.h"
#include "tests/schematic/simulation/saving_user_part_editor.h"

namespace {

const std::string kVendorLib = std::string(QV_TEST_DATA_DIR) + "/common/models/vendor_discretes.lib";

class ModelImportRunTest : public RunFixture {
 protected:
  void TearDown() override {
    ResetModelDefinitions();
    RunFixture::TearDown();
  }

  // Imports the named definition of the vendor library (copy mode, default
  // symbol, node names as pin names) and gives the part's symbol in use.
  SymbolRecord* ImportPart(const std::string& name) {
    std::snprintf(Session().gPartsFolder, sizeof Session().gPartsFolder, "%s/parts", Folder().c_str());
    FileDialogRunner files = SetFileDialogRunner([](void*, const FileDialogRequest&) {
      return FileDialogResult{FileDialogResult::kChosen, kVendorLib, 0};
    });
    PartImportDialogRunner dialog = SetPartImportDialogRunner([&](void*, PartImportRequest& r) {
      for (std::size_t i = 0; i < r.definitions.size(); ++i)
        if (r.definitions[i].name == name) r.options.selected = static_cast<int>(i);
      r.options.partName = name;
      r.options.usePinNames = true;
      return 1;
    });
    ImportModelAsUserPart(nullptr, qvtest::SaveUserPartAsPrepared);
    SetFileDialogRunner(files);
    SetPartImportDialogRunner(dialog);

    UserPart read;
    if (!ReadUserPartFile(Folder() + "/parts/" + name + ".QVP", UserPartPaths::kResolve, &read)) return nullptr;
    SymbolValue symbol;
    if (!MakeUserPartSymbol(&read, symbol.get())) return nullptr;
    int index = -1;
    SymbolRecord* inUse = SymbolTableIntern(name.c_str(), symbol.get(), kSourceLibrary, &index);
    return inUse;
  }

  PartRecord* PlaceImported(SymbolRecord* inUse, const char* reference, const char* value, int x, int y) {
    PartRecord* part = Place(inUse, reference, value, x, y);
    part->modelLink = FindOrAddLibraryLink(inUse->sourceLibraryPath, inUse->modelLinkKind, kLinkScopePart);
    return part;
  }

  double OperatingPoint(const std::string& node) {
    std::vector<std::complex<double>> v;
    std::string error;
    EXPECT_TRUE(qvtest::ReadRawVector(RunFile(".RAW"), "Operating Point", "v(" + node + ")", v, error)) << error;
    return v.empty() ? NAN : v[0].real();
  }
};

TEST_F(ModelImportRunTest, ImportedVendorModelsSimulate) {
  NameSchematic("imported");
  SymbolRecord* diode = ImportPart("D1N4148A");
  SymbolRecord* opamp = ImportPart("AOP101");
  ASSERT_NE(diode, nullptr) << ::testing::PrintToString(Boxes());
  ASSERT_NE(opamp, nullptr) << ::testing::PrintToString(Boxes());
  ASSERT_EQ(opamp->pinCount, 5);
  Boxes();

  // V1 5 V through R1 1k into the diode (node K); V2 1 V into the op-amp
  // wired as a follower (its output fed back to the inverting input).
  PartRecord* v1 = Place("V", "V1", "5", 160, 320);
  PartRecord* r1 = Place("R", "R1", "1K", 280, 240);
  PartRecord* d1 = PlaceImported(diode, "D1", "D1N4148A", 400, 320);
  Connect(v1, 1, r1, 1);
  Connect(r1, 2, d1, 1);
  Ground(v1, 2);
  Ground(d1, 2);
  LabelPin(d1, 1, "K");
  PartRecord* v2 = Place("V", "V2", "1", 160, 640);
  PartRecord* u1 = PlaceImported(opamp, "U1", "AOP101", 480, 640);
  LabelPin(v2, 1, "IN");
  Ground(v2, 2);
  LabelPin(u1, 1, "IN");
  LabelPin(u1, 2, "OUT");
  LabelPin(u1, 3, "VCC");
  Ground(u1, 4);
  LabelPin(u1, 5, "OUT");
  PartRecord* v3 = Place("V", "V3", "15", 160, 900);
  LabelPin(v3, 1, "VCC");
  Ground(v3, 2);
  Text(".OP", 160, 1100);

  ASSERT_EQ(RunSimulation(nullptr, 0), 1) << ::testing::PrintToString(Boxes());
  const std::string netlist = ReadFile(RunFile(".CIR"));
  EXPECT_NE(netlist.find("+ bv=100 ibv=100u)"), std::string::npos) << netlist;
  EXPECT_NE(netlist.find(".ends aop101"), std::string::npos) << netlist;
  ASSERT_EQ(runner_.LastExitCode(), 0) << netlist;

  // N Vt ln(I / IS) plus the series resistance, with the vendor's values.
  const double k = OperatingPoint("k");
  const double current = (5.0 - k) / 1000.0;
  EXPECT_NEAR(k, 1.752 * 0.025852 * std::log(current / 2.52e-9) + 0.568 * current, 0.01) << netlist;
  // A follower of open-loop gain 200k.
  EXPECT_NEAR(OperatingPoint("out"), 1.0 * 200e3 / (1.0 + 200e3), 1e-4) << netlist;
}

}  // namespace
