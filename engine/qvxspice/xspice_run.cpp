#include "engine/qvxspice/xspice_run.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "common/ascii_text.h"
#include "common/atomic_file.h"
#include "common/file_set.h"
#include "common/program_start.h"
#include "common/text_lines.h"
#include "common/write_failure.h"
#include "engine/qvxspice/bias_file.h"
#include "engine/qvxspice/bias_point.h"
#include "engine/qvxspice/current_sense.h"
#include "engine/qvxspice/deck_files.h"
#include "engine/qvxspice/deck_translation.h"
#include "engine/qvxspice/disk_watch.h"
#include "engine/qvxspice/ended_runs.h"
#include "engine/qvxspice/engine_command_line.h"
#include "engine/qvxspice/engine_job.h"
#include "engine/qvxspice/engine_listing.h"
#include "engine/qvxspice/ngspice_output.h"
#include "engine/qvxspice/ngspice_version.h"
#include "engine/qvxspice/raw_header.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

// Removes the files at paths (all in one folder) and every file beside them
// whose name equals one of theirs ignoring case: the viewer finds results by
// name ignoring case, so an old test.raw would stand in for a missing
// TEST.RAW. One look through the folder serves all the names. With
// othersOnly, the files at paths themselves stay.
void RemoveResultFiles(const std::vector<std::string>& paths, bool othersOnly = false) {
  if (paths.empty()) return;
  std::error_code ec;
  std::vector<std::string> names;
  for (const std::string& path : paths) {
    if (!othersOnly) fs::remove(path, ec);
    names.push_back(fs::path(path).filename().string());
  }
  const fs::path folder = fs::path(paths.front()).parent_path();
  std::vector<fs::path> matches;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The data file of an adapter that was killed outright goes as well.
    if (name[0] == '.' && NamesEndedRun(name)) matches.push_back(it->path());
    for (const std::string& n : names) {
      if (EqualsNoCase(name, n) && !(othersOnly && name == n)) matches.push_back(it->path());
    }
  }
  for (const fs::path& match : matches) fs::remove(match, ec);
}

// A netlist larger than this is translated on a disk: its translation would
// take as much memory again in a memory-backed folder.
constexpr std::uint64_t kLargestDeckInMemory = 64ull << 20;

// A private folder for the translated deck and ngspice's output; "" on
// failure. It goes into $TMPDIR when the user set one, else, for a netlist
// of ordinary size, into the first memory-backed folder there is
// ($XDG_RUNTIME_DIR, /dev/shm), else into /tmp. The files of an ordinary
// netlist are small and live for one run: on a disk, making and removing
// the folder waits for the file system's journal, which under load took
// longer than ngspice's whole run of a small deck.
std::string MakeWorkFolder(std::uint64_t netlistBytes) {
  std::vector<std::string> bases;
  if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) {
    bases.emplace_back(tmp);
  } else {
    if (netlistBytes <= kLargestDeckInMemory) {
      if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && run[0] == '/') bases.emplace_back(run);
      bases.emplace_back("/dev/shm");
    }
    bases.emplace_back("/tmp");
  }
  // The folders of adapters killed outright go before a new one is made.
  for (const std::string& base : bases) RemoveEndedRunFolders(base);
  // Its name is in lower case: ngspice's control language lowers the file
  // names the runs write into it (PathFitsControlLanguage).
  std::random_device random;
  for (const std::string& base : bases) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string path = base + "/" + RunNamePrefix();
      for (int i = 0; i < 10; ++i) path += "abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36];
      if (::mkdir(path.c_str(), 0700) == 0) return path;
      if (errno != EEXIST) break;
    }
  }
  return std::string();
}

