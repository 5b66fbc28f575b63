// A netlist written by hand (or in the circuit text editor) that includes a
// user part file: ngspice gets only the part's model text, not the symbol
// block the file carries, and the part simulates with its model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "engine/qvxspice/deck_translation.h"
#include "tests/engine/qvxspice/engine_run_support.h"

namespace {

// A user part as the editor writes it: key lines, the embedded symbol in a
// "/*" block, the model text last.
const char kUserPart[] =
    "* Quorvane Schematic Editor 8.78c  17-Dec-2026\r\n"
    "*$VERSION=1\r\n"
    "*$PARTNO=MYD\r\n"
    "*$SYMBOL=D\r\n"
    "*$MODEL=MYD\r\n"
    "\r\n"
    "*$STARTSYMBOL\r\n"
    "/*\r\n"
    "[D  ;Diode (anode pin 1)]\r\n"
    "V[MYD]\r\n"
    "R[-16,-8,16,8]\r\n"
    "D[\r\n"
    "M(-16,0);V(16,0)\r\n"
    "]\r\n"
    "NP[2]\r\n"
    "P[2,-16,0,-8]\r\n"
    "P[4,16,0,8]\r\n"
    ".END\r\n"
    "*/\r\n"
    "*$ENDSYMBOL\r\n"
    "\r\n"
    "*$STARTNETLIST\r\n"
    ".MODEL MYD D(IS=1E-12 N=1)\r\n"
    "*$ENDNETLIST\r\n"
    "\r\n";

TEST(UserPartInclude, OnlyTheModelTextOfAUserPartFileReachesTheEngine) {
  qvtest::EngineProject project;
  project.Write("MYD.qvp", kUserPart);
  const qvtest::DeckTranslationResult d =
      qvtest::TranslateLines({"T", ".INC MYD.qvp", "D1 K 0 MYD", ".END"}, project.folder());
  ASSERT_TRUE(d.messages.empty()) << d.messages[0].text;
  ASSERT_EQ(d.includeCopies.size(), 1u);
  EXPECT_EQ(d.engineLines[1], ".include \"" + d.work + "/include1.cir\"");
  const std::vector<std::string>& copy = d.includeCopies[0].lines;
  for (const std::string& line : copy) {
    const bool comment = line.empty() || line[0] == '*';
    EXPECT_TRUE(comment || line == ".MODEL MYD D(IS=1E-12 N=1)") << line;
  }
  EXPECT_NE(std::find(copy.begin(), copy.end(), ".MODEL MYD D(IS=1E-12 N=1)"), copy.end());
  EXPECT_NE(std::find(copy.begin(), copy.end(), "* /*"), copy.end());

  project.Write("UPART.CIR",
                "User part\n"
                ".INC MYD.qvp\n"
                "V1 A 0 5\n"
                "R1 A K 1K\n"
                "D1 K 0 MYD\n"
                ".OP\n"
                ".END\n");
  const qv::RunResult r = qvtest::RunEngine({project.Path("UPART.CIR"), "-QVS"}, project.folder());
  const std::string log = qvtest::FileText(project.Path("UPART.OUT"));
  ASSERT_EQ(r.exitCode, 0) << log;
  std::vector<std::complex<double>> k;
  std::string error;
  ASSERT_TRUE(qvtest::ReadRawVector(project.Path("UPART.RAW"), "Operating Point", "v(k)", k, error)) << error << log;
  const double current = (5.0 - k[0].real()) / 1000.0;
  EXPECT_NEAR(k[0].real(), 0.025852 * std::log(current / 1e-12), 0.005) << log;
}

}  // namespace
