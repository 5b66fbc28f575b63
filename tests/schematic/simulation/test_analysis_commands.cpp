/*
 * Pins down, character by character, the command text written from a simulation set-up. Each test
 * fills the document's set-up records, calls a writer on a memory stream and compares what Text
 * returns, so blank lines, trailing spaces and number formats are part of the expectation. Later
 * tests do the same for the probe list and autoplot lines, and one checks how an AC output
 * variable is taken apart. Some tests write several times, and settings stay on from one step to
 * the next.
 */
#include "schematic/simulation/analysis_commands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/message_box.h"
#include "schematic/model/autoplot_setup.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/setup_lists.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/simulation/autoplot_lines.h"

namespace {

// Marks an optional number as not given. Most commands below leave such a value out, but an unset
// delay becomes 0 when a ceiling follows it, and an unset axis tick is printed as 9.99E+299.
constexpr double kUnset = 9.99e299;

class AnalysisCommandsTest : public ::testing::Test {
 protected:
  // The set-up as start-up leaves it.
  void SetUp() override {
    InitSimulationSetup();
    ResetSimulationSetup();
    out_ = open_memstream(&buffer_, &size_);
  }
  void TearDown() override {
    std::fclose(out_);
    std::free(buffer_);
    FreeSimulationSetup();
  }
  // As a member it is built before SetUp and destroyed after TearDown, so the set-up is
  // initialised and freed while this state is in place.
  ScopedSchematicState state_;
  // Returns what was written since the last call. Closing the stream and opening a fresh one is
  // what lets a test write and compare several times.
  std::string Text() {
    std::fflush(out_);
    std::string text(buffer_, size_);
    std::fclose(out_);
    std::free(buffer_);
    buffer_ = nullptr;
    out_ = open_memstream(&buffer_, &size_);
    return text;
  }
  // The set-up active with nothing on: the default save data group off.
  static SimulationSetup& Active() {
    Doc().gSimSetup.active = 1;
    Doc().gSimSetup.saveState = 0;
    return Doc().gSimSetup;
  }
  static void List(VariableList* list, std::initializer_list<const char*> items) {
    for (const char* i : items) AppendVariable(list, i);
  }
  // Autoplot set-up g (the count grows to take it) with its traces' lines.
  static AutoplotGraphSetup& Graph(int g) {
    // The count never shrinks here, so asking again for a lower index returns the same graph with
    // its settings.
    if (Doc().gAutoplotCount < g + 1) Doc().gAutoplotCount = g + 1;
    return Doc().gAutoplotGraphs[g];
  }
  // Room is reserved before the new index is used, and the trace is initialised before its
  // variables are appended. An empty list gives a trace without variables, which some tests fill
  // later.
  static AutoplotTraceSetup& Trace(AutoplotGraphSetup& graph, std::initializer_list<const char*> variables) {
    EXPECT_EQ(ReserveAutoplotTraces(&graph, graph.traceCount + 1), 1);
    AutoplotTraceSetup& trace = graph.traces[graph.traceCount++];
    InitAutoplotTrace(&trace);
    for (const char* v : variables) AppendVariable(&trace.variables, v);
    return trace;
  }

