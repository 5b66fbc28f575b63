// Simulation runs and the starts of the other programs of the suite.
//
// A run compiles the netlist <title>.CIR (with its map), tells running
// viewers that a simulation starts, and starts the chosen engine on the
// netlist without waiting for it. The results, the netlist, the map and the
// user's side files are opened in the viewer, the document browser and the
// circuit text editor with the program commands of the settings.
//
// The run state lives here; ResetSimulationRunGlobals puts it back to the
// state of a program that just started (tests call it).
#pragma once

#include <string>

void ResetSimulationRunGlobals();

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
// Multiple/Parallel Simulation. Returns 1 when the engine was started, 0
// when the run ended before (nothing to run, the question was cancelled,
// the compile failed, the engine could not be started).
int RunSimulation(void* owner, int batch);
// Simulation > Run Multiple/Parallel Simulation (213): the next run
// <title>.N.CIR (N from 2), listed in <title>.RUNS.
void RunMultipleSimulation(void* owner);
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
