// Logic parts of the schematic: the gates whose pins the netlist explains
// run as ngspice's digital gates between bridges to the analogue nodes;
// every other logic part is refused with its name before ngspice starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/qvxspice/digital_translation.h"
#include "tests/engine/qvxspice/engine_run_support.h"

namespace {

struct LogicCase {
  const char* line;
  const char* error;    // the message, or "" when translated
  const char* gate;     // the gate instance when translated
  const char* outputs;  // its output bridge
};

TEST(LogicParts, GatesAreTranslatedOtherLogicPartsRefusedWithTheirName) {
  const LogicCase cases[] = {
      // As the netlist writes them: the type after the reference, the
      // output first, an empty value leaving blanks behind.
      {"U1 AND Y A B    ", "", "AU1 [qvlogic_u1_2 qvlogic_u1_3] qvlogic_u1_1 qvlogic_u1_gate",
       "AU1_OUT [qvlogic_u1_1] [Y] qvlogic_u1_out"},
      {"U2 NAND(3) Y A B C ", "", "AU2 [qvlogic_u2_2 qvlogic_u2_3 qvlogic_u2_4] qvlogic_u2_1 qvlogic_u2_gate",
       "AU2_OUT [qvlogic_u2_1] [Y] qvlogic_u2_out"},
      {"u4 xnor(2) Y A 0", "", "Au4 [qvlogic_u4_2 qvlogic_u4_3] qvlogic_u4_1 qvlogic_u4_gate",
       "Au4_OUT [qvlogic_u4_1] [Y] qvlogic_u4_out"},
      // Buffers and inverters: n outputs, then their n inputs.
      {"U5 INV(2) Y1 Y2 A1 A2 ", "", "AU5_2 qvlogic_u5_4 qvlogic_u5_2 qvlogic_u5_gate",
       "AU5_OUT [qvlogic_u5_1 qvlogic_u5_2] [Y1 Y2] qvlogic_u5_out"},
      {"U6 BUF Y A", "", "AU6_1 qvlogic_u6_2 qvlogic_u6_1 qvlogic_u6_gate", "AU6_OUT [qvlogic_u6_1] [Y] qvlogic_u6_out"},
      // Parts whose pins the netlist does not explain.
      {"U3 DFF Q QN D CLK PR CL ", "line 2: the logic part U3 (DFF) cannot be run by the XSPICE engine", "", ""},
      {"U7 RAM(8,4) A B C", "line 2: the logic part U7 (RAM(8,4)) cannot be run by the XSPICE engine", "", ""},
      {"U8 BUF3 Y E A", "line 2: the logic part U8 (BUF3) cannot be run by the XSPICE engine", "", ""},
      {"U9 AND2 Y A B", "line 2: the logic part U9 (AND2) cannot be run by the XSPICE engine", "", ""},
      {"U10 CLOCK OUT", "line 2: the logic part U10 (CLOCK) cannot be run by the XSPICE engine", "", ""},
      {"U11", "line 2: the logic part U11 cannot be run by the XSPICE engine", "", ""},
      {"U12 AND(0) Y", "line 2: the logic part U12 (AND(0)) cannot be run by the XSPICE engine: its count of inputs",
       "", ""},
      {"U13 OR(3) Y A B", "line 2: the logic part U13 (OR(3)) has 3 of its 4 pins in the netlist", "", ""},
  };
  qvtest::EngineProject project;
  for (const LogicCase& c : cases) {
    SCOPED_TRACE(c.line);
    const qvtest::DeckTranslationResult d = qvtest::TranslateLines({"T", c.line, ".TRAN 1N 1U", ".END"}, project.folder());
    if (*c.error) {
      ASSERT_EQ(d.messages.size(), 1u);
      EXPECT_EQ(d.messages[0].kind, qv::EngineMessageKind::Error);
      EXPECT_EQ(d.messages[0].text.rfind(c.error, 0), 0u) << d.messages[0].text;
      EXPECT_EQ(d.engineLines[1], std::string("* ") + c.line);
      continue;
    }
    ASSERT_TRUE(d.messages.empty()) << d.messages[0].text;
    ASSERT_EQ(d.includeCopies.size(), 1u);
    const std::vector<std::string>& lines = d.includeCopies[0].lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.gate), lines.end()) << ::testing::PrintToString(lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.outputs), lines.end()) << ::testing::PrintToString(lines);
    EXPECT_EQ(d.listingLines[1], c.line);
  }
}

