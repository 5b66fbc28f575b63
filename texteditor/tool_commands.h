// The editor's simulation and tool commands: the engine choice, Run
// Simulation, Plot, Browse, the side files of a circuit, the flat netlist,
// the model database, the calculator, model files, help and support.
//
// Every program is started with an argument list through the suite's
// program-start layer and never awaited; file names are separate arguments.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::texteditor {

// What the commands need of the document framework.
class EditorHost {
 public:
  virtual ~EditorHost() = default;
  // Opens path as a document, activating it when it is open already. False
  // when it cannot be opened (the framework has said why).
  virtual bool OpenDocument(const std::string& path) = 0;
  // Saves the open document of path when it is modified. False when the save
  // failed (the document has said why).
  virtual bool SaveDocumentIfModified(const std::string& path) = 0;
};

// "Quorvane (default)", "XSPICE Option", "LTspice Simulator", "Other".
const char* EngineName(int engineOption);

// The engine menu commands: option and program, and no question before the
// next run.
void SelectEngine(int engineOption);

// Starts the command text program (it may carry switches of its own) with the
// arguments; shows "Command: %s failed.\nError code %d" when it cannot start.
bool RunCommandLine(const std::string& program, const std::vector<std::string>& args,
                    const std::string& workingFolder = std::string());

// The simulation broadcast sent before a run (QVM_SIMULATION, wParam 1);
// tests replace it. An empty function restores the suite bus.
using SimulationBroadcaster = std::function<void(const std::string& name, long wParam)>;
void SetSimulationBroadcaster(SimulationBroadcaster broadcaster);

// A current circuit exists (suite mode and a circuit file named).
bool HasCurrentCircuit();

// The commands. Each returns whether it went through (for the tests); the
// messages have been shown.
bool RunSimulation(EditorHost& host);
bool PlotOutputData();
bool BrowseOutputFile();
bool OpenCommandsSideFile(EditorHost& host, std::string_view extension);  // ".mis" or ".alt"
bool BrowseSetupCommandsFile(EditorHost& host);
bool WriteFlattenedNetlist(EditorHost& host);
bool StartModelLibraryDatabase();
bool StartCalculator();
// The chosen model file goes to the document browser, not into the editor.
bool ShowModelFile(const std::string& path);

// Manuals 1 HelpEditor.pdf, 2 UsersGuide.pdf, 3 SimRef.pdf, 4 Helporlenta.pdf
// in the program folder, opened with the desktop's handler.
bool OpenHelpManual(int manual);
bool OpenSupportServices();
bool SendSupportRequestMail();

}  // namespace qv::texteditor
