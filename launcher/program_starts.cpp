#include "launcher/program_starts.h"

#include <algorithm>
#include <filesystem>

#include "common/ascii_text.h"
#include "common/atomic_file.h"
#include "common/find_file.h"
#include "common/ini_file.h"
#include "common/program_start.h"
#include "common/suite_documents.h"
#include "common/text_lines.h"
#include "launcher/help_text.h"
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

// The help document's path, beside the programs or among the installed
// suite's documents, its name matched ignoring case.
std::string DocumentPath(const std::string& folder, const std::string& name) { return SuiteDocumentPath(folder, name); }

// The switch a suite program opens its window maximised on; "" for a
// program that has none (a configured program of another maker).
std::string MaximisedSwitch(const std::string& program) {
  const std::vector<std::string> argv = CommandTextArguments(program);
  const std::string name = argv.empty() ? std::string() : MapSuiteProgramName(argv[0]);
  if (name == "galder32" || name == "pelrot32" || name == "mirvo32") return "-showMax";
  if (name == "quintabe") return "-showmax";
  return {};
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// The desktop's application opens anything that exists; a missing document
// would only fail later, out of the launcher's sight.
// Whether some program opens it is known only once the desktop's handler
// ends: a failure then says which command failed and why.
bool OpenOnDesktop(const std::string& path) {
  return IsFile(path) && OpenWithDesktop(path, [](const std::string& message) { ErrorBox(0, "%s", message.c_str()); });
}

// The file the document browser shows for a help document: a text file as
// it is, an HTML page as its text in the user's cache folder. "" when that
// cannot be written.
std::string BrowserTextFile(const std::string& path, BrowserFallback fallback) {
  if (fallback == BrowserFallback::kText) return path;
  std::string html;
  const std::string folder = SuiteUserCacheFolder();
  if (folder.empty() || !ReadFileText(path, html)) return {};
  const std::string text = folder + "/" + std::filesystem::path(path).stem().string() + ".txt";
  return WriteFileAtomically(text, HtmlDocumentText(html), WriteSafety::Replaced) ? text : std::string();
}

bool StartDocumentBrowser(const std::string& path, BrowserFallback fallback) {
  const std::string text = BrowserTextFile(path, fallback);
  return !text.empty() && StartCommandText("falbrune", {"-t", text}, WorkingFolderOptions());
}

// A help document through the desktop's handler; where that cannot start, or
// no program of the desktop opens the document (no HTML viewer, text handed
// to a terminal editor without a terminal), the suite's document browser
// shows it. failure: the message when nothing opens it at once.
bool OpenHelpDocument(const std::string& path, BrowserFallback fallback) {
  if (!IsFile(path)) return false;
  if (fallback == BrowserFallback::kNone) return OpenOnDesktop(path);
  const bool started = OpenWithDesktop(path, [path, fallback](const std::string& message) {
    if (!StartDocumentBrowser(path, fallback)) ErrorBox(0, "%s", message.c_str());
  });
  return started || StartDocumentBrowser(path, fallback);
}

}  // namespace

int StartLauncherProgram(const std::string& program, const std::vector<std::string>& args, bool maximised) {
  std::vector<std::string> all = args;
  const std::string showSwitch = maximised ? MaximisedSwitch(program) : std::string();
  bool hasSwitch = showSwitch.empty();
  for (const std::string& arg : args) hasSwitch = hasSwitch || EqualsNoCase(arg, showSwitch);
  if (!hasSwitch) {
    // After the other switches, before the file.
    const auto file = std::find_if(all.begin(), all.end(), [](const std::string& a) { return a.empty() || a[0] != '-'; });
    all.insert(file, showSwitch);
  }
  if (StartCommandText(program, all, WorkingFolderOptions())) return 1;
  ErrorBox(0, "Command: %s failed.\nError code %d", CommandDisplayText(program, all).c_str(), LastStartError());
  return 0;
}

int StartSchematicEditor(const std::string& file, SchematicShow show) {
  const bool maximised = show == SchematicShow::kMaximised || gLauncherState.startMaximizedSchematic != 0;
  return StartLauncherProgram(gLauncherState.schematicProgram, WithFile({"-qvs"}, file), maximised);
}

int StartCircuitEditor(const std::string& file) {
  return StartLauncherProgram(gLauncherState.editorProgram, WithFile({"-qvs", "-showmax"}, file));
}

int StartProjectProgram(int workType, const std::string& file, SchematicShow show) {
  return workType == kWorkCircuit ? StartCircuitEditor(file) : StartSchematicEditor(file, show);
}

int StartViewer(const std::string& file) {
  return StartLauncherProgram(gLauncherState.viewerProgram, WithFile({}, file), true);
}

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

int OpenFileInShell(const std::string& folder, const std::string& name, BrowserFallback fallback) {
  const std::string path = DocumentPath(folder, name);
  if (OpenHelpDocument(path, fallback)) return 1;
  ErrorBox(0, "Command failed. Cannot open file:\n\n%s", path.c_str());
  return -1;
}

int OpenWebLink(const std::string& folder, const std::string& name, BrowserFallback fallback) {
  const std::string path = DocumentPath(folder, name);
  if (OpenHelpDocument(path, fallback)) return 1;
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