class WorkFolder {
 public:
  explicit WorkFolder(std::uint64_t netlistBytes) : path_(MakeWorkFolder(netlistBytes)) {}
  ~WorkFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string ExitDescription(const RunResult& r) {
  if (r.signaled) return "the simulator was ended by signal " + std::to_string(r.signalNumber);
  return "the simulator stopped with exit code " + std::to_string(r.exitCode);
}

// The currents the bias point file gets, from the engine deck; "" when
// they were read, else why not.
std::string ScanBiasProbes(const TranslatedDeck& deck, const std::atomic<bool>* cancel,
                           std::vector<BiasCurrentProbe>& probes) {
  if (deck.biasProbesScanned) {
    probes = deck.biasProbes;
    return std::string();
  }
  BiasProbeScanner scanner;
  {
    DeckLineReader engineDeck;
    if (!engineDeck.Open(deck.enginePath)) return "cannot read " + deck.enginePath;
    std::string line;
    while (!CancelAsked(cancel) && engineDeck.Next(line)) scanner.Line(line);
  }
  if (CancelAsked(cancel)) return "the run was cancelled";
  probes = std::move(scanner.probes());
  return std::string();
}

// The same, taken out of the translation where it has them (a copy of
// 100,000 probes costs more than their scan's share of the run); a later
// look at the deck scans the engine deck again.
std::string TakeBiasProbes(TranslatedDeck& deck, const std::atomic<bool>* cancel,
                           std::vector<BiasCurrentProbe>& probes) {
  if (!deck.biasProbesScanned) return ScanBiasProbes(deck, cancel, probes);
  probes = std::move(deck.biasProbes);
  deck.biasProbes.clear();
  deck.biasProbesScanned = false;
  return std::string();
}

// The node voltages of the adapter's own nodes (its sense nodes, hidden
// or known by their form) leave the operating point.
void DropHiddenNodes(OperatingPoint& point, const std::vector<std::string>& hidden) {
  // A deck may sense the current of every device: one look-up per node.
  const std::unordered_set<std::string> names(hidden.begin(), hidden.end());
  auto& v = point.voltages;
  v.erase(std::remove_if(v.begin(), v.end(),
                         [&names](const BiasValue& value) {
                           return names.count(Lower(value.name)) > 0 || IsSenseNodeName(value.name);
                         }),
          v.end());
}

// The bias point file made from the operating point ngspice wrote at
// rawPath, or from the run's data file at dataPath (RunGivesTheBiasPoint)
// and the currents asked after it at rawPath; "" when it was written, else
// why not. askAgain is set when the currents the probes compute cannot be
// computed from it, while every other value is there.
std::string StoreBiasPointFile(const std::string& rawPath, const std::string& dataPath,
                               const std::vector<BiasCurrentProbe>& probes, const std::vector<std::string>& hidden,
                               const std::string& biasPath, bool& askAgain) {
  askAgain = false;
  std::string text;
  std::string data;
  const bool fromRun = !dataPath.empty();
  if (fromRun) {
    if (!ReadFileText(dataPath, data)) return "the simulator computed no operating point";
    // No file when no current was asked.
    std::error_code ec;
    if (fs::exists(rawPath, ec) && !ReadFileText(rawPath, text)) return "cannot read the currents of the operating point";
  } else if (!ReadFileText(rawPath, text)) {
    return "the simulator computed no operating point";
  }
  auto read = [&](const std::vector<BiasCurrentProbe>& asked, OperatingPoint& point, std::string& error) {
    return fromRun ? ReadRunOperatingPoint(data, text, asked, point, error)
                   : ReadOperatingPoint(text, asked, point, error);
  };
  OperatingPoint point;
  std::string error;
  if (!read(probes, point, error)) {
    // Computed currents whose voltages are not there (or a run that gave
    // more than its operating point) are asked of ngspice after all.
    std::vector<BiasCurrentProbe> asked = probes;
    AskEveryCurrent(asked);
    OperatingPoint plain;
    std::string ignored;
    askAgain = fromRun || read(asked, plain, ignored);
    return error;
  }
  DropHiddenNodes(point, hidden);
  const std::vector<std::uint8_t> bytes = FormatBiasFile(CollectBiasValues(point, probes));
  std::string reason;
  const std::string_view image(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!WriteFileAtomically(biasPath, image, WriteSafety::Replaced, &reason)) {
    return "cannot write " + biasPath + ": " + reason;
  }
  return std::string();
}

// The operating point run behind the bias point file (bias_point.h), as a
// process of its own after a job's runs; "" when the file was written, else
// why not. With askEvery, no current is computed.
std::string WriteBiasPointFile(const std::string& program, const TranslatedDeck& deck,
                               const std::string& netlistFolder, const std::string& workFolder,
                               const std::string& biasPath, const std::atomic<bool>* cancel, bool askEvery = false) {
  std::vector<BiasCurrentProbe> probes;
  if (std::string why = ScanBiasProbes(deck, cancel, probes); !why.empty()) return why;
  if (askEvery) AskEveryCurrent(probes);
  const std::string rawPath = workFolder + "/bias.raw";
  const std::string deckPath = workFolder + "/bias.cir";
  std::vector<std::string> control = BiasPointControl(probes, rawPath);
  const std::vector<std::string> end = DeckEndLines(deck.run);
  control.insert(control.end(), end.begin(), end.end());
  if (std::string reason; !WriteDeckLines(deckPath, control, &reason)) return "cannot write " + deckPath + ": " + reason;
  StartOptions options;
  options.endWithCaller = true;  // ngspice never outlives the adapter
  options.workingDir = netlistFolder;
  options.stdoutPath = workFolder + "/bias-stdout.txt";
  options.stderrPath = workFolder + "/bias-stderr.txt";
  const RunResult run = RunProgramAndWait({program, "-b", deck.enginePath, deckPath}, options, cancel);
  if (!run.started) return "the simulator program cannot be started";
  if (run.cancelled) return "the run was cancelled";
  bool askAgain = false;
  const std::string why = StoreBiasPointFile(rawPath, std::string(), probes, deck.run.hiddenNames, biasPath, askAgain);
  if (askAgain && !askEvery) return WriteBiasPointFile(program, deck, netlistFolder, workFolder, biasPath, cancel, true);
  return why;
}

// The same from a translation of the netlist whose .PROBE of everything
// leaves the parts' currents (and their sense sources) out, in a folder of
// the work folder.
std::string WriteBiasPointFileApart(const std::string& program, const std::string& netlist,
                                    const std::string& netlistFolder, const std::string& workFolder,
                                    const std::string& biasPath, const std::atomic<bool>* cancel) {
  const std::string folder = workFolder + "/bias";
  std::error_code ec;
  if (!fs::create_directory(folder, ec)) return "cannot make the folder " + folder;
  const TranslatedDeck deck = TranslateDeck(netlist, folder, cancel, false);
  if (deck.cancelled) return "the run was cancelled";
  if (!deck.read || HasEngineErrors(deck.messages))
    return "the netlist cannot be translated without the parts' currents";
  return WriteBiasPointFile(program, deck, netlistFolder, folder, biasPath, cancel);
}

// The files a single run that gives its bias point too leaves: in the work
// folder when the control language can name it, else in the netlist's
// folder (ngspice's working folder, so that their names are relative and
// never hold the blanks ngspice cannot take in a file name of its control
// language); removed when the run ends.
class BiasRunFiles {
 public:
  // named: the control language names the folder (PathFitsControlLanguage),
  // else the names are relative to ngspice's working folder, which is folder.
  BiasRunFiles(const std::string& folder, bool named) : folder_(folder), named_(named) {
    const std::string prefix = (named ? folder + "/" : std::string()) + "." + RunNamePrefix();
    rawName = prefix + "data.raw";
    biasRawName = prefix + "bias.raw";
    logName = prefix + "bias.log";
  }
  ~BiasRunFiles() {
    std::error_code ec;
    for (const std::string* name : {&rawName, &biasRawName, &logName}) fs::remove(Path(*name), ec);
  }
  BiasRunFiles(const BiasRunFiles&) = delete;
  BiasRunFiles& operator=(const BiasRunFiles&) = delete;
  std::string Path(const std::string& name) const { return named_ ? name : folder_ + "/" + name; }

