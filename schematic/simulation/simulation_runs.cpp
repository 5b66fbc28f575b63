#include "schematic/simulation/simulation_runs.h"

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <vector>

#include "common/atomic_file.h"
#include "common/file_set.h"
#include "common/find_file.h"
#include "common/program_start.h"
#include "common/suite_bus.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/simulation/netlist_compiler.h"
#include "schematic/simulation/part_model_check.h"
#include "schematic/simulation/program_launch.h"
#include "schematic/simulation/simulation_watch.h"

namespace {

SimulationRunHooks gNoRunHooks;
SimulationRunHooks* gRunHooks = &gNoRunHooks;

}  // namespace

SimulationRunHooks* SetSimulationRunHooks(SimulationRunHooks* hooks) {
  SimulationRunHooks* previous = gRunHooks == &gNoRunHooks ? nullptr : gRunHooks;
  gRunHooks = hooks ? hooks : &gNoRunHooks;
  return previous;
}

namespace {

constexpr int kSuiteEngine = 0;
constexpr int kXspiceEngine = 1;
constexpr int kLtspiceEngine = 2;
constexpr int kOtherEngine = 3;

// The view commands and the runs work in the schematic's folder, where the
// side files are named without a folder.
void EnterFolder(const std::string& folder) {
  // A folder that has gone is reported by the start that names it as its
  // working folder.
  if (!folder.empty() && ::chdir(folder.c_str()) != 0) return;
}

void EnterSchematicFolder() { EnterFolder(Doc().gSchematicFolder); }

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Deletes a file in whatever letter case it was written: the engines name
// their results after the netlist, some in lower case.
void DeleteInAnyCase(const std::string& path) {
  if (path.empty()) return;
  std::remove(path.c_str());
  const std::string folder = FolderOf(path);
  const std::string name = NameOf(path);
  // A folder holds few spellings of one name; the bound only guards
  // against a file that cannot be removed.
  for (int i = 0; i < 16; ++i) {
    const std::string other = qv::FindFileNoCase(folder, name);
    if (other.empty() || std::remove(other.c_str()) != 0) break;
  }
}

// The arguments after the quoted netlist, by engine.
std::vector<std::string> EngineArguments(const std::string& netlist, int option, bool ltspiceBatch, bool batch) {
  switch (option) {
    case kLtspiceEngine:
      if (ltspiceBatch) return {netlist, "-b", "-ascii"};
      return {netlist, "-ascii"};
    case kOtherEngine: return {netlist};
    default: return {netlist, batch ? "-batch" : "-QVS"};
  }
}

// The engines whose start call waits and whose single runs open the viewer
// by themselves: LTspice in batch mode and another simulator.
bool WaitsForEngine(int option, bool ltspiceBatch) {
  return (option == kLtspiceEngine && ltspiceBatch) || option == kOtherEngine;
}

std::string OutputPathFor(const std::string& netlistPath, int option) {
  if (netlistPath.empty()) return {};
  return qv::ReplaceExtension(netlistPath, option == kLtspiceEngine ? "LOG" : "OUT");
}

// Both engine choices run the suite's own ngspice adapter unless the user
// named another program: only another program is worth a question before
// its first run.
bool RunsSuiteAdapter(const char* command) {
  const std::vector<std::string> args = qv::CommandTextArguments(command ? command : "");
  return !args.empty() && qv::MapSuiteProgramName(args[0]) == "qvxspice";
}

int Launch(const char* command, const std::string& file, int show) {
  std::vector<std::string> args;
  if (!file.empty()) args.push_back(file);
  return LaunchProgram(command, args, show);
}

// The suite's text editor opens a circuit file as the suite's (its
// Simulation menu with it) when told so by -qvs; another editor the user
// set gets the file alone.
std::vector<std::string> EditorArguments(const std::string& file) {
  const std::vector<std::string> argv = qv::CommandTextArguments(Session().gEditFileCommand);
  if (!argv.empty() && qv::MapSuiteProgramName(argv[0]) == "pelrot32") return {"-qvs", file};
  return {file};
}

// The side file <title>.MIS, .ALT or .PPD in the circuit text editor.
void OpenSideFile(const char* name) {
  if (!Doc().gSchematicPath[0] || !name[0]) return;
  EnterSchematicFolder();
  LaunchProgram(Session().gEditFileCommand, EditorArguments(std::string(Doc().gSchematicFolder) + name), kShowNormal);
}

}  // namespace

const char* SimulatorEngineName(int option) {
  switch (option) {
    case kSuiteEngine: return "Quorvane";
    case kXspiceEngine: return "XSPICE";
    case kLtspiceEngine: return "LTspice";
    default: return "Other";
  }
}

std::string RunOutputPath(const char* netlistPath) {
  return OutputPathFor(netlistPath ? netlistPath : "", Session().gSimulatorOption);
}

std::string ExistingRunOutput(const std::string& path) {
  if (path.empty() || FileExists(path.c_str())) return path;
  const std::string other = qv::FindFileNoCase(FolderOf(path), NameOf(path));
  return other.empty() ? path : other;
}

