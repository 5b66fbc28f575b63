/*
 * Follows output statements of a deck from their text to the tables of a listing. PlanOutputs
 * turns the statements and facts about the run into a plan of tables, Fourier analyses and
 * frequency responses, plus messages for what it cannot do. OutputCommands turns that plan into
 * ngspice commands that write files under a given prefix, and OutputTableLines reads such files
 * back with the same plan, folder and prefix. No simulator runs here: the last test writes the
 * files by hand, so the file names and column layouts in it are part of what is checked.
 */
#include "engine/qvxspice/output_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

qv::DeckRunFacts OutputFacts(std::initializer_list<std::pair<const char*, const char*>> statements) {
  qv::DeckRunFacts facts;
  int line = 20;
  for (const auto& [keyword, rest] : statements) {
    facts.statements.push_back({"line " + std::to_string(line++), keyword, rest});
  }
  facts.analyses = {".DC", ".TRAN", ".AC", ".NOISE"};
  facts.dcSweepVariable = "v1";
  return facts;
}

// Joins messages of every kind, one per line, so that a test can search for a part of one without
// fixing its position.
std::string Warnings(const qv::OutputPlan& plan) {
  std::string text;
  for (const qv::EngineMessage& m : plan.messages) text += m.text + "\n";
  return text;
}