TEST(LogicParts, ValueOfAGateIsNotUsedAndSaysSo) {
  qvtest::EngineProject project;
  const qvtest::DeckTranslationResult d =
      qvtest::TranslateLines({"T", "U2 NAND Y A B DGTL", ".TRAN 1N 1U", ".END"}, project.folder());
  ASSERT_EQ(d.messages.size(), 1u);
  EXPECT_EQ(d.messages[0].kind, qv::EngineMessageKind::Warning);
  EXPECT_EQ(d.messages[0].text,
            "line 2: the logic part U2 (NAND): the XSPICE engine runs it with its own logic levels and timing; DGTL is "
            "not used");
}

// A NAND of two analogue pulse trains, and an inverter of one, through the
// engine program: the output is 5 V unless both inputs are high, and
// follows an input's edge within a few nanoseconds.
TEST(LogicParts, GateOfAnaloguePulsesRuns) {
  qvtest::EngineProject project;
  project.Write("NAND.CIR",
                "NAND gate\n"
                "VA A 0 PULSE(0 5 100N 1N 1N 499N 1U)\n"
                "VB B 0 PULSE(0 5 100N 1N 1N 999N 2U)\n"
                "U1 NAND Y A B \n"
                "U2 INV NA A \n"
                "RL Y 0 10K\n"
                ".TRAN 1N 4U\n"
                ".END\n");
  const qv::RunResult r = qvtest::RunEngine({project.Path("NAND.CIR"), "-QVS"}, project.folder());
  ASSERT_EQ(r.exitCode, 0) << qvtest::FileText(project.Path("NAND.OUT"));
  std::vector<qvtest::RawPlot> plots;
  std::string error;
  ASSERT_TRUE(qvtest::ReadRawPlots(project.Path("NAND.RAW"), plots, error)) << error;
  ASSERT_FALSE(plots.empty());
  const std::vector<double> t = plots[0].Real("time");
  const std::vector<double> y = plots[0].Real("v(y)");
  const std::vector<double> na = plots[0].Real("v(na)");
  ASSERT_EQ(y.size(), t.size());
  ASSERT_EQ(na.size(), t.size());
  // A is high from 0.1 to 0.6 us in every microsecond, B from 0.1 to 1.1 us
  // in every two: both are high from 0.1 to 0.6 us of every two.
  struct Level {
    double at, y, na;
  };
  for (const Level& l : {Level{0.05e-6, 5, 5}, Level{0.3e-6, 0, 0}, Level{0.8e-6, 5, 5}, Level{1.3e-6, 5, 0},
                         Level{1.8e-6, 5, 5}, Level{2.3e-6, 0, 0}, Level{3.3e-6, 5, 0}}) {
    EXPECT_NEAR(qvtest::ValueAt(t, y, l.at), l.y, 0.05) << "v(y) at " << l.at;
    EXPECT_NEAR(qvtest::ValueAt(t, na, l.at), l.na, 0.05) << "v(na) at " << l.at;
  }
  // A reaches 2 V 0.4 ns after 0.1 us; the gate switches 1 ns later, and
  // its output falls through 2.5 V half way along its 1 ns fall.
  double fall = -1;
  for (std::size_t i = 1; i < t.size() && fall < 0; ++i)
    if (t[i] > 0.09e-6 && y[i - 1] >= 2.5 && y[i] < 2.5) fall = t[i - 1] + (2.5 - y[i - 1]) * (t[i] - t[i - 1]) / (y[i] - y[i - 1]);
  EXPECT_NEAR(fall, 100.4e-9 + 1e-9 + 0.5e-9, 1e-9);
}

}  // namespace
