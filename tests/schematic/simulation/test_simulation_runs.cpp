// Run Simulation and the program starts of the schematic editor on a real
// RC low-pass: the netlist and its map, the suite's engine run to its end,
// and the viewer, the document browser and the circuit text editor started
// on the results with argument lists.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "common/find_file.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/memory.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_utils.h"
#include "schematic/shell/app_startup.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/shell/hierarchy_navigation.h"
#include "schematic/simulation/simulation_runs.h"
#include "schematic/simulation/simulation_watch.h"
#include "tests/schematic/simulation/run_fixture.h"

namespace {

using Args = std::vector<std::string>;

// The arguments after the program.
Args After(const qv::RecordingProgramStarter::Call& call) { return Args(call.argv.begin() + 1, call.argv.end()); }

bool Exists(const std::string& path) { return FileExists(path.c_str()) != 0; }

class SimulationRunTest : public RunFixture {
 protected:
  // An engine of the user's that records its arguments in args.txt beside
  // the netlist, waits `seconds`, and writes <netlist>.OUT.
  std::string ScriptEngine(const char* name, int seconds = 0) {
    const std::string path = Folder() + "/" + name;
    const std::string script = "#!/bin/sh\n"
                               "printf '%s\\n' \"$@\" > \"$(dirname \"$1\")/args.txt\"\n"
                               "sleep " + std::to_string(seconds) + "\n"
                               "echo 'user engine listing' > \"${1%.*}.OUT\"\n";
    WriteSideFile(name, script);
    ::chmod(path.c_str(), 0755);
    return path;
  }
  std::string ArgsFile() { return ReadFile(Folder() + "/args.txt"); }
};

TEST_F(SimulationRunTest, RcRunLeavesNetlistMapListingAndRawAndTheViewsStartOnThem) {
  // Blanks and quotes in the name reach every program inside one argument.
  SetSchematicPath((Folder() + "/rc \"low\" pass.sch").c_str());
  BuildRcLowPass();
  ASSERT_EQ(RunSimulation(nullptr, 0), 1) << ::testing::PrintToString(Boxes());

  ASSERT_EQ(runner_.Calls().size(), 1u);
  const auto& engine = runner_.Calls()[0];
  EXPECT_EQ(engine.program, "qvxspice");
  EXPECT_EQ(After(engine), (Args{RunFile(".CIR"), "-QVS"}));
  EXPECT_EQ(engine.options.workingDir, Doc().gSchematicFolder);
  EXPECT_EQ(runner_.LastExitCode(), 0);
  for (const char* suffix : {".CIR", ".MAP", ".OUT", ".RAW"}) EXPECT_TRUE(Exists(RunFile(suffix))) << suffix;
  const std::string listing = ReadFile(RunFile(".OUT"));
  EXPECT_NE(listing.find("\nBinary raw data file (.RAW): rc \"low\" pass.RAW\n"), std::string::npos) << listing;
  EXPECT_EQ(SimulationBroadcasts(true), (std::vector<long>{1}));
  EXPECT_EQ(Session().gTaskRunning, 1);
  EXPECT_EQ(Session().gParallelRunCount, 0);
  EXPECT_TRUE(Boxes().empty());

  struct View {
    void (*command)(void*);
    const char* program;
    Args args;
  };
  const View views[] = {
      {ViewSimulationOutput, "mirvo32", {RunFile(".OUT"), "-showMax"}},
      {BrowseSimulationOutput, "falbrune", {RunFile(".OUT")}},
      {ViewCircuitFile, "pelrot32", {"-qvs", RunFile(".CIR")}},
      {ViewCrossReferenceMap, "falbrune", {RunFile(".MAP")}},
      {OpenUserCommandsFile, "pelrot32", {"-qvs", RunFile(".MIS")}},
      {OpenAlterCommandsFile, "pelrot32", {"-qvs", RunFile(".ALT")}},
      {OpenPostDirectivesFile, "pelrot32", {"-qvs", RunFile(".PPD")}},
  };
  for (const View& v : views) {
    runner_.Clear();
    v.command(nullptr);
    ASSERT_EQ(runner_.Calls().size(), 1u) << v.program;
    EXPECT_EQ(runner_.Calls()[0].program, v.program);
    EXPECT_EQ(After(runner_.Calls()[0]), v.args);
  }
  // The browser's start hands the output over; the editor waits for nothing.
  runner_.Clear();
  BrowseSimulationOutput(nullptr);
  EXPECT_EQ(Session().gTaskRunning, 0);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SimulationRunTest, MultipleRunsWriteNumberedNetlistsAndTheRunsList) {
  RunMultipleSimulation(nullptr);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"You must run a simulation before using this command"}));
  EXPECT_TRUE(runner_.Calls().empty());

  BuildRcLowPass();
  ASSERT_EQ(RunSimulation(nullptr, 0), 1);
  EXPECT_EQ(SimulationBroadcasts(true).size(), 1u);
  runner_.Clear();
  RunMultipleSimulation(nullptr);
  RunMultipleSimulation(nullptr);
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(runner_.Calls().size(), 2u);
  EXPECT_EQ(After(runner_.Calls()[0]), (Args{RunFile(".2.CIR"), "-batch"}));
  EXPECT_EQ(After(runner_.Calls()[1]), (Args{RunFile(".3.CIR"), "-batch"}));
  for (const char* suffix : {".2.CIR", ".2.OUT", ".2.RAW", ".3.CIR", ".3.OUT", ".3.RAW"})
    EXPECT_TRUE(Exists(RunFile(suffix))) << suffix;
  EXPECT_EQ(ReadFile(RunFile(".RUNS")), RunFile(".2.OUT") + "\n" + RunFile(".3.OUT") + "\n");
  EXPECT_EQ(std::string(Doc().gNetlistPath), RunFile(".CIR"));
  EXPECT_EQ(Session().gParallelRunCount, 2);
  // The runs of a series tell no viewer to close.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(SimulationBroadcasts(false).size(), 1u);

  // A single run starts a new series.
  ASSERT_EQ(RunSimulation(nullptr, 0), 1);
  EXPECT_FALSE(Exists(RunFile(".RUNS")));
  EXPECT_EQ(Session().gParallelRunCount, 0);
}

