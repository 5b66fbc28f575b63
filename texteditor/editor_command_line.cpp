/*
 * Turns the editor's arguments into the names and flags of gEditorState, which every function here
 * but the path helpers works on. The text form is split into tokens and handed to the list form,
 * which records the program folder, then the file and switches. Only in suite mode are the
 * circuit's names derived, and the file is created last.
 */
#include "texteditor/editor_command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "common/command_line_token.h"
#include "common/find_file.h"
#include "common/regular_file.h"
#include "texteditor/editor_state.h"

namespace qv::texteditor {

namespace {

// The file named on the command line exists afterwards (created empty when
// it was missing); an existing file is never truncated.
void EnsureFileExists(const std::string& path) {
  if (std::FILE* f = qv::OpenRegularStream(path, "rbe")) {
    std::fclose(f);
    return;
  }
  // O_EXCL makes the call fail when something already stands at the path, such as a file that
  // exists but can't be read, so its content stays. A failure is not reported.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd >= 0) ::close(fd);
}

}  // namespace

PathParts SplitEditorPath(std::string_view path) {
  PathParts parts;
  const std::size_t slash = path.rfind('/');
  std::string_view file = path;
  if (slash != std::string_view::npos) {
    parts.folder.assign(path.substr(0, slash + 1));
    file = path.substr(slash + 1);
  }
  // The dot is sought after the last slash, so "/a.b/deck" has no extension, while ".cir" has an
  // empty name.
  const std::size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) {
    parts.name.assign(file);
  } else {
    parts.name.assign(file.substr(0, dot));
    parts.extension.assign(file.substr(dot));
  }
  return parts;
}

std::string CurrentFolder() {
  std::error_code ec;
  std::string folder = std::filesystem::current_path(ec).string();
  if (ec || folder.empty()) return "./";
  if (folder.back() != '/') folder += '/';
  return folder;
}

void MakeCircuitFileNames(const std::string& path) {
  if (path.empty()) {
    gEditorState.circuitNameLength = 0;
    return;
  }
  PathParts parts = SplitEditorPath(path);
  gEditorState.circuitFile = path;
  if (parts.extension == ".") {
    parts.extension = ".CIR";
    gEditorState.circuitFile = parts.folder + parts.name + parts.extension;
  }
  // For "amp.cir" started in /work, the project folder is "/work/" but the output file stays the
  // relative "amp.out".
  gEditorState.projectFolder = parts.folder.empty() ? CurrentFolder() : parts.folder;
  gEditorState.outputFile = parts.folder + parts.name + ".out";
  gEditorState.circuitNameLength = static_cast<int>(gEditorState.circuitFile.size());
}

void ParseEditorCommandLine(std::string_view commandLine, const std::string& programFolder) {
  ParseEditorCommandLine(CommandLineTokens(commandLine), programFolder);
}

void ParseEditorCommandLine(const std::vector<std::string>& args, const std::string& programFolder) {
  gEditorState.programFolder = programFolder;
  if (!gEditorState.programFolder.empty() && gEditorState.programFolder.back() != '/')
    gEditorState.programFolder += '/';
  if (args.empty()) return;

  for (const std::string& token : args) {
    if (token.empty()) continue;
    if (token.front() != '-') {
      if (gEditorState.circuitFile.empty()) gEditorState.circuitFile = token;
    } else if (EqualsNoCase(token, "-qvs")) {
      gEditorState.suiteMode = 1;
    } else if (EqualsNoCase(token, "-SHOWMAX")) {
      gEditorState.showMaximised = 1;
    }
  }
  // This comes before the creation because it may change the name: "amp." must be created as
  // "amp.CIR".
  if (gEditorState.suiteMode) MakeCircuitFileNames(gEditorState.circuitFile);
  if (!gEditorState.circuitFile.empty()) EnsureFileExists(gEditorState.circuitFile);
}

}  // namespace qv::texteditor
