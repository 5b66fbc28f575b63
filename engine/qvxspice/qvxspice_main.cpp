// qvxspice: the suite's XSPICE engine, ngspice run in batch mode.
//
//   qvxspice "<path>.CIR" -QVS      a run started by the schematic or text editor;
//                                   the viewer then opens the listing
//   qvxspice "<path>.CIR" -batch    one of several parallel runs
//   qvxspice --help | -h             the usage on standard output
//
// Errors go to standard error as well as into the listing.
//
// SIGTERM (also SIGINT and SIGHUP) cancels the run: ngspice's process group
// ends (every ngspice of a run series), the listing says the run was
// cancelled, and the program exits with 128 + the signal number. A run
// series tells standard error of each run that has ended.
#include <malloc.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "common/tool_usage.h"
#include "engine/qvxspice/engine_command_line.h"
#include "engine/qvxspice/viewer_start.h"
#include "engine/qvxspice/xspice_run.h"

namespace {

std::atomic<bool> gCancelRun{false};
volatile sig_atomic_t gCancelSignal = 0;

void OnCancelSignal(int signalNumber) {
  gCancelSignal = signalNumber;
  gCancelRun.store(true);
}

// A run series reports each run that has ended, as a terminal user waits
// for many runs.
void ReportRun(int run, int runs) {
  if (runs > 1) std::fprintf(stderr, "qvxspice: run %d of %d done\n", run, runs);
}

void InstallCancelHandlers() {
  struct sigaction action {};
  action.sa_handler = OnCancelSignal;
  sigemptyset(&action.sa_mask);
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
}

// A run of a big netlist builds and drops tens of megabytes a step at a
// time (the translation's lines and tables, the data file's image and its
// copy, the bias point's records): each block given back to the system and
// asked for again cost a page fault and the page's clearing for each of its
// pages once more (a sixth of the adapter's own time at 100,000 parts). The
// run is short and its steps follow each other: what one frees is kept for
// the next, big blocks from the heap too.
void KeepFreedMemory() {
  constexpr int kBiggestMappedApart = 32 << 20;  // the most glibc takes
  constexpr int kKeptFree = 1 << 30;
  mallopt(M_MMAP_THRESHOLD, kBiggestMappedApart);
  mallopt(M_TRIM_THRESHOLD, kKeptFree);
}

}  // namespace

int main(int argc, char** argv) {
  if (qv::AsksForHelp(argc, argv)) return qv::ShowToolHelp(qv::EngineUsageText());
  KeepFreedMemory();
  std::vector<std::string> args(argv + 1, argv + argc);
  qv::EngineCommandLine commandLine;
  std::string error;
  if (!qv::ParseEngineCommandLine(args, commandLine, error)) {
    std::fprintf(stderr, "qvxspice: %s\n%s", error.c_str(), qv::EngineUsageText());
    return qv::kEngineUsageError;
  }
  InstallCancelHandlers();
  qv::EngineRunRequest request;
  request.netlistPath = commandLine.netlistPath;
  request.cancel = &gCancelRun;
  request.progress = ReportRun;
  const qv::EngineRunOutcome outcome = qv::RunXspiceEngine(request);
  // A user at a terminal sees why a run failed without opening the listing.
  const std::string report = qv::RunErrorReport(outcome);
  if (!report.empty()) std::fputs(report.c_str(), stderr);
  if (outcome.exitCode == qv::kEngineRunCancelled) return 128 + (gCancelSignal ? gCancelSignal : SIGTERM);
  // A single run shows its listing in the viewer: the plots when it worked,
  // the errors when it did not. Parallel runs leave that to their starter.
  if (qv::ShouldShowRunResults(commandLine, outcome) && qv::ViewerWindowAllowed()) {
    qv::StartResultViewer(outcome.listingPath, qv::NetlistFolder(commandLine.netlistPath));
  }
  return outcome.exitCode;
}
