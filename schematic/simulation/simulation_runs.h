// Simulation runs and the starts of the other programs of the suite.
//
// A run compiles the netlist <title>.CIR (with its map), tells running
// viewers that a simulation starts, and starts the chosen engine on the
// netlist without waiting for it. The results, the netlist, the map and the
// user's side files are opened in the viewer, the document browser and the
// circuit text editor with the program commands of the settings.
#pragma once

#include <string>

#include "schematic/simulation/netlist_compiler.h"

struct SchematicDocument;
struct SchematicSession;

// A single run, or one run of a series (Run Multiple/Parallel Simulation),
// whose runs the viewer reads together afterwards.
enum class SimulationRunKind { kSingle, kSeries };

// What a run needs besides the document.
struct SimulationRunInputs {
  // The compile: the netlist the engine runs, its side files and the engine
  // the netlist is written for (compile.engine.simulatorOption is the engine
  // started).
  NetlistCompileInputs compile;
  // The schematic's folder, where the run works ("" stays where it is).
  std::string schematicFolder;
  // Files a run deletes first: the engine's command file and, before a
  // single run, the list of runs of a series ("" for none).
  std::string commandFilePath;
  std::string runsPath;
  // The engine's program command, LTspice's batch mode, and the viewer's
  // command for the engines that do not start it by themselves.
  std::string simulatorCommand;
  bool ltspiceBatchMode = false;
  std::string postProcessorCommand;
  // Ask "Simulator selected is %s..." before running an engine other than
  // the suite's adapter (the first run of a session).
  bool confirmEngine = false;
  // Save the document before the run.
  bool autoSaveFirst = false;
};
// The inputs of a run of the document with the session's engine and
// settings.
SimulationRunInputs SimulationRunInputsOf(const SchematicDocument& document, const SchematicSession& session);

// What a run gives back.
struct SimulationRunResult {
  // 1 when the engine was started, 0 when the run ended before (nothing to
  // run, the question was cancelled, the compile failed, the engine could
  // not be started).
  int started = 0;
  // The engine question was asked (whatever the answer): the session asks
  // no more.
  bool engineQuestionAsked = false;
  // A single run started afresh: the series count starts again from it.
  bool seriesRestarted = false;
  // Whether the compile ran, and what it gave back.
  bool compiled = false;
  NetlistCompileResult compile;
  // The listing (or LTspice log) the engine writes, and the data file.
  std::string outputPath;
  std::string rawPath;
};

// A run of the document: the question about an engine other than the
// suite's adapter (when inputs.confirmEngine), the save first (when asked),
// the bias display off and its file gone, the compile into
// inputs.compile.netlistPath, the earlier results deleted, then the engine
// started on the netlist without waiting for it (the engines that open their
// results themselves are waited for, and a single run of theirs then opens
// the listing in the viewer). Viewers hear that a single run starts. The
// session is not written: the caller stores what the result says changed.
SimulationRunResult StartSimulation(SchematicDocument& document, const SimulationRunInputs& inputs,
                                    SimulationRunKind kind);
// What a run asks of the shell before it starts: the automatic save the
// settings may ask for, and the bias display switched off as its View menu
// items switch it (checked: the item is checked now). The shell installs its
// own at start-up; until then a run does neither.
class SimulationRunHooks {
 public:
  virtual ~SimulationRunHooks() = default;
  virtual void AutoSaveNow() {}
  virtual void ToggleBiasVoltages(bool checked) { (void)checked; }
  virtual void ToggleBiasCurrents(bool checked) { (void)checked; }
};
// Installs hooks (not owned); null restores the default that does nothing.
// Returns the previous one (null for the default).
SimulationRunHooks* SetSimulationRunHooks(SimulationRunHooks* hooks);

// Simulation > Run Simulation (204); batch 1 for a run of Run
// Multiple/Parallel Simulation: StartSimulation with the program's
// document and session, whose results go back into the session. Returns
// SimulationRunResult::started.
int RunSimulation(void* owner, int batch);
// Simulation > Run Multiple/Parallel Simulation (213): the next run
// <title>.N.CIR (N from 2), listed in <title>.RUNS.
void RunMultipleSimulation(void* owner);
// Adds the output listing of a run to the list of runs at runsPath (the
// list is written anew with the line added). 1, or 0 after an error box; the
// list then stays as it was.
int ListRunOutput(const char* runsPath, const std::string& output);
// File > Flat Netlist (121).
void RunFlatNetlistUtility(void* owner);
// Simulation > Open User SPICE Commands File (201), the set-up dialog's
// ".ALTER" button and the post-processor directives button: <title>.MIS,
// .ALT and .PPD in the circuit text editor, whether or not they exist.
void OpenUserCommandsFile(void* owner);
void OpenAlterCommandsFile(void* owner);
void OpenPostDirectivesFile(void* owner);
// Simulation > View SPICE Circuit File (202).
void ViewCircuitFile(void* owner);
// Simulation > View Netlist Cross Ref. Map File (203).
void ViewCrossReferenceMap(void* owner);
// Simulation > Plot Data (205).
void ViewSimulationOutput(void* owner);
// Simulation > Browse Output File (206).
void BrowseSimulationOutput(void* owner);
// Forgets the run confirmation of the engine chosen before.
void ClearRunConfirmation();

// The engine's name in the run question: "Quorvane", "XSPICE", "LTspice",
// "Other".
const char* SimulatorEngineName(int option);
// The output file of a run of the chosen engine for a netlist path: the
// LTspice log <title>.LOG, else the listing <title>.OUT.
std::string RunOutputPath(const char* netlistPath);
// The output file as the engine left it: the exact name, else the same
// name in another letter case, else the exact name.
std::string ExistingRunOutput(const std::string& path);