void ClearRunConfirmation() { Session().gConfirmEngine = 0; }

SimulationRunInputs SimulationRunInputsOf(const SchematicDocument& document, const SchematicSession& session) {
  SimulationRunInputs inputs;
  inputs.compile = NetlistCompileInputsOf(document, session);
  inputs.schematicFolder = document.gSchematicFolder;
  if (document.gCmdName[0]) inputs.commandFilePath = std::string(document.gSchematicFolder) + document.gCmdName;
  inputs.runsPath = document.gRunsPath;
  inputs.simulatorCommand = session.gSimulatorCommand;
  inputs.ltspiceBatchMode = session.gLtspiceBatchMode != 0;
  inputs.postProcessorCommand = session.gPostProcessorCommand;
  inputs.confirmEngine = session.gConfirmEngine != 0;
  inputs.autoSaveFirst = session.gAutoSaveRun != 0;
  return inputs;
}

SimulationRunResult StartSimulation(SchematicDocument& document, const SimulationRunInputs& inputs,
                                    SimulationRunKind kind) {
  std::optional<ScopedCurrentDocument> other;
  if (&document != &Doc()) other.emplace(document);
  SimulationRunResult result;
  const std::string& netlist = inputs.compile.netlistPath;
  const int engine = inputs.compile.engine.simulatorOption;
  const bool batch = kind == SimulationRunKind::kSeries;
  if (netlist.empty()) return result;
  if (inputs.confirmEngine && engine != kSuiteEngine &&
      !(engine == kXspiceEngine && RunsSuiteAdapter(inputs.simulatorCommand.c_str()))) {
    result.engineQuestionAsked = true;
    if (AskWarningBox(1, "Simulator selected is %s\nDo you want to run simulation?", SimulatorEngineName(engine)) != 1)
      return result;
  }
  if (inputs.autoSaveFirst) gRunHooks->AutoSaveNow();

  EnterFolder(inputs.schematicFolder);
  DeleteBiasFile(netlist);
  if (View().gBiasVoltagesShown) gRunHooks->ToggleBiasVoltages(true);
  if (View().gBiasCurrentsShown) gRunHooks->ToggleBiasCurrents(true);
  DeleteInAnyCase(inputs.commandFilePath);
  if (!batch) {
    DeleteInAnyCase(inputs.runsPath);
    result.seriesRestarted = true;
  }

  // A netlist that was not written in full must not run: the engine would
  // simulate what an earlier compile left in the file.
  result.compiled = true;
  result.compile = CompileNetlist(document, inputs.compile, kCompileForRun);
  if (result.compile.code <= 0) return result;
  if (engine == kSuiteEngine || (engine == kXspiceEngine && RunsSuiteAdapter(inputs.simulatorCommand.c_str()))) {
    // The suite's engine stops at the first part without a model, deep in
    // its listing: the user hears of every such part, and the remedy, now.
    const std::string missing = PartsWithoutModelsMessage(PartsWithoutModels(netlist));
    if (!missing.empty()) {
      ErrorBox(0, "%s", missing.c_str());
      return result;
    }
  }

  // Results of an earlier run go before the engine starts, so that a run
  // that fails leaves nothing the viewer could take for its results.
  result.outputPath = OutputPathFor(netlist, engine);
  result.rawPath = qv::ReplaceExtension(netlist, "RAW");
  DeleteInAnyCase(result.outputPath);
  DeleteInAnyCase(result.rawPath);

  ShowStatusMessage("Loading simulator module...");
  // Viewers that close on a new simulation do so before a single run only;
  // the runs of a series are read together afterwards.
  if (!batch) qv::TheSuiteBus().Broadcast(qv::kMsgSimulation, 1);

  const std::vector<std::string> args = EngineArguments(netlist, engine, inputs.ltspiceBatchMode, batch);
  const bool waits = WaitsForEngine(engine, inputs.ltspiceBatchMode);
  int launched;
  if (waits) {
    ShowWaitCursor(true);
    SetStatusText(1, "Waiting for simulation to finish...", -1);
    ShowStatusMessage("Running simulation...");
    launched = LaunchProgramAndWait(inputs.simulatorCommand.c_str(), args, nullptr);
    UpdateStatusBar();
    ShowWaitCursor(false);
  } else {
    // The engine goes on while the editor works; its end is taken in when
    // it comes, and a single run that failed is reported then.
    launched = LaunchWatchedEngine(inputs.simulatorCommand.c_str(), args, !batch, netlist,
                                   engine == kLtspiceEngine ? std::string() : result.outputPath);
  }
  CloseStatusMessage();
  if (launched != kLaunchStarted) return result;
  result.started = 1;

  if (waits && !batch) {
    const std::string found = ExistingRunOutput(result.outputPath);
    if (FileExists(found.c_str())) Launch(inputs.postProcessorCommand.c_str(), found, kShowMaximized);
  }
  return result;
}