TEST_F(SimulationRunTest, BrokenNetlistGivesTheEnginesErrorAndNoRawFile) {
  BuildRcLowPass();
  PartRecord* d1 = Place("D", "D1", "NOMODEL", 520, 240);
  Connect(SchPoint{400, 240}, Pin(d1, 1));
  Ground(d1, 2);
  // A model of a kind the engine does not know: the run starts and fails.
  Text(".MODEL NOMODEL NOSUCHKIND (IS=1N)", 160, 600);
  // Results of an earlier run must not outlive the failed one, in any case.
  WriteSideFile("circuit.OUT", "old listing\n");
  WriteSideFile("circuit.RAW", "old data");
  WriteSideFile("circuit.raw", "old data");

  ASSERT_EQ(RunSimulation(nullptr, 0), 1);
  EXPECT_NE(runner_.LastExitCode(), 0);
  const std::string listing = ReadFile(RunFile(".OUT"));
  EXPECT_EQ(listing.find("old listing"), std::string::npos);
  EXPECT_NE(listing.find("\n*ERROR*: "), std::string::npos) << listing;
  EXPECT_EQ(listing.find("(.RAW)"), std::string::npos) << listing;
  EXPECT_EQ(qv::FindFileNoCase(Folder(), "circuit.RAW"), "");
}