  std::string rawName, biasRawName, logName;

 private:
  std::string folder_;
  bool named_;
};

// What the run with its bias point echoes after the deck's analyses and at
// its end.
constexpr const char* kAnalysesEnded = "qvxspice: analyses ended";
constexpr const char* kBiasRunEnded = "qvxspice: end of run";

// ngspice in batch mode ends with a failure code when an analysis failed;
// inside a control block it goes on and only says so.
bool AnalysisAborted(const NgspiceOutput& output) {
  auto says = [](const std::string& text) { return text.find("simulation(s) aborted") != std::string::npos; };
  for (const EngineMessage& m : output.messages) {
    if (says(m.text)) return true;
  }
  for (const std::string& line : output.logLines) {
    if (says(line)) return true;
  }
  return false;
}

}  // namespace

std::string NgspiceProgram(const std::string& requested) {
  if (!requested.empty()) return requested;
  const char* env = std::getenv("QV_NGSPICE");
  if (env && *env) return env;
  if (::access("/usr/bin/ngspice", X_OK) == 0) return "/usr/bin/ngspice";
  return "ngspice";
}

std::string RunErrorReport(const EngineRunOutcome& outcome) {
  std::string report;
  for (const EngineMessage& m : outcome.messages) {
    if (m.kind == EngineMessageKind::Error) report += "qvxspice: *ERROR*: " + m.text + "\n";
    // What the simulator left out of the circuit ("unrecognized parameter
    // (iss) - ignored") makes a run of another circuit than the one written,
    // even when the run worked.
    if (m.kind == EngineMessageKind::Warning && (m.onErrorOutput || m.text.find("- ignored") != std::string::npos)) {
      report += "qvxspice: *WARNING*: " + m.text + "\n";
    }
  }
  if (!report.empty() && !outcome.listingPath.empty()) report += "qvxspice: see " + outcome.listingPath + "\n";
  return report;
}