TEST(OutputTables, PrintVariablesBecomeNgspiceExpressionsOfTheirAnalysis) {
  const qv::OutputPlan plan = qv::PlanOutputs(
      OutputFacts({{".PRINT", " TRAN V(OUT) V(A,B) I(R1) IC(Q1)"},
             {".PRINT", " AC V(OUT) VDB(OUT) VP(OUT) VR(OUT) VI(OUT) VG(OUT) IM(V1) I(R1)"},
             {".PRINT", " DC V(OUT) ; a comment"},
             {".PRINT", " NOISE INOISE ONOISE"},
             {".PRINT", " TRAN/ALL V(OUT)"},
             {".PRINT", " DISTO HD2"},
             {".PRINT", " NUMDGT=6"},
             {".PRINT", " FILE \"tables out.txt\""}}));
  // Eight statements give five tables: DISTO is refused with a warning, while NUMDGT and FILE only
  // set the digits and the file name of the whole plan.
  ASSERT_EQ(plan.tables.size(), 5u);
  EXPECT_EQ(plan.tables[0].plot, "tran1");
  // A plain TRAN table is printed at the print steps, while TRAN/ALL, the fifth table, is not.
  EXPECT_TRUE(plan.tables[0].atSteps);
  EXPECT_EQ(plan.tables[0].scale, "TIME");
  EXPECT_EQ(plan.tables[0].names, (std::vector<std::string>{"V(OUT)", "V(A,B)", "I(R1)", "IC(Q1)"}));
  EXPECT_EQ(plan.tables[0].expressions, (std::vector<std::string>{"v(out)", "(v(a)-v(b))", "@r1[i]", "@q1[ic]"}));
  EXPECT_EQ(plan.tables[1].analysis, "AC ANALYSIS");
  // Seven expressions come from eight variables, since I(R1) is left out of the AC table. The
  // phase is scaled by 180/pi because ph gives radians here, and VG, the group delay, is minus the
  // slope of the continuous phase over 2*pi.
  EXPECT_EQ(plan.tables[1].expressions,
            (std::vector<std::string>{"mag(v(out))", "db(v(out))", "(180/pi)*ph(v(out))", "real(v(out))",
                                      "imag(v(out))", "-deriv(cph(v(out)))/(2*pi)", "mag(i(v1))"}));
  EXPECT_EQ(plan.tables[2].scale, "V1");
  EXPECT_EQ(plan.tables[2].plot, "dc1");
  EXPECT_EQ(plan.tables[3].expressions, (std::vector<std::string>{"inoise_spectrum", "onoise_spectrum"}));
  EXPECT_FALSE(plan.tables[4].atSteps);
  EXPECT_EQ(plan.digits, 6);
  // The quotes around the name are removed and the space within it is kept.
  EXPECT_EQ(plan.file, "tables out.txt");
  // Device currents need saving; in AC ngspice has none of a resistor.
  EXPECT_EQ(plan.saves, (std::vector<std::string>{"@q1[ic]", "@r1[i]", "i(v1)", "v(a)", "v(b)", "v(out)"}));
  const std::string warnings = Warnings(plan);
  EXPECT_NE(warnings.find("line 21: .PRINT variable I(R1) cannot be printed"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("line 25: .PRINT DISTO"), std::string::npos) << warnings;
}

TEST(OutputTables, MissingAnalysesAndFourierForms) {
  qv::DeckRunFacts facts = OutputFacts({{".PRINT", " AC V(OUT)"},
                                  {".FOUR", " 1k V(OUT) V(IN)"},
                                  {".FOUR", " 1000 5 V(OUT)"},
                                  {".FOUR", " V(OUT)"},
                                  {".FOUR", " 1000 5000 V(OUT)"}});
  // Replaces the default list, so the AC table has no analysis to draw from and must be refused
  // with a warning.
  facts.analyses = {".TRAN"};
  const qv::OutputPlan plan = qv::PlanOutputs(facts);
  EXPECT_TRUE(plan.tables.empty());
  // Only the first two .FOUR statements are usable. The other two lack a frequency or ask for 5000
  // harmonics, and each leaves a warning instead of an entry.
  ASSERT_EQ(plan.fouriers.size(), 2u);
  EXPECT_EQ(plan.fouriers[0].frequency, "1000");
  // Without a count the number of harmonics is 9. In the next statement the second number, 5, is
  // the count.
  EXPECT_EQ(plan.fouriers[0].harmonics, 9);
  EXPECT_EQ(plan.fouriers[0].expressions, (std::vector<std::string>{"v(out)", "v(in)"}));
  EXPECT_EQ(plan.fouriers[1].harmonics, 5);
  const std::string warnings = Warnings(plan);
  EXPECT_NE(warnings.find("line 20: .PRINT AC has no .AC analysis"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("line 23: .FOUR needs its fundamental frequency"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("line 24: .FOUR takes 1 to 1000 harmonics"), std::string::npos) << warnings;
  const std::vector<std::string> commands = qv::OutputCommands(plan, ".run1-");
  // The count ngspice takes includes the DC row, so 5 harmonics need nfreqs = 6.
  EXPECT_NE(std::find(commands.begin(), commands.end(), "set nfreqs = 6"), commands.end());
  EXPECT_NE(std::find(commands.begin(), commands.end(), "fourier 1000 v(out) v(in) > .run1-fourier1.txt"),
            commands.end());
}

TEST(OutputTables, FrequencyResponseSweepsItsTestSignal) {
  qv::DeckRunFacts facts = OutputFacts({{".FRA", " V1 100 300 100 V(OUT) TDMAX=1E-06 NPER=10 TSS=1m"},
                                  {".FRA", " VIN DEC 10 1000 1 V(A,B) TRMAX=1"},
                                  {".FRA", " V1 100 1000 100 NPER=10"},
                                  {".FRA", " V9 100 1000 100 V(OUT)"},
                                  {".FRA", " V1 DEC 100 10 1 V(OUT)"},
                                  {".FRA", " V1 100 200 100 V(OUT) NPER=1e16"}});
  // Gives each source's name and its two nodes. The reference signal is the voltage between these
  // nodes, so v1 from in to 0 gives v(in), and vin from x to y gives a difference.
  facts.voltageSources = {{"v1", "in", "0", true}, {"vin", "x", "y", true}};
  const qv::OutputPlan plan = qv::PlanOutputs(facts);
  // Two of the six statements become responses. The unused TRMAX only draws a message and its
  // response stays, but a missing node, an unknown source, a reversed range or an NPER out of
  // range drops the whole statement.
  ASSERT_EQ(plan.responses.size(), 2u);
  const qv::OutputPlan::FrequencyResponse& r = plan.responses[0];
  EXPECT_EQ(r.frequencies, (std::vector<double>{100, 200, 300}));
  EXPECT_EQ(r.measured, "v(out)");
  EXPECT_EQ(r.reference, "v(in)");
  EXPECT_EQ(r.periods, 10);
  EXPECT_EQ(r.maxStep, 1e-6);
  EXPECT_EQ(r.settle, 1e-3);
  // DEC with 1 point per decade multiplies by ten from 10 to 1000, whereas the first statement
  // adds its step of 100 from 100 to 300.
  EXPECT_EQ(plan.responses[1].frequencies, (std::vector<double>{10, 100, 1000}));
  EXPECT_EQ(plan.responses[1].measured, "(v(a)-v(b))");
  EXPECT_EQ(plan.responses[1].reference, "(v(x)-v(y))");
  const std::string messages = Warnings(plan);
  EXPECT_NE(messages.find("line 21: .FRA's TRMAX is not used"), std::string::npos) << messages;
  EXPECT_NE(messages.find("line 22: .FRA needs its measurement node"), std::string::npos) << messages;
  EXPECT_NE(messages.find("line 23: .FRA needs its test signal V9 to be a V source"), std::string::npos) << messages;
  EXPECT_NE(messages.find("line 24: .FRA needs 0 < start <= stop"), std::string::npos) << messages;
  EXPECT_NE(messages.find("line 25: .FRA needs NPER between 1 and 10000"), std::string::npos) << messages;
  const std::vector<std::string> commands = qv::OutputCommands(plan, "p-");
  // This is the run for 200 Hz, whose period is 5 ms. The step is a hundredth of it, 5e-05, and
  // the stop time is the settling time plus ten periods: 0.001 + 10 * 0.005 = 0.051. Saving starts
  // at 0.001, once the circuit has settled, and the last number is TDMAX.
  EXPECT_NE(std::find(commands.begin(), commands.end(), "tran 5e-05 0.051 0.001 1e-06"), commands.end());
  // The file name holds the number of the response and that of the frequency, both counted from 1:
  // 300 Hz is the third of the first response.
  EXPECT_NE(std::find(commands.begin(), commands.end(), "fourier 300 v(out) v(in) > p-fra1-3.txt"), commands.end());
}

// The tables in the form the viewer's listing reader takes, from the files
// ngspice writes (wrdata columns, fourier's text).
TEST(OutputTables, FilesBecomeSuiteListingTables) {
  // The process number keeps test processes that run at the same time out of each other's folders.
  const std::string folder = (fs::temp_directory_path() / ("qvxtab-" + std::to_string(::getpid()))).string();
  fs::create_directories(folder);
  std::ofstream(folder + "/r-table1.txt") << " time          v(out)\n 0.000000e+00  1.000000e+00 \n 1.000000e-03 "
                                             " -2.500000e-01 \n";
  std::ofstream(folder + "/r-fourier1.txt")
      << "Fourier analysis for v(out):\n  No. Harmonics: 3, THD: 33.3 %, Gridsize: 1024, Interpolation Degree: 1\n\n"
         "Harmonic Frequency   Magnitude   Phase       Norm. Mag   Norm. Phase\n"
         "-------- ---------   ---------   -----       ---------   -----------\n"
         " 0       0           0.5         0           0           0\n"
         " 1       1000        1.27324     -0.17578    1           0\n"
         " 2       2000        0.424       -0.5        0.333       -0.35\n";
  // Two harmonics are asked for, which matches the three rows in the file: row 0 becomes the DC
  // COMPONENT line, and rows 1 and 2 fill the harmonic table.
  const qv::OutputPlan plan = qv::PlanOutputs(OutputFacts({{".PRINT", " TRAN V(OUT)"}, {".FOUR", " 1k 2 V(OUT)"}}));
  std::vector<qv::EngineMessage> messages;
  const std::vector<std::string> lines = qv::OutputTableLines(plan, folder, "r-", "85", messages);
  const std::vector<std::string> expected{
      "",
      " ****     TRANSIENT ANALYSIS               TEMPERATURE =    85.000 DEG C",
      "",
      "   TIME             V(OUT)",
      "",
      "   0.0000000E+00    1.0000000E+00",
      "   1.0000000E-03    -2.5000000E-01",
      "",
      "",
      " ****     FOURIER HARMONIC ANALYSIS        TEMPERATURE =    85.000 DEG C",
      "",
      " FOURIER COMPONENTS OF TRANSIENT RESPONSE V(OUT)",
      "",
      " DC COMPONENT = 5.0000000E-01",
      "",
      " HARMONIC   FREQUENCY    FOURIER    NORMALIZED    PHASE       NORMALIZED",
      "    NO         (HZ)     COMPONENT    COMPONENT    (DEG)       PHASE (DEG)",
      "",
      "        1    1.0000000E+03    1.2732400E+00    1.0000000E+00   -1.7578000E-01    0.0000000E+00",
      "        2    2.0000000E+03    4.2400000E-01    3.3300000E-01   -5.0000000E-01    -3.5000000E-01",
      "",
      " THD = 3.3300000E+01 PERCENT",
      ""};
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(messages.empty());
  // A table ngspice did not write is named, and the rest still comes.
  fs::remove(folder + "/r-table1.txt");
  // The 15 lines are the Fourier part of the 23 above. The missing table takes its 8 lines with
  // it, heading included.
  EXPECT_EQ(qv::OutputTableLines(plan, folder, "r-", "27", messages).size(), 15u);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "line 20: the simulator printed no .PRINT table");
  fs::remove_all(folder);
}

}  // namespace