// A run the engine refuses is reported when its end is taken in: the
// engine's first error, and the listing offered (Yes opens it in the
// browser); the viewer's "No data found" is not the only word of it.
TEST_F(SimulationRunTest, FailedRunIsReportedWithTheEnginesFirstErrorAndOffersTheListing) {
  struct Case {
    const char* value;  // of R1
    const char* tran;   // the transient statement
    const char* error;  // the start of the error line the box shows
    qv::BoxAnswer answer;
  };
  const Case cases[] = {
      {"abc", ".TRAN 10U 5M", "*ERROR*: line ", qv::BoxAnswer::Yes},
      {"1K", ".TRAN 0 0", "*ERROR*: line ", qv::BoxAnswer::No},
  };
  BuildRcLowPass();
  PartRecord* r1 = Doc().gPartListHead->next;
  ASSERT_STREQ(r1->reference, "R1");
  TextRecord* tran = Doc().gTextListHead;
  while (tran && std::strncmp(tran->text, ".TRAN", 5) != 0) tran = tran->next;
  ASSERT_NE(tran, nullptr);
  auto set = [&](const char* value, const char* statement) {
    std::snprintf(r1->value, sizeof r1->value, "%s", value);
    std::snprintf(tran->text, sizeof tran->text, "%s", statement);
    MarkModified();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value + std::string(" ") + c.tran);
    set(c.value, c.tran);
    runner_.Clear();
    ASSERT_EQ(RunSimulation(nullptr, 0), 1);
    ASSERT_NE(runner_.LastExitCode(), 0);
    EXPECT_TRUE(Boxes().empty());
    const std::string first = FirstEngineError(RunFile(".OUT"));
    ASSERT_EQ(first.rfind(c.error, 0), 0u) << ReadFile(RunFile(".OUT"));
    messages_->QueueAnswer(c.answer);
    TakeInEndedSimulations();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"The simulation failed:\n\n" + first +
                                                 "\n\nDo you want to browse the output file?"}));
    EXPECT_EQ(RunningSimulationCount(), 0);
    const auto browsed = runner_.CallsOf("falbrune");
    ASSERT_EQ(browsed.size(), c.answer == qv::BoxAnswer::Yes ? 1u : 0u);
    if (!browsed.empty()) {
      EXPECT_EQ(browsed[0].argv.back(), RunFile(".OUT"));
    }
  }
  // A run that worked says nothing when it ends.
  set("1K", ".TRAN 10U 5M");
  ASSERT_EQ(RunSimulation(nullptr, 0), 1);
  ASSERT_EQ(runner_.LastExitCode(), 0);
  TakeInEndedSimulations();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(FailedRunText("", 139, true, false), "The simulation failed:\n\nThe simulator was stopped by a signal.");
}

// Every shipped example runs as Run Simulation runs it: opened, compiled,
// checked for parts without models (a title such as "Divider on two pages"
// is no diode), run by the engine, its data written.
TEST_F(SimulationRunTest, EveryShippedExampleRunsFromTheSchematic) {
  const std::string examples = std::string(QV_SOURCE_DIR) + "/resources/examples";
  // As the editor's start installs them: a block's hierarchy file is
  // compiled into the netlist.
  InstallHierarchyNetlistHooks();
  for (const auto& entry : std::filesystem::directory_iterator(examples))
    std::filesystem::copy_file(entry.path(), Folder() + "/" + entry.path().filename().string(),
                               std::filesystem::copy_options::overwrite_existing);
  int run = 0;
  for (const auto& entry : std::filesystem::directory_iterator(examples)) {
    if (entry.path().extension() != ".sch") continue;
    const std::string path = Folder() + "/" + entry.path().filename().string();
    SCOPED_TRACE(path);
    ASSERT_EQ(OpenSchematicPath(path.c_str(), -1), 1) << ::testing::PrintToString(Boxes());
    Boxes();
    runner_.Clear();
    ASSERT_EQ(RunSimulation(nullptr, 0), 1) << ::testing::PrintToString(Boxes());
    EXPECT_TRUE(Boxes().empty());
    ASSERT_EQ(runner_.CallsOf("qvxspice").size(), 1u);
    EXPECT_EQ(runner_.LastExitCode(), 0) << ReadFile(RunFile(".OUT"));
    EXPECT_TRUE(Exists(RunFile(".RAW")));
    TakeInEndedSimulations();
    EXPECT_TRUE(Boxes().empty());
    ++run;
  }
  EXPECT_GE(run, 7);
  SetHierarchyNetlistHooks({});
}

