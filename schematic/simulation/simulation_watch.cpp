/*
 * Runs simulator engines in the background and follows each one to its end. A successful start
 * adds the run to the session's list, and the run shares an EngineWatch with the callback given to
 * the program starter. When the engine ends, the callback stores the outcome there and posts
 * TakeInEndedSimulations to the UI thread, which drops ended runs from the list and reports
 * failures. Stopping goes the other way: a cancel flag is set in the watch, and the run stays
 * listed until its end is taken in.
 */
#include "schematic/simulation/simulation_watch.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "common/ascii_text.h"
#include "common/program_start.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/simulation/program_launch.h"

namespace {

// A run without a watch counts as ended, so it can neither hold up a new run nor keep
// StopRunningSimulations waiting.
bool Ended(const RunningSimulation& run) { return !run.watch || run.watch->ended.load(); }

// Uses run.watch without a test: TakeInEndedSimulations has already passed over runs that have
// none.
void ReportFailedRun(const RunningSimulation& run) {
  const EngineWatch& w = *run.watch;
  const bool listing = FileExists(run.outputPath.c_str());
  const std::string text = FailedRunText(listing ? FirstEngineError(run.outputPath) : std::string(), w.exitCode,
                                         w.signaled, listing);
  if (!listing) {
    ErrorBox(0, "%s", text.c_str());
    return;
  }
  if (AskWarningBox(0, "%s", text.c_str()) != 1) return;
  std::vector<std::string> args{run.outputPath};
  LaunchProgram(Session().gBrowseFileCommand, args, kShowNormal);
}

}  // namespace

int LaunchWatchedEngine(const char* command, const std::vector<std::string>& args, bool single,
                        const std::string& netlistPath, const std::string& outputPath) {
  Session().gTaskRunning = 0;
  if (!command) command = "";
  std::vector<std::string> argv = qv::CommandTextArguments(command);
  if (!argv.empty()) {
    // Only the first word is looked up; if nothing is found it stays as typed.
    if (const std::string found = qv::FindProgram(argv[0]); !found.empty()) argv[0] = found;
  }
  argv.insert(argv.end(), args.begin(), args.end());
  auto watch = std::make_shared<EngineWatch>();
  qv::StartOptions options;
  options.workingDir = Doc().gSchematicFolder;
  // The engine's own ngspice children end with it when it is stopped.
  options.newProcessGroup = true;
  // This pointer addresses only the cancel flag but shares ownership of the whole EngineWatch, so
  // the flag stays valid for as long as the starter holds it.
  options.cancel = std::shared_ptr<std::atomic<bool>>(watch, &watch->cancel);
  // Set beforehand for the case where StartWatched is not reached: an empty command with two args
  // gives 2 > 2, which is false, and this code is then reported and returned.
  qv::SetLastStartError(2);
  const bool started =
      argv.size() > args.size() &&
      qv::CurrentProgramStarter().StartWatched(argv, options, [watch](const qv::RunResult& end) {
        watch->exitCode = end.exitCode;
        watch->signaled = end.signaled;
        // A requested stop counts even when the engine ended by itself meanwhile, so the user gets
        // no failure report for it.
        watch->cancelled = end.cancelled || watch->cancel.load();
        // Stored last: whoever reads ended as true also sees the outcome fields written before it.
        watch->ended.store(true);
        qv::PostToUiThread(TakeInEndedSimulations);
      });
  if (!started) {
    const int code = qv::LastStartError();
    ErrorBox(0, "Command: %s failed.\nError code %d", qv::CommandDisplayText(command, args).c_str(), code);
    return code;
  }
  Session().gTaskRunning = 1;
  Session().gRunningSimulations.push_back({single, netlistPath, outputPath, watch});
  UpdateStatusBar();
  return kLaunchStarted;
}

int RunningSimulationCount() {
  int n = 0;
  for (const RunningSimulation& run : Session().gRunningSimulations) n += Ended(run) ? 0 : 1;
  return n;
}

void TakeInEndedSimulations() {
  std::vector<RunningSimulation>& runs = Session().gRunningSimulations;
  // Ended runs are moved out before any message box opens, so a change to the session's list while
  // a box is up cannot disturb the reporting loop.
  std::vector<RunningSimulation> ended;
  for (auto it = runs.begin(); it != runs.end();) {
    if (Ended(*it)) {
      ended.push_back(std::move(*it));
      it = runs.erase(it);
    } else {
      ++it;
    }
  }
  if (ended.empty()) return;
  UpdateStatusBar();
  for (const RunningSimulation& run : ended) {
    // A run of a series is read with the others; an engine whose listing
    // this editor does not know (LTspice) reports in its own window.
    if (!run.single || run.outputPath.empty() || !run.watch || run.watch->cancelled) continue;
    if (run.watch->signaled || run.watch->exitCode != 0) ReportFailedRun(run);
  }
}

// False even when the user agrees to the stop: it is requested without waiting, so the new run
// must be asked for again.
bool NoSimulationRunning() {
  TakeInEndedSimulations();
  if (RunningSimulationCount() == 0) return true;
  if (AskWarningBox(0,
                    "A simulation of this schematic is still running.\n\n"
                    "Do you want to stop it?") == 1)
    StopRunningSimulations(0);
  return false;
}

bool ConfirmEndWithSimulationRunning(int stopWaitMs) {
  TakeInEndedSimulations();
  if (RunningSimulationCount() == 0) return true;
  const int answer = AskWarningBox(2,
                                   "A simulation of this schematic is still running.\n\n"
                                   "Do you want to stop it before the schematic editor ends?\n"
                                   "(No lets it finish and show its results.)");
  if (answer == -1) return false;
  if (answer == 1) StopRunningSimulations(stopWaitMs);
  return true;
}

void StopRunningSimulations(int waitMs) {
  for (RunningSimulation& run : Session().gRunningSimulations)
    if (run.watch) run.watch->cancel.store(true);
  // The watch sends the signals; an editor that ends right after must not
  // end before they are sent.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (RunningSimulationCount() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

std::string FirstEngineError(const std::string& listingPath) {
  std::ifstream in(listingPath, std::ios::binary);
  std::string line;
  // A listing is read only as far as a few megabytes: the error of a failed
  // run is near its start.
  for (int n = 0; n < 100000 && std::getline(in, line); ++n) {
    const std::string text(qv::TrimSpace(line));
    // rfind with position 0 matches only at the start of the trimmed line, so a line that mentions
    // the marker further on is passed over.
    if (text.rfind("*ERROR*", 0) == 0) return text;
  }
  return std::string();
}

std::string FailedRunText(const std::string& firstError, int exitCode, bool signaled, bool listingThere) {
  std::string text = "The simulation failed:\n\n";
  if (!firstError.empty())
    text += firstError;
  else if (signaled)
    text += "The simulator was stopped by a signal.";
  else
    text += "The simulator ended with exit code " + std::to_string(exitCode) + ".";
  if (listingThere) text += "\n\nDo you want to browse the output file?";
  return text;
}
