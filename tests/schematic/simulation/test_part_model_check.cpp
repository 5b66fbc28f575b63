// The check before a run: which parts of a netlist no model definition
// reaches, through the netlist's own lines and the files it includes.
#include "schematic/simulation/part_model_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/common/temp_folder.h"

namespace {

std::vector<std::string> Missing(const qvtest::TempFolder& folder, const std::string& netlist) {
  const std::string path = folder.path() + "/check.cir";
  std::ofstream(path, std::ios::binary) << netlist;
  std::vector<std::string> found;
  for (const PartWithoutModel& p : PartsWithoutModels(path)) found.push_back(p.reference + " " + p.model);
  return found;
}

TEST(PartModelCheck, NamesOnlyThePartsNoDefinitionReaches) {
  qvtest::TempFolder folder;
  std::ofstream(folder.path() + "/models.lib", std::ios::binary)
      << "* library\r\n.MODEL QLIB NPN (BF=100)\r\n.SUBCKT AMP IN OUT\r\nR1 IN OUT 1K\r\n.ENDS AMP\r\n";
  std::ofstream(folder.path() + "/first.lib", std::ios::binary) << ".MODEL DZ D (BV=5)\n";
  const struct {
    const char* netlist;
    std::vector<std::string> missing;
  } cases[] = {
      // Defined in the netlist, in either case, on a continued line.
      {"T\nD1 A 0 dx\n.model DX D\n+ (IS=1N)\n.END\n", {}},
      {"T\nD1 A 0 DX\nD2 A 0 DY\n.MODEL DX D\n.END\n", {"D2 DY"}},
      // The switches of the common list name models of their own.
      {"T\nS1 A 0 C 0 SW\nW1 A 0 V1 CSW OFF\nV1 C 0 1\n.MODEL SW SW (VT=0.5)\n.END\n", {"W1 CSW"}},
      // A transistor with its substrate node; a MOSFET; a JFET with an area.
      {"T\nQ1 C B E S QX\nM1 D G S B MX\nJ1 D G S JX 2\n.MODEL QX NPN\n.END\n", {"M1 MX", "J1 JX"}},
      // From an included library (a .LIB with its section word too) and
      // the model database's line.
      {"T\n.INC models.lib\nQ1 C B E QLIB\nX1 A B AMP\n.END\n", {}},
      {"T\n.LIB \"models.lib\" TT\nX1 A B AMP PARAMS: G=2\nX2 A B OTHER\n.END\n", {"X2 OTHER"}},
      {"T\n.INC/MDB SIGFET 2N3819\nJ1 D G S 2N3819\nJ2 D G S 2N5460\n.END\n", {"J2 2N5460"}},
      // Comments, parameter models and parts that need none are no concern.
      {"T\n* D9 A 0 NONE\nR1 A 0 1K\nV1 A 0 5\nD1 A 0 {M} ; note\n.END\n", {}},
      // An include that cannot be read may define anything: no part is named.
      {"T\n.INC missing.lib\nD1 A 0 DX\n.END\n", {}},
      {"T\n.INC /dev/zero\nD1 A 0 DX\n.END\n", {}},
      // The netlist's first line is its title, however it reads; an included
      // file has none, and its first line counts.
      {"Divider on two pages\nR1 A 0 1K\n.END\n", {}},
      {"Diode clipper after two RC stages\nQ1 C B E QX\nM1 D G S B MX\n.END\n", {"Q1 QX", "M1 MX"}},
      {"Switch test\n.INC first.lib\nD1 A 0 DZ\n.END\n", {}},
      // A netlist that includes itself is read once.
      {"T\n.INC check.cir\n.INC check.cir\nD1 A 0 DX\n.END\n", {"D1 DX"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Missing(folder, c.netlist), c.missing) << c.netlist;
}

TEST(PartModelCheck, MessageNamesEachPartAndTheRemedyAndListsAFewOnly) {
  EXPECT_EQ(PartsWithoutModelsMessage({}), "");
  std::vector<PartWithoutModel> many;
  for (int i = 1; i <= 10; ++i) many.push_back({"D" + std::to_string(i), "DX"});
  const std::string text = PartsWithoutModelsMessage(many);
  EXPECT_EQ(text.rfind("These parts have no model, so the simulation cannot run:\n\nD1  (model DX)\n", 0), 0u);
  EXPECT_NE(text.find("\nD8  (model DX)\n... and 2 more\n\nGive each part its model: "), std::string::npos) << text;
  EXPECT_EQ(text.find("D9 "), std::string::npos);
}

}  // namespace