  std::FILE* out_ = nullptr;
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  qv::ScopedScriptedMessages ui_;
};

// Two analysis settings are on, so the empty text and the result 0 come from the inactive set-up
// and not from a lack of commands.
TEST_F(AnalysisCommandsTest, InactiveSetupWritesNothing) {
  Doc().gSimSetup.opOn = 1;
  Doc().gSimSetup.biasState = 1;
  EXPECT_EQ(WriteAnalysisCommands(out_, "Heading"), 0);
  EXPECT_EQ(Text(), "");
}

TEST_F(AnalysisCommandsTest, EveryAnalysisAndOutputInItsOrder) {
  SimulationSetup& s = Active();
  s.biasState = 1;
  s.opOn = 1;
  s.tfOn = 1;
  std::strcpy(s.tfOutput, "V(OUT)");
  std::strcpy(s.tfInput, "VIN");
  s.sensOn = 1;
  List(&s.sensVariables, {"V(OUT)", "I(VIN)"});
  s.dcState = 1;
  std::strcpy(s.dcVariable, "VIN");
  s.dcStart = -1, s.dcStop = 1, s.dcStep = 0.01;
  s.dcNestedOn = 1;
  std::strcpy(s.dcNestedVariable, "TEMP");
  s.dcNestedStart = 0, s.dcNestedStop = 100, s.dcNestedStep = 25;
  s.tranState = 1;
  s.tranStep = 1e-6, s.tranStop = 1e-3, s.tranDelay = 1e-4, s.tranCeiling = 1e-7;
  s.tranUic = 1;
  s.fourierState = 1;
  s.fourierFrequency = 1000;
  s.fourierHarmonics = 5;
  List(&s.fourierVariables, {"V(OUT)"});
  Doc().gFraSetup.state = 1;
  std::strcpy(Doc().gFraSetup.stepVariable, "VTEST");
  Doc().gFraSetup.sweepKind = 1;
  Doc().gFraSetup.start = 10, Doc().gFraSetup.stop = 1e5, Doc().gFraSetup.pointsPerDecade = 5;
  std::strcpy(Doc().gFraSetup.positiveNode, "OUT");
  std::strcpy(Doc().gFraSetup.negativeNode, "REF");
  // The unset tdmax has no entry in the .FRA line, and nper loses its fraction: 4.7 is written as
  // NPER=4.
  Doc().gFraSetup.tss = 1e-3, Doc().gFraSetup.tdmax = kUnset, Doc().gFraSetup.trmax = 60, Doc().gFraSetup.nper = 4.7;
  s.acState = 1;
  s.acSweepType = 0, s.acPoints = 20, s.acStart = 1, s.acStop = 1e6;
  s.noiseOn = 1;
  std::strcpy(s.noiseOutput, "V(OUT)");
  std::strcpy(s.noiseInput, "VIN");
  s.noiseInterval = 10;
  s.distoOn = 1;
  std::strcpy(s.distoLoad, "RL");
  // With the F2 ratio unset, the amplitude of 0.5 is not written either, and the line ends after
  // the reference power.
  s.distoInterval = 5, s.distoRefPower = 1e-3, s.distoF2Ratio = kUnset, s.distoF2Amplitude = 0.5;
  s.tempState = 1;
  AppendValue(&s.temperatures, -40);
  AppendValue(&s.temperatures, 27);
  s.stepState = 1;
  std::strcpy(s.stepKind, "PARAM");
  std::strcpy(s.stepVariable, "RVAL");
  s.stepMode = 2, s.stepPoints = 10, s.stepStart = 1, s.stepStop = 1000;
  s.mcState = 1;
  // The seed is written as SEED=5, and a default statistics value of -1 brings in the .INC line
  // with the session's path.
  s.mcRuns = 10, s.mcSeed = 5, s.mcDefaultStatistics = -1;
  std::strcpy(Session().gStatisticsIncludePath, "/opt/quorvane/STATSDEFAULT.TXT");
  s.saveState = 1;
  s.saveSinglePrecision = 1;
  Doc().gTransientSaveMin = 1e-8;
  s.saveMode = 1;
  List(&s.saveVariables, {"V(OUT)", "I(R1)"});
  s.printState = 1;
  Doc().gPrintDigits = 8;
  Doc().gPrintToFile = 1;
  std::strcpy(Doc().gPrintFileName, "results.txt");
  s.printSlots[2].on = 1;
  List(&s.printSlots[2].variables, {"VDB(OUT)", "VP(OUT)"});
  EXPECT_EQ(WriteAnalysisCommands(out_, "Quorvane Schematic 8.78c   Simulation Setup Commands"), 1);
  // The order of the lines is fixed by the writer, not by the order of the assignments above. The
  // .PROBE TSAVEMIN value has a small e, while the analysis lines use a capital E.
  EXPECT_EQ(Text(),
            "\n* Quorvane Schematic 8.78c   Simulation Setup Commands\n"
            ".OP\n"
            ".TF V(OUT) VIN\n"
            ".SENS V(OUT) I(VIN)\n"
            ".DC VIN -1 1 0.01 TEMP 0 100 25\n"
            ".TRAN 1E-06 0.001 0.0001 1E-07 UIC\n"
            ".FOUR 1000 5 V(OUT)\n"
            ".FRA VTEST DEC 10 100000 5 V(OUT,REF) TSS=0.001 TRMAX=60 NPER=4\n"
            ".AC DEC 20 1 1E+06\n"
            ".NOISE V(OUT) VIN 10\n"
            ".DISTO RL 5 0.001\n"
            ".TEMP -40 27\n"
            ".STEP DEC PARAM RVAL 1 1000 10\n"
            ".MC 10 SEED=5\n"
            ".INC \"/opt/quorvane/STATSDEFAULT.TXT\"\n\n"
            ".PROBE REAL4DATA\n"
            ".PROBE TSAVEMIN=1e-08\n"
            ".PROBE V(OUT) I(R1)\n"
            ".PRINT NUMDGT=8\n"
            ".PRINT FILE \"results.txt\"\n"
            ".PRINT AC VDB(OUT) VP(OUT)\n"
            "\n.OPTION SAVEOPB\n"
            "\n");
}

// The result is 1 when the analyses have the output they need and -1 when one has none. The
// commands are written in both cases, so a caller learns of the lack from the result alone.
TEST_F(AnalysisCommandsTest, ResultTellsWhetherAnalysesHaveOutput) {
  SimulationSetup& s = Active();
  s.biasState = 1;
  s.opOn = 1;
  EXPECT_EQ(WriteAnalysisCommands(out_, "H"), 1);  // .OP alone needs no saved data
  EXPECT_EQ(Text(), "\n* H\n.OP\n\n.OPTION SAVEOPB\n\n");
  s.dcState = 1;
  std::strcpy(s.dcVariable, "V1");
  EXPECT_EQ(WriteAnalysisCommands(out_, "H"), -1);
  EXPECT_EQ(Text(), "\n* H\n.OP\n.DC V1 0 0 0\n\n.OPTION SAVEOPB\n\n");
  // This simulator option writes .SAVE instead of .PROBE and leaves out the .OPTION SAVEOPB line.
  // With data now saved, the same .DC analysis gives 1.
  Session().gSimulatorOption = 3;
  s.saveState = 1;
  s.saveVoltagesOnly = 1;
  s.saveNoSubcircuits = 1;
  EXPECT_EQ(WriteAnalysisCommands(out_, "H"), 1);
  EXPECT_EQ(Text(), "\n* H\n.OP\n.DC V1 0 0 0\n.SAVE VONLY NOSUBCKT\n\n");
}

TEST_F(AnalysisCommandsTest, OptionalValuesOfTransientFourierAndDistortion) {
  SimulationSetup& s = Active();
  s.tranState = 1;
  // The values of .TRAN go by position, so the unset delay is written as 0 to keep the ceiling in
  // fourth place.
  s.tranStep = 1e-9, s.tranStop = 1e-6, s.tranDelay = kUnset, s.tranCeiling = 2e-9;
  s.fourierState = 1;
  s.fourierFrequency = 1e6;
  s.acState = 1;
  s.acSweepType = 2, s.acPoints = 100, s.acStart = 1e3, s.acStop = 2e3;
  s.distoOn = 1;
  std::strcpy(s.distoLoad, "RL");
  // An interval of 0 ends the .DISTO line after the load, so the reference power of 1 does not
  // appear.
  s.distoInterval = 0, s.distoRefPower = 1;
  Doc().gFraSetup.state = 1;
  std::strcpy(Doc().gFraSetup.stepVariable, "VT");
  // With the sweep kind left as it was, the line gives start, stop and step without DEC, and the
  // unset options add nothing.
  Doc().gFraSetup.start = 100, Doc().gFraSetup.stop = 1000, Doc().gFraSetup.step = 100;
  Doc().gFraSetup.tss = Doc().gFraSetup.tdmax = Doc().gFraSetup.trmax = Doc().gFraSetup.nper = kUnset;
  s.mcState = 1;
  // Kind 1 turns the multiple run into .WC. Its trailing space is expected, and it is why CORNERS
  // later follows two spaces.
  s.multiRunKind = 1;
  WriteAnalysisCommands(out_, "H");
  EXPECT_EQ(Text(),
            "\n* H\n.TRAN 1E-09 1E-06 0 2E-09\n.FOUR 1E+06\n.FRA VT 100 1000 100\n.AC LIN 100 1000 2000\n"
            ".DISTO RL\n.WC \n\n.OPTION SAVEOPB\n\n");
  s.worstCaseCorners = 1;
  // Fourier, .FRA and distortion are still switched on here, yet none is written once the
  // transient and AC analyses are off.
  s.tranState = s.acState = 0;
  WriteAnalysisCommands(out_, "H");
  EXPECT_EQ(Text(), "\n* H\n.WC  CORNERS\n\n.OPTION SAVEOPB\n\n");
}

TEST_F(AnalysisCommandsTest, ValueListsWrapAtTheirLineLength) {
  SimulationSetup& s = Active();
  Session().gSimulatorOption = 1;
  s.tempState = 1;
  std::string line = ".TEMP";
  std::string expected = "\n* H\n";
  for (int i = 0; i < 40; ++i) {
    AppendValue(&s.temperatures, 100.5);
    line += " 100.5";
    // The length is tested after a value is added. ".TEMP" has 5 characters and each value adds 6,
    // so 22 values make 137 and end the first line; the other 18 follow the "+ ".
    if (line.size() >= 136) {
      expected += line + "\n";
      line = "+ ";
    }
  }
  expected += line + "\n\n";
  WriteAnalysisCommands(out_, "H");
  EXPECT_EQ(Text(), expected);
  // A list that fills its last line exactly leaves a "+ " line.
  FreeValueList(&s.temperatures);
  for (int i = 0; i < 22; ++i) AppendValue(&s.temperatures, 100.5);
  WriteAnalysisCommands(out_, "H");
  std::string full = ".TEMP";
  for (int i = 0; i < 22; ++i) full += " 100.5";
  EXPECT_EQ(Text(), "\n* H\n" + full + "\n+ \n\n");
  s.tempState = 0;
  s.stepState = 1;
  std::strcpy(s.stepVariable, "R1");
  // Mode 10 puts LIST% and the values after the variable, whereas mode 1 below puts LIN before it.
  s.stepMode = 10;
  AppendValue(&s.stepValues, 5);
  AppendValue(&s.stepValues, 10);
  WriteAnalysisCommands(out_, "H");
  EXPECT_EQ(Text(), "\n* H\n.STEP R1 LIST% 5 10\n\n");
  FreeValueList(&s.stepValues);
  WriteAnalysisCommands(out_, "H");
  EXPECT_EQ(Text(), "\n* H\n\n");  // an empty value list writes no .STEP
  s.stepMode = 1, s.stepStart = 1, s.stepStop = 2, s.stepIncrement = 0.5;
  WriteAnalysisCommands(out_, "H");
  EXPECT_EQ(Text(), "\n* H\n.STEP LIN R1 1 2 0.5\n\n");
}

TEST_F(AnalysisCommandsTest, PrintRequestsTakeFiveVariablesPerLine) {
  SimulationSetup& s = Active();
  Session().gSimulatorOption = 1;
  s.printState = 1;
  PrintSlot& ac = s.printSlots[2];
  ac.on = 1;
  // Each run replaces the AC variables with V(1) to V(n) and returns the text of that write alone.
  auto run = [&](int n) {
    FreeVariableList(&ac.variables);
    for (int i = 1; i <= n; ++i) AppendVariable(&ac.variables, ("V(" + std::to_string(i) + ")").c_str());
    WriteAnalysisCommands(out_, "H");
    return Text();
  };
  EXPECT_EQ(run(7), "\n* H\n.PRINT AC V(1) V(2) V(3) V(4) V(5)\n.PRINT AC V(6) V(7)\n\n");
  // A count that is a multiple of five leaves an extra empty line, as with 10 below; 7 does not,
  // and an empty list still writes a bare .PRINT AC.
  EXPECT_EQ(run(5), "\n* H\n.PRINT AC V(1) V(2) V(3) V(4) V(5)\n\n\n");
  EXPECT_EQ(run(10), "\n* H\n.PRINT AC V(1) V(2) V(3) V(4) V(5)\n.PRINT AC V(6) V(7) V(8) V(9) V(10)\n\n\n");
  EXPECT_EQ(run(0), "\n* H\n.PRINT AC\n\n");
  s.printSlots[1].on = 1;
  // Analysis 5 in slot 1 is written as TRAN/ALL, and its line comes ahead of the AC line of slot
  // 2.
  s.printSlots[1].analysis = 5;
  AppendVariable(&s.printSlots[1].variables, "V(OUT)");
  EXPECT_EQ(run(1), "\n* H\n.PRINT TRAN/ALL V(OUT)\n.PRINT AC V(1)\n\n");
}

// The result is the modifier's index and base is the vector without it: VDB(OUT) gives 0 and
// V(OUT). Text without a modifier gives 2 and stays as it is, as does lower case "vdb(out)". In
// the bracket form the inside is the base, even when the closing bracket is missing.
TEST_F(AnalysisCommandsTest, AcOutputVariablesReduceToTheSavedVector) {
  struct Case {
    const char* text;
    int index;
    const char* base;
  };
  const Case cases[] = {
      {"VDB(OUT)", 0, "V(OUT)"}, {"VT(OUT)", 6, "V(OUT)"},     {"DB[V(1)/V(2)]", 0, "V(1)/V(2)"},
      {"IC(Q1)", 2, "IC(Q1)"},   {"V(OUT)", 2, "V(OUT)"},      {"XYZ", 2, "XYZ"},
      {"IP(R1)", 1, "I(R1)"},    {"GV[V(2)]", 7, "V(2)"},      {"vdb(out)", 2, "vdb(out)"},
      {"M[V(3)", 2, "V(3)"},     {"DBMV(V3)", 2, "DBMV(V3)"},
  };
  for (const Case& c : cases) {
    std::string base;
    EXPECT_EQ(ParseAcOutputVariable(c.text, &base), c.index) << c.text;
    EXPECT_EQ(base, c.base) << c.text;
  }
  // The old content shows that null clears the base as well as returning -1.
  std::string base = "left";
  EXPECT_EQ(ParseAcOutputVariable(nullptr, &base), -1);
  EXPECT_EQ(base, "");
  std::string longName = "V(" + std::string(80, 'n') + ")";
  ParseAcOutputVariable(longName.c_str(), &base);
  // The name has 83 characters, and the base is cut to 63.
  EXPECT_EQ(base.size(), 63u);
  EXPECT_EQ(LookupAcModifier("DBMV"), 9);
  EXPECT_EQ(LookupAcModifier("db"), -1);
}

// VDB(OUT), VP(OUT) and "v(out)" all come down to V(OUT), which is listed once, so names are
// compared without regard to case. The braced expression adds nothing, and neither do the disabled
// trace and the disabled graph. The result counts the names written, here 2.
TEST_F(AnalysisCommandsTest, ProbeListNamesEachTracedVectorOnce) {
  AutoplotGraphSetup& ac = Graph(0);
  ac.analysis = 3;
  Trace(ac, {"VDB(OUT)"});
  Trace(ac, {"VP(OUT)", "{VDB(OUT)-VDB(IN)}"});
  AutoplotGraphSetup& tran = Graph(1);
  tran.analysis = 2;
  Trace(tran, {"v(out)", "I(R1)"});
  Trace(tran, {"V(HIDDEN)"}).enabled = 0;
  AutoplotGraphSetup& off = Graph(2);
  off.enabled = 0;
  Trace(off, {"V(OFF)"});
  EXPECT_EQ(WriteAutoplotProbeList(out_), 2);
  EXPECT_EQ(Text(), ".PROBE V(OUT) I(R1)\n");

  // Long lists go on in new ".PROBE" lines once they pass 136 characters.
  AutoplotTraceSetup& many = Trace(tran, {});
  std::string expected;
  std::string line = ".PROBE V(OUT) I(R1)";
  for (int i = 0; i < 12; ++i) {
    std::string name = "V(NODE_NUMBER_" + std::to_string(i) + ")";
    AppendVariable(&many.variables, name.c_str());
    line += " " + name;
    // The first line starts with 19 characters and each new name adds 17, so the seventh brings it
    // to 138 and ends it. The other five names go on a second .PROBE line, and the result is 2 +
    // 12 = 14.
    if (line.size() > 136) {
      expected += line + "\n";
      line = ".PROBE";
    }
  }
  if (line != ".PROBE") expected += line + "\n";
  EXPECT_EQ(WriteAutoplotProbeList(out_), 14);
  EXPECT_EQ(Text(), expected);
}

TEST_F(AnalysisCommandsTest, SaveModeTwoAddsTheAutoplotVariables) {
  SimulationSetup& s = Active();
  Session().gSimulatorOption = 1;
  s.saveState = 1;
  // The listed variables get their own .PROBE line, followed by one for the traced vectors and
  // then the autoplot lines.
  s.saveMode = 2;
  List(&s.saveVariables, {"V(IN)"});
  Doc().gAutoplotState = 1;
  AutoplotGraphSetup& g = Graph(0);
  g.analysis = 2;
  Trace(g, {"V(OUT)"});
  WriteAnalysisCommands(out_, "H");
  EXPECT_EQ(Text(), "\n* H\n.PROBE V(IN)\n.PROBE V(OUT)\n#AUTOPLOT  TRAN V(OUT)\n\n");
}

TEST_F(AnalysisCommandsTest, AutoplotLinesOfTheAcGainExample) {
  // The disabled graph at index 0 writes nothing but keeps its number, so the graph at index 1 is
  // headed as #2.
  Graph(0).enabled = 0;
  AutoplotGraphSetup& g = Graph(1);
  g.chartKind = 0;
  g.analysis = 3;
  // Scale 3 gives both XLOG and YLOG. The tick of 0 is written as it stands.
  g.axisScale = 3;
  g.xRangeFixed = 1;
  g.xMin = 10, g.xMax = 100000, g.xTick = 0;
  std::strcpy(g.xLabel, "Frequency");
  AutoplotTraceSetup& t = Trace(g, {"VDB(OUT)"});
  t.plotNumber = 1;
  std::strcpy(t.yLabel, "Gain");
  std::strcpy(t.description, "gain");
  t.descriptionTyped = 1;
  WriteAutoplotLines(out_);
  EXPECT_EQ(Text(),
            "\n"
            "* Autoplot graph #2\n"
            "#AUTOPLOT AC  XLOG YLOG XAXIS=(10,100000,0)\n"
            "#AUTOPLOT AC XLABEL=\"Frequency\"\n"
            "#AUTOPLOT  AC 1 YLABEL=\"Gain\" \n"
            "#AUTOPLOT  AC 1 VDB(OUT)  ;gain\n");
}

TEST_F(AnalysisCommandsTest, AutoplotChartKindsLabelsAndLongTraces) {
  AutoplotGraphSetup& smith = Graph(0);
  smith.chartKind = 1;
  smith.xRangeFixed = 1;
  smith.xMin = 0, smith.xMax = 1, smith.xTick = 0.25;
  // A Smith chart takes its axis range but not this variable, which is missing from the expected
  // text.
  std::strcpy(smith.xVariable, "IGNORED");
  Trace(smith, {"S11"});
  WriteAutoplotLines(out_);
  EXPECT_EQ(Text(), "#AUTOPLOT  XAXIS=(0,1,0.25)\n#AUTOPLOT SMITHCHART S11\n");

  AutoplotGraphSetup& plain = Graph(0);
  // This is the same graph as the Smith chart above, so its settings and trace are cleared before
  // it is used again.
  ClearAutoplotGraph(&plain);
  plain.analysis = 2;
  AutoplotTraceSetup& labelOnly = Trace(plain, {});
  std::strcpy(labelOnly.yLabel, "Volts");
  AutoplotTraceSetup& longTrace = Trace(plain, {});
  longTrace.plotNumber = 2;
  longTrace.yLog = 1;
  longTrace.yRangeFixed = 1;
  longTrace.yMin = 1e-3, longTrace.yMax = 10, longTrace.yTick = kUnset;
  // A long trace repeats this whole prefix, options included, on each further line instead of
  // using a "+ " continuation.
  const std::string prefix = "#AUTOPLOT  TRAN 2 YLOG YAXIS=(0.001,10,9.99E+299)";
  std::string expected = "#AUTOPLOT  TRAN YLABEL=\"Volts\" \n#AUTOPLOT  TRAN\n";
  std::string line = prefix;
  for (int i = 0; i < 30; ++i) {
    std::string v = "V(LONG_NODE_" + std::to_string(i) + ")";
    AppendVariable(&longTrace.variables, v.c_str());
    line += " " + v;
    if (line.size() > 136) {
      expected += line + "\n";
      // The prefix has 49 characters and the names add 15 or 16 each, so each line ends after six
      // variables. The thirtieth fills the fifth line, nothing is left over, and the expected text
      // ends with an empty line.
      line = i < 29 ? prefix : "";
    }
  }
  expected += line + "\n";
  Trace(plain, {"V(NOT_WRITTEN)"}).enabled = 0;
  WriteAutoplotLines(out_);
  EXPECT_EQ(Text(), expected);
}

}  // namespace
