#include "engine/qvxspice/engine_job.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "common/atomic_file.h"
#include "common/parallel_parts.h"
#include "common/program_start.h"
#include "common/text_lines.h"
#include "engine/qvxspice/deck_files.h"
#include "engine/qvxspice/ngspice_output.h"
#include "engine/qvxspice/output_tables.h"
#include "engine/qvxspice/parameter_sweep.h"
#include "engine/qvxspice/raw_header.h"
#include "engine/qvxspice/run_series.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

// The last line of a run's control section: a run whose output lacks it
// stopped before its end.
constexpr const char* kRunEnd = "qvxspice: end of run";

std::string ExitText(const RunResult& r) {
  if (r.signaled) return "the simulator was ended by signal " + std::to_string(r.signalNumber);
  return "the simulator stopped with exit code " + std::to_string(r.exitCode);
}

// The files the runs leave in a folder, removed when the job ends: the work
// folder, named in the control language, or else the netlist's folder,
// ngspice's working folder, where relative names reach them.
class RunFiles {
 public:
  RunFiles(std::string folder, std::string tag, bool named)
      : folder_(std::move(folder)), tag_(std::move(tag)), named_(named) {}
  ~RunFiles() {
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().filename().string().rfind(tag_, 0) == 0) fs::remove(it->path(), ec);
    }
  }
  RunFiles(const RunFiles&) = delete;
  RunFiles& operator=(const RunFiles&) = delete;
  // The name prefix of run k's files in the folder, and as the control
  // language names them (no blanks: it takes file names as words).
  std::string LocalPrefix(std::size_t k) const { return tag_ + "run" + std::to_string(k + 1) + "-"; }
  std::string Prefix(std::size_t k) const { return (named_ ? folder_ + "/" : std::string()) + LocalPrefix(k); }
  std::string Path(std::size_t k, const std::string& name) const { return folder_ + "/" + LocalPrefix(k) + name; }
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  std::string tag_;
  bool named_;
};

// The first analysis of the deck that has no plot in a run's data file;
// "" when each has one. ngspice's write of a plot that lacks a vector the
// deck saves fails with a warning and leaves the plot out: its results
// would be lost without a word.
std::string AnalysisWithoutPlot(const RawFileHeader& header, const std::vector<std::string>& analyses) {
  static const std::pair<const char*, const char*> kPlots[] = {
      {".AC", "AC Analysis"},       {".DC", "DC transfer characteristic"},
      {".TRAN", "Transient Analysis"}, {".OP", "Operating Point"},
      {".NOISE", "Noise Spectral Density Curves"}, {".TF", "Transfer Function"}};
  for (const std::string& analysis : analyses) {
    for (const auto& [keyword, plot] : kPlots) {
      if (analysis != keyword) continue;
      const bool found = std::any_of(header.plots.begin(), header.plots.end(),
                                     [plot = plot](const RawPlotHeader& p) { return p.plotName == plot; });
      if (!found) return analysis;
    }
  }
  return std::string();
}

struct RunState {
  RunResult result;
  bool written = false;
  std::string writeReason;  // why the run's input could not be written
};

}  // namespace