int RunSimulation(void*, int batch) {
  // A second engine on the same netlist would write the same results: the
  // run going on is stopped first, or goes on alone.
  if (!batch && !NoSimulationRunning()) return 0;
  SimulationRunResult result = StartSimulation(Doc(), SimulationRunInputsOf(Doc(), Session()),
                                               batch ? SimulationRunKind::kSeries : SimulationRunKind::kSingle);
  if (result.engineQuestionAsked) Session().gConfirmEngine = 0;
  if (result.seriesRestarted) Session().gParallelRunCount = 0;
  return result.started;
}

void RunMultipleSimulation(void*) {
  if (Session().gParallelRunCount < 0) {
    InfoBox("You must run a simulation before using this command");
    return;
  }
  if (!Doc().gNetlistPath[0]) return;
  const int n = Session().gParallelRunCount + 2;
  ++Session().gParallelRunCount;

  // The run of the series compiles into its own netlist <title>.N.CIR; the
  // document's netlist keeps its name.
  char netlist[kMaxPath];
  std::snprintf(netlist, sizeof netlist, "%s", Doc().gNetlistPath);
  char extension[32];
  std::snprintf(extension, sizeof extension, ".%d.CIR", n);
  ChangeFileExtension(netlist, extension);
  SimulationRunInputs inputs = SimulationRunInputsOf(Doc(), Session());
  inputs.compile.netlistPath = netlist;
  const std::string output = qv::ReplaceExtension(netlist, "OUT");

  // The list is made anew with the line added, never added to in place:
  // a full disk leaves the old list whole. It is opened before the run so
  // that a list that cannot be written is reported before the engine starts.
  if (qv::FileReplacement list(Doc().gRunsPath); !list.open()) {
    ErrorBox(0, "Cannot open multiple/parallel runs info file:\n%s\n\n%s", Doc().gRunsPath, list.FailureText().c_str());
    return;
  }
  // Only a run whose engine started is listed: the viewer must not offer
  // a run that never happened, or the results of one from an earlier
  // session under the same name.
  SimulationRunResult result = StartSimulation(Doc(), inputs, SimulationRunKind::kSeries);
  if (result.engineQuestionAsked) Session().gConfirmEngine = 0;
  if (result.started) ListRunOutput(Doc().gRunsPath, output);
}

int ListRunOutput(const char* runsPath, const std::string& output) {
  qv::FileReplacement runs(runsPath);
  if (!runs.open()) {
    ErrorBox(0, "Cannot open multiple/parallel runs info file:\n%s\n\n%s", runsPath, runs.FailureText().c_str());
    return 0;
  }
  if (runs.KeepOldContents() && runs.Write(output + "\n") && runs.Commit()) return 1;
  ErrorBox(0, "Error writing multiple/parallel runs info file:\n%s\n\n%s", runsPath, runs.FailureText().c_str());
  return 0;
}

void RunFlatNetlistUtility(void*) {
  if (!Doc().gNetlistPath[0]) return;
  if (Session().gAutoSaveRun) gRunHooks->AutoSaveNow();
  EnterSchematicFolder();
  // As for a run: the utility must not read what an earlier compile left.
  if (CompileNetlist(Doc(), NetlistCompileInputsOf(Doc(), Session()), kCompileForRun).code <= 0) return;
  ShowStatusMessage("Loading flat netlist utility module...");
  Launch(Session().gFlatUtilityCommand, Doc().gNetlistPath, kShowNormal);
  CloseStatusMessage();
}

void OpenUserCommandsFile(void*) { OpenSideFile(Doc().gMisName); }
void OpenAlterCommandsFile(void*) { OpenSideFile(Doc().gAltName); }
void OpenPostDirectivesFile(void*) { OpenSideFile(Doc().gPpdName); }

void ViewCircuitFile(void*) {
  if (!Doc().gNetlistPath[0]) return;
  EnterSchematicFolder();
  if (CompileNetlist(Doc(), NetlistCompileInputsOf(Doc(), Session()), kCompileForRun).code == -1) return;
  LaunchProgram(Session().gEditFileCommand, EditorArguments(Doc().gNetlistPath), kShowNormal);
}

void ViewCrossReferenceMap(void*) {
  // The map is written in one set with the netlist: a set a killed compile
  // left half in place is finished before the map is shown.
  if (Doc().gNetlistPath[0]) qv::ResolveFileSet(Doc().gNetlistPath);
  if (!Doc().gMapPath[0] || !FileExists(Doc().gMapPath)) {
    InfoBox("Cross reference map file not available.\nRun View Circuit File or Run Simlation command first.");
    return;
  }
  Launch(Session().gBrowseFileCommand, Doc().gMapPath, kShowNormal);
}

void ViewSimulationOutput(void*) {
  Launch(Session().gPostProcessorCommand, ExistingRunOutput(RunOutputPath(Doc().gNetlistPath)), kShowMaximized);
}

void BrowseSimulationOutput(void*) {
  Launch(Session().gBrowseFileCommand, ExistingRunOutput(RunOutputPath(Doc().gNetlistPath)), kShowNormal);
  Session().gTaskRunning = 0;
}
