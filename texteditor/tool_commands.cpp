#include "texteditor/tool_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "common/find_file.h"
#include "common/mail_link.h"
#include "common/program_start.h"
#include "common/suite_documents.h"
#include "common/suite_bus.h"
#include "texteditor/editor_command_line.h"
#include "texteditor/editor_messages.h"
#include "texteditor/editor_state.h"
#include "texteditor/suite_settings.h"

namespace qv::texteditor {

namespace {

SimulationBroadcaster gSimulationBroadcaster;

// Windows' code for a program that is not there, which the message has
// always shown in that case.
constexpr int kProgramNotFoundCode = 2;
constexpr int kProgramNotStartedCode = 0;

// Calculators of the Linux desktops, tried when the configuration names the
// Windows calculator and there is no program of that name here.
constexpr const char* kDesktopCalculators[] = {"gnome-calculator", "kcalc", "mate-calc", "galculator",
                                               "qalculate-gtk", "xcalc"};

// The command as the message shows it: file names in quotes, switches bare.
std::string DisplayCommand(const std::string& program, const std::vector<std::string>& args) {
  std::string text = program;
  for (const std::string& arg : args) {
    text += ' ';
    text += !arg.empty() && arg.front() == '-' ? arg : "\"" + arg + "\"";
  }
  return text;
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// A derived file as the peer wrote it: the engines and tools write lower
// case names beside an upper case circuit and the other way round.
std::string ExistingOrDerived(const std::string& path) {
  if (IsFile(path)) return path;
  const PathParts parts = SplitEditorPath(path);
  std::string found = FindSiblingNoCase(path, parts.extension);
  return found.empty() ? path : found;
}

// The circuit document is open and saved before a program reads the file.
bool OpenAndSaveCircuit(EditorHost& host) {
  const std::string circuit = gEditorState.circuitFile;
  if (!host.OpenDocument(circuit)) return false;
  return host.SaveDocumentIfModified(circuit);
}

void CreateEmptyIfMissing(const std::string& path) {
  // Created only when missing: an existing file is never opened for writing.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd >= 0) ::close(fd);
}

// Whether some program opens it is known only once the desktop's handler
// ends: a failure then says which command failed and why.
bool OpenOnDesktop(const std::string& path) {
  return OpenWithDesktop(path, [](const std::string& message) { ErrorBox(0, "%s", message.c_str()); });
}

}  // namespace

const char* EngineName(int engineOption) {
  switch (engineOption) {
    case kEngineXspice: return "XSPICE Option";
    case kEngineLtspice: return "LTspice Simulator";
    case kEngineOther: return "Other";
    default: return "Quorvane (default)";
  }
}

void SelectEngine(int engineOption) {
  gEditorState.engineOption = engineOption;
  gEditorState.engineProgram = EngineProgramForMenu(engineOption);
  gEditorState.askBeforeFirstRun = 0;
}

bool RunCommandLine(const std::string& program, const std::vector<std::string>& args,
                    const std::string& workingFolder) {
  StartOptions options;
  options.workingDir = workingFolder;
  if (StartCommandText(program, args, options)) return true;
  const std::vector<std::string> argv = CommandTextArguments(program);
  const int code = argv.empty() || FindProgram(argv[0]).empty() ? kProgramNotFoundCode : kProgramNotStartedCode;
  ErrorBox(0, "Command: %s failed.\nError code %d", DisplayCommand(program, args).c_str(), code);
  return false;
}

void SetSimulationBroadcaster(SimulationBroadcaster broadcaster) { gSimulationBroadcaster = std::move(broadcaster); }

bool HasCurrentCircuit() { return gEditorState.suiteMode && !gEditorState.circuitFile.empty(); }

bool RunSimulation(EditorHost& host) {
  if (!HasCurrentCircuit()) return false;
  EditorState& s = gEditorState;
  if (s.askBeforeFirstRun && s.engineOption != kEngineSuite) {
    if (AskWarningBox(1, "Simulator selected is %s\nDo you want to run simulation?", EngineName(s.engineOption)) != 1)
      return false;
  }
  s.askBeforeFirstRun = 0;

  // A circuit that cannot be opened or saved is not simulated: the engine
  // would read an old file or none.
  if (!OpenAndSaveCircuit(host)) return false;

  if (gSimulationBroadcaster)
    gSimulationBroadcaster(kMsgSimulation, 1);
  else
    TheSuiteBus().Broadcast(kMsgSimulation, 1);

  if (s.engineOption != kEngineOther)
    return RunCommandLine(s.engineProgram, {s.circuitFile, "-QVS"}, s.projectFolder);

  const bool started = RunCommandLine(s.engineProgram, {s.circuitFile}, s.projectFolder);
  const std::string output = ExistingOrDerived(s.outputFile);
  if (IsFile(output)) RunCommandLine(s.viewerCommand, {output});
  return started;
}

bool PlotOutputData() {
  if (!HasCurrentCircuit()) return false;
  return RunCommandLine(gEditorState.viewerCommand, {ExistingOrDerived(gEditorState.outputFile)});
}

bool BrowseOutputFile() {
  if (!HasCurrentCircuit()) return false;
  return RunCommandLine(gEditorState.fileBrowserCommand, {ExistingOrDerived(gEditorState.outputFile)});
}

bool OpenCommandsSideFile(EditorHost& host, std::string_view extension) {
  if (!HasCurrentCircuit()) return false;
  std::string path = ExistingOrDerived(ReplaceExtension(gEditorState.circuitFile, extension));
  if (!IsFile(path)) CreateEmptyIfMissing(path);
  return host.OpenDocument(path);
}

bool BrowseSetupCommandsFile(EditorHost& host) {
  if (!HasCurrentCircuit()) return false;
  const std::string path = ExistingOrDerived(ReplaceExtension(gEditorState.circuitFile, ".cmd"));
  if (!IsFile(path)) {
    InfoBox("%s not found.\n\nSpecify Setup menu options first.", path.c_str());
    return false;
  }
  return host.OpenDocument(path);
}

bool WriteFlattenedNetlist(EditorHost& host) {
  if (!HasCurrentCircuit() || gEditorState.flatNetlistProgram.empty()) return false;
  if (!OpenAndSaveCircuit(host)) return false;
  return RunCommandLine(gEditorState.flatNetlistProgram, {gEditorState.circuitFile}, gEditorState.projectFolder);
}

bool StartModelLibraryDatabase() { return RunCommandLine(gEditorState.modelDatabaseProgram, {}); }

bool StartCalculator() {
  const std::string& command = gEditorState.calculatorCommand;
  if (EqualsNoCase(command, "CALC") && FindProgram(command).empty()) {
    for (const char* calculator : kDesktopCalculators)
      if (!FindProgram(calculator).empty()) return RunCommandLine(calculator, {});
  }
  return RunCommandLine(command, {});
}

bool ShowModelFile(const std::string& path) { return RunCommandLine(gEditorState.fileBrowserCommand, {path}); }

bool OpenHelpManual(int manual) {
  static const char* const kManuals[] = {"HelpEditor.pdf", "UsersGuide.pdf", "SimRef.pdf", "Helporlenta.pdf"};
  if (manual < 1 || manual > 4) {
    InfoBox("Invalid help manual option");
    return false;
  }
  const std::string path = SuiteDocumentPath(gEditorState.programFolder, kManuals[manual - 1]);
  if (!IsFile(path) || !OpenOnDesktop(path)) {
    ErrorBox(0, "Command: %s failed.\n\nAdobe Reader must be installed to access online manuals", path.c_str());
    return false;
  }
  return true;
}

bool OpenSupportServices() {
  const std::string path = SuiteDocumentPath(gEditorState.programFolder, "support.htm");
  if (!IsFile(path) || !OpenOnDesktop(path)) {
    ErrorBox(0, "Command failed.\n\nCannot open %s", path.c_str());
    return false;
  }
  return true;
}

bool SendSupportRequestMail() {
  const std::string& address = gEditorState.supportAddress;
  const std::string body =
      "Program: Quorvane Circuit File Editor 8.78\r\n\r\nPlease describe the problem and the steps that lead to "
      "it:\r\n\r\n";
  return OpenMailtoLink(MailtoLink(address, "Quorvane Support Request", body), [address] {
    InfoBox("Error opening system e-mail client program.\n\nPlease e-mail the message manually to\n\n%s",
            address.c_str());
  });
}

}  // namespace qv::texteditor