bool PathFitsControlLanguage(const std::string& path) {
  if (path.empty()) return false;
  for (char c : path) {
    // ngspice lowers the names of some files it writes: no upper case.
    const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

bool DeckNeedsJob(const TranslatedDeck& deck) {
  return !deck.run.statements.empty() || !deck.run.alters.empty() || !deck.run.apartAnalyses.empty();
}

std::vector<std::string> ApartAnalysisCommands(const std::vector<ApartAnalysis>& analyses, const std::string& prefix) {
  if (analyses.empty()) return {};
  // The others' results are in their files already; ngspice's save list,
  // which these analyses cannot follow, goes, and so do the others' plots,
  // so that each file gets its own analysis's plot only. A file is written
  // only once its analysis has ended: whatever ends ngspice then, the
  // files of those before it are whole.
  std::vector<std::string> lines{"echo done > " + prefix + "analyses.txt", "delete all", "set appendwrite"};
  for (std::size_t i = 0; i < analyses.size(); ++i) {
    lines.insert(lines.end(), {"destroy all", analyses[i].command, "foreach qvplot $plots", "strcmp qvconst $qvplot const",
                               "if $qvconst ne 0", "setplot $qvplot",
                               "write " + prefix + "apart" + std::to_string(i + 1) + ".raw", "end", "end"});
  }
  return lines;
}

namespace {

// The copy of the data file computes currents only where a vector has its
// resistance.
bool ComputesCurrents(const std::vector<EverythingVector>& vectors) {
  return std::any_of(vectors.begin(), vectors.end(), [](const EverythingVector& v) { return v.resistance > 0; });
}

}  // namespace

RawCopyOptions DataFileChanges(const DeckRunFacts& facts) {
  RawCopyOptions options;
  options.names = facts.dataNames;
  options.saveInterval = facts.saveInterval;
  options.voltagesOnly = facts.voltagesOnly;
  options.hidden = facts.hiddenNames;
  options.senses = facts.senses;
  options.derivesLastTerminals = facts.derivesLastTerminals;
  options.twoPointAc = facts.twoPointAc;
  if (ComputesCurrents(facts.everythingVectors)) options.everythingVectors = facts.everythingVectors;
  return options;
}

RawCopyOptions TakeDataFileChanges(DeckRunFacts& facts) {
  std::vector<EverythingVector> vectors = std::move(facts.everythingVectors);
  facts.everythingVectors.clear();
  RawCopyOptions options = DataFileChanges(facts);
  if (ComputesCurrents(vectors)) options.everythingVectors = std::move(vectors);
  return options;
}

std::vector<std::string> DeckEndLines(const DeckRunFacts& facts) {
  std::vector<std::string> lines = facts.addedStatements;
  if (!facts.randomSeed.empty()) lines.push_back(".option seed=" + facts.randomSeed);
  lines.push_back(".end");
  return lines;
}

EngineJobOutcome RunEngineJob(const EngineJobRequest& request) {
  EngineJobOutcome outcome;
  const TranslatedDeck& deck = *request.deck;
  const RunSeries series = PlanRunSeries(deck.run);
  const OutputPlan outputs = PlanOutputs(deck.run);
  outcome.messages = series.messages;
  outcome.messages.insert(outcome.messages.end(), outputs.messages.begin(), outputs.messages.end());
  ParameterSweep sweep;
  bool sweeps = false;
  for (const DeckStatement& s : deck.run.statements) {
    if (s.keyword != ".DC" || sweeps) continue;
    sweeps = PlanParameterSweep(s, sweep, outcome.messages);
    if (!sweeps) break;
  }
  if (HasEngineErrors(outcome.messages) || series.runs.empty()) return outcome;
  // ngspice's own analyses run unless the deck has none left.
  const std::vector<ApartAnalysis>& apart = deck.run.apartAnalyses;
  const bool ngspiceRuns = !deck.run.analyses.empty() || (!sweeps && apart.empty());
  outcome.runs = static_cast<int>(series.runs.size());
  const bool several = series.runs.size() > 1;

  // Each run's deck is ngspice's deck of the netlist, shared by all runs,
  // followed by a file of the run's own, which ngspice reads as the rest of
  // the same deck.
  std::vector<std::string> shared;
  if (!outputs.empty()) {
    // The tables read vectors ngspice saves only when asked.
    std::vector<std::string> names;
    for (const std::string& s : outputs.saves) {
      if (!outputs.savesEverything || s[0] == '@') names.push_back(s);
    }
    if (!names.empty()) {
      std::string line = outputs.savesEverything ? ".save all" : ".save";
      for (const std::string& n : names) line += " " + n;
      shared.push_back(line);
    }
  }
  const std::vector<std::string> end = DeckEndLines(deck.run);
  // ngspice writes the names of some files in lower case: the runs' files
  // are told apart by the process number.
  const bool inWork = PathFitsControlLanguage(request.workFolder);
  const RunFiles files(inWork ? request.workFolder : request.netlistFolder,
                       ".qvxspice-" + std::to_string(::getpid()) + "-", inWork);

  std::vector<RunState> states(series.runs.size());
  std::atomic<std::size_t> next{0};
  std::atomic<int> ended{0};
  auto cancelled = [&request]() { return request.cancel && request.cancel->load(); };
  auto work = [&]() {
    for (;;) {
      const std::size_t k = next++;
      if (k >= series.runs.size() || cancelled()) return;
      const std::string prefix = files.Prefix(k);
      std::vector<std::string> own = shared;
      own.insert(own.end(), series.runs[k].deckLines.begin(), series.runs[k].deckLines.end());
      own.insert(own.end(), {".control", "set filetype=binary"});
      const std::vector<std::string> changes = RunChangeCommands(series.runs[k]);
      own.insert(own.end(), changes.begin(), changes.end());
      if (outputs.empty() && outputs.analyses.empty() && !sweeps && apart.empty()) {
        // Straight into the file: nothing stays in memory.
        own.push_back("run " + prefix + "data.raw");
      } else {
        if (ngspiceRuns) {
          own.push_back("run");
          own.insert(own.end(), outputs.analyses.begin(), outputs.analyses.end());
          own.insert(own.end(), {"set appendwrite", "foreach qvplot $plots", "strcmp qvconst $qvplot const",
                                 "if $qvconst ne 0", "setplot $qvplot", "write " + prefix + "data.raw", "end", "end"});
        }
        const std::vector<std::string> commands = OutputCommands(outputs, prefix);
        own.insert(own.end(), commands.begin(), commands.end());
        // Last, as it changes the circuit.
        if (sweeps) {
          const std::vector<std::string> points = ParameterSweepCommands(sweep, series.runs[k], prefix + "sweep.raw");
          own.insert(own.end(), points.begin(), points.end());
        }
        const std::vector<std::string> apartCommands = ApartAnalysisCommands(apart, prefix);
        own.insert(own.end(), apartCommands.begin(), apartCommands.end());
      }
      own.push_back("echo " + std::string(kRunEnd));
      own.push_back("quit");
      own.push_back(".endc");
      own.insert(own.end(), end.begin(), end.end());
      const std::string deckPath = request.workFolder + "/run" + std::to_string(k + 1) + ".cir";
      RunState& state = states[k];
      state.written = WriteDeckLines(deckPath, own, &state.writeReason);
      if (!state.written) continue;
      StartOptions options;
      options.endWithCaller = true;  // ngspice never outlives the adapter
      options.workingDir = request.netlistFolder;
      options.stdoutPath = request.workFolder + "/run" + std::to_string(k + 1) + "-stdout.txt";
      options.stderrPath = request.workFolder + "/run" + std::to_string(k + 1) + "-stderr.txt";
      state.result =
          RunProgramAndWait({request.program, "-b", deck.enginePath, deckPath}, options, request.cancel);
      const int done = ++ended;
      if (request.progress && !cancelled()) request.progress(done, static_cast<int>(series.runs.size()));
    }
  };
  const std::size_t threads =
      std::max<std::size_t>(1, std::min<std::size_t>(series.runs.size(), static_cast<std::size_t>(qv::UsableProcessors())));
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  if (cancelled()) {
    outcome.cancelled = true;
    return outcome;
  }

  outcome.logLines = series.notes;
  std::vector<std::string> raws;
  for (std::size_t k = 0; k < series.runs.size(); ++k) {
    if (cancelled()) {
      outcome.cancelled = true;
      return outcome;
    }
    const PlannedRun& run = series.runs[k];
    const RunState& state = states[k];
    const std::string who = several ? "run " + std::to_string(k + 1) + " (" + run.label + "): " : std::string();
    auto fail = [&](const std::string& why) {
      outcome.messages.push_back({EngineMessageKind::Error, who + why});
      return outcome;
    };
    if (!state.written) return fail("cannot write the simulator's input in " + request.workFolder + ": " + state.writeReason);
    if (!state.result.started) return fail("the simulator program " + request.program + " cannot be started");
    NgspiceOutput output =
        ReadNgspiceOutputFiles(request.workFolder + "/run" + std::to_string(k + 1) + "-stdout.txt",
                               request.workFolder + "/run" + std::to_string(k + 1) + "-stderr.txt", kRunEnd);
    const bool complete = output.markerSeen;
    bool failed = false;
    for (EngineMessage& m : output.messages) {
      // A variable ngspice has no vector for fails its table, not the run.
      if (m.text.find("no such vector") != std::string::npos || m.text.find("is not available") != std::string::npos) {
        m.kind = EngineMessageKind::Warning;
      }
      failed = failed || m.kind == EngineMessageKind::Error;
      const bool seen = std::any_of(outcome.messages.begin(), outcome.messages.end(), [&m](const EngineMessage& o) {
        return o.kind == m.kind && (o.text == m.text || o.text.find("): " + m.text) != std::string::npos);
      });
      if (seen) continue;
      if (m.kind == EngineMessageKind::Error) m.text = who + m.text;
      outcome.messages.push_back(m);
    }
    if (k == 0) {
      for (const std::string& line : output.logLines) {
        if (line != kRunEnd) outcome.logLines.push_back(line);
      }
    }
    if (failed) return outcome;
    // ngspice that ends during an analysis run apart keeps the results of
    // those before it; its output of the run is lost with it.
    std::size_t apartDone = apart.size();
    const bool ended = state.result.signaled || state.result.exitCode != 0 || !complete;
    if (ended && !apart.empty() && fs::exists(files.Path(k, "analyses.txt"))) {
      apartDone = 0;
      while (apartDone < apart.size() && fs::exists(files.Path(k, "apart" + std::to_string(apartDone + 1) + ".raw"))) {
        ++apartDone;
      }
      const ApartAnalysis& lost = apart[std::min(apartDone, apart.size() - 1)];
      const std::string why = state.result.signaled || state.result.exitCode != 0
                                  ? ExitText(state.result)
                                  : std::string("the simulator stopped before its end");
      EngineMessage m{EngineMessageKind::Warning,
                      who + lost.at + ": the XSPICE engine could not do the " + lost.keyword + " analysis (" +
                          lost.command + "): " + why + "; the results of the analyses before it are kept",
                      true};
      if (apartDone + 1 < apart.size()) m.text += " and those after it were not run";
      outcome.messages.push_back(m);
    } else {
      if (state.result.signaled || state.result.exitCode != 0) return fail(ExitText(state.result));
      if (!complete) return fail("the simulator stopped before the end of the run");
    }
    const std::string raw = files.Path(k, "data.raw");
    RawFileHeader header;
    std::string error;
    if (ngspiceRuns) {
      if (!fs::exists(raw)) return fail("the simulator wrote no data; the netlist may hold no analysis command");
      if (!ReadRawHeader(raw, header, error)) return fail("the data file is damaged: " + error);
      const std::string lost = AnalysisWithoutPlot(header, deck.run.analyses);
      if (!lost.empty()) return fail("the simulator wrote no results of the " + lost + " analysis");
      raws.push_back(raw);
    }
    for (std::size_t i = 0; i < apartDone; ++i) {
      const std::string apartRaw = files.Path(k, "apart" + std::to_string(i + 1) + ".raw");
      // An analysis that stopped with an error wrote no plot; ngspice said why.
      if (!fs::exists(apartRaw)) return fail(apart[i].at + ": the simulator wrote no results of the " + apart[i].keyword + " analysis");
      raws.push_back(apartRaw);
    }
    if (sweeps) {
      const std::string joined = files.Path(k, "dc.raw");
      const std::string why = JoinParameterSweep(sweep, files.Path(k, "sweep.raw"), joined);
      if (!why.empty()) return fail(sweep.at + ": " + why);
      raws.push_back(joined);
    }
    if (!outputs.empty()) {
      if (several) outcome.tableLines.push_back("**RunInfo: " + run.label);
      std::vector<std::string> tables =
          OutputTableLines(outputs, files.folder(), files.LocalPrefix(k), run.temperature, outcome.messages);
      outcome.tableLines.insert(outcome.tableLines.end(), tables.begin(), tables.end());
    }
  }
  if (!outputs.file.empty()) {
    // The tables go into the user's file instead of the listing.
    const std::string path = fs::path(outputs.file).is_absolute() ? outputs.file
                                                                    : request.netlistFolder + "/" + outputs.file;
    std::string text;
    for (const std::string& line : outcome.tableLines) text += line + "\n";
    std::string reason;
    if (!WriteFileAtomically(path, text, WriteSafety::Replaced, &reason)) {
      outcome.messages.push_back({EngineMessageKind::Error, "cannot write the .PRINT file " + path + ": " + reason});
      return outcome;
    }
    outcome.tableLines.clear();
  }
  std::string reason;
  const bool joined = WriteFileAtomicallyWith(
      request.rawPath,
      [&raws, &request, &deck](int fd) {
        RawCopyOptions changes = DataFileChanges(deck.run);
        // ngspice's write of a plot of one vector adds a vector "all" of its
        // own; a node of that name is never saved alone (".save all" saves everything).
        if (std::find(deck.askedNodes.begin(), deck.askedNodes.end(), "all") == deck.askedNodes.end()) {
          changes.hidden.push_back("all");
        }
        std::string error;
        for (const std::string& raw : raws) {
          const bool copied = changes.changes() ? CopyRawFile(raw, fd, changes, request.cancel, error)
                                                : CopyFileInto(fd, raw, request.cancel);
          if (!copied) return false;
        }
        return true;
      },
      WriteSafety::Replaced, &reason);
  if (cancelled()) {
    outcome.cancelled = true;
    return outcome;
  }
  if (!joined) {
    outcome.messages.push_back(
        {EngineMessageKind::Error, "cannot write the data file " + request.rawPath + ": " + reason});
    return outcome;
  }
  outcome.worked = true;
  return outcome;
}

}  // namespace qv