// A resistor whose value was emptied in its attributes once ran as a short
// of the engine's default and plotted V(OUT) = V(IN) as a success.
TEST_F(SimulationRunTest, PartWithoutItsValueIsRefusedByTheEngineWithItsLine) {
  BuildRcLowPass();
  PartRecord* r1 = Doc().gPartListHead->next;
  ASSERT_STREQ(r1->reference, "R1");
  r1->value[0] = '\0';
  ASSERT_EQ(RunSimulation(nullptr, 0), 1);
  EXPECT_EQ(runner_.LastExitCode(), 1);
  const std::string netlist = ReadFile(RunFile(".CIR"));
  const std::size_t at = netlist.find("\nR1 ");
  ASSERT_NE(at, std::string::npos) << netlist;
  std::string statement = netlist.substr(at + 1, netlist.find('\n', at + 1) - at - 1);
  while (!statement.empty() && (statement.back() == ' ' || statement.back() == '\r')) statement.pop_back();
  const long line = std::count(netlist.begin(), netlist.begin() + static_cast<long>(at) + 1, '\n') + 1;
  const std::string listing = ReadFile(RunFile(".OUT"));
  EXPECT_NE(listing.find("\n*ERROR*: line " + std::to_string(line) + ": the resistor R1 needs two nodes and a value: " +
                         statement + "\n"),
            std::string::npos)
      << listing;
  EXPECT_EQ(qv::FindFileNoCase(Folder(), "circuit.RAW"), "");
}

TEST_F(SimulationRunTest, FailedOrRefusedCompileStartsNoEngine) {
  BuildRcLowPass();
  ASSERT_EQ(RunSimulation(nullptr, 0), 1);
  ASSERT_EQ(SimulationBroadcasts(true).size(), 1u);
  runner_.Clear();

  // A statement too long to write leaves the netlist without R1 (result 0).
  PartRecord* r1 = Doc().gPartListHead->next;
  ASSERT_STREQ(r1->reference, "R1");
  r1->paramLines[0] = DuplicateString(std::string(6000, 'x').c_str());
  EXPECT_EQ(RunSimulation(nullptr, 0), 0);
  const std::vector<std::string> boxes = Boxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes[0].find("exceeds buffer size"), std::string::npos) << boxes[0];
  MemFree(r1->paramLines[0]);
  r1->paramLines[0] = nullptr;

  // The output question cancelled (-1).
  for (TextRecord* t = Doc().gTextListHead; t; t = t->next) t->text[0] = '*';
  messages_->QueueAnswer(qv::BoxAnswer::Cancel);
  EXPECT_EQ(RunSimulation(nullptr, 0), 0);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"No analysis commands specified"}));

  EXPECT_TRUE(runner_.Calls().empty());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(SimulationBroadcasts(false).size(), 1u);
  // What the last good run left stays until an engine starts again.
  EXPECT_TRUE(Exists(RunFile(".RAW")));
}

