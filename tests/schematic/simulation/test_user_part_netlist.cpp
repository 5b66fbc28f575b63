// A part placed from a user part file that carries its model text and its
// symbol: the netlist holds the model text itself (the engine cannot read
// the file's symbol block), and ngspice simulates the part with that model.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "schematic/model/app_symbols.h"
#include "schematic/model/library_links.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/user_part_file.h"
#include "schematic/model/user_part_symbol.h"
#include "schematic/simulation/simulation_runs.h"
#include "tests/engine/qvxspice/engine_run_support.h"
#include "tests/schematic/simulation/run_fixture.h"

namespace {

class UserPartNetlistTest : public RunFixture {};

TEST_F(UserPartNetlistTest, UserPartModelTextReachesTheEngineAndSimulates) {
  NameSchematic("userpart");
  UserPart file;
  file.partNumber = "MYD";
  file.symbolName = "D";
  file.modelName = "MYD";
  file.description = "Diode of the project";
  file.hasModelText = true;
  // Not any diode the engine knows: IS 1e-12 puts the knee at a voltage of
  // its own.
  file.modelText = "* the project's diode\r\n.MODEL MYD D(IS=1E-12 N=1)\r\n";
  file.embedded = true;
  ASSERT_EQ(OpenDefaultSymbolLibrary(), 1);
  ASSERT_EQ(CopySymbolAtIndex(FindSymbolInIndex("D"), "D", file.symbol.get()), 1);
  const std::string path = Folder() + "/MYD.qvp";
  ASSERT_TRUE(WriteUserPartFile(file, path));

  // What the Insert Part dialog makes of the file and the tool of the part.
  UserPart read;
  ASSERT_TRUE(ReadUserPartFile(path, UserPartPaths::kResolve, &read));
  SymbolValue symbol;
  ASSERT_TRUE(MakeUserPartSymbol(&read, symbol.get()));
  int index = -1;
  SymbolRecord* inUse = SymbolTableIntern("MYD", symbol.get(), kSourceLibrary, &index);
  ASSERT_NE(inUse, nullptr);
  PartRecord* v1 = Place("V", "V1", "5", 160, 320);
  PartRecord* r1 = Place("R", "R1", "1K", 280, 240);
  PartRecord* d1 = Place(inUse, "D1", "MYD", 400, 320);
  d1->modelLink = FindOrAddLibraryLink(inUse->sourceLibraryPath, inUse->modelLinkKind, kLinkScopePart);
  Connect(v1, 1, r1, 1);
  Connect(r1, 2, d1, 1);
  Ground(v1, 2);
  Ground(d1, 2);
  LabelPin(d1, 1, "K");
  Text(".OP", 160, 440);

  ASSERT_EQ(RunSimulation(nullptr, 0), 1) << ::testing::PrintToString(Boxes());
  const std::string netlist = ReadFile(RunFile(".CIR"));
  EXPECT_NE(netlist.find("\n.MODEL MYD D(IS=1E-12 N=1)\n"), std::string::npos) << netlist;
  EXPECT_EQ(netlist.find(".INC"), std::string::npos) << netlist;
  EXPECT_EQ(netlist.find("*$STARTSYMBOL"), std::string::npos) << netlist;
  EXPECT_EQ(netlist.find("/*"), std::string::npos) << netlist;
  ASSERT_EQ(runner_.LastExitCode(), 0);

  std::vector<std::complex<double>> k;
  std::string error;
  ASSERT_TRUE(qvtest::ReadRawVector(RunFile(".RAW"), "Operating Point", "v(k)", k, error)) << error;
  ASSERT_EQ(k.size(), 1u);
  // Vt ln(I / IS) at about 4.4 mA through the 1k resistor.
  const double vt = 0.025852;
  const double current = (5.0 - k[0].real()) / 1000.0;
  EXPECT_NEAR(k[0].real(), vt * std::log(current / 1e-12), 0.005);
  EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
}

}  // namespace
