#include "schematic/simulation/simulation_runs.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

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
#include "schematic/simulation/program_launch.h"

namespace {

SimulationRunHooks gNoRunHooks;
SimulationRunHooks* gRunHooks = &gNoRunHooks;

}  // namespace

SimulationRunHooks* SetSimulationRunHooks(SimulationRunHooks* hooks) {
  SimulationRunHooks* previous = gRunHooks == &gNoRunHooks ? nullptr : gRunHooks;
  gRunHooks = hooks ? hooks : &gNoRunHooks;
  return previous;
}

void ResetSimulationRunGlobals() {
  Session().gTaskRunning = 0;
  Session().gParallelRunCount = -1;
  Session().gConfirmEngine = 1;
  std::snprintf(Session().gFlatUtilityCommand, sizeof Session().gFlatUtilityCommand, "%s", "gostrel.exe");
  Session().gEngineStartTimeoutMs = 30000;
}

namespace {

constexpr int kSuiteEngine = 0;
constexpr int kXspiceEngine = 1;
constexpr int kLtspiceEngine = 2;
constexpr int kOtherEngine = 3;

// The view commands and the runs work in the schematic's folder, where the
// side files are named without a folder.
void EnterSchematicFolder() {
  // A folder that has gone is reported by the start that names it as its
  // working folder.
  if (Doc().gSchematicFolder[0] && ::chdir(Doc().gSchematicFolder) != 0) return;
}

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
std::vector<std::string> EngineArguments(const std::string& netlist, int batch) {
  switch (Session().gSimulatorOption) {
    case kLtspiceEngine:
      if (Session().gLtspiceBatchMode) return {netlist, "-b", "-ascii"};
      return {netlist, "-ascii"};
    case kOtherEngine: return {netlist};
    default: return {netlist, batch ? "-batch" : "-QVS"};
  }
}

// The engines whose start call waits and whose single runs open the viewer
// by themselves: LTspice in batch mode and another simulator.
bool WaitsForEngine() {
  return (Session().gSimulatorOption == kLtspiceEngine && Session().gLtspiceBatchMode) || Session().gSimulatorOption == kOtherEngine;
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

// The side file <title>.MIS, .ALT or .PPD in the circuit text editor.
void OpenSideFile(const char* name) {
  if (!Doc().gSchematicPath[0] || !name[0]) return;
  EnterSchematicFolder();
  Launch(Session().gEditFileCommand, std::string(Doc().gSchematicFolder) + name, kShowNormal);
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
  if (!netlistPath || !netlistPath[0]) return {};
  return qv::ReplaceExtension(netlistPath, Session().gSimulatorOption == kLtspiceEngine ? "LOG" : "OUT");
}

std::string ExistingRunOutput(const std::string& path) {
  if (path.empty() || FileExists(path.c_str())) return path;
  const std::string other = qv::FindFileNoCase(FolderOf(path), NameOf(path));
  return other.empty() ? path : other;
}

void ClearRunConfirmation() { Session().gConfirmEngine = 0; }

int RunSimulation(void*, int batch) {
  if (!Doc().gNetlistPath[0]) return 0;
  if (Session().gConfirmEngine && Session().gSimulatorOption != kSuiteEngine &&
      !(Session().gSimulatorOption == kXspiceEngine && RunsSuiteAdapter(Session().gSimulatorCommand))) {
    Session().gConfirmEngine = 0;
    if (AskWarningBox(1, "Simulator selected is %s\nDo you want to run simulation?",
                      SimulatorEngineName(Session().gSimulatorOption)) != 1)
      return 0;
  }
  if (Session().gAutoSaveRun) gRunHooks->AutoSaveNow();

  EnterSchematicFolder();
  DeleteBiasFile();
  if (View().gBiasVoltagesShown) gRunHooks->ToggleBiasVoltages(true);
  if (View().gBiasCurrentsShown) gRunHooks->ToggleBiasCurrents(true);
  if (Doc().gCmdName[0]) DeleteInAnyCase(std::string(Doc().gSchematicFolder) + Doc().gCmdName);
  if (!batch) {
    DeleteInAnyCase(Doc().gRunsPath);
    Session().gParallelRunCount = 0;
  }

  // A netlist that was not written in full must not run: the engine would
  // simulate what an earlier compile left in the file.
  if (CompileNetlist(kCompileForRun) <= 0) return 0;

  // Results of an earlier run go before the engine starts, so that a run
  // that fails leaves nothing the viewer could take for its results.
  const std::string netlist = Doc().gNetlistPath;
  const std::string output = RunOutputPath(Doc().gNetlistPath);
  DeleteInAnyCase(output);
  DeleteInAnyCase(qv::ReplaceExtension(netlist, "RAW"));

  ShowStatusMessage("Loading simulator module...");
  // Viewers that close on a new simulation do so before a single run only;
  // the runs of a series are read together afterwards.
  if (!batch) qv::TheSuiteBus().Broadcast(qv::kMsgSimulation, 1);

  const std::vector<std::string> args = EngineArguments(netlist, batch);
  const bool waits = WaitsForEngine();
  int result;
  if (waits) {
    ShowWaitCursor(true);
    SetStatusText(1, "Waiting for simulation to finish...", -1);
    ShowStatusMessage("Running simulation...");
    result = LaunchProgramAndWait(Session().gSimulatorCommand, args, nullptr);
    UpdateStatusBar();
    ShowWaitCursor(false);
  } else {
    result = LaunchProgram(Session().gSimulatorCommand, args, kShowNormal);
  }
  CloseStatusMessage();
  if (result != kLaunchStarted) return 0;

  if (waits && !batch) {
    const std::string found = ExistingRunOutput(output);
    if (FileExists(found.c_str())) Launch(Session().gPostProcessorCommand, found, kShowMaximized);
  }
  return 1;
}

void RunMultipleSimulation(void* owner) {
  if (Session().gParallelRunCount < 0) {
    InfoBox("You must run a simulation before using this command");
    return;
  }
  if (!Doc().gNetlistPath[0]) return;
  const int n = Session().gParallelRunCount + 2;
  ++Session().gParallelRunCount;

  char saved[kMaxPath];
  std::snprintf(saved, sizeof saved, "%s", Doc().gNetlistPath);
  char extension[32];
  std::snprintf(extension, sizeof extension, ".%d.CIR", n);
  ChangeFileExtension(Doc().gNetlistPath, extension);
  const std::string output = qv::ReplaceExtension(Doc().gNetlistPath, "OUT");

  std::FILE* runs = std::fopen(Doc().gRunsPath, "a");
  if (!runs) {
    ErrorBox(0, "Cannot open multiple/parallel runs info file:\n%s", Doc().gRunsPath);
  } else {
    std::fclose(runs);
    // Only a run whose engine started is listed: the viewer must not offer
    // a run that never happened, or the results of one from an earlier
    // session under the same name.
    if (RunSimulation(owner, 1)) {
      runs = std::fopen(Doc().gRunsPath, "a");
      if (!runs) {
        ErrorBox(0, "Cannot open multiple/parallel runs info file:\n%s", Doc().gRunsPath);
      } else {
        std::fprintf(runs, "%s\n", output.c_str());
        std::fclose(runs);
      }
    }
  }
  std::snprintf(Doc().gNetlistPath, sizeof Doc().gNetlistPath, "%s", saved);
}

void RunFlatNetlistUtility(void*) {
  if (!Doc().gNetlistPath[0]) return;
  if (Session().gAutoSaveRun) gRunHooks->AutoSaveNow();
  EnterSchematicFolder();
  // As for a run: the utility must not read what an earlier compile left.
  if (CompileNetlist(kCompileForRun) <= 0) return;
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
  if (CompileNetlist(kCompileForRun) == -1) return;
  Launch(Session().gEditFileCommand, Doc().gNetlistPath, kShowNormal);
}

void ViewCrossReferenceMap(void*) {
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
