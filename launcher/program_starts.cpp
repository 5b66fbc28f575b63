#include "launcher/program_starts.h"

#include <filesystem>

#include "common/find_file.h"
#include "common/program_start.h"
#include "launcher/launcher_messages.h"
#include "launcher/launcher_state.h"

namespace qv::launcher {

namespace {

StartOptions WorkingFolderOptions() {
  StartOptions options;
  options.workingDir = gLauncherState.workingFolder;
  return options;
}

std::vector<std::string> WithFile(std::vector<std::string> args, const std::string& file) {
  if (!file.empty()) args.push_back(file);
  return args;
}

// The document's path: the folder's entry of that name ignoring case, else
// the name joined to the folder.
std::string DocumentPath(const std::string& folder, const std::string& name) {
  const std::string found = FindFileNoCase(folder, name);
  if (!found.empty()) return found;
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// The desktop's application opens anything that exists; a missing document
// would only fail later, out of the launcher's sight.
bool OpenOnDesktop(const std::string& path) { return IsFile(path) && OpenWithDesktop(path); }

}  // namespace

int StartLauncherProgram(const std::string& program, const std::vector<std::string>& args) {
  if (StartCommandText(program, args, WorkingFolderOptions())) return 1;
  ErrorBox(0, "Command: %s failed.\nError code %d", CommandDisplayText(program, args).c_str(), LastStartError());
  return 0;
}

int StartSchematicEditor(const std::string& file) {
  return StartLauncherProgram(gLauncherState.schematicProgram, WithFile({"-qvs"}, file));
}

int StartCircuitEditor(const std::string& file) {
  return StartLauncherProgram(gLauncherState.editorProgram, WithFile({"-qvs", "-showmax"}, file));
}

int StartProjectProgram(int workType, const std::string& file) {
  return workType == kWorkCircuit ? StartCircuitEditor(file) : StartSchematicEditor(file);
}

int StartViewer(const std::string& file) { return StartLauncherProgram(gLauncherState.viewerProgram, WithFile({}, file)); }

int OpenCommandLineFile() {
  const LauncherState& s = gLauncherState;
  bool started = false;
  switch (s.commandLineKind) {
    case kCommandLineSchematic: started = StartCommandText(s.schematicProgram, {s.commandLineFile}); break;
    case kCommandLineCircuit: started = StartCommandText(s.editorProgram, {"-qvs", s.commandLineFile}); break;
    case kCommandLineOutput: started = StartCommandText(s.viewerProgram, {s.commandLineFile}); break;
    default: return 0;
  }
  if (started) return 1;
  InfoBox("Cannot open file:\n\n%s", s.commandLineFile.c_str());
  return 0;
}

int OpenFileInShell(const std::string& folder, const std::string& name) {
  const std::string path = DocumentPath(folder, name);
  if (OpenOnDesktop(path)) return 1;
  ErrorBox(0, "Command failed. Cannot open file:\n\n%s", path.c_str());
  return -1;
}

int OpenWebLink(const std::string& folder, const std::string& name) {
  const std::string path = DocumentPath(folder, name);
  if (OpenOnDesktop(path)) return 1;
  ErrorBox(0, "Command failed. Cannot open link:\n\n%s", path.c_str());
  return -1;
}

int OpenPdfFile(const std::string& folder, const std::string& name) {
  const std::string path = DocumentPath(folder, name);
  const std::string& viewer = gLauncherState.pdfViewCommand;
  if (!viewer.empty()) {
    if (StartCommandText(viewer, {path}, WorkingFolderOptions())) return 1;
    WarningBox("PDF view command failed:\n%s %s", viewer.c_str(), ("\"" + path + "\"").c_str());
  }
  if (OpenOnDesktop(path)) return 1;
  ErrorBox(0, "Command failed. Cannot open PDF file:\n%s\n\nAdobe Reader must be installed to access PDF help manuals",
           path.c_str());
  return -1;
}

}  // namespace qv::launcher
