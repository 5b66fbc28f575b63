/*
 * Decides whether a finished run's listing is shown, builds the viewer's command line and starts
 * it. StartResultViewer checks neither the outcome nor the display, so callers ask
 * ShouldShowRunResults and ViewerWindowAllowed first.
 */
#include "engine/qvxspice/viewer_start.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "common/ini_file.h"
#include "common/program_start.h"

namespace qv {

bool ShouldShowRunResults(const EngineCommandLine& commandLine, const EngineRunOutcome& outcome) {
  if (!commandLine.startedBySuite || commandLine.batch) return false;
  if (outcome.exitCode == kEngineRunCancelled || outcome.listingPath.empty()) return false;
  std::error_code ec;
  // With ec nothing is thrown: a path that cannot be examined counts as no listing.
  return std::filesystem::exists(outcome.listingPath, ec);
}

std::string NetlistFolder(const std::string& netlistPath) {
  std::error_code ec;
  // Made absolute first, since a bare "a.cir" has an empty parent; from /home/u it gives
  // "/home/u".
  return std::filesystem::absolute(netlistPath, ec).lexically_normal().parent_path().string();
}

bool ViewerWindowAllowed() {
  const char* off = std::getenv(kNoViewerVariable);
  if (off && *off && std::string_view(off) != "0") return false;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (display && *display) || (wayland && *wayland);
}

std::vector<std::string> ViewerArguments(const std::string& viewerCommand, const std::string& listingPath) {
  std::vector<std::string> argv = CommandTextArguments(viewerCommand);
  // Stays empty, or the listing would become argv[0], the program to start; StartResultViewer
  // tests for this.
  if (argv.empty()) return argv;
  argv.push_back(listingPath);
  argv.push_back("-qvs");
  return argv;
}

std::string ConfiguredViewerCommand() {
  std::string command = GetProfileString(SuiteIniPath(), "Quorvane", "PostProcessorCommand", "");
  // An entry present but empty gets the default too.
  return command.empty() ? std::string("mirvo32d.exe") : command;
}

bool StartResultViewer(const std::string& listingPath, const std::string& folder) {
  const std::string command = ConfiguredViewerCommand();
  const std::vector<std::string> argv = ViewerArguments(command, listingPath);
  StartOptions options;
  options.workingDir = folder;
  // The viewer outlives the engine and is no part of a run a caller cancels.
  options.newProcessGroup = true;
  if (!argv.empty() && StartProgram(argv, options)) return true;
  std::fprintf(stderr, "qvxspice: cannot start the viewer %s (error code %d)\n", command.c_str(), LastStartError());
  return false;
}

}  // namespace qv
