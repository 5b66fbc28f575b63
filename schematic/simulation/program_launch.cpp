/*
 * Starts other programs from a command text plus separate arguments, either returning at once or
 * waiting for a limited time. Both ways clear the session's running flag first and set it again
 * only on success, while failures go through one function that shows the message and hands back
 * the code. The waiting start runs the program on a detached thread and learns of its end through
 * a future.
 */
#include "schematic/simulation/program_launch.h"

#include <chrono>
#include <future>
#include <memory>
#include <system_error>
#include <thread>

#include "common/program_start.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/simulation/simulation_runs.h"

namespace {

// The suite's programs that open their window maximised on "-showMax".
bool ReadsShowMax(const std::string& program) {
  return program == "mirvo32" || program == "galder32" || program == "pelrot32";
}

qv::StartOptions InSchematicFolder() {
  qv::StartOptions options;
  options.workingDir = Doc().gSchematicFolder;
  return options;
}

int ReportFailure(const char* command, const std::vector<std::string>& args, int code) {
  Session().gTaskRunning = 0;
  ErrorBox(0, "Command: %s failed.\nError code %d", qv::CommandDisplayText(command, args).c_str(), code);
  return code;
}

}  // namespace

std::vector<std::string> LaunchArguments(const char* command, const std::vector<std::string>& args, int show) {
  std::vector<std::string> all = args;
  if (show == kShowMaximized) {
    // The command text may carry switches, so only its first word is compared with the program
    // names.
    const std::vector<std::string> argv = qv::CommandTextArguments(command ? command : "");
    if (!argv.empty() && ReadsShowMax(qv::MapSuiteProgramName(argv[0]))) all.push_back("-showMax");
  }
  return all;
}

int LaunchProgram(const char* command, const std::vector<std::string>& args, int show) {
  Session().gTaskRunning = 0;
  if (!command) command = "";
  const std::vector<std::string> all = LaunchArguments(command, args, show);
  // The failure message gets the extended list, so it shows an added "-showMax" too.
  if (!qv::StartCommandText(command, all, InSchematicFolder())) return ReportFailure(command, all, qv::LastStartError());
  Session().gTaskRunning = 1;
  return kLaunchStarted;
}

int LaunchProgramAndWait(const char* command, const std::vector<std::string>& args, bool* ended) {
  if (ended) *ended = false;
  Session().gTaskRunning = 0;
  if (!command) command = "";
  std::vector<std::string> argv = qv::CommandTextArguments(command);
  if (argv.empty() || qv::FindProgram(argv[0]).empty()) return ReportFailure(command, args, 2);
  argv.insert(argv.end(), args.begin(), args.end());

  // The engine is awaited on a thread of its own, so that one which runs
  // past the time-out is still collected when it ends.
  auto result = std::make_shared<std::promise<qv::RunResult>>();
  // The thread's copy of the shared pointer keeps the promise alive when this function returns on
  // a time-out.
  std::future<qv::RunResult> done = result->get_future();
  try {
    // The options are built in the capture, on the calling thread, so the new thread does not read
    // the document.
    std::thread([argv, options = InSchematicFolder(), result] {
      result->set_value(qv::RunProgramAndWait(argv, options));
    }).detach();
  } catch (const std::system_error&) {
    // std::thread throws this when no thread can be started; it is reported as code 8.
    return ReportFailure(command, args, 8);
  }
  // A negative setting counts as 0, which makes the wait a single look at the result.
  const int timeout = Session().gEngineStartTimeoutMs > 0 ? Session().gEngineStartTimeoutMs : 0;
  if (done.wait_for(std::chrono::milliseconds(timeout)) == std::future_status::ready) {
    // A result that is ready can also mean the program never started, so this is checked before
    // *ended is set.
    if (!done.get().started) return ReportFailure(command, args, 0);
    if (ended) *ended = true;
  }
  // A time-out is no failure: the program runs on and *ended stays false.
  Session().gTaskRunning = 1;
  return kLaunchStarted;
}
