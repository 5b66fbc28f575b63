// One run of the XSPICE engine: netlist in, listing and raw file out.
//
// The run translates the netlist (deck_translation.h); runs ngspice in
// batch mode on the translation in a private work folder, where ngspice
// writes its data; and replaces <title>.OUT and <title>.RAW as one set
// (file_set.h): a run that worked leaves both, one that failed
// its listing and no data file, so a failed run never leaves old results
// for the viewer. Until the new set is whole the old pair stays: a full
// disk leaves it, and the errors name the file that could not be written
// and why. A netlist with ".OPTION SAVEOPB" also gets <title>.OPB,
// the bias point file (bias_point.h), after a run that worked. Output tables
// and run series go through the adapter's own job (engine_job.h).
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/qvxspice/engine_message.h"

namespace qv {

// Exit codes of the engine program.
constexpr int kEngineRunWorked = 0;
constexpr int kEngineRunFailed = 1;     // the listing says why
constexpr int kEngineUsageError = 2;    // bad command line, or a netlist named like a result file;
                                        // nothing written
constexpr int kEngineRunCancelled = 3;  // the program exits with 128 + the signal instead

struct EngineRunRequest {
  std::string netlistPath;
  // The ngspice program; "" takes $QV_NGSPICE, else /usr/bin/ngspice, else
  // ngspice on PATH.
  std::string ngspiceProgram;
  // Turning true ends ngspice (its whole process group) and the run.
  const std::atomic<bool>* cancel = nullptr;
  // Told of each run of a run series that has ended (from 1, and the count).
  void (*progress)(int run, int runs) = nullptr;
};

struct EngineRunOutcome {
  int exitCode = kEngineRunFailed;
  std::string listingPath;
  std::string rawPath;  // "" when no raw file was left
  std::vector<EngineMessage> messages;  // the warnings and errors the listing shows
};

// The errors of a run as lines for standard error ("qvxspice: *ERROR*: ..."),
// and the warnings of what the simulator left out of the circuit
// ("qvxspice: *WARNING*: ... - ignored") and of results the run lacks
// (EngineMessage::onErrorOutput), then the listing that shows them;
// nothing for a run without either.
std::string RunErrorReport(const EngineRunOutcome& outcome);

EngineRunOutcome RunXspiceEngine(const EngineRunRequest& request);

// The ngspice program a run starts (see EngineRunRequest::ngspiceProgram).
std::string NgspiceProgram(const std::string& requested);

}  // namespace qv