EngineRunOutcome RunXspiceEngine(const EngineRunRequest& request) {
  const auto clockStart = std::chrono::steady_clock::now();
  EngineRunOutcome outcome;
  std::error_code ec;
  const std::string netlist = fs::absolute(request.netlistPath, ec).lexically_normal().string();
  outcome.listingPath = ListingPathFor(netlist);
  const std::string rawPath = RawPathFor(netlist);
  const std::string folder = fs::path(netlist).parent_path().string();

  if (EqualsNoCase(netlist, outcome.listingPath) || EqualsNoCase(netlist, rawPath)) {
    // "qvxspice run.out" would delete its own netlist before reading it.
    std::fprintf(stderr, "qvxspice: the netlist %s has the name of a result file\n", netlist.c_str());
    outcome.listingPath.clear();
    outcome.exitCode = kEngineUsageError;
    return outcome;
  }

  ListingContent listing;
  listing.started = CurrentListingTime();
  // The data a run that worked leaves: a file of ngspice's (or of the
  // job's) and the changes its copy into <title>.RAW makes.
  std::string pendingData;
  RawCopyOptions pendingChanges;
  auto fillData = [&](int fd) {
    std::string error;
    return pendingChanges.changes() ? CopyRawFile(pendingData, fd, pendingChanges, request.cancel, error)
                                    : CopyFileInto(fd, pendingData, request.cancel);
  };
  auto elapsed = [&]() {
    listing.elapsedSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - clockStart).count();
  };
  auto writeListing = [&](FileSetReplacement& set) {
    // The next run makes the results again: they are not synced to disk,
    // which would cost more than the whole run of a small deck.
    FileReplacement& out = set.Add(outcome.listingPath, WriteSafety::Replaced);
    return set.Fill(out, [&](int fd) { return WriteXspiceListingTo(fd, listing, request.cancel); }) && set.Commit();
  };
  // A set that could not be written leaves the old pair, which the run's
  // errors (standard error) must not send the user to.
  auto setFailed = [&](const FileSetReplacement& set, int exitCode) {
    outcome.messages = listing.messages;
    outcome.messages.push_back({EngineMessageKind::Error, "cannot write the " +
                                                              std::string(set.failedPath() == rawPath ? "data file " : "listing ") +
                                                              set.failedPath() + ": " + set.reason()});
    outcome.listingPath.clear();
    outcome.exitCode = exitCode == kEngineRunWorked ? kEngineRunFailed : exitCode;
    return outcome;
  };
  // The listing and the data file are replaced as one set, known by the
  // listing (whose reader resolves it): the old pair stays until the new
  // one is whole. A run that failed replaces the listing and leaves no
  // data file.
  auto finish = [&](int exitCode) {
    if (exitCode == kEngineRunWorked) {
      FileSetReplacement set(outcome.listingPath);
      FileReplacement& data = set.Add(rawPath, WriteSafety::Replaced);
      if (set.Fill(data, fillData)) {
        elapsed();
        if (writeListing(set)) {
          RemoveResultFiles({rawPath, outcome.listingPath}, true);
          outcome.rawPath = rawPath;
          outcome.exitCode = exitCode;
          outcome.messages = listing.messages;
          return outcome;
        }
        return setFailed(set, exitCode);
      }
      if (CancelAsked(request.cancel)) {
        listing.messages.push_back({EngineMessageKind::Error, "the simulation was cancelled"});
        exitCode = kEngineRunCancelled;
      } else {
        listing.messages.push_back({EngineMessageKind::Error, "cannot write the data file " + rawPath + ": " + set.reason()});
        exitCode = kEngineRunFailed;
      }
    }
    listing.rawFileName.clear();
    if (!HasEngineErrors(listing.messages)) {
      listing.messages.push_back({EngineMessageKind::Error, "the simulation failed"});
    }
    elapsed();
    FileSetReplacement set(outcome.listingPath);
    set.Remove(rawPath);
    if (!writeListing(set)) return setFailed(set, exitCode);
    RemoveResultFiles({rawPath});
    RemoveResultFiles({outcome.listingPath}, true);
    outcome.exitCode = exitCode;
    outcome.messages = listing.messages;
    return outcome;
  };
  auto cancelled = [&request]() { return CancelAsked(request.cancel); };
  auto cancelRun = [&]() {
    listing.messages.push_back({EngineMessageKind::Error, "the simulation was cancelled"});
    finish(kEngineRunFailed);
    outcome.exitCode = kEngineRunCancelled;
    return outcome;
  };

  const std::string biasPath = BiasPathFor(netlist);
  RemoveResultFiles({biasPath});

  // The netlist and its map are written as one set: one whose writer was
  // killed between its renames is finished before it is read.
  qv::ResolveFileSet(netlist);
  struct stat netlistStat {};
  if (::stat(netlist.c_str(), &netlistStat) != 0 || !S_ISREG(netlistStat.st_mode)) {
    listing.messages.push_back({EngineMessageKind::Error, "cannot read the netlist file " + netlist});
    return finish(kEngineRunFailed);
  }
  WorkFolder work(static_cast<std::uint64_t>(netlistStat.st_size));
  if (work.path().empty()) {
    listing.messages.push_back({EngineMessageKind::Error, "cannot make a temporary folder for the run"});
    return finish(kEngineRunFailed);
  }
  TranslatedDeck deck = TranslateDeck(netlist, work.path(), request.cancel);
  listing.title = deck.title;
  if (deck.read) {
    listing.netlistPath = netlist;
    listing.inserts = deck.listingInserts;
  }
  listing.messages = deck.messages;
  if (deck.cancelled || cancelled()) return cancelRun();
  if (!deck.read) return finish(kEngineRunFailed);
  if (HasEngineErrors(deck.messages)) {
    listing.messages.push_back({EngineMessageKind::Error, "the netlist was not simulated"});
    return finish(kEngineRunFailed);
  }
  // A job gives each run an end of its own; a single run's deck ends here.
  // A single run computes the bias point after its analyses in the same
  // ngspice: a second start would cost as much again as a small run.
  const bool job = DeckNeedsJob(deck);
  // The sense sources of a .PROBE of everything would move the bias point
  // within the simulator's tolerance: the file comes from the circuit
  // without them, in a run of its own.
  const bool biasApart = deck.asksForBiasFile && deck.everythingSensed;
  const bool withBiasPoint = !job && deck.asksForBiasFile && !biasApart;
  // A deck of its .OP alone has its bias point in its data file.
  const bool biasFromRun = withBiasPoint && RunGivesTheBiasPoint(deck.run);
  std::vector<BiasCurrentProbe> probes;
  if (withBiasPoint) {
    const std::string why = TakeBiasProbes(deck, request.cancel, probes);
    if (cancelled()) return cancelRun();
    if (!why.empty()) {
      listing.messages.push_back({EngineMessageKind::Error, why});
      return finish(kEngineRunFailed);
    }
  }
  const bool biasInWork = PathFitsControlLanguage(work.path());
  const BiasRunFiles biasRun(biasInWork ? work.path() : folder, biasInWork);
  const std::string endPath = work.path() + "/end.cir";
  if (!job) {
    std::vector<std::string> end;
    if (withBiasPoint) {
      end = RunWithBiasPointControl(probes, biasRun.rawName, biasRun.biasRawName, biasRun.logName, kAnalysesEnded,
                                    kBiasRunEnded, biasFromRun);
    }
    const std::vector<std::string> deckEnd = DeckEndLines(deck.run);
    end.insert(end.end(), deckEnd.begin(), deckEnd.end());
    if (std::string reason; !WriteDeckLines(endPath, end, &reason)) {
      listing.messages.push_back(
          {EngineMessageKind::Error, "cannot write the simulator's input in " + work.path() + ": " + reason});
      return finish(kEngineRunFailed);
    }
  }

  const std::string program = NgspiceProgram(request.ngspiceProgram);
  if (FindProgram(program).empty()) {
    listing.messages.push_back({EngineMessageKind::Error, "the simulator program " + program + " is not installed"});
    return finish(kEngineRunFailed);
  }
  listing.engineVersion = NgspiceVersion(program, work.path(), request.cancel);
  if (cancelled()) return cancelRun();

  // A run whose data would fill the disk is ended, and says so.
  const DiskWatch disk({folder, work.path()}, work.path(), request.cancel);
  auto diskFull = [&]() {
    listing.messages.push_back({EngineMessageKind::Error, disk.Fault()});
    return finish(kEngineRunFailed);
  };
  if (job) {
    EngineJobRequest jobRequest;
    jobRequest.program = program;
    jobRequest.netlistFolder = folder;
    jobRequest.workFolder = work.path();
    jobRequest.rawPath = work.path() + "/joined.raw";
    jobRequest.deck = &deck;
    jobRequest.cancel = disk.cancel();
    jobRequest.progress = request.progress;
    EngineJobOutcome done = RunEngineJob(jobRequest);
    listing.messages.insert(listing.messages.end(), done.messages.begin(), done.messages.end());
    listing.logLines = std::move(done.logLines);
    listing.tableLines = std::move(done.tableLines);
    if (!disk.Fault().empty()) return diskFull();
    if (done.cancelled || cancelled()) return cancelRun();
    if (!done.worked) {
      if (done.runs == 0 && HasEngineErrors(listing.messages)) {
        listing.messages.push_back({EngineMessageKind::Error, "the netlist was not simulated"});
      }
      return finish(kEngineRunFailed);
    }
    pendingData = jobRequest.rawPath;
  } else {
    StartOptions options;
    options.endWithCaller = true;  // ngspice never outlives the adapter
    options.workingDir = folder;
    options.stdoutPath = work.path() + "/stdout.txt";
    options.stderrPath = work.path() + "/stderr.txt";
    // ngspice reads its input files as one deck. Vectors it names otherwise
    // than the netlist are renamed in a copy of its data file. A run with
    // its bias point names its data file in its control block, in the
    // netlist's folder.
    pendingChanges = TakeDataFileChanges(deck.run);
    std::string engineRaw = work.path() + "/data.raw";
    std::vector<std::string> argv{program, "-b", "-r", engineRaw, deck.enginePath, endPath};
    if (withBiasPoint) {
      engineRaw = biasRun.Path(biasRun.rawName);
      argv = {program, "-b", deck.enginePath, endPath};
    }
    const RunResult run = RunProgramAndWait(argv, options, disk.cancel());
    if (!run.started) {
      listing.messages.push_back(
          {EngineMessageKind::Error, "the simulator program " + program + " cannot be started"});
      return finish(kEngineRunFailed);
    }
    // The bias point's own output is not the run's.
    NgspiceOutput output = withBiasPoint
                               ? ReadNgspiceOutputFilesUpTo(options.stdoutPath, options.stderrPath, kAnalysesEnded)
                               : ReadNgspiceOutputFiles(options.stdoutPath, options.stderrPath);
    const bool aborted = withBiasPoint && (!output.markerSeen || AnalysisAborted(output));
    listing.messages.insert(listing.messages.end(), output.messages.begin(), output.messages.end());
    listing.logLines = std::move(output.logLines);
    if (!disk.Fault().empty()) return diskFull();

    if (run.cancelled || cancelled()) return cancelRun();
    if (run.signaled || run.exitCode != 0) {
      if (!HasEngineErrors(listing.messages)) listing.messages.push_back({EngineMessageKind::Error, ExitDescription(run)});
      return finish(kEngineRunFailed);
    }
    if (aborted) return finish(kEngineRunFailed);
    pendingData = engineRaw;
  }
  RawFileHeader raw;
  std::string rawError;
  if (!fs::exists(pendingData, ec)) {
    listing.messages.push_back(
        {EngineMessageKind::Error, "the simulator wrote no data file; the netlist may hold no analysis command"});
    return finish(kEngineRunFailed);
  }
  if (!ReadRawHeader(pendingData, raw, rawError)) {
    listing.messages.push_back({EngineMessageKind::Error, "the data file is damaged: " + rawError});
    return finish(kEngineRunFailed);
  }
  listing.rawFileName = fs::path(rawPath).filename().string();
  listing.rawBinary = raw.binary;
  if (deck.asksForBiasFile) {
    std::string why;
    if (withBiasPoint) {
      bool askAgain = false;
      why = StoreBiasPointFile(biasRun.Path(biasRun.biasRawName), biasFromRun ? pendingData : std::string(), probes,
                               deck.run.hiddenNames, biasPath, askAgain);
      // What the run could not give comes from an operating point run of
      // its own that asks for every current.
      if (askAgain) why = WriteBiasPointFile(program, deck, folder, work.path(), biasPath, request.cancel, true);
    } else {
      why = biasApart ? WriteBiasPointFileApart(program, netlist, folder, work.path(), biasPath, request.cancel)
                      : WriteBiasPointFile(program, deck, folder, work.path(), biasPath, request.cancel);
    }
    if (cancelled()) return cancelRun();
    if (!why.empty()) {
      listing.messages.push_back({EngineMessageKind::Warning, "no bias point file: " + why});
    }
  }
  return finish(kEngineRunWorked);
}

}  // namespace qv