TEST_F(SimulationRunTest, AnotherEngineIsConfirmedOnceAndAnEngineChoiceSkipsTheQuestion) {
  BuildRcLowPass();
  // XSPICE left at its default runs the suite's own adapter: nothing to ask.
  Session().gSimulatorOption = 1;
  SelectSimulatorProgram();
  ASSERT_EQ(RunSimulation(nullptr, 0), 1);
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(runner_.CallsOf("qvxspice").size(), 1u);
  EXPECT_EQ(runner_.LastExitCode(), 0);

  // An XSPICE engine of the user's is confirmed before its first run only.
  const std::string engine = ScriptEngine("engine.sh");
  std::snprintf(Session().gXspiceProgram, sizeof Session().gXspiceProgram, "%s", engine.c_str());
  SelectSimulatorProgram();
  messages_->QueueAnswer(qv::BoxAnswer::Cancel);
  EXPECT_EQ(RunSimulation(nullptr, 0), 0);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Simulator selected is XSPICE\nDo you want to run simulation?"}));
  EXPECT_EQ(messages_->Shown().back().caption, "Quorvane Schematic - Warning");
  EXPECT_TRUE(runner_.CallsOf("engine.sh").empty());
  ASSERT_EQ(RunSimulation(nullptr, 0), 1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(runner_.CallsOf("engine.sh").size(), 1u);

  // An engine chosen from the menu before the first run is not questioned.
  Session().gConfirmEngine = 1;  // as at start
  Session().gSimulatorOption = 2;
  std::snprintf(Session().gLtspiceProgram, sizeof Session().gLtspiceProgram, "%s", engine.c_str());
  SelectSimulatorProgram();
  ClearRunConfirmation();
  ASSERT_EQ(RunSimulation(nullptr, 0), 1);
  EXPECT_TRUE(Boxes().empty());
}

// A run takes its engine and netlist from its inputs and gives back what it
// compiled and where the engine writes; the session's choices stay as they
// are, and only the Run Simulation command stores what the run changed.
TEST_F(SimulationRunTest, StartSimulationTakesItsInputsAndGivesBackItsResult) {
  BuildRcLowPass();
  SimulationRunInputs inputs = SimulationRunInputsOf(Doc(), Session());
  inputs.compile.engine.simulatorOption = 3;
  inputs.simulatorCommand = ScriptEngine("engine.sh");
  inputs.compile.netlistPath = RunFile(".7.CIR");
  SimulationRunResult result = StartSimulation(Doc(), inputs, SimulationRunKind::kSeries);
  EXPECT_EQ(result.started, 1);
  EXPECT_TRUE(result.engineQuestionAsked);
  EXPECT_FALSE(result.seriesRestarted);
  EXPECT_TRUE(result.compiled);
  EXPECT_EQ(result.compile.code, 1);
  EXPECT_EQ(result.compile.netlistPath, RunFile(".7.CIR"));
  EXPECT_EQ(result.outputPath, RunFile(".7.OUT"));
  EXPECT_EQ(result.rawPath, RunFile(".7.RAW"));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Simulator selected is Other\nDo you want to run simulation?"}));
  // The engine (waited for: it opens its results itself) ran on the netlist.
  EXPECT_EQ(ArgsFile(), RunFile(".7.CIR") + "\n");
  // A run of a series opens no viewer, and the session is as it was.
  EXPECT_TRUE(runner_.CallsOf("mirvo32").empty());
  EXPECT_EQ(Session().gConfirmEngine, 1);
  EXPECT_EQ(Session().gParallelRunCount, -1);
  EXPECT_EQ(Session().gSimulatorOption, 0);
  EXPECT_FALSE(Exists(RunFile(".CIR")));
}

// Engines of the user's: their command lines, and the viewer started by
// itself once a waited-for single run has left its output.
TEST_F(SimulationRunTest, EngineCommandLinesAndTheViewerAfterAWaitedRun) {
  BuildRcLowPass();
  ClearRunConfirmation();
  const std::string engine = ScriptEngine("engine.sh");
  std::snprintf(Session().gLtspiceProgram, sizeof Session().gLtspiceProgram, "%s", engine.c_str());
  std::snprintf(Session().gSimulationCommand, sizeof Session().gSimulationCommand, "%s", engine.c_str());
  const std::string netlist = RunFile(".CIR");

  struct Case {
    int option;
    int ltspiceBatch;
    bool waits;
    const char* args;       // after the netlist, as the engine received them
    const char* viewed;     // the file the viewer was started on; "" none
  };
  // The script writes <title>.OUT: LTspice's listing is its .LOG, and the
  // one an earlier run left is gone before the run, so no viewer opens it.
  const Case cases[] = {
      {2, 0, false, "-ascii\n", ""},
      {2, 1, true, "-b\n-ascii\n", ""},
      {3, 0, true, "", ".OUT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option * 10 + c.ltspiceBatch);
    Session().gSimulatorOption = c.option;
    Session().gLtspiceBatchMode = c.ltspiceBatch;
    SelectSimulatorProgram();
    std::filesystem::remove(Folder() + "/args.txt");
    WriteSideFile("circuit.LOG", "listing of an earlier LTspice run\n");
    runner_.Clear();
    ASSERT_EQ(RunSimulation(nullptr, 0), 1) << ::testing::PrintToString(Boxes());
    std::string args;
    if (c.waits) {
      args = ArgsFile();
    } else {
      ASSERT_EQ(runner_.CallsOf("engine.sh").size(), 1u);
      for (const std::string& a : After(runner_.CallsOf("engine.sh")[0])) args += a + "\n";
    }
    EXPECT_EQ(args, netlist + "\n" + c.args);
    if (c.option == 2) {
      EXPECT_FALSE(Exists(RunFile(".LOG")));
    }
    const auto viewers = runner_.CallsOf("mirvo32");
    if (c.viewed[0]) {
      ASSERT_EQ(viewers.size(), 1u);
      EXPECT_EQ(After(viewers[0]), (Args{RunFile(c.viewed), "-showMax"}));
    } else {
      EXPECT_TRUE(viewers.empty());
    }
  }
}

TEST_F(SimulationRunTest, WaitedEngineThatOutlivesTheStartTimeOutOpensNoStaleOutput) {
  BuildRcLowPass();
  ClearRunConfirmation();
  Session().gEngineStartTimeoutMs = 100;
  std::snprintf(Session().gSimulationCommand, sizeof Session().gSimulationCommand, "%s", ScriptEngine("slow.sh", 1).c_str());
  Session().gSimulatorOption = 3;
  SelectSimulatorProgram();
  WriteSideFile("circuit.OUT", "listing of an earlier run\n");
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(RunSimulation(nullptr, 0), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900));
  EXPECT_TRUE(runner_.CallsOf("mirvo32").empty());
  EXPECT_FALSE(Exists(RunFile(".OUT")));
  EXPECT_EQ(Session().gTaskRunning, 1);
  // Let the engine finish before the folder goes.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
}

TEST_F(SimulationRunTest, StartFailuresAndMissingFilesAreReported) {
  BuildRcLowPass();
  std::snprintf(Session().gSimulatorCommand, sizeof Session().gSimulatorCommand, "%s", "/nonexistent/engine -x");
  EXPECT_EQ(RunSimulation(nullptr, 0), 0);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Command: /nonexistent/engine -x \"" + RunFile(".CIR") +
                                               "\" -QVS failed.\nError code 2"}));
  EXPECT_EQ(Session().gTaskRunning, 0);

  std::filesystem::remove(RunFile(".MAP"));
  ViewCrossReferenceMap(nullptr);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Cross reference map file not available.\nRun View Circuit File or "
                                               "Run Simlation command first."}));

  // Without a schematic name the side files and runs do nothing.
  SetSchematicPath(nullptr);
  runner_.Clear();
  for (void (*command)(void*) : {OpenUserCommandsFile, OpenAlterCommandsFile, OpenPostDirectivesFile,
                                 ViewCircuitFile, RunFlatNetlistUtility})
    command(nullptr);
  EXPECT_EQ(RunSimulation(nullptr, 0), 0);
  EXPECT_TRUE(runner_.Calls().empty());
}

TEST_F(SimulationRunTest, RunSwitchesTheBiasDisplayOffAndDeletesTheBiasFile) {
  BuildRcLowPass();
  WriteSideFile("circuit.opb", "old bias");
  View().gBiasVoltagesShown = 1;
  View().gNodeNumbersShown = 2;
  ASSERT_EQ(RunSimulation(nullptr, 0), 1);
  EXPECT_EQ(View().gBiasVoltagesShown, 0);
  EXPECT_EQ(View().gNodeNumbersShown, 0);
  EXPECT_EQ(qv::FindFileNoCase(Folder(), "circuit.OPB"), "");
}

TEST_F(SimulationRunTest, FlatNetlistUtilityGetsTheCompiledNetlist) {
  BuildRcLowPass();
  RunFlatNetlistUtility(nullptr);
  ASSERT_EQ(runner_.Calls().size(), 1u);
  EXPECT_EQ(runner_.Calls()[0].program, "gostrel.exe");
  EXPECT_EQ(After(runner_.Calls()[0]), (Args{RunFile(".CIR")}));
  EXPECT_NE(ReadFile(RunFile(".CIR")).find("\nR1 IN OUT "), std::string::npos) << ReadFile(RunFile(".CIR"));
}

}  // namespace
